/*
 * Fills the HUD's status, scoreboard, prompt and end-of-match panels from the game state and the
 * player states. The scoreboard and the prompt list condense their content into a signature string
 * and rebuild their widgets just when it changes, while the objective texts are set on each call
 * that finds a game state. The prompt list also leaves behind arrays that share one index per row,
 * which the highlight pass then uses to animate icons and labels. The end panel acts on the change
 * of the match-over flag alone and stores it in bEndShown, which the crosshair and the down panel
 * also read.
 */
#include "QIRNHudWidget.h"

#include "Blueprint/WidgetTree.h"
#include "Components/Border.h"
#include "Components/HorizontalBox.h"
#include "Components/HorizontalBoxSlot.h"
#include "Components/Image.h"
#include "Components/SizeBox.h"
#include "Components/TextBlock.h"
#include "Components/VerticalBox.h"
#include "Components/VerticalBoxSlot.h"
#include "Engine/Texture2D.h"
#include "Engine/World.h"
#include "GameFramework/PlayerController.h"
#include "QIRNGameState.h"
#include "QIRNHudFormat.h"
#include "QIRNNetLibrary.h"
#include "QIRNOnline.h"
#include "QIRNPlayerState.h"
#include "QIRNWeaponInput.h"

namespace
{
	// Width of the objective bar at full progress; UpdateStatus scales it by a share from 0 to 1.
	constexpr float ObjectiveTrackWidth = 380.0f;
	// These two follow the engine's ENetMode order, where NM_ListenServer is 2 and NM_Client is 3.
	constexpr int32 NetModeListenServer = 2;
	constexpr int32 NetModeClient = 3;
	constexpr int32 ScoreNameChars = 16;
	// Press feedback of a prompt row: rates in and out, and how far the icon sinks, shrinks and darkens.
	constexpr float PressRate = 40.0f;
	constexpr float ReleaseRate = 18.0f;
	constexpr float PressSink = 3.0f;
	constexpr float PressShrink = 0.14f;
	constexpr float PressDarken = 0.35f;

	// Gives null without a world and also when the game state is of another class, so callers need
	// just one check.
	AQIRNGameState* GameStateOf(const UWorld* World) { return World ? World->GetGameState<AQIRNGameState>() : nullptr; }

	// The cast gives null for a player state of another class, which callers treat as having no
	// statistics.
	AQIRNPlayerState* StatisticsOf(const APlayerController* Player) { return Player ? Cast<AQIRNPlayerState>(Player->PlayerState) : nullptr; }
}

// Works in two halves: the objective texts and bar, which depend on the match mode, then the
// network chip. Without a game state it returns early and leaves both as they were.
void UQIRNHudWidget::UpdateStatus()
{
	const UWorld* World = GetWorld();
	const AQIRNGameState* State = GameStateOf(World);
	if (!State)
	{
		return;
	}
	const float Seconds = State->GetMatchSeconds();
	float Progress = 0.0f;
	if (!State->IsPvP())
	{
		ObjKicker->SetText(FText::FromString(TEXT("SECURE THE MUSEUM")));
		// The floor of 0 keeps the count from going negative if kills exceed the total: 12 killed
		// of 10 shows 0.
		ObjMain->SetText(FText::FromString(FString::Printf(TEXT("%d  INTRUDERS LEFT"), FMath::Max(State->TotalIntruders - State->IntrudersKilled, 0))));
		ObjSub->SetText(FText::FromString(FString::Printf(TEXT("TIME %s   \u00B7   %s %d"), *QIRNHudFormat::Timer(Seconds),
			State->PlayerArray.Num() > 1 ? TEXT("TEAM DEATHS") : TEXT("DEATHS"), State->TeamDeaths)));
		// Guards the division. With a total of 0, Progress stays 0 and the bar is empty.
		if (State->TotalIntruders >= 1)
		{
			Progress = FMath::Clamp(static_cast<float>(State->IntrudersKilled) / static_cast<float>(State->TotalIntruders), 0.0f, 1.0f);
		}
	}
	else
	{
		// Starting at 0 means that an empty ranking still prints "LEADER 0".
		int32 Leader = 0;
		for (const AQIRNPlayerState* Ranked : State->GetRankedPlayers())
		{
			Leader = FMath::Max(Leader, Ranked->PlayerKills);
		}
		const AQIRNPlayerState* Mine = StatisticsOf(GetOwningPlayer());
		const int32 Kills = Mine ? Mine->PlayerKills : 0;
		ObjKicker->SetText(FText::FromString(FString::Printf(TEXT("DEATHMATCH  \u00B7  FIRST TO %d"), State->PvPKillLimit)));
		ObjMain->SetText(FText::FromString(FString::Printf(TEXT("%d  KILLS"), Kills)));
		ObjSub->SetText(FText::FromString(FString::Printf(TEXT("LEADER %d   \u00B7   %s LEFT   \u00B7   DEATHS %d"), Leader,
			*QIRNHudFormat::Timer(State->PvPTimeLimit - Seconds), Mine ? Mine->Deaths : 0)));
		if (State->PvPKillLimit >= 1)
		{
			// Own kills drive the bar, not the leader's: 5 kills with a limit of 20 give 0.25, a
			// bar 95 units wide.
			Progress = FMath::Clamp(static_cast<float>(Kills) / static_cast<float>(State->PvPKillLimit), 0.0f, 1.0f);
		}
	}
	ObjBar->SetWidthOverride(Progress * ObjectiveTrackWidth);

	// An empty Chip is the signal to hide the box below, so a mode that is neither listen server
	// nor client shows nothing.
	FString Chip;
	const int32 NetMode = UQIRNNetLibrary::GetEffectiveNetMode(World);
	if (NetMode == NetModeListenServer)
	{
		const UQIRNOnline* Online = UQIRNOnline::Get(this);
		// The join code appears just when there is an online object with a code; otherwise the
		// host gets the local network text.
		Chip = Online && !Online->HostJoinCode.IsEmpty()
			? FString(TEXT("HOSTING")) + FString::Printf(TEXT("  \u00B7  CODE %s  \u00B7  ESC TO INVITE"), *Online->HostJoinCode)
			: FString(TEXT("HOSTING ON YOUR NETWORK  \u00B7  ESC FOR DETAILS"));
	}
	else if (NetMode == NetModeClient)
	{
		Chip = TEXT("ONLINE");
	}
	NetChip->SetText(FText::FromString(Chip));
	NetChipBox->SetVisibility(Chip.IsEmpty() ? ESlateVisibility::Collapsed : ESlateVisibility::HitTestInvisible);
}

