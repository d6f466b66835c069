// The match HUD's overlays between fights: the killcam frame, the death card with the respawn
// countdown, the countdown before the match, and the scoreboard while its key is held.
#include "QIRNHudPainter.h"
#include "QIRNMatch.h"
#include "QIRNMatchHud.h"
#include "QIRNRules.h"
#include "QIRNSoldier.h"

#include <cmath>

namespace
{
	constexpr float MutedAlpha = 0.62f;
	const FLinearColor Highlight(0.95f, 0.76f, 0.31f, 1.0f);
	const TCHAR* const Separator = TEXT(" \u00B7 ");

	// Killcam frame.
	constexpr float KillcamBar = 0.09f;
	constexpr float KillcamTitleTop = 90.0f;
	constexpr float SkipRight = 40.0f;
	constexpr float SkipLine = 0.89f;
	// Pixels.
	constexpr float SkipChipGap = 8.0f;

	// Death card.
	constexpr float CardLine = 0.84f;
	// Lower than the usual line, but still above the bottom bar, which starts at 0.91 of the
	// height.
	constexpr float CardLineKillcam = 0.87f;
	constexpr float CardAbove = 14.0f;
	constexpr float CardChipGap = 18.0f;
	constexpr float CardClassGap = 6.0f;
	constexpr float ChipSide = 24.0f;

	// Pregame.
	constexpr float PregameShade = 0.25f;
	constexpr float PregameTitleAbove = 130.0f;
	constexpr float PregameNumberGap = 10.0f;
	constexpr float PregameBeginsGap = 18.0f;

	// Scoreboard.
	constexpr int32 ScoreboardLayer = 6;
	constexpr float BoardMaxWidth = 980.0f;
	constexpr float BoardMaxShare = 0.92f;
	constexpr float BoardTop = 0.12f;
	constexpr float BoardPadding = 24.0f;
	constexpr float BoardTitleTop = 18.0f;
	constexpr float BoardColumn = 110.0f;
	constexpr float BoardRowPadding = 8.0f;
	constexpr float BoardTeamGap = 10.0f;
	// Covers the two BoardTeamGap steps taken before the team headings; change them together.
	constexpr float BoardTeamExtra = 20.0f;
	constexpr float BoardBottom = 12.0f;
	constexpr float BoardTitleBlock = 36.0f;

	FLinearColor Muted() { return QIRNHudColors::HudText.CopyWithNewOpacity(MutedAlpha); }
}

// Darkens the top and bottom 9 percent of the screen, then adds the title and the skip hint.
void UQIRNMatchHud::PaintKillcamFrame(const FQIRNHudPainter& Painter, const FPaintFrame& Frame) const
{
	const float S = Painter.Scale;
	const float W = Frame.Width;
	const float H = Frame.Height;
	Painter.FillRect(FVector2D(0.0, 0.0), FVector2D(W, KillcamBar * H), QIRNHudColors::HudBlack);
	Painter.FillRect(FVector2D(0.0, (1.0f - KillcamBar) * H), FVector2D(W, KillcamBar * H), QIRNHudColors::HudBlack);
	Painter.TextCentred(TEXT("KILLCAM"), W * 0.5f, KillcamTitleTop * S, BoldFont(30.0f, 300), QIRNHudColors::HudText, true);

	const FSlateFontInfo SkipFont = BoldFont(16.0f, 40);
	// The hint is laid out from the right: the word's measured width fixes its left edge, and the
	// key chip's width then fixes where the chip starts.
	const float SkipLeft = W - SkipRight * S - static_cast<float>(Painter.Measure(TEXT("SKIP"), SkipFont).X);
	const FString Key = Frame.bGamepad ? TEXT("A") : TEXT("SPACE");
	const FSlateFontInfo ChipFont = BoldFont(13.0f, 40);
	Painter.KeyChip(Key, FVector2D(SkipLeft - SkipChipGap - Painter.KeyChipWidth(Key, ChipFont), SkipLine * H - ChipSide * S), ChipFont);
	Painter.Text(TEXT("SKIP"), FVector2D(SkipLeft, SkipLine * H - 22.0f * S), SkipFont, Muted(), true);
}

