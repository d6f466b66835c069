#pragma once

#include "CoreMinimal.h"
#include "InputCoreTypes.h"

class AActor;
class APlayerController;
class UWorld;

// The quick-hide walkthrough: one key turns whatever runs into a calm walk through the museum and
// back. Free functions over module state; it works on every screen.
namespace QIRNTour
{
	// True while the walkthrough is on.
	bool IsActive();
	// Switches the walkthrough on (releasing the aim, hiding what belongs to a fight) or off
	// (restoring what it changed). The same state again does nothing.
	void SetActive(bool bOn);
	void Toggle();

	// Puts the quick-hide key input at the front of the UI application's pre-processors (when it
	// runs) and starts the per-frame pass; twice registers nothing twice.
	void RegisterInput();
	// Removes the key input and the per-frame pass, ends a running key capture, switches the
	// walkthrough off and restores.
	void UnregisterInput();

	// One hiding pass over the world; the controller may be null.
	void HidePass(UWorld* World, APlayerController* Controller);
	// Undoes every recorded change; safe at any time.
	void Restore();
	// The per-frame callback: repeats the pass while on, restoring first when the world changed.
	bool OnTick(float DeltaTime);
	// Clears the content HUD's pause flag ("MenuOpen") on every user widget of the world.
	void ClearMenuOpenFlags(UWorld* World);
	// The first game world whose first player controller is local, with that controller.
	UWorld* FindLocalGameWorld(APlayerController*& OutController);
	// The recording steps of the hiding pass; both ignore null.
	void HideActor(AActor* Actor);
	void FreezeActor(AActor* Actor);

	// The saved quick-hide key (read from the player's settings on every call), else the invalid key.
	FKey GetQuickHideKey();
	bool HasQuickHideKey();
	// Saves the key as the quick-hide key at once, without checking it.
	void SaveQuickHideKey(const FKey& Key);
	FKey GetRecommendedKey();
	// The key as the menus show it; "NOT SET" for no key.
	FString GetKeyLabel(const FKey& Key);
	// True when the key is refused as the quick-hide key, with the reason in OutMessage (when
	// given); false leaves OutMessage as it was.
	bool ValidateKey(const FKey& Key, FString* OutMessage = nullptr);
	// One of the combat keys the walkthrough swallows in a game.
	bool IsBlockedKey(const FKey& Key);

	// Takes the next key pressed as the quick-hide key. Callback hears (true, "") when a key was
	// saved, (false, reason) for a refused key (the capture goes on), (false, "") when cancelled
	// by the player. A capture still waiting is dropped without a call.
	void BeginKeyCapture(TFunction<void(bool, const FString&)> Callback);
	// Ends the capture without calling its callback.
	void CancelKeyCapture();
	bool IsCapturing();
	// The key logic of the input pre-processor; true when the event is consumed.
	bool HandleKey(const FKey& Key, bool bDown, bool bRepeat);
}
