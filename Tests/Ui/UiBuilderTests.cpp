// The widget base's builders: the trees, brushes, colours, fonts and paddings of the shared look.
#include "UiTestSupport.h"
#include "ScriptMembers.h"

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
#include "QIRNUiAction.h"

namespace
{
	// Compares the four channels one by one with a tolerance of 1e-5, since some expected colours
	// are products such as a fill times 0.85. The name in What is printed with each failure, so
	// one call serves many brushes.
	void ExpectColor(const FLinearColor& Actual, const FLinearColor& Expected, const char* What)
	{
		EXPECT_NEAR(Actual.R, Expected.R, 1e-5f) << What;
		EXPECT_NEAR(Actual.G, Expected.G, 1e-5f) << What;
		EXPECT_NEAR(Actual.B, Expected.B, 1e-5f) << What;
		EXPECT_NEAR(Actual.A, Expected.A, 1e-5f) << What;
	}

	// Checks one brush against the rounded look: draw type, tint, corner radius, outline colour
	// and outline width. The X and W corners are both held to the single Radius. An outline that
	// should be absent is passed as None with width 0, because colour and width are checked
	// separately.
	void ExpectRoundedBox(const FSlateBrush& Brush, const FLinearColor& Fill, float Radius, const FLinearColor& Outline, float Width, const char* What)
	{
		EXPECT_EQ(Brush.DrawAs, ESlateBrushDrawType::RoundedBox) << What;
		ExpectColor(Brush.TintColor.GetSpecifiedColor(), Fill, What);
		EXPECT_FLOAT_EQ(Brush.OutlineSettings.CornerRadii.X, Radius) << What;
		EXPECT_FLOAT_EQ(Brush.OutlineSettings.CornerRadii.W, Radius) << What;
		ExpectColor(Brush.OutlineSettings.Color.GetSpecifiedColor(), Outline, What);
		EXPECT_FLOAT_EQ(Brush.OutlineSettings.Width, Width) << What;
	}

	// The palette is spelled out as numbers instead of being read from the widget base, so a
	// change of the shared look shows up as a failure here.
	const FLinearColor Accent(0.9131f, 0.5210f, 0.0953f, 1.0f);
	const FLinearColor TextColor(0.8550f, 0.8714f, 0.9047f, 1.0f);
	const FLinearColor Muted(0.3663f, 0.3968f, 0.4678f, 1.0f);
	const FLinearColor Bad(1.0f, 0.1559f, 0.1274f, 1.0f);
	// Transparent black. ExpectColor also compares red, green and blue, so white with zero alpha
	// would not pass as None.
	const FLinearColor None(0.0f, 0.0f, 0.0f, 0.0f);
}

