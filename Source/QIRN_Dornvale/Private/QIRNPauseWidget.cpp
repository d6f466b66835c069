/*
 * Builds and runs the pause menu: a navigation column on the left and a switcher with six pages on
 * the right. The layout is made once, in NativeOnInitialized; after that ShowPage and
 * BackToScoreboard change the page, and NativeTick keeps the highlights, focus, key hints and live
 * texts up to date. CurrentPage is what the navigation highlight and the back key go by. The menu
 * does not remove itself: CloseMenu clears the HUD's MenuOpen flag, and the overlay, which polls
 * that flag, takes the widget down and gives input back to the game.
 */
#include "QIRNPauseWidget.h"

#include "Blueprint/WidgetTree.h"
#include "Brushes/SlateColorBrush.h"
#include "Components/BackgroundBlur.h"
#include "Components/Border.h"
#include "Components/Button.h"
#include "Components/ButtonSlot.h"
#include "Components/CanvasPanel.h"
#include "Components/CanvasPanelSlot.h"
#include "Components/HorizontalBox.h"
#include "Components/HorizontalBoxSlot.h"
#include "Components/ScrollBox.h"
#include "Components/ScrollBoxSlot.h"
#include "Components/SizeBox.h"
#include "Components/Slider.h"
#include "Components/Spacer.h"
#include "Components/TextBlock.h"
#include "Components/VerticalBox.h"
#include "Components/VerticalBoxSlot.h"
#include "Components/WidgetSwitcher.h"
#include "Engine/World.h"
#include "GameFramework/PlayerController.h"
#include "InputCoreTypes.h"
#include "QIRNGameState.h"
#include "QIRNHudLibrary.h"
#include "QIRNNetLibrary.h"
#include "QIRNOnline.h"
#include "QIRNTour.h"
#include "UObject/UnrealType.h"

namespace
{
	// Indexed by EQIRNPausePage. The order must match both the enum and the order in which
	// BuildLayout adds the pages, or a page would show under another one's title.
	const TCHAR* const PageTitles[] = {TEXT("SCOREBOARD"), TEXT("INVITE FRIENDS"), TEXT("CONTROLS"), TEXT("SETTINGS"), TEXT("LEAVE MATCH"), TEXT("RESTART MATCH")};
	constexpr float RefreshPeriod = 0.5f;
	const FLinearColor DangerLabel(1.0f, 0.1559f, 0.1274f, 1.0f);

	// The controls page: action, keyboard keys and controller buttons, each list split at "|".
	struct FControlRow
	{
		const TCHAR* Action;
		const TCHAR* Keyboard;
		const TCHAR* Controller;
	};
	// Text for display; no key is bound here, so a changed binding has to be entered in this table
	// as well.
	const FControlRow ControlRows[] = {
		{TEXT("Move"), TEXT("W|A|S|D"), TEXT("L STICK")},
		{TEXT("Look"), TEXT("MOUSE"), TEXT("R STICK")},
		{TEXT("Fire"), TEXT("LEFT CLICK"), TEXT("RT")},
		{TEXT("Aim down sights"), TEXT("RIGHT CLICK"), TEXT("LT")},
		{TEXT("Sprint"), TEXT("SHIFT"), TEXT("L3")},
		{TEXT("Jump"), TEXT("SPACE"), TEXT("A")},
		{TEXT("Crouch  /  slide"), TEXT("C|CTRL"), TEXT("B")},
		{TEXT("Roll"), TEXT("V"), TEXT("LB")},
		{TEXT("Dive"), TEXT("X"), TEXT("R3")},
		{TEXT("Swap weapon"), TEXT("Q|WHEEL"), TEXT("Y")},
		{TEXT("Pause"), TEXT("ESC|TAB"), TEXT("VIEW")},
		{TEXT("Join / dismiss an invite"), TEXT("F1|F2"), TEXT("D-PAD UP|D-PAD DOWN")},
		{TEXT("Play again (host, after a match)"), TEXT("ENTER|R"), TEXT("MENU")},
	};

