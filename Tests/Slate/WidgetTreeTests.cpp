// Widget trees built in code: canvas, box and overlay layout, size boxes, visibility and hit
// testing, render transforms, opacity and clipping, as painted into the viewport's draw list.
#include "Blueprint/GameViewportWidgets.h"
#include "Blueprint/WidgetTree.h"
#include "Components/Border.h"
#include "Components/BorderSlot.h"
#include "Components/Button.h"
#include "Components/ButtonSlot.h"
#include "Components/CanvasPanel.h"
#include "Components/CanvasPanelSlot.h"
#include "Components/HorizontalBox.h"
#include "Components/HorizontalBoxSlot.h"
#include "Components/Overlay.h"
#include "Components/OverlaySlot.h"
#include "Components/SizeBox.h"
#include "Components/SizeBoxSlot.h"
#include "Components/TextBlock.h"
#include "Components/VerticalBox.h"
#include "Components/VerticalBoxSlot.h"
#include "Brushes/SlateRoundedBoxBrush.h"
#include "Engine/GameInstance.h"
#include "Framework/Application/SlateApplication.h"
#include "GameFramework/PlayerController.h"
#include "Styling/CoreStyle.h"
#include "TestPrinting.h"
#include "TestTreeWidget.h"
#include "WorldHarness.h"

#include <gtest/gtest.h>

namespace
{
	// A game with one tree widget on screen; Build fills its tree.
	struct FTreeScreen
	{
		// Harness is set up in the initializer list, before the body asks it for a player. The
		// widget is made here but goes on screen in Show.
		FTreeScreen() : Harness({{TEXT("L_Test"), FWorldHarness::SimpleMap()}})
		{
			APlayerController* Player = Harness.GameInstance()->GetFirstLocalPlayerController(Harness.World());
			Widget = CreateWidget<UTestTreeWidget>(Player, UTestTreeWidget::StaticClass());
		}
		// The body of the destructor runs before the members are destroyed, so the widget leaves
		// the viewport while the game is still there.
		~FTreeScreen() { FGameViewportWidgets::Get().Clear(); }

		// The new widget comes from the tree widget's own tree but has no place in the layout
		// until it is given to a parent or to Show.
		template <typename T>
		T* Make()
		{
			return Widget->WidgetTree->ConstructWidget<T>();
		}
		// A border of a plain colour that wants the size.
		UBorder* Block(const FLinearColor& Color, float Width, float Height, USizeBox** OutBox = nullptr)
		{
			// The colour goes into the brush tint, which BoxesOf searches by, so blocks that a
			// test must tell apart need different colours.
			UBorder* Border = Make<UBorder>();
			FSlateBrush Brush;
			Brush.TintColor = Color;
			Border->SetBrush(Brush);
			// The border takes its size from its content, so an empty size box with both overrides
			// set supplies the wanted width and height.
			USizeBox* Box = Make<USizeBox>();
			Box->SetWidthOverride(Width);
			Box->SetHeightOverride(Height);
			Border->SetContent(Box);
			// A border slot starts with a padding of 4, 2, 4, 2, which would turn a 100 x 30 block
			// into 108 x 34.
			Border->SetPadding(FMargin(0.0f));
			// The box is handed out just to callers that ask for it; the default of null skips
			// this.
			if (OutBox)
			{
				*OutBox = Box;
			}
			return Border;
		}
		// The root is set before the widget goes on screen, and one tick then lays out and paints
		// the tree, so the draw list can be read as soon as this returns. Later changes need
		// another tick from the test.
		void Show(UWidget* Root)
		{
			Widget->WidgetTree->RootWidget = Root;
			Widget->AddToViewport(0);
			Harness.Tick(1);
		}
		// The painted boxes of that colour, in paint order.
		static TArray<FSlateDrawElement> BoxesOf(const FLinearColor& Color)
		{
			// Elements are copied out of the viewport's list, so the result still holds after the
			// next frame replaces that list. No match gives an empty array, which is why tests
			// check the count before using an index.
			TArray<FSlateDrawElement> Found;
			for (const FSlateDrawElement& Element : FGameViewportWidgets::Get().GetFrameElements().GetDrawElements())
			{
				// Alpha is left out of the comparison, so a block faded by its parent's opacity is
				// still found by its full colour.
				if (Element.ElementType == FSlateDrawElement::EElementType::Box && FMath::IsNearlyEqual(Element.Tint.R, Color.R)
					&& FMath::IsNearlyEqual(Element.Tint.G, Color.G) && FMath::IsNearlyEqual(Element.Tint.B, Color.B))
				{
					Found.Add(Element);
				}
			}
			return Found;
		}

