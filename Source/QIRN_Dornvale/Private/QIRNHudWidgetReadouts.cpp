/*
 * Drives the readouts that move continuously: health bar, damage vignette, weapon and ammo panel,
 * crosshair and hit marker. Pawn and weapon values are looked up by member name, with fallbacks
 * for numbers that are not found. Smoothed values such as the health trail, the damage flash and
 * the crosshair spread persist between calls and advance by the frame time. Both methods also read
 * bEndShown, so that the down panel and the crosshair give way to the end panel.
 */
#include "QIRNHudWidget.h"

#include "Blueprint/WidgetTree.h"
#include "Brushes/SlateRoundedBoxBrush.h"
#include "Components/Border.h"
#include "Components/CanvasPanelSlot.h"
#include "Components/HorizontalBox.h"
#include "Components/HorizontalBoxSlot.h"
#include "Components/Image.h"
#include "Components/SizeBox.h"
#include "Components/TextBlock.h"
#include "GameFramework/Character.h"
#include "GameFramework/CharacterMovementComponent.h"
#include "GameFramework/PlayerController.h"
#include "QIRNGameState.h"
#include "QIRNPlayerState.h"
#include "UObject/UnrealType.h"

namespace
{
	constexpr float HealthTrackWidth = 300.0f;
	// Share of the whole bar per second: after a loss of 45 percent the trail needs one second to
	// catch up.
	constexpr float TrailShrinkRate = 0.45f;
	constexpr float FlashDecayRate = 1.6f;
	// Added to every registered loss so that even a small hit gives a visible flash.
	constexpr float FlashKick = 0.35f;
	constexpr float DownVignette = 0.85f;
	constexpr float MaxVignette = 0.95f;
	constexpr int32 MaxPips = 30;
	// Up to this many pips are wide ones.
	constexpr int32 WidePipLimit = 16;
	// The crosshair: spread per unit of speed and its cap, the spread in the air, the bars' offset
	// from their inner end to their centre plus the gap at rest, and the rates.
	constexpr float SpreadPerSpeed = 0.025f;
	constexpr float MaxMoveSpread = 14.0f;
	constexpr float AirSpread = 10.0f;
	constexpr float BarCentreOffset = 15.5f;
	constexpr float SpreadRate = 10.0f;
	constexpr float CrossFadeRate = 16.0f;
	const FLinearColor HealthyFill(0.8388f, 0.8714f, 0.9047f, 1.0f);
	const FLinearColor SpentPip(1.0f, 1.0f, 1.0f, 0.15f);
	const FLinearColor LoadedPip(1.0f, 1.0f, 1.0f, 0.9f);

	// How the hit marker shows a hit or a kill: seconds at full strength, fade and pop rates, and
	// the scale at the end of the pop and the pop's extra scale.
	struct FMarkerLook
	{
		float Hold;
		float Fade;
		float Scale;
		float Pop;
		FLinearColor Color;
	};
	// The pop lasts 1 / 11.11 = 0.09 seconds.
	constexpr float MarkerPopRate = 11.111111f;
	// A hit is gone after 0.12 + 1 / 5 = 0.32 seconds, a kill after 0.3 + 0.35 = 0.65. The scale
	// starts at Scale + Pop, so 1.45 for a hit and about 2.1 for a kill.
	const FMarkerLook HitLook{0.12f, 5.0f, 1.0f, 0.45f, FLinearColor(1.0f, 1.0f, 1.0f, 1.0f)};
	const FMarkerLook KillLook{0.3f, 2.857143f, 1.45f, 0.6525f, FLinearColor(1.0f, 0.12f, 0.08f, 1.0f)};

	// The first match wins, so the order of the checks decides for a class name that contains
	// several of the words.
	const TCHAR* WeaponTitle(const FString& ClassName)
	{
		if (ClassName.Contains(TEXT("Pistol"), ESearchCase::IgnoreCase))
		{
			return TEXT("PISTOL");
		}
		if (ClassName.Contains(TEXT("Rifle"), ESearchCase::IgnoreCase))
		{
			return TEXT("ASSAULT RIFLE");
		}
		if (ClassName.Contains(TEXT("Grenade"), ESearchCase::IgnoreCase) || ClassName.Contains(TEXT("Launcher"), ESearchCase::IgnoreCase))
		{
			return TEXT("GRENADE LAUNCHER");
		}
		return TEXT("WEAPON");
	}
}

