/*
 * Watches keys, mouse buttons and the wheel ahead of Slate's widgets and turns them into shoot,
 * aim and swap calls on the local pawn. The handlers return false, so the input still reaches the
 * rest of the game. Press and Release keep HeldKeys current, SetShooting pairs each start with a
 * stop, and Tick ends fire or resumes aim when no key event would. RequestSwap changes weapons on
 * the player's side, while SwapWeaponIfAlive applies a separate time limit for each pawn; both end
 * in SwapWeapon, which finds the pawn's weapon properties by name.
 */
#include "QIRNWeaponInput.h"

#include "Engine/Engine.h"
#include "Engine/World.h"
#include "Framework/Application/SlateApplication.h"
#include "GameFramework/Pawn.h"
#include "GameFramework/PlayerController.h"
#include "HAL/PlatformTime.h"
#include "QIRNAudio.h"
#include "QIRNGameState.h"
#include "QIRNMembers.h"
#include "QIRNNetLibrary.h"
#include "QIRNNetRelay.h"
#include "QIRNTour.h"
#include "UObject/UnrealType.h"

namespace
{
	// The instance of the process; empty before Register and after Unregister.
	TSharedPtr<FQIRNWeaponInput> GWeaponInput;
	// The server's last swap of each client's pawn, in platform time.
	TMap<TWeakObjectPtr<AActor>, double> GServerSwapTimes;

	// Seconds between swaps, used both for the local player's requests and for the per-pawn limit
	// in SwapWeaponIfAlive.
	constexpr double SwapInterval = 0.18;
	constexpr double ReaimDelay = 0.3;
	constexpr float SwapVolume = 0.6f;

	const FName ShootPressedName(TEXT("OnShootPressed"));
	const FName ShootReleasedName(TEXT("OnShootReleased"));
	const FName AimPressedName(TEXT("OnAimPressed"));
	const FName AimReleasedName(TEXT("OnAimReleased"));
	const FName SwapPressedName(TEXT("OnSwapPressed"));

	bool IsShootKey(const FKey& Key) { return Key == EKeys::LeftMouseButton || Key == EKeys::Gamepad_RightTrigger; }
	bool IsSwapKey(const FKey& Key) { return Key == EKeys::Q || Key == EKeys::Gamepad_FaceButton_Top; }

	void Call(UObject* Target, FName Function) { UQIRNNetRelay::InvokeByName(Target, Function); }

	// No numeric "Current HP", or one above 0.
	bool MaySwap(const AActor* Actor)
	{
		return !CastField<FNumericProperty>(Actor->GetClass()->FindPropertyByName(TEXT("Current HP"))) || AQIRNGameState::GetCurrentHP(Actor) > 0.0;
	}

	// Calls the weapon's function of the first spelling, else the second, with every name
	// parameter set to Name.
	void CallWeaponFunction(UObject* Weapon, const TCHAR* Name, const TCHAR* OtherName, FName Value)
	{
		UFunction* Function = Weapon->FindFunction(FName(Name));
		if (!Function)
		{
			Function = Weapon->FindFunction(FName(OtherName));
		}
		if (!Function)
		{
			return;
		}
		const int32 Alignment = FMath::Max(Function->GetMinAlignment(), 1);
		TArray<uint8> Storage;
		Storage.SetNumZeroed(FMath::Max<int32>(Function->ParmsSize, 1) + Alignment);
		// Rounds the address up to a multiple of Alignment: 1001 with an alignment of 16 becomes
		// 1008.
		const UPTRINT Address = (reinterpret_cast<UPTRINT>(Storage.GetData()) + Alignment - 1) / Alignment * Alignment;
		void* Parms = reinterpret_cast<void*>(Address);
		Function->InitializeStruct(Parms);
		for (TFieldIterator<FNameProperty> It(Function); It; ++It)
		{
			// A function's properties can include local variables, which must not be written as
			// parameters.
			if (It->HasAnyPropertyFlags(CPF_Parm))
			{
				It->SetPropertyValue_InContainer(Parms, Value);
			}
		}
		Weapon->ProcessEvent(Function, Parms);
		Function->DestroyStruct(Parms);
	}
}

