/*
 * Makes the styled texts, panels, buttons, text boxes and bars from which derived widgets assemble
 * their screens. The makers construct their widgets in this widget's WidgetTree, which must exist
 * by then, and hand them back for the caller to place. Both button makers take their sounds from
 * SetButtonSounds and pass the click function to BindAction, which wraps it in a UQIRNUiAction and
 * stores that in Actions or RowActions. Buttons are also recorded, in HoverScaled or FocusMarkers,
 * so that they can be found again later.
 */
#include "QIRNUiBase.h"

#include "Blueprint/WidgetTree.h"
#include "Brushes/SlateRoundedBoxBrush.h"
#include "Components/Border.h"
#include "Components/BorderSlot.h"
#include "Components/Button.h"
#include "Components/ButtonSlot.h"
#include "Components/EditableTextBox.h"
#include "Components/HorizontalBox.h"
#include "Components/HorizontalBoxSlot.h"
#include "Components/Overlay.h"
#include "Components/OverlaySlot.h"
#include "Components/SizeBox.h"
#include "Components/TextBlock.h"
#include "Components/VerticalBox.h"
#include "Components/VerticalBoxSlot.h"
#include "QIRNAudio.h"
#include "QIRNUiAction.h"
#include "Sound/SoundBase.h"
#include "Styling/CoreStyle.h"

namespace
{
	// The look of each button style: brushes, then the label and its padding.
	struct FButtonLook
	{
		FLinearColor Fill;
		FLinearColor HoverFill;
		FLinearColor Outline;
		FLinearColor HoverOutline;
		float HoverOutlineWidth;
		int32 LabelSize;
		FLinearColor LabelColor;
		int32 LetterSpacing;
		FMargin Padding;
	};

	// The returned reference stays valid, as the table is static.
	const FButtonLook& LookOf(EQIRNButtonStyle Style)
	{
		static const FLinearColor Dark(0.035f, 0.04f, 0.055f, 0.92f);
		static const FLinearColor DarkHover(0.09f, 0.10f, 0.13f, 0.97f);
		static const FLinearColor Faint(1.0f, 1.0f, 1.0f, 0.16f);
		// The rows are picked by the number of the enum value, so their order must follow
		// EQIRNButtonStyle; a new style needs a row here and a higher limit below.
		static const FButtonLook Looks[] = {
			{QIRNUiColors::Accent, FLinearColor(1.0f, 0.693872f, 0.270498f, 1.0f), FLinearColor::Transparent, FLinearColor::Transparent, 0.0f, 17,
				FLinearColor(0.02f, 0.02f, 0.02f, 1.0f), 120, FMargin(24.0f, 13.0f, 24.0f, 13.0f)},
			{Dark, DarkHover, Faint, QIRNUiColors::Accent, 1.5f, 17, QIRNUiColors::Text, 120, FMargin(24.0f, 13.0f, 24.0f, 13.0f)},
			{Dark, DarkHover, Faint, QIRNUiColors::Accent, 1.5f, 13, QIRNUiColors::Text, 120, FMargin(12.0f, 6.0f, 12.0f, 6.0f)},
			{FLinearColor::Transparent, FLinearColor(1.0f, 1.0f, 1.0f, 0.06f), FLinearColor::Transparent, FLinearColor::Transparent, 0.0f, 14,
				QIRNUiColors::Accent, 40, FMargin(4.0f, 4.0f, 4.0f, 4.0f)},
		};
		const int32 Index = static_cast<int32>(Style);
		// A value outside 0 to 3 falls back to row 1, the dark look with the large label.
		return Looks[Index >= 0 && Index < 4 ? Index : 1];
	}

	// A plain colour (an image brush without a texture).
	FSlateBrush FlatBrush(const FLinearColor& Color)
	{
		FSlateBrush Brush;
		Brush.DrawAs = ESlateBrushDrawType::Image;
		Brush.TintColor = Color;
		return Brush;
	}

