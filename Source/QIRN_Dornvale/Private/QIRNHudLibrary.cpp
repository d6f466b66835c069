/*
 * Works out which button prompts a player sees, with their labels, icons and keys, and whether
 * gamepad icons apply. Both list builders take one FPromptState snapshot of match and pawn, then
 * walk the fixed PromptRows table and keep the rows that Shows accepts, so table order is display
 * order. Icons are loaded on demand and cached by key. The input watcher is shared by the whole
 * process and is registered with Slate from IsUsingGamepad, so asking that question is also what
 * starts the watching.
 */
#include "QIRNHudLibrary.h"

#include "Engine/Engine.h"
#include "Engine/Texture2D.h"
#include "Engine/World.h"
#include "Framework/Application/SlateApplication.h"
#include "GameFramework/Character.h"
#include "QIRNGameState.h"
#include "QIRNInputWatcher.h"
#include "QIRNMembers.h"
#include "QIRNNetLibrary.h"
#include "UObject/UnrealType.h"

namespace
{
	// The one watcher of the process, made on first use.
	TSharedPtr<FQIRNInputWatcher> GInputWatcher;

	// Prompt icons by icon key (compared ignoring case), held weakly.
	TMap<FString, TWeakObjectPtr<UTexture2D>> GPromptIcons;

	// EndPause and Pause have the same label, icons and keys but are separate rows: the first is
	// listed after the match, the second during play.
	enum class EPromptRow : uint8
	{
		PlayAgain,
		EndPause,
		Aim,
		Crouch,
		Sprint,
		Roll,
		Dive,
		Swap,
		Pause
	};

	// Keys holds addresses of the EKeys globals instead of copies, so that building the static
	// table does not depend on those globals having been constructed first. EKeys::Invalid fills a
	// place without a key.
	struct FPromptRow
	{
		EPromptRow Row;
		const TCHAR* Label;
		const TCHAR* PadIcon;
		const TCHAR* OtherIcon;
		const FKey* Keys[3];
	};

	const FPromptRow PromptRows[] = {
		{EPromptRow::PlayAgain, TEXT("Play again"), TEXT("Pad_Menu"), TEXT("Key_Enter"), {&EKeys::Enter, &EKeys::R, &EKeys::Gamepad_Special_Right}},
		{EPromptRow::EndPause, TEXT("Pause"), TEXT("Pad_View"), TEXT("Key_Esc"), {&EKeys::Escape, &EKeys::Tab, &EKeys::Gamepad_Special_Left}},
		{EPromptRow::Aim, TEXT("Aim"), TEXT("Pad_LT"), TEXT("Key_Mouse_R"), {&EKeys::RightMouseButton, &EKeys::Invalid, &EKeys::Gamepad_LeftTrigger}},
		{EPromptRow::Crouch, TEXT("Crouch"), TEXT("Pad_B"), TEXT("Key_C"), {&EKeys::C, &EKeys::LeftControl, &EKeys::Gamepad_FaceButton_Right}},
		{EPromptRow::Sprint, TEXT("Sprint"), TEXT("Pad_L3"), TEXT("Key_Shift"), {&EKeys::LeftShift, &EKeys::Invalid, &EKeys::Gamepad_LeftThumbstick}},
		{EPromptRow::Roll, TEXT("Roll"), TEXT("Pad_LB"), TEXT("Key_V"), {&EKeys::V, &EKeys::LeftAlt, &EKeys::Gamepad_LeftShoulder}},
		{EPromptRow::Dive, TEXT("Dive"), TEXT("Pad_R3"), TEXT("Key_X"), {&EKeys::X, &EKeys::Invalid, &EKeys::Gamepad_RightThumbstick}},
		{EPromptRow::Swap, TEXT("Swap weapon"), TEXT("Pad_Y"), TEXT("Key_Q"), {&EKeys::Q, &EKeys::Invalid, &EKeys::Gamepad_FaceButton_Top}},
		{EPromptRow::Pause, TEXT("Pause"), TEXT("Pad_View"), TEXT("Key_Esc"), {&EKeys::Escape, &EKeys::Tab, &EKeys::Gamepad_Special_Left}},
	};