		// Declared before Widget, so the game exists before the widget is made and is closed after
		// the destructor has cleared the viewport.
		FWorldHarness Harness;
		UTestTreeWidget* Widget = nullptr;
	};

	const FLinearColor Red(1.0f, 0.0f, 0.0f, 1.0f);
	const FLinearColor Green(0.0f, 1.0f, 0.0f, 1.0f);
	const FLinearColor Blue(0.0f, 0.0f, 1.0f, 1.0f);
}

TEST(WidgetTreeTest, CanvasSlotsPlaceByAnchorsOffsetsAndAlignment)
{
	FTreeScreen Screen;
	ASSERT_NE(Screen.Widget, nullptr);
	UCanvasPanel* Canvas = Screen.Make<UCanvasPanel>();
	// Stretched over the whole canvas.
	UCanvasPanelSlot* Full = Canvas->AddChildToCanvas(Screen.Block(Red, 10.0f, 10.0f));
	// With anchors from 0 to 1 both ways the offsets are distances from the canvas edges, so the
	// wanted 10 x 10 is ignored and the block fills 1920 x 1080.
	Full->SetAnchors(FAnchors(0.0f, 0.0f, 1.0f, 1.0f));
	Full->SetOffsets(FMargin(0.0f));
	// Bottom-left, sized to content, its bottom-left corner 90 in and 80 up.
	UCanvasPanelSlot* Corner = Canvas->AddChildToCanvas(Screen.Block(Green, 200.0f, 50.0f));
	Corner->SetAnchors(FAnchors(0.0f, 1.0f));
	Corner->SetAlignment(FVector2D(0.0, 1.0));
	// The anchor sits at y = 1080, and 80 up is 1000. The alignment of 1 puts the block's bottom
	// edge there, so its top is at 1000 - 50 = 950.
	Corner->SetPosition(FVector2D(90.0, -80.0));
	Corner->SetAutoSize(true);
	// Centred, with a set size, inset 10 from a stretched width.
	UCanvasPanelSlot* Middle = Canvas->AddChildToCanvas(Screen.Block(Blue, 5.0f, 5.0f));
	Middle->SetAnchors(FAnchors(0.0f, 0.5f, 1.0f, 0.5f));
	// The anchors are apart in X alone, so left and right are margins while top and bottom are a
	// position and a height. The width is 1920 - 10 - 10 = 1900, and half of the 40 lies above the
	// middle: 540 - 20 = 520.
	Middle->SetOffsets(FMargin(10.0f, 0.0f, 10.0f, 40.0f));
	Middle->SetAlignment(FVector2D(0.0, 0.5));
	Screen.Show(Canvas);

	const TArray<FSlateDrawElement> Reds = FTreeScreen::BoxesOf(Red);
	ASSERT_EQ(Reds.Num(), 1);
	EXPECT_EQ(Reds[0].Position, FVector2D(0.0, 0.0));
	EXPECT_EQ(Reds[0].Size, FVector2D(1920.0, 1080.0));
	const TArray<FSlateDrawElement> Greens = FTreeScreen::BoxesOf(Green);
	ASSERT_EQ(Greens.Num(), 1);
	EXPECT_EQ(Greens[0].Position, FVector2D(90.0, 950.0));
	EXPECT_EQ(Greens[0].Size, FVector2D(200.0, 50.0));
	const TArray<FSlateDrawElement> Blues = FTreeScreen::BoxesOf(Blue);
	ASSERT_EQ(Blues.Num(), 1);
	EXPECT_EQ(Blues[0].Position, FVector2D(10.0, 520.0));
	EXPECT_EQ(Blues[0].Size, FVector2D(1900.0, 40.0));
	// Later slots paint above earlier ones.
	EXPECT_LT(Reds[0].Layer, Greens[0].Layer);
	EXPECT_LT(Greens[0].Layer, Blues[0].Layer);
}

