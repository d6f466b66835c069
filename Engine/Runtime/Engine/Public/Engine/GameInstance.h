/*
 * Keeps the local players and subsystems that outlive a single map, and gives typed access to
 * both. Init fills the subsystem collection and Shutdown empties it, so lookups belong between the
 * two. The templated getters all go through GetSubsystemBase, which asks the collection by class.
 */
#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "Templates/Casts.h"
#include "Subsystems/SubsystemCollection.h"
#include "GameInstance.generated.h"

class APlayerController;
class UEngine;
class UGameInstanceSubsystem;
class UGameViewportClient;
class ULocalPlayer;
class UWorld;
struct FWorldContext;

// The game's lasting object across maps: its local players and its game-instance subsystems.
UCLASS()
class UGameInstance : public UObject
{
	GENERATED_BODY()

public:
	UGameInstance(const FObjectInitializer& ObjectInitializer = FObjectInitializer::Get());

	// Creates and initialises a subsystem of every non-abstract subclass of UGameInstanceSubsystem
	// whose default object agrees (ShouldCreateSubsystem).
	virtual void Init();
	// Deinitialises the subsystems in reverse order of creation.
	virtual void Shutdown();

	UWorld* GetWorld() const override;
	UEngine* GetEngine() const;
	FWorldContext* GetWorldContext() const;
	void SetWorldContext(FWorldContext* InWorldContext);
	UGameViewportClient* GetGameViewportClient() const;

	ULocalPlayer* CreateInitialPlayer(FString& OutError);
	// The first player is whichever sits at index 0; with no players the result is null, so
	// callers must check it.
	ULocalPlayer* GetFirstGamePlayer() const { return LocalPlayers.Num() > 0 ? LocalPlayers[0].Get() : nullptr; }
	const TArray<TObjectPtr<ULocalPlayer>>& GetLocalPlayers() const { return LocalPlayers; }
	int32 GetNumLocalPlayers() const { return LocalPlayers.Num(); }
	APlayerController* GetFirstLocalPlayerController(const UWorld* World = nullptr) const;

	USubsystem* GetSubsystemBase(UClass* SubsystemClass) const { return SubsystemCollection.GetSubsystem(SubsystemClass); }
	template<class TSubsystemClass>
	TSubsystemClass* GetSubsystem() const
	{
		// Cast gives null when the collection returns nothing for the class, so a missing
		// subsystem shows up as a null result.
		return Cast<TSubsystemClass>(GetSubsystemBase(TSubsystemClass::StaticClass()));
	}
	template<class TSubsystemClass>
	static TSubsystemClass* GetSubsystem(const UGameInstance* GameInstance)
	{
		// A null GameInstance yields null, so callers can pass an unchecked pointer.
		return GameInstance ? GameInstance->GetSubsystem<TSubsystemClass>() : nullptr;
	}
	const TArray<USubsystem*>& GetSubsystemArray() const { return SubsystemCollection.GetSubsystems(); }

	// SubsystemCollection is not a UPROPERTY, so reflection does not show its objects to the
	// garbage collector; this hook is where they can be reported.
	static void AddReferencedObjects(UObject* InThis, FReferenceCollector& Collector);

private:
	UPROPERTY()
	TArray<TObjectPtr<ULocalPlayer>> LocalPlayers;

	FSubsystemCollection<UGameInstanceSubsystem> SubsystemCollection;
	FName WorldContextHandle;
};