// Builds one button of each style on the same screen and checks it from the outside in: brushes,
// sounds, label, slot and click binding. Because the screen is shared, its lists grow with each
// pass, and Last() is the entry of the button just made.
TEST(UiBuilderTest, ButtonsOfTheFourStylesHaveTheirBrushesLabelsAndPadding)
{
	FWorldHarness Harness({{UiMap, FWorldHarness::SimpleMap()}}, UiMap, FString(), UiGameOptions());
	UTestUiWidget* Screen = MakeScreen(Harness);
	ASSERT_NE(Screen, nullptr);

	// One row for each style. The pressed and disabled brushes have no columns, as they are
	// computed from Fill, HoverFill and Outline in the loop.
	struct FCase
	{
		EQIRNButtonStyle Style;
		FLinearColor Fill, HoverFill, Outline, HoverOutline;
		// The outline width under the mouse: 1.5 where the hover outline is drawn, 0 where there
		// is none. The resting outline has width 1 in all four styles, even where its colour is
		// transparent.
		float HoverWidth;
		float LabelSize;
		FLinearColor LabelColor;
		int32 Spacing;
		FMargin Padding;
	};
	const FLinearColor Dark(0.035f, 0.04f, 0.055f, 0.92f);
	const FLinearColor DarkHover(0.09f, 0.10f, 0.13f, 0.97f);
	const FLinearColor Faint(1.0f, 1.0f, 1.0f, 0.16f);
	const FCase Cases[] = {
		{EQIRNButtonStyle::Primary, Accent, FLinearColor(1.0f, 0.693872f, 0.270498f, 1.0f), None, None, 0.0f, 17.0f, FLinearColor(0.02f, 0.02f, 0.02f, 1.0f), 120,
			FMargin(24.0f, 13.0f, 24.0f, 13.0f)},
		{EQIRNButtonStyle::Normal, Dark, DarkHover, Faint, Accent, 1.5f, 17.0f, TextColor, 120, FMargin(24.0f, 13.0f, 24.0f, 13.0f)},
		{EQIRNButtonStyle::Small, Dark, DarkHover, Faint, Accent, 1.5f, 13.0f, TextColor, 120, FMargin(12.0f, 6.0f, 12.0f, 6.0f)},
		{EQIRNButtonStyle::Link, None, FLinearColor(1.0f, 1.0f, 1.0f, 0.06f), None, None, 0.0f, 14.0f, Accent, 40, FMargin(4.0f)},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(static_cast<int32>(Case.Style));
		UTextBlock* Label = nullptr;
		int32 Clicks = 0;
		// The callable holds Clicks by reference, and Clicks ends with this pass of the loop. The
		// button must therefore be clicked only within the pass that made it.
		UButton* Button = Screen->MakeButton(TEXT("PLAY"), Case.Style, [&Clicks]() { ++Clicks; }, &Label);
		ASSERT_NE(Button, nullptr);
		const FButtonStyle& Style = Button->GetStyle();
		ExpectRoundedBox(Style.Normal, Case.Fill, 3.0f, Case.Outline, 1.0f, "normal");
		ExpectRoundedBox(Style.Hovered, Case.HoverFill, 3.0f, Case.HoverOutline, Case.HoverWidth, "hovered");
		// The factor applies to alpha as well as to the colour. For Normal the hover fill 0.09,
		// 0.10, 0.13, 0.97 becomes 0.0765, 0.085, 0.1105, 0.8245. The outline goes back to the
		// resting one while the button is held.
		ExpectRoundedBox(Style.Pressed, Case.HoverFill * 0.85f, 3.0f, Case.Outline, 1.0f, "pressed");
		// Here only the alpha is scaled and the colour stays: the Dark fill goes from 0.92 to
		// 0.368. Link has alpha 0 and so stays invisible when disabled.
		ExpectRoundedBox(Style.Disabled, Case.Fill.CopyWithNewOpacity(Case.Fill.A * 0.4f), 3.0f, None, 0.0f, "disabled");
		// Equal paddings in both states keep the label from shifting when the button is pressed.
		// The visible room around the label comes from its slot, checked further down.
		EXPECT_EQ(Style.NormalPadding, FMargin(0.0f));
		EXPECT_EQ(Style.PressedPadding, FMargin(0.0f));
		// The sound belongs to the press, not to the completed click. With a clicked sound set as
		// well, one click would be heard twice.
		EXPECT_EQ(Style.ClickedSlateSound.GetResourceObject(), nullptr);
		ASSERT_NE(Style.HoveredSlateSound.GetResourceObject(), nullptr);
		// The two sound assets are known in this game because UiGameOptions registers their names
		// before it starts.
		EXPECT_EQ(Style.HoveredSlateSound.GetResourceObject()->GetName(), TEXT("UI_Hover"));
		ASSERT_NE(Style.PressedSlateSound.GetResourceObject(), nullptr);
		EXPECT_EQ(Style.PressedSlateSound.GetResourceObject()->GetName(), TEXT("UI_Click"));

		// The label is the only child, centred, unshadowed.
		ASSERT_EQ(Button->GetChildrenCount(), 1);
		// The pointer handed back through the last argument must be the button's real child,
		// otherwise the label checks below would look at a different text.
		EXPECT_EQ(Button->GetChildAt(0), Label);
		ASSERT_NE(Label, nullptr);
		EXPECT_EQ(Label->GetText().ToString(), TEXT("PLAY"));
		EXPECT_FLOAT_EQ(Label->GetFont().Size, Case.LabelSize);
		EXPECT_EQ(Label->GetFont().TypefaceFontName, FName(TEXT("Bold")));
		EXPECT_EQ(Label->GetFont().LetterSpacing, Case.Spacing);
		ExpectColor(Label->GetColorAndOpacity().GetSpecifiedColor(), Case.LabelColor, "label");
		ExpectColor(Label->GetShadowColorAndOpacity(), None, "label shadow");
		EXPECT_FALSE(Label->GetAutoWrapText());
		const UButtonSlot* LabelSlot = Cast<UButtonSlot>(Label->Slot);
		ASSERT_NE(LabelSlot, nullptr);
		EXPECT_EQ(LabelSlot->GetPadding(), Case.Padding);
		EXPECT_EQ(LabelSlot->GetHorizontalAlignment(), HAlign_Center);
		EXPECT_EQ(LabelSlot->GetVerticalAlignment(), VAlign_Center);

		// Bound by name to the action, which the widget holds.
		ASSERT_GT(MemberRef<TArray<TObjectPtr<UQIRNUiAction>>>(Screen, TEXT("Actions")).Num(), 0);
		// Each MakeButton appends one action, so the last one belongs to this button. The delegate
		// stores the object and the function name Fire, and Fire runs the Callback given to
		// MakeButton.
		EXPECT_TRUE(Button->OnClicked.Contains(MemberRef<TArray<TObjectPtr<UQIRNUiAction>>>(Screen, TEXT("Actions")).Last(), FName(TEXT("Fire"))));
		EXPECT_EQ(MemberRef<TArray<TObjectPtr<UQIRNUiAction>>>(Screen, TEXT("Actions")).Last()->GetOuter(), Screen);
		// Broadcasting the delegate skips Slate input altogether, so a failure here points at the
		// binding and not at hit testing. Real mouse and key clicks are covered by the focus
		// tests.
		Button->OnClicked.Broadcast();
		EXPECT_EQ(Clicks, 1);
		EXPECT_EQ(Screen->HoverScaled.Last().Get(), Button);
	}
	// One scaled entry for each of the four buttons. Focus markers belong to MakeBigButton, which
	// this test doesn't call.
	EXPECT_EQ(Screen->HoverScaled.Num(), 4);
	EXPECT_EQ(Screen->FocusMarkers.Num(), 0);
}

