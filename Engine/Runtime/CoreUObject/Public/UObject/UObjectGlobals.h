#pragma once

#include "CoreMinimal.h"
#include "UObject/ObjectMacros.h"
#include "UObject/NameTypes.h"
#include "UObject/Object.h"

class UObject;
class UClass;
class UPackage;
class UWorld;

// What the object being constructed is: its memory, class, outer, name and flags. The current
// initializer is what UObject's constructors and CreateDefaultSubobject use.
class FObjectInitializer
{
public:
	FObjectInitializer(const FObjectInitializer&) = delete;
	FObjectInitializer& operator=(const FObjectInitializer&) = delete;
	~FObjectInitializer();

	// The initializer of the innermost object under construction.
	static FObjectInitializer& Get();

	UObject* GetObj() const { return Obj; }
	UClass* GetClass() const { return Class; }

	UObject* CreateDefaultSubobject(UObject* Outer, FName SubobjectName, UClass* ReturnType, UClass* ClassToCreateByDefault, bool bIsRequired,
									bool bIsTransient) const;
	template<class TReturnType>
	TReturnType* CreateDefaultSubobject(UObject* Outer, FName SubobjectName, bool bTransient = false) const
	{
		UClass* ReturnType = TReturnType::StaticClass();
		return static_cast<TReturnType*>(CreateDefaultSubobject(Outer, SubobjectName, ReturnType, ReturnType, true, bTransient));
	}

private:
	friend class UObjectBase;
	friend UObject* StaticConstructObject_Internal(const struct FStaticConstructObjectParameters& Params);
	friend UClass* ConstructBootstrapClass(void* Memory, UClass* ClassClass, const TCHAR* Name);

	FObjectInitializer(void* InMemory, UClass* InClass, UObject* InOuter, FName InName, EObjectFlags InFlags, int32 InAlignment);

	UObject* Obj;
	UClass* Class;
	UObject* Outer;
	FName Name;
	EObjectFlags Flags;
	int32 Alignment;
	FObjectInitializer* Previous;
};

template<class TReturnType>
TReturnType* UObject::CreateDefaultSubobject(FName SubobjectName, bool bTransient)
{
	UClass* ReturnType = TReturnType::StaticClass();
	return static_cast<TReturnType*>(FObjectInitializer::Get().CreateDefaultSubobject(this, SubobjectName, ReturnType, ReturnType, true, bTransient));
}

struct FStaticConstructObjectParameters
{
	const UClass* Class = nullptr;
	UObject* Outer = nullptr;
	FName Name;
	EObjectFlags SetFlags = RF_NoFlags;
};

// Allocates and constructs an object. Null for a null or abstract class.
UObject* StaticConstructObject_Internal(const FStaticConstructObjectParameters& Params);

UPackage* GetTransientPackage();

// A name of the form Base_N that no object inside Outer has.
FName MakeUniqueObjectName(UObject* Outer, const UClass* Class, FName BaseName = NAME_None);

// Whether Class is Parent or derives from it.
bool IsChildOfClass_Internal(const UClass* Class, const UClass* Parent);

template<class T>
T* NewObject(UObject* Outer, const UClass* Class, FName Name = NAME_None, EObjectFlags Flags = RF_NoFlags)
{
	if (!IsChildOfClass_Internal(Class, T::StaticClass()))
	{
		return nullptr;
	}
	FStaticConstructObjectParameters Params;
	Params.Class = Class;
	Params.Outer = Outer;
	Params.Name = Name;
	Params.SetFlags = Flags;
	return static_cast<T*>(StaticConstructObject_Internal(Params));
}

template<class T>
T* NewObject(UObject* Outer = reinterpret_cast<UObject*>(GetTransientPackage()))
{
	return NewObject<T>(Outer, T::StaticClass());
}