// Rows are created anew instead of updated, so the signature check is what keeps this from
// building widgets on each call. Anything new that a row displays has to go into the signature
// too, or changes to it will not appear.
void UQIRNHudWidget::UpdateScoreboard()
{
	const AQIRNGameState* State = GameStateOf(GetWorld());
	const TArray<AQIRNPlayerState*> Ranked = State ? State->GetRankedPlayers() : TArray<AQIRNPlayerState*>();
	const bool bPvP = State && State->IsPvP();
	const APlayerController* Player = GetOwningPlayer();
	const APlayerState* Me = Player ? Player->PlayerState.Get() : nullptr;
	// One choice of score for both the signature and the rows, so the two cannot disagree about
	// which kill count matters.
	auto ScoreOf = [bPvP](const AQIRNPlayerState* Ranked) { return bPvP ? Ranked->PlayerKills : Ranked->IntruderKills; };

	// One record per player in rank order, for example "Ann|3|1;Bob|2|4;". Two players swapping
	// places therefore also changes it and causes a rebuild.
	FString Signature;
	for (const AQIRNPlayerState* Entry : Ranked)
	{
		Signature += FString::Printf(TEXT("%s|%d|%d;"), *Entry->GetPlayerName(), ScoreOf(Entry), Entry->Deaths);
	}
	// Set before the early return, so it is applied even when the rows stay. A single player has
	// nobody to be compared with, so the panel needs at least two.
	ScorePanel->SetVisibility(Ranked.Num() < 2 ? ESlateVisibility::Collapsed : ESlateVisibility::HitTestInvisible);
	if (Signature.Equals(ScoreSignature, ESearchCase::IgnoreCase))
	{
		return;
	}
	ScoreSignature = Signature;
	ScoreBox->ClearChildren();

	// Each row is a separate horizontal box, so columns line up just because header and rows use
	// the same fixed widths, 190 and 64. The last column needs no cell, as nothing follows it.
	auto Cell = [this](UWidget* Content, float Width) {
		USizeBox* Box = WidgetTree->ConstructWidget<USizeBox>();
		Box->SetWidthOverride(Width);
		Box->SetContent(Content);
		return Box;
	};
	UHorizontalBox* Header = WidgetTree->ConstructWidget<UHorizontalBox>();
	Header->AddChildToHorizontalBox(Cell(MakeText(TEXT("GUARD"), 10, QIRNUiColors::Muted, true, 200, false), 190.0f));
	Header->AddChildToHorizontalBox(Cell(MakeText(bPvP ? TEXT("KILLS") : TEXT("INTR."), 10, QIRNUiColors::Muted, true, 200, false), 64.0f));
	Header->AddChildToHorizontalBox(MakeText(TEXT("DEATHS"), 10, QIRNUiColors::Muted, true, 200, false));
	ScoreBox->AddChildToVerticalBox(Header)->SetPadding(FMargin(0.0f, 0.0f, 0.0f, 4.0f));
	int32 Rank = 0;
	for (const AQIRNPlayerState* Entry : Ranked)
	{
		// Rank is the position in the list, so players with equal scores still get different
		// numbers.
		++Rank;
		// Compares objects rather than names, so the local player's row is found even if another
		// player has the same name.
		const bool bMine = Entry == Me;
		const FLinearColor& Color = bMine ? QIRNUiColors::Accent : QIRNUiColors::Text;
		UHorizontalBox* Row = WidgetTree->ConstructWidget<UHorizontalBox>();
		Row->AddChildToHorizontalBox(
			Cell(MakeText(FString::Printf(TEXT("%d   %s"), Rank, *Entry->GetPlayerName().Left(ScoreNameChars)), 14, Color, true, 20, false), 190.0f));
		Row->AddChildToHorizontalBox(Cell(MakeText(FString::FromInt(ScoreOf(Entry)), 14, Color, true, 0, false), 64.0f));
		Row->AddChildToHorizontalBox(MakeText(FString::FromInt(Entry->Deaths), 14, bMine ? QIRNUiColors::Accent : QIRNUiColors::Muted, true, 0, false));
		ScoreBox->AddChildToVerticalBox(Row)->SetPadding(FMargin(0.0f, 1.0f, 0.0f, 1.0f));
	}
}

