// The match HUD's kill feed under the minimap and the player's own panels along the bottom edge:
// health and identity, the killstreak slots, grenades, ammunition and weapon.
#include "QIRNArsenal.h"
#include "QIRNGun.h"
#include "QIRNHudPainter.h"
#include "QIRNMatch.h"
#include "QIRNMatchHud.h"
#include "QIRNRules.h"
#include "QIRNSoldier.h"

#include <cmath>

namespace
{
	constexpr float MutedAlpha = 0.62f;
	// Shared by the feed lines that involve the player and the glow behind a ready killstreak.
	const FLinearColor Highlight(0.95f, 0.76f, 0.31f, 1.0f);

	// Kill feed.
	constexpr float FeedLeft = 26.0f;
	constexpr float FeedTop = 300.0f;
	// Replaces FeedTop while the mission panel is drawn, moving the feed 110 units down to clear
	// it.
	constexpr float FeedTopUnderMission = 410.0f;
	constexpr float FeedLinePadding = 4.0f;
	constexpr float FeedLineGap = 3.0f;
	constexpr float FeedInset = 8.0f;
	constexpr float FeedGap = 8.0f;
	constexpr float FeedIcon = 14.0f;
	// Seconds a line stays at full strength. The fade after it takes half a second.
	constexpr double FeedFadeStart = 6.0;
	constexpr float FeedMeAlpha = 0.18f;
	constexpr float FeedPanelAlpha = 0.35f;

	// Health and identity.
	constexpr float PanelLeft = 26.0f;
	constexpr float PanelBottom = 26.0f;
	constexpr float HealthBarWidth = 240.0f;
	constexpr float HealthBarHeight = 7.0f;
	constexpr float HealthNumberGap = 10.0f;
	// Health below this turns the bar to the enemy colour; exactly 35 still has the normal one.
	constexpr float LowHealth = 35.0f;
	const FLinearColor TrailColour(1.0f, 0.35f, 0.24f, 0.7f);
	constexpr float IdentityGap = 4.0f;
	constexpr float RankIcon = 14.0f;
	constexpr float RankTextLeft = 17.0f;
	constexpr float NameGap = 6.0f;

	// Killstreak slots.
	constexpr int32 MaxStreakSlots = 3;
	constexpr float SlotColumn = 74.0f;
	constexpr float SlotCentre = 32.0f;
	constexpr float SlotSide = 46.0f;
	constexpr float SlotAbove = 12.0f;
	constexpr float SlotChipOffset = 28.0f;
	constexpr float IconShare = 0.62f;
	constexpr float GlowGrowth = 6.0f;
	// A 1.2 s pulse, radians per second.
	constexpr float GlowRate = 5.2359877f;
	constexpr float PipWidth = 6.0f;
	constexpr float PipHeight = 3.0f;
	constexpr float PipGap = 6.0f;
	// Pixels.
	constexpr float PipSpacing = 2.0f;
	constexpr float SlotOutline = 2.0f;
	// Pips drawn at most, whatever the rules ask for.
	constexpr int32 MaxPips = 99;

	// Grenades, ammunition and weapon.
	constexpr float RightInset = 30.0f;
	constexpr float GrenadeRowHeight = 24.0f;
	constexpr float GrenadeIcon = 20.0f;
	constexpr float GrenadeIconStep = 25.0f;
	constexpr float GrenadeChipGap = 5.0f;
	constexpr float GrenadeGap = 14.0f;
	constexpr float AmmoBottom = 56.0f;
	// A quarter of the magazine, rounded up to whole rounds where it is used.
	constexpr float LowMagazineShare = 0.25f;
	constexpr float ReserveGap = 8.0f;
	constexpr float AttachmentGap = 6.0f;
	constexpr float AttachmentAlpha = 0.38f;

	const TCHAR* const Separator = TEXT(" \u00B7 ");

	FLinearColor Muted() { return QIRNHudColors::HudText.CopyWithNewOpacity(MutedAlpha); }
	// Multiplies the colour's own alpha instead of replacing it, so muted text stays muted while
	// it fades: 0.62 at half fade becomes 0.31.
	FLinearColor Faded(const FLinearColor& Colour, float Alpha) { return Colour.CopyWithNewOpacity(Colour.A * Alpha); }
	FLinearColor Side(bool bAlly) { return bAlly ? QIRNHudColors::HudAlly : QIRNHudColors::HudEnemy; }

