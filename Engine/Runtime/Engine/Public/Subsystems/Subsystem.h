#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "Subsystem.generated.h"

class FSubsystemCollectionBase;

// An object whose life follows its outer's (a game instance's); created by a subsystem collection.
UCLASS(Abstract)
class USubsystem : public UObject
{
	GENERATED_BODY()

public:
	USubsystem(const FObjectInitializer& ObjectInitializer = FObjectInitializer::Get());

	// Asked of the class default object before an instance is made.
	virtual bool ShouldCreateSubsystem(UObject* Outer) const { return true; }
	virtual void Initialize(FSubsystemCollectionBase& Collection) {}
	virtual void Deinitialize() {}
};
