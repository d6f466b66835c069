/*
 * Opens and closes the pause menu during a match and settles each tick whether the soldier may
 * act. PlayerTick reads the keys, SetMenuOpen makes the switch with its sound, page and input
 * mode, and bMenuOpen is the state they share.
 */
#include "QIRNMatchController.h"

#include "InputCoreTypes.h"
#include "QIRNAudio.h"
#include "QIRNMatch.h"
#include "QIRNRules.h"
#include "QIRNSoldier.h"
#include "QIRNWebUi.h"

AQIRNMatchController::AQIRNMatchController(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer)
{
	bShowMouseCursor = false;
}

void AQIRNMatchController::PlayerTick(float DeltaTime)
{
	Super::PlayerTick(DeltaTime);
	UQIRNMatch* Match = UQIRNMatch::GetActive(this);
	AQIRNSoldier* Soldier = Cast<AQIRNSoldier>(GetPawn());
	if (!Match || !Soldier)
	{
		return;
	}
	const bool bMenuKey = WasInputKeyJustPressed(EKeys::Escape) || WasInputKeyJustPressed(EKeys::Gamepad_Special_Right);
	if (!Match->bOver && bMenuKey)
	{
		if (!bMenuOpen)
		{
			// During a killcam the key ends the replay; it takes another press to open the menu.
			if (Match->bKillcamPlaying)
			{
				Match->SkipKillcam();
			}
			else
			{
				SetMenuOpen(true);
			}
		}
		else
		{
			// Reached only without a page: a shown page takes these keys itself. Without one
			// there is nothing to close the menu from, so the key that opened it closes it.
			SetMenuOpen(false);
		}
	}
	if (!bMenuOpen && !Match->bAlive && !Match->bOver && QIRNRules::GetModeBool(Match->Mode, TEXT("loadouts"), true, Soldier->Arsenal.GetRules()) &&
		Soldier->PressedActions.Contains(FName(TEXT("changeClass"))))
	{
		SetMenuOpen(true);
		if (UQIRNWebUi* WebUi = UQIRNWebUi::Get(this))
		{
			WebUi->SendPausePage(TEXT("class"));
		}
	}
	// Comes after the key checks, so a menu opened in this tick stops the soldier at once.
	// bInputEnabled follows the menu alone, because the end screen still reads the soldier's
	// pressed actions.
	Soldier->bCanAct = !bMenuOpen && !Match->bOver;
	Soldier->bInputEnabled = !bMenuOpen;
	if (bMenuOpen && Match->bOver)
	{
		SetMenuOpen(false);
	}
}

void AQIRNMatchController::SetMenuOpen(bool bOpen)
{
	// A repeated call changes nothing, so the sound is not played twice.
	if (bOpen == bMenuOpen)
	{
		return;
	}
	bMenuOpen = bOpen;
	UQIRNWebUi* WebUi = UQIRNWebUi::Get(this);
	if (bOpen)
	{
		UQIRNAudio::PlayUiSound(this, FName(TEXT("UI_Open")), 1.0f);
		// A grenade being cooked is let go now, since the open menu cuts off the soldier's input.
		if (AQIRNSoldier* Soldier = Cast<AQIRNSoldier>(GetPawn()); Soldier && Soldier->Arsenal.bCooking)
		{
			Soldier->Arsenal.ReleaseGrenade();
		}
		if (WebUi)
		{
			WebUi->ShowPause();
		}
		return;
	}
	UQIRNAudio::PlayUiSound(this, FName(TEXT("UI_Close")), 1.0f);
	if (WebUi)
	{
		WebUi->Hide();
	}
	SetShowMouseCursor(false);
	SetInputMode(FInputModeGameOnly());
}