// Draws the respawn line, then stacks the killer's lines above it. The stack starts from LineTop
// even when no countdown is shown, so it keeps its place.
void UQIRNMatchHud::PaintDeathCard(const FQIRNHudPainter& Painter, const FPaintFrame& Frame) const
{
	const float S = Painter.Scale;
	const float W = Frame.Width;
	const FSlateFontInfo LineFont = BoldFont(19.0f, 40);
	const float LineHeight = static_cast<float>(Painter.Measure(TEXT("X"), LineFont).Y);
	// The share of the height marks the bottom of the line: at height 1080 without a killcam the
	// text ends at about 907.
	const float LineTop = (Frame.bKillcamPlaying ? CardLineKillcam : CardLine) * Frame.Height - LineHeight;

	// A negative value means there is no countdown; zero is still shown.
	if (RespawnSeconds >= 0.0f)
	{
		const FString Lead = TEXT("RESPAWN IN ");
		// Rounded up, so 2.1 shows 3 and 0 appears only once the time has run out.
		const FString Seconds = FString::FromInt(FMath::CeilToInt(RespawnSeconds));
		const FString Key = Frame.bGamepad ? TEXT("Y") : TEXT("B");
		const FString Change = TEXT("CHANGE CLASS");
		const FSlateFontInfo ChipFont = BoldFont(13.0f, 40);
		const float LeadWidth = static_cast<float>(Painter.Measure(Lead, LineFont).X);
		const float SecondsWidth = static_cast<float>(Painter.Measure(Seconds, LineFont).X);
		const float ChipWidth = Painter.KeyChipWidth(Key, ChipFont);
		// The pieces are drawn one after another from the left, so the line is centred only if
		// this sum holds the same widths and gaps as the steps of X below.
		const float Total = LeadWidth + SecondsWidth +
							(bRespawnLoadouts ? CardChipGap * S + ChipWidth + CardClassGap * S + static_cast<float>(Painter.Measure(Change, LineFont).X) : 0.0f);
		float X = W * 0.5f - Total * 0.5f;
		Painter.Text(Lead, FVector2D(X, LineTop), LineFont, QIRNHudColors::HudText, true);
		X += LeadWidth;
		Painter.Text(Seconds, FVector2D(X, LineTop), LineFont, QIRNHudColors::HudGold, true);
		X += SecondsWidth;
		if (bRespawnLoadouts)
		{
			X += CardChipGap * S;
			// Centres the chip's nominal height within the text line.
			Painter.KeyChip(Key, FVector2D(X, LineTop + (LineHeight - ChipSide * S) * 0.5f), ChipFont);
			X += ChipWidth + CardClassGap * S;
			Painter.Text(Change, FVector2D(X, LineTop), LineFont, QIRNHudColors::HudText, true);
		}
	}

	// The killer's lines, stacked upwards.
	float Bottom = LineTop - CardAbove * S;
	const FSlateFontInfo NameFont = BoldFont(40.0f, 40);
	const auto LineUp = [&](const FString& Text, const FSlateFontInfo& Font, const FLinearColor& Colour)
	{
		Bottom -= static_cast<float>(Painter.TextCentred(Text, W * 0.5f, Bottom - static_cast<float>(Painter.Measure(Text, Font).Y), Font, Colour, true).Y);
	};
	// Without a killer's name there is one line, the cause of death or a general word, and no
	// weapon or health.
	if (DeathKiller.IsEmpty())
	{
		LineUp(DeathCause.IsEmpty() ? FString(TEXT("KILLED")) : DeathCause, NameFont, QIRNHudColors::HudText);
		return;
	}
	// An infinite or NaN health becomes 0, and the clamp keeps large values within range before
	// the conversion to an integer.
	const int32 KillerHp = std::isfinite(DeathKillerHp) ? FMath::RoundToInt(FMath::Clamp(DeathKillerHp, -1.0e6f, 1.0e6f)) : 0;
	LineUp(FString::Printf(TEXT("%s%s%d HP LEFT"), *DeathWeapon, Separator, KillerHp), BoldFont(17.0f, 120), Muted());
	// An ally who made the kill is shown in the plain text colour rather than the enemy's.
	LineUp(DeathKiller.ToUpper() + (bDeathKillerBot ? TEXT("  BOT") : TEXT("")), NameFont,
		bDeathKillerAlly ? QIRNHudColors::HudText : QIRNHudColors::HudEnemy);
	LineUp(TEXT("KILLED BY"), BoldFont(15.0f, 200), Muted());
}

