/*
 * Builds the classes that describe the object system itself, then implements the reflection data
 * hung on them: property lists, child fields, function maps, default objects and script structs.
 * The first StaticClass() call on an intrinsic type creates the whole set, because each class
 * object needs the class of classes. Structs are then filled by appending properties and children,
 * and lookups go from a struct up through its supers. A struct deletes its own properties, while
 * the objects it refers to are reported to the reference collector.
 */
#include "UObject/Class.h"

#include "UObject/CodeGenHelpers.h"
#include "UObject/Package.h"
#include "UObject/UnrealType.h"

#include <new>

// ---- The intrinsic classes of the object system, made together on first use.

namespace
{
// The pointers are null until Intrinsics() fills them in; after that the classes are rooted and
// the pointers stay as they are.
struct FIntrinsicClasses
{
	UClass* Object = nullptr;
	UClass* Field = nullptr;
	UClass* Struct = nullptr;
	UClass* Class = nullptr;
	UClass* ScriptStruct = nullptr;
	UClass* Function = nullptr;
	UClass* Enum = nullptr;
	UClass* Package = nullptr;
};

const FIntrinsicClasses& Intrinsics();
}

// Constructs a UClass object in Memory, before the classes exist that NewObject would need.
UClass* ConstructBootstrapClass(void* Memory, UClass* ClassClass, const TCHAR* Name)
{
	// UClass() takes no arguments, so the class, name and flags are given only here. Initializer
	// must exist before the constructor runs and stay in scope until it ends. The outer is null
	// because there is no package yet.
	FObjectInitializer Initializer(Memory, ClassClass, nullptr, FName(Name), RF_Public | RF_Standalone | RF_Transient | RF_MarkAsNative,
								   alignof(UClass) > 16 ? static_cast<int32>(alignof(UClass)) : 16);
	return new (Memory) UClass();
}

namespace
{
// Fills in by hand what a class needs before objects can be made from it: super, size, alignment,
// constructor and reference callback. T must be the C++ type that Class stands for, since the size
// and function pointers are taken from it.
template<class T>
void SetIntrinsic(UClass* Class, UClass* Super)
{
	Class->SetSuperStruct(Super);
	Class->SetPropertiesSize(sizeof(T));
	Class->SetMinAlignment(alignof(T));
	Class->ClassConstructor = &T::__DefaultConstructor;
	Class->ClassAddReferencedObjects = &T::AddReferencedObjects;
	Class->ClassFlags = CLASS_Native | CLASS_Intrinsic | CLASS_Constructed;
	if (std::is_same_v<T, UStruct> || std::is_same_v<T, UField>)
	{
		Class->ClassFlags |= CLASS_Abstract;
	}
	// Rooted, so garbage collection does not take a class that the static table still points to.
	Class->AddToRoot();
}

const FIntrinsicClasses& Intrinsics()
{
	static FIntrinsicClasses Classes;
	static bool bMade = false;
	if (!bMade)
	{
		// Set before the work starts, so that a StaticClass() call made while the set is being
		// built gets the table back instead of starting a second build.
		bMade = true;
		const int32 Alignment = alignof(UClass) > 16 ? static_cast<int32>(alignof(UClass)) : 16;
		auto Allocate = [&]() { return ::operator new(sizeof(UClass), std::align_val_t(Alignment)); };
		// The memory for the class of classes is reserved first because each object below, that
		// class included, needs its address as its own class. Until its constructor has run, the
		// address may be stored but not read through.
		void* ClassMemory = Allocate();
		UClass* ClassClass = static_cast<UClass*>(ClassMemory);
		Classes.Object = ConstructBootstrapClass(Allocate(), ClassClass, TEXT("Object"));
		Classes.Field = ConstructBootstrapClass(Allocate(), ClassClass, TEXT("Field"));
		Classes.Struct = ConstructBootstrapClass(Allocate(), ClassClass, TEXT("Struct"));
		Classes.Class = ConstructBootstrapClass(ClassMemory, ClassClass, TEXT("Class"));
		Classes.ScriptStruct = ConstructBootstrapClass(Allocate(), ClassClass, TEXT("ScriptStruct"));
		Classes.Function = ConstructBootstrapClass(Allocate(), ClassClass, TEXT("Function"));
		Classes.Enum = ConstructBootstrapClass(Allocate(), ClassClass, TEXT("Enum"));
		Classes.Package = ConstructBootstrapClass(Allocate(), ClassClass, TEXT("Package"));
		// Runs only after all the objects are constructed, since each call writes into one class
		// and may point it at another as its super.
		SetIntrinsic<UObject>(Classes.Object, nullptr);
		SetIntrinsic<UField>(Classes.Field, Classes.Object);
		SetIntrinsic<UStruct>(Classes.Struct, Classes.Field);
		SetIntrinsic<UClass>(Classes.Class, Classes.Struct);
		SetIntrinsic<UScriptStruct>(Classes.ScriptStruct, Classes.Struct);
		SetIntrinsic<UFunction>(Classes.Function, Classes.Struct);
		SetIntrinsic<UEnum>(Classes.Enum, Classes.Field);
		SetIntrinsic<UPackage>(Classes.Package, Classes.Object);

		// A package is itself an object of the Package class, so it can be made only once that
		// class is filled in. The loop then moves the classes, made without an outer, into it
		// under their existing names.
		UPackage* Package = CreatePackage(TEXT("/Script/CoreUObject"));
		Package->SetPackageFlags(PKG_CompiledIn);
		for (UClass* Class : {Classes.Object, Classes.Field, Classes.Struct, Classes.Class, Classes.ScriptStruct, Classes.Function, Classes.Enum,
							  Classes.Package})
		{
			Class->Rename(*Class->GetName(), Package);
		}
	}
	return Classes;
}
}