	// A piece of a feed line: a text, or an atlas icon when Font is unset.
	struct FFeedSegment
	{
		// Doubles as the icon's name in the atlas when Font is unset.
		FString Text;
		TOptional<FSlateFontInfo> Font;
		FLinearColor Colour;
	};

	// The word a killstreak's slot shows: the text after the name's last inner space.
	FString StreakLabel(const FString& Name)
	{
		int32 Space = INDEX_NONE;
		Name.FindLastChar(TEXT(' '), Space);
		// Testing for above 0 covers two cases at once: no space at all (INDEX_NONE) and a space
		// only at the start both keep the whole name. "Care Package" would give "Package".
		return Space > 0 ? Name.Mid(Space + 1) : Name;
	}
}

// Each entry is turned into a list of segments, measured, and only then drawn, because the
// background goes down first and needs the total width. Y advances only for entries that are
// drawn, so the lines below close up when one has faded out.
void UQIRNMatchHud::PaintKillFeed(const FQIRNHudPainter& Painter, const FPaintFrame& Frame, bool bUnderMission) const
{
	const float S = Painter.Scale;
	const float Left = FeedLeft * S;
	float Y = (bUnderMission ? FeedTopUnderMission : FeedTop) * S;
	const FSlateFontInfo NameFont = BoldFont(17.0f, 40);
	const FSlateFontInfo WeaponFont = BoldFont(14.0f, 80);
	// Measured once on a fixed letter in the largest feed font, so each line has the same height
	// whatever its segments hold.
	const float LineHeight = static_cast<float>(Painter.Measure(TEXT("X"), NameFont).Y) + FeedLinePadding * S;
	for (const FQIRNFeedEntry& Entry : Feed)
	{
		const double Age = Frame.Now - Entry.Time;
		// The slope of 2 makes the fade last 0.5 s. At an age of 6.25 s this gives 1 - (12.5 - 12)
		// = 0.5, and from 6.5 s on it gives 0.
		const float Alpha = Age <= FeedFadeStart ? 1.0f : static_cast<float>(FMath::Clamp(1.0 - (Age * 2.0 - FeedFadeStart * 2.0), 0.0, 1.0));
		// Skips before Y moves, so an expired entry takes up no room even while it is still in
		// Feed.
		if (Alpha <= 0.0f)
		{
			continue;
		}
		TArray<FFeedSegment> Segments;
		if (Entry.bTextLine)
		{
			// A tag other than these two falls back to the muted colour.
			const FLinearColor Colour = Entry.Tag == TEXT("ally") ? QIRNHudColors::HudAlly : (Entry.Tag == TEXT("enemy") ? QIRNHudColors::HudEnemy : Muted());
			Segments.Add({Entry.Text, BoldFont(15.0f, 40), Colour});
		}
		else if (Entry.bNoKiller)
		{
			Segments.Add({Entry.Victim.ToUpper(), NameFont, Side(Entry.bVictimAlly)});
			// A death without a killer shows the victim first and then the cause, with DOWN
			// standing in when no weapon is given.
			Segments.Add({Entry.Weapon.IsEmpty() ? FString(TEXT("DOWN")) : Entry.Weapon, WeaponFont, Muted()});
		}
		else
		{
			Segments.Add({Entry.Killer.ToUpper(), NameFont, Side(Entry.bKillerAlly)});
			Segments.Add({Entry.Weapon, WeaponFont, Muted()});
			if (Entry.bHeadshot)
			{
				// The unset font is what sends this segment to the icon branch in both the
				// measuring and the drawing loop.
				Segments.Add({TEXT("headshot"), TOptional<FSlateFontInfo>(), QIRNHudColors::HudGold});
			}
			Segments.Add({Entry.Victim.ToUpper(), NameFont, Side(Entry.bVictimAlly)});
		}

		TArray<FVector2D> Sizes;
		// Starts with both insets less one gap, because the loop adds a gap after each segment,
		// the last one included. Segments of 50, 40 and 60 at scale 1 give 8 + 58 + 48 + 68 = 182,
		// which is 150 of content, 16 of insets and two gaps of 8.
		float Width = (FeedInset * 2.0f - FeedGap) * S;
		for (const FFeedSegment& Segment : Segments)
		{
			// Sizes keeps one entry per segment in the same order, and the drawing loop relies on
			// that when it indexes both arrays together.
			Sizes.Add(Segment.Font ? Painter.Measure(Segment.Text, *Segment.Font) : FVector2D(FeedIcon * S, FeedIcon * S));
			Width += static_cast<float>(Sizes.Last().X) + FeedGap * S;
		}
		Painter.FillRect(FVector2D(Left, Y), FVector2D(Width, LineHeight),
			Entry.bInvolvesMe ? Highlight.CopyWithNewOpacity(Alpha * FeedMeAlpha) : QIRNHudColors::HudPanel.CopyWithNewOpacity(Alpha * FeedPanelAlpha));
		float X = Left + FeedInset * S;
		for (int32 Index = 0; Index < Segments.Num(); ++Index)
		{
			const FFeedSegment& Segment = Segments[Index];
			if (Segment.Font)
			{
				Painter.Text(Segment.Text, FVector2D(X, Y + (LineHeight - Sizes[Index].Y) * 0.5), *Segment.Font, Faded(Segment.Colour, Alpha), true);
			}
			else
			{
				// Icon is given the centre of its square, whereas Text above is given its top left
				// corner, hence the half icon added to X.
				Painter.Icon(Segment.Text, FVector2D(X + FeedIcon * 0.5f * S, Y + LineHeight * 0.5f), FeedIcon * S, Faded(Segment.Colour, Alpha), 0.0f);
			}
			// Must advance by the same widths and gaps that were summed into Width, or the text
			// would run out of its background.
			X += static_cast<float>(Sizes[Index].X) + FeedGap * S;
		}
		Y += LineHeight + FeedLineGap * S;
	}
}

