// The match HUD's end screen over everything else: the result, the podium, the player's
// statistics with the experience earned, and the PLAY AGAIN and MENU buttons, whose areas the
// paint records for the mouse.
#include "QIRNHudFormat.h"
#include "QIRNHudPainter.h"
#include "QIRNJson.h"
#include "QIRNMatch.h"
#include "QIRNMatchHud.h"
#include "QIRNRules.h"

#include <cmath>

namespace
{
	// Layers above the paint's own.
	constexpr int32 EndScreenLayer = 10;
	const FLinearColor Backdrop(0.016f, 0.02f, 0.03f, 0.72f);
	const FLinearColor DarkLabel(0.00304f, 0.00368f, 0.00518f, 1.0f);
	constexpr float MutedAlpha = 0.62f;

	constexpr float TitleGap = 6.0f;
	constexpr float SubtitleGap = 20.0f;
	// The sum of TitleGap and SubtitleGap, used when the total height is added up. Change all
	// three together.
	constexpr float TitleBlockGap = 26.0f;
	// Holds the 130 units of the tallest block and 18 units of space below it.
	constexpr float PodiumHeight = 148.0f;
	constexpr int32 PodiumPlaces = 3;
	constexpr float PodiumWidth = 174.0f;
	constexpr float PodiumGap = 26.0f;
	constexpr float PodiumFirst = 130.0f;
	constexpr float PodiumOther = 110.0f;
	constexpr float PodiumTextTop = 12.0f;
	// Pixels.
	constexpr float PodiumStripe = 3.0f;

	constexpr float PanelMaxWidth = 720.0f;
	constexpr float PanelMaxShare = 0.9f;
	// Pixels.
	constexpr float StatLinePadding = 6.0f;
	constexpr float StatTop = 14.0f;
	constexpr float StatInset = 20.0f;
	constexpr float StatPadding = 28.0f;
	constexpr float XpRow = 40.0f;
	constexpr float StatBottom = 16.0f;

	constexpr float RankGap = 6.0f;
	constexpr float RankIcon = 22.0f;
	constexpr float RankIconX = 31.0f;
	constexpr float RankNumberX = 46.0f;
	constexpr float RankBarX = 80.0f;
	constexpr float RankBarY = 7.0f;
	constexpr float RankBarHeight = 8.0f;
	// RankBarX on the left plus StatInset on the right, so the bar ends in line with the values
	// above it.
	constexpr float RankBarInsets = 100.0f;
	constexpr float RankUpGap = 14.0f;
	// The rank bar fills in 1.4 s, 0.2 s after the screen opened.
	constexpr double RankBarDelay = 0.2;
	constexpr double RankBarTime = 1.4;

	constexpr float ButtonsGap = 16.0f;
	constexpr float ButtonHeight = 48.0f;
	constexpr float ButtonPadding = 26.0f;
	constexpr float ButtonKeyGap = 8.0f;
	constexpr float ButtonChipTop = 12.0f;
	constexpr float ButtonSpacing = 12.0f;

	const TCHAR* const Separator = TEXT(" \u00B7 ");

	FLinearColor Muted() { return QIRNHudColors::HudText.CopyWithNewOpacity(MutedAlpha); }

	// A number of the "over" message as an integer, truncated and held within int32.
	int32 OverInt(const TSharedPtr<FJsonObject>& Object, const TCHAR* Key, int32 Default)
	{
		// A missing key gives Default. The clamp comes first so that the cast cannot overflow.
		const double Number = QIRNJson::GetNumber(Object, Key, Default);
		return static_cast<int32>(std::trunc(FMath::Clamp(Number, -2147483648.0, 2147483647.0)));
	}

	// The element of a JSON array to the nearest integer, held within int32; false (Out left alone)
	// when there is no such element or it is no number.
	bool ReadRounded(const TArray<TSharedPtr<FJsonValue>>& Array, int32 Index, int32& Out)
	{
		double Number = 0.0;
		if (!Array.IsValidIndex(Index) || !QIRNJson::ReadNumber(Array[Index], Number))
		{
			return false;
		}
		// Half is added after the clamp, which still fits: 2147483647.5 is floored to the largest
		// int32.
		Out = static_cast<int32>(std::floor(FMath::Clamp(Number, -2147483648.0, 2147483647.0) + 0.5));
		return true;
	}
}