// Whichever of these is called first builds the whole set; later calls only read the table.
UClass* UObject::StaticClass() { return Intrinsics().Object; }
UClass* UField::StaticClass() { return Intrinsics().Field; }
UClass* UStruct::StaticClass() { return Intrinsics().Struct; }
UClass* UClass::StaticClass() { return Intrinsics().Class; }
UClass* UScriptStruct::StaticClass() { return Intrinsics().ScriptStruct; }
UClass* UFunction::StaticClass() { return Intrinsics().Function; }
UClass* UEnum::StaticClass() { return Intrinsics().Enum; }
UClass* UPackage::StaticClass() { return Intrinsics().Package; }

// Each of these constructs the C++ object in place, in memory the initializer already holds.
// SetIntrinsic stores their addresses as ClassConstructor.
void UField::__DefaultConstructor(const FObjectInitializer& X) { new (X.GetObj()) UField(); }
void UStruct::__DefaultConstructor(const FObjectInitializer& X) { new (X.GetObj()) UStruct(); }
void UClass::__DefaultConstructor(const FObjectInitializer& X) { new (X.GetObj()) UClass(); }
void UScriptStruct::__DefaultConstructor(const FObjectInitializer& X) { new (X.GetObj()) UScriptStruct(); }
void UFunction::__DefaultConstructor(const FObjectInitializer& X) { new (X.GetObj()) UFunction(); }
void UEnum::__DefaultConstructor(const FObjectInitializer& X) { new (X.GetObj()) UEnum(); }
void UPackage::__DefaultConstructor(const FObjectInitializer& X) { new (X.GetObj()) UPackage(); }

// These return the same pointers as StaticClass(), so calling one can also trigger the first
// build.
UClass* Z_Construct_UClass_UObject_NoRegister() { return UObject::StaticClass(); }
UClass* Z_Construct_UClass_UField_NoRegister() { return UField::StaticClass(); }
UClass* Z_Construct_UClass_UStruct_NoRegister() { return UStruct::StaticClass(); }
UClass* Z_Construct_UClass_UClass_NoRegister() { return UClass::StaticClass(); }
UClass* Z_Construct_UClass_UScriptStruct_NoRegister() { return UScriptStruct::StaticClass(); }
UClass* Z_Construct_UClass_UFunction_NoRegister() { return UFunction::StaticClass(); }
UClass* Z_Construct_UClass_UEnum_NoRegister() { return UEnum::StaticClass(); }
UClass* Z_Construct_UClass_UPackage_NoRegister() { return UPackage::StaticClass(); }