	// What Offsets means depends on the anchors. On an axis where the anchors span a range, the
	// two values are margins from both edges; where they meet in a point, they are a position and
	// a size.
	UCanvasPanelSlot* PlaceOnCanvas(UCanvasPanel* Canvas, UWidget* Child, const FAnchors& Anchors, const FMargin& Offsets)
	{
		UCanvasPanelSlot* Slot = Canvas->AddChildToCanvas(Child);
		Slot->SetAnchors(Anchors);
		Slot->SetOffsets(Offsets);
		return Slot;
	}

	UHorizontalBoxSlot* AddToRow(UHorizontalBox* Row, UWidget* Child, float Fill = 0.0f, const FMargin& Padding = FMargin())
	{
		UHorizontalBoxSlot* Slot = Row->AddChildToHorizontalBox(Child);
		Slot->SetVerticalAlignment(VAlign_Center);
		Slot->SetPadding(Padding);
		// A Fill of 0 leaves the slot at the size of its content; a positive value is its weight
		// in sharing out the width that is left.
		if (Fill > 0.0f)
		{
			FSlateChildSize Size(ESlateSizeRule::Fill);
			Size.Value = Fill;
			Slot->SetSize(Size);
		}
		return Slot;
	}
}

UQIRNPauseWidget::UQIRNPauseWidget(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer) {}

void UQIRNPauseWidget::NativeOnInitialized()
{
	Super::NativeOnInitialized();
	Online = UQIRNOnline::Get(this);
	// The layout comes before the subscription and the refresh, so the widgets exist by the time
	// OnChanged can reach UpdateFriendsPage.
	BuildLayout();
	if (UQIRNOnline* Services = Online.Get())
	{
		OnlineChangedHandle = Services->OnChanged.AddUObject(this, &UQIRNPauseWidget::UpdateFriendsPage);
		Services->RefreshFriends();
	}
}