// Laid out from the bottom edge upwards: the health number fixes NumberTop, the bar is centred on
// it, the identity line goes above, and its top is passed on to PaintStreakSlots as the base of
// the killstreak row.
void UQIRNMatchHud::PaintHealthPanel(const FQIRNHudPainter& Painter, const FPaintFrame& Frame) const
{
	const float S = Painter.Scale;
	const UQIRNMatch& Bound = Frame.Match;
	const float Left = PanelLeft * S;
	const FSlateFontInfo NumberFont = BoldFont(26.0f, 40);
	// Measured on a fixed text, so the panel does not shift as the number of digits changes.
	const float NumberHeight = static_cast<float>(Painter.Measure(TEXT("100"), NumberFont).Y);
	const float NumberTop = Frame.Height - PanelBottom * S - NumberHeight;
	const float BarTop = NumberTop + (NumberHeight - HealthBarHeight * S) * 0.5f;
	// A health that is not finite counts as 0, so the rounding and the comparison below get a
	// usable number.
	const float Health = std::isfinite(Bound.Hp) ? Bound.Hp : 0.0f;

	// Draws one layer of the bar from the left edge. Shares outside 0 to 1 are clamped and a share
	// that is not finite counts as 0; an empty layer issues no draw call.
	const auto Bar = [&](float Share, const FLinearColor& Colour)
	{
		const float Width = HealthBarWidth * S * (std::isfinite(Share) ? FMath::Clamp(Share, 0.0f, 1.0f) : 0.0f);
		if (Width > 0.0f)
		{
			Painter.FillRect(FVector2D(Left, BarTop), FVector2D(Width, HealthBarHeight * S), Colour);
		}
	};
	Bar(1.0f, QIRNHudColors::HudWhite.CopyWithNewOpacity(0.15f));
	// Goes between the background and the current health, so only the part beyond the current bar
	// stays visible. With HealthTrail at 80 and HealthShown at 60 at scale 1, the trail is 192
	// wide, the bar covers 144 of it, and 48 show.
	Bar(HealthTrail / 100.0f, TrailColour);
	// The length follows HealthShown but the colour follows the match's own Health, so the warning
	// does not wait for the shown value to catch up.
	Bar(HealthShown / 100.0f, Health >= LowHealth ? QIRNHudColors::HudText : QIRNHudColors::HudEnemy);
	Painter.Text(FString::FromInt(FMath::Max(FMath::RoundToInt(Health), 0)), FVector2D(Left + (HealthBarWidth + HealthNumberGap) * S, NumberTop), NumberFont,
		QIRNHudColors::HudText, true);

	// The lookup can fail when the local id is not among the players. The panel then shows GUARD
	// at rank 1 instead of leaving a hole.
	const FQIRNRemotePlayer* Me = Bound.Players.Find(Bound.MyId);
	const FString Name = Me ? Me->Name.ToUpper() : FString(TEXT("GUARD"));
	// Held to at least 1, which also keeps the icon name built from it at rank1 or higher.
	const int32 Rank = Me ? FMath::Max(Me->Rank, 1) : 1;
	const FSlateFontInfo IdentityFont = BoldFont(15.0f, 120);
	const float IdentityHeight = static_cast<float>(Painter.Measure(Name, IdentityFont).Y);
	const float IdentityTop = NumberTop - IdentityGap * S - IdentityHeight;
	Painter.Icon(FString::Printf(TEXT("rank%d"), Rank), FVector2D(Left + RankIcon * 0.5f * S, IdentityTop + IdentityHeight * 0.5f), RankIcon * S,
		QIRNHudColors::HudGold, 0.0f);
	const FString RankText = FString::FromInt(Rank);
	const float RankLeft = Left + RankTextLeft * S;
	Painter.Text(RankText, FVector2D(RankLeft, IdentityTop), IdentityFont, QIRNHudColors::HudGold, true);
	// Placed after the measured rank text, so a rank with more digits pushes the name to the right
	// instead of running into it.
	Painter.Text(Name, FVector2D(RankLeft + Painter.Measure(RankText, IdentityFont).X + NameGap * S, IdentityTop), IdentityFont, Muted(), true);

	// A mode that does not set this gets the slots, since true is passed as the fallback.
	if (QIRNRules::GetModeBool(Bound.Mode, TEXT("streaks"), true))
	{
		PaintStreakSlots(Painter, Frame, IdentityTop);
	}
}

