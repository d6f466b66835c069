/*
 * Links a local player to its game instance, viewport, controller and own subsystems. The game
 * instance calls PlayerAdded when it creates the player and PlayerRemoved at shutdown, which start
 * and end the subsystems. SpawnPlayActor asks a world for the player's controller.
 */
#include "Engine/LocalPlayer.h"
#include "Engine/GameInstance.h"
#include "Engine/World.h"
#include "GameFramework/OnlineReplStructs.h"
#include "GameFramework/PlayerController.h"

ULocalPlayer::ULocalPlayer(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer) {}

UGameInstance* ULocalPlayer::GetGameInstance() const { return GetTypedOuter<UGameInstance>(); }

UWorld* ULocalPlayer::GetWorld() const
{
	const UGameInstance* GameInstance = GetGameInstance();
	return GameInstance ? GameInstance->GetWorld() : nullptr;
}

bool ULocalPlayer::SpawnPlayActor(const FString& URL, FString& OutError, UWorld* InWorld)
{
	if (!InWorld)
	{
		OutError = TEXT("no world");
		return false;
	}
	FURL PlayerURL(URL);
	const FURL LoginOptions(GetGameLoginOptions());
	// The player's own login options join those of the given URL, so the login sees both.
	for (const FString& Option : LoginOptions.Op)
	{
		PlayerURL.AddOption(*Option);
	}
	// A failed spawn also clears a controller left from an earlier call.
	PlayerController = InWorld->SpawnPlayActor(this, ROLE_SimulatedProxy, PlayerURL, FUniqueNetIdRepl(), OutError);
	return PlayerController != nullptr;
}

void ULocalPlayer::PlayerAdded(UGameViewportClient* InViewportClient)
{
	// Set first so that subsystems can reach the viewport while they initialize.
	ViewportClient = InViewportClient;
	SubsystemCollection.Initialize(this);
}

void ULocalPlayer::PlayerRemoved() { SubsystemCollection.Deinitialize(); }

void ULocalPlayer::AddReferencedObjects(UObject* InThis, FReferenceCollector& Collector)
{
	Super::AddReferencedObjects(InThis, Collector);
	ULocalPlayer* This = static_cast<ULocalPlayer*>(InThis);
	This->SubsystemCollection.AddReferencedObjects(This, Collector);
}