TEST(WidgetTreeTest, BoxesShareTheirLengthByAutoAndFillSlots)
{
	FTreeScreen Screen;
	UVerticalBox* Column = Screen.Make<UVerticalBox>();
	UVerticalBoxSlot* Top = Column->AddChildToVerticalBox(Screen.Block(Red, 100.0f, 30.0f));
	Top->SetPadding(FMargin(0.0f, 0.0f, 0.0f, 10.0f));
	// Vertical box slots fill their width by default, which would stretch the block from 100 to
	// 1920.
	Top->SetHorizontalAlignment(HAlign_Left);
	UHorizontalBox* Row = Screen.Make<UHorizontalBox>();
	UVerticalBoxSlot* RowSlot = Column->AddChildToVerticalBox(Row);
	RowSlot->SetSize(FSlateChildSize(ESlateSizeRule::Fill));
	UHorizontalBoxSlot* One = Row->AddChildToHorizontalBox(Screen.Block(Green, 1.0f, 1.0f));
	One->SetSize(FSlateChildSize(ESlateSizeRule::Fill));
	FSlateChildSize Three(ESlateSizeRule::Fill);
	// The weight of the slot; the other fill slot in the row keeps its default weight, which
	// counts as 1.
	Three.Value = 3.0f;
	UHorizontalBoxSlot* Wide = Row->AddChildToHorizontalBox(Screen.Block(Blue, 1.0f, 20.0f));
	Wide->SetSize(Three);
	Wide->SetVerticalAlignment(VAlign_Center);
	// Padding is taken off the row before the weights share it: 1920 - 20 = 1900, a quarter of
	// which is 475. Blue gets 1425 and starts at 475 + 20 = 495.
	Wide->SetPadding(FMargin(20.0f, 0.0f, 0.0f, 0.0f));
	Screen.Show(Column);

	const TArray<FSlateDrawElement> Reds = FTreeScreen::BoxesOf(Red);
	ASSERT_EQ(Reds.Num(), 1);
	EXPECT_EQ(Reds[0].Position, FVector2D(0.0, 0.0));
	EXPECT_EQ(Reds[0].Size, FVector2D(100.0, 30.0));
	// The fill row takes what is left below the 30 + 10; its 1900 free units go 1 : 3.
	const TArray<FSlateDrawElement> Greens = FTreeScreen::BoxesOf(Green);
	ASSERT_EQ(Greens.Num(), 1);
	EXPECT_EQ(Greens[0].Position, FVector2D(0.0, 40.0));
	EXPECT_EQ(Greens[0].Size, FVector2D(475.0, 1040.0));
	const TArray<FSlateDrawElement> Blues = FTreeScreen::BoxesOf(Blue);
	ASSERT_EQ(Blues.Num(), 1);
	// The row starts at 40 and is 1040 high, so a centred block of 20 has (1040 - 20) / 2 = 510
	// above it.
	EXPECT_EQ(Blues[0].Position, FVector2D(495.0, 40.0 + 510.0));
	EXPECT_EQ(Blues[0].Size, FVector2D(1425.0, 20.0));
}