// ---- UField

UClass* UField::GetOwnerClass() const
{
	// The walk starts at the field itself, so a UClass is its own owner class. Null means that no
	// outer is a class.
	for (const UObject* Obj = this; Obj; Obj = Obj->GetOuter())
	{
		if (Obj->IsA(UClass::StaticClass()))
		{
			return static_cast<UClass*>(const_cast<UObject*>(Obj));
		}
	}
	return nullptr;
}

UStruct* UField::GetOwnerStruct() const
{
	// Also starts at the field itself: called on a function, it returns that function, because a
	// UFunction is a UStruct.
	for (const UObject* Obj = this; Obj; Obj = Obj->GetOuter())
	{
		if (Obj->IsA(UStruct::StaticClass()))
		{
			return static_cast<UStruct*>(const_cast<UObject*>(Obj));
		}
	}
	return nullptr;
}

bool UField::HasMetaData(const TCHAR* Key) const { return MetaData.Contains(FName(Key)); }

const FString& UField::GetMetaData(const TCHAR* Key) const
{
	// A static, so the returned reference stays valid when the key is missing. A reference to a
	// found value points into the map and should not be kept across changes to the metadata.
	static const FString Empty;
	const FString* Value = MetaData.Find(FName(Key));
	return Value ? *Value : Empty;
}

void UField::SetMetaData(const TCHAR* Key, const FString& Value) { MetaData.Add(FName(Key), Value); }

// ---- UStruct

UStruct::~UStruct()
{
	// Properties are not UObjects and belong to this struct alone. Next is read before the delete
	// because it lives in the deleted field. Children are UObjects and are left to the collector.
	FField* Field = ChildProperties;
	while (Field)
	{
		FField* Next = Field->Next;
		delete Field;
		Field = Next;
	}
}

const TCHAR* UClass::GetPrefixCPP() const
{
	for (const UClass* Class = this; Class; Class = Class->GetSuperClass())
	{
		// The native test applies to the Actor class found on the way up, not to the class asked
		// about, so a non-native class derived from Actor also gets "A".
		if (Class->GetFName() == FName(TEXT("Actor")) && Class->IsNative())
		{
			return TEXT("A");
		}
	}
	return TEXT("U");
}

bool UStruct::IsChildOf(const UStruct* SomeBase) const
{
	if (!SomeBase)
	{
		return false;
	}
	// Starts at this struct, so a struct counts as a child of itself.
	for (const UStruct* Struct = this; Struct; Struct = Struct->GetSuperStruct())
	{
		if (Struct == SomeBase)
		{
			return true;
		}
	}
	return false;
}

FProperty* UStruct::FindPropertyByName(FName InName) const
{
	// The most derived struct is searched first, so its property hides one of the same name in a
	// super. The cast relies on the list holding only FProperty entries, which is what
	// AddCppProperty appends.
	for (const UStruct* Struct = this; Struct; Struct = Struct->GetSuperStruct())
	{
		for (FField* Field = Struct->ChildProperties; Field; Field = Field->Next)
		{
			if (Field->GetFName() == InName)
			{
				return static_cast<FProperty*>(Field);
			}
		}
	}
	return nullptr;
}

// Appends at the tail, so the list keeps the order of the calls. The struct takes ownership, and
// since Next is the only link, a property must not already be in another list.
void UStruct::AddCppProperty(FProperty* Property)
{
	Property->Next = nullptr;
	if (LastChildProperty)
	{
		LastChildProperty->Next = Property;
	}
	else
	{
		ChildProperties = Property;
	}
	LastChildProperty = Property;
}