void FQIRNWeaponInput::Register()
{
	// Before Slate is initialised this does nothing and keeps no record, so the caller has to call
	// again later.
	if (GWeaponInput.IsValid() || !FSlateApplication::IsInitialized())
	{
		return;
	}
	GWeaponInput = MakeShared<FQIRNWeaponInput>();
	FSlateApplication::Get().RegisterInputPreProcessor(GWeaponInput);
}

void FQIRNWeaponInput::Unregister()
{
	if (!GWeaponInput.IsValid())
	{
		return;
	}
	// Slate may already be gone at shutdown; the instance is released either way.
	if (FSlateApplication::IsInitialized())
	{
		FSlateApplication::Get().UnregisterInputPreProcessor(GWeaponInput);
	}
	GWeaponInput.Reset();
}

// Reports the key itself, whether or not a live pawn could act on it.
bool FQIRNWeaponInput::IsKeyHeld(const FKey& Key) { return GWeaponInput.IsValid() && GWeaponInput->HeldKeys.Contains(Key); }

bool FQIRNWeaponInput::GetAimKeyTime(double& OutTime)
{
	if (!GWeaponInput.IsValid())
	{
		return false;
	}
	// Only the gamepad's left trigger updates this time. A true result means that the instance
	// exists, not that the trigger was ever pressed.
	OutTime = GWeaponInput->AimKeyTime;
	return true;
}

const TCHAR* FQIRNWeaponInput::GetDebugName() const { return TEXT("QIRNWeaponInput"); }

APlayerController* FQIRNWeaponInput::GetLocalController()
{
	if (!GEngine)
	{
		return nullptr;
	}
	// An input processor belongs to no world, so the first game world outside the menu map that
	// has a local controller is taken.
	for (const FWorldContext& Context : GEngine->GetWorldContexts())
	{
		UWorld* World = Context.World();
		if (!World || !World->IsGameWorld() || World->GetMapName().Contains(TEXT("L_QIRN_Menu"), ESearchCase::IgnoreCase))
		{
			continue;
		}
		APlayerController* Controller = World->GetFirstPlayerController();
		if (Controller && Controller->IsLocalController())
		{
			return Controller;
		}
	}
	return nullptr;
}

APawn* FQIRNWeaponInput::GetLocalLivePawn()
{
	APlayerController* Controller = GetLocalController();
	APawn* Pawn = Controller ? Controller->GetPawn() : nullptr;
	// A pawn implies a controller, so the later tests can use Controller without a null check. A
	// visible cursor or an active tour blocks input just as death does.
	if (!Pawn || QIRNTour::IsActive() || Controller->ShouldShowMouseCursor() || AQIRNGameState::GetCurrentHP(Pawn) <= 0.0)
	{
		return nullptr;
	}
	return Pawn;
}

bool FQIRNWeaponInput::HandleKeyDownEvent(FSlateApplication& SlateApp, const FKeyEvent& InKeyEvent)
{
	// Auto-repeat of a held key is dropped, or holding Q would keep swapping. A repeat of a key
	// not yet in HeldKeys counts as a press, which covers keys that went down before Register.
	if (!(InKeyEvent.IsRepeat() && HeldKeys.Contains(InKeyEvent.GetKey())))
	{
		Press(InKeyEvent.GetKey());
	}
	return false;
}

bool FQIRNWeaponInput::HandleKeyUpEvent(FSlateApplication& SlateApp, const FKeyEvent& InKeyEvent)
{
	Release(InKeyEvent.GetKey());
	return false;
}

bool FQIRNWeaponInput::HandleMouseButtonDownEvent(FSlateApplication& SlateApp, const FPointerEvent& MouseEvent)
{
	Press(MouseEvent.GetEffectingButton());
	return false;
}

