// The match HUD's top bar (team scores with the flags, the duel, or the objective panel) and the
// mission step at the left.
#include "QIRNHudFormat.h"
#include "QIRNHudPainter.h"
#include "QIRNJson.h"
#include "QIRNMatch.h"
#include "QIRNMatchHud.h"
#include "QIRNRules.h"

#include <cmath>

namespace
{
	// Top of the bar and its centre line, design units.
	constexpr float BarTop = 54.0f;
	// The score bars, the clock text and the flag chips are all placed from this line, 76 units
	// down, so moving BarTop moves them together.
	constexpr float BarCentre = BarTop + 22.0f;

	constexpr double DefaultScoreLimit = 75.0;
	constexpr float ScoreBlock = 92.0f;
	constexpr float ScoreBar = 110.0f;
	constexpr float BarGap = 12.0f;
	constexpr float BarThickness = 6.0f;
	constexpr float BarBackAlpha = 0.14f;
	constexpr float TimerPadding = 20.0f;
	constexpr float TimerMinWidth = 64.0f;
	constexpr float TimerHeight = 30.0f;
	constexpr float BoxAlpha = 0.42f;
	// Corner radii in pixels, not scaled.
	constexpr float TimerRadius = 3.0f;
	constexpr float PanelRadius = 4.0f;
	// The label sits this share of the number's height below the number's top.
	constexpr float LabelDrop = 0.9f;
	// Under a minute left the clock turns to the enemy colour.
	constexpr float LastMinute = 60.0f;
	constexpr float MutedAlpha = 0.62f;

	constexpr float PanelPadding = 36.0f;
	constexpr float PanelLinesPadding = 12.0f;
	constexpr float PanelTextTop = 6.0f;

	constexpr float MissionLeft = 26.0f;
	constexpr float MissionTop = 290.0f;
	constexpr float MissionBarGap = 6.0f;
	constexpr float MissionBarWidth = 330.0f;
	constexpr float MissionBarHeight = 5.0f;
	constexpr float MissionBarBackAlpha = 0.15f;

	// Domination flag chips: 34 across, 8 apart, centred 47 under the bar's centre line.
	constexpr float ChipSide = 34.0f;
	constexpr float ChipGap = 8.0f;
	constexpr float ChipDrop = 47.0f;
	constexpr float ChipFillAlpha = 0.55f;
	constexpr float ChipOutline = 3.0f;
	// While captured the outline blinks twice a second.
	constexpr float BlinkPeriod = 0.5f;
	constexpr float BlinkDimAlpha = 0.35f;
	// A full ring is drawn with 40 straight pieces, and a part of it with proportionally fewer.
	constexpr float ArcSegmentsPerTurn = 40.0f;
	// Keeps a barely started capture from rounding down to an arc with no pieces.
	constexpr int32 MinArcSegments = 2;

	// The duel bar: own block, timer and leader block left to right.
	constexpr float DuelTimerWidth = 74.0f;
	// Has to stay half of DuelTimerWidth: the left block is placed with this value and the right
	// one with the full width.
	constexpr float DuelHalfTimer = 37.0f;
	// 54 + 7 gives a box top of 61, which centres the 30 high timer on the line at 76 where
	// PaintTimer puts its text.
	constexpr float DuelTimerDrop = 7.0f;
	constexpr int32 LeaderNameLength = 12;

	const TCHAR* const Separator = TEXT(" \u00B7 ");

	FLinearColor Muted() { return QIRNHudColors::HudText.CopyWithNewOpacity(MutedAlpha); }

	// A mission number as an integer, truncated and held within int32; 0 when missing.
	int64 MissionInt(const TSharedPtr<FJsonObject>& Mission, const TCHAR* Key)
	{
		// The clamp comes before the cast because converting a double beyond the integer's range
		// is undefined. Returning int64 leaves room for the 1 that MissionStep adds, even at the
		// upper limit.
		const double Number = QIRNJson::GetNumber(Mission, Key, 0.0);
		return static_cast<int64>(std::trunc(FMath::Clamp(Number, -2147483648.0, 2147483647.0)));
	}