void UQIRNMatchHud::PaintEndScreen(const FQIRNHudPainter& BasePainter, const FPaintFrame& Frame) const
{
	// Works on a copy, so raising the layer does not affect what the caller paints afterwards.
	FQIRNHudPainter Painter = BasePainter;
	Painter.Layer += EndScreenLayer;
	const float S = Painter.Scale;
	const float W = Frame.Width;
	const UQIRNMatch& Bound = Frame.Match;
	const TSharedPtr<FJsonObject>& Over = OverData;
	Painter.FillRect(FVector2D(0.0, 0.0), FVector2D(W, Frame.Height), Backdrop);

	TArray<FQIRNScoreRow> Rows;
	Bound.BuildScoreRows(Rows);
	// Mine, and later the entries of Podium, point into Rows, so Rows must not grow or be
	// reordered from here on. Mine is null when no row belongs to the player, and the statistics
	// then show zeros.
	const FQIRNScoreRow* Mine = Rows.FindByPredicate([](const FQIRNScoreRow& Row) { return Row.bIsMe; });

	// The result.
	const bool bWon = QIRNJson::GetBool(Over, TEXT("won"));
	const FString Winner = QIRNJson::GetString(Over, TEXT("winner"), FString()).ToUpper();
	const FString ModeName = QIRNRules::GetModeName(Bound.Mode);
	FString Title;
	FString Subtitle;
	// Tested before the mode: a positive "late" gets a neutral title without victory, defeat or
	// score.
	if (QIRNJson::GetNumber(Over, TEXT("late"), 0.0) > 0.0)
	{
		Title = TEXT("MATCH OVER");
		Subtitle = ModeName + (Winner.IsEmpty() ? FString() : Separator + Winner + TEXT(" WINS"));
	}
	else if (Frame.ModeKind.Equals(TEXT("team"), ESearchCase::IgnoreCase))
	{
		// A missing team reads as -1, which the title below shows as a draw.
		const int32 WinningTeam = OverInt(Over, TEXT("team"), -1);
		// The room's team number is held to the two teams there are.
		const int32 Team = FMath::Clamp(Bound.MyTeam, 0, 1);
		Title = Team == WinningTeam ? TEXT("VICTORY") : (WinningTeam >= 0 ? TEXT("DEFEAT") : TEXT("DRAW"));
		// The local scores serve only when the message brings no pair of its own.
		int32 Own = Bound.TeamScores[Team];
		int32 Other = Bound.TeamScores[1 - Team];
		const TArray<TSharedPtr<FJsonValue>>* Scores = QIRNJson::GetArray(Over, TEXT("ts"));
		if (Scores && Scores->Num() > 1)
		{
			// Both scores are cleared first so that local and received values never mix; an
			// element that cannot be read shows as 0.
			Own = Other = 0;
			ReadRounded(*Scores, Team, Own);
			ReadRounded(*Scores, 1 - Team, Other);
		}
		// The player's own score stands first: on team 1, scores of 3 and 5 read "5 - 3".
		Subtitle = FString::Printf(TEXT("%s%s%s%s%d - %d"), *ModeName, Separator, *QIRNRules::GetMapName(Bound.Map), Separator, Own, Other);
	}
	else if (Frame.ModeKind.Equals(TEXT("ffa"), ESearchCase::IgnoreCase))
	{
		// The distance from the start of the array is the row's index, so the place relies on the
		// order BuildScoreRows gives: the third row is place 3. Without a row it is 0.
		int32 Place = Mine ? static_cast<int32>(Mine - Rows.GetData()) + 1 : 0;
		const int32 WinnerId = OverInt(Over, TEXT("winnerId"), -1);
		if (WinnerId >= 0)
		{
			// The message's winner overrules the row order. If another player won, a local first
			// place drops to 2, so two players cannot both see a victory.
			Place = WinnerId == Bound.MyId ? 1 : FMath::Max(Place, 2);
		}
		Title = Place == 1 ? FString(TEXT("VICTORY")) : QIRNHudFormat::Ordinal(Place) + TEXT(" PLACE");
		Subtitle = ModeName + Separator + (Bound.Map.IsEmpty() ? FString(TEXT("THE WHOLE MUSEUM")) : QIRNRules::GetMapName(Bound.Map));
		if (Place != 1 && !Winner.IsEmpty())
		{
			Subtitle += Separator + Winner + TEXT(" WINS");
		}
	}
	else
	{
		// Mode kinds other than team and ffa have no opponent to compare with, so the "won" flag
		// alone decides the title.
		Title = !bWon ? TEXT("MISSION FAILED") : (Bound.Mode.Equals(TEXT("mission"), ESearchCase::IgnoreCase) ? TEXT("MISSION COMPLETE") : TEXT("MUSEUM SECURED"));
		Subtitle = ModeName + Separator + QIRNHudFormat::Clock(static_cast<float>(QIRNJson::GetNumber(Over, TEXT("time"), 0.0)));
	}
	// The title is tested as well because the team and ffa branches decide victory without looking
	// at "won".
	const FLinearColor TitleColour = Title == TEXT("VICTORY") || bWon ? QIRNHudColors::HudAlly : QIRNHudColors::HudEnemy;

	// The best three, in the room's order.
	TArray<const FQIRNScoreRow*> Podium;
	if (const TArray<TSharedPtr<FJsonValue>>* Ids = QIRNJson::GetArray(Over, TEXT("podium")))
	{
		// An id that is unreadable or matches no row is skipped without using up a place, so the
		// next one moves up.
		for (int32 Index = 0; Index < Ids->Num() && Podium.Num() < PodiumPlaces; ++Index)
		{
			int32 Id = 0;
			const FQIRNScoreRow* Row =
				ReadRounded(*Ids, Index, Id) ? Rows.FindByPredicate([Id](const FQIRNScoreRow& Candidate) { return Candidate.Id == Id; }) : nullptr;
			if (Row)
			{
				Podium.Add(Row);
			}
		}
	}

	// Everything is measured before the first text is drawn, because the top position depends on
	// the heights of the parts below it.
	const FSlateFontInfo TitleFont = BoldFont(96.0f, 100);
	const FSlateFontInfo SubtitleFont = BoldFont(22.0f, 180);
	const FSlateFontInfo StatFont = BoldFont(18.0f, 40);
	const FString SubtitleShown = Subtitle.ToUpper();
	const float TitleHeight = static_cast<float>(Painter.Measure(Title, TitleFont).Y);
	const float SubtitleHeight = static_cast<float>(Painter.Measure(SubtitleShown, SubtitleFont).Y);
	const float PodiumSpace = Podium.Num() > 0 ? PodiumHeight * S : 0.0f;
	// With a scale of 2 on a width of 1280 the limit of 1440 would not fit, so the panel takes 90
	// percent, 1152.
	const float PanelWidth = FMath::Min(PanelMaxWidth * S, PanelMaxShare * W);
	const float LineHeight = static_cast<float>(Painter.Measure(TEXT("X"), StatFont).Y) + StatLinePadding;
	const bool bShowXp = QIRNJson::GetObject(Over, TEXT("xp")).IsValid() && !Bound.bPrivate;
	// Three lines are reserved in every case: score, kills, and either the experience or the
	// offline notice. The rank row is added only when experience is shown.
	const float StatHeight = 3.0f * LineHeight + StatPadding * S + (bShowXp ? XpRow * S : 0.0f) + StatBottom * S;

	const float Top = (Frame.Height - (SubtitleHeight + TitleHeight + TitleBlockGap * S + PodiumSpace + StatHeight + ButtonHeight * S)) * 0.5f;
	Painter.TextCentred(Title, W * 0.5f, Top, TitleFont, TitleColour, true);
	Painter.TextCentred(SubtitleShown, W * 0.5f, Top + TitleHeight + TitleGap * S, SubtitleFont, Muted(), true);
	float Y = Top + TitleHeight + TitleGap * S + SubtitleHeight + SubtitleGap * S;

	if (Podium.Num() > 0)
	{
		const int32 Count = Podium.Num();
		// Three stand second, first, third.
		const int32 Order3[] = {1, 0, 2};
		// Half the width of all blocks with their gaps, left of centre: three give 3 * 174 + 2 *
		// 26 = 574, so the first starts 287 units left.
		const float FirstLeft = W * 0.5f - ((Count - 1) * PodiumGap + Count * PodiumWidth) * S * 0.5f;
		const FSlateFontInfo PlaceFont = BoldFont(30.0f, 40);
		const FSlateFontInfo NameFont = BoldFont(24.0f, 40);
		const FSlateFontInfo LineFont = BoldFont(14.0f, 40);
		for (int32 Slot = 0; Slot < Count; ++Slot)
		{
			// Slot is the position on screen and Entry the place won. One or two entries simply
			// stand in order from the left.
			const int32 Entry = Count == PodiumPlaces ? Order3[Slot] : Slot;
			const FQIRNScoreRow& Row = *Podium[Entry];
			const float Left = FirstLeft + Slot * (PodiumWidth + PodiumGap) * S;
			const float Height = (Entry == 0 ? PodiumFirst : PodiumOther) * S;
			// The lower blocks start 20 units further down, which puts every block on the same
			// bottom line.
			const float BlockTop = Y + PodiumFirst * S - Height;
			Painter.FillRect(FVector2D(Left, BlockTop), FVector2D(PodiumWidth * S, Height), QIRNHudColors::HudWhite.CopyWithNewOpacity(0.05f));
			Painter.FillRect(FVector2D(Left, BlockTop), FVector2D(PodiumWidth * S, PodiumStripe),
				Entry == 0 ? QIRNHudColors::HudGold : QIRNHudColors::HudWhite.CopyWithNewOpacity(0.25f));
			const float Centre = Left + PodiumWidth * 0.5f * S;
			float TextTop = BlockTop + PodiumTextTop * S;
			// TextCentred returns the size it drew, and its height moves the next line down.
			TextTop += static_cast<float>(Painter.TextCentred(QIRNHudFormat::Ordinal(Entry + 1), Centre, TextTop, PlaceFont, QIRNHudColors::HudGold, true).Y);
			TextTop += static_cast<float>(Painter.TextCentred(Row.Name.ToUpper(), Centre, TextTop, NameFont, QIRNHudColors::HudText, true).Y);
			Painter.TextCentred(FString::Printf(TEXT("%d SCORE%s%d K / %d D"), Row.Score, Separator, Row.Kills, Row.Deaths), Centre, TextTop, LineFont, Muted(), true);
		}
		Y += PodiumHeight * S;
	}

	// The player's statistics.
	const float PanelLeft = W * 0.5f - PanelWidth * 0.5f;
	const float PanelRight = PanelLeft + PanelWidth;
	const float PanelTop = Y;
	Painter.FillRect(FVector2D(PanelLeft, PanelTop), FVector2D(PanelWidth, StatHeight), QIRNHudColors::HudWhite.CopyWithNewOpacity(0.04f));
	Y += StatTop * S;
	// Y is captured by reference and moves with each call, so the order of the calls is the order
	// on screen.
	const auto StatLine = [&](const FString& Label, const FString& Value)
	{
		PaintStatLine(Painter, Label, Value, PanelLeft + StatInset * S, PanelRight - StatInset * S, Y, StatFont);
		Y += LineHeight;
	};
	StatLine(TEXT("SCORE"), FString::FromInt(Mine ? Mine->Score : 0));
	StatLine(Frame.ModeKind.Equals(TEXT("pve"), ESearchCase::IgnoreCase) ? TEXT("INTRUDERS / DEATHS / ASSISTS") : TEXT("KILLS / DEATHS / ASSISTS"),
		FString::Printf(TEXT("%d / %d / %d"), Mine ? Mine->Kills : 0, Mine ? Mine->Deaths : 0, Mine ? Mine->Assists : 0));
	if (bShowXp)
	{
		const TSharedPtr<FJsonObject> Xp = QIRNJson::GetObject(Over, TEXT("xp"));
		StatLine(TEXT("XP EARNED"), FString::Printf(TEXT("+%d  (%d + %d MATCH BONUS)"), OverInt(Xp, TEXT("total"), 0), OverInt(Xp, TEXT("match"), 0),
										OverInt(Xp, TEXT("bonus"), 0)));
		if (const TSharedPtr<FJsonObject> Rank = QIRNJson::GetObject(Xp, TEXT("rank")))
		{
			Y += RankGap * S;
			// Missing ranks both read as 1, so no rise is announced.
			const int32 Before = OverInt(Rank, TEXT("before"), 1);
			const int32 After = OverInt(Rank, TEXT("after"), 1);
			float Progress = 0.0f;
			// Called for Progress alone; the level it returns is not used. The limit of 9.0e15
			// keeps the value in the range where a double holds whole numbers exactly, and well
			// within int64.
			QIRNRules::LevelFromXp(static_cast<int64>(FMath::Clamp(QIRNJson::GetNumber(Rank, TEXT("xp"), 0.0), 0.0, 9.0e15)), &Progress);
			Painter.Icon(FString::Printf(TEXT("rank%d"), Before), FVector2D(PanelLeft + RankIconX * S, Y + RankIcon * 0.5f * S), RankIcon * S,
				QIRNHudColors::HudGold, 0.0f);
			Painter.Text(FString::FromInt(Before), FVector2D(PanelLeft + RankNumberX * S, Y), StatFont, QIRNHudColors::HudText, true);
			// Width taken by the rank-up text and its gap. It stays 0 without a rise, which lets
			// the bar use the whole row.
			float Kept = 0.0f;
			if (After > Before)
			{
				Kept = static_cast<float>(Painter.TextRight(FString::Printf(TEXT("RANK UP! %d"), After), PanelRight - StatInset * S, Y, StatFont,
											  QIRNHudColors::HudGold, true)
											  .X) +
					   RankUpGap * S;
			}
			// A panel of 720 at scale 1 leaves 620 for the bar, less whatever the rank-up text
			// keeps.
			const float BarWidth = PanelWidth - RankBarInsets * S - Kept;
			const FVector2D BarAt(PanelLeft + RankBarX * S, Y + RankBarY * S);
			Painter.FillRect(BarAt, FVector2D(BarWidth, RankBarHeight * S), QIRNHudColors::HudWhite.CopyWithNewOpacity(0.14f));
			const double Opened = FMath::Clamp((Frame.Now - OverSince - RankBarDelay) / RankBarTime, 0.0, 1.0);
			// A cubic ease-out, fast at first and slow at the end. Halfway, 0.9 s after the screen
			// opened, the bar shows 1 - 0.125 = 0.875 of its final length.
			const float Filled = BarWidth * FMath::Clamp(Progress, 0.0f, 1.0f) * static_cast<float>(1.0 - std::pow(1.0 - Opened, 3.0));
			if (Filled > 0.0f)
			{
				Painter.FillRect(BarAt, FVector2D(Filled, RankBarHeight * S), QIRNHudColors::HudGold);
			}
		}
	}
	else if (Bound.bPrivate)
	{
		StatLine(TEXT("OFFLINE MATCH"), TEXT("NO XP IN OFFLINE MATCHES"));
	}

	// The buttons.
	const float ButtonsTop = PanelTop + StatHeight + ButtonsGap * S;
	const FSlateFontInfo ButtonFont = BoldFont(20.0f, 120);
	const FSlateFontInfo ChipFont = BoldFont(13.0f, 40);
	// Must match the width formula and fonts in PaintEndButton, since the row is centred and MENU
	// is placed with this result before either button is drawn.
	const auto ButtonWidth = [&](const FString& Label, const FString& Key)
	{ return (ButtonPadding * 2.0f + ButtonKeyGap) * S + static_cast<float>(Painter.Measure(Label, ButtonFont).X) + Painter.KeyChipWidth(Key, ChipFont); };
	const bool bOffered = IsRestartAllowed();
	const FString PlayKey = Frame.bGamepad ? TEXT("A") : TEXT("ENTER");
	const FString MenuKey = Frame.bGamepad ? TEXT("B") : TEXT("ESC");
	const FString Waiting = TEXT("WAITING FOR THE HOST");
	const FSlateFontInfo WaitingFont = BoldFont(17.0f, 140);
	const FVector2D WaitingSize = Painter.Measure(Waiting, WaitingFont);
	// The notice takes the place of the first button when a restart is not offered, and the row is
	// centred with its width instead.
	const float FirstWidth = bOffered ? ButtonWidth(TEXT("PLAY AGAIN"), PlayKey) : static_cast<float>(WaitingSize.X);
	const float RowLeft = W * 0.5f - (FirstWidth + ButtonSpacing * S + ButtonWidth(TEXT("MENU"), MenuKey)) * 0.5f;
	if (bOffered)
	{
		// HoveredButton is 0 for PLAY AGAIN and 1 for MENU.
		PlayAgainRect = PaintEndButton(Painter, TEXT("PLAY AGAIN"), PlayKey, true, HoveredButton == 0, RowLeft, ButtonsTop);
	}
	else
	{
		Painter.Text(Waiting, FVector2D(RowLeft, ButtonsTop + (ButtonHeight * S - WaitingSize.Y) * 0.5), WaitingFont, Muted(), true);
	}
	MenuRect = PaintEndButton(Painter, TEXT("MENU"), MenuKey, false, HoveredButton == 1, RowLeft + FirstWidth + ButtonSpacing * S, ButtonsTop);
}