	// The pawn's state as the prompts read it, once per list.
	struct FPromptState
	{
		bool bMatchOver = false;
		bool bHost = false;
		bool bPlaying = false;
		bool bAiming = false;
		bool bSprinting = false;
		bool bCrouched = false;
		bool bFree = true;
		bool bTwoWeapons = false;

		// Stops at the first fact that settles the list. Once the match is over, or the pawn is
		// dead or no character, the later flags keep their defaults, because the rows still shown
		// do not use them.
		FPromptState(const UObject* WorldContextObject, const APawn* Pawn)
		{
			const UWorld* World = GEngine ? GEngine->GetWorldFromContextObject(WorldContextObject, EGetWorldErrorMode::ReturnNull) : nullptr;
			const AQIRNGameState* State = World ? Cast<AQIRNGameState>(World->GetGameState()) : nullptr;
			if (State && State->bMatchOver)
			{
				bMatchOver = true;
				bHost = UQIRNNetLibrary::IsHost(WorldContextObject);
				return;
			}
			const ACharacter* Character = Cast<ACharacter>(Pawn);
			bPlaying = Character && AQIRNGameState::GetCurrentHP(Character) > 0.0;
			if (!bPlaying)
			{
				return;
			}
			bAiming = QIRNMembers::GetBool(Pawn, TEXT("bAiming"));
			bSprinting = QIRNMembers::GetBool(Pawn, TEXT("bSprint"));
			bCrouched = Character->bIsCrouched;
			// Found by name at run time, so no pawn class is needed here. A MoveState of 0 counts
			// as free; a pawn without such an integer property stays free by default.
			if (const FIntProperty* MoveState = CastField<FIntProperty>(Pawn->GetClass()->FindPropertyByName(TEXT("MoveState"))))
			{
				bFree = MoveState->GetPropertyValue_InContainer(Pawn) == 0;
			}
			if (const FArrayProperty* Weapons = CastField<FArrayProperty>(Pawn->GetClass()->FindPropertyByName(TEXT("Owned Weapons"))))
			{
				// The helper reads the element count from the raw array without needing to know
				// the element type.
				bTwoWeapons = FScriptArrayHelper(Weapons, Weapons->ContainerPtrToValuePtr<void>(Pawn)).Num() >= 2;
			}
		}

		// Whether the row is listed; bNowOnly leaves out what cannot be done at this moment.
		bool Shows(EPromptRow Row, bool bNowOnly) const
		{
			// After the match the host gets both end rows, while the other players get only the
			// pause row.
			if (bMatchOver)
			{
				return Row == EPromptRow::EndPause || (Row == EPromptRow::PlayAgain && bHost);
			}
			if (!bPlaying || Row == EPromptRow::PlayAgain || Row == EPromptRow::EndPause)
			{
				return false;
			}
			// Pause is offered even when the pawn is not free. In the full list, Swap is the one
			// remaining row with a condition, a second weapon.
			if (Row == EPromptRow::Pause || !bNowOnly)
			{
				return Row != EPromptRow::Swap || bTwoWeapons;
			}
			// Crouch, Roll and Dive take the default case and need only a free pawn.
			switch (Row)
			{
			case EPromptRow::Aim:
				return bFree && !bAiming;
			case EPromptRow::Sprint:
				return bFree && !bSprinting && !bCrouched && !bAiming;
			case EPromptRow::Swap:
				return bFree && bTwoWeapons;
			default:
				return bFree;
			}
		}