	// "%d / %d" (or "OF") of the mission's step from 1 and its step count.
	FString MissionStep(const TSharedPtr<FJsonObject>& Mission, const TCHAR* Join)
	{
		// The stored step counts from 0, so 0 of 5 reads as OBJECTIVE 1 / 5. The casts match the
		// %lld format on platforms where int64 is another type.
		return FString::Printf(TEXT("OBJECTIVE %lld %s %lld"), static_cast<long long>(MissionInt(Mission, TEXT("i")) + 1), Join,
			static_cast<long long>(MissionInt(Mission, TEXT("n"))));
	}

	// The clock of the time left, red in the last minute, centred in a box.
	void PaintTimer(const FQIRNHudPainter& Painter, const FSlateFontInfo& Font, const FVector2D& Position, float Width, float TimeLeft)
	{
		const float S = Painter.Scale;
		Painter.RoundedBox(Position, FVector2D(Width, TimerHeight * S), QIRNHudColors::HudPanel.CopyWithNewOpacity(BoxAlpha), TimerRadius, 0.0f,
			FLinearColor::Transparent);
		const FString Clock = QIRNHudFormat::Clock(TimeLeft);
		const FVector2D Size = Painter.Measure(Clock, Font);
		// Centred across the given box but vertically on BarCentre, not on Position. A caller must
		// therefore choose a box that is itself centred on that line, as both callers do.
		Painter.Text(Clock, FVector2D(Position.X + (Width - Size.X) * 0.5, BarCentre * S - Size.Y * 0.5), Font,
			TimeLeft >= LastMinute ? QIRNHudColors::HudText : QIRNHudColors::HudEnemy, true);
	}
}

// The mode's kind picks one of three layouts. Any kind other than team and ffa gets the objective
// panel, so an unknown mode still shows something. The flag chips need no mode test, since
// PaintFlagChips draws nothing for an empty list.
void UQIRNMatchHud::PaintTopBar(const FQIRNHudPainter& Painter, const FPaintFrame& Frame) const
{
	if (Frame.ModeKind.Equals(TEXT("team"), ESearchCase::IgnoreCase))
	{
		PaintTeamBar(Painter, Frame);
		PaintFlagChips(Painter, Frame);
	}
	else if (Frame.ModeKind.Equals(TEXT("ffa"), ESearchCase::IgnoreCase))
	{
		PaintDuelBar(Painter, Frame);
	}
	else
	{
		PaintObjectivePanel(Painter, Frame);
	}
}

