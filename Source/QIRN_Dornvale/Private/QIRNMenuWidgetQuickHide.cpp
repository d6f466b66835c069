// The quick-hide key: the main page's row with its key chip, and the full-screen page on which
// the player picks the key, driven by the key capture's outcomes.
#include "QIRNMenuWidget.h"

#include "Blueprint/WidgetTree.h"
#include "Components/Border.h"
#include "Components/Button.h"
#include "Components/HorizontalBox.h"
#include "Components/HorizontalBoxSlot.h"
#include "Components/SizeBox.h"
#include "Components/TextBlock.h"
#include "Components/VerticalBox.h"
#include "Components/VerticalBoxSlot.h"
#include "QIRNAudio.h"
#include "QIRNTour.h"

namespace
{
const TCHAR* PressAKey = TEXT("PRESS A KEY");
// The %s takes the label of the saved key; OnKeyCaptured and UseRecommendedKey both format it with
// exactly one string.
const TCHAR* SavedText = TEXT("Saved. Try it now: press %s - then press it again to come back.");

const FName NAME_UiOpen(TEXT("UI_Open"));
const FName NAME_UiClose(TEXT("UI_Close"));
const FName NAME_UiClick(TEXT("UI_Click"));
}

// The key chip starts empty. UpdateQuickHideKeyLabels fills it later through QhMainKey, which it
// uses without a null test, so this row must be built before that runs.
UWidget* UQIRNMenuWidget::BuildQuickHideRow()
{
	UBorder* Panel = MakePanel(FLinearColor(0.05f, 0.33f, 0.36f, 0.22f), FMargin(14.0f, 9.0f, 10.0f, 9.0f), 4.0f, FLinearColor(0.3f, 0.8f, 0.8f, 0.35f));
	UVerticalBox* Lines = WidgetTree->ConstructWidget<UVerticalBox>();
	AddToBox(Lines, MakeText(TEXT("QUICK-HIDE KEY"), 12, QIRNUiColors::Good, true, 160, false), 0.0f, false);
	AddToBox(Lines, MakeText(TEXT("One press = plain museum walkthrough"), 13, QIRNUiColors::Muted, false, 0, true), 0.0f, false);
	UBorder* Chip = MakePanel(FLinearColor(1.0f, 1.0f, 1.0f, 0.07f), FMargin(12.0f, 3.0f, 12.0f, 4.0f), 4.0f, FLinearColor(1.0f, 1.0f, 1.0f, 0.45f));
	QhMainKey = MakeText(FString(), 16, QIRNUiColors::Text, true, 40, false);
	Chip->SetContent(QhMainKey);
	Panel->SetContent(MakeRow(Lines, Chip, MakeButton(TEXT("CHANGE"), EQIRNButtonStyle::Small, [this]() { OpenQuickHidePage(); })));
	return Panel;
}

