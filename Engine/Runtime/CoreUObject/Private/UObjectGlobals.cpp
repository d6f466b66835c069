/*
 * Creates, names, finds and loads objects. Creation settles the name and outer, allocates zeroed
 * memory, and runs a native constructor under a thread-local FObjectInitializer, from which
 * UObjectBase reads the new object's identity; script properties are filled in afterwards. Lookups
 * split a path into names and resolve each within its outer through the name hash. Loading tries
 * such a lookup before it turns to FAssetRegistry.
 */
#include "UObject/UObjectGlobals.h"

#include "UObject/AssetRegistry.h"
#include "UObject/Class.h"
#include "UObject/CodeGenHelpers.h"
#include "UObject/Package.h"
#include "UObject/UObjectArray.h"
#include "UObject/UnrealType.h"
#include "UObjectHash.h"

#include <cstring>
#include <new>

FPreLoadMapDelegate FCoreUObjectDelegates::PreLoadMap;
FPostLoadMapDelegate FCoreUObjectDelegates::PostLoadMapWithWorld;

namespace
{
thread_local FObjectInitializer* GCurrentInitializer = nullptr;
}

FObjectInitializer::FObjectInitializer(void* InMemory, UClass* InClass, UObject* InOuter, FName InName, EObjectFlags InFlags, int32 InAlignment)
	: Obj(static_cast<UObject*>(InMemory)), Class(InClass), Outer(InOuter), Name(InName), Flags(InFlags), Alignment(InAlignment),
	  Previous(GCurrentInitializer)
{
	// Initializers form a stack on each thread. A subobject created inside a constructor opens its
	// own, and the destructor brings the outer object's back, so they must end in reverse order.
	GCurrentInitializer = this;
}

FObjectInitializer::~FObjectInitializer() { GCurrentInitializer = Previous; }

FObjectInitializer& FObjectInitializer::Get()
{
	checkf(GCurrentInitializer != nullptr, "objects are constructed by NewObject");
	return *GCurrentInitializer;
}

UObject* FObjectInitializer::CreateDefaultSubobject(UObject* Outer, FName SubobjectName, UClass* ReturnType, UClass* ClassToCreateByDefault,
													bool bIsRequired, bool bIsTransient) const
{
	UClass* ClassToCreate = ClassToCreateByDefault ? ClassToCreateByDefault : ReturnType;
	if (!Outer || !ClassToCreate || !ClassToCreate->IsChildOf(ReturnType) || ClassToCreate->HasAnyClassFlags(CLASS_Abstract))
	{
		return nullptr;
	}
	// The subobject takes over only the transient and public flags of its outer; the template mark
	// is worked out separately below.
	EObjectFlags SubobjectFlags = RF_DefaultSubObject | (Outer->GetFlags() & (RF_Transient | RF_Public));
	if (Outer->IsTemplate())
	{
		SubobjectFlags |= RF_ArchetypeObject;
	}
	if (bIsTransient)
	{
		SubobjectFlags |= RF_Transient;
	}
	FStaticConstructObjectParameters Params;
	Params.Class = ClassToCreate;
	Params.Outer = Outer;
	Params.Name = SubobjectName;
	Params.SetFlags = SubobjectFlags;
	return StaticConstructObject_Internal(Params);
}

bool IsChildOfClass_Internal(const UClass* Class, const UClass* Parent) { return Class && Class->IsChildOf(Parent); }

FName MakeUniqueObjectName(UObject* Outer, const UClass* Class, FName BaseName)
{
	// The number stays outside the name table, so the table does not grow with every new object.
	static TMap<FName, int32>* Counters = new TMap<FName, int32>();
	const FName Base = BaseName.IsNone() ? (Class ? Class->GetFName() : FName(TEXT("Object"))) : BaseName;
	int32& Counter = Counters->FindOrAdd(Base);
	while (true)
	{
		// The counter belongs to the base name, not the outer, and rises with each try. If 4 and 5
		// are taken in Outer, 6 is returned and the next call for this base starts at 7.
		const FName Candidate(Base, Counter++);
		if (!UE::CoreUObject::Private::FindObjectInOuter(Candidate, Outer, nullptr, false))
		{
			return Candidate;
		}
	}
}

