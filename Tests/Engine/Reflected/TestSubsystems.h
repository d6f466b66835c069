/*
 * Declares the game-instance subsystems used to check which classes get created and in what order
 * they start and stop. Two ordinary ones override both ends of the lifetime; the other two are
 * classes of which no instance may appear.
 */
#pragma once

#include "CoreMinimal.h"
#include "Subsystems/GameInstanceSubsystem.h"
#include "TestSubsystems.generated.h"

// Game-instance subsystems that log their initialisation and deinitialisation.
UCLASS()
class UTestFirstSubsystem : public UGameInstanceSubsystem
{
	GENERATED_BODY()

public:
	void Initialize(FSubsystemCollectionBase& Collection) override;
	void Deinitialize() override;
};

UCLASS()
class UTestSecondSubsystem : public UGameInstanceSubsystem
{
	GENERATED_BODY()

public:
	void Initialize(FSubsystemCollectionBase& Collection) override;
	void Deinitialize() override;
};

// Declines to be created.
UCLASS()
class UTestDeclinedSubsystem : public UGameInstanceSubsystem
{
	GENERATED_BODY()

public:
	// Refusing every Outer means that asking the game instance for this class gives null.
	bool ShouldCreateSubsystem(UObject* Outer) const override { return false; }
	void Initialize(FSubsystemCollectionBase& Collection) override;
};

// Abstract classes cannot be instantiated, so this one is skipped without being asked.
UCLASS(Abstract)
class UTestAbstractSubsystem : public UGameInstanceSubsystem
{
	GENERATED_BODY()

public:
	void Initialize(FSubsystemCollectionBase& Collection) override;
};