// Builds the smaller pieces one at a time and reads their properties back. The screen is not put
// on the viewport, so nothing is laid out or painted here. Text and Chip are used again at the
// end, when they are added to the vertical box.
TEST(UiBuilderTest, TextsPanelsChipsTracksAndBoxes)
{
	FWorldHarness Harness({{UiMap, FWorldHarness::SimpleMap()}}, UiMap, FString(), UiGameOptions());
	UTestUiWidget* Screen = MakeScreen(Harness);
	ASSERT_NE(Screen, nullptr);

	// After the text, size and colour come the bold flag, the letter spacing and the wrap flag:
	// false gives the Regular typeface, 150 the spacing and true the automatic wrapping.
	UTextBlock* Text = Screen->MakeText(TEXT("Hello"), 15, Muted, false, 150, true);
	EXPECT_EQ(Text->GetFont().TypefaceFontName, FName(TEXT("Regular")));
	EXPECT_FLOAT_EQ(Text->GetFont().Size, 15.0f);
	EXPECT_EQ(Text->GetFont().LetterSpacing, 150);
	ExpectColor(Text->GetColorAndOpacity().GetSpecifiedColor(), Muted, "text");
	EXPECT_EQ(Text->GetShadowOffset(), FVector2D(1.0, 1.0));
	// Black at 60 percent, offset by one unit right and down. Button labels and key chips are
	// checked for no shadow instead.
	ExpectColor(Text->GetShadowColorAndOpacity(), FLinearColor(0.0f, 0.0f, 0.0f, 0.6f), "shadow");
	EXPECT_TRUE(Text->GetAutoWrapText());

	// A transparent outline is no outline, not an invisible one of width 1.5.
	const FLinearColor Fill(0.1f, 0.2f, 0.3f, 0.9f);
	// The outline passed in is white with alpha 0, yet the brush must end with all four channels
	// at 0 and width 0. Copying the argument through would fail on the colour as well as on the
	// width.
	UBorder* Plain = Screen->MakePanel(Fill, FMargin(1.0f, 2.0f, 3.0f, 4.0f), 6.0f, FLinearColor(1.0f, 1.0f, 1.0f, 0.0f));
	ExpectRoundedBox(Plain->GetBrush(), Fill, 6.0f, None, 0.0f, "panel without outline");
	EXPECT_EQ(Plain->GetPadding(), FMargin(1.0f, 2.0f, 3.0f, 4.0f));
	UBorder* Outlined = Screen->MakePanel(Fill, FMargin(8.0f), 6.0f, FLinearColor(1.0f, 1.0f, 1.0f, 0.2f));
	ExpectRoundedBox(Outlined->GetBrush(), Fill, 6.0f, FLinearColor(1.0f, 1.0f, 1.0f, 0.2f), 1.5f, "panel with outline");
	// Content added afterwards keeps the panel's padding.
	Outlined->SetContent(Screen->MakeText(TEXT("x"), 10, TextColor, false, 0, false));
	EXPECT_EQ(CastChecked<UBorderSlot>(Outlined->GetContentSlot())->GetPadding(), FMargin(8.0f));

	UBorder* Chip = Screen->MakeKeyChip(TEXT("TAB"), 12);
	ExpectRoundedBox(Chip->GetBrush(), FLinearColor(1.0f, 1.0f, 1.0f, 0.07f), 4.0f, FLinearColor(1.0f, 1.0f, 1.0f, 0.45f), 1.5f, "chip");
	const UBorderSlot* ChipSlot = CastChecked<UBorderSlot>(Chip->GetContentSlot());
	// The bottom padding is one unit larger than the top, 4 against 3, so the four sides can't be
	// replaced by a horizontal and a vertical value.
	EXPECT_EQ(ChipSlot->GetPadding(), FMargin(9.0f, 3.0f, 9.0f, 4.0f));
	EXPECT_EQ(ChipSlot->GetHorizontalAlignment(), HAlign_Center);
	const UTextBlock* ChipText = CastChecked<UTextBlock>(Chip->GetContent());
	EXPECT_EQ(ChipText->GetFont().TypefaceFontName, FName(TEXT("Bold")));
	EXPECT_EQ(ChipText->GetFont().LetterSpacing, 40);
	ExpectColor(ChipText->GetShadowColorAndOpacity(), None, "chip text shadow");

	UOverlay* Inner = nullptr;
	// Returns the outer size box and hands the overlay inside it back through Inner. Callers need
	// both: the size box to place the track, the overlay to put bars into it.
	USizeBox* Track = Screen->MakeTrack(420.0f, 3.0f, FLinearColor(1.0f, 1.0f, 1.0f, 0.12f), Inner);
	ASSERT_NE(Inner, nullptr);
	// A size box ignores its width and height values unless the matching override flag is set, so
	// the flags are checked along with the numbers.
	EXPECT_TRUE(Track->bOverride_WidthOverride && Track->bOverride_HeightOverride);
	EXPECT_FLOAT_EQ(Track->WidthOverride, 420.0f);
	EXPECT_FLOAT_EQ(Track->HeightOverride, 3.0f);
	EXPECT_EQ(Track->GetContent(), Inner);
	const UBorder* Background = CastChecked<UBorder>(Inner->GetChildAt(0));
	// The radius is half the track's height, 3 giving 1.5, which makes the ends fully round. The
	// bar laid over the track has the same radius.
	ExpectRoundedBox(Background->GetBrush(), FLinearColor(1.0f, 1.0f, 1.0f, 0.12f), 1.5f, None, 0.0f, "track");
	EXPECT_EQ(CastChecked<UOverlaySlot>(Background->Slot)->GetHorizontalAlignment(), HAlign_Fill);
	EXPECT_EQ(CastChecked<UOverlaySlot>(Background->Slot)->GetVerticalAlignment(), VAlign_Fill);
	UBorder* BarBorder = nullptr;
	// The bar becomes the second child of the overlay, after the background, so it is painted on
	// top. It starts at width 0, which is an empty bar, and its left alignment makes it grow to
	// the right as the width is raised.
	USizeBox* Bar = Screen->AddBar(Inner, Accent, 3.0f, &BarBorder);
	EXPECT_EQ(Inner->GetChildAt(1), Bar);
	EXPECT_FLOAT_EQ(Bar->WidthOverride, 0.0f);
	EXPECT_FLOAT_EQ(Bar->HeightOverride, 3.0f);
	EXPECT_EQ(CastChecked<UOverlaySlot>(Bar->Slot)->GetHorizontalAlignment(), HAlign_Left);
	EXPECT_EQ(CastChecked<UOverlaySlot>(Bar->Slot)->GetVerticalAlignment(), VAlign_Fill);
	ASSERT_NE(BarBorder, nullptr);
	// The brush itself is white and the accent sits in the border's brush colour. Slate multiplies
	// the two, so the bar can be recoloured by its brush colour alone, without building a new
	// brush.
	ExpectRoundedBox(BarBorder->GetBrush(), FLinearColor::White, 1.5f, None, 0.0f, "bar");
	ExpectColor(BarBorder->GetBrushColor(), Accent, "bar colour");

	UVerticalBox* Box = Screen->WidgetTree->ConstructWidget<UVerticalBox>();
	// The number is the space below the widget: 22 ends up in the bottom margin and the other
	// three sides stay 0. The last argument chooses between the widget's own height and a share of
	// the remaining room.
	UQIRNUiBase::AddToBox(Box, Text, 22.0f, false);
	UQIRNUiBase::AddToBox(Box, Chip, 0.0f, true);
	const UVerticalBoxSlot* Auto = CastChecked<UVerticalBoxSlot>(Text->Slot);
	EXPECT_EQ(Auto->GetPadding(), FMargin(0.0f, 0.0f, 0.0f, 22.0f));
	EXPECT_EQ(Auto->GetSize().SizeRule, ESlateSizeRule::Automatic);
	const UVerticalBoxSlot* Filled = CastChecked<UVerticalBoxSlot>(Chip->Slot);
	EXPECT_EQ(Filled->GetSize().SizeRule, ESlateSizeRule::Fill);
	EXPECT_FLOAT_EQ(Filled->GetSize().Value, 1.0f);
}