// Finds an object by name inside Outer, or by a full path such as "/Script/Package.Object" when
// Outer is null. Garbage objects are not found.
UObject* StaticFindObject(UClass* Class, UObject* InOuter, const TCHAR* Name, bool bExactClass = false);
UObject* StaticFindObjectFast(UClass* Class, UObject* InOuter, FName InName, bool bExactClass = false);

template<class T>
T* FindObject(UObject* Outer, const TCHAR* Name, bool bExactClass = false)
{
	return static_cast<T*>(StaticFindObject(T::StaticClass(), Outer, Name, bExactClass));
}

template<class T>
T* FindObjectFast(UObject* Outer, FName Name, bool bExactClass = false)
{
	return static_cast<T*>(StaticFindObjectFast(T::StaticClass(), Outer, Name, bExactClass));
}

// Finds an already loaded object by its path, else loads it from the asset registry. Null, and
// nothing reported, when there is no such asset or it is not of the class.
UObject* StaticLoadObject(UClass* Class, UObject* InOuter, const TCHAR* Name, const TCHAR* Filename = nullptr, uint32 LoadFlags = 0);

template<class T>
T* LoadObject(UObject* Outer, const TCHAR* Name, const TCHAR* Filename = nullptr, uint32 LoadFlags = 0)
{
	return static_cast<T*>(StaticLoadObject(T::StaticClass(), Outer, Name, Filename, LoadFlags));
}

// Every object whose outer is Outer (and, when bIncludeNestedObjects, their inner objects),
// in creation order; garbage objects are left out.
void GetObjectsWithOuter(const UObject* Outer, TArray<UObject*>& Results, bool bIncludeNestedObjects = true);

template<class T>
const T* GetDefault()
{
	return static_cast<const T*>(T::StaticClass()->GetDefaultObject());
}

template<class T>
T* GetMutableDefault()
{
	return static_cast<T*>(T::StaticClass()->GetDefaultObject());
}

// Builds the reflected types of every compiled-in registration record not built yet, in the
// order the records are declared, and makes their class default objects.
void ProcessNewlyLoadedUObjects();

// Marks from the root set (and objects with any of KeepFlags) through reflected object
// references and AddReferencedObjects, and destroys every object not reached: BeginDestroy and
// FinishDestroy on all of them, then their destructors. References to garbage objects held in
// reflected properties are cleared.
void CollectGarbage(EObjectFlags KeepFlags = RF_NoFlags, bool bPerformFullPurge = true);
bool IsGarbageCollecting();

// The objects an object references, as the garbage collection gathers them.
class FReferenceCollector
{
public:
	virtual ~FReferenceCollector() = default;

	virtual void AddReferencedObject(UObject*& Object, const UObject* ReferencingObject = nullptr) = 0;

	template<class T>
	void AddReferencedObject(T*& Object, const UObject* ReferencingObject = nullptr)
	{
		AddReferencedObject(*reinterpret_cast<UObject**>(&Object), ReferencingObject);
	}
	template<class T>
	void AddReferencedObject(TObjectPtr<T>& Object, const UObject* ReferencingObject = nullptr)
	{
		AddReferencedObject(*reinterpret_cast<UObject**>(&Object), ReferencingObject);
	}
	template<class T>
	void AddReferencedObjects(TArray<T>& Objects, const UObject* ReferencingObject = nullptr)
	{
		for (T& Object : Objects)
		{
			AddReferencedObject(Object, ReferencingObject);
		}
	}
};

DECLARE_MULTICAST_DELEGATE_OneParam(FPreLoadMapDelegate, const FString& /* MapName */);
DECLARE_MULTICAST_DELEGATE_OneParam(FPostLoadMapDelegate, UWorld* /* LoadedWorld */);

// Process-wide events of the object system.
struct FCoreUObjectDelegates
{
	// Before a map is loaded, with the map's name.
	static FPreLoadMapDelegate PreLoadMap;
	// After a map is loaded, with its world.
	static FPostLoadMapDelegate PostLoadMapWithWorld;
};