// Shades the screen and stacks mode, map and countdown downwards; Y advances by the height that
// each TextCentred call returns, so a change in font size moves the lines below it.
void UQIRNMatchHud::PaintPregame(const FQIRNHudPainter& Painter, const FPaintFrame& Frame) const
{
	const float S = Painter.Scale;
	const float W = Frame.Width;
	const UQIRNMatch& Bound = Frame.Match;
	Painter.FillRect(FVector2D(0.0, 0.0), FVector2D(W, Frame.Height), QIRNHudColors::HudBlack.CopyWithNewOpacity(PregameShade));
	float Y = Frame.Height * 0.5f - PregameTitleAbove * S;
	Y += static_cast<float>(Painter.TextCentred(QIRNRules::GetModeName(Bound.Mode), W * 0.5f, Y, BoldFont(46.0f, 100), QIRNHudColors::HudText, true).Y);
	const FSlateFontInfo MapFont = BoldFont(20.0f, 200);
	const FString MapName = Bound.Map.IsEmpty() ? FString() : QIRNRules::GetMapName(Bound.Map);
	// An empty name still takes its line.
	Y += static_cast<float>(Painter.TextCentred(MapName, W * 0.5f, Y, MapFont, Muted(), true).Y) + PregameNumberGap * S;
	// StateEndsAt and Now must be on the same clock. Rounding up shows 4 with 3.2 seconds left; a
	// time already past shows 0, and the upper limit keeps the cast to int32 valid.
	const double Left = FMath::Clamp(std::ceil(Bound.StateEndsAt - Frame.Now), 0.0, 2147483647.0);
	Y += static_cast<float>(
		Painter.TextCentred(FString::FromInt(static_cast<int32>(Left)), W * 0.5f, Y, BoldFont(120.0f, 0), QIRNHudColors::HudText, true).Y);
	Painter.TextCentred(TEXT("MATCH BEGINS"), W * 0.5f, Y + PregameBeginsGap * S, BoldFont(16.0f, 300), QIRNHudColors::HudGold, true);
}