// Compares health with the previous call to detect damage, then updates bar, trail and vignette,
// and last the weapon panel, which ends the method early if there is no weapon.
void UQIRNHudWidget::UpdateVitals(float DeltaSeconds)
{
	APlayerController* Player = GetOwningPlayer();
	APawn* Pawn = Player ? Player->GetPawn() : nullptr;
	// The floor of 1 keeps the divisions by MaxHp valid.
	const float MaxHp = static_cast<float>(FMath::Max(GetNumberLoose(Pawn, TEXT("MaxHP"), 100.0), 1.0));
	const float Hp = Pawn ? static_cast<float>(AQIRNGameState::GetCurrentHP(Pawn)) : 0.0f;
	const float Frac = FMath::Clamp(Hp / MaxHp, 0.0f, 1.0f);

	// A negative LastHp means that there is no earlier reading, so the first one sets the trail
	// without causing a flash.
	if (LastHp >= 0.0f)
	{
		if (Hp < LastHp - 0.01f)
		{
			// A drop from 100 to 80 of 100 adds 0.2 + 0.35 = 0.55. Hits in quick succession add
			// up, but not beyond 1.
			DamageFlash = FMath::Min(1.0f, (LastHp - Hp) / MaxHp + DamageFlash + FlashKick);
		}
		if (Hp > LastHp)
		{
			TrailFrac = FMath::Max(TrailFrac, Frac);
		}
	}
	else
	{
		TrailFrac = FMath::Max(TrailFrac, Frac);
	}
	LastHp = Hp;
	// The trail jumps up with healing but drains slowly after damage, and never falls below the
	// real bar.
	TrailFrac = Frac >= TrailFrac ? Frac : FMath::Max(TrailFrac - DeltaSeconds * TrailShrinkRate, Frac);

	HpBar->SetWidthOverride(Frac * HealthTrackWidth);
	HpTrail->SetWidthOverride(TrailFrac * HealthTrackWidth);
	HpFill->SetBrushColor(Frac > 0.6f ? HealthyFill : Frac > 0.3f ? QIRNUiColors::Accent : QIRNUiColors::Bad);
	// Percent from the health itself, so that whole values stay whole (60 of 100 is "60").
	HpValue->SetText(FText::AsNumber(FMath::CeilToInt(FMath::Clamp(static_cast<double>(Hp) * 100.0 / MaxHp, 0.0, 100.0))));
	HpValue->SetColorAndOpacity(FSlateColor(Frac > 0.3f ? QIRNUiColors::Text : QIRNUiColors::Bad));
	if (Player && Player->PlayerState)
	{
		HpName->SetText(FText::FromString(Player->PlayerState->GetPlayerName().ToUpper()));
	}

	DamageFlash = FMath::Max(DamageFlash - DeltaSeconds * FlashDecayRate, 0.0f);
	// Having no pawn also gives 0 health, but it does not count as down, so the down panel stays
	// hidden then.
	const bool bDown = Pawn && Hp <= 0.0f;
	float Pulse = 0.0f;
	if (Frac < 0.35f && Hp > 0.0f)
	{
		// Swings between 0.25 and 0.43 while health is low but not gone.
		Pulse = FMath::Sin(Clock * 5.5f) * 0.09f + 0.34f;
	}
	// The stronger of flash and pulse is used, not their sum; being down overrides both with a
	// fixed strength.
	const float VignetteAlpha = bDown ? DownVignette : FMath::Clamp(FMath::Max(DamageFlash * 0.9f, Pulse), 0.0f, MaxVignette);
	Vignette->SetColorAndOpacity(FLinearColor(0.75f, 0.02f, 0.02f, VignetteAlpha));
	DownPanel->SetVisibility(bDown && !bEndShown ? ESlateVisibility::HitTestInvisible : ESlateVisibility::Collapsed);

	const FObjectPropertyBase* WeaponMember = CastField<FObjectPropertyBase>(FindMemberLoose(Pawn, TEXT("CurrentWeapon")));
	const UObject* Weapon = WeaponMember ? WeaponMember->GetObjectPropertyValue_InContainer(Pawn) : nullptr;
	WeaponPanel->SetVisibility(Weapon && !bDown ? ESlateVisibility::HitTestInvisible : ESlateVisibility::Collapsed);
	// The texts below keep their old values, which is not visible because the panel has just been
	// collapsed.
	if (!Weapon)
	{
		return;
	}

	const int32 Bullets = FMath::RoundToInt(GetNumberLoose(Weapon, TEXT("CurrentBullets"), 0.0));
	// Without a magazine size the current bullets stand in for it. The minimum of 1 protects the
	// division for the pips.
	const int32 Mag = FMath::Max(FMath::RoundToInt(GetNumberLoose(Weapon, TEXT("MagSize"), static_cast<double>(FMath::Max(Bullets, 1)))), 1);
	WeaponName->SetText(FText::FromString(WeaponTitle(Weapon->GetClass()->GetName())));
	AmmoValue->SetText(FText::AsNumber(Bullets));
	AmmoMax->SetText(FText::FromString(FString::Printf(TEXT("/ %d"), Mag)));
	// A quarter of the magazine, rounded down but at least 1: with 30 rounds the warning starts at
	// 7, with 3 rounds at 1.
	const int32 Low = FMath::Max(Mag / 4, 1);
	AmmoValue->SetColorAndOpacity(FSlateColor(Bullets == 0 ? QIRNUiColors::Bad : Bullets > Low ? QIRNUiColors::Text : QIRNUiColors::Accent));
	AmmoWarn->SetText(FText::FromString(Bullets == 0 ? TEXT("EMPTY") : Bullets > Low ? TEXT("") : TEXT("LOW AMMO")));
	AmmoWarn->SetRenderOpacity(FMath::Sin(Clock * 7.0f) * 0.225f + 0.775f);

	const int32 Count = FMath::Min(Mag, MaxPips);
	// Pips are rebuilt just when their number changes; firing merely recolours them below.
	if (Count != PipCount)
	{
		PipCount = Count;
		Pips->ClearChildren();
		for (int32 Index = 0; Index < Count; ++Index)
		{
			USizeBox* Pip = WidgetTree->ConstructWidget<USizeBox>();
			Pip->SetWidthOverride(Count <= WidePipLimit ? 7.0f : 4.0f);
			Pip->SetHeightOverride(10.0f);
			UBorder* Fill = WidgetTree->ConstructWidget<UBorder>();
			// The white brush lets the colour set later appear unaltered, since the two are
			// multiplied.
			Fill->SetBrush(FSlateRoundedBoxBrush(FLinearColor::White, 1.0f));
			Pip->SetContent(Fill);
			Pips->AddChildToHorizontalBox(Pip)->SetPadding(FMargin(1.5f, 6.0f, 1.5f, 0.0f));
		}
	}
	// Rounding up keeps one pip lit while any bullet is left: 1 of 100 with 30 pips gives 29
	// spent. Spent pips start at the first index.
	const int32 Spent = Count - FMath::CeilToInt(static_cast<double>(Bullets) * Count / Mag);
	for (int32 Index = 0; Index < Pips->GetChildrenCount(); ++Index)
	{
		const USizeBox* Pip = Cast<USizeBox>(Pips->GetChildAt(Index));
		if (UBorder* Fill = Pip ? Cast<UBorder>(Pip->GetContent()) : nullptr)
		{
			Fill->SetBrushColor(Index < Spent ? SpentPip : Bullets > Low ? LoadedPip : QIRNUiColors::Accent);
		}
	}
}

