#pragma once

#include "CoreMinimal.h"
#include "Framework/Application/IInputProcessor.h"
#include "InputCoreTypes.h"

class AActor;
class APawn;
class APlayerController;

// Turns mouse, keyboard and gamepad input into the shooter template pawn's Blueprint calls in the
// listen-server modes: shooting, swapping weapons (here at once and again on the server), and
// aiming again after a swap. A pre-processor of the UI application, so it sees every key before
// any widget; it never consumes an event. One per process, from the game instance's start to its
// end; it also keeps the keys held down, for the HUD and the sounds.
class FQIRNWeaponInput : public IInputProcessor
{
public:
	// Creates the instance and appends it to the UI application's pre-processors, once.
	static void Register();
	// Removes the instance from the UI application and drops it.
	static void Unregister();
	static bool IsKeyHeld(const FKey& Key);
	// The server's swap for a client's pawn: nothing for a dead pawn, or within 0.18 s of the
	// pawn's last swap.
	static void SwapWeaponIfAlive(AActor* Actor);
	// The first game world's local player controller (not on the menu map), or null.
	static APlayerController* GetLocalController();
	// That controller's pawn while it is alive, no mouse cursor shows and the walkthrough is off.
	static APawn* GetLocalLivePawn();
	// Makes the next of the pawn's "Owned Weapons" its "Current Weapon".
	static void SwapWeapon(APawn* Pawn);
	// Pulls a gamepad player's view gently towards the nearest visible target.
	static void ApplyAimAssist(APlayerController* Controller, float DeltaSeconds);

	~FQIRNWeaponInput() override = default;
	void Tick(const float DeltaTime, FSlateApplication& SlateApp, TSharedRef<ICursor> Cursor) override;
	bool HandleKeyDownEvent(FSlateApplication& SlateApp, const FKeyEvent& InKeyEvent) override;
	bool HandleKeyUpEvent(FSlateApplication& SlateApp, const FKeyEvent& InKeyEvent) override;
	bool HandleMouseButtonDownEvent(FSlateApplication& SlateApp, const FPointerEvent& MouseEvent) override;
	bool HandleMouseButtonUpEvent(FSlateApplication& SlateApp, const FPointerEvent& MouseEvent) override;
	bool HandleMouseWheelOrGestureEvent(FSlateApplication& SlateApp, const FPointerEvent& InWheelEvent, const FPointerEvent* InGestureEvent) override;
	const TCHAR* GetDebugName() const override;

private:
	// The instance's AimKeyTime; false when there is no instance.
	static bool GetAimKeyTime(double& OutTime);

	void Press(const FKey& Key);
	void Release(const FKey& Key);
	void SetShooting(bool bWanted);
	void RequestSwap();

	// Platform time of the last swap request that went through.
	double SwapTime = -100.0;
	// Aim was released for a swap and may have to be pressed again.
	bool bReaimPending = false;
	TSet<FKey> HeldKeys;
	// "OnShootPressed" was sent and not yet released.
	bool bShooting = false;
	// Platform time of the last swap request that went through, for the rate limit.
	double LastSwapTime = 0.0;
	// Platform time of the last press of the left trigger, for the aim assist's snap.
	double AimKeyTime = -100.0;
};
