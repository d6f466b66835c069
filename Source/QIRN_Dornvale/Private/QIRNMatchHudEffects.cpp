// The match HUD's combat feedback and centre messages: the damage vignette, the stun flash, the
// sniper-scope mask, the crosshair, hit markers, damage arcs, experience and medal popups, the
// action prompt, the centre and objective banners and the out-of-bounds countdown.
#include "QIRNArsenal.h"
#include "QIRNHudPainter.h"
#include "QIRNMatch.h"
#include "QIRNMatchHud.h"
#include "QIRNRules.h"
#include "QIRNSoldier.h"

#include <cmath>

namespace
{
	const FLinearColor Blood(0.9f, 0.12f, 0.08f, 1.0f);

	// Damage vignette.
	constexpr float LowHealthStart = 70.0f;
	constexpr float VignetteEdge = 90.0f;

	// Scope mask.
	constexpr float ScopeRadius = 0.38f;
	// The round opening is built from this many horizontal strips. More strips give a smoother
	// edge but cost two rectangles each.
	constexpr int32 ScopeBands = 64;

	// Crosshair.
	constexpr float ArmLength = 11.0f;
	// The gap limits are not multiplied by the painter's scale, unlike ArmLength.
	constexpr float MinGap = 4.0f;
	constexpr float MaxGap = 80.0f;

	// Hit marker.
	constexpr float MarkerInner = 12.0f;

	// Damage arcs.
	constexpr float ArcRadius = 160.0f;
	// Tied to the step of 1/16 and the offset of 0.375 in PaintDamageArcs; changing the count
	// alone would put the arc off centre.
	constexpr int32 ArcPoints = 13;
	constexpr float DamageIndicatorLife = 1.2f;

	// Popups.
	constexpr double XpLife = 1.8;
	// PaintPopups shrinks the medal from 1.6 to 1.0 over this time, and its factor is 0.6 / 0.288
	// = 2.0833, so the two must change together.
	constexpr double MedalPop = 0.288;
	// The fade in PaintPopups covers the last fifth, 0.48 s, and its factor 2.0833 is 1 / 0.48. A
	// new life needs new factors there.
	constexpr double MedalLife = 2.4;

	// Centre messages.
	constexpr float PromptDrop = 70.0f;
	constexpr float BannerRise = 130.0f;
	constexpr float ObjectiveTop = 0.17f;
	constexpr float OutOfBoundsTop = 0.36f;

	// Multiplies the colour's own opacity, where CopyWithNewOpacity alone would replace it.
	FLinearColor Faded(const FLinearColor& Colour, float Alpha) { return Colour.CopyWithNewOpacity(Colour.A * Alpha); }
}

void UQIRNMatchHud::PaintDamageVignette(const FQIRNHudPainter& Painter, const FPaintFrame& Frame) const
{
	// Health that is not finite counts as 0, which gives a living player the strongest low-health
	// tint.
	const float Health = std::isfinite(Frame.Match.Hp) ? Frame.Match.Hp : 0.0f;
	// Zero at 70 health or more, 0.5 at 35, 1 at 0. A dead player gets no low-health part, so only
	// the hit flash can still tint the screen.
	const float Low = Frame.Match.bAlive ? FMath::Max(0.0f, 1.0f - Health / LowHealthStart) : 0.0f;
	// At 35 health with a DamageFlash of 0.5 this is 0.3 + 0.55 = 0.85; the sum is capped at 1.
	const float Alpha = FMath::Min(DamageFlash * 0.6f + Low * 1.1f, 1.0f);
	if (Alpha <= 0.01f)
	{
		return;
	}
	const float W = Frame.Width;
	const float H = Frame.Height;
	if (VignetteTex)
	{
		FSlateDrawElement::MakeBox(Painter.Elements, Painter.Layer, Painter.Geometry.ToPaintGeometry(FVector2D(W, H), FSlateLayoutTransform()), &VignetteBrush,
			ESlateDrawEffect::None, FLinearColor(0.67f, 0.0f, 0.0f, Alpha * 0.9f));
		return;
	}
	// The strips overlap in the corners, where the translucent red is blended twice and comes out
	// darker.
	const float Edge = VignetteEdge * Painter.Scale;
	const FLinearColor Red(0.6f, 0.0f, 0.0f, Alpha * 0.35f);
	Painter.FillRect(FVector2D(0.0, 0.0), FVector2D(W, Edge), Red);
	Painter.FillRect(FVector2D(0.0, H - Edge), FVector2D(W, Edge), Red);
	Painter.FillRect(FVector2D(0.0, 0.0), FVector2D(Edge, H), Red);
	Painter.FillRect(FVector2D(W - Edge, 0.0), FVector2D(Edge, H), Red);
}

