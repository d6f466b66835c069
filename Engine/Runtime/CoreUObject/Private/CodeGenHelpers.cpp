/*
 * Types register themselves as queued records, and EnsureRegistered later sorts those records and
 * calls the Construct function of each type in them. The construct helpers then create the class,
 * struct or enum object, and the add helpers give it properties and functions. All queues and
 * counters live in one process-wide registry. ConstructNativeClass and FinishNativeClass work as a
 * pair: the first raises a depth counter, the second lowers it, and linking waits until it is back
 * at zero.
 */
#include "UObject/CodeGenHelpers.h"

#include <algorithm>

namespace UECodeGen_Private
{
namespace
{
// One registration: the types declared together under one header. The name of its first type
// stands for the whole record, both in the sort and in the list of built records.
struct FRecord
{
	FString Package;
	FString Header;
	TArray<FCompiledInType> Types;
	// Place in overall registration order. It ranks packages against each other and breaks ties
	// inside a package.
	int32 Sequence;
};

// The declared build order of a package, given as the first type name of each record.
struct FPackageRecord
{
	FString Package;
	TArray<FString> Order;
};

struct FRegistry
{
	TArray<FRecord> Pending;
	TArray<FPackageRecord> Packages;
	int32 NextSequence = 0;
	// Set while EnsureRegistered runs, so that a call made from inside a Construct function
	// returns at once.
	bool bProcessing = false;
	// Counts classes that have been started but not finished. It exceeds one when building one
	// class triggers the building of another.
	int32 ConstructDepth = 0;
	// Classes waiting for LinkClass, collected until the outermost class is finished.
	TArray<UClass*> ToLink;
	TArray<TPair<FString, FString>> Built;
};

// The registry is created on first use, so registrations made during static initialization find it
// whatever their order. It is never deleted, so it also outlives static destruction.
FRegistry& Registry()
{
	static FRegistry* Instance = new FRegistry();
	return *Instance;
}

// The first matching record wins. The result points into the Packages array and is valid only
// until another package is added.
const FPackageRecord* FindPackageRecord(const FString& Package)
{
	for (const FPackageRecord& Record : Registry().Packages)
	{
		if (Record.Package == Package)
		{
			return &Record;
		}
	}
	return nullptr;
}

// Object references to classes that are instanced by default (components, widgets) are
// component references: exported with their owner, never shared between owners.
bool MarkInstanced(FProperty* Property)
{
	if (FObjectProperty* Object = CastField<FObjectProperty>(Property))
	{
		// A class property is also an object property, but it refers to a class and not to an
		// instance, so it is left out. PropertyClass has to be filled in and carry its final flags
		// by now, which is why linking is delayed.
		if (!CastField<FClassProperty>(Property) && Object->PropertyClass && Object->PropertyClass->HasAnyClassFlags(CLASS_DefaultToInstanced))
		{
			Object->SetPropertyFlags(CPF_InstancedReference | CPF_ExportObject);
		}
		// This is also true for a property that was declared with the flag, so a container around
		// it still gets marked.
		return Object->HasAnyPropertyFlags(CPF_InstancedReference);
	}
	if (FArrayProperty* Array = CastField<FArrayProperty>(Property))
	{
		if (MarkInstanced(Array->Inner))
		{
			Array->SetPropertyFlags(CPF_ContainsInstancedReference);
			return true;
		}
		return false;
	}
	if (FMapProperty* Map = CastField<FMapProperty>(Property))
	{
		if (MarkInstanced(Map->ValueProp))
		{
			Map->SetPropertyFlags(CPF_ContainsInstancedReference);
			return true;
		}
	}
	return false;
}

// Visits just the properties declared by this class itself; those of its parents are handled when
// the parents are linked.
void LinkClass(UClass* Class)
{
	for (FField* Field = Class->ChildProperties; Field; Field = Field->Next)
	{
		if (MarkInstanced(static_cast<FProperty*>(Field)))
		{
			Class->ClassFlags |= CLASS_HasInstancedReference;
		}
	}
}

// Both the package and the new object are added to the root set, so garbage collection keeps them
// even when nothing refers to them.
template<class T>
T* NewTypeObject(const TCHAR* PackageName, const TCHAR* Name)
{
	UPackage* Package = CreatePackage(PackageName);
	Package->SetPackageFlags(PKG_CompiledIn);
	Package->AddToRoot();
	T* Object = NewObject<T>(Package, T::StaticClass(), FName(Name), RF_Public | RF_Standalone | RF_Transient | RF_MarkAsNative);
	Object->AddToRoot();
	return Object;
}

void ApplyObjectMetaData(UField* Field, std::initializer_list<FMetaDataPairParam> MetaData)
{
	for (const FMetaDataPairParam& Pair : MetaData)
	{
		Field->SetMetaData(Pair.Key, FString(Pair.Value));
	}
}
}

// Only queues the description. No type object exists until EnsureRegistered calls Construct.
FRegisterCompiledInInfo::FRegisterCompiledInInfo(const TCHAR* PackageName, const TCHAR* HeaderName, std::initializer_list<FCompiledInType> Types)
{
	FRegistry& R = Registry();
	R.Pending.Add({FString(PackageName), FString(HeaderName), TArray<FCompiledInType>(Types.begin(), static_cast<int32>(Types.size())), R.NextSequence++});
}

FRegisterCompiledInPackage::FRegisterCompiledInPackage(const TCHAR* PackageName, std::initializer_list<const TCHAR*> RecordOrder)
{
	FPackageRecord Record;
	Record.Package = PackageName;
	for (const TCHAR* Name : RecordOrder)
	{
		Record.Order.Add(FString(Name));
	}
	Registry().Packages.Add(Record);
}

void EnsureRegistered()
{
	FRegistry& R = Registry();
	// With nothing pending this returns early, so it is cheap to call before each lookup.
	if (R.bProcessing || R.Pending.IsEmpty())
	{
		return;
	}
	R.bProcessing = true;
	// Construct functions may register further records. Those form a new batch, which is sorted on
	// its own and built after the current one.
	while (R.Pending.Num() > 0)
	{
		// The queue is moved out before the loop, so records added meanwhile go to Pending and
		// don't disturb the array being walked.
		TArray<FRecord> Batch = MoveTemp(R.Pending);
		R.Pending.Reset();
		// Packages in the order of their first record; inside a package, the declared order.
		TMap<FString, int32> FirstSequence;
		for (const FRecord& Record : Batch)
		{
			int32& First = FirstSequence.FindOrAdd(Record.Package, Record.Sequence);
			First = Record.Sequence < First ? Record.Sequence : First;
		}
		// Records whose first type is not in the declared order, or whose package declares none,
		// get the largest int32 and so sort behind the listed ones.
		auto OrderIndex = [](const FRecord& Record) {
			const FPackageRecord* Package = FindPackageRecord(Record.Package);
			if (Package && Record.Types.Num() > 0)
			{
				const int32 Index = Package->Order.Find(FString(Record.Types[0].Name));
				if (Index != INDEX_NONE)
				{
					return Index;
				}
			}
			return static_cast<int32>(0x7fffffff);
		};
		// Example: package A has records 0 and 2, package B has record 1, and A's order names
		// record 2 first. A's first sequence is 0 and B's is 1, so the build order is 2, 0, 1.
		std::stable_sort(Batch.GetData(), Batch.GetData() + Batch.Num(), [&](const FRecord& A, const FRecord& B) {
			const int32 PackageA = FirstSequence[A.Package];
			const int32 PackageB = FirstSequence[B.Package];
			if (PackageA != PackageB)
			{
				return PackageA < PackageB;
			}
			const int32 OrderA = OrderIndex(A);
			const int32 OrderB = OrderIndex(B);
			return OrderA != OrderB ? OrderA < OrderB : A.Sequence < B.Sequence;
		});
		for (const FRecord& Record : Batch)
		{
			R.Built.Add(TPair<FString, FString>(Record.Package, Record.Types.Num() > 0 ? FString(Record.Types[0].Name) : FString()));
			for (const FCompiledInType& Type : Record.Types)
			{
				Type.Construct();
			}
		}
	}
	// A declared package gets its object even if no type was built in it; for the others
	// CreatePackage returns the existing one.
	for (const FPackageRecord& Package : R.Packages)
	{
		UPackage* Object = CreatePackage(*Package.Package);
		Object->SetPackageFlags(PKG_CompiledIn);
		Object->AddToRoot();
	}
	R.bProcessing = false;
}

TArray<FString> GetBuiltRecords(const TCHAR* PackageName)
{
	TArray<FString> Result;
	for (const TPair<FString, FString>& Record : Registry().Built)
	{
		if (Record.Key == PackageName)
		{
			Result.Add(Record.Value);
		}
	}
	return Result;
}

// Starts a class and leaves it open: the caller adds properties and functions, then calls
// FinishNativeClass exactly once.
UClass* ConstructNativeClass(const FClassParams& Params, std::initializer_list<FMetaDataPairParam> MetaData)
{
	UClass* Class = NewTypeObject<UClass>(Params.PackageName, Params.ClassName);
	UClass* Super = Params.SuperClass;
	Class->SetSuperStruct(Super);
	Class->ClassFlags = (Super ? (Super->ClassFlags & CLASS_Inherit) : CLASS_None) | Params.ClassFlags | CLASS_Native | CLASS_Constructed;
	// Removal comes last so that it can also take away flags inherited from the parent.
	Class->ClassFlags &= ~Params.RemovedClassFlags;
	Class->ClassConfigName = Params.ConfigName ? FName(Params.ConfigName) : (Super ? Super->ClassConfigName : FName());
	Class->SetPropertiesSize(static_cast<int32>(Params.PropertiesSize));
	Class->SetMinAlignment(static_cast<int32>(Params.Alignment));
	Class->ClassConstructor = Params.Constructor;
	Class->ClassAddReferencedObjects = Params.AddReferencedObjects;
	ApplyObjectMetaData(Class, MetaData);
	FRegistry& R = Registry();
	++R.ConstructDepth;
	R.ToLink.Add(Class);
	return Class;
}

// Example: A is started, which starts B, giving depth 2. Finishing B leaves 1 and returns;
// finishing A reaches 0 and links both.
void FinishNativeClass(UClass* Class)
{
	FRegistry& R = Registry();
	if (--R.ConstructDepth > 0)
	{
		return;
	}
	// The list is taken out of the registry first, so the next outermost class starts with an
	// empty one.
	TArray<UClass*> Classes = MoveTemp(R.ToLink);
	R.ToLink.Reset();
	for (UClass* Built : Classes)
	{
		LinkClass(Built);
	}
}

UFunction* AddFunction(UClass* Class, const TCHAR* Name, EFunctionFlags Flags, uint32 ParmsSize, uint32 ParmsAlignment,
					   std::initializer_list<FMetaDataPairParam> MetaData)
{
	UFunction* Function = NewObject<UFunction>(Class, UFunction::StaticClass(), FName(Name), RF_Public | RF_Transient | RF_MarkAsNative);
	Function->FunctionFlags = Flags;
	// The size is stored in 16 bits, so a parameter record must stay below 65536 bytes.
	Function->ParmsSize = static_cast<uint16>(ParmsSize);
	Function->SetPropertiesSize(static_cast<int32>(ParmsSize));
	Function->SetMinAlignment(static_cast<int32>(ParmsAlignment));
	// The native function is looked up by name on the class, so it must be registered there before
	// this call.
	Function->Func = Class->FindNativeFunction(Function->GetFName());
	ApplyObjectMetaData(Function, MetaData);
	Class->AddChild(Function);
	Class->AddFunctionToFunctionMap(Function, Function->GetFName());
	return Function;
}

UScriptStruct* ConstructScriptStruct(const TCHAR* PackageName, const TCHAR* StructName, UScriptStruct* SuperStruct, UScriptStruct::ICppStructOps* Ops,
									 std::initializer_list<FMetaDataPairParam> MetaData)
{
	UScriptStruct* Struct = NewTypeObject<UScriptStruct>(PackageName, StructName);
	Struct->SetSuperStruct(SuperStruct);
	Struct->SetCppStructOps(Ops);
	ApplyObjectMetaData(Struct, MetaData);
	return Struct;
}

UEnum* ConstructEnum(const TCHAR* PackageName, const TCHAR* EnumName, const TCHAR* CppType, UEnum::ECppForm Form,
					 std::initializer_list<FEnumeratorParam> Enumerators, std::initializer_list<FMetaDataPairParam> MetaData)
{
	UEnum* Enum = NewTypeObject<UEnum>(PackageName, EnumName);
	TArray<TPair<FName, int64>> Names;
	for (const FEnumeratorParam& Enumerator : Enumerators)
	{
		Names.Add(TPair<FName, int64>(FName(Enumerator.Name), Enumerator.Value));
	}
	// This must come before the metadata loop, because SetEnums discards the metadata of all
	// entries. An added _MAX entry goes to the end, so the indices below still match the
	// enumerators.
	Enum->SetEnums(Names, Form);
	Enum->SetCppType(FString(CppType));
	int32 Index = 0;
	for (const FEnumeratorParam& Enumerator : Enumerators)
	{
		for (const FMetaDataPairParam& Pair : Enumerator.MetaData)
		{
			Enum->SetMetaData(Pair.Key, FString(Pair.Value), Index);
		}
		++Index;
	}
	ApplyObjectMetaData(Enum, MetaData);
	return Enum;
}

void ApplyMetaData(FField* Field, std::initializer_list<FMetaDataPairParam> MetaData)
{
	for (const FMetaDataPairParam& Pair : MetaData)
	{
		Field->SetMetaData(Pair.Key, FString(Pair.Value));
	}
}

FProperty* AddMadeProperty(UStruct* Owner, FProperty* Property, std::initializer_list<FMetaDataPairParam> MetaData)
{
	Owner->AddCppProperty(Property);
	ApplyMetaData(Property, MetaData);
	return Property;
}

// Finds where a bitfield lives by experiment, as C++ can't take its address. Example: if SetBit
// turns byte 5 of the zeroed buffer into 4, the property gets offset 5 and mask 4.
FProperty* AddBitfieldBoolProperty(UStruct* Owner, const TCHAR* Name, EPropertyFlags Flags, SIZE_T OwnerSize, void (*SetBit)(void*),
								   std::initializer_list<FMetaDataPairParam> MetaData)
{
	TArray<uint8> Buffer;
	Buffer.SetNumZeroed(static_cast<int32>(OwnerSize));
	// SetBit may touch nothing but its own bit, since the first non-zero byte is taken as the
	// field's position.
	SetBit(Buffer.GetData());
	int32 ByteIndex = 0;
	while (ByteIndex < Buffer.Num() && Buffer[ByteIndex] == 0)
	{
		++ByteIndex;
	}
	// Fails when SetBit changed nothing, which would leave the next line reading past the buffer.
	check(ByteIndex < Buffer.Num());
	return AddMadeProperty(Owner, new FBoolProperty(FFieldVariant(Owner), FName(Name), ByteIndex, Flags, Buffer[ByteIndex]), MetaData);
}
}