void UQIRNMatchHud::PaintStatLine(const FQIRNHudPainter& Painter, const FString& Label, const FString& Value, float Left, float Right, float Top,
	const FSlateFontInfo& Font) const
{
	Painter.Text(Label, FVector2D(Left, Top), Font, Muted(), true);
	Painter.TextRight(Value, Right, Top, Font, QIRNHudColors::HudText, true);
}

// Draws one button and returns the area it covers, in the painter's coordinates. Hovering changes
// only the outline, so the area stays the same under the mouse.
FSlateRect UQIRNMatchHud::PaintEndButton(const FQIRNHudPainter& Painter, const FString& Label, const FString& Key, bool bPrimary, bool bHovered, float Left,
	float Top) const
{
	const float S = Painter.Scale;
	const FSlateFontInfo Font = BoldFont(20.0f, 120);
	const FSlateFontInfo ChipFont = BoldFont(13.0f, 40);
	const FVector2D LabelSize = Painter.Measure(Label, Font);
	const float Width = (ButtonPadding * 2.0f + ButtonKeyGap) * S + static_cast<float>(LabelSize.X) + Painter.KeyChipWidth(Key, ChipFont);
	const float Height = ButtonHeight * S;
	// Hovering comes before the primary style, so either button turns gold.
	const FLinearColor Outline =
		bHovered ? QIRNHudColors::HudGold : QIRNHudColors::HudWhite.CopyWithNewOpacity(bPrimary ? 1.0f : 0.25f);
	Painter.RoundedBox(FVector2D(Left, Top), FVector2D(Width, Height), bPrimary ? QIRNHudColors::HudText : QIRNHudColors::HudWhite.CopyWithNewOpacity(0.08f),
		0.0f, bHovered ? 2.0f : 1.0f, Outline);
	Painter.Text(Label, FVector2D(Left + ButtonPadding * S, Top + (Height - LabelSize.Y) * 0.5), Font, bPrimary ? DarkLabel : QIRNHudColors::HudWhite, false);
	Painter.KeyChip(Key, FVector2D(Left + ButtonPadding * S + LabelSize.X + ButtonKeyGap * S, Top + ButtonChipTop * S), ChipFont);
	// The rectangle takes right and bottom edges, not a width and height.
	return FSlateRect(Left, Top, Left + Width, Top + Height);
}