void UQIRNMatchHud::PaintStunFlash(const FQIRNHudPainter& Painter, const FPaintFrame& Frame) const
{
	// The flash uses only the first 40 percent of the stun. With a StunDuration of 2, a StunTime
	// of 2 is held at 0.85, 1.6 gives 0.5, and 1.2 or less gives 0. The floor of 0.1 prevents a
	// division by zero.
	const float Alpha = FMath::Clamp(1.0f - (1.0f - StunTime / FMath::Max(StunDuration, 0.1f)) * 2.5f, 0.0f, 0.85f);
	Painter.FillRect(FVector2D(0.0, 0.0), FVector2D(Frame.Width, Frame.Height), QIRNHudColors::HudWhite.CopyWithNewOpacity(Alpha));
}

// Covers everything outside a centred circle with black rectangles: two side columns, then strips
// that follow the curve, then the areas above and below. The reticle goes on last so that it lies
// over the mask.
void UQIRNMatchHud::PaintScopeMask(const FQIRNHudPainter& Painter, const FPaintFrame& Frame) const
{
	const float W = Frame.Width;
	const float H = Frame.Height;
	const float Cx = W * 0.5f;
	const float Cy = H * 0.5f;
	// The radius follows the height alone, so the opening stays round at any aspect ratio. A
	// height of 1080 gives 410.4.
	const float R = ScopeRadius * H;
	const FLinearColor Black = QIRNHudColors::HudBlack;
	Painter.FillRect(FVector2D(0.0, 0.0), FVector2D(Cx - R, H), Black);
	Painter.FillRect(FVector2D(Cx + R, 0.0), FVector2D(W - Cx - R, H), Black);
	const float Band = 2.0f * R / ScopeBands;
	for (int32 Index = 0; Index < ScopeBands; ++Index)
	{
		const float Top = Cy - R + Index * Band;
		const float Bottom = Top + Band;
		const float Middle = (Top + Bottom) * 0.5f - Cy;
		// Half the width of the opening at the middle of this strip, by Pythagoras. The floor at
		// zero keeps rounding from putting a negative number under the root.
		const float Half = std::sqrt(FMath::Max(R * R - Middle * Middle, 0.0f));
		// The extra pixel of width reaches into the opening, and the extra half pixel of height
		// overlaps the next strip so that no bright line shows between them.
		const FVector2D Size(R - Half + 1.0f, Bottom - Top + 0.5f);
		Painter.FillRect(FVector2D(Cx - R, Top), Size, Black);
		Painter.FillRect(FVector2D(Cx + Half - 1.0f, Top), Size, Black);
	}
	Painter.FillRect(FVector2D(Cx - R, 0.0), FVector2D(2.0f * R, Cy - R), Black);
	Painter.FillRect(FVector2D(Cx - R, Cy + R), FVector2D(2.0f * R, H - Cy - R), Black);
	const FLinearColor Reticle = Black.CopyWithNewOpacity(0.85f);
	// Both lines run across the whole screen, but being black they show only inside the opening.
	Painter.FillRect(FVector2D(Cx - 0.5f, 0.0), FVector2D(1.0, H), Reticle);
	Painter.FillRect(FVector2D(0.0, Cy - 0.5f), FVector2D(W, 1.0), Reticle);
	Painter.RoundedBox(FVector2D(Cx - 3.0f, Cy - 3.0f), FVector2D(6.0, 6.0), Blood, 3.0f, 0.0f, FLinearColor::Transparent);
}