// Appends in the same way, but the child stays a garbage-collected object and is kept alive
// through AddReferencedObjects.
void UStruct::AddChild(UField* Child)
{
	Child->Next = nullptr;
	if (LastChild)
	{
		LastChild->Next = Child;
	}
	else
	{
		Children = Child;
	}
	LastChild = Child;
}

void UStruct::InitializeStruct(void* Dest) const
{
	// Dest is one block for the whole chain: the properties of the supers are initialized in the
	// same container as those of this struct.
	for (const UStruct* Struct = this; Struct; Struct = Struct->GetSuperStruct())
	{
		for (FField* Field = Struct->ChildProperties; Field; Field = Field->Next)
		{
			static_cast<FProperty*>(Field)->InitializeValue_InContainer(Dest);
		}
	}
}

void UStruct::DestroyStruct(void* Dest) const
{
	// Visits the same properties in the same order as InitializeStruct, so what was set up there
	// is torn down here.
	for (const UStruct* Struct = this; Struct; Struct = Struct->GetSuperStruct())
	{
		for (FField* Field = Struct->ChildProperties; Field; Field = Field->Next)
		{
			static_cast<FProperty*>(Field)->DestroyValue_InContainer(Dest);
		}
	}
}

void UStruct::AddReferencedObjects(UObject* InThis, FReferenceCollector& Collector)
{
	UStruct* This = static_cast<UStruct*>(InThis);
	Collector.AddReferencedObject(This->SuperStruct, This);
	// Walking Children also covers LastChild, which points at the tail of the same list.
	for (UField* Child = This->Children; Child; Child = Child->Next)
	{
		// The collector is handed a separate UObject pointer, so the loop keeps its own Child to
		// step from.
		UObject* ChildObject = Child;
		Collector.AddReferencedObject(ChildObject, This);
	}
	for (FField* Field = This->ChildProperties; Field; Field = Field->Next)
	{
		static_cast<FProperty*>(Field)->AddReferencedObjects(Collector);
	}
	// Each override ends by calling its parent, so the references held by the base classes are
	// reported too.
	UField::AddReferencedObjects(InThis, Collector);
}

// ---- UScriptStruct

void UScriptStruct::SetCppStructOps(ICppStructOps* Ops)
{
	CppStructOps = Ops;
	// The C++ type decides size and alignment when there are ops. Passing null removes the ops and
	// leaves both values as they were.
	if (Ops)
	{
		SetPropertiesSize(Ops->GetSize());
		SetMinAlignment(Ops->GetAlignment());
	}
}

void UScriptStruct::InitializeStruct(void* Dest) const
{
	// With ops the C++ type constructs itself, including members that have no property; without
	// them only the reflected properties are initialized. DestroyStruct makes the same choice, so
	// the ops should not change while instances are alive.
	if (CppStructOps)
	{
		CppStructOps->Construct(Dest);
	}
	else
	{
		UStruct::InitializeStruct(Dest);
	}
}

void UScriptStruct::DestroyStruct(void* Dest) const
{
	if (CppStructOps)
	{
		CppStructOps->Destruct(Dest);
	}
	else
	{
		UStruct::DestroyStruct(Dest);
	}
}

void UScriptStruct::CopyScriptStruct(void* Dest, const void* Src) const
{
	if (CppStructOps)
	{
		CppStructOps->Copy(Dest, Src);
		return;
	}
	// Without ops only reflected properties are copied, this struct's first and then those of its
	// supers.
	for (const UStruct* Struct = this; Struct; Struct = Struct->GetSuperStruct())
	{
		for (FField* Field = Struct->ChildProperties; Field; Field = Field->Next)
		{
			static_cast<FProperty*>(Field)->CopyCompleteValue_InContainer(Dest, Src);
		}
	}
}