		FString Label(const FPromptRow& Row) const
		{
			if (Row.Row == EPromptRow::Crouch)
			{
				// Sprinting is tested first, so a pawn that is both sprinting and crouched reads
				// "Slide".
				return bSprinting ? TEXT("Slide") : bCrouched ? TEXT("Stand up") : TEXT("Crouch");
			}
			return Row.Label;
		}

		bool IsActive(EPromptRow Row) const
		{
			return (Row == EPromptRow::Aim && bAiming) || (Row == EPromptRow::Crouch && bCrouched) || (Row == EPromptRow::Sprint && bSprinting);
		}
	};
}

// Labels and Icons are parallel arrays. An icon that fails to load is still added, as null, so
// that the indices keep matching.
void UQIRNHudLibrary::GetButtonPrompts(const UObject* WorldContextObject, APawn* Pawn, TArray<FString>& Labels, TArray<UTexture2D*>& Icons)
{
	Labels.Reset();
	Icons.Reset();
	const bool bGamepad = IsUsingGamepad();
	const FPromptState State(WorldContextObject, Pawn);
	for (const FPromptRow& Row : PromptRows)
	{
		if (State.Shows(Row.Row, true))
		{
			Labels.Add(State.Label(Row));
			Icons.Add(GetPromptIcon(bGamepad ? Row.PadIcon : Row.OtherIcon));
		}
	}
}

// Unlike GetButtonPrompts, this lists actions that are impossible at the moment too. bActive marks
// those in effect, such as Aim while aiming.
TArray<FQIRNButtonPrompt> UQIRNHudLibrary::BuildPromptList(const UObject* WorldContextObject, const APawn* Pawn)
{
	const bool bGamepad = IsUsingGamepad();
	const FPromptState State(WorldContextObject, Pawn);
	TArray<FQIRNButtonPrompt> Prompts;
	for (const FPromptRow& Row : PromptRows)
	{
		if (State.Shows(Row.Row, false))
		{
			FQIRNButtonPrompt Prompt;
			Prompt.Label = State.Label(Row);
			Prompt.Icon = GetPromptIcon(bGamepad ? Row.PadIcon : Row.OtherIcon);
			for (int32 Index = 0; Index < 3; ++Index)
			{
				Prompt.Keys[Index] = *Row.Keys[Index];
			}
			Prompt.bActive = State.IsActive(Row.Row);
			Prompts.Add(Prompt);
		}
	}
	return Prompts;
}

// The weak cache does not keep textures alive: after one is garbage collected, the validity test
// fails and it is loaded again. A failed load is stored as null and fails the same test, so the
// next request tries once more.
UTexture2D* UQIRNHudLibrary::GetPromptIcon(const FString& Key)
{
	if (const TWeakObjectPtr<UTexture2D>* Cached = GPromptIcons.Find(Key); Cached && Cached->IsValid())
	{
		return Cached->Get();
	}
	UTexture2D* Texture = LoadObject<UTexture2D>(nullptr, *FString::Printf(TEXT("/Game/QIRN/FPS/UI/Prompts/T_Prompt_%s.T_Prompt_%s"), *Key, *Key));
	GPromptIcons.Add(Key, Texture);
	return Texture;
}

bool UQIRNHudLibrary::IsUsingGamepad()
{
	if (FSlateApplication::IsInitialized())
	{
		if (!GInputWatcher.IsValid())
		{
			GInputWatcher = MakeShared<FQIRNInputWatcher>();
		}
		// A restarted application has forgotten its pre-processors: the watcher joins the new one.
		FSlateApplication& App = FSlateApplication::Get();
		// The lookup keeps the watcher from being registered again on each call, as this runs for
		// every prompt list.
		if (App.FindInputPreProcessor(GInputWatcher) == INDEX_NONE)
		{
			App.RegisterInputPreProcessor(GInputWatcher);
		}
	}
	// Where Slate never started, no watcher exists and the answer is false.
	return GInputWatcher.IsValid() && GInputWatcher->bUsingGamepad;
}