void UQIRNMatchHud::PaintCrosshair(const FQIRNHudPainter& Painter, const FPaintFrame& Frame) const
{
	const float S = Painter.Scale;
	const float Cx = Frame.Width * 0.5f;
	const float Cy = Frame.Height * 0.5f;
	const float Aspect = Frame.Height > 0.0f ? Frame.Width / Frame.Height : 0.0f;
	// CameraFov is the horizontal angle in degrees, and dividing by 360 instead of 180 halves it.
	// Dividing its tangent by the aspect gives the vertical half angle: 90 degrees at 16:9 gives
	// atan(0.5625), about 0.512 radians. The floor of 0.1 covers a frame without height.
	const float HalfView = std::atan(std::tan(Frame.Soldier.CameraFov * UE_PI / 360.0f) / FMath::Max(Aspect, 0.1f));
	const float Spread = std::isfinite(Frame.Soldier.Arsenal.Spread) ? Frame.Soldier.Arsenal.Spread : 0.0f;
	// Spread is an angle in radians, turned into a share of the screen height. With a half angle
	// of 0.512, a spread of 0.02 on 1080 lines gives about 21.
	const float Raw = HalfView > 0.0f ? 0.5f / HalfView * Spread * Frame.Height : 0.0f;
	// Perfect accuracy still leaves a gap of 4, and a result that is not finite takes the widest
	// gap instead of reaching the drawing calls.
	const float Gap = FMath::Clamp(std::isfinite(Raw) ? Raw : MaxGap, MinGap, MaxGap);
	const float Arm = ArmLength * S;
	const FLinearColor Outline = QIRNHudColors::HudBlack.CopyWithNewOpacity(0.6f);
	const FLinearColor Bar = QIRNHudColors::HudWhite.CopyWithNewOpacity(0.95f);
	// The dark outline goes first and is one pixel larger on each side, so the white bar lies
	// inside it and stays visible on bright ground.
	const auto ArmAt = [&](const FVector2D& OutlineAt, const FVector2D& OutlineSize, const FVector2D& BarAt, const FVector2D& BarSize)
	{
		Painter.FillRect(OutlineAt, OutlineSize, Outline);
		Painter.FillRect(BarAt, BarSize, Bar);
	};
	ArmAt(FVector2D(Cx - 2.0f, Cy - Gap - Arm - 1.0f), FVector2D(4.0f, Arm + 2.0f), FVector2D(Cx - 1.0f, Cy - Gap - Arm), FVector2D(2.0f, Arm));
	ArmAt(FVector2D(Cx - 2.0f, Cy + Gap - 1.0f), FVector2D(4.0f, Arm + 2.0f), FVector2D(Cx - 1.0f, Cy + Gap), FVector2D(2.0f, Arm));
	ArmAt(FVector2D(Cx - Gap - Arm - 1.0f, Cy - 2.0f), FVector2D(Arm + 2.0f, 4.0f), FVector2D(Cx - Gap - Arm, Cy - 1.0f), FVector2D(Arm, 2.0f));
	ArmAt(FVector2D(Cx + Gap - 1.0f, Cy - 2.0f), FVector2D(Arm + 2.0f, 4.0f), FVector2D(Cx + Gap, Cy - 1.0f), FVector2D(Arm, 2.0f));
	Painter.FillRect(FVector2D(Cx - 1.0f, Cy - 1.0f), FVector2D(2.0, 2.0), Bar);
}

void UQIRNMatchHud::PaintHitMarker(const FQIRNHudPainter& Painter, const FPaintFrame& Frame) const
{
	const float S = Painter.Scale;
	const FVector2D Centre(Frame.Width * 0.5f, Frame.Height * 0.5f);
	const bool bKill = HitMarkerKind == TEXT("kill");
	// A kind that matches none of the three names is drawn white, as a plain hit.
	const FLinearColor Colour = bKill ? QIRNHudColors::HudEnemy
								: HitMarkerKind == TEXT("headshot") ? QIRNHudColors::HudGold
								: HitMarkerKind == TEXT("assist")	? QIRNHudColors::HudAlly
																	: QIRNHudColors::HudWhite;
	// Full opacity while more than a sixth of a second remains, then a linear fade: 0.1 s left
	// gives 0.6.
	const float Fade = FMath::Min(HitMarkerTime * 6.0f, 1.0f);
	const float Inner = MarkerInner * S;
	const float Outer = Inner + (bKill ? 17.0f : 13.0f) * S;
	for (const FVector2D Corner : {FVector2D(-1.0, -1.0), FVector2D(1.0, -1.0), FVector2D(-1.0, 1.0), FVector2D(1.0, 1.0)})
	{
		// Normalised so that Inner and Outer are distances along the diagonal; 12 units out is
		// about 8.5 across and 8.5 down.
		const FVector2D Direction = Corner.GetSafeNormal();
		const TArray<FVector2D> Stroke = {Centre + Direction * Inner, Centre + Direction * Outer};
		// The wider dark stroke must come first, or it would cover the coloured one.
		Painter.Lines(Stroke, QIRNHudColors::HudBlack.CopyWithNewOpacity(Fade * 0.6f), 4.0f);
		Painter.Lines(Stroke, Faded(Colour, Fade), 2.0f);
	}
}