bool UScriptStruct::CompareScriptStruct(const void* A, const void* B) const
{
	bool bResult = false;
	// The return value tells whether the C++ type could compare at all, and bResult is the answer
	// only in that case. Otherwise the properties are compared one by one, and a struct with none
	// counts as equal.
	if (CppStructOps && CppStructOps->Identical(A, B, bResult))
	{
		return bResult;
	}
	for (const UStruct* Struct = this; Struct; Struct = Struct->GetSuperStruct())
	{
		for (FField* Field = Struct->ChildProperties; Field; Field = Field->Next)
		{
			if (!static_cast<FProperty*>(Field)->Identical_InContainer(A, B))
			{
				return false;
			}
		}
	}
	return true;
}

// ---- UClass

UObject* UClass::GetDefaultObject(bool bCreateIfNeeded) const
{
	if (!ClassDefaultObject && bCreateIfNeeded)
	{
		FStaticConstructObjectParameters Params;
		Params.Class = this;
		Params.Outer = GetOuter();
		// A class named Door gets a default object named Default__Door, placed beside the class in
		// the same outer.
		Params.Name = FName(*(FString(TEXT("Default__")) + GetName()));
		Params.SetFlags = RF_Public | RF_ClassDefaultObject | RF_ArchetypeObject;
		StaticConstructObject_Internal(Params);
	}
	// Nothing here assigns the field: constructing with RF_ClassDefaultObject has to set it, and
	// it is read again for that reason. Without bCreateIfNeeded the result may be null.
	return ClassDefaultObject;
}

UFunction* UClass::FindFunctionByName(FName InName, EIncludeSuperFlag::Type IncludeSuper) const
{
	for (const UClass* Class = this; Class; Class = Class->GetSuperClass())
	{
		// The nearest class wins, so an override is found before the function it replaces. With
		// ExcludeSuper the loop ends after this class.
		if (UFunction* const* Found = Class->FuncMap.Find(InName))
		{
			return *Found;
		}
		if (IncludeSuper == EIncludeSuperFlag::ExcludeSuper)
		{
			break;
		}
	}
	return nullptr;
}

void UClass::AddFunctionToFunctionMap(UFunction* Function, FName FuncName) { FuncMap.Add(FuncName, Function); }

void UClass::AddNativeFunction(const ANSICHAR* InName, FNativeFuncPtr InPointer)
{
	const FName Name(InName);
	// Registering a name again replaces its pointer instead of adding a second entry. Names
	// compare without case, so "Open" and "open" are one entry.
	for (FNativeFunctionLookup& Lookup : NativeFunctionLookupTable)
	{
		if (Lookup.Name == Name)
		{
			Lookup.Pointer = InPointer;
			return;
		}
	}
	NativeFunctionLookupTable.Add({Name, InPointer});
}

FNativeFuncPtr UClass::FindNativeFunction(FName InName) const
{
	// Looks only in this class's own table; a native registered on a super is not found here.
	for (const FNativeFunctionLookup& Lookup : NativeFunctionLookupTable)
	{
		if (Lookup.Name == InName)
		{
			return Lookup.Pointer;
		}
	}
	return nullptr;
}

void UClass::AddReferencedObjects(UObject* InThis, FReferenceCollector& Collector)
{
	UClass* This = static_cast<UClass*>(InThis);
	// Only the default object is added here; the super, children and properties are reported by
	// the UStruct version.
	Collector.AddReferencedObject(This->ClassDefaultObject, This);
	UStruct::AddReferencedObjects(InThis, Collector);
}

void FNativeFunctionRegistrar::RegisterFunctions(UClass* Class, const FNameNativePtrPair* InArray, int32 NumFunctions)
{
	for (int32 Index = 0; Index < NumFunctions; ++Index)
	{
		Class->AddNativeFunction(InArray[Index].NameUTF8, InArray[Index].Pointer);
	}
}

// ---- UFunction

FProperty* UFunction::GetReturnProperty() const
{
	// Searches this function's own properties only. Null means that none is marked as the return
	// value.
	for (FField* Field = ChildProperties; Field; Field = Field->Next)
	{
		FProperty* Property = static_cast<FProperty*>(Field);
		if (Property->HasAnyPropertyFlags(CPF_ReturnParm))
		{
			return Property;
		}
	}
	return nullptr;
}