// Must run before UpdatePromptHighlight, which relies on the arrays filled here. Row N of
// PromptBox belongs to entry N of Prompts, PromptLabels, PromptIcons and PromptPress.
void UQIRNHudWidget::UpdatePrompts()
{
	const APlayerController* Player = GetOwningPlayer();
	// Replaced on each call, even if the rows are kept: the highlight pass reads Keys and bActive,
	// and the signature covers neither of them.
	Prompts = UQIRNHudLibrary::BuildPromptList(this, Player ? Player->GetPawn() : nullptr);
	FString Signature;
	for (const FQIRNButtonPrompt& Prompt : Prompts)
	{
		// Label and icon name are what a row displays. A changed icon, say after a switch of input
		// device, thus rebuilds the rows even when the labels are equal.
		Signature += Prompt.Label + (Prompt.Icon ? Prompt.Icon->GetName() : FString()) + TEXT(";");
	}
	if (Signature.Equals(PromptSignature, ESearchCase::IgnoreCase))
	{
		return;
	}
	PromptSignature = Signature;
	PromptBox->ClearChildren();
	PromptLabels.Reset();
	PromptIcons.Reset();
	// New rows start released. The old press values belonged to rows that have just been removed.
	PromptPress.Init(0.0f, Prompts.Num());
	for (const FQIRNButtonPrompt& Prompt : Prompts)
	{
		UHorizontalBox* Row = WidgetTree->ConstructWidget<UHorizontalBox>();
		UTextBlock* Label = MakeText(Prompt.Label.ToUpper(), 13, QIRNUiColors::Text, true, 120, false);
		UHorizontalBoxSlot* LabelSlot = Row->AddChildToHorizontalBox(Label);
		LabelSlot->SetVerticalAlignment(VAlign_Center);
		LabelSlot->SetPadding(FMargin(0.0f, 0.0f, 10.0f, 0.0f));
		// The bottom margin of 3 equals PressSink, the distance that a fully pressed icon moves
		// down.
		UBorder* IconChip = MakePanel(FLinearColor(0.0f, 0.0f, 0.0f, 0.55f), FMargin(0.0f, 0.0f, 0.0f, 3.0f), 6.0f, FLinearColor(0.0f, 0.0f, 0.0f, 0.0f));
		UImage* Icon = WidgetTree->ConstructWidget<UImage>();
		if (Prompt.Icon)
		{
			Icon->SetBrushFromTexture(Prompt.Icon, false);
		}
		Icon->SetDesiredSizeOverride(FVector2D(34.0, 34.0));
		// The press scale is applied about this pivot, so the icon shrinks towards its centre.
		Icon->SetRenderTransformPivot(FVector2D(0.5, 0.5));
		IconChip->SetContent(Icon);
		Row->AddChildToHorizontalBox(IconChip)->SetVerticalAlignment(VAlign_Center);
		UVerticalBoxSlot* RowSlot = PromptBox->AddChildToVerticalBox(Row);
		RowSlot->SetHorizontalAlignment(HAlign_Right);
		RowSlot->SetPadding(FMargin(0.0f, 2.0f, 0.0f, 2.0f));
		PromptLabels.Add(Label);
		PromptIcons.Add(Icon);
	}
}