// Works outwards from the timer in the middle: on each side a gap, a score bar, another gap and
// the score block. The player's team is always on the left in the ally colour, whichever number it
// has.
void UQIRNMatchHud::PaintTeamBar(const FQIRNHudPainter& Painter, const FPaintFrame& Frame) const
{
	const float S = Painter.Scale;
	const UQIRNMatch& Bound = Frame.Match;
	// The room's team number is held to the two teams there are.
	const int32 Mine = FMath::Clamp(Bound.MyTeam, 0, 1);
	// Works because Mine is 0 or 1; the two are then used directly as indices into TeamScores.
	const int32 Theirs = 1 - Mine;
	// At least 1, because the bars divide by it.
	const double Limit = FMath::Max(QIRNRules::GetModeNumber(Bound.Mode, TEXT("scoreLimit"), DefaultScoreLimit), 1.0);

	const FSlateFontInfo ClockFont = BoldFont(22.0f, 40);
	// Measured on a fixed text, so the bars do not shift as the clock's digits change. At scale 1
	// a text 50 wide gives 70, while one 40 wide would give 60 and is raised to 64.
	const float TimerWidth = FMath::Max(TimerPadding * S + static_cast<float>(Painter.Measure(TEXT("00:00"), ClockFont).X), TimerMinWidth * S);
	// The timer's left edge, from which both sides are placed.
	const float M = Frame.Width * 0.5f - TimerWidth * 0.5f;
	const float Top = BarTop * S;
	const float BarY = (BarCentre - BarThickness * 0.5f) * S;
	const FLinearColor BarBack = QIRNHudColors::HudWhite.CopyWithNewOpacity(BarBackAlpha);

	const FSlateFontInfo NumberFont = BoldFont(30.0f, 40);
	const FSlateFontInfo LabelFont = BoldFont(12.0f, 160);
	// Takes the block's left edge and centres the number and the team's name in it. The name hangs
	// from the measured number, so it follows a change of font size.
	const auto ScoreBlockAt = [&](float Left, int32 Score, int32 Team, const FLinearColor& Colour)
	{
		const float Centre = Left + ScoreBlock * 0.5f * S;
		const FVector2D Number = Painter.TextCentred(FString::FromInt(Score), Centre, Top, NumberFont, Colour, true);
		Painter.TextCentred(QIRNRules::GetTeamName(Team, true), Centre, Top + LabelDrop * static_cast<float>(Number.Y), LabelFont, Muted(), true);
	};
	// A score of 30 with a limit of 75 fills 0.4 of the bar, 44 of 110 units. Scores beyond the
	// limit stop at the full width and negative ones at 0.
	const auto Filled = [&](int32 Score) { return ScoreBar * S * static_cast<float>(FMath::Clamp(Score / Limit, 0.0, 1.0)); };

	const int32 MyScore = Bound.TeamScores[Mine];
	const int32 TheirScore = Bound.TeamScores[Theirs];
	// Adds up the left side, 12 + 110 + 12 + 92 = 226 units from the timer to the block's outer
	// edge.
	ScoreBlockAt(M - (BarGap + ScoreBar + BarGap + ScoreBlock) * S, MyScore, Mine, QIRNHudColors::HudAlly);

	// Both bars grow outwards from the timer.
	const float MyBarRight = M - BarGap * S;
	Painter.FillRect(FVector2D(MyBarRight - ScoreBar * S, BarY), FVector2D(ScoreBar * S, BarThickness * S), BarBack);
	if (Filled(MyScore) > 0.0f)
	{
		// Anchored at the bar's right end, so the left edge moves away from the timer as the score
		// rises.
		Painter.FillRect(FVector2D(MyBarRight - Filled(MyScore), BarY), FVector2D(Filled(MyScore), BarThickness * S), QIRNHudColors::HudAlly);
	}
	const float TheirBarLeft = M + TimerWidth + BarGap * S;
	Painter.FillRect(FVector2D(TheirBarLeft, BarY), FVector2D(ScoreBar * S, BarThickness * S), BarBack);
	if (Filled(TheirScore) > 0.0f)
	{
		Painter.FillRect(FVector2D(TheirBarLeft, BarY), FVector2D(Filled(TheirScore), BarThickness * S), QIRNHudColors::HudEnemy);
	}

	// Half the timer's height above the centre line, which lines the box up with the bars and the
	// text inside it.
	PaintTimer(Painter, ClockFont, FVector2D(M, (BarCentre - TimerHeight * 0.5f) * S), TimerWidth, Bound.TimeLeft);
	ScoreBlockAt(TheirBarLeft + (ScoreBar + BarGap) * S, TheirScore, Theirs, QIRNHudColors::HudEnemy);
}

