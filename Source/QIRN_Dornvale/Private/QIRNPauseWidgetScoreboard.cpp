/*
 * Builds the pause menu's scoreboard page and fills it from the game state. BuildScoreboardPage
 * creates the objective card, the progress bar and an empty row box, and must run before
 * UpdateScoreboard. An update writes the card and bar first, then joins the ranked players'
 * figures into a text key. If the key equals ScoreKey the table is left alone, otherwise the
 * header and all rows are made anew.
 */
#include "QIRNPauseWidget.h"

#include "Blueprint/WidgetTree.h"
#include "Components/Border.h"
#include "Components/HorizontalBox.h"
#include "Components/HorizontalBoxSlot.h"
#include "Components/ScrollBox.h"
#include "Components/SizeBox.h"
#include "Components/TextBlock.h"
#include "Components/VerticalBox.h"
#include "Components/VerticalBoxSlot.h"
#include "Engine/World.h"
#include "GameFramework/PlayerController.h"
#include "QIRNGameState.h"
#include "QIRNHudFormat.h"
#include "QIRNNetLibrary.h"
#include "QIRNPlayerState.h"

namespace
{
	// Full length of the progress bar; UpdateScoreboard scales it by a fraction from 0 to 1.
	constexpr float TrackWidth = 640.0f;
	const FLinearColor Clear(0.0f, 0.0f, 0.0f, 0.0f);

	// Whole percent of shots that hit: 7 of 9 gives 77.8, shown as 78. A player who hasn't fired
	// gets 0, which also avoids dividing by zero.
	int32 AccuracyOf(const AQIRNPlayerState& Player)
	{
		return Player.ShotsFired > 0 ? FMath::RoundToInt(static_cast<float>(Player.ShotsHit) / static_cast<float>(Player.ShotsFired) * 100.0f) : 0;
	}
}

UVerticalBox* UQIRNPauseWidget::BuildScoreboardPage()
{
	UVerticalBox* Page = WidgetTree->ConstructWidget<UVerticalBox>();
	UBorder* Card = MakePanel(FLinearColor(1.0f, 1.0f, 1.0f, 0.035f), FMargin(24.0f, 18.0f, 24.0f, 20.0f), 6.0f, Clear);
	UVerticalBox* CardBox = WidgetTree->ConstructWidget<UVerticalBox>();
	Card->SetContent(CardBox);
	ObjectiveTitle = MakeText(FString(), 12, QIRNUiColors::Accent, true, 200, false);
	AddToBox(CardBox, ObjectiveTitle, 2.0f, false);
	ObjectiveValue = MakeText(FString(), 38, QIRNUiColors::Text, true, 30, false);
	AddToBox(CardBox, ObjectiveValue, 4.0f, false);
	ObjectiveSub = MakeText(FString(), 14, QIRNUiColors::Muted, false, 0, false);
	AddToBox(CardBox, ObjectiveSub, 12.0f, false);
	// MakeTrack hands back the overlay through its last argument, and AddBar needs that overlay,
	// so the track has to be made first.
	UOverlay* TrackOverlay = nullptr;
	USizeBox* Track = MakeTrack(TrackWidth, 6.0f, FLinearColor(1.0f, 1.0f, 1.0f, 0.1f), TrackOverlay);
	Progress = AddBar(TrackOverlay, QIRNUiColors::Accent, 6.0f);
	AddToBox(CardBox, Track, 0.0f, false);
	AddToBox(Page, Card, 24.0f, false);

	UScrollBox* Scroll = WidgetTree->ConstructWidget<UScrollBox>();
	ScoreRows = WidgetTree->ConstructWidget<UVerticalBox>();
	Scroll->AddChild(ScoreRows);
	AddToBox(Page, Scroll, 0.0f, true);
	return Page;
}