// Each kind of slot starts from its own padding and alignment; a change made while the child is
// in its panel moves the child at the next paint, through a one-child widget's slot and an
// overlay's.
TEST(WidgetTreeTest, SlotsStartFromTheirKindsPlacementAndMoveTheirChildWhenChanged)
{
	FTreeScreen Screen;
	// The slots are made on their own, with no panel or child, so the values read are the ones
	// each kind is constructed with. The common base type lets one loop check them all.
	const struct
	{
		const char* Kind;
		const UAlignedPanelSlot* Slot;
		FMargin Padding;
		EHorizontalAlignment HAlign;
		EVerticalAlignment VAlign;
	} Cases[] = {
		{"border", NewObject<UBorderSlot>(), FMargin(4.0f, 2.0f, 4.0f, 2.0f), HAlign_Fill, VAlign_Fill},
		{"button", NewObject<UButtonSlot>(), FMargin(4.0f, 2.0f, 4.0f, 2.0f), HAlign_Center, VAlign_Center},
		{"size box", NewObject<USizeBoxSlot>(), FMargin(0.0f), HAlign_Fill, VAlign_Fill},
		{"overlay", NewObject<UOverlaySlot>(), FMargin(0.0f), HAlign_Left, VAlign_Top},
		{"column", NewObject<UVerticalBoxSlot>(), FMargin(0.0f), HAlign_Fill, VAlign_Fill},
	};
	for (const auto& Case : Cases)
	{
		EXPECT_EQ(Case.Slot->GetPadding(), Case.Padding) << Case.Kind;
		EXPECT_EQ(Case.Slot->GetHorizontalAlignment(), Case.HAlign) << Case.Kind;
		EXPECT_EQ(Case.Slot->GetVerticalAlignment(), Case.VAlign) << Case.Kind;
	}

	// A 100 x 30 block in a size box and in an overlay, each filling the 1920 x 1080 screen.
	UOverlay* Stack = Screen.Make<UOverlay>();
	USizeBox* Frame = Screen.Make<USizeBox>();
	// Overlay slots start at the top left, where the frame would shrink to its child and leave no
	// spare room for the right and bottom alignment tested below.
	Stack->AddChildToOverlay(Frame)->SetHorizontalAlignment(HAlign_Fill);
	// The same slot that AddChildToOverlay returned, now reached through the child.
	CastChecked<UOverlaySlot>(Frame->Slot)->SetVerticalAlignment(VAlign_Fill);
	// SetContent returns a more general slot type; the checked cast stops the test if the slot is
	// of another kind.
	USizeBoxSlot* FrameSlot = CastChecked<USizeBoxSlot>(Frame->SetContent(Screen.Block(Red, 100.0f, 30.0f)));
	FrameSlot->SetPadding(FMargin(10.0f, 20.0f, 0.0f, 0.0f));
	FrameSlot->SetHorizontalAlignment(HAlign_Right);
	FrameSlot->SetVerticalAlignment(VAlign_Bottom);
	UOverlaySlot* BlueSlot = Stack->AddChildToOverlay(Screen.Block(Blue, 100.0f, 30.0f));
	Screen.Show(Stack);
	ASSERT_EQ(FTreeScreen::BoxesOf(Red).Num(), 1);
	// Aligned to the far edges, the block ends at them: 1920 - 100 = 1820 and 1080 - 30 = 1050.
	// The padding is on the left and top, so it does not move the block here.
	EXPECT_EQ(FTreeScreen::BoxesOf(Red)[0].Position, FVector2D(1820.0, 1050.0));
	ASSERT_EQ(FTreeScreen::BoxesOf(Blue).Num(), 1);
	EXPECT_EQ(FTreeScreen::BoxesOf(Blue)[0].Position, FVector2D(0.0, 0.0));

	// Just the slots change from here on. The tree is not rebuilt or shown again, so the next
	// frame has to pick up the new values itself.
	FrameSlot->SetHorizontalAlignment(HAlign_Left);
	FrameSlot->SetVerticalAlignment(VAlign_Top);
	BlueSlot->SetPadding(FMargin(0.0f, 0.0f, 40.0f, 50.0f));
	BlueSlot->SetHorizontalAlignment(HAlign_Right);
	BlueSlot->SetVerticalAlignment(VAlign_Bottom);
	Screen.Harness.Tick(1);
	ASSERT_EQ(FTreeScreen::BoxesOf(Red).Num(), 1);
	// At the top left the same padding of 10 and 20, set before the first frame, now decides the
	// position.
	EXPECT_EQ(FTreeScreen::BoxesOf(Red)[0].Position, FVector2D(10.0, 20.0));
	EXPECT_EQ(FTreeScreen::BoxesOf(Red)[0].Size, FVector2D(100.0, 30.0));
	ASSERT_EQ(FTreeScreen::BoxesOf(Blue).Num(), 1);
	// The padding counts from the far edges: 1920 - 40 - 100 = 1780 and 1080 - 50 - 30 = 1000.
	EXPECT_EQ(FTreeScreen::BoxesOf(Blue)[0].Position, FVector2D(1780.0, 1000.0));
}