void UQIRNPauseWidget::BuildLayout()
{
	UCanvasPanel* Root = WidgetTree->ConstructWidget<UCanvasPanel>();
	WidgetTree->RootWidget = Root;

	UBackgroundBlur* Blur = WidgetTree->ConstructWidget<UBackgroundBlur>();
	Blur->SetBlurStrength(9.0f);
	UBorder* Veil = WidgetTree->ConstructWidget<UBorder>();
	Veil->SetBrushColor(FLinearColor(0.0f, 0.0f, 0.01f, 0.55f));
	// The veil is the blur's content, so it is drawn over the blurred game and darkens it without
	// being blurred.
	Blur->SetContent(Veil);
	PlaceOnCanvas(Root, Blur, FAnchors(0.0f, 0.0f, 1.0f, 1.0f), FMargin(0.0f));

	UBorder* Column = WidgetTree->ConstructWidget<UBorder>();
	Column->SetBrushColor(FLinearColor(0.004f, 0.005f, 0.008f, 0.80f));
	Column->SetPadding(FMargin(84.0f, 64.0f, 56.0f, 44.0f));
	// The anchors meet on the left edge but span the height, so 560 is the column's width and the
	// zeros are its top and bottom margins.
	PlaceOnCanvas(Root, Column, FAnchors(0.0f, 0.0f, 0.0f, 1.0f), FMargin(0.0f, 0.0f, 560.0f, 0.0f));
	UVerticalBox* Left = WidgetTree->ConstructWidget<UVerticalBox>();
	Column->SetContent(Left);
	AddToBox(Left, MakeText(TEXT("VANTOREL  \u00B7  ORVANNE"), 13, QIRNUiColors::Accent, true, 300, false), 2.0f, false);
	AddToBox(Left, MakeText(TEXT("PAUSED"), 78, QIRNUiColors::Text, true, 40, false), 0.0f, false);
	ModeLine = MakeText(FString(), 15, QIRNUiColors::Muted, true, 80, true);
	AddToBox(Left, ModeLine, 40.0f, false);
	UVerticalBox* Nav = WidgetTree->ConstructWidget<UVerticalBox>();
	// -1 belongs to no page. CurrentPage is unsigned and can't equal it, so this entry lights up
	// on focus or hover alone.
	AddNavButton(Nav, TEXT("RESUME"), -1, [this]() { CloseMenu(); }, false);
	const struct
	{
		const TCHAR* Label;
		EQIRNPausePage Page;
	} PageButtons[] = {{TEXT("SCOREBOARD"), EQIRNPausePage::Scoreboard}, {TEXT("INVITE FRIENDS"), EQIRNPausePage::Friends},
		{TEXT("CONTROLS"), EQIRNPausePage::Controls}, {TEXT("SETTINGS"), EQIRNPausePage::Settings}, {TEXT("RESTART MATCH"), EQIRNPausePage::Restart},
		{TEXT("LEAVE MATCH"), EQIRNPausePage::Leave}};
	for (const auto& Button : PageButtons)
	{
		// A copy for the lambda, which outlives the local PageButtons array. The page comes from
		// the enum value and not from the position in the list, so the buttons may stand in
		// another order than the pages.
		const EQIRNPausePage Page = Button.Page;
		AddNavButton(Nav, Button.Label, static_cast<int32>(Page), [this, Page]() { ShowPage(Page); }, Page == EQIRNPausePage::Leave);
	}
	AddToBox(Left, Nav, 0.0f, false);
	AddToBox(Left, WidgetTree->ConstructWidget<USpacer>(), 0.0f, true);
	HintBar = WidgetTree->ConstructWidget<UHorizontalBox>();
	AddToBox(Left, HintBar, 0.0f, false);

	UBorder* Panel = MakePanel(FLinearColor(0.008f, 0.01f, 0.016f, 0.86f), FMargin(46.0f, 38.0f, 46.0f, 34.0f), 8.0f, FLinearColor(1.0f, 1.0f, 1.0f, 0.08f));
	// Anchored to all four sides: the left margin of 620 clears the 560 wide column by 60, and the
	// other three margins are 72.
	PlaceOnCanvas(Root, Panel, FAnchors(0.0f, 0.0f, 1.0f, 1.0f), FMargin(620.0f, 72.0f, 72.0f, 72.0f));
	UVerticalBox* Right = WidgetTree->ConstructWidget<UVerticalBox>();
	Panel->SetContent(Right);
	PageTitle = MakeText(FString(), 34, QIRNUiColors::Text, true, 80, false);
	AddToBox(Right, PageTitle, 8.0f, false);
	USizeBox* Bar = WidgetTree->ConstructWidget<USizeBox>();
	Bar->SetWidthOverride(64.0f);
	Bar->SetHeightOverride(3.0f);
	UBorder* BarFill = WidgetTree->ConstructWidget<UBorder>();
	BarFill->SetBrushColor(QIRNUiColors::Accent);
	Bar->SetContent(BarFill);
	UVerticalBoxSlot* BarSlot = Right->AddChildToVerticalBox(Bar);
	BarSlot->SetHorizontalAlignment(HAlign_Left);
	BarSlot->SetPadding(FMargin(0.0f, 0.0f, 0.0f, 26.0f));
	Pages = WidgetTree->ConstructWidget<UWidgetSwitcher>();
	// The switcher goes by child index, so these calls must stay in enum order: leave is index 4
	// and restart is index 5.
	Pages->AddChild(BuildScoreboardPage());
	Pages->AddChild(BuildFriendsPage());
	Pages->AddChild(BuildControlsPage());
	Pages->AddChild(BuildSettingsPage());
	Pages->AddChild(BuildConfirmPage(true));
	Pages->AddChild(BuildConfirmPage(false));
	AddToBox(Right, Pages, 0.0f, true);
}