namespace
{
// Gives every script property of the class chain its value: the class default's for instances,
// the super class default's (or the builder's default, set later) for a default object.
void InitScriptProperties(UObject* Object, UClass* Class)
{
	TArray<UClass*> ScriptClasses;
	for (UClass* It = Class; It && !It->IsNative(); It = It->GetSuperClass())
	{
		// Inserting at the front turns the walk from derived to base into base-first order: for C
		// deriving from B deriving from a native class, the list is B, C.
		ScriptClasses.Insert(It, 0);
	}
	const bool bIsDefault = Object->HasAnyFlags(RF_ClassDefaultObject);
	for (UClass* ScriptClass : ScriptClasses)
	{
		UObject* Source = nullptr;
		if (!bIsDefault)
		{
			Source = Class->GetDefaultObject();
		}
		else if (ScriptClass != Class)
		{
			Source = Class->GetSuperClass()->GetDefaultObject();
		}
		for (FField* Field = ScriptClass->ChildProperties; Field; Field = Field->Next)
		{
			FProperty* Property = static_cast<FProperty*>(Field);
			Property->InitializeValue_InContainer(Object);
			if (Source && Source != Object)
			{
				// Object and Source share this property's offset, because the class that declares
				// it is an ancestor of, or the same as, the class of each.
				Property->CopyCompleteValue_InContainer(Object, Source);
			}
		}
	}
	if (!bIsDefault)
	{
		// A second loop, so that a hook runs only when the properties of the whole script chain
		// have their values.
		for (UClass* ScriptClass : ScriptClasses)
		{
			if (ScriptClass->ScriptConstructHook)
			{
				ScriptClass->ScriptConstructHook(Object);
			}
		}
	}
}

// A script class has its objects built by the constructor of the nearest native class above it.
UClass* NativeAncestor(UClass* Class)
{
	while (Class && !Class->IsNative())
	{
		Class = Class->GetSuperClass();
	}
	return Class;
}
}

UObject* StaticConstructObject_Internal(const FStaticConstructObjectParameters& Params)
{
	UClass* Class = const_cast<UClass*>(Params.Class);
	const bool bIsDefault = (Params.SetFlags & RF_ClassDefaultObject) != 0;
	// An abstract class may still have its default object built, but no other instance.
	if (!Class || (Class->HasAnyClassFlags(CLASS_Abstract) && !bIsDefault) || Class->HasAnyInternalFlags(EInternalObjectFlags::Unreachable))
	{
		return nullptr;
	}
	UClass* Native = NativeAncestor(Class);
	if (!Native || !Native->ClassConstructor)
	{
		return nullptr;
	}
	UObject* Outer = Params.Outer;
	if (!Outer && !Class->IsChildOf(UPackage::StaticClass()))
	{
		// Packages alone may have no outer. The exception also stops endless recursion, since
		// GetTransientPackage itself comes here to build a package with a null outer.
		Outer = GetTransientPackage();
	}
	FName Name = Params.Name;
	if (Name.IsNone())
	{
		Name = MakeUniqueObjectName(Outer, Class);
	}
	else if (UE::CoreUObject::Private::FindObjectInOuter(Name, Outer, nullptr, false))
	{
		// A live object is not replaced: the requested name becomes the base of a numbered one.
		// Garbage objects don't count as taking a name, so a new object can share one with them
		// until they are destroyed.
		Name = MakeUniqueObjectName(Outer, Class, Name);
	}

	// At least 16: a class asking for 8 gets 16, one asking for 32 keeps 32. UObjectBase records
	// the value in the object table, as aligned memory must be freed with the alignment it was
	// allocated with.
	const int32 Alignment = Class->GetMinAlignment() > 16 ? Class->GetMinAlignment() : 16;
	// The size comes from Class, not Native, so that script properties beyond the native part have
	// room.
	const SIZE_T Size = static_cast<SIZE_T>(Class->GetStructureSize());
	void* Memory = ::operator new(Size, std::align_val_t(Alignment));
	std::memset(Memory, 0, Size);
	if (bIsDefault)
	{
		// Set before the constructor runs, so that code reading ClassDefaultObject during
		// construction finds this object, even though it is not finished.
		Class->ClassDefaultObject = static_cast<UObject*>(Memory);
	}

	UObject* Object;
	{
		FObjectInitializer Initializer(Memory, Class, Outer, Name, Params.SetFlags, Alignment);
		Native->ClassConstructor(Initializer);
		Object = Initializer.GetObj();
		if (!Class->IsNative())
		{
			InitScriptProperties(Object, Class);
		}
	}
	// Runs once the initializer's scope has closed, so FObjectInitializer::Get no longer returns
	// this object's initializer here.
	Object->PostInitProperties();
	return Object;
}

UPackage* GetTransientPackage()
{
	static UPackage* Transient = nullptr;
	if (!Transient)
	{
		Transient = NewObject<UPackage>(nullptr, UPackage::StaticClass(), FName(TEXT("/Engine/Transient")), RF_Transient | RF_Public);
		// Rooted so that garbage collection does not destroy the package the static pointer refers
		// to.
		Transient->AddToRoot();
	}
	return Transient;
}