// Draws at most three columns side by side, each with the round slot, its label and a row of kill
// pips below. The whole row hangs from IdentityTop, so it moves with the identity line.
void UQIRNMatchHud::PaintStreakSlots(const FQIRNHudPainter& Painter, const FPaintFrame& Frame, float IdentityTop) const
{
	const float S = Painter.Scale;
	const UQIRNMatch& Bound = Frame.Match;
	const FSlateFontInfo LabelFont = BoldFont(12.0f, 100);
	// Adds up the column's full height to find its top. At scale 1 with a label 14 high that is 3
	// + 46 + 14 + 6 = 69, so the slot starts 81 above the identity line and the pips end 12 above
	// it. A change to the vertical layout below must be matched here.
	const float Top = IdentityTop - SlotAbove * S - (PipHeight * S + SlotSide * S + static_cast<float>(Painter.Measure(TEXT("X"), LabelFont).Y) + PipGap * S);
	const float Radius = SlotSide * 0.5f * S;
	const float Bottom = Top + SlotSide * S;
	const int32 Slots = FMath::Min(Bound.Streaks.Num(), MaxStreakSlots);
	for (int32 Index = 0; Index < Slots; ++Index)
	{
		const FString& Streak = Bound.Streaks[Index];
		// Ids are compared without regard to case, so a differently cased id in ReadyStreaks still
		// lights its slot.
		const bool bReady = Bound.ReadyStreaks.ContainsByPredicate([&](const FString& Id) { return Id.Equals(Streak, ESearchCase::IgnoreCase); });
		// The kill count can depend on the class's perks. Clamping keeps a negative value from
		// reaching the pip arithmetic and a huge one from flooding the frame with rectangles.
		const int32 Needed = FMath::Clamp(QIRNRules::GetStreakKills(Streak, Bound.Class.Perks), 0, MaxPips);
		// A slot that is not ready is drawn at 0.55 strength. The factor is already multiplied
		// into the dim values here: 0.45 becomes 0.2475, the label's 0.62 becomes 0.341 and the
		// empty pip's 0.2 becomes 0.11.
		const float FillAlpha = bReady ? 0.45f : 0.2475f;
		const FLinearColor Outline = bReady ? QIRNHudColors::HudGold : QIRNHudColors::HudWhite.CopyWithNewOpacity(0.1925f);
		const float IconAlpha = bReady ? 1.0f : 0.55f;
		const FLinearColor Label = bReady ? QIRNHudColors::HudGold : QIRNHudColors::HudText.CopyWithNewOpacity(0.341f);
		const FLinearColor EmptyPip = QIRNHudColors::HudWhite.CopyWithNewOpacity(bReady ? 0.2f : 0.11f);

		// At scale 1 the three centres fall at 58, 132 and 206 from the left edge.
		const float CentreX = (PanelLeft + Index * SlotColumn + SlotCentre) * S;
		const FVector2D Centre(CentreX, Top + Radius);
		if (bReady)
		{
			// Runs from -1 to 1. At scale 1 the glow grows from 46, the slot's own size, to 58
			// across while its opacity goes from 0 to 0.18, so it vanishes at its smallest. It is
			// drawn before the slot and shows mainly as a ring around it.
			const float Pulse = std::cos(HudTime * GlowRate);
			const float Glow = SlotSide * S + GlowGrowth * S * (Pulse + 1.0f);
			Painter.RoundedBox(Centre - FVector2D(Glow, Glow) * 0.5, FVector2D(Glow, Glow), Highlight.CopyWithNewOpacity(0.09f + 0.09f * Pulse), Glow * 0.5f,
				0.0f, FLinearColor::Transparent);
		}
		Painter.RoundedBox(Centre - FVector2D(Radius, Radius), FVector2D(SlotSide * S, SlotSide * S), QIRNHudColors::HudPanel.CopyWithNewOpacity(FillAlpha),
			Radius, SlotOutline, Outline);
		Painter.Icon(Streak, Centre, SlotSide * IconShare * S, QIRNHudColors::HudText.CopyWithNewOpacity(IconAlpha), 0.0f);
		if (bReady)
		{
			// Slots 0, 1 and 2 show the keys 4, 5 and 6. The offset puts the chip towards the
			// slot's lower right, and only a ready streak gets one.
			Painter.KeyChip(FString::FromInt(FMath::Min(Index, 2) + 4), Centre - FVector2D(Radius, Radius) + FVector2D(SlotChipOffset, SlotChipOffset) * S,
				BoldFont(13.0f, 40));
		}
		// The drawn size is kept because the pips are placed under the label by its height.
		const FVector2D LabelSize =
			Painter.TextCentred(StreakLabel(QIRNRules::GetStreakName(Streak)), CentreX, Bottom + 3.0f * S, LabelFont, Label, true);

		const float PipTop = Bottom + PipGap * S + static_cast<float>(LabelSize.Y);
		const float FirstPip = CentreX - (Needed - 1 + Needed * PipWidth * S) * 0.5f;
		// A ready streak lights the whole row whatever the counter says. Otherwise ReadyCount is
		// held to the row: 3 of 5 needed lights three pips, and 7 of 5 lights five.
		const int32 Filled = bReady ? Needed : FMath::Clamp(Bound.ReadyCount, 0, Needed);
		for (int32 Pip = 0; Pip < Needed; ++Pip)
		{
			// The pip scales but the spacing does not: the step is 8 pixels at scale 1 and 14 at
			// scale 2.
			Painter.FillRect(FVector2D(FirstPip + Pip * (PipWidth * S + PipSpacing), PipTop), FVector2D(PipWidth * S, PipHeight * S),
				Pip < Filled ? QIRNHudColors::HudText.CopyWithNewOpacity(IconAlpha) : EmptyPip);
		}
	}
}