	// BindUFunction looks the method up by this text, so renaming UQIRNUiAction::Fire without
	// changing it breaks the clicks while the code still compiles.
	const FName NAME_Fire(TEXT("Fire"));
}

UQIRNUiBase::UQIRNUiBase(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer) {}

FSlateFontInfo UQIRNUiBase::MakeFont(int32 Size, bool bBold, int32 LetterSpacing)
{
	FSlateFontInfo Font = FCoreStyle::GetDefaultFontStyle(FName(bBold ? TEXT("Bold") : TEXT("Regular")), static_cast<float>(Size));
	Font.LetterSpacing = LetterSpacing;
	return Font;
}

// The shadow keeps light text readable over the game; callers with a plain background behind the
// text clear it afterwards. Wrapping needs a parent that limits the width.
UTextBlock* UQIRNUiBase::MakeText(const FString& Text, int32 Size, const FLinearColor& Color, bool bBold, int32 LetterSpacing, bool bWrap)
{
	UTextBlock* Block = WidgetTree->ConstructWidget<UTextBlock>();
	Block->SetText(FText::FromString(Text));
	Block->SetFont(MakeFont(Size, bBold, LetterSpacing));
	Block->SetColorAndOpacity(FSlateColor(Color));
	Block->SetShadowOffset(FVector2D(1.0, 1.0));
	Block->SetShadowColorAndOpacity(FLinearColor(0.0f, 0.0f, 0.0f, 0.6f));
	Block->SetAutoWrapText(bWrap);
	return Block;
}

UBorder* UQIRNUiBase::MakePanel(const FLinearColor& Fill, const FMargin& Padding, float Radius, const FLinearColor& Outline)
{
	UBorder* Panel = WidgetTree->ConstructWidget<UBorder>();
	if (Outline.A > 0.0f)
	{
		Panel->SetBrush(FSlateRoundedBoxBrush(Fill, Radius, Outline, 1.5f));
	}
	else
	{
		Panel->SetBrush(FSlateRoundedBoxBrush(Fill, Radius));
	}
	Panel->SetPadding(Padding);
	return Panel;
}

UButton* UQIRNUiBase::MakeButton(const FString& Label, EQIRNButtonStyle Style, TFunction<void()> Action, UTextBlock** OutLabel)
{
	const FButtonLook& Look = LookOf(Style);
	FButtonStyle ButtonStyle;
	ButtonStyle.SetNormal(FSlateRoundedBoxBrush(Look.Fill, 3.0f, Look.Outline, 1.0f));
	ButtonStyle.SetHovered(FSlateRoundedBoxBrush(Look.HoverFill, 3.0f, Look.HoverOutline, Look.HoverOutlineWidth));
	// The factor scales all four channels, so a pressed button gets darker and also a little more
	// transparent: a hover alpha of 0.97 becomes about 0.82.
	ButtonStyle.SetPressed(FSlateRoundedBoxBrush(Look.HoverFill * 0.85f, 3.0f, Look.Outline, 1.0f));
	// Keeps the colour and cuts the alpha to 40 percent, so 0.92 becomes about 0.37; the outline
	// is dropped.
	ButtonStyle.SetDisabled(FSlateRoundedBoxBrush(Look.Fill.CopyWithNewOpacity(Look.Fill.A * 0.4f), 3.0f));
	// Equal paddings for both states keep the label from shifting when pressed; the space around
	// it comes from the slot's padding below.
	ButtonStyle.SetNormalPadding(FMargin(0.0f));
	ButtonStyle.SetPressedPadding(FMargin(0.0f));
	// Has to come before SetStyle, which takes the style as it is at that moment.
	SetButtonSounds(ButtonStyle);

	UButton* Button = WidgetTree->ConstructWidget<UButton>();
	Button->SetStyle(ButtonStyle);
	UTextBlock* Text = MakeText(Label, Look.LabelSize, Look.LabelColor, true, Look.LetterSpacing, false);
	Text->SetShadowColorAndOpacity(FLinearColor::Transparent);
	// SetContent returns the general slot type; a button's slot is a UButtonSlot, so the cast
	// holds.
	UButtonSlot* TextSlot = Cast<UButtonSlot>(Button->SetContent(Text));
	TextSlot->SetHorizontalAlignment(HAlign_Center);
	TextSlot->SetVerticalAlignment(VAlign_Center);
	TextSlot->SetPadding(Look.Padding);

	BindAction(Button, MoveTemp(Action));
	HoverScaled.Add(Button);
	// Optional: a caller that wants to change the label later passes a pointer to receive it.
	if (OutLabel)
	{
		*OutLabel = Text;
	}
	return Button;
}

