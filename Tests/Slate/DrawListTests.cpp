// The draw list: what each element kind records, in window pixels, with the clipping in force.

#include "Layout/Geometry.h"
#include "Rendering/DrawElements.h"
#include "Brushes/SlateRoundedBoxBrush.h"
#include "TestPrinting.h"

#include <gtest/gtest.h>

namespace
{
	// A widget of 200 x 100 units at (10, 20) in a window with a DPI scale of 2.
	FGeometry ScaledWidget() { return FGeometry::MakeRoot(FVector2D(200.0, 100.0), FSlateLayoutTransform(2.0f, FVector2D(10.0, 20.0))); }
}

// Each expected value follows from one rule: window pixels are local units times 2, plus (10, 20).
TEST(DrawListTest, ElementsAreInWindowPixels)
{
	const FGeometry Geometry = ScaledWidget();
	FSlateWindowElementList List;
	FSlateBrush Plain;
	// The offset (5, 6) lands at (5 * 2 + 10, 6 * 2 + 20) = (20, 32). The size is only scaled,
	// from 30 x 10 to 60 x 20.
	FSlateDrawElement::MakeBox(List, 3, Geometry.ToPaintGeometry(FVector2D(30.0, 10.0), FSlateLayoutTransform(FVector2D(5.0, 6.0))), &Plain,
		ESlateDrawEffect::None, FLinearColor(0.5f, 0.25f, 0.0f, 0.5f));
	// The element covers 20 x 20 pixels from (10, 20), so its centre is (20, 30). The next call
	// gives (0, 0) as the point, which is the corner (10, 20) itself.
	FSlateDrawElement::MakeRotatedBox(List, 4, Geometry.ToPaintGeometry(FVector2D(10.0, 10.0), FSlateLayoutTransform(FVector2D(0.0, 0.0))), &Plain,
		ESlateDrawEffect::None, 0.5f);
	FSlateDrawElement::MakeRotatedBox(List, 4, Geometry.ToPaintGeometry(FVector2D(10.0, 10.0), FSlateLayoutTransform(FVector2D(0.0, 0.0))), &Plain,
		ESlateDrawEffect::None, 0.5f, FVector2D(0.0, 0.0));
	// Text keeps its string and font size and records the scale beside them, so the scale of 2 is
	// not yet worked into the font.
	FSlateDrawElement::MakeText(List, 5, Geometry.ToPaintGeometry(FVector2D(1.0, 1.0), FSlateLayoutTransform(FVector2D(7.0, 8.0))), TEXT("AB"),
		FSlateFontInfo(nullptr, 12.0f));
	// The second point maps to (10 * 2 + 10, 5 * 2 + 20) = (30, 30). The thickness is recorded as
	// given and is not multiplied by the scale.
	FSlateDrawElement::MakeLines(List, 6, Geometry.ToPaintGeometry(), {FVector2D(0.0, 0.0), FVector2D(10.0, 5.0)}, ESlateDrawEffect::None,
		FLinearColor::Red, true, 3.0f);

	const TArray<FSlateDrawElement>& Elements = List.GetDrawElements();
	// The checks below index the array, so a wrong count has to end the test here.
	ASSERT_EQ(Elements.Num(), 5);
	EXPECT_EQ(Elements[0].ElementType, FSlateDrawElement::EElementType::Box);
	EXPECT_EQ(Elements[0].Layer, 3);
	EXPECT_EQ(Elements[0].Position, FVector2D(20.0, 32.0));
	EXPECT_EQ(Elements[0].Size, FVector2D(60.0, 20.0));
	EXPECT_EQ(Elements[0].Tint, FLinearColor(0.5f, 0.25f, 0.0f, 0.5f));
	// Unset: about the centre; given: element units from the top-left corner.
	EXPECT_EQ(Elements[1].RotationPoint, FVector2D(20.0, 30.0));
	EXPECT_EQ(Elements[2].RotationPoint, FVector2D(10.0, 20.0));
	EXPECT_FLOAT_EQ(Elements[2].Angle, 0.5f);
	EXPECT_EQ(Elements[3].Text, TEXT("AB"));
	EXPECT_EQ(Elements[3].Position, FVector2D(24.0, 36.0));
	EXPECT_FLOAT_EQ(Elements[3].Scale, 2.0f);
	ASSERT_EQ(Elements[4].Points.Num(), 2);
	EXPECT_EQ(Elements[4].Points[1], FVector2D(30.0, 30.0));
	EXPECT_FLOAT_EQ(Elements[4].Thickness, 3.0f);
}