// Only builds the page and hands it back; OpenQuickHidePage shows it later through QuickHideModal.
// The widgets kept in members (QhKey, QhStatus, QhSuggest, QhOther, QhDone) are those that the
// other methods rewrite, enable or focus, while the rest stays as built here.
UWidget* UQIRNMenuWidget::BuildQuickHidePage()
{
	UBorder* Page = WidgetTree->ConstructWidget<UBorder>();
	// Black at 78% opacity, so the menu behind the page stays faintly visible.
	Page->SetBrushColor(FLinearColor(0.0f, 0.0f, 0.0f, 0.78f));
	Page->SetHorizontalAlignment(HAlign_Center);
	Page->SetVerticalAlignment(VAlign_Center);
	USizeBox* Width = WidgetTree->ConstructWidget<USizeBox>();
	Width->SetWidthOverride(760.0f);
	Page->SetContent(Width);
	// A copy of the shared colour, so that scaling its alpha leaves QIRNUiColors unchanged for
	// other users.
	FLinearColor Outline = QIRNUiColors::Accent;
	Outline.A *= 0.7f;
	UBorder* Card = MakePanel(FLinearColor(0.012f, 0.014f, 0.02f, 0.98f), FMargin(48.0f, 40.0f, 48.0f, 38.0f), 8.0f, Outline);
	Width->SetContent(Card);
	UVerticalBox* Column = WidgetTree->ConstructWidget<UVerticalBox>();
	Card->SetContent(Column);
	FLinearColor Body = QIRNUiColors::Text;
	Body.A *= 0.9f;
	AddToBox(Column, MakeText(TEXT("BEFORE YOU PLAY"), 13, QIRNUiColors::Accent, true, 300, false), 6.0f, false);
	AddToBox(Column, MakeText(TEXT("SET YOUR QUICK-HIDE KEY"), 36, QIRNUiColors::Text, true, 40, false), 16.0f, false);
	AddToBox(Column,
		MakeText(TEXT("One press turns the game into a calm museum walkthrough - no guns, no intruders, no HUD, no gunfire. Just the halls, with facts about the one you're in. You can still walk around. Press it again to jump straight back into the game."),
			17, Body, false, 0, true),
		10.0f, false);
	AddToBox(Column,
		MakeText(TEXT("In an online match you stay in the game (other players can still see you). In a solo game the intruders freeze until you switch back."), 14,
			QIRNUiColors::Muted, false, 0, true),
		26.0f, false);

	UBorder* KeyBox = MakePanel(FLinearColor(1.0f, 1.0f, 1.0f, 0.05f), FMargin(20.0f, 18.0f, 20.0f, 18.0f), 6.0f, FLinearColor(1.0f, 1.0f, 1.0f, 0.25f));
	KeyBox->SetHorizontalAlignment(HAlign_Center);
	UVerticalBox* KeyLines = WidgetTree->ConstructWidget<UVerticalBox>();
	KeyBox->SetContent(KeyLines);
	QhKey = MakeText(PressAKey, 44, QIRNUiColors::Accent, true, 120, false);
	UTextBlock* Hint = MakeText(TEXT("Press any free key, a mouse side button, or D-pad left / right on a controller"), 13, QIRNUiColors::Muted, false, 0, false);
	// Centred both inside the text block and in its slot, so the line stays in the middle when the
	// key label changes length.
	for (UTextBlock* Line : {QhKey.Get(), Hint})
	{
		Line->SetJustification(ETextJustify::Center);
		KeyLines->AddChildToVerticalBox(Line)->SetHorizontalAlignment(HAlign_Center);
	}
	AddToBox(Column, KeyBox, 12.0f, false);
	// Empty until a capture reports back or a button is refused; ShowMessage then writes the
	// outcome here.
	QhStatus = MakeText(FString(), 15, QIRNUiColors::Good, true, 0, true);
	AddToBox(Column, QhStatus, 18.0f, false);

	UHorizontalBox* Choices = WidgetTree->ConstructWidget<UHorizontalBox>();
	// The label is formatted once, while the page is built, whereas UseRecommendedKey asks for the
	// recommended key again when clicked.
	QhSuggest = MakeButton(FString::Printf(TEXT("USE THE  %s  KEY  (RECOMMENDED)"), *QIRNTour::GetKeyLabel(QIRNTour::GetRecommendedKey())), EQIRNButtonStyle::Normal,
		[this]() { UseRecommendedKey(); });
	QhOther = MakeButton(TEXT("PICK ANOTHER KEY"), EQIRNButtonStyle::Normal, [this]() { StartKeyCapture(); });
	Choices->AddChildToHorizontalBox(QhSuggest)->SetSize(FSlateChildSize(ESlateSizeRule::Automatic));
	UHorizontalBoxSlot* OtherSlot = Choices->AddChildToHorizontalBox(QhOther);
	OtherSlot->SetSize(FSlateChildSize(ESlateSizeRule::Automatic));
	OtherSlot->SetPadding(FMargin(10.0f, 0.0f, 0.0f, 0.0f));
	AddToBox(Column, Choices, 22.0f, false);
	QhDone = MakeButton(TEXT("DONE  -  LET'S PLAY"), EQIRNButtonStyle::Primary, [this]() { FinishQuickHidePage(); });
	AddToBox(Column,
		MakeRow(MakeText(TEXT("Works on every screen, even this one. Change it any time here or in Settings."), 13, QIRNUiColors::Muted, false, 0, true), QhDone,
			nullptr),
		0.0f, false);
	return Page;
}

// Starts every visit with a clean status line and a running capture, so the player can press a key
// at once without choosing a button first.
void UQIRNMenuWidget::OpenQuickHidePage()
{
	bQuickHideShown = true;
	QhPulseTime = 0.0f;
	QuickHideModal->SetVisibility(ESlateVisibility::Visible);
	QhStatus->SetText(FText::GetEmpty());
	UQIRNAudio::PlayUiSound(this, NAME_UiOpen, 1.0f);
	StartKeyCapture();
	// With the capture running, this refreshes only the main row's chip and the Done button; the
	// big key text keeps its prompt.
	UpdateQuickHideKeyLabels();
	// The recommended-key button gets the focus because it works even when no key is saved yet, a
	// state in which Done is disabled.
	QhSuggest->SetKeyboardFocus();
}