// Needs a non-null Frame.Slot, which NativePaint checks before the call. Everything is anchored to
// the right edge: the grenade row at the bottom, the ammunition above it, then the gun's name with
// its attachments.
void UQIRNMatchHud::PaintWeaponPanel(const FQIRNHudPainter& Painter, const FPaintFrame& Frame) const
{
	const float S = Painter.Scale;
	const FQIRNArsenal& Arsenal = Frame.Soldier.Arsenal;
	const float Right = Frame.Width - RightInset * S;

	// Grenade counters, right to left.
	float X = Right;
	const float RowTop = Frame.Height - PanelBottom * S - GrenadeRowHeight * S;
	const FSlateFontInfo CountFont = BoldFont(16.0f, 40);
	const FSlateFontInfo ChipFont = BoldFont(13.0f, 40);
	// Captures X by reference and moves it left past each piece, so the order of the calls decides
	// the order on screen. At scale 1, a number 10 wide and a chip 18 wide move X by 10 + 25 + 23
	// + 14 = 72 for the next counter.
	const auto Counter = [&](const TCHAR* Key, const TCHAR* Icon, int32 Count)
	{
		// A spent grenade type stays in the row, only dimmer, so the other counter does not jump.
		const FLinearColor Colour = QIRNHudColors::HudText.CopyWithNewOpacity(Count < 1 ? 0.3f : 0.9f);
		const FString Number = FString::FromInt(Count);
		const FVector2D Size = Painter.Measure(Number, CountFont);
		X -= static_cast<float>(Size.X);
		Painter.Text(Number, FVector2D(X, RowTop + (GrenadeRowHeight * S - Size.Y) * 0.5), CountFont, Colour, true);
		X -= GrenadeIconStep * S;
		Painter.Icon(Icon, FVector2D(X + GrenadeIcon * 0.5f * S, RowTop + GrenadeRowHeight * 0.5f * S), GrenadeIcon * S, Colour, 0.0f);
		X -= GrenadeChipGap * S + Painter.KeyChipWidth(Key, ChipFont);
		Painter.KeyChip(Key, FVector2D(X, RowTop), ChipFont);
		X -= GrenadeGap * S;
	};
	// Called first and therefore rightmost. Without a lethal in the loadout X has not moved, and
	// the tactical counter takes this place.
	if (!Arsenal.Loadout.Lethal.IsEmpty())
	{
		Counter(Frame.bGamepad ? TEXT("RB") : TEXT("Q"), TEXT("frag"), Arsenal.LethalCount);
	}
	if (!Arsenal.Loadout.Tactical.IsEmpty())
	{
		Counter(Frame.bGamepad ? TEXT("LB") : TEXT("E"), TEXT("stun"), Arsenal.TacticalCount);
	}

	// Magazine over reserve.
	const FQIRNWeaponSlot& Slot = *Frame.Slot;
	const FString Magazine = FString::FromInt(Slot.Ammo);
	const FSlateFontInfo MagazineFont = BoldFont(56.0f, 0);
	const float MagazineHeight = static_cast<float>(Painter.Measure(Magazine, MagazineFont).Y);
	// Line is the reference for the rest of the panel: the magazine and reserve hang from it and
	// the gun's name stands on it. The shares of the magazine's height allow for the empty space a
	// font leaves around its digits.
	const float Line = Frame.Height - AmmoBottom * S - MagazineHeight * 0.85f;
	const FSlateFontInfo ReserveFont = BoldFont(26.0f, 40);
	const FString Reserve = FString::Printf(TEXT("/ %d"), Slot.Reserve);
	const FVector2D ReserveSize = Painter.Measure(Reserve, ReserveFont);
	// Subtracting its own height places the reserve by its bottom edge, near the foot of the much
	// larger magazine number.
	Painter.TextRight(Reserve, Right, Line + MagazineHeight * 0.78f - static_cast<float>(ReserveSize.Y), ReserveFont, Muted(), true);
	// Rounding up makes small magazines warn in time: 30 rounds give 7.5, so the colour changes at
	// 8, and a magazine of 5 warns at 2.
	const bool bLow = Slot.Ammo <= FMath::CeilToInt(Slot.Gun.Mag * LowMagazineShare);
	// Starts from the measured width of the reserve, so a longer reserve moves the magazine left
	// and the two never overlap.
	Painter.TextRight(Magazine, Right - static_cast<float>(ReserveSize.X) - ReserveGap * S, Line - MagazineHeight * 0.08f, MagazineFont,
		bLow ? QIRNHudColors::HudEnemy : QIRNHudColors::HudText, true);

	// The gun's name and its attachments.
	const FSlateFontInfo NameFont = BoldFont(17.0f, 140);
	const float NameHeight = static_cast<float>(Painter.Measure(Slot.Gun.Name, NameFont).Y);
	const float NameTop = Line - NameHeight;
	FString Attachments;
	for (const FString& Id : Slot.Gun.Attachments)
	{
		// The separator goes in only once there is text before it, so none leads or trails.
		Attachments += (Attachments.IsEmpty() ? FString() : FString(Separator)) + QIRNRules::GetAttachmentName(Id).ToUpper();
	}
	// Without attachments the name takes the right edge itself, and there is nothing more to draw.
	if (Attachments.IsEmpty())
	{
		Painter.TextRight(Slot.Gun.Name, Right, NameTop, NameFont, Muted(), true);
		return;
	}
	const FSlateFontInfo AttachmentFont = BoldFont(13.0f, 140);
	const FVector2D AttachmentSize = Painter.Measure(Attachments, AttachmentFont);
	// Aligned by its bottom with the taller name, then raised one pixel so the smaller letters sit
	// closer to the name's baseline.
	Painter.TextRight(Attachments, Right, NameTop + NameHeight - static_cast<float>(AttachmentSize.Y) - 1.0f, AttachmentFont,
		QIRNHudColors::HudText.CopyWithNewOpacity(AttachmentAlpha), true);
	// Moved left by the attachments' measured width and a gap, so both read as one line ending at
	// the right edge.
	Painter.TextRight(Slot.Gun.Name, Right - static_cast<float>(AttachmentSize.X) - AttachmentGap * S, NameTop, NameFont, Muted(), true);
}