// Does nothing until the game state exists. On a client that can be some time after the world has
// loaded, because the game state arrives by replication.
void UQIRNPauseWidget::UpdateScoreboard()
{
	const UWorld* World = GetWorld();
	const AQIRNGameState* GameState = World ? World->GetGameState<AQIRNGameState>() : nullptr;
	if (!GameState)
	{
		return;
	}
	// Letter case doesn't matter here, and any mode text other than "pvp" is shown as the intruder
	// mode.
	const bool bPvP = GameState->Mode.Equals(TEXT("pvp"), ESearchCase::IgnoreCase);
	const float Seconds = GameState->GetMatchSeconds();
	const TArray<AQIRNPlayerState*> Ranked = GameState->GetRankedPlayers();
	float Fraction = 0.0f;
	if (bPvP)
	{
		// Takes the highest kill count over the whole list, so it doesn't depend on how the
		// players are ranked. With no players it stays 0.
		int32 Leader = 0;
		for (const AQIRNPlayerState* Player : Ranked)
		{
			Leader = FMath::Max(Leader, Player->PlayerKills);
		}
		ObjectiveTitle->SetText(FText::FromString(FString::Printf(TEXT("DEATHMATCH  \u00B7  FIRST TO %d"), GameState->PvPKillLimit)));
		ObjectiveValue->SetText(FText::FromString(FString::Printf(TEXT("%s LEFT"), *QIRNHudFormat::Timer(GameState->PvPTimeLimit - Seconds))));
		ObjectiveSub->SetText(FText::FromString(FString::Printf(TEXT("Leader has %d of %d kills"), Leader, GameState->PvPKillLimit)));
		// A limit of 0 gives an empty bar instead of a division by zero. With 12 kills of 25 the
		// fraction is 0.48, so the bar is 307.2 wide.
		Fraction = GameState->PvPKillLimit > 0 ? FMath::Clamp(static_cast<float>(Leader) / GameState->PvPKillLimit, 0.0f, 1.0f) : 0.0f;
	}
	else
	{
		ObjectiveTitle->SetText(FText::FromString(TEXT("SECURE THE MUSEUM")));
		// Max keeps the count from going below zero: 30 intruders with 12 killed leaves 18, and
		// more kills than intruders leaves 0.
		ObjectiveValue->SetText(
			FText::FromString(FString::Printf(TEXT("%d INTRUDERS LEFT"), FMath::Max(0, GameState->TotalIntruders - GameState->IntrudersKilled))));
		ObjectiveSub->SetText(FText::FromString(FString::Printf(TEXT("%d of %d neutralised  \u00B7  time %s  \u00B7  team deaths %d"), GameState->IntrudersKilled,
			GameState->TotalIntruders, *QIRNHudFormat::Timer(Seconds), GameState->TeamDeaths)));
		// The cast makes this a float division; between two integers, 12 of 30 would give 0
		// instead of 0.4.
		Fraction = GameState->TotalIntruders > 0 ? FMath::Clamp(static_cast<float>(GameState->IntrudersKilled) / GameState->TotalIntruders, 0.0f, 1.0f) : 0.0f;
	}
	Progress->SetWidthOverride(Fraction * TrackWidth);

	const APlayerController* Owner = GetOwningPlayer();
	// Stays null without an owning player, and then no row is marked as the viewer's own.
	const APlayerState* Me = Owner ? Owner->PlayerState.Get() : nullptr;
	FString Key;
	for (const AQIRNPlayerState* Player : Ranked)
	{
		// Players are added in ranked order, so a swap of places changes the key as well. Ping
		// goes in as tens of milliseconds: 36 and 44 both give 4, so small jitter doesn't rebuild
		// the table. The ping cell therefore shows the value of the last rebuild.
		Key += FString::Printf(TEXT("%s|%d|%d|%d|%d|%d;"), *Player->GetPlayerName(), Player->IntruderKills, Player->PlayerKills, Player->Deaths, AccuracyOf(*Player),
			FMath::RoundToInt(Player->GetPingInMilliseconds() * 0.1f));
	}
	if (Key.Equals(ScoreKey, ESearchCase::IgnoreCase))
	{
		return;
	}
	ScoreKey = Key;
	ScoreRows->ClearChildren();
	const int32 NetMode = UQIRNNetLibrary::GetEffectiveNetMode(World);

	UHorizontalBox* Header = WidgetTree->ConstructWidget<UHorizontalBox>();
	// A positive width puts the cell in a box of that width, while 0 lets it take the space left
	// over. Header and rows are separate boxes, so their columns line up only as long as both pass
	// the same widths in the same order.
	auto AddCell = [this](UHorizontalBox* Row, UWidget* Cell, float Width) {
		UWidget* Placed = Cell;
		if (Width > 0.0f)
		{
			USizeBox* Box = WidgetTree->ConstructWidget<USizeBox>();
			Box->SetWidthOverride(Width);
			Box->SetContent(Cell);
			Placed = Box;
		}
		UHorizontalBoxSlot* Slot = Row->AddChildToHorizontalBox(Placed);
		Slot->SetVerticalAlignment(VAlign_Center);
		if (Width <= 0.0f)
		{
			Slot->SetSize(FSlateChildSize(ESlateSizeRule::Fill));
		}
	};
	auto HeaderCell = [&](const TCHAR* Text, float Width) { AddCell(Header, MakeText(Text, 12, QIRNUiColors::Muted, true, 30, false), Width); };
	HeaderCell(TEXT("#"), 56.0f);
	HeaderCell(TEXT("GUARD"), 0.0f);
	HeaderCell(bPvP ? TEXT("KILLS") : TEXT("INTRUDERS"), 130.0f);
	HeaderCell(TEXT("DEATHS"), 110.0f);
	HeaderCell(TEXT("ACCURACY"), 120.0f);
	// The rows below make the same test; if the two differed, the columns would shift against
	// their headings.
	if (NetMode != 0)
	{
		HeaderCell(TEXT("PING"), 80.0f);
	}
	// Has the same side padding of 18 as the row panels, which keeps the headings above their
	// columns.
	UBorder* HeaderPanel = MakePanel(Clear, FMargin(18.0f, 0.0f, 18.0f, 8.0f), 0.0f, Clear);
	HeaderPanel->SetContent(Header);
	ScoreRows->AddChildToVerticalBox(HeaderPanel);

	for (int32 Index = 0; Index < Ranked.Num(); ++Index)
	{
		const AQIRNPlayerState* Player = Ranked[Index];
		const bool bMe = Player == Me;
		UHorizontalBox* Row = WidgetTree->ConstructWidget<UHorizontalBox>();
		AddCell(Row, MakeText(FString::Printf(TEXT("%d"), Index + 1), 22, Index == 0 ? QIRNUiColors::Accent : QIRNUiColors::Muted, true, 30, false), 56.0f);
		AddCell(Row, MakeText(Player->GetPlayerName() + (bMe ? TEXT("   (YOU)") : TEXT("")), 18, bMe ? QIRNUiColors::Accent : QIRNUiColors::Text, true, 30, false), 0.0f);
		// Has to show the figure that the heading above names: player kills in pvp, intruder kills
		// otherwise.
		AddCell(Row, MakeText(FString::Printf(TEXT("%d"), bPvP ? Player->PlayerKills : Player->IntruderKills), 22, QIRNUiColors::Text, true, 30, false), 130.0f);
		AddCell(Row, MakeText(FString::Printf(TEXT("%d"), Player->Deaths), 22, QIRNUiColors::Text, true, 30, false), 110.0f);
		AddCell(Row, MakeText(FString::Printf(TEXT("%d%%"), AccuracyOf(*Player)), 18, QIRNUiColors::Text, true, 30, false), 120.0f);
		if (NetMode != 0)
		{
			const APlayerController* Controller = Player->GetPlayerController();
			// On the hosting machine the local controller belongs to the host. On a client the
			// viewer's own controller is local too, so mode 3 is ruled out, or clients would see
			// HOST on their own row.
			const bool bHost = Controller && Controller->IsLocalController() && NetMode != 3;
			const FString Ping = bHost ? FString(TEXT("HOST")) : FString::Printf(TEXT("%d"), FMath::RoundToInt(Player->GetPingInMilliseconds()));
			AddCell(Row, MakeText(Ping, 15, QIRNUiColors::Muted, true, 30, false), 80.0f);
		}
		UBorder* RowPanel = bMe ? MakePanel(FLinearColor(0.10f, 0.075f, 0.02f, 0.7f), FMargin(18.0f, 10.0f, 18.0f, 10.0f), 5.0f, QIRNUiColors::Accent.CopyWithNewOpacity(0.5f))
								: MakePanel(FLinearColor(1.0f, 1.0f, 1.0f, 0.035f), FMargin(18.0f, 10.0f, 18.0f, 10.0f), 5.0f, Clear);
		RowPanel->SetContent(Row);
		ScoreRows->AddChildToVerticalBox(RowPanel)->SetPadding(FMargin(0.0f, 0.0f, 0.0f, 6.0f));
	}
}