// Takes the big button apart along its tree: the button holds a row, the row holds a marker and a
// column, and the column holds the title and perhaps a subtitle. CastChecked is used on the way
// down, so a node of another type stops the run instead of failing a single expectation.
TEST(UiBuilderTest, BigButtonsHaveAMarkerATitleAndASubtitleOnlyWhenGiven)
{
	FWorldHarness Harness({{UiMap, FWorldHarness::SimpleMap()}}, UiMap, FString(), UiGameOptions());
	UTestUiWidget* Screen = MakeScreen(Harness);
	ASSERT_NE(Screen, nullptr);
	struct FCase
	{
		const TCHAR* Subtitle;
		bool bDanger;
		// The expected number of children in the text column: the title alone, or the title and
		// the subtitle.
		int32 Lines;
	};
	for (const FCase& Case : {FCase{TEXT("Play against bots"), false, 2}, FCase{TEXT(""), true, 1}, FCase{TEXT("x"), false, 2}})
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(Case.Subtitle));
		UButton* Button = Screen->MakeBigButton(TEXT("PLAY SOLO"), Case.Subtitle, []() {}, 26, Case.bDanger);
		const FButtonStyle& Style = Button->GetStyle();
		// At rest the button draws nothing: a plain image brush with no resource and a transparent
		// tint. The rounded boxes appear only for the hovered and pressed states.
		EXPECT_EQ(Style.Normal.DrawAs, ESlateBrushDrawType::Image);
		EXPECT_EQ(Style.Normal.GetResourceObject(), nullptr);
		ExpectColor(Style.Normal.TintColor.GetSpecifiedColor(), None, "normal");
		ExpectRoundedBox(Style.Hovered, FLinearColor(1.0f, 1.0f, 1.0f, 0.05f), 4.0f, None, 0.0f, "hovered");
		ExpectRoundedBox(Style.Pressed, FLinearColor(1.0f, 1.0f, 1.0f, 0.09f), 4.0f, None, 0.0f, "pressed");

		const UHorizontalBox* Row = CastChecked<UHorizontalBox>(Button->GetContent());
		const UButtonSlot* RowSlot = CastChecked<UButtonSlot>(Row->Slot);
		// There is no padding on the left, so the marker sits flush with the button's edge. The
		// gap between marker and text comes from the marker's own slot, 18 on its right.
		EXPECT_EQ(RowSlot->GetPadding(), FMargin(0.0f, 8.0f, 12.0f, 8.0f));
		EXPECT_EQ(RowSlot->GetHorizontalAlignment(), HAlign_Fill);
		ASSERT_EQ(Row->GetChildrenCount(), 2);
		const USizeBox* Marker = CastChecked<USizeBox>(Row->GetChildAt(0));
		// Only the width is fixed. The height follows the row through the fill alignment, less 2
		// above and 2 below, so the marker is longer when there is a subtitle.
		EXPECT_FLOAT_EQ(Marker->WidthOverride, 4.0f);
		const UHorizontalBoxSlot* MarkerSlot = CastChecked<UHorizontalBoxSlot>(Marker->Slot);
		EXPECT_EQ(MarkerSlot->GetVerticalAlignment(), VAlign_Fill);
		EXPECT_EQ(MarkerSlot->GetPadding(), FMargin(0.0f, 2.0f, 18.0f, 2.0f));
		// The marker carries its colour in the brush tint, unlike a track's bar, which has a white
		// brush and a separate brush colour.
		ExpectColor(CastChecked<UBorder>(Marker->GetContent())->GetBrush().TintColor.GetSpecifiedColor(), Case.bDanger ? Bad : Accent, "marker");
		const UVerticalBox* Column = CastChecked<UVerticalBox>(Row->GetChildAt(1));
		EXPECT_EQ(CastChecked<UHorizontalBoxSlot>(Column->Slot)->GetVerticalAlignment(), VAlign_Center);
		ASSERT_EQ(Column->GetChildrenCount(), Case.Lines);
		const UTextBlock* Title = CastChecked<UTextBlock>(Column->GetChildAt(0));
		EXPECT_FLOAT_EQ(Title->GetFont().Size, 26.0f);
		EXPECT_EQ(Title->GetFont().LetterSpacing, 120);
		// With one line there is no second child: GetChildAt(1) would return null and CastChecked
		// would stop the run.
		if (Case.Lines == 2)
		{
			const UTextBlock* Subtitle = CastChecked<UTextBlock>(Column->GetChildAt(1));
			EXPECT_EQ(Subtitle->GetText().ToString(), Case.Subtitle);
			EXPECT_FLOAT_EQ(Subtitle->GetFont().Size, 13.0f);
			EXPECT_EQ(Subtitle->GetFont().TypefaceFontName, FName(TEXT("Regular")));
			ExpectColor(Subtitle->GetColorAndOpacity().GetSpecifiedColor(), Muted, "subtitle");
			EXPECT_EQ(CastChecked<UVerticalBoxSlot>(Subtitle->Slot)->GetPadding(), FMargin(0.0f, 1.0f, 0.0f, 0.0f));
		}
		// Every big button adds an entry that ties it to its marker and title. The entry must
		// point at the very widgets found in the tree above, because highlighting changes them
		// through this entry.
		const FQIRNFocusMarker& Entry = Screen->FocusMarkers.Last();
		EXPECT_EQ(Entry.Button.Get(), Button);
		EXPECT_EQ(Entry.Marker.Get(), Marker);
		EXPECT_EQ(Entry.Title.Get(), Title);
		EXPECT_EQ(Entry.bDanger, Case.bDanger);
	}
	// Big buttons are not scaled on focus.
	EXPECT_EQ(Screen->HoverScaled.Num(), 0);
	// One action for each of the three buttons, even though their callables do nothing.
	EXPECT_EQ(MemberRef<TArray<TObjectPtr<UQIRNUiAction>>>(Screen, TEXT("Actions")).Num(), 3);
}

