/*
 * A stop-the-world mark and sweep. Roots are marked first, then FMarkingCollector follows
 * references until its queue is empty, and whatever is still unmarked is destroyed. Object indices
 * link the two halves: the mark array and the sweep both use the object count taken at the start.
 */
#include "UObject/Class.h"
#include "UObject/UObjectArray.h"
#include "UObject/UObjectGlobals.h"
#include "UObject/UnrealType.h"

#include <new>

namespace
{
bool GIsGarbageCollecting = false;

// Marks what it is given and queues it for a visit; references to garbage are cleared.
class FMarkingCollector : public FReferenceCollector
{
public:
	explicit FMarkingCollector(int32 NumObjects) { Reachable.SetNumZeroed(NumObjects); }

	void AddReferencedObject(UObject*& Object, const UObject* ReferencingObject) override
	{
		if (!Object)
		{
			return;
		}
		const FUObjectItem* Item = FUObjectArray::Get().ObjectToObjectItem(Object);
		if (!Item)
		{
			return;
		}
		// Passing the pointer by reference lets the collector clear it in the owner. Rooted
		// objects are exempt and stay referenced.
		if (Item->HasAnyFlags(EInternalObjectFlags::Garbage) && !Item->HasAnyFlags(EInternalObjectFlags::RootSet))
		{
			Object = nullptr;
			return;
		}
		Mark(Object);
	}

	void Mark(UObject* Object)
	{
		const int32 Index = Object->GetUniqueID();
		// An index beyond the array belongs to an object created after the count was taken. It is
		// not visited, and IsReachable reports it as alive.
		if (Index >= Reachable.Num() || Reachable[Index])
		{
			return;
		}
		Reachable[Index] = 1;
		Pending.Add(Object);
	}

	// Uses an explicit stack, so long reference chains don't deepen the call stack.
	void Run()
	{
		while (Pending.Num() > 0)
		{
			UObject* Object = Pending.Pop();
			Visit(Object);
		}
	}

	bool IsReachable(int32 Index) const { return Index >= Reachable.Num() || Reachable[Index] != 0; }

private:
	void Visit(UObject* Object)
	{
		UClass* Class = Object->GetClass();
		// A local copy is passed, so if the class is garbage only the copy is cleared and the
		// object keeps its class pointer.
		UObject* ClassObject = Class;
		AddReferencedObject(ClassObject, Object);
		UObject* Outer = Object->GetOuter();
		if (Outer)
		{
			// Mark skips the garbage test, so a living object keeps its outer alive even if that
			// was marked as garbage.
			Mark(Outer);
		}
		for (const UStruct* Struct = Class; Struct; Struct = Struct->GetSuperStruct())
		{
			for (FField* Field = Struct->ChildProperties; Field; Field = Field->Next)
			{
				FProperty* Property = static_cast<FProperty*>(Field);
				if (Property->ContainsObjectReference())
				{
					Property->AddReferencedObjectsInValue(Property->ContainerPtrToValuePtr<void>(Object), *this);
				}
			}
		}
		const UClass* Native = Class;
		// Only the nearest class with a callback is asked; the search stops there.
		while (Native && !Native->ClassAddReferencedObjects)
		{
			Native = Native->GetSuperClass();
		}
		if (Native)
		{
			Native->ClassAddReferencedObjects(Object, *this);
		}
	}

	TArray<uint8> Reachable;
	TArray<UObject*> Pending;
};

// Script properties are destroyed before the native part of the object.
void DestroyObject(UObject* Object)
{
	UClass* Class = Object->GetClass();
	// Clears the pointer while the class still exists, which holds because types are destroyed
	// after other objects.
	if (Class && Class->ClassDefaultObject == Object)
	{
		Class->ClassDefaultObject = nullptr;
	}
	// Stops at the first native class, since from there on the C++ destructor destroys the
	// members.
	for (UClass* It = Class; It && !It->IsNative(); It = It->GetSuperClass())
	{
		for (FField* Field = It->ChildProperties; Field; Field = Field->Next)
		{
			static_cast<FProperty*>(Field)->DestroyValue_InContainer(Object);
		}
	}
	// Read before the destructor runs, because the lookup needs a living object. The aligned
	// delete must get the alignment used for the allocation.
	const FUObjectItem* Item = FUObjectArray::Get().ObjectToObjectItem(Object);
	const int32 Alignment = Item && Item->Alignment > 0 ? Item->Alignment : 16;
	UObjectBase* Base = Object;
	// Only the destructor is called here; the memory is released separately, with its alignment.
	Base->~UObjectBase();
	::operator delete(static_cast<void*>(Object), std::align_val_t(Alignment));
}
}

bool IsGarbageCollecting() { return GIsGarbageCollecting; }

void CollectGarbage(EObjectFlags KeepFlags, bool bPerformFullPurge)
{
	if (GIsGarbageCollecting)
	{
		return;
	}
	GIsGarbageCollecting = true;
	FUObjectArray& Array = FUObjectArray::Get();
	const int32 NumObjects = Array.GetObjectArrayNum();

	FMarkingCollector Collector(NumObjects);
	for (int32 Index = 0; Index < NumObjects; ++Index)
	{
		const FUObjectItem* Item = Array.IndexToObject(Index);
		if (!Item->Object)
		{
			continue;
		}
		UObject* Object = static_cast<UObject*>(Item->Object);
		// With RF_NoFlags only the root set counts. Mark is called directly, so a kept object
		// survives even if flagged as garbage.
		if (Item->HasAnyFlags(EInternalObjectFlags::RootSet) || (KeepFlags != RF_NoFlags && Object->HasAnyFlags(KeepFlags)))
		{
			Collector.Mark(Object);
		}
	}
	Collector.Run();

	// Everything else dies: first flagged (weak pointers read null from now on), then told,
	// then destroyed, classes and structures last so that their instances can still use them.
	TArray<UObject*> Unreachable;
	TArray<UObject*> UnreachableTypes;
	for (int32 Index = 0; Index < NumObjects; ++Index)
	{
		const FUObjectItem* Item = Array.IndexToObject(Index);
		if (Item->Object && !Collector.IsReachable(Index))
		{
			UObject* Object = static_cast<UObject*>(Item->Object);
			Object->SetInternalFlags(EInternalObjectFlags::Unreachable);
			(Object->IsA(UStruct::StaticClass()) ? UnreachableTypes : Unreachable).Add(Object);
		}
	}
	Unreachable.Append(UnreachableTypes);
	// Three full passes, so each destroy hook runs while the memory of the other dying objects is
	// still there.
	for (UObject* Object : Unreachable)
	{
		Object->ConditionalBeginDestroy();
	}
	for (UObject* Object : Unreachable)
	{
		Object->ConditionalFinishDestroy();
	}
	for (UObject* Object : Unreachable)
	{
		DestroyObject(Object);
	}
	GIsGarbageCollecting = false;
}