TEST(WidgetTreeTest, CollapsedTakesNoSpaceHiddenKeepsItAndNeitherPaints)
{
	FTreeScreen Screen;
	UVerticalBox* Column = Screen.Make<UVerticalBox>();
	UBorder* First = Screen.Block(Red, 100.0f, 30.0f);
	Column->AddChildToVerticalBox(First)->SetHorizontalAlignment(HAlign_Left);
	Column->AddChildToVerticalBox(Screen.Block(Green, 100.0f, 30.0f))->SetHorizontalAlignment(HAlign_Left);
	Screen.Show(Column);
	// Each row holds a visibility, the expected top of the green block and the number of red
	// boxes. The green block is at 30 while the red one keeps its height and at 0 when it does
	// not. The last row follows the collapsed one, so it also shows that the space comes back.
	for (const auto& [Visibility, GreenTop, RedPainted] : {std::make_tuple(ESlateVisibility::Visible, 30.0, 1), std::make_tuple(ESlateVisibility::Hidden, 30.0, 0),
			 std::make_tuple(ESlateVisibility::Collapsed, 0.0, 0), std::make_tuple(ESlateVisibility::HitTestInvisible, 30.0, 1)})
	{
		SCOPED_TRACE(static_cast<int32>(Visibility));
		First->SetVisibility(Visibility);
		// Layout and painting follow a change of visibility in the next frame, so the tick has to
		// come before the draw list is read.
		Screen.Harness.Tick(1);
		EXPECT_EQ(FTreeScreen::BoxesOf(Red).Num(), RedPainted);
		ASSERT_EQ(FTreeScreen::BoxesOf(Green).Num(), 1);
		EXPECT_EQ(FTreeScreen::BoxesOf(Green)[0].Position.Y, GreenTop);
	}
}

TEST(WidgetTreeTest, TheMouseFindsTheTopmostHitTestableWidget)
{
	FTreeScreen Screen;
	UOverlay* Stack = Screen.Make<UOverlay>();
	UButton* Below = Screen.Make<UButton>();
	// Both overlay children start at the top left, so the button and the panel share the area
	// around (150, 150), where the mouse is sent.
	Below->SetContent(Screen.Block(Red, 300.0f, 300.0f));
	Stack->AddChildToOverlay(Below);
	// A panel over the button; whether it stops the mouse depends on its visibility.
	UBorder* Over = Screen.Block(Green, 300.0f, 300.0f);
	Stack->AddChildToOverlay(Over);
	Screen.Show(Stack);

	struct FCase
	{
		ESlateVisibility Visibility;
		bool bButtonHovered;
	};
	for (const FCase& Case : {FCase{ESlateVisibility::Visible, false}, FCase{ESlateVisibility::HitTestInvisible, true}, FCase{ESlateVisibility::Hidden, true},
			 FCase{ESlateVisibility::SelfHitTestInvisible, true}})
	{
		SCOPED_TRACE(static_cast<int32>(Case.Visibility));
		Over->SetVisibility(Case.Visibility);
		// The mouse is matched against the last painted frame, so the new visibility must be
		// painted before the pointer moves.
		Screen.Harness.Tick(1);
		// The first move goes to a point outside both widgets and ends a hover left by the
		// previous case. The second one then has to set it afresh.
		FSlateApplication::Get().ProcessMouseMoveEvent(FPointerEvent(FVector2D(1500.0, 900.0)));
		FSlateApplication::Get().ProcessMouseMoveEvent(FPointerEvent(FVector2D(150.0, 150.0)));
		// Self-hit-test-invisible, the panel lets the mouse through, and so does its content: an
		// empty size box, which is never hit itself.
		EXPECT_EQ(Below->IsHovered(), Case.bButtonHovered);
	}
}