TEST(DrawListTest, NothingToDrawAddsNoElement)
{
	const FGeometry Geometry = ScaledWidget();
	FSlateWindowElementList List;
	FSlateBrush None;
	// A brush can exist and still draw nothing, which has to be treated like the null brush in the
	// call after it.
	None.DrawAs = ESlateBrushDrawType::NoDrawType;
	FSlateDrawElement::MakeBox(List, 0, Geometry.ToPaintGeometry(), nullptr);
	FSlateDrawElement::MakeBox(List, 0, Geometry.ToPaintGeometry(), &None);
	FSlateDrawElement::MakeText(List, 0, Geometry.ToPaintGeometry(), FString(), FSlateFontInfo());
	// One point makes no line segment.
	FSlateDrawElement::MakeLines(List, 0, Geometry.ToPaintGeometry(), {FVector2D(1.0, 1.0)});
	EXPECT_EQ(List.GetDrawElements().Num(), 0);
}

TEST(DrawListTest, ElementsKeepTheClipsInForce)
{
	const FGeometry Geometry = ScaledWidget();
	FSlateWindowElementList List;
	const FSlateRoundedBoxBrush Brush(FLinearColor::White, 4.0f, FLinearColor::Blue, 2.0f);
	const FSlateClippingZone Outer(FVector2D(0.0, 0.0), FVector2D(50.0, 0.0), FVector2D(0.0, 50.0), FVector2D(50.0, 50.0));
	const FSlateClippingZone Inner(FVector2D(10.0, 10.0), FVector2D(20.0, 10.0), FVector2D(10.0, 20.0), FVector2D(20.0, 20.0));
	// Clips form a stack, and an element keeps the ones in force when it is added. Later pushes
	// and pops must not change elements already in the list.
	List.PushClip(Outer);
	List.PushClip(Inner);
	FSlateDrawElement::MakeBox(List, 0, Geometry.ToPaintGeometry(), &Brush);
	List.PopClip();
	FSlateDrawElement::MakeBox(List, 0, Geometry.ToPaintGeometry(), &Brush);
	List.PopClip();
	// Two clips were pushed and this is the third pop: popping an empty stack must do nothing, and
	// the next box has no clips.
	List.PopClip();
	FSlateDrawElement::MakeBox(List, 0, Geometry.ToPaintGeometry(), &Brush);

	const TArray<FSlateDrawElement>& Elements = List.GetDrawElements();
	ASSERT_EQ(Elements.Num(), 3);
	// Clips are kept from the outermost to the innermost, so index 1 is the inner zone.
	ASSERT_EQ(Elements[0].Clips.Num(), 2);
	EXPECT_EQ(Elements[0].Clips[1].BottomRight, FVector2D(20.0, 20.0));
	ASSERT_EQ(Elements[1].Clips.Num(), 1);
	EXPECT_EQ(Elements[1].Clips[0].TopRight, FVector2D(50.0, 0.0));
	EXPECT_EQ(Elements[2].Clips.Num(), 0);
	EXPECT_EQ(Elements[0].Brush.DrawAs, ESlateBrushDrawType::RoundedBox);
	// The brush was given one radius, which applies to all four corners.
	EXPECT_EQ(Elements[0].Brush.OutlineSettings.CornerRadii, FVector4(4.0, 4.0, 4.0, 4.0));
	EXPECT_FLOAT_EQ(Elements[0].Brush.OutlineSettings.Width, 2.0f);
}

TEST(DrawListTest, GeometryMapsBetweenLocalAndWindow)
{
	const FGeometry Geometry = ScaledWidget();
	// (5 * 2 + 10, 5 * 2 + 20) = (20, 30), and the next line must undo it exactly. A size has no
	// position, so it is scaled without the offset: 200 x 100 becomes 400 x 200.
	EXPECT_EQ(Geometry.LocalToAbsolute(FVector2D(5.0, 5.0)), FVector2D(20.0, 30.0));
	EXPECT_EQ(Geometry.AbsoluteToLocal(FVector2D(20.0, 30.0)), FVector2D(5.0, 5.0));
	EXPECT_EQ(Geometry.GetAbsoluteSize(), FVector2D(400.0, 200.0));
}
