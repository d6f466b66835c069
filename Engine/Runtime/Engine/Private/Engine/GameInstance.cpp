/*
 * Ties a running game to its local players, its subsystems and the engine's world context. Init
 * and Shutdown bracket the life of the subsystems. World lookups go from the stored context handle
 * through the engine's list to the world, and the controller search falls back on that same path
 * when no world is given.
 */
#include "Engine/GameInstance.h"
#include "Engine/Engine.h"
#include "Engine/LocalPlayer.h"
#include "Engine/World.h"
#include "GameFramework/PlayerController.h"
#include "Subsystems/GameInstanceSubsystem.h"

UGameInstance::UGameInstance(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer) {}

void UGameInstance::Init() { SubsystemCollection.Initialize(this); }

void UGameInstance::Shutdown()
{
	// Subsystems are closed while the player list is still intact; the list itself isn't emptied
	// here.
	SubsystemCollection.Deinitialize();
	for (ULocalPlayer* Player : LocalPlayers)
	{
		if (Player)
		{
			Player->PlayerRemoved();
			Player->PlayerController = nullptr;
		}
	}
}

void UGameInstance::SetWorldContext(FWorldContext* InWorldContext) { WorldContextHandle = InWorldContext ? InWorldContext->ContextHandle : NAME_None; }

// Searches the engine's contexts by handle on each call, so no pointer into that list is kept.
// Null without an engine, a handle or a match.
FWorldContext* UGameInstance::GetWorldContext() const
{
	if (!GEngine || WorldContextHandle.IsNone())
	{
		return nullptr;
	}
	for (const FWorldContext& Context : GEngine->GetWorldContexts())
	{
		if (Context.ContextHandle == WorldContextHandle)
		{
			return const_cast<FWorldContext*>(&Context);
		}
	}
	return nullptr;
}

UWorld* UGameInstance::GetWorld() const
{
	const FWorldContext* Context = GetWorldContext();
	return Context ? Context->World() : nullptr;
}

UEngine* UGameInstance::GetEngine() const { return GEngine; }

UGameViewportClient* UGameInstance::GetGameViewportClient() const { return GEngine ? GEngine->GameViewport.Get() : nullptr; }

ULocalPlayer* UGameInstance::CreateInitialPlayer(FString& OutError)
{
	// A repeated call returns the existing first player instead of adding another.
	if (LocalPlayers.Num() > 0)
	{
		return LocalPlayers[0];
	}
	// This object becomes the player's outer, which ULocalPlayer::GetGameInstance relies on.
	ULocalPlayer* Player = NewObject<ULocalPlayer>(this);
	if (!Player)
	{
		OutError = TEXT("could not create the local player");
		return nullptr;
	}
	LocalPlayers.Add(Player);
	Player->PlayerAdded(GetGameViewportClient());
	return Player;
}

APlayerController* UGameInstance::GetFirstLocalPlayerController(const UWorld* World) const
{
	const UWorld* Wanted = World ? World : GetWorld();
	for (ULocalPlayer* Player : LocalPlayers)
	{
		APlayerController* Controller = Player ? Player->PlayerController.Get() : nullptr;
		// A controller that belongs to another world or is being destroyed is passed over.
		if (Controller && IsValid(Controller) && Controller->GetWorld() == Wanted && !Controller->IsPendingKillPending())
		{
			return Controller;
		}
	}
	return nullptr;
}

void UGameInstance::AddReferencedObjects(UObject* InThis, FReferenceCollector& Collector)
{
	Super::AddReferencedObjects(InThis, Collector);
	UGameInstance* This = static_cast<UGameInstance*>(InThis);
	This->SubsystemCollection.AddReferencedObjects(This, Collector);
}
