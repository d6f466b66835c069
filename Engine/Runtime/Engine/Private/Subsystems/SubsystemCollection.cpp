/*
 * Creates, finds and shuts down the subsystems of one owner. Initialize makes one instance of each
 * concrete class derived from the base type, unless its default object declines. Deinitialize must
 * run before the collection can be initialized again.
 */
#include "Subsystems/SubsystemCollection.h"
#include "Templates/Casts.h"
#include "UObject/Class.h"
#include "UObject/UObjectIterator.h"

void FSubsystemCollectionBase::Initialize(UObject* NewOuter, UClass* InBaseType)
{
	// A set Outer marks the collection as in use, so a second call does nothing.
	if (Outer || !NewOuter || !InBaseType)
	{
		return;
	}
	Outer = NewOuter;
	// Classes in the order they were made: the compiled-in registration order.
	TArray<UClass*> Classes;
	for (TObjectIterator<UClass> It; It; ++It)
	{
		UClass* Class = *It;
		if (Class != InBaseType && Class->IsChildOf(InBaseType) && !Class->HasAnyClassFlags(CLASS_Abstract))
		{
			Classes.Add(Class);
		}
	}
	// Objects are made only after the class iteration has ended, as NewObject adds to the objects
	// being iterated.
	for (UClass* Class : Classes)
	{
		const USubsystem* Default = Cast<USubsystem>(Class->GetDefaultObject());
		if (!Default || !Default->ShouldCreateSubsystem(Outer))
		{
			continue;
		}
		USubsystem* Subsystem = NewObject<USubsystem>(Outer, Class);
		if (Subsystem)
		{
			// Added before its Initialize runs, so it can find itself and earlier subsystems
			// there, but not later ones.
			Subsystems.Add(Subsystem);
			Subsystem->Initialize(*this);
		}
	}
}

void FSubsystemCollectionBase::Deinitialize()
{
	// Reverse order, so a subsystem shuts down before those it could find when it started.
	for (int32 Index = Subsystems.Num() - 1; Index >= 0; --Index)
	{
		if (USubsystem* Subsystem = Subsystems[Index])
		{
			Subsystem->Deinitialize();
		}
	}
	Subsystems.Reset();
	Outer = nullptr;
}

USubsystem* FSubsystemCollectionBase::GetSubsystem(const UClass* SubsystemClass) const
{
	for (USubsystem* Subsystem : Subsystems)
	{
		// A base class matches too; the first one created wins.
		if (Subsystem && Subsystem->IsA(SubsystemClass))
		{
			return Subsystem;
		}
	}
	return nullptr;
}

void FSubsystemCollectionBase::AddReferencedObjects(UObject* Referencer, FReferenceCollector& Collector)
{
	for (USubsystem*& Subsystem : Subsystems)
	{
		Collector.AddReferencedObject(Subsystem, Referencer);
	}
}