// Builds a row with a thin coloured bar on the left and a title over an optional subtitle. The
// normal and disabled states draw no background, so the bar and the texts carry the look until the
// button is hovered or pressed.
UButton* UQIRNUiBase::MakeBigButton(const FString& Title, const FString& Subtitle, TFunction<void()> Action, int32 TitleSize, bool bDanger)
{
	FButtonStyle ButtonStyle;
	ButtonStyle.SetNormal(FlatBrush(FLinearColor::Transparent));
	ButtonStyle.SetHovered(FSlateRoundedBoxBrush(FLinearColor(1.0f, 1.0f, 1.0f, 0.05f), 4.0f));
	ButtonStyle.SetPressed(FSlateRoundedBoxBrush(FLinearColor(1.0f, 1.0f, 1.0f, 0.09f), 4.0f));
	ButtonStyle.SetDisabled(FlatBrush(FLinearColor::Transparent));
	ButtonStyle.SetNormalPadding(FMargin(0.0f));
	ButtonStyle.SetPressedPadding(FMargin(0.0f));
	SetButtonSounds(ButtonStyle);

	UButton* Button = WidgetTree->ConstructWidget<UButton>();
	Button->SetStyle(ButtonStyle);
	UHorizontalBox* Row = WidgetTree->ConstructWidget<UHorizontalBox>();

	USizeBox* Marker = WidgetTree->ConstructWidget<USizeBox>();
	Marker->SetWidthOverride(4.0f);
	UBorder* Bar = WidgetTree->ConstructWidget<UBorder>();
	Bar->SetBrush(FlatBrush(bDanger ? QIRNUiColors::Bad : QIRNUiColors::Accent));
	Marker->SetContent(Bar);
	UHorizontalBoxSlot* MarkerSlot = Row->AddChildToHorizontalBox(Marker);
	// Stretches the bar to the height of the row, which depends on the title size and on whether
	// there is a subtitle.
	MarkerSlot->SetVerticalAlignment(VAlign_Fill);
	MarkerSlot->SetPadding(FMargin(0.0f, 2.0f, 18.0f, 2.0f));

	UVerticalBox* Column = WidgetTree->ConstructWidget<UVerticalBox>();
	UTextBlock* TitleText = MakeText(Title, TitleSize, QIRNUiColors::Text, true, 120, false);
	Column->AddChildToVerticalBox(TitleText);
	// An empty subtitle adds no block at all, so the title alone is centred on the bar.
	if (!Subtitle.IsEmpty())
	{
		UVerticalBoxSlot* SubtitleSlot = Column->AddChildToVerticalBox(MakeText(Subtitle, 13, QIRNUiColors::Muted, false, 0, false));
		SubtitleSlot->SetPadding(FMargin(0.0f, 1.0f, 0.0f, 0.0f));
	}
	Row->AddChildToHorizontalBox(Column)->SetVerticalAlignment(VAlign_Center);

	UButtonSlot* RowSlot = Cast<UButtonSlot>(Button->SetContent(Row));
	RowSlot->SetPadding(FMargin(0.0f, 8.0f, 12.0f, 8.0f));
	RowSlot->SetHorizontalAlignment(HAlign_Fill);

	BindAction(Button, MoveTemp(Action));
	// Records the parts next to the button, so that the marker and title can be restyled without
	// searching the widget tree.
	FocusMarkers.Add(FQIRNFocusMarker{Button, Marker, TitleText, bDanger});
	return Button;
}