// Sizes the panel from the row count, draws title and column headings, then the rows: one list, or
// one block per team with the viewer's team first. Y is the running top edge that the Row helper
// moves on.
void UQIRNMatchHud::PaintScoreboard(const FQIRNHudPainter& BasePainter, const FPaintFrame& Frame) const
{
	// A copy, so raising the layer lifts the board above the base layer without changing the
	// caller's painter.
	FQIRNHudPainter Painter = BasePainter;
	Painter.Layer += ScoreboardLayer;
	const float S = Painter.Scale;
	const UQIRNMatch& Bound = Frame.Match;
	// The heading and the grouping follow the mode's kind, while the captures column follows the
	// mode itself.
	const bool bPve = Frame.ModeKind.Equals(TEXT("pve"), ESearchCase::IgnoreCase);
	const bool bTeam = Frame.ModeKind.Equals(TEXT("team"), ESearchCase::IgnoreCase);
	const bool bDom = Bound.Mode.Equals(TEXT("dom"), ESearchCase::IgnoreCase);
	TArray<FQIRNScoreRow> Rows;
	Bound.BuildScoreRows(Rows);

	const FSlateFontInfo TitleFont = BoldFont(22.0f, 40);
	const FSlateFontInfo RowFont = BoldFont(17.0f, 40);
	const FSlateFontInfo HeaderFont = BoldFont(13.0f, 140);
	// Measured from a fixed letter, so row heights do not depend on the names shown.
	const float RowHeight = static_cast<float>(Painter.Measure(TEXT("X"), RowFont).Y) + BoardRowPadding * S;
	const float TitleHeight = static_cast<float>(Painter.Measure(TEXT("X"), TitleFont).Y);
	const float Width = FMath::Min(BoardMaxWidth * S, BoardMaxShare * Frame.Width);
	const float Left = Frame.Width * 0.5f - Width * 0.5f;
	const float Top = BoardTop * Frame.Height;
	// The panel is drawn before its contents, so its height must be known in advance. Besides the
	// players it counts one heading row and, in team modes, two team rows: ten players take 13 row
	// heights. A line added below must be added here too.
	const float Height = BoardTitleBlock * S + TitleHeight + BoardRowPadding * S + (Rows.Num() + 1 + (bTeam ? 2 : 0)) * RowHeight + BoardBottom * S +
						 (bTeam ? BoardTeamExtra * S : 0.0f);
	Painter.RoundedBox(FVector2D(Left, Top), FVector2D(Width, Height), QIRNHudColors::HudPanel.CopyWithNewOpacity(0.82f), 0.0f, 1.0f,
		QIRNHudColors::HudWhite.CopyWithNewOpacity(0.08f));

	const float Inner = Left + BoardPadding * S;
	const float InnerWidth = Width - 2.0f * BoardPadding * S;
	float Y = Top + BoardTitleTop * S;
	Painter.Text(QIRNRules::GetModeName(Bound.Mode), FVector2D(Inner, Y), TitleFont, QIRNHudColors::HudText, true);
	const FString Where = (Bound.Map.IsEmpty() ? FString() : QIRNRules::GetMapName(Bound.Map)) +
						  (Bound.bPrivate ? FString(Separator) + TEXT("OFFLINE") : FString(Separator) + TEXT("CODE ") + Bound.RoomCode);
	Painter.TextRight(Where, Inner + InnerWidth, Y + 4.0f * S, BoldFont(15.0f, 40), Muted(), true);

	Y += BoardRowPadding * S + TitleHeight;
	// The order must match Values in PaintScoreRow, since headings and numbers are paired by
	// index.
	TArray<FString> Columns = {TEXT("SCORE"), bPve ? TEXT("INTRUDERS") : TEXT("KILLS"), TEXT("DEATHS"), TEXT("ASSISTS")};
	if (bDom)
	{
		Columns.Add(TEXT("CAPTURES"));
	}
	const int32 ColumnCount = Columns.Num();
	// Columns are counted back from the right edge. With four at scale 1, the last ends at the
	// edge and the first 330 units to its left; the captures column moves the others left by 110.
	const auto ColumnRight = [&](int32 Column) { return Inner + InnerWidth - (ColumnCount - 1 - Column) * BoardColumn * S; };
	Painter.Text(TEXT("NAME"), FVector2D(Inner, Y + 4.0f * S), HeaderFont, Muted(), true);
	for (int32 Column = 0; Column < ColumnCount; ++Column)
	{
		Painter.TextRight(Columns[Column], ColumnRight(Column), Y + 4.0f * S, HeaderFont, Muted(), true);
	}
	Y += RowHeight;

	// Y is captured by reference, so each call draws at the current position and leaves Y ready
	// for the next row.
	const auto Row = [&](const FQIRNScoreRow& Entry)
	{
		PaintScoreRow(Painter, Entry, Inner, InnerWidth, Y, RowHeight, bDom, ColumnRight);
		Y += RowHeight;
	};
	if (!bTeam)
	{
		for (const FQIRNScoreRow& Entry : Rows)
		{
			Row(Entry);
		}
		return;
	}
	// The clamp makes Mine and 1 - Mine valid team indices, so TeamScores is read at 0 and 1
	// whatever MyTeam holds.
	const int32 Mine = FMath::Clamp(Bound.MyTeam, 0, 1);
	for (const int32 Team : {Mine, 1 - Mine})
	{
		Y += BoardTeamGap * S;
		Painter.Text(FString::Printf(TEXT("%s%s%d"), *QIRNRules::GetTeamName(Team, false), Separator, Bound.TeamScores[Team]), FVector2D(Inner, Y),
			BoldFont(19.0f, 40), Team == Mine ? QIRNHudColors::HudAlly : QIRNHudColors::HudEnemy, true);
		Y += RowHeight;
		// Rows are filtered, not sorted, so players keep the order of BuildScoreRows within their
		// team.
		for (const FQIRNScoreRow& Entry : Rows)
		{
			if (Entry.Team == Team)
			{
				Row(Entry);
			}
		}
	}
}