void UQIRNMenuWidget::StartKeyCapture()
{
	QhKey->SetText(FText::FromString(PressAKey));
	// The capture can outlast the menu. A weak pointer lets a late result be dropped instead of
	// reaching a destroyed widget.
	TWeakObjectPtr<UQIRNMenuWidget> Weak(this);
	QIRNTour::BeginKeyCapture([Weak](bool bOk, const FString& Message) {
		if (UQIRNMenuWidget* Menu = Weak.Get())
		{
			Menu->OnKeyCaptured(bOk, Message);
		}
	});
}

// Handles three outcomes: a key was taken, the capture ended without a key or a reason (empty
// message), or it failed with a reason to show.
void UQIRNMenuWidget::OnKeyCaptured(bool bOk, const FString& Message)
{
	if (bOk)
	{
		// The label is read back from QIRNTour, so the new key has to be stored there before the
		// capture reports success.
		ShowMessage(QhStatus, FString::Printf(SavedText, *QIRNTour::GetKeyLabel(QIRNTour::GetQuickHideKey())), true);
		UQIRNAudio::PlayUiSound(this, NAME_UiClick, 1.0f);
		QhDone->SetKeyboardFocus();
		UpdateQuickHideKeyLabels();
	}
	else if (Message.IsEmpty())
	{
		// An empty message with a key already saved closes the page just as Done would. Without a
		// saved key the page must stay, so a new capture starts at once.
		if (QIRNTour::HasQuickHideKey())
		{
			FinishQuickHidePage();
		}
		else
		{
			ShowMessage(QhStatus, TEXT("Pick a key to continue - or use the recommended one."), false);
			StartKeyCapture();
		}
	}
	else
	{
		// The reason is shown and the page stays open; any key saved earlier remains in force.
		ShowMessage(QhStatus, Message, false);
	}
}

void UQIRNMenuWidget::UseRecommendedKey()
{
	// Ends the capture before saving, so a later key press cannot replace the recommended key just
	// chosen.
	QIRNTour::CancelKeyCapture();
	QIRNTour::SaveQuickHideKey(QIRNTour::GetRecommendedKey());
	ShowMessage(QhStatus, FString::Printf(SavedText, *QIRNTour::GetKeyLabel(QIRNTour::GetQuickHideKey())), true);
	UpdateQuickHideKeyLabels();
	// Comes after the label update, which enables Done: a disabled button cannot take the focus.
	QhDone->SetKeyboardFocus();
}

void UQIRNMenuWidget::FinishQuickHidePage()
{
	// The page cannot be left without a key. This test covers both ways in, the Done button and a
	// capture that ended without a message.
	if (!QIRNTour::HasQuickHideKey())
	{
		ShowMessage(QhStatus, TEXT("Pick a key first - or use the recommended one."), false);
		return;
	}
	// A capture may still be waiting, for example when Done is pressed straight after opening with
	// a saved key. Left running, it would take a key press meant for the menu.
	QIRNTour::CancelKeyCapture();
	QuickHideModal->SetVisibility(ESlateVisibility::Collapsed);
	UQIRNAudio::PlayUiSound(this, NAME_UiClose, 1.0f);
	// Moves the focus off the page that has just been collapsed, so keyboard and controller input
	// has a visible target.
	if (FirstPlayButton)
	{
		FirstPlayButton->SetKeyboardFocus();
	}
}

// Brings the chip, the big key text and the Done button in line with the saved key; call it after
// each change of the key.
void UQIRNMenuWidget::UpdateQuickHideKeyLabels()
{
	const FString Label = QIRNTour::GetKeyLabel(QIRNTour::GetQuickHideKey());
	QhMainKey->SetText(FText::FromString(Label));
	// During a capture the big text belongs to the prompt set by StartKeyCapture and is left
	// alone.
	if (QhKey && !QIRNTour::IsCapturing())
	{
		QhKey->SetText(FText::FromString(QIRNTour::HasQuickHideKey() ? Label : FString(PressAKey)));
	}
	QhDone->SetIsEnabled(QIRNTour::HasQuickHideKey());
}