namespace
{
// "Class'/Game/A.B'" -> "/Game/A.B".
FString StripClassPrefix(const FString& Path)
{
	const int32 Quote = Path.Find(TEXT("'"), ESearchCase::CaseSensitive);
	// The length test leaves text alone when its only quote is its last character.
	if (Quote != INDEX_NONE && Path.EndsWith(TEXT("'")) && Path.Len() > Quote + 1)
	{
		// For "Class'/Game/A.B'" the quote is at 5 and the length is 16, so 9 characters are taken
		// from index 6.
		return Path.Mid(Quote + 1, Path.Len() - Quote - 2);
	}
	return Path;
}

// Walks "Outer.Inner:Sub" from a starting outer.
UObject* FindRelative(UObject* Outer, const FString& Path, UClass* Class, bool bExactClass)
{
	FString Rest = Path;
	UObject* Current = Outer;
	while (!Rest.IsEmpty())
	{
		int32 Split = INDEX_NONE;
		for (int32 Index = 0; Index < Rest.Len(); ++Index)
		{
			if (Rest[Index] == TEXT('.') || Rest[Index] == TEXT(':'))
			{
				Split = Index;
				break;
			}
		}
		const FString Segment = Split == INDEX_NONE ? Rest : Rest.Left(Split);
		Rest = Split == INDEX_NONE ? FString() : Rest.Mid(Split + 1);
		// An empty name between separators, as in "A..B", fails the whole walk.
		if (Segment.IsEmpty())
		{
			return nullptr;
		}
		const bool bLast = Rest.IsEmpty();
		// The class applies to the last name alone; the objects on the way there may be of any
		// class.
		Current = UE::CoreUObject::Private::FindObjectInOuter(FName(*Segment), Current, bLast ? Class : nullptr, bLast && bExactClass);
		if (!Current)
		{
			return nullptr;
		}
	}
	return Current;
}
}

UObject* StaticFindObjectFast(UClass* Class, UObject* InOuter, FName InName, bool bExactClass)
{
	return UE::CoreUObject::Private::FindObjectInOuter(InName, InOuter, Class, bExactClass);
}

UObject* StaticFindObject(UClass* Class, UObject* InOuter, const TCHAR* Name, bool bExactClass)
{
	if (!Name || !*Name)
	{
		return nullptr;
	}
	const FString Path = StripClassPrefix(FString(Name));
	if (InOuter)
	{
		return FindRelative(InOuter, Path, Class, bExactClass);
	}
	// A full path: the package name runs to the first '.'.
	const int32 Dot = Path.Find(TEXT("."), ESearchCase::CaseSensitive);
	if (Dot == INDEX_NONE)
	{
		return UE::CoreUObject::Private::FindObjectInOuter(FName(*Path), nullptr, Class, bExactClass);
	}
	// "/Game/A.B:C" looks up the package "/Game/A" and then walks "B:C" inside it.
	UObject* Package = UE::CoreUObject::Private::FindObjectInOuter(FName(*Path.Left(Dot)), nullptr, UPackage::StaticClass(), false);
	return Package ? FindRelative(Package, Path.Mid(Dot + 1), Class, bExactClass) : nullptr;
}

UObject* StaticLoadObject(UClass* Class, UObject* InOuter, const TCHAR* Name, const TCHAR* Filename, uint32 LoadFlags)
{
	if (!Name)
	{
		return nullptr;
	}
	if (InOuter)
	{
		return StaticFindObject(Class, InOuter, Name);
	}
	const FString Path = FAssetRegistry::NormalizeObjectPath(StripClassPrefix(FString(Name)));
	if (Path.IsEmpty())
	{
		return nullptr;
	}
	// Searches without the class, so that an object of another class at this path gives null
	// instead of a second load.
	if (UObject* Found = StaticFindObject(nullptr, nullptr, *Path))
	{
		return !Class || Found->IsA(Class) ? Found : nullptr;
	}
	UObject* Loaded = FAssetRegistry::Load(Path);
	return Loaded && (!Class || Loaded->IsA(Class)) ? Loaded : nullptr;
}

void GetObjectsWithOuter(const UObject* Outer, TArray<UObject*>& Results, bool bIncludeNestedObjects)
{
	Results.Reset();
	FUObjectArray& Array = FUObjectArray::Get();
	for (int32 Index = 0; Index < Array.GetObjectArrayNum(); ++Index)
	{
		const FUObjectItem* Item = Array.IndexToObject(Index);
		// Freed slots remain in the table without an object and have to be skipped.
		if (!Item->Object || Item->HasAnyFlags(EInternalObjectFlags::Garbage | EInternalObjectFlags::Unreachable))
		{
			continue;
		}
		UObject* Object = static_cast<UObject*>(Item->Object);
		if (bIncludeNestedObjects ? (Object != Outer && Object->IsIn(Outer)) : Object->GetOuter() == Outer)
		{
			Results.Add(Object);
		}
	}
}

void ProcessNewlyLoadedUObjects()
{
	UECodeGen_Private::EnsureRegistered();
	FUObjectArray& Array = FUObjectArray::Get();
	TArray<UClass*> Classes;
	for (int32 Index = 0; Index < Array.GetObjectArrayNum(); ++Index)
	{
		const FUObjectItem* Item = Array.IndexToObject(Index);
		// The exact class match is what makes the cast to UClass below valid.
		if (Item->Object && static_cast<UObject*>(Item->Object)->GetClass() == UClass::StaticClass())
		{
			UClass* Class = static_cast<UClass*>(Item->Object);
			if (Class->IsNative() && !Class->ClassDefaultObject)
			{
				Classes.Add(Class);
			}
		}
	}
	// Default objects are built after the scan because each takes a slot, and growing the table
	// can move the items the scan points into.
	for (UClass* Class : Classes)
	{
		Class->GetDefaultObject();
	}
}
