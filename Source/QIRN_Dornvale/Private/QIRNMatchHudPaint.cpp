// The match HUD's paint: the per-frame set-up and the sections in their fixed order.
#include "Engine/Texture2D.h"
#include "Framework/Application/SlateApplication.h"
#include "HAL/PlatformTime.h"
#include "QIRNHudPainter.h"
#include "QIRNMatch.h"
#include "QIRNMatchHud.h"
#include "QIRNRules.h"
#include "QIRNSoldier.h"

namespace
{
	// Layers above the paint's own that a drawn frame claims (the end screen's text is the top).
	constexpr int32 LayersUsed = 12;
	// The crosshair gives way to the sights from this aim amount on.
	constexpr float CrosshairAimLimit = 0.6f;
}

// Takes one snapshot of match, soldier, size, time and slot in Frame and one Painter, then hands
// the same pair to each section, so all of them lay out against the same moment and scale. The
// order of the calls is part of the layout: PaintMissionPanel has to run before PaintKillFeed,
// which needs its result.
int32 UQIRNMatchHud::NativePaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
	FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle, bool bParentEnabled) const
{
	const UQIRNMatch* Bound = Match.Get();
	const AQIRNSoldier* Soldier = Bound ? Bound->GetLocalSoldier() : nullptr;
	// With nothing to show, the incoming layer is returned unchanged, so no layers are claimed.
	// Past this point sections can use the match and soldier as references.
	if (!Bound || !Soldier || Soldier->bHidden)
	{
		return LayerId;
	}

	const FRotator View = Soldier->GetViewRotation();
	const FQIRNArsenal& Arsenal = Soldier->Arsenal;
	// Slot is null when CurrentSlot is no valid index. Otherwise it points into the soldier's own
	// array, so a Frame must not be kept beyond this paint.
	const FPaintFrame Frame{*Bound, *Soldier, static_cast<float>(AllottedGeometry.GetLocalSize().X), static_cast<float>(AllottedGeometry.GetLocalSize().Y),
		FPlatformTime::Seconds(), Soldier->bUsingGamepad, bKillcam && Bound->bKillcamPlaying, QIRNRules::GetModeKind(Bound->Mode),
		Arsenal.Slots.IsValidIndex(Arsenal.CurrentSlot) ? &Arsenal.Slots[Arsenal.CurrentSlot] : nullptr, View, View.Vector()};
	const FQIRNHudPainter Painter{AllottedGeometry, OutDrawElements, LayerId, UiScale, BoxBrush, IconBrush, IconIndex, IconColumns,
		FQIRNHudPainter::ComputeIconRows(Icons, IconColumns, IconIndex.Num()), FSlateApplication::Get().GetRenderer()->GetFontMeasureService()};

	PaintDamageVignette(Painter, Frame);
	if (StunTime > 0.0f)
	{
		PaintStunFlash(Painter, Frame);
	}
	if (Frame.bKillcamPlaying)
	{
		PaintKillcamFrame(Painter, Frame);
	}
	// Stays false during a killcam, which skips the mission panel and so leaves the feed at its
	// higher position.
	bool bMissionPanel = false;
	if (!Frame.bKillcamPlaying)
	{
		if (Soldier->bScoped)
		{
			PaintScopeMask(Painter, Frame);
		}
		PaintNameplates(Painter, Frame);
		PaintWorldMarkers(Painter, Frame);
		PaintMinimap(Painter, Frame);
		PaintCompass(Painter, Frame);
		PaintTopBar(Painter, Frame);
		bMissionPanel = PaintMissionPanel(Painter, Frame);
	}
	PaintKillFeed(Painter, Frame, bMissionPanel);
	if (Bound->bAlive && Soldier->AdsBlend < CrosshairAimLimit && !Frame.bKillcamPlaying && !Soldier->bSprinting && !Soldier->bScoped && Frame.Slot)
	{
		PaintCrosshair(Painter, Frame);
	}
	if (HitMarkerTime > 0.0f)
	{
		PaintHitMarker(Painter, Frame);
	}
	PaintDamageArcs(Painter, Frame);
	PaintPopups(Painter, Frame);
	if (Bound->bAlive && !Frame.bKillcamPlaying && !Bound->bOver)
	{
		PaintActionPrompt(Painter, Frame);
	}
	PaintBanners(Painter, Frame);
	if (!Frame.bKillcamPlaying)
	{
		PaintHealthPanel(Painter, Frame);
		// PaintWeaponPanel dereferences Frame.Slot without a check of its own, so this test must
		// stay in front of it.
		if (Frame.Slot && Bound->bAlive)
		{
			PaintWeaponPanel(Painter, Frame);
		}
	}

	if (bDeathCard && !Bound->bOver)
	{
		PaintDeathCard(Painter, Frame);
	}
	if (Bound->State.Equals(TEXT("pregame"), ESearchCase::IgnoreCase) && !Bound->bOver)
	{
		PaintPregame(Painter, Frame);
	}
	if (Soldier->bScoreboardHeld && !OverData)
	{
		PaintScoreboard(Painter, Frame);
	}

	// Emptied before the end screen's turn, so button areas from an earlier frame do not outlast
	// that screen.
	PlayAgainRect = FSlateRect();
	MenuRect = FSlateRect();
	if (OverData)
	{
		PaintEndScreen(Painter, Frame);
	}
	// The full span is claimed whichever sections ran.
	return LayerId + LayersUsed;
}