TEST(WidgetTreeTest, RenderTransformsAndOpacityReachEveryElementBelow)
{
	FTreeScreen Screen;
	UCanvasPanel* Canvas = Screen.Make<UCanvasPanel>();
	UBorder* Outer = Screen.Make<UBorder>();
	Outer->SetBrush(FSlateRoundedBoxBrush(Red, 4.0f, FLinearColor(1.0f, 1.0f, 1.0f, 0.8f), 2.0f));
	// 10 on each side of the 80 x 30 block makes the border 100 x 50.
	Outer->SetPadding(FMargin(10.0f));
	Outer->SetContent(Screen.Block(Green, 80.0f, 30.0f));
	UCanvasPanelSlot* OuterSlot = Canvas->AddChildToCanvas(Outer);
	OuterSlot->SetPosition(FVector2D(100.0, 200.0));
	OuterSlot->SetAutoSize(true);
	Screen.Show(Canvas);

	// 100 x 50 about its centre (150, 225), twice as large, then 10 right and 20 down.
	Outer->SetRenderScale(FVector2D(2.0, 2.0));
	Outer->SetRenderTranslation(FVector2D(10.0, 20.0));
	// Set on the canvas, not on the border, so the value has to travel down to the border, its
	// outline and the block inside.
	Canvas->SetRenderOpacity(0.5f);
	Screen.Harness.Tick(1);
	const TArray<FSlateDrawElement> Reds = FTreeScreen::BoxesOf(Red);
	ASSERT_EQ(Reds.Num(), 1);
	// Doubling moves the left edge to 150 - 100 = 50 and the top to 225 - 50 = 175; the
	// translation of 10 and 20 is added unscaled, which gives 60 and 195.
	EXPECT_EQ(Reds[0].Position, FVector2D(60.0, 195.0));
	EXPECT_EQ(Reds[0].Size, FVector2D(200.0, 100.0));
	EXPECT_FLOAT_EQ(Reds[0].Scale, 2.0f);
	EXPECT_FLOAT_EQ(Reds[0].Tint.A, 0.5f);
	// The outline had an alpha of 0.8 of its own, and the opacity multiplies it: 0.8 * 0.5 = 0.4.
	EXPECT_FLOAT_EQ(Reds[0].Brush.OutlineSettings.Color.GetSpecifiedColor().A, 0.4f);
	const TArray<FSlateDrawElement> Greens = FTreeScreen::BoxesOf(Green);
	ASSERT_EQ(Greens.Num(), 1);
	// The block was laid out at (110, 210), which is 40 left of and 15 above the border's centre.
	// Doubled and moved, that is 150 - 80 + 10 = 80 and 225 - 30 + 20 = 215: the child turns about
	// its parent's centre, not its own.
	EXPECT_EQ(Greens[0].Position, FVector2D(80.0, 215.0));
	EXPECT_EQ(Greens[0].Size, FVector2D(160.0, 60.0));
	EXPECT_FLOAT_EQ(Greens[0].Tint.A, 0.5f);

	// The mouse finds it where it is painted, not where it was laid out.
	FSlateApplication::Get().ProcessMouseMoveEvent(FPointerEvent(FVector2D(250.0, 280.0)));
	// The painted box spans x 60 to 260 and y 195 to 295, the laid-out one x 100 to 200 and y 200
	// to 250. This point is in the first alone, the next is in both, and the last is in neither.
	EXPECT_TRUE(Outer->IsHovered());
	FSlateApplication::Get().ProcessMouseMoveEvent(FPointerEvent(FVector2D(105.0, 205.0)));
	EXPECT_TRUE(Outer->IsHovered());
	FSlateApplication::Get().ProcessMouseMoveEvent(FPointerEvent(FVector2D(50.0, 190.0)));
	EXPECT_FALSE(Outer->IsHovered());
}