bool FQIRNWeaponInput::HandleMouseButtonUpEvent(FSlateApplication& SlateApp, const FPointerEvent& MouseEvent)
{
	Release(MouseEvent.GetEffectingButton());
	return false;
}

bool FQIRNWeaponInput::HandleMouseWheelOrGestureEvent(FSlateApplication& SlateApp, const FPointerEvent& InWheelEvent, const FPointerEvent* InGestureEvent)
{
	// Both directions ask for the same swap to the next weapon, and SwapInterval thins out fast
	// scrolling.
	if (InWheelEvent.GetWheelDelta() != 0.0f)
	{
		RequestSwap();
	}
	return false;
}

void FQIRNWeaponInput::Press(const FKey& Key)
{
	HeldKeys.Add(Key);
	if (IsShootKey(Key))
	{
		SetShooting(true);
	}
	else if (IsSwapKey(Key))
	{
		RequestSwap();
	}
	else if (Key == EKeys::Gamepad_LeftTrigger)
	{
		AimKeyTime = FPlatformTime::Seconds();
	}
}

void FQIRNWeaponInput::Release(const FKey& Key)
{
	// Removed before the test below, so that fire goes on only if the other shoot key is still
	// down.
	HeldKeys.Remove(Key);
	if (IsShootKey(Key))
	{
		SetShooting(HeldKeys.Contains(EKeys::LeftMouseButton) || HeldKeys.Contains(EKeys::Gamepad_RightTrigger));
	}
}

void FQIRNWeaponInput::SetShooting(bool bWanted)
{
	if (bWanted == bShooting)
	{
		return;
	}
	APawn* Target = GetLocalLivePawn();
	// A stop must reach the pawn even when it is dead or the cursor is showing, so the live test
	// is bypassed here.
	if (!bWanted)
	{
		if (const APlayerController* Controller = GetLocalController())
		{
			Target = Controller->GetPawn();
		}
	}
	if (!Target)
	{
		// A press without a live pawn is forgotten: Tick doesn't start fire later just because the
		// button is still held.
		bShooting = false;
		return;
	}
	bShooting = bWanted;
	Call(Target, bWanted ? ShootPressedName : ShootReleasedName);
}

void FQIRNWeaponInput::RequestSwap()
{
	const double Now = FPlatformTime::Seconds();
	if (Now - LastSwapTime < SwapInterval)
	{
		return;
	}
	APawn* Pawn = GetLocalLivePawn();
	if (!Pawn)
	{
		return;
	}
	// Set only once a live pawn is found, so a refused request doesn't use up the interval.
	// Requests at 0, 0.10 and 0.20 s pass, fail and pass.
	LastSwapTime = Now;
	if (QIRNMembers::GetBool(Pawn, TEXT("bAiming")))
	{
		// Aim is dropped for the swap; Tick takes it up again after ReaimDelay if an aim key is
		// still held.
		Call(Pawn, AimReleasedName);
		bReaimPending = true;
	}
	SwapTime = Now;
	if (MaySwap(Pawn))
	{
		SwapWeapon(Pawn);
	}
	// A client has already swapped its own copy above, without waiting, and now asks the server
	// for the same swap.
	if (!Pawn->HasAuthority())
	{
		UQIRNNetLibrary::SendToServer(Pawn, SwapPressedName);
	}
}

void FQIRNWeaponInput::Tick(const float DeltaTime, FSlateApplication& SlateApp, TSharedRef<ICursor> Cursor)
{
	// Death, a cursor or a tour can begin while the button is down, with no key event to end the
	// fire.
	if (bShooting && !GetLocalLivePawn())
	{
		bShooting = false;
		const APlayerController* Controller = GetLocalController();
		if (APawn* Pawn = Controller ? Controller->GetPawn() : nullptr)
		{
			Call(Pawn, ShootReleasedName);
		}
	}
	// Another swap in the meantime moves SwapTime and so restarts the wait.
	if (bReaimPending && FPlatformTime::Seconds() - SwapTime > ReaimDelay)
	{
		// Cleared before the checks, so there is one attempt per swap, even if the pawn or the key
		// is gone.
		bReaimPending = false;
		APawn* Pawn = GetLocalLivePawn();
		if (Pawn && !HeldKeys.IsEmpty() && (HeldKeys.Contains(EKeys::RightMouseButton) || HeldKeys.Contains(EKeys::Gamepad_LeftTrigger)))
		{
			Call(Pawn, AimPressedName);
		}
	}
}

