#include "QIRNInviteKeys.h"

#include "QIRNOnline.h"

void FQIRNInviteKeys::Tick(const float DeltaTime, FSlateApplication& SlateApp, TSharedRef<ICursor> Cursor)
{
}

bool FQIRNInviteKeys::HandleKeyDownEvent(FSlateApplication& SlateApp, const FKeyEvent& InKeyEvent)
{
	UQIRNOnline* Subsystem = Online.Get();
	if (!Subsystem || Subsystem->Invites.IsEmpty() || InKeyEvent.IsRepeat())
	{
		return false;
	}
	const FKey& Key = InKeyEvent.GetKey();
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