void UQIRNMatchHud::PaintDamageArcs(const FQIRNHudPainter& Painter, const FPaintFrame& Frame) const
{
	const float S = Painter.Scale;
	const float Cx = Frame.Width * 0.5f;
	const float Cy = Frame.Height * 0.5f;
	const double Yaw = FMath::DegreesToRadians(Frame.ViewRotation.Yaw);
	for (const FQIRNDamageIndicator& Indicator : DamageIndicators)
	{
		// The angle of the hit in the world's ground plane. Taking the view's yaw from it makes it
		// relative to the player: 0 lies at the top of the screen, and a Direction along +Y seen
		// at yaw 0 gives a quarter turn, at the right.
		const double From = std::atan2(Indicator.Direction.Y, Indicator.Direction.X);
		TArray<FVector2D> Arc;
		Arc.Reserve(ArcPoints);
		for (int32 Point = 0; Point < ArcPoints; ++Point)
		{
			// Point runs from 0 to 12, so the arc reaches from -0.375 to +0.375 radians around the
			// hit, about 43 degrees in all.
			const double Angle = From - Yaw + Point / 16.0 - 0.375;
			Arc.Add(FVector2D(Cx + ArcRadius * S * std::sin(Angle), Cy - ArcRadius * S * std::cos(Angle)));
		}
		// Opacity follows the remaining life: 0.6 s of 1.2 gives 0.5 * 0.9 = 0.45.
		Painter.Lines(Arc, Blood.CopyWithNewOpacity(FMath::Clamp(Indicator.Life / DamageIndicatorLife, 0.0f, 1.0f) * 0.9f), 5.0f * S);
	}
}