// Draws a row of round chips centred under the bar, one for each flag. The outline shows the
// owner, and a capture in progress adds a blink and an arc that grows around the edge.
void UQIRNMatchHud::PaintFlagChips(const FQIRNHudPainter& Painter, const FPaintFrame& Frame) const
{
	const float S = Painter.Scale;
	const TArray<FQIRNFlagPoint>& Flags = Frame.Match.Flags;
	const int32 Mine = FMath::Clamp(Frame.Match.MyTeam, 0, 1);
	const int32 Count = Flags.Num();
	// The centre of the first chip. Three flags at scale 1 take 2 * 8 + 3 * 34 = 118, so the first
	// centre is 59 - 17 = 42 left of the middle and the others fall at 0 and 42.
	const float FirstX = Frame.Width * 0.5f - ((Count - 1) * ChipGap + Count * ChipSide) * S * 0.5f + ChipSide * 0.5f * S;
	const float Y = (BarCentre + ChipDrop) * S;
	const float Radius = ChipSide * 0.5f * S;
	const FSlateFontInfo KeyFont = BoldFont(20.0f, 40);
	for (int32 Index = 0; Index < Count; ++Index)
	{
		const FQIRNFlagPoint& Flag = Flags[Index];
		const float X = FirstX + Index * (ChipSide + ChipGap) * S;
		// A negative owner means that nobody holds the flag. Otherwise the colour depends on the
		// player's team, so the same flag looks different to each side.
		const FLinearColor Owner =
			Flag.Owner < 0 ? QIRNHudColors::HudGrey : (Flag.Owner == Mine ? QIRNHudColors::HudAlly : QIRNHudColors::HudEnemy);
		// The room's progress is held to one turn, so the arc never has more than 40 segments.
		const float Progress = std::isfinite(Flag.Progress) ? FMath::Clamp(Flag.Progress, 0.0f, 1.0f) : 0.0f;
		// Both conditions are needed: a capturer without progress has no arc to show, and progress
		// without a capturer has no colour for it.
		const bool bCaptured = Flag.Capturer >= 0 && Progress > 0.0f;
		// Dim in the second half of each period, so a quarter second bright and a quarter second
		// dim. A flag nobody is capturing stays steady.
		const float Blink = bCaptured && std::fmod(HudTime, BlinkPeriod) > BlinkPeriod * 0.5f ? BlinkDimAlpha : 1.0f;
		Painter.RoundedBox(FVector2D(X - Radius, Y - Radius), FVector2D(ChipSide * S, ChipSide * S), QIRNHudColors::HudPanel.CopyWithNewOpacity(ChipFillAlpha),
			Radius, ChipOutline * S, Owner.CopyWithNewOpacity(Owner.A * Blink));
		const FVector2D KeySize = Painter.Measure(Flag.Key, KeyFont);
		// The letter keeps the owner's colour at full strength while the outline blinks, so the
		// owner stays readable. Unowned flags use the text colour in place of the grey.
		Painter.Text(Flag.Key, FVector2D(X - KeySize.X * 0.5, Y - KeySize.Y * 0.5), KeyFont, Flag.Owner < 0 ? QIRNHudColors::HudText : Owner, false);
		if (!bCaptured)
		{
			continue;
		}
		// Half a turn gives 20 pieces; a progress of 0.01 rounds to 0 and is raised to 2.
		const int32 Segments = FMath::Max(MinArcSegments, FMath::RoundToInt(Progress * ArcSegmentsPerTurn));
		TArray<FVector2D> Arc;
		// One more point than pieces, since both ends of the arc are included.
		Arc.Reserve(Segments + 1);
		for (int32 Point = 0; Point <= Segments; ++Point)
		{
			// From the top, clockwise on screen.
			const double Angle = Progress * 2.0 * UE_DOUBLE_PI * Point / Segments - UE_DOUBLE_PI * 0.5;
			// Y grows downwards on screen, which is what turns a rising angle into a clockwise
			// sweep. A progress of 0.25 runs from the top to the rightmost point.
			Arc.Add(FVector2D(X + Radius * std::cos(Angle), Y + Radius * std::sin(Angle)));
		}
		// Follows the same circle as the chip and is drawn after it, so the capturer's colour
		// covers the owner's outline piece by piece.
		Painter.Lines(Arc, Flag.Capturer == Mine ? QIRNHudColors::HudAlly : QIRNHudColors::HudEnemy, ChipOutline * S);
	}
}