void FQIRNWeaponInput::SwapWeaponIfAlive(AActor* Actor)
{
	if (!Actor || !MaySwap(Actor))
	{
		return;
	}
	// The server keeps the players' own rate limit for each pawn.
	const double Now = FPlatformTime::Seconds();
	if (const double* Last = GServerSwapTimes.Find(Actor); Last && Now - *Last < SwapInterval)
	{
		return;
	}
	// Destroyed actors are swept out at each accepted swap, so the map doesn't grow with every
	// respawn.
	for (auto It = GServerSwapTimes.CreateIterator(); It; ++It)
	{
		if (!It->Key.IsValid())
		{
			It.RemoveCurrent();
		}
	}
	GServerSwapTimes.Add(Actor, Now);
	SwapWeapon(Cast<APawn>(Actor));
}

void FQIRNWeaponInput::SwapWeapon(APawn* Pawn)
{
	const FArrayProperty* Owned = Pawn ? CastField<FArrayProperty>(Pawn->GetClass()->FindPropertyByName(TEXT("Owned Weapons"))) : nullptr;
	const FObjectPropertyBase* Current = Pawn ? CastField<FObjectPropertyBase>(Pawn->GetClass()->FindPropertyByName(TEXT("Current Weapon"))) : nullptr;
	const FObjectPropertyBase* Element = Owned ? CastField<FObjectPropertyBase>(Owned->Inner) : nullptr;
	if (!Element || !Current)
	{
		return;
	}
	FScriptArrayHelper Weapons(Owned, Owned->ContainerPtrToValuePtr<void>(Pawn));
	if (Weapons.Num() < 2)
	{
		return;
	}
	UObject* CurrentWeapon = Current->GetObjectPropertyValue_InContainer(Pawn);
	int32 Position = INDEX_NONE;
	for (int32 Index = 0; Index < Weapons.Num(); ++Index)
	{
		// The null test keeps an empty slot from matching when no weapon is current. With
		// duplicates the last match counts.
		if (CurrentWeapon && Element->GetObjectPropertyValue(Weapons.GetRawPtr(Index)) == CurrentWeapon)
		{
			Position = Index;
		}
	}
	// Wraps around: with three weapons, position 2 leads to (2 + 1) % 3 = 0. A current weapon that
	// isn't in the list also leads to slot 0.
	const int32 Next = Position == INDEX_NONE ? 0 : (Position + 1) % Weapons.Num();
	UObject* NextWeapon = Element->GetObjectPropertyValue(Weapons.GetRawPtr(Next));
	// An empty next slot cancels the swap; later slots aren't tried.
	if (!NextWeapon || NextWeapon == CurrentWeapon)
	{
		return;
	}
	if (CurrentWeapon)
	{
		CallWeaponFunction(CurrentWeapon, TEXT("DeactivateWeapon"), TEXT("Deactivate Weapon"), NAME_None);
	}
	// Written between the two calls, so the old weapon is shut down while still current and the
	// new one is already current when it is activated.
	Current->SetObjectPropertyValue_InContainer(Pawn, NextWeapon);
	UQIRNAudio::PlayAtActor(Pawn, TEXT("SFX_Swap"), SwapVolume, false, 0);
	const FNameProperty* Tag = CastField<FNameProperty>(Pawn->GetClass()->FindPropertyByName(TEXT("Player Tag")));
	CallWeaponFunction(NextWeapon, TEXT("ActivateWeapon"), TEXT("Activate Weapon"), Tag ? Tag->GetPropertyValue_InContainer(Pawn) : NAME_None);
}