// The spread is updated even while the crosshair is hidden, so it is current when the bars fade
// back in.
void UQIRNHudWidget::UpdateCrosshair(float DeltaSeconds)
{
	APlayerController* Player = GetOwningPlayer();
	APawn* Pawn = Player ? Player->GetPawn() : nullptr;
	const FBoolProperty* AimingMember = CastField<FBoolProperty>(FindMemberLoose(Pawn, TEXT("bAiming")));
	const bool bAiming = AimingMember && AimingMember->GetPropertyValue_InContainer(Pawn);
	const bool bDead = !Pawn || AQIRNGameState::GetCurrentHP(Pawn) <= 0.0;

	const float Speed = Pawn ? static_cast<float>(Pawn->GetVelocity().Size2D()) : 0.0f;
	const ACharacter* Character = Cast<ACharacter>(Pawn);
	const UCharacterMovementComponent* Movement = Character ? Character->GetCharacterMovement() : nullptr;
	const float Air = Movement && !Movement->IsMovingOnGround() ? AirSpread : 0.0f;
	// The cap applies to the movement part alone: a speed of 400 gives 10, 560 and more give 14,
	// and being airborne adds 10 on top.
	Spread = Approach(Spread, FMath::Clamp(Speed * SpreadPerSpeed, 0.0f, MaxMoveSpread) + Air, SpreadRate, DeltaSeconds);
	const double Offset = Spread + BarCentreOffset;
	// Order is up, down, left, right, as Y grows downwards; CrossBars is indexed the same way.
	const FVector2D BarPositions[] = {FVector2D(0.0, -Offset), FVector2D(0.0, Offset), FVector2D(-Offset, 0.0), FVector2D(Offset, 0.0)};
	for (int32 Index = 0; Index < 4 && Index < CrossBars.Num(); ++Index)
	{
		CrossBars[Index]->SetPosition(BarPositions[Index]);
	}
	// The widget's own opacity serves as the stored state of the fade.
	CrossRoot->SetRenderOpacity(Approach(CrossRoot->GetRenderOpacity(), !bAiming && !bDead && !bEndShown ? 1.0f : 0.0f, CrossFadeRate, DeltaSeconds));

	const AQIRNPlayerState* Statistics = Player ? Cast<AQIRNPlayerState>(Player->PlayerState) : nullptr;
	if (!Statistics)
	{
		HitMarker->SetRenderOpacity(0.0f);
		return;
	}
	const FMarkerLook& Look = Statistics->WasLastHitAKill() ? KillLook : HitLook;
	const float Age = Statistics->GetHitMarkerAge();
	// Ages within Hold give more than 1 and are clamped to full strength. A hit aged 0.22 seconds
	// is at 0.5.
	HitMarker->SetRenderOpacity(FMath::Clamp(1.0f - (Age - Look.Hold) * Look.Fade, 0.0f, 1.0f));
	const float Pop = FMath::Clamp(1.0f - Age * MarkerPopRate, 0.0f, 1.0f);
	const double Scale = Pop * Look.Pop + Look.Scale;
	HitMarker->SetRenderScale(FVector2D(Scale, Scale));
	HitMarker->SetColorAndOpacity(Look.Color);
}