// Sets the player against the first other row of the score list. Both the player's place and the
// choice of opponent rest on the order in which BuildScoreRows leaves the rows; nothing is sorted
// here.
void UQIRNMatchHud::PaintDuelBar(const FQIRNHudPainter& Painter, const FPaintFrame& Frame) const
{
	const float S = Painter.Scale;
	TArray<FQIRNScoreRow> Rows;
	Frame.Match.BuildScoreRows(Rows);
	const int32 MyIndex = Rows.IndexOfByPredicate([](const FQIRNScoreRow& Row) { return Row.bIsMe; });
	// Points into Rows, so the array must not change before the last block is drawn. Null when the
	// player is alone.
	const FQIRNScoreRow* Leader = Rows.FindByPredicate([](const FQIRNScoreRow& Row) { return !Row.bIsMe; });

	// Half the timer, a gap and a block: 37 + 12 + 92 = 141 units left of the middle.
	const float Left = Frame.Width * 0.5f - (DuelHalfTimer + ScoreBlock + BarGap) * S;
	const float Top = BarTop * S;
	const FSlateFontInfo NumberFont = BoldFont(30.0f, 40);
	const FSlateFontInfo LabelFont = BoldFont(12.0f, 160);
	const auto Block = [&](float Centre, int32 Kills, const FString& Label, const FLinearColor& Colour)
	{
		const FVector2D Number = Painter.TextCentred(FString::FromInt(Kills), Centre, Top, NumberFont, Colour, true);
		Painter.TextCentred(Label, Centre, Top + LabelDrop * static_cast<float>(Number.Y), LabelFont, Muted(), true);
	};

	// If the player has no row yet, the block shows 0 kills and passes 0 as the place; otherwise
	// the index counts from 0 and the place from 1.
	Block(Left + ScoreBlock * 0.5f * S, MyIndex == INDEX_NONE ? 0 : Rows[MyIndex].Kills,
		FString(TEXT("YOU")) + Separator + QIRNHudFormat::Ordinal(MyIndex == INDEX_NONE ? 0 : MyIndex + 1), QIRNHudColors::HudAlly);
	const float TimerLeft = Left + (ScoreBlock + BarGap) * S;
	PaintTimer(Painter, BoldFont(22.0f, 40), FVector2D(TimerLeft, Top + DuelTimerDrop * S), DuelTimerWidth * S, Frame.Match.TimeLeft);
	// 74 + 12 + 46 puts this block's centre 95 units right of the middle, mirroring the player's
	// block 95 to the left. Cutting the name at 12 characters limits how far the label can spread.
	Block(TimerLeft + (DuelTimerWidth + BarGap + ScoreBlock * 0.5f) * S, Leader ? Leader->Kills : 0,
		Leader ? Leader->Name.Left(LeaderNameLength).ToUpper() : FString(TEXT("LEADER")), QIRNHudColors::HudEnemy);
}

// Picks two lines of text by mode, measures both, and then draws a box around them. The box has to
// wait for the texts because its width follows the longer one.
void UQIRNMatchHud::PaintObjectivePanel(const FQIRNHudPainter& Painter, const FPaintFrame& Frame) const
{
	const float S = Painter.Scale;
	const UQIRNMatch& Bound = Frame.Match;
	const FString Elapsed = QIRNHudFormat::Clock(Bound.MatchClock);
	FString First;
	FString Second;
	if (Bound.Mode.Equals(TEXT("coop"), ESearchCase::IgnoreCase))
	{
		// A co-op match can be without mission data, and a plain heading then stands in for the
		// step count.
		First = Bound.Mission ? MissionStep(Bound.Mission, TEXT("/")) : FString(TEXT("MISSION"));
		const FString Name = QIRNJson::GetString(Bound.Mission, TEXT("name"), FString());
		Second = (Name.IsEmpty() ? FString(TEXT("CO-OP MISSION")) : Name) + Separator + Elapsed;
	}
	else
	{
		First = FString::Printf(TEXT("%d INTRUDERS LEFT"), Bound.IntrudersLeft);
		Second = FString(TEXT("SECURE THE MUSEUM")) + Separator + Elapsed;
	}

	const FSlateFontInfo FirstFont = BoldFont(26.0f, 40);
	const FSlateFontInfo SecondFont = BoldFont(13.0f, 140);
	const FVector2D FirstSize = Painter.Measure(First, FirstFont);
	const FVector2D SecondSize = Painter.Measure(Second, SecondFont);
	// The padding is the total of both sides, so the longer line has 18 units on each side at
	// scale 1.
	const float PanelWidth = static_cast<float>(FMath::Max(FirstSize.X, SecondSize.X)) + PanelPadding * S;
	// Of the 12 units, PanelTextTop uses 6 above the first line, which leaves 6 below the second.
	const float PanelHeight = static_cast<float>(FirstSize.Y + SecondSize.Y) + PanelLinesPadding * S;
	const float Centre = Frame.Width * 0.5f;
	const float Top = BarTop * S;
	Painter.RoundedBox(FVector2D(Centre - PanelWidth * 0.5f, Top), FVector2D(PanelWidth, PanelHeight), QIRNHudColors::HudPanel.CopyWithNewOpacity(BoxAlpha),
		PanelRadius, 0.0f, FLinearColor::Transparent);
	Painter.TextCentred(First, Centre, Top + PanelTextTop * S, FirstFont, QIRNHudColors::HudText, true);
	Painter.TextCentred(Second, Centre, Top + PanelTextTop * S + static_cast<float>(FirstSize.Y), SecondFont, Muted(), true);
}