// Makes one entry of the left column and records it in NavEntries, where TickNavigation finds the
// parts it restyles. Page is the page the entry lights up for, while Action is what a press does.
void UQIRNPauseWidget::AddNavButton(UVerticalBox* Box, const FString& Label, int32 Page, TFunction<void()> Action, bool bDanger)
{
	FButtonStyle Style;
	Style.SetNormal(FSlateColorBrush(FLinearColor(0.0f, 0.0f, 0.0f, 0.0f)));
	Style.SetHovered(FSlateColorBrush(FLinearColor(1.0f, 1.0f, 1.0f, 0.05f)));
	Style.SetPressed(FSlateColorBrush(FLinearColor(1.0f, 1.0f, 1.0f, 0.09f)));
	// Equal padding in both states keeps the label from moving while the button is held down.
	Style.SetNormalPadding(FMargin(0.0f));
	Style.SetPressedPadding(FMargin(0.0f));
	UButton* Button = WidgetTree->ConstructWidget<UButton>();
	Button->SetStyle(Style);

	UHorizontalBox* Row = WidgetTree->ConstructWidget<UHorizontalBox>();
	USizeBox* MarkerBox = WidgetTree->ConstructWidget<USizeBox>();
	MarkerBox->SetWidthOverride(4.0f);
	MarkerBox->SetHeightOverride(30.0f);
	UBorder* Marker = WidgetTree->ConstructWidget<UBorder>();
	Marker->SetBrush(FSlateColorBrush(bDanger ? QIRNUiColors::Bad : QIRNUiColors::Accent));
	MarkerBox->SetContent(Marker);
	AddToRow(Row, MarkerBox, 0.0f, FMargin(0.0f, 0.0f, 18.0f, 0.0f));
	UTextBlock* Text = MakeText(Label, 22, QIRNUiColors::Text, true, 140, false);
	AddToRow(Row, Text);
	UButtonSlot* Content = Cast<UButtonSlot>(Button->SetContent(Row));
	Content->SetPadding(FMargin(0.0f, 9.0f, 12.0f, 9.0f));
	Content->SetHorizontalAlignment(HAlign_Left);

	BindAction(Button, MoveTemp(Action));
	Box->AddChildToVerticalBox(Button)->SetPadding(FMargin(0.0f, 0.0f, 0.0f, 4.0f));
	NavEntries.Add(FQIRNNavEntry{Button, Marker, Text, Page, bDanger});
	// These widgets are kept because UpdateHeader renames the friends label and hides the restart
	// button as the net mode requires. It uses them without a null check, so both entries must be
	// made before it first runs.
	if (Page == static_cast<int32>(EQIRNPausePage::Friends))
	{
		FriendsNavLabel = Text;
	}
	else if (Page == static_cast<int32>(EQIRNPausePage::Restart))
	{
		RestartNav = Button;
	}
	else if (Page == -1 && !ResumeButton)
	{
		ResumeButton = Button;
	}
}

void UQIRNPauseWidget::CloseMenu()
{
	UUserWidget* Hud = TemplateHud.Get();
	if (!Hud)
	{
		return;
	}
	// Clearing the flag is the whole job here. On its next tick the overlay sees the change,
	// removes this widget, lifts a solo pause and restores the game's input mode.
	if (const FBoolProperty* MenuOpen = CastField<FBoolProperty>(Hud->GetClass()->FindPropertyByName(TEXT("MenuOpen"))))
	{
		MenuOpen->SetPropertyValue_InContainer(Hud, false);
	}
}