// Checks the style written into one password box state by state, then makes a second box just to
// see the minimum width passed on.
TEST(UiBuilderTest, TextBoxesTakeTheStyleTableAndAMinimumWidthOnlyWhenGiven)
{
	FWorldHarness Harness({{UiMap, FWorldHarness::SimpleMap()}}, UiMap, FString(), UiGameOptions());
	UTestUiWidget* Screen = MakeScreen(Harness);
	ASSERT_NE(Screen, nullptr);
	UEditableTextBox* Box = Screen->MakeTextBox(TEXT("PASSWORD"), true, 0);
	const FEditableTextBoxStyle& Style = Box->WidgetStyle;
	ExpectRoundedBox(Style.BackgroundImageNormal, FLinearColor(0.01f, 0.012f, 0.018f, 0.95f), 3.0f, FLinearColor(1.0f, 1.0f, 1.0f, 0.22f), 1.0f, "normal");
	ExpectRoundedBox(Style.BackgroundImageHovered, FLinearColor(0.015f, 0.018f, 0.026f, 0.95f), 3.0f, FLinearColor(1.0f, 1.0f, 1.0f, 0.4f), 1.0f, "hovered");
	ExpectRoundedBox(Style.BackgroundImageFocused, FLinearColor(0.015f, 0.018f, 0.026f, 0.98f), 3.0f, Accent, 2.0f, "focused");
	ExpectRoundedBox(Style.BackgroundImageReadOnly, FLinearColor(0.01f, 0.012f, 0.018f, 0.6f), 3.0f, None, 0.0f, "read-only");
	EXPECT_EQ(Style.Padding, FMargin(14.0f, 11.0f, 14.0f, 11.0f));
	EXPECT_EQ(Style.TextStyle.Font.TypefaceFontName, FName(TEXT("Bold")));
	EXPECT_FLOAT_EQ(Style.TextStyle.Font.Size, 18.0f);
	EXPECT_EQ(Style.TextStyle.Font.LetterSpacing, 20);
	ExpectColor(Style.ForegroundColor.GetSpecifiedColor(), TextColor, "foreground");
	ExpectColor(Style.FocusedForegroundColor.GetSpecifiedColor(), TextColor, "focused foreground");
	EXPECT_EQ(Box->GetHintText().ToString(), TEXT("PASSWORD"));
	EXPECT_TRUE(Box->GetIsPassword());
	// Selecting everything on focus lets typing replace the old text, and keeping focus on commit
	// leaves the box active after Enter.
	EXPECT_TRUE(Box->SelectAllTextWhenFocused);
	EXPECT_FALSE(Box->ClearKeyboardFocusOnCommit);
	// A width argument of 0 leaves the minimum at 0, so the box may be as narrow as its layout
	// makes it. The next box passes 360 and must get exactly that.
	EXPECT_FLOAT_EQ(Box->MinimumDesiredWidth, 0.0f);
	EXPECT_FLOAT_EQ(Screen->MakeTextBox(TEXT("NAME"), false, 360)->MinimumDesiredWidth, 360.0f);
}