UEditableTextBox* UQIRNUiBase::MakeTextBox(const FString& Hint, bool bPassword, int32 MinWidth)
{
	UEditableTextBox* Box = WidgetTree->ConstructWidget<UEditableTextBox>();
	// Starts from a copy of the box's own style, so the fields not set below keep their defaults.
	FEditableTextBoxStyle Style = Box->WidgetStyle;
	Style.BackgroundImageNormal = FSlateRoundedBoxBrush(FLinearColor(0.01f, 0.012f, 0.018f, 0.95f), 3.0f, FLinearColor(1.0f, 1.0f, 1.0f, 0.22f), 1.0f);
	Style.BackgroundImageHovered = FSlateRoundedBoxBrush(FLinearColor(0.015f, 0.018f, 0.026f, 0.95f), 3.0f, FLinearColor(1.0f, 1.0f, 1.0f, 0.4f), 1.0f);
	Style.BackgroundImageFocused = FSlateRoundedBoxBrush(FLinearColor(0.015f, 0.018f, 0.026f, 0.98f), 3.0f, QIRNUiColors::Accent, 2.0f);
	Style.BackgroundImageReadOnly = FSlateRoundedBoxBrush(FLinearColor(0.01f, 0.012f, 0.018f, 0.6f), 3.0f);
	Style.Padding = FMargin(14.0f, 11.0f, 14.0f, 11.0f);
	Style.TextStyle.Font = MakeFont(18, true, 20);
	Style.ForegroundColor = QIRNUiColors::Text;
	Style.FocusedForegroundColor = QIRNUiColors::Text;
	// Written before the Slate widget is built from this box, so the style is in place when it is
	// first shown.
	Box->WidgetStyle = Style;
	Box->SetHintText(FText::FromString(Hint));
	Box->SetIsPassword(bPassword);
	// Focusing the box selects its text, so typing replaces the old value.
	Box->SelectAllTextWhenFocused = true;
	// Committing with Enter leaves the focus in the box.
	Box->ClearKeyboardFocusOnCommit = false;
	// Zero or less leaves the default minimum width.
	if (MinWidth > 0)
	{
		Box->MinimumDesiredWidth = static_cast<float>(MinWidth);
	}
	return Box;
}

UBorder* UQIRNUiBase::MakeKeyChip(const FString& Label, int32 Size)
{
	UBorder* Chip = WidgetTree->ConstructWidget<UBorder>();
	Chip->SetBrush(FSlateRoundedBoxBrush(FLinearColor(1.0f, 1.0f, 1.0f, 0.07f), 4.0f, FLinearColor(1.0f, 1.0f, 1.0f, 0.45f), 1.5f));
	Chip->SetPadding(FMargin(9.0f, 3.0f, 9.0f, 4.0f));
	Chip->SetHorizontalAlignment(HAlign_Center);
	UTextBlock* Text = MakeText(Label, Size, QIRNUiColors::Text, true, 40, false);
	Text->SetShadowColorAndOpacity(FLinearColor::Transparent);
	Chip->SetContent(Text);
	return Chip;
}

// Makes the empty groove of a bar. OutOverlay receives the overlay inside, to which the caller
// adds the moving parts, for instance with AddBar.
USizeBox* UQIRNUiBase::MakeTrack(float Width, float Height, const FLinearColor& Color, UOverlay*& OutOverlay)
{
	USizeBox* Track = WidgetTree->ConstructWidget<USizeBox>();
	Track->SetWidthOverride(Width);
	Track->SetHeightOverride(Height);
	OutOverlay = WidgetTree->ConstructWidget<UOverlay>();
	Track->SetContent(OutOverlay);
	UBorder* Background = WidgetTree->ConstructWidget<UBorder>();
	// A radius of half the height gives fully round ends: a track 8 high gets a radius of 4.
	Background->SetBrush(FSlateRoundedBoxBrush(Color, Height * 0.5f));
	// Added first, because an overlay draws its children in order and later bars have to lie on
	// top.
	UOverlaySlot* BackgroundSlot = OutOverlay->AddChildToOverlay(Background);
	BackgroundSlot->SetHorizontalAlignment(HAlign_Fill);
	BackgroundSlot->SetVerticalAlignment(VAlign_Fill);
	return Track;
}