void UQIRNMatchHud::PaintPopups(const FQIRNHudPainter& Painter, const FPaintFrame& Frame) const
{
	const float S = Painter.Scale;
	const float Cx = Frame.Width * 0.5f;
	float Y = Frame.Height * 0.5f - 6.0f * S;
	const FSlateFontInfo AmountFont = BoldFont(20.0f, 40);
	const FSlateFontInfo ReasonFont = BoldFont(17.0f, 40);
	// One capital letter stands for the height of every reason, which is enough to centre the
	// smaller text beside the amount.
	const float ReasonHeight = static_cast<float>(Painter.Measure(TEXT("X"), ReasonFont).Y);
	for (const FQIRNXpPopup& Popup : XpPopups)
	{
		const double Age = Frame.Now - Popup.Time;
		const double T = Age / XpLife;
		double Alpha = 1.0;
		double Dx = 0.0;
		double Dy = 0.0;
		if (T < 0.1)
		{
			// In the first 0.18 s the line fades in and slides from 10 units left to its place, as
			// 0.18 * 55.56 = 10.
			Alpha = Age / 0.18;
			Dx = -10.0 + Age * 55.555557;
		}
		else if (T > 0.75)
		{
			// From 1.35 s to 1.8 s the line fades out and rises. At 1.35 the terms give opacity 1
			// and offset 0, so nothing jumps; at 1.8 they give 0 and -8.
			Alpha = FMath::Max(0.0, 1.0 - (Age * 2.2222223 - 3.0));
			Dy = 24.0 - Age * 17.777779;
		}
		const float A = static_cast<float>(FMath::Clamp(Alpha, 0.0, 1.0));
		const FString Amount = FString::Printf(TEXT("+%d"), Popup.Amount);
		const FVector2D AmountSize = Painter.Measure(Amount, AmountFont);
		const FVector2D At(Cx + 46.0f * S + Dx * S, Y + Dy * S);
		Painter.Text(Amount, At, AmountFont, QIRNHudColors::HudGold.CopyWithNewOpacity(A), true);
		Painter.Text(Popup.Reason.ToUpper(), FVector2D(At.X + AmountSize.X + 6.0f * S, At.Y + (AmountSize.Y - ReasonHeight) * 0.5), ReasonFont,
			QIRNHudColors::HudWhite.CopyWithNewOpacity(A), true);
		// Y advances by the text height without Dy, so one popup's animation does not move those
		// below it.
		Y += static_cast<float>(AmountSize.Y) + 2.0f * S;
	}

	Y = 0.24f * Frame.Height;
	for (const FQIRNMedalPopup& Popup : MedalPopups)
	{
		const double Age = Frame.Now - Popup.Time;
		const bool bPopped = Age >= MedalPop;
		double Alpha = bPopped ? 1.0 : Age / MedalPop;
		// Starts at 1.92 s, where 1.92 * 2.0833 = 4 leaves full opacity, and reaches zero at 2.4
		// s.
		if (Age / MedalLife > 0.8)
		{
			Alpha = FMath::Max(0.0, 1.0 - (Age * 2.0833333 - 4.0));
		}
		const float Q = static_cast<float>(FMath::Clamp(Alpha, 0.0, 1.0));
		// Shrinks from 1.6 at birth to 1.0 at 0.288 s, so the medal lands at its normal size. The
		// texts below do not scale.
		const float Grow = bPopped ? 1.0f : static_cast<float>(1.6 - Age * 2.0833335);
		Painter.Icon(TEXT("medal"), FVector2D(Cx, Y + 32.0f * S), 64.0f * S * Grow, QIRNHudColors::HudGold.CopyWithNewOpacity(Q), 0.0f);
		const FVector2D NameSize =
			Painter.TextCentred(Popup.Name, Cx, Y + 68.0f * S, BoldFont(22.0f, 120), QIRNHudColors::HudWhite.CopyWithNewOpacity(Q), true);
		Painter.TextCentred(FString::Printf(TEXT("+%d"), Popup.Xp), Cx, Y + 68.0f * S + NameSize.Y, BoldFont(15.0f, 40),
			QIRNHudColors::HudGold.CopyWithNewOpacity(Q), true);
		Y += 120.0f * S;
	}
}

void UQIRNMatchHud::PaintActionPrompt(const FQIRNHudPainter& Painter, const FPaintFrame& Frame) const
{
	const float S = Painter.Scale;
	const UQIRNMatch& Bound = Frame.Match;
	FString Key;
	FString Text;
	FLinearColor Colour = QIRNHudColors::HudText;
	// A ready streak takes precedence, so the ammunition hints are not shown while one waits.
	if (QIRNRules::GetModeBool(Bound.Mode, TEXT("streaks"), true) && Bound.ReadyStreaks.Num() > 0)
	{
		const FString& Streak = Bound.ReadyStreaks.Last();
		const int32 Slot = Bound.Streaks.IndexOfByPredicate([&](const FString& Id) { return Id.Equals(Streak, ESearchCase::IgnoreCase); });
		// The key is 4 plus the streak's position in Streaks, so the second one shows 5. An
		// unlisted streak gives -1, which is raised to 0 and shows 4.
		Key = Frame.bGamepad ? FString(TEXT("\u25BA")) : FString::FromInt(4 + FMath::Max(Slot, 0));
		Text = QIRNRules::GetStreakName(Streak) + TEXT(" READY");
	}
	else if (Frame.Slot && !(Frame.Soldier.Arsenal.ReloadTimer > 0.0f) && Frame.Slot->Ammo <= FMath::CeilToInt(Frame.Slot->Gun.Mag * 0.25f))
	{
		// Reached when no reload is running and the magazine is at or below a quarter, rounded up:
		// with 30 rounds that is 7.5, so from 8 down. Without a reserve Key stays empty, as no key
		// would help.
		if (Frame.Slot->Reserve > 0)
		{
			Key = Frame.bGamepad ? TEXT("X") : TEXT("R");
			Text = TEXT("RELOAD");
		}
		else
		{
			Text = Frame.Slot->Ammo <= 0 ? TEXT("NO AMMO") : TEXT("LOW AMMO");
		}
		Colour = Frame.Slot->Ammo <= 0 ? QIRNHudColors::HudEnemy : QIRNHudColors::HudText;
	}
	else
	{
		return;
	}
	const FSlateFontInfo Font = BoldFont(18.0f, 40);
	const FSlateFontInfo ChipFont = BoldFont(13.0f, 40);
	const FVector2D TextSize = Painter.Measure(Text, Font);
	// Includes the 8 units between chip and text. It is zero without a key, which centres the text
	// by itself.
	const float ChipPart = Key.IsEmpty() ? 0.0f : 8.0f * S + Painter.KeyChipWidth(Key, ChipFont);
	const float Left = Frame.Width * 0.5f - (ChipPart * 0.5f + static_cast<float>(TextSize.X) * 0.5f);
	const float Top = Frame.Height * 0.5f + PromptDrop * S;
	if (!Key.IsEmpty())
	{
		Painter.KeyChip(Key, FVector2D(Left, Top), ChipFont);
	}
	Painter.Text(Text, FVector2D(Left + ChipPart, Top + (24.0f * S - TextSize.Y) * 0.5), Font, Colour, true);
}