// Buttons in a list that is rebuilt would pile up actions if these were kept with the permanent
// ones. The test rebuilds such a list, collects garbage and checks that the old row objects are
// gone while the permanent button still works.
TEST(UiBuilderTest, RebuiltRowsReleaseOnlyTheirOwnActions)
{
	FWorldHarness Harness({{UiMap, FWorldHarness::SimpleMap()}}, UiMap, FString(), UiGameOptions());
	UTestUiWidget* Screen = MakeScreen(Harness);
	ASSERT_NE(Screen, nullptr);
	UVerticalBox* Root = Screen->WidgetTree->ConstructWidget<UVerticalBox>();
	// The root has to be set before the screen goes on the viewport, as that is when the Slate
	// widgets are built from the tree.
	Screen->WidgetTree->RootWidget = Root;
	Screen->AddToViewport(0);
	int32 Permanent = 0;
	// Made while bBindToRows is false, so its action goes into Actions and is untouched by the row
	// rebuilds.
	UButton* Keep = Screen->MakeButton(TEXT("KEEP"), EQIRNButtonStyle::Normal, [&Permanent]() { ++Permanent; });
	UQIRNUiBase::AddToBox(Root, Keep, 0.0f, false);
	UVerticalBox* Rows = Screen->WidgetTree->ConstructWidget<UVerticalBox>();
	UQIRNUiBase::AddToBox(Root, Rows, 0.0f, false);

	// The order matters. Old actions and buttons are let go first, then the flag sends the new
	// actions to RowActions, and finally the flag is cleared. Left set, it would put the action of
	// the next permanent button among the rows, and the next rebuild would release it.
	auto BuildRows = [&](int32 Count)
	{
		MemberRef<TArray<TObjectPtr<UQIRNUiAction>>>(Screen, TEXT("RowActions")).Empty();
		Rows->ClearChildren();
		Screen->bBindToRows = true;
		for (int32 Index = 0; Index < Count; ++Index)
		{
			UQIRNUiBase::AddToBox(Rows, Screen->MakeButton(TEXT("ACCEPT"), EQIRNButtonStyle::Small, []() {}), 0.0f, false);
		}
		Screen->bBindToRows = false;
	};
	BuildRows(2);
	ASSERT_EQ(MemberRef<TArray<TObjectPtr<UQIRNUiAction>>>(Screen, TEXT("RowActions")).Num(), 2);
	ASSERT_EQ(MemberRef<TArray<TObjectPtr<UQIRNUiAction>>>(Screen, TEXT("Actions")).Num(), 1);
	// Weak pointers watch the old row without keeping it alive; a strong reference here would
	// defeat the check after the collection.
	const TWeakObjectPtr<UQIRNUiAction> OldRow = MemberRef<TArray<TObjectPtr<UQIRNUiAction>>>(Screen, TEXT("RowActions"))[0].Get();
	const TWeakObjectPtr<UWidget> OldButton = Rows->GetChildAt(0);
	BuildRows(1);
	// Letting go of the references destroys nothing by itself. The collection removes the
	// unreachable objects, and only then do the weak pointers turn invalid.
	CollectGarbage();
	EXPECT_FALSE(OldRow.IsValid());
	EXPECT_FALSE(OldButton.IsValid());
	EXPECT_EQ(MemberRef<TArray<TObjectPtr<UQIRNUiAction>>>(Screen, TEXT("RowActions")).Num(), 1);
	ASSERT_EQ(MemberRef<TArray<TObjectPtr<UQIRNUiAction>>>(Screen, TEXT("Actions")).Num(), 1);
	// Four buttons have been made by now: the permanent one, two old rows and one new row. After
	// this frame the scaled list must hold just the permanent one and the new row.
	Harness.Tick(1);
	// The dead row button has left the scaled list; the permanent one still fires.
	EXPECT_EQ(Screen->HoverScaled.Num(), 2);
	Keep->OnClicked.Broadcast();
	EXPECT_EQ(Permanent, 1);
	Screen->RemoveFromParent();
}

// Needs no game or screen, as the action is a plain object. The first Fire comes before a callable
// is set and must simply return; the second runs the callable, so the count ends at 1 and not 2.
TEST(UiBuilderTest, AnActionWithoutACallableIgnoresFire)
{
	UQIRNUiAction* Action = NewObject<UQIRNUiAction>();
	Action->Fire();
	int32 Calls = 0;
	Action->Callback = [&Calls]() { ++Calls; };
	Action->Fire();
	EXPECT_EQ(Calls, 1);
}
