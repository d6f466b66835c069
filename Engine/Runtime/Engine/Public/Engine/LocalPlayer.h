#pragma once

#include "CoreMinimal.h"
#include "Engine/Player.h"
#include "Subsystems/LocalPlayerSubsystem.h"
#include "Subsystems/SubsystemCollection.h"
#include "LocalPlayer.generated.h"

class UGameInstance;
class UGameViewportClient;

// A player on this machine, owned by the game instance across maps.
UCLASS()
class ULocalPlayer : public UPlayer
{
	GENERATED_BODY()

public:
	ULocalPlayer(const FObjectInitializer& ObjectInitializer = FObjectInitializer::Get());

	UPROPERTY()
	TObjectPtr<UGameViewportClient> ViewportClient;

	UGameInstance* GetGameInstance() const;
	UWorld* GetWorld() const override;
	// The options this player adds to its login ("?Name=..." when it has a nickname).
	virtual FString GetGameLoginOptions() const { return FString(); }
	// Logs the player into the world through its game mode.
	bool SpawnPlayActor(const FString& URL, FString& OutError, UWorld* InWorld);

	// Joins the game with the viewport: the player's subsystems are made.
	virtual void PlayerAdded(UGameViewportClient* InViewportClient);
	// Leaves the game: the player's subsystems end.
	virtual void PlayerRemoved();

	template<class TSubsystemClass>
	TSubsystemClass* GetSubsystem() const
	{
		return Cast<TSubsystemClass>(SubsystemCollection.GetSubsystem(TSubsystemClass::StaticClass()));
	}
	template<class TSubsystemClass>
	static TSubsystemClass* GetSubsystem(const ULocalPlayer* LocalPlayer)
	{
		return LocalPlayer ? LocalPlayer->GetSubsystem<TSubsystemClass>() : nullptr;
	}

	static void AddReferencedObjects(UObject* InThis, FReferenceCollector& Collector);

private:
	FSubsystemCollection<ULocalPlayerSubsystem> SubsystemCollection;
};