void UQIRNMatchHud::PaintBanners(const FQIRNHudPainter& Painter, const FPaintFrame& Frame) const
{
	const float S = Painter.Scale;
	const float Cx = Frame.Width * 0.5f;
	if (BannerTime > 0.0f)
	{
		const FLinearColor Colour = BannerTag == TEXT("ally") ? QIRNHudColors::HudAlly : (BannerTag == TEXT("enemy") ? QIRNHudColors::HudEnemy : QIRNHudColors::HudText);
		// The banner fades during its last 0.3 s; 0.15 s left gives 0.5.
		Painter.TextCentred(BannerText.ToUpper(), Cx, Frame.Height * 0.5f - BannerRise * S, BoldFont(22.0f, 100),
			Colour.CopyWithNewOpacity(FMath::Min(BannerTime * 3.3333333f, 1.0f)), true);
	}
	if (ObjectiveTime > 0.0f)
	{
		// Fades in and out over 0.4 s at either end of a timer that counts down from 4.4: 4.2 and
		// 0.2 both give 0.5, and 2 gives 1.
		const float Alpha = FMath::Min(FMath::Min(4.4f - ObjectiveTime, ObjectiveTime) * 2.5f, 1.0f);
		const float Top = ObjectiveTop * Frame.Height;
		const FVector2D Title = Painter.TextCentred(ObjectiveTitle.ToUpper(), Cx, Top, BoldFont(38.0f, 80), QIRNHudColors::HudText.CopyWithNewOpacity(Alpha), true);
		Painter.TextCentred(ObjectiveText, Cx, Top + Title.Y, RegularFont(18.0f, 20), QIRNHudColors::HudText.CopyWithNewOpacity(0.62f * Alpha), true);
	}
	// A negative value means there is no countdown; 0 is still shown.
	if (OutOfBoundsSeconds >= 0)
	{
		const FVector2D Line = Painter.TextCentred(TEXT("RETURN TO THE COMBAT AREA"), Cx, OutOfBoundsTop * Frame.Height, BoldFont(30.0f, 100),
			QIRNHudColors::HudEnemy, true);
		// Whole seconds only, so the number changes once a second: a limit of 10 shows 7 after 3.7
		// s. A clock behind the start counts as no time passed.
		const double Elapsed = FMath::Clamp(std::trunc(Frame.Now - OutOfBoundsSince), 0.0, 2147483647.0);
		const int32 Left = static_cast<int32>(FMath::Max(0.0, OutOfBoundsSeconds - Elapsed));
		Painter.TextCentred(FString::FromInt(Left), Cx, OutOfBoundsTop * Frame.Height + Line.Y, BoldFont(54.0f, 40), QIRNHudColors::HudEnemy, true);
	}
}