void UQIRNPauseWidget::ShowPage(EQIRNPausePage Page)
{
	const int32 Index = static_cast<int32>(Page);
	CurrentPage = static_cast<uint8>(Page);
	// The page is switched before focus is set below, because a widget on a page that is not
	// showing can't take focus.
	Pages->SetActiveWidgetIndex(Index);
	const UWorld* World = GetWorld();
	const bool bFriendsTitle = Page == EQIRNPausePage::Friends && (!World || UQIRNNetLibrary::GetEffectiveNetMode(World) == 3);
	PageTitle->SetText(FText::FromString(bFriendsTitle ? TEXT("FRIENDS") : PageTitles[Index]));
	// These pages have a main control to start from. On the others focus stays where it was,
	// usually on the navigation button just pressed.
	if (Page == EQIRNPausePage::Settings)
	{
		VolumeSlider->SetKeyboardFocus();
	}
	else if (Page == EQIRNPausePage::Leave)
	{
		LeaveConfirmButton->SetKeyboardFocus();
	}
	else if (Page == EQIRNPausePage::Restart)
	{
		RestartConfirmButton->SetKeyboardFocus();
	}
	FriendsKey.Empty();
	UpdateFriendsPage();
}

// Differs from ShowPage with the scoreboard in that it also moves focus to RESUME. It serves both
// as the starting state and as the way back from a confirm page.
void UQIRNPauseWidget::BackToScoreboard()
{
	CurrentPage = static_cast<uint8>(EQIRNPausePage::Scoreboard);
	Pages->SetActiveWidgetIndex(0);
	PageTitle->SetText(FText::FromString(PageTitles[0]));
	FriendsKey.Empty();
	UpdateFriendsPage();
	ResumeButton->SetKeyboardFocus();
}

void UQIRNPauseWidget::NativeConstruct()
{
	Super::NativeConstruct();
	// The overlay gives focus to this widget itself when it opens the menu, which works only if
	// the widget accepts focus.
	SetIsFocusable(true);
	BackToScoreboard();
	UpdateHeader();
	UpdateScoreboard();
	UpdateFriendsPage();
}

void UQIRNPauseWidget::NativeDestruct()
{
	QIRNTour::CancelKeyCapture();
	if (UQIRNOnline* Services = Online.Get())
	{
		Services->OnChanged.Remove(OnlineChangedHandle);
	}
	Super::NativeDestruct();
}

void UQIRNPauseWidget::NativeTick(const FGeometry& MyGeometry, float InDeltaTime)
{
	Super::NativeTick(MyGeometry, InDeltaTime);
	TickNavigation();
	// Focus on the menu itself does not count as a descendant, so this moves it on to RESUME after
	// opening. It also catches focus lost with a page, as when CANCEL switches its own page away.
	// Without it a controller would have no button to start from.
	if (!HasFocusedDescendants() && ResumeButton)
	{
		ResumeButton->SetKeyboardFocus();
	}
	TickHintBar();
	// Widget time goes on while the world is paused, so this also counts down in a solo game. The
	// timer is set back to the full period, so a long frame causes one refresh and not several.
	RefreshTimer -= InDeltaTime;
	if (RefreshTimer <= 0.0f)
	{
		RefreshTimer = RefreshPeriod;
		UpdateHeader();
		UpdateScoreboard();
	}
}

void UQIRNPauseWidget::TickNavigation()
{
	for (const FQIRNNavEntry& Entry : NavEntries)
	{
		UButton* Button = Entry.Button.Get();
		if (!Button)
		{
			continue;
		}
		// Active means focused or hovered, lit also covers the page being shown. With SETTINGS
		// open and focus on RESUME, RESUME gets a full marker and moves 6 units, while SETTINGS
		// keeps a marker at 0.55 and stays in place.
		const bool bActive = Button->HasKeyboardFocus() || Button->IsHovered();
		const bool bLit = bActive || Entry.Page == static_cast<int32>(CurrentPage);
		if (UBorder* Marker = Entry.Marker.Get())
		{
			// Hidden still takes up space where Collapsed would not, so the label keeps its place
			// when the marker goes.
			Marker->SetVisibility(bLit ? ESlateVisibility::HitTestInvisible : ESlateVisibility::Hidden);
			// This tint multiplies the brush colour set in AddNavButton, so white keeps the accent
			// or danger colour and changes its opacity alone.
			Marker->SetBrushColor(FLinearColor(1.0f, 1.0f, 1.0f, bActive ? 1.0f : 0.55f));
		}
		if (UTextBlock* Label = Entry.Label.Get())
		{
			const FLinearColor Color = Entry.bDanger ? DangerLabel.CopyWithNewOpacity(bLit ? 1.0f : 0.75f) : (bLit ? QIRNUiColors::Accent : QIRNUiColors::Text);
			Label->SetColorAndOpacity(FSlateColor(Color));
			Label->SetRenderTranslation(bActive ? FVector2D(6.0, 0.0) : FVector2D::ZeroVector);
		}
	}
}