// A function is not a class, so the walk passes over it and stops at the first class among its
// outers.
UClass* UFunction::GetOwnerClass() const { return UField::GetOwnerClass(); }

void UFunction::AddCppProperty(FProperty* Property)
{
	// The flags and offset are read right away, so they must be final before the property is
	// added. A return value that also carries CPF_Parm is counted: two arguments and such a return
	// value give NumParms 3.
	UStruct::AddCppProperty(Property);
	if (Property->HasAnyPropertyFlags(CPF_Parm))
	{
		++NumParms;
	}
	if (Property->HasAnyPropertyFlags(CPF_ReturnParm))
	{
		// Stored in 16 bits, so the offset has to stay below 65536.
		ReturnValueOffset = static_cast<uint16>(Property->GetOffset_ForInternal());
	}
}

void UFunction::Invoke(UObject* Obj, FFrame& Stack, RESULT_DECL)
{
	// A script body takes precedence over a native function. It gets only the object and the
	// locals, not the result pointer. With neither set, the call does nothing and leaves the
	// result untouched.
	if (ScriptBody)
	{
		ScriptBody(Obj, Stack.Locals);
	}
	else if (Func)
	{
		Func(Obj, Stack, RESULT_PARAM);
	}
}

// ---- Core structures

namespace
{
// Describes a core C++ type by hand, adding one property for each name and offset in Members. The
// offsets must come from T itself, since properties are later read and written at those places.
template<class T>
UScriptStruct* MakeCoreStruct(const TCHAR* Name, std::initializer_list<TPair<const TCHAR*, SIZE_T>> Members)
{
	UScriptStruct* Struct = UECodeGen_Private::ConstructScriptStruct(TEXT("/Script/CoreUObject"), Name, nullptr,
																	  UECodeGen_Private::TCppStructOps<T>::Get(), {});
	for (const TPair<const TCHAR*, SIZE_T>& Member : Members)
	{
		// The member type is chosen by T, not by the member: float for FLinearColor and double for
		// the rest. A type with other members would need its own branch.
		if constexpr (std::is_same_v<T, FLinearColor>)
		{
			UECodeGen_Private::AddProperty<float>(Struct, Member.Key, Member.Value, CPF_Edit | CPF_BlueprintVisible, {}, {});
		}
		else
		{
			UECodeGen_Private::AddProperty<double>(Struct, Member.Key, Member.Value, CPF_Edit | CPF_BlueprintVisible, {}, {});
		}
	}
	return Struct;
}
}

UScriptStruct* TBaseStructure<FVector>::Get()
{
	// Built on the first call and kept in the static, so later calls return the same struct.
	static UScriptStruct* Struct = MakeCoreStruct<FVector>(TEXT("Vector"), {{TEXT("X"), offsetof(FVector, X)}, {TEXT("Y"), offsetof(FVector, Y)},
																			 {TEXT("Z"), offsetof(FVector, Z)}});
	return Struct;
}

UScriptStruct* TBaseStructure<FRotator>::Get()
{
	static UScriptStruct* Struct = MakeCoreStruct<FRotator>(
		TEXT("Rotator"), {{TEXT("Pitch"), offsetof(FRotator, Pitch)}, {TEXT("Yaw"), offsetof(FRotator, Yaw)}, {TEXT("Roll"), offsetof(FRotator, Roll)}});
	return Struct;
}

UScriptStruct* TBaseStructure<FLinearColor>::Get()
{
	// The four channels go through the float branch of MakeCoreStruct.
	static UScriptStruct* Struct = MakeCoreStruct<FLinearColor>(TEXT("LinearColor"), {{TEXT("R"), offsetof(FLinearColor, R)},
																					   {TEXT("G"), offsetof(FLinearColor, G)},
																					   {TEXT("B"), offsetof(FLinearColor, B)},
																					   {TEXT("A"), offsetof(FLinearColor, A)}});
	return Struct;
}