// Eases a press value per row between 0 and 1 and derives the icon's scale, shift and shade from
// it. Only render properties change, so the layout of the rows is not disturbed.
void UQIRNHudWidget::UpdatePromptHighlight(float DeltaSeconds)
{
	const APlayerController* Player = GetOwningPlayer();
	for (int32 Index = 0; Index < Prompts.Num() && Index < PromptIcons.Num(); ++Index)
	{
		const FQIRNButtonPrompt& Prompt = Prompts[Index];
		bool bHeld = false;
		for (const FKey& Key : Prompt.Keys)
		{
			// One held key of the prompt is enough, and either source may report it: the weapon
			// input helper or the player controller.
			if (Key.IsValid() && (FQIRNWeaponInput::IsKeyHeld(Key) || (Player && Player->IsInputKeyDown(Key))))
			{
				bHeld = true;
				break;
			}
		}
		if (!PromptPress.IsValidIndex(Index))
		{
			break;
		}
		// A reference, so the eased value is stored in the array and carries over to the next
		// call.
		float& Press = PromptPress[Index];
		Press = Approach(Press, bHeld ? 1.0f : 0.0f, bHeld ? PressRate : ReleaseRate, DeltaSeconds);
		if (UImage* Icon = PromptIcons[Index].Get())
		{
			// At full press the icon has scale 0.86, sits 3 units lower and has shade 0.65; at
			// half press the values are 0.93, 1.5 and 0.825.
			const double Scale = 1.0 - PressShrink * Press;
			Icon->SetRenderScale(FVector2D(Scale, Scale));
			Icon->SetRenderTranslation(FVector2D(0.0, PressSink * Press));
			const float Shade = 1.0f - PressDarken * Press;
			Icon->SetColorAndOpacity(FLinearColor(Shade, Shade, Shade, 1.0f));
		}
		if (PromptLabels.IsValidIndex(Index))
		{
			if (UTextBlock* Label = PromptLabels[Index].Get())
			{
				// The label follows the key state at once, without easing, and an active prompt
				// stays accented while its key is up.
				Label->SetColorAndOpacity(FSlateColor(bHeld || Prompt.bActive ? QIRNUiColors::Accent : QIRNUiColors::Text.CopyWithNewOpacity(0.92f)));
			}
		}
	}
}