void UQIRNPauseWidget::TickHintBar()
{
	const bool bGamepad = UQIRNHudLibrary::IsUsingGamepad();
	// The child count covers the first call, when the device may already equal the flag although
	// no hints have been made. After that the bar is rebuilt only when the device changes.
	if (bGamepad == bGamepadHints && HintBar->GetChildrenCount() > 0)
	{
		return;
	}
	bGamepadHints = bGamepad;
	HintBar->ClearChildren();
	AddToRow(HintBar, MakeKeyChip(bGamepad ? TEXT("A") : TEXT("ENTER"), 13));
	AddToRow(HintBar, MakeText(TEXT("SELECT"), 13, QIRNUiColors::Muted, true, 100, false), 0.0f, FMargin(8.0f, 0.0f, 24.0f, 0.0f));
	AddToRow(HintBar, MakeKeyChip(bGamepad ? TEXT("B") : TEXT("ESC"), 13));
	AddToRow(HintBar, MakeText(TEXT("BACK / RESUME"), 13, QIRNUiColors::Muted, true, 100, false), 0.0f, FMargin(8.0f, 0.0f, 24.0f, 0.0f));
}

FReply UQIRNPauseWidget::NativeOnKeyDown(const FGeometry& InGeometry, const FKeyEvent& InKeyEvent)
{
	const FKey Key = InKeyEvent.GetKey();
	if (Key == EKeys::Escape || Key == EKeys::Gamepad_FaceButton_Right)
	{
		const EQIRNPausePage Page = static_cast<EQIRNPausePage>(CurrentPage);
		// Back from a confirm page cancels the question; from the other pages it resumes the game.
		if (Page == EQIRNPausePage::Leave || Page == EQIRNPausePage::Restart)
		{
			BackToScoreboard();
		}
		else
		{
			CloseMenu();
		}
		return FReply::Handled();
	}
	// Unlike the keys above, these close the menu from a confirm page as well.
	if (Key == EKeys::Tab || Key == EKeys::Gamepad_Special_Left || Key == EKeys::Gamepad_Special_Right)
	{
		CloseMenu();
		return FReply::Handled();
	}
	return Super::NativeOnKeyDown(InGeometry, InKeyEvent);
}