// Draws one player's row at Top and leaves advancing to the caller. ColumnRight is a reference to
// the caller's function and must not be kept after the call.
void UQIRNMatchHud::PaintScoreRow(const FQIRNHudPainter& Painter, const FQIRNScoreRow& Entry, float Left, float InnerWidth, float Top, float RowHeight,
	bool bCaptures, const TFunctionRef<float(int32)>& ColumnRight) const
{
	const float S = Painter.Scale;
	const float TextAlpha = Entry.bAlive ? 1.0f : 0.55f;
	// For the dead this is 0.62 times the row's 0.55, so the tag dims in the same proportion as
	// the name.
	const float TagAlpha = Entry.bAlive ? 0.62f : 0.341f;
	const FLinearColor Text = QIRNHudColors::HudText.CopyWithNewOpacity(TextAlpha);
	Painter.FillRect(FVector2D(Left - 8.0f * S, Top), FVector2D(InnerWidth + 16.0f * S, 1.0f), QIRNHudColors::HudWhite.CopyWithNewOpacity(0.06f));
	// The highlight starts one pixel down to leave the dividing line visible, and like that line
	// reaches 8 units past the columns on both sides.
	if (Entry.bIsMe)
	{
		Painter.FillRect(FVector2D(Left - 8.0f * S, Top + 1.0f), FVector2D(InnerWidth + 16.0f * S, RowHeight - 1.0f), Highlight.CopyWithNewOpacity(0.14f));
	}
	const FLinearColor Gold = QIRNHudColors::HudGold.CopyWithNewOpacity(TextAlpha);
	// A rank of zero or less is shown as 1, so the icon name starts at rank1.
	const int32 Rank = FMath::Max(Entry.Rank, 1);
	Painter.Icon(FString::Printf(TEXT("rank%d"), Rank), FVector2D(Left + 7.0f * S, Top + RowHeight * 0.5f), 14.0f * S, Gold, 0.0f);
	const FString RankText = FString::FromInt(Rank);
	const FSlateFontInfo RankFont = BoldFont(14.0f, 40);
	Painter.Text(RankText, FVector2D(Left + 17.0f * S, Top + 6.0f * S), RankFont, Gold, true);
	const FSlateFontInfo RowFont = BoldFont(17.0f, 40);
	const FString Name = Entry.Name.ToUpper();
	// The name starts after the measured rank number, so a two-digit rank pushes it right instead
	// of overlapping.
	const float NameLeft = Left + 25.0f * S + static_cast<float>(Painter.Measure(RankText, RankFont).X);
	Painter.Text(Name, FVector2D(NameLeft, Top + 4.0f * S), RowFont, Text, true);
	const FString Tag = Entry.bBot ? TEXT("BOT") : (Entry.Platform == TEXT("app") ? TEXT("APP") : TEXT("WEB"));
	Painter.Text(Tag, FVector2D(NameLeft + Painter.Measure(Name, RowFont).X + 6.0f * S, Top + 8.0f * S), BoldFont(12.0f, 40),
		QIRNHudColors::HudText.CopyWithNewOpacity(TagAlpha), true);
	const int32 Values[] = {Entry.Score, Entry.Kills, Entry.Deaths, Entry.Assists, Entry.Captures};
	// Captures stand last in Values, so leaving them out is just a shorter loop; the count must
	// agree with the headings passed in through ColumnRight.
	for (int32 Column = 0; Column < (bCaptures ? 5 : 4); ++Column)
	{
		Painter.TextRight(FString::FromInt(Values[Column]), ColumnRight(Column), Top + 4.0f * S, RowFont, Text, true);
	}
}