// Returns whether the panel was drawn. NativePaint passes the answer to PaintKillFeed, which then
// starts lower to make room for it.
bool UQIRNMatchHud::PaintMissionPanel(const FQIRNHudPainter& Painter, const FPaintFrame& Frame) const
{
	const TSharedPtr<FJsonObject>& Mission = Frame.Match.Mission;
	if (!Mission || !Frame.Match.Mode.Equals(TEXT("mission"), ESearchCase::IgnoreCase))
	{
		return false;
	}
	const float S = Painter.Scale;
	const float Left = MissionLeft * S;
	// Moves down by the measured height of each line, so the order of the blocks below is their
	// order on screen.
	float Y = MissionTop * S;
	// A line's height, measured on "X" when it is empty.
	const auto LineHeight = [&](const FString& Line, const FSlateFontInfo& Font)
	{ return static_cast<float>(Painter.Measure(Line.IsEmpty() ? FString(TEXT("X")) : Line, Font).Y); };

	const FString Step = QIRNJson::GetBool(Mission, TEXT("done")) ? FString(TEXT("MISSION COMPLETE")) : MissionStep(Mission, TEXT("OF"));
	const FSlateFontInfo StepFont = BoldFont(13.0f, 200);
	Painter.Text(Step, FVector2D(Left, Y), StepFont, QIRNHudColors::HudGold, true);
	Y += static_cast<float>(Painter.Measure(Step, StepFont).Y);

	const FString Title = QIRNJson::GetString(Mission, TEXT("title"), FString()).ToUpper();
	const FSlateFontInfo TitleFont = BoldFont(22.0f, 40);
	Painter.Text(Title, FVector2D(Left, Y), TitleFont, QIRNHudColors::HudText, true);
	// An empty title still takes a line, so the text and the bar below keep their places.
	Y += LineHeight(Title, TitleFont);

	// Kill steps carry their own progress value and show no count, while the other steps derive
	// both from got and need.
	const bool bKillStep = QIRNJson::GetString(Mission, TEXT("type"), FString()).Equals(TEXT("kill"), ESearchCase::IgnoreCase);
	const int64 Got = MissionInt(Mission, TEXT("got"));
	const int64 Need = MissionInt(Mission, TEXT("need"));
	FString Text = QIRNJson::GetString(Mission, TEXT("text"), FString());
	// Appends a count such as " (2 / 5)"; a step that needs nothing has no count to show.
	if (!bKillStep && Need > 0)
	{
		Text += FString::Printf(TEXT(" (%lld / %lld)"), static_cast<long long>(Got), static_cast<long long>(Need));
	}
	const FSlateFontInfo TextFont = RegularFont(15.0f, 20);
	Painter.Text(Text, FVector2D(Left, Y), TextFont, Muted(), true);
	Y += LineHeight(Text, TextFont) + MissionBarGap * S;

	// Testing Need keeps the division away from 0. At 2 of 5 the result is 0.4, which fills 132 of
	// the 330 units.
	const double Progress = bKillStep ? QIRNJson::GetNumber(Mission, TEXT("progress"), 0.0) : (Need > 0 ? static_cast<double>(Got) / Need : 0.0);
	Painter.FillRect(FVector2D(Left, Y), FVector2D(MissionBarWidth * S, MissionBarHeight * S), QIRNHudColors::HudWhite.CopyWithNewOpacity(MissionBarBackAlpha));
	// The clamp covers both sources, so more than was needed ends at a full bar and a negative
	// progress at an empty one.
	const float Filled = MissionBarWidth * S * static_cast<float>(FMath::Clamp(Progress, 0.0, 1.0));
	if (Filled > 0.0f)
	{
		Painter.FillRect(FVector2D(Left, Y), FVector2D(Filled, MissionBarHeight * S), QIRNHudColors::HudGold);
	}
	return true;
}