// Writes the texts that depend on the net mode: 0 is solo, 2 is hosting and 3 is joined to someone
// else's game. It runs on a timer as well as at the start, so a join code or player that arrives
// while the menu is open shows up within about half a second.
void UQIRNPauseWidget::UpdateHeader()
{
	const UWorld* World = GetWorld();
	const int32 NetMode = World ? UQIRNNetLibrary::GetEffectiveNetMode(World) : 0;
	// Null when the world has no game state or one of another class; the label then comes from the
	// net mode alone and the player count is left out.
	const AQIRNGameState* GameState = World ? World->GetGameState<AQIRNGameState>() : nullptr;
	const UQIRNOnline* Services = Online.Get();

	const TCHAR* ModeLabel = (GameState && GameState->Mode.Equals(TEXT("pvp"), ESearchCase::IgnoreCase)) ? TEXT("DEATHMATCH") : (NetMode == 0 ? TEXT("SOLO") : TEXT("CO-OP"));
	FString Status;
	if (NetMode == 0)
	{
		Status = TEXT("GAME PAUSED");
	}
	else if (NetMode == 3)
	{
		Status = TEXT("IN A FRIEND'S GAME");
	}
	else if (Services && !Services->HostJoinCode.IsEmpty())
	{
		Status = FString::Printf(TEXT("HOSTING  \u00B7  CODE %s"), *Services->HostJoinCode);
	}
	else
	{
		Status = TEXT("HOSTING ON YOUR NETWORK");
	}
	const FString Players = GameState && GameState->PlayerArray.Num() > 1 ? FString::Printf(TEXT("  \u00B7  %d PLAYERS"), GameState->PlayerArray.Num()) : FString();
	// A hosted pvp match with code ABCD and three players reads "DEATHMATCH · HOSTING · CODE ABCD
	// · 3 PLAYERS"; a lone player gets no count.
	ModeLine->SetText(FText::FromString(FString::Printf(TEXT("%s  \u00B7  %s%s"), ModeLabel, *Status, *Players)));

	// A joined player gets no restart entry; the host and a solo player do.
	RestartNav->SetVisibility(!World || NetMode == 3 ? ESlateVisibility::Collapsed : ESlateVisibility::Visible);
	FriendsNavLabel->SetText(FText::FromString(World && NetMode != 3 && NetMode != 0 ? TEXT("INVITE FRIENDS") : TEXT("FRIENDS")));
	const TCHAR* Note = NetMode == 2 ? TEXT("You're the host: everyone in your game will be sent back to their menu too.")
		: NetMode == 3			   ? TEXT("The match keeps going without you. You can rejoin with the join code or an invite.")
								   : TEXT("This run won't count towards your stats.");
	LeaveNote->SetText(FText::FromString(Note));
}

// Makes both confirm pages from one layout. The pages differ in their texts, in what Confirm is
// told, and in the member that keeps the confirm button so that ShowPage can focus it.
UVerticalBox* UQIRNPauseWidget::BuildConfirmPage(bool bLeave)
{
	UVerticalBox* Page = WidgetTree->ConstructWidget<UVerticalBox>();
	const TCHAR* Question = bLeave ? TEXT("Leave this match and go back to the main menu?") : TEXT("Start the match over from the beginning?");
	AddToBox(Page, MakeText(Question, 24, QIRNUiColors::Text, true, 0, true), 10.0f, false);
	UTextBlock* Note = MakeText(FString(), 16, QIRNUiColors::Muted, false, 0, true);
	AddToBox(Page, Note, 30.0f, false);
	if (bLeave)
	{
		// Left empty here because the wording depends on the net mode; UpdateHeader fills it in.
		// The restart note is the same for everyone and is set at once.
		LeaveNote = Note;
	}
	else
	{
		Note->SetText(FText::FromString(TEXT("Everyone in the match starts again with fresh stats. The current match isn't saved to anyone's dashboard.")));
	}
	UHorizontalBox* Buttons = WidgetTree->ConstructWidget<UHorizontalBox>();
	UButton* ConfirmButton = MakeButton(bLeave ? TEXT("LEAVE MATCH") : TEXT("RESTART"), EQIRNButtonStyle::Primary, [this, bLeave]() { Confirm(bLeave); });
	Buttons->AddChildToHorizontalBox(ConfirmButton);
	Buttons->AddChildToHorizontalBox(MakeButton(TEXT("CANCEL"), EQIRNButtonStyle::Normal, [this]() { ShowPage(EQIRNPausePage::Scoreboard); }))
		->SetPadding(FMargin(12.0f, 0.0f, 0.0f, 0.0f));
	AddToBox(Page, Buttons, 0.0f, false);
	(bLeave ? LeaveConfirmButton : RestartConfirmButton) = ConfirmButton;
	return Page;
}

