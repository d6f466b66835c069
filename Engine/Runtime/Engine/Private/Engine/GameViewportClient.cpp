/*
 * Passes viewport input to the first local player's controller and answers which game and world
 * the viewport belongs to. Lookups start at the owning engine, found through the outer chain, and
 * go on to its game instance and world. A missing link gives null, and input then counts as
 * unhandled.
 */
#include "Engine/GameViewportClient.h"
#include "Engine/Engine.h"
#include "Engine/GameInstance.h"
#include "GameFramework/PlayerController.h"

UGameViewportClient::UGameViewportClient(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer), ViewportSize(1920.0, 1080.0) {}

UGameInstance* UGameViewportClient::GetGameInstance() const
{
	const UEngine* Engine = GetTypedOuter<UEngine>();
	return Engine ? Engine->GameInstance.Get() : nullptr;
}

UWorld* UGameViewportClient::GetWorld() const
{
	const UGameInstance* GameInstance = GetGameInstance();
	return GameInstance ? GameInstance->GetWorld() : nullptr;
}

bool UGameViewportClient::InputKey(const FInputKeyEventArgs& EventArgs)
{
	const UGameInstance* GameInstance = GetGameInstance();
	APlayerController* Controller = GameInstance ? GameInstance->GetFirstLocalPlayerController() : nullptr;
	// False means that nobody took the key, either because no controller was found or because it
	// declined.
	return Controller && Controller->InputKey(EventArgs.Key, EventArgs.Event, EventArgs.AmountDepressed, EventArgs.IsGamepad());
}

bool UGameViewportClient::InputAxis(const FKey& Key, float Delta, bool bGamepad)
{
	const UGameInstance* GameInstance = GetGameInstance();
	APlayerController* Controller = GameInstance ? GameInstance->GetFirstLocalPlayerController() : nullptr;
	return Controller && Controller->InputAxis(Key, Delta, bGamepad);
}
