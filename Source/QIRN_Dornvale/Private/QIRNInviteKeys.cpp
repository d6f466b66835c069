/*
 * Turns a first key-down into an answer to the invite at the front of the online subsystem's list,
 * and swallows the key only when it did so.
 */
#include "QIRNInviteKeys.h"

#include "Engine/GameInstance.h"
#include "QIRNNativeMenu.h"
#include "QIRNOnline.h"

void FQIRNInviteKeys::Tick(const float DeltaTime, FSlateApplication& SlateApp, TSharedRef<ICursor> Cursor)
{
}

bool FQIRNInviteKeys::HandleKeyDownEvent(FSlateApplication& SlateApp, const FKeyEvent& InKeyEvent)
{
	UQIRNOnline* Subsystem = Online.Get();
	// The emptiness test guards the Invites[0] access below. Dropping repeats keeps one held key
	// from answering several invites in a row.
	if (!Subsystem || Subsystem->Invites.IsEmpty() || InKeyEvent.IsRepeat())
	{
		return false;
	}
	const FKey& Key = InKeyEvent.GetKey();
	const bool bDPad = Key == EKeys::Gamepad_DPad_Up || Key == EKeys::Gamepad_DPad_Down;
	const UGameInstance* GameInstance = Subsystem->GetGameInstance();
	if (bDPad && GameInstance && QIRNNativeMenu::IsShown(GameInstance->GetWorld()))
	{
		// The D-pad moves through the menu built in code instead.
		return false;
	}
	const bool bAccept = Key == EKeys::F1 || Key == EKeys::Gamepad_DPad_Up;
	if (!bAccept && Key != EKeys::F2 && Key != EKeys::Gamepad_DPad_Down)
	{
		return false;
	}
	Subsystem->RespondToInvite(Subsystem->Invites[0].Id, bAccept);
	return true;
}

const TCHAR* FQIRNInviteKeys::GetDebugName() const
{
	return TEXT("QIRNInviteKeys");
}