void UQIRNPauseWidget::Confirm(bool bLeave)
{
	UWorld* World = GetWorld();
	APlayerController* Player = GetOwningPlayer();
	// The overlay pauses a solo game when it opens the menu. The pause is lifted first, so that
	// the restart or the way out does not begin in a paused world.
	if (World && World->IsPaused() && Player)
	{
		Player->SetPause(false);
	}
	if (!bLeave)
	{
		UQIRNNetLibrary::RestartMatch(this);
	}
	else if (UQIRNOnline* Services = Online.Get())
	{
		Services->LeaveToMenu();
	}
	else
	{
		// The way out when the online object is gone; otherwise leaving goes through it.
		UQIRNNetLibrary::LeaveToMenu(this);
	}
}

UVerticalBox* UQIRNPauseWidget::BuildControlsPage()
{
	UVerticalBox* Page = WidgetTree->ConstructWidget<UVerticalBox>();
	// Read once, so the highlighted column shows the device in use when the menu was opened. The
	// overlay creates a new menu for each opening, which brings it up to date.
	const bool bGamepad = UQIRNHudLibrary::IsUsingGamepad();
	UHorizontalBox* Header = WidgetTree->ConstructWidget<UHorizontalBox>();
	// The weights 1.1, 1.0 and 0.8 add up to 2.9, so the action column gets about 38% of the
	// width, the keyboard 34% and the controller 28%. The rows below use the same weights and must
	// change along with these.
	AddToRow(Header, MakeText(TEXT("ACTION"), 12, QIRNUiColors::Muted, true, 200, false), 1.1f);
	AddToRow(Header, MakeText(TEXT("KEYBOARD & MOUSE"), 12, bGamepad ? QIRNUiColors::Muted : QIRNUiColors::Accent, true, 200, false), 1.0f);
	AddToRow(Header, MakeText(TEXT("CONTROLLER"), 12, bGamepad ? QIRNUiColors::Accent : QIRNUiColors::Muted, true, 200, false), 0.8f);
	AddToBox(Page, Header, 10.0f, false);

	UScrollBox* Scroll = WidgetTree->ConstructWidget<UScrollBox>();
	UVerticalBox* Rows = WidgetTree->ConstructWidget<UVerticalBox>();
	Scroll->AddChild(Rows);
	int32 Number = 0;
	for (const FControlRow& Control : ControlRows)
	{
		++Number;
		UHorizontalBox* Row = WidgetTree->ConstructWidget<UHorizontalBox>();
		AddToRow(Row, MakeText(Control.Action, 16, QIRNUiColors::Text, true, 20, false), 1.1f);
		for (const TPair<const TCHAR*, float> Cell : {TPair<const TCHAR*, float>(Control.Keyboard, 1.0f), TPair<const TCHAR*, float>(Control.Controller, 0.8f)})
		{
			UHorizontalBox* Chips = WidgetTree->ConstructWidget<UHorizontalBox>();
			TArray<FString> Parts;
			// "C|CTRL" becomes two chips, C and CTRL, while "L STICK" has no bar and stays one
			// chip.
			FString(Cell.Key).ParseIntoArray(Parts, TEXT("|"), true);
			for (const FString& Part : Parts)
			{
				AddToRow(Chips, MakeKeyChip(Part, 13), 0.0f, FMargin(0.0f, 0.0f, 6.0f, 0.0f));
			}
			AddToRow(Row, Chips, Cell.Value);
		}
		// Counting starts at 1, so odd rows get a faint stripe. Even rows get a clear panel with
		// the same padding, which keeps their columns in line with the striped ones.
		UBorder* Stripe = MakePanel(FLinearColor(1.0f, 1.0f, 1.0f, Number % 2 == 1 ? 0.03f : 0.0f), FMargin(14.0f, 8.0f, 14.0f, 8.0f), 4.0f, FLinearColor(0.0f, 0.0f, 0.0f, 0.0f));
		Stripe->SetContent(Row);
		AddToBox(Rows, Stripe, 0.0f, false);
	}
	AddToBox(Page, Scroll, 0.0f, true);
	return Page;
}