TEST(WidgetTreeTest, ClippingToBoundsLimitsWhatChildrenPaint)
{
	FTreeScreen Screen;
	UCanvasPanel* Canvas = Screen.Make<UCanvasPanel>();
	USizeBox* Window = Screen.Make<USizeBox>();
	Window->SetWidthOverride(100.0f);
	Window->SetHeightOverride(20.0f);
	// The overlay fills the 100 x 20 size box, and it is the widget whose clipping is switched on
	// below.
	UOverlay* Inner = Screen.Make<UOverlay>();
	Window->SetContent(Inner);
	UBorder* Bar = Screen.Block(Red, 50.0f, 20.0f);
	Inner->AddChildToOverlay(Bar);
	// A render translation leaves the layout alone, so the bar covers 80 to 130 of a window 100
	// wide and its last 30 units stick out.
	Bar->SetRenderTranslation(FVector2D(80.0, 0.0));
	UCanvasPanelSlot* WindowSlot = Canvas->AddChildToCanvas(Window);
	WindowSlot->SetPosition(FVector2D(300.0, 400.0));
	WindowSlot->SetAutoSize(true);
	Screen.Show(Canvas);
	ASSERT_EQ(FTreeScreen::BoxesOf(Red).Num(), 1);
	// Without clipping the bar is painted past the window's edge and carries no clip zone.
	EXPECT_EQ(FTreeScreen::BoxesOf(Red)[0].Clips.Num(), 0);

	Inner->SetClipping(EWidgetClipping::ClipToBounds);
	Screen.Harness.Tick(1);
	const TArray<FSlateDrawElement> Reds = FTreeScreen::BoxesOf(Red);
	ASSERT_EQ(Reds.Num(), 1);
	// Clipping does not move the element: it stays at 300 + 80 = 380 and carries the zone along
	// for drawing.
	EXPECT_EQ(Reds[0].Position, FVector2D(380.0, 400.0));
	ASSERT_EQ(Reds[0].Clips.Num(), 1);
	// The zone is the overlay's own rectangle, 100 x 20 from (300, 400), not the moved bar's.
	EXPECT_EQ(Reds[0].Clips[0].TopLeft, FVector2D(300.0, 400.0));
	EXPECT_EQ(Reds[0].Clips[0].BottomRight, FVector2D(400.0, 420.0));
}

TEST(WidgetTreeTest, TextsWrapAtTheWidthTheyAreGivenAndDrawTheirShadowBeneath)
{
	FTreeScreen Screen;
	UCanvasPanel* Canvas = Screen.Make<UCanvasPanel>();
	USizeBox* Column = Screen.Make<USizeBox>();
	// The limit the text has to wrap at; the slot sizes itself to this column.
	Column->SetWidthOverride(160.0f);
	UTextBlock* Text = Screen.Make<UTextBlock>();
	Text->SetText(FText::FromString(TEXT("one two three four five six")));
	Text->SetFont(FCoreStyle::GetDefaultFontStyle(FName(TEXT("Regular")), 16.0f));
	Text->SetColorAndOpacity(FSlateColor(Blue));
	Text->SetShadowColorAndOpacity(FLinearColor(0.0f, 0.0f, 0.0f, 0.6f));
	Text->SetAutoWrapText(true);
	Column->SetContent(Text);
	UCanvasPanelSlot* ColumnSlot = Canvas->AddChildToCanvas(Column);
	ColumnSlot->SetAutoSize(true);
	Screen.Show(Canvas);
	Screen.Harness.Tick(1);

	// Text and shadow are both text elements and are told apart by colour: the text has a blue of
	// 1, the black shadow 0.
	TArray<FSlateDrawElement> Lines;
	TArray<FSlateDrawElement> Shadows;
	for (const FSlateDrawElement& Element : FGameViewportWidgets::Get().GetFrameElements().GetDrawElements())
	{
		if (Element.ElementType == FSlateDrawElement::EElementType::Text)
		{
			(Element.Tint.B > 0.5f ? Lines : Shadows).Add(Element);
		}
	}
	// Two lines at least prove that the text wrapped, and Lines[1] is read at the end, so the test
	// must stop here if there are fewer.
	ASSERT_GE(Lines.Num(), 2);
	// Each line has a shadow of its own, and the loop pairs them by index, so the counts have to
	// agree before it runs.
	ASSERT_EQ(Shadows.Num(), Lines.Num());
	FString Joined;
	for (int32 Index = 0; Index < Lines.Num(); ++Index)
	{
		EXPECT_LE(Lines[Index].Size.X, 160.0);
		// The test sets a shadow colour but no offset, so (1, 1) is the default one. The lower
		// layer keeps the shadow under its line.
		EXPECT_EQ(Shadows[Index].Position, Lines[Index].Position + FVector2D(1.0, 1.0));
		EXPECT_LT(Shadows[Index].Layer, Lines[Index].Layer);
		// A line break replaces the space between two words, so joining the lines with one space
		// must give back the original text, with no word lost, doubled or cut.
		Joined += (Index > 0 ? TEXT(" ") : TEXT("")) + Lines[Index].Text;
	}
	EXPECT_EQ(Joined, TEXT("one two three four five six"));
	EXPECT_GT(Lines[1].Position.Y, Lines[0].Position.Y);
}