// Does its work just on the call where the match-over state flips. Time, statistics and hints are
// therefore a snapshot of the moment the panel opens. A missing game state counts as not over,
// which closes the panel.
void UQIRNHudWidget::UpdateEndPanel()
{
	const UWorld* World = GetWorld();
	const AQIRNGameState* State = GameStateOf(World);
	const bool bOver = State && State->bMatchOver;
	if (bOver == bEndShown)
	{
		return;
	}
	bEndShown = bOver;
	EndPanel->SetVisibility(bOver ? ESlateVisibility::HitTestInvisible : ESlateVisibility::Collapsed);
	if (!bOver)
	{
		return;
	}
	// State cannot be null from here on, because bOver is true only with a valid state.
	const FString Time = QIRNHudFormat::Timer(State->GetMatchSeconds());
	const AQIRNPlayerState* Mine = StatisticsOf(GetOwningPlayer());
	const bool bPvP = State->IsPvP();
	if (!bPvP)
	{
		EndKicker->SetText(FText::FromString(TEXT("CO-OP  \u00B7  ALL CLEAR")));
		EndTitle->SetText(FText::FromString(TEXT("MUSEUM SECURED")));
		EndTitle->SetColorAndOpacity(FSlateColor(QIRNUiColors::Accent));
		EndSub->SetText(FText::FromString(FString::Printf(TEXT("All %d intruders neutralised in %s"), State->TotalIntruders, *Time)));
	}
	else
	{
		// WinnerName carries either a player's name or the word DRAW, so the result is worked out
		// by text comparison. In the title a draw takes precedence over a win.
		const bool bDraw = State->WinnerName.Equals(TEXT("DRAW"), ESearchCase::IgnoreCase);
		const bool bWon = Mine && State->WinnerName.Equals(Mine->GetPlayerName(), ESearchCase::IgnoreCase);
		EndKicker->SetText(FText::FromString(TEXT("DEATHMATCH  \u00B7  MATCH OVER")));
		EndTitle->SetText(FText::FromString(bDraw ? FString(TEXT("DRAW")) : bWon ? FString(TEXT("VICTORY")) : FString::Printf(TEXT("%s WINS"), *State->WinnerName.ToUpper())));
		EndTitle->SetColorAndOpacity(FSlateColor(bWon ? QIRNUiColors::Accent : QIRNUiColors::Text));
		EndSub->SetText(FText::FromString(FString::Printf(TEXT("Match over after %s"), *Time)));
	}

	// Empties the row first, as AddEndStat just appends and would otherwise add to the cells of
	// the previous match.
	EndStats->ClearChildren();
	if (Mine)
	{
		if (bPvP)
		{
			AddEndStat(TEXT("KILLS"), FString::FromInt(Mine->PlayerKills));
		}
		else
		{
			AddEndStat(TEXT("INTRUDERS"), FString::FromInt(Mine->IntruderKills));
		}
		AddEndStat(TEXT("DEATHS"), FString::FromInt(Mine->Deaths));
		// The accuracy is printed without scaling, so it is taken as a percentage already: 66.6
		// becomes "67%".
		AddEndStat(TEXT("ACCURACY"), FString::Printf(TEXT("%d%%"), FMath::RoundToInt(Mine->GetAccuracy())));
		if (State->PlayerArray.Num() > 1)
		{
			const TArray<AQIRNPlayerState*> Ranked = State->GetRankedPlayers();
			const int32 Found = Ranked.IndexOfByKey(Mine);
			// Turns the index into a place counted from 1: index 2 among four players gives "3 /
			// 4". A player missing from the ranking is put behind everyone in it.
			const int32 Place = Found == INDEX_NONE ? Ranked.Num() + 1 : Found + 1;
			AddEndStat(TEXT("PLACE"), FString::Printf(TEXT("%d / %d"), Place, State->PlayerArray.Num()));
		}
	}

	EndPrompt->ClearChildren();
	const bool bGamepad = UQIRNHudLibrary::IsUsingGamepad();
	auto AddHint = [this](UWidget* Widget, const FMargin& Padding, bool bCentred) {
		UHorizontalBoxSlot* HintSlot = EndPrompt->AddChildToHorizontalBox(Widget);
		HintSlot->SetPadding(Padding);
		if (bCentred)
		{
			HintSlot->SetVerticalAlignment(VAlign_Center);
		}
	};
	// A client gets the waiting text instead of the play-again key. Any other mode, standalone
	// included, gets the key, and the pause hint below is shown to both.
	if (UQIRNNetLibrary::GetEffectiveNetMode(World) == NetModeClient)
	{
		AddHint(MakeText(TEXT("WAITING FOR THE HOST TO START THE NEXT ROUND"), 15, QIRNUiColors::Muted, true, 150, false), FMargin(0.0f, 0.0f, 30.0f, 0.0f), false);
	}
	else
	{
		AddHint(MakeKeyChip(bGamepad ? TEXT("START") : TEXT("ENTER"), 15), FMargin(0.0f), true);
		AddHint(MakeText(TEXT("PLAY AGAIN"), 15, QIRNUiColors::Text, true, 150, false), FMargin(10.0f, 0.0f, 30.0f, 0.0f), false);
	}
	AddHint(MakeKeyChip(bGamepad ? TEXT("VIEW") : TEXT("ESC"), 15), FMargin(0.0f), true);
	AddHint(MakeText(TEXT("PAUSE MENU"), 15, QIRNUiColors::Text, true, 150, false), FMargin(10.0f, 0.0f, 0.0f, 0.0f), false);
}

// Appends one cell with a small label above a large value. Cells appear in the order of the calls.
void UQIRNHudWidget::AddEndStat(const FString& Label, const FString& Value)
{
	UBorder* Cell = MakePanel(FLinearColor(1.0f, 1.0f, 1.0f, 0.05f), FMargin(28.0f, 14.0f, 28.0f, 16.0f), 6.0f, FLinearColor(1.0f, 1.0f, 1.0f, 0.12f));
	UVerticalBox* Column = WidgetTree->ConstructWidget<UVerticalBox>();
	Column->AddChildToVerticalBox(MakeText(Label, 11, QIRNUiColors::Muted, true, 200, false))->SetHorizontalAlignment(HAlign_Center);
	Column->AddChildToVerticalBox(MakeText(Value, 34, QIRNUiColors::Text, true, 20, false))->SetHorizontalAlignment(HAlign_Center);
	Cell->SetContent(Column);
	EndStats->AddChildToHorizontalBox(Cell)->SetPadding(FMargin(8.0f, 0.0f, 8.0f, 0.0f));
}
