#pragma once

#include "CoreMinimal.h"
#include "Subsystems/Subsystem.h"

class UClass;
class UObject;

// The subsystems of one outer: one of every non-abstract class derived from the base class,
// created and initialised in class order, deinitialised in reverse.
class FSubsystemCollectionBase
{
public:
	FSubsystemCollectionBase() = default;
	FSubsystemCollectionBase(const FSubsystemCollectionBase&) = delete;
	FSubsystemCollectionBase& operator=(const FSubsystemCollectionBase&) = delete;
	virtual ~FSubsystemCollectionBase() = default;

	void Initialize(UObject* NewOuter, UClass* InBaseType);
	void Deinitialize();
	bool IsInitialized() const { return Outer != nullptr; }

	// The subsystem of the class or of a class derived from it.
	USubsystem* GetSubsystem(const UClass* SubsystemClass) const;
	const TArray<USubsystem*>& GetSubsystems() const { return Subsystems; }

	void AddReferencedObjects(UObject* Referencer, FReferenceCollector& Collector);

private:
	UObject* Outer = nullptr;
	TArray<USubsystem*> Subsystems;
};

template<class TBaseType>
class FSubsystemCollection : public FSubsystemCollectionBase
{
public:
	void Initialize(UObject* NewOuter) { FSubsystemCollectionBase::Initialize(NewOuter, TBaseType::StaticClass()); }
};