USizeBox* UQIRNUiBase::AddBar(UOverlay* Overlay, const FLinearColor& Color, float Height, UBorder** OutBar)
{
	USizeBox* Holder = WidgetTree->ConstructWidget<USizeBox>();
	// Starts with no width, so nothing shows until the caller sets a width on the returned size
	// box.
	Holder->SetWidthOverride(0.0f);
	Holder->SetHeightOverride(Height);
	UBorder* Bar = WidgetTree->ConstructWidget<UBorder>();
	// The brush is white and the tint carries the colour, so a caller can recolour the bar through
	// SetBrushColor without making a new brush.
	Bar->SetBrush(FSlateRoundedBoxBrush(FLinearColor::White, Height * 0.5f));
	Bar->SetBrushColor(Color);
	Holder->SetContent(Bar);
	// Without an overlay the bar is still made and returned, for the caller to place.
	if (Overlay)
	{
		UOverlaySlot* BarSlot = Overlay->AddChildToOverlay(Holder);
		// Held at the left edge, so a growing width extends the bar to the right.
		BarSlot->SetHorizontalAlignment(HAlign_Left);
		BarSlot->SetVerticalAlignment(VAlign_Fill);
	}
	if (OutBar)
	{
		*OutBar = Bar;
	}
	return Holder;
}

// Gap is the space below the child, so the last child of a box usually gets 0. A null box or child
// is ignored.
void UQIRNUiBase::AddToBox(UVerticalBox* Box, UWidget* Child, float Gap, bool bFill)
{
	if (!Box || !Child)
	{
		return;
	}
	UVerticalBoxSlot* ChildSlot = Box->AddChildToVerticalBox(Child);
	ChildSlot->SetPadding(FMargin(0.0f, 0.0f, 0.0f, Gap));
	if (bFill)
	{
		FSlateChildSize Fill(ESlateSizeRule::Fill);
		// Filling children share the height left over by their weights, so two of them added this
		// way get half each.
		Fill.Value = 1.0f;
		ChildSlot->SetSize(Fill);
	}
}

void UQIRNUiBase::BindAction(UButton* Button, TFunction<void()> Action)
{
	if (!Button)
	{
		return;
	}
	// A dynamic delegate can call just a named method of a UObject, so the function is carried by
	// a small action object. Each call adds another one: binding a button twice makes both
	// functions run on a click.
	UQIRNUiAction* Bound = NewObject<UQIRNUiAction>(this);
	Bound->Callback = MoveTemp(Action);
	FScriptDelegate Fire;
	Fire.BindUFunction(Bound, NAME_Fire);
	// The delegate refers to its target weakly, so it does not keep the action alive; the action
	// is stored in a list below. bBindToRows picks RowActions, which keeps the actions of rows
	// apart from the rest.
	Button->OnClicked.Add(Fire);
	(bBindToRows ? RowActions : Actions).Add(Bound);
}

void UQIRNUiBase::SetButtonSounds(FButtonStyle& Style)
{
	UQIRNAudio* Audio = UQIRNAudio::Get(this);
	// Without the audio object the style keeps the sounds it had, and the button works as before.
	if (!Audio)
	{
		return;
	}
	Style.HoveredSlateSound.SetResourceObject(Audio->LoadSound(FName(TEXT("UI_Hover"))));
	Style.PressedSlateSound.SetResourceObject(Audio->LoadSound(FName(TEXT("UI_Click"))));
}
