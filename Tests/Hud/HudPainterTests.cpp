// The HUD painter's primitives against the draw list: positions, layers, colours after the alpha
// adjustment, measured text, atlas cells, key chips and lines; and a golden picture of them.

#include "Engine/Texture2D.h"
#include "Framework/Application/SlateApplication.h"
#include "GoldenPicture.h"
#include "HudTestSupport.h"
#include "QIRNHudPainter.h"
#include "Styling/CoreStyle.h"
#include "TestPrinting.h"
#include "UObject/Package.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{
	// A texture with nothing but a size, which is what the atlas arithmetic works from.
	UTexture2D* Texture(int32 Width, int32 Height)
	{
		UTexture2D* Made = NewObject<UTexture2D>(GetTransientPackage());
		Made->SetSize(Width, Height);
		return Made;
	}

	// A painter at layer 10 and scale 2 over a 1920 x 1080 widget, with the fixed text measure and
	// an atlas of 8 columns and 2 rows.
	struct FPainterFixture
	{
		FGeometry Geometry = FGeometry::MakeRoot(FVector2D(1920.0, 1080.0), FSlateLayoutTransform());
		FSlateWindowElementList Elements;
		FSlateBrush Box;
		FSlateBrush Atlas;
		// With 8 x 2 cells the valid indices are 0 to 15. "below" and "past" sit just outside each
		// end; "medal" at 9 is the second column of the second row.
		TMap<FString, int32> Index{{TEXT("arrow"), 0}, {TEXT("medal"), 9}, {TEXT("below"), -1}, {TEXT("past"), 16}};
		// Built from the members above, so it has to stay declared after them: members are
		// initialised in the order of their declaration.
		FQIRNHudPainter Painter{Geometry, Elements, 10, 2.0f, Box, Atlas, Index, 8, 2, MakeShared<FFixedFontMeasure>()};

		// Runs after the painter is constructed, yet the icon tests draw with this texture: the
		// painter looks at the atlas brush when it draws, not when it is built. 512 x 128 gives
		// square cells of 64.
		FPainterFixture() { Atlas.SetResourceObject(Texture(512, 128)); }
		const TArray<FSlateDrawElement>& Drawn() const { return Elements.GetDrawElements(); }
	};

	FSlateFontInfo Font(float Size) { return FCoreStyle::GetDefaultFontStyle(TEXT("Bold"), Size); }
}

TEST(HudPaletteTest, LinearValuesOfTheDesignColours)
{
	const struct
	{
		const FLinearColor& Colour;
		float R, G, B;
	} Cases[] = {{QIRNHudColors::HudText, 0.8879f, 0.9047f, 0.9301f}, {QIRNHudColors::HudAlly, 0.0685f, 0.3916f, 1.0f},
		{QIRNHudColors::HudEnemy, 1.0f, 0.0742f, 0.0467f}, {QIRNHudColors::HudGold, 0.8879f, 0.5333f, 0.0762f},
		{QIRNHudColors::HudGrey, 0.5841f, 0.6038f, 0.6584f}, {QIRNHudColors::HudPanel, 0.00243f, 0.00304f, 0.00439f},
		{QIRNHudColors::HudWhite, 1.0f, 1.0f, 1.0f}, {QIRNHudColors::HudBlack, 0.0f, 0.0f, 0.0f}};
	// The tolerance covers the rounding of the expected values to four digits or so. Alpha is not
	// compared.
	for (const auto& Case : Cases)
	{
		EXPECT_NEAR(Case.Colour.R, Case.R, 0.0002f);
		EXPECT_NEAR(Case.Colour.G, Case.G, 0.0002f);
		EXPECT_NEAR(Case.Colour.B, Case.B, 0.0002f);
	}
}

TEST(HudPainterTest, AdjustAlphaBendsLightAndDarkColours)
{
	const struct
	{
		FLinearColor Colour;
		float Alpha;
	} Cases[] = {{QIRNHudColors::HudWhite.CopyWithNewOpacity(0.5f), 0.3299f}, {QIRNHudColors::HudPanel.CopyWithNewOpacity(0.5f), 0.6701f},
		{QIRNHudColors::HudAlly.CopyWithNewOpacity(0.5f), 0.5f}, {QIRNHudColors::HudWhite.CopyWithNewOpacity(1.0f), 1.0f},
		{QIRNHudColors::HudBlack.CopyWithNewOpacity(0.0f), 0.0f}, {QIRNHudColors::HudBlack.CopyWithNewOpacity(0.9995f), 0.9995f}};
	for (const auto& Case : Cases)
	{
		const FLinearColor Adjusted = FQIRNHudPainter::AdjustAlpha(Case.Colour);
		EXPECT_NEAR(Adjusted.A, Case.Alpha, 0.0001f) << TCHAR_TO_UTF8(*Case.Colour.ToString());
		// The adjustment is for alpha; the colour itself must come through untouched.
		EXPECT_EQ(Adjusted.R, Case.Colour.R);
	}
}

TEST(HudPainterTest, IconRowsFromTheAtlasOrTheIndex)
{
	// Cells are square, so the width sets their size: 1000 / 10 = 100, and 600 / 100 gives 6 rows.
	EXPECT_EQ(FQIRNHudPainter::ComputeIconRows(Texture(1000, 600), 10, 0), 6);
	// A texture wins over the index count: 40 names in 8 columns would need 5 rows, but 128 / 64
	// is 2.
	EXPECT_EQ(FQIRNHudPainter::ComputeIconRows(Texture(512, 128), 8, 40), 2);
	// Without a texture the count is rounded up to whole rows, 23 in 10 columns being 3.
	EXPECT_EQ(FQIRNHudPainter::ComputeIconRows(nullptr, 10, 23), 3);
	// The result never drops below 1 in these edge cases, an empty index here and an atlas lower
	// than one cell below.
	EXPECT_EQ(FQIRNHudPainter::ComputeIconRows(nullptr, 10, 0), 1);
	EXPECT_EQ(FQIRNHudPainter::ComputeIconRows(Texture(1000, 10), 10, 5), 1);
}

TEST(HudPainterTest, RectanglesAndRoundedBoxesAdjustTheirAlpha)
{
	FPainterFixture Fixture;
	Fixture.Painter.FillRect(FVector2D(100.0, 50.0), FVector2D(220.0, 12.0), QIRNHudColors::HudWhite.CopyWithNewOpacity(0.5f));
	// Too faint to see, so it must add no element; the count of 3 below relies on that.
	Fixture.Painter.FillRect(FVector2D(0.0, 0.0), FVector2D(5.0, 5.0), QIRNHudColors::HudWhite.CopyWithNewOpacity(0.001f));
	// A radius of half the side makes a circle. Fill and outline have different brightness, so
	// each must get its own alpha adjustment.
	Fixture.Painter.RoundedBox(FVector2D(10.0, 20.0), FVector2D(68.0, 68.0), QIRNHudColors::HudPanel.CopyWithNewOpacity(0.5f), 34.0f, 6.0f,
		QIRNHudColors::HudWhite.CopyWithNewOpacity(0.5f));
	// Nothing to see: no fill, and no outline or an invisible one.
	Fixture.Painter.RoundedBox(FVector2D(0.0, 0.0), FVector2D(9.0, 9.0), FLinearColor::Transparent, 2.0f, 0.0f, QIRNHudColors::HudWhite);
	Fixture.Painter.RoundedBox(FVector2D(0.0, 0.0), FVector2D(9.0, 9.0), FLinearColor::Transparent, 2.0f, 3.0f, FLinearColor::Transparent);
	// An outline alone is drawn.
	Fixture.Painter.RoundedBox(FVector2D(0.0, 0.0), FVector2D(9.0, 9.0), FLinearColor::Transparent, 2.0f, 3.0f, QIRNHudColors::HudGold);

	const TArray<FSlateDrawElement>& Drawn = Fixture.Drawn();
	ASSERT_EQ(Drawn.Num(), 3);
	EXPECT_EQ(Drawn[0].Layer, 10);
	// Positions and sizes arrive as given although the painter's scale is 2: callers pass pixels
	// that are already scaled.
	EXPECT_EQ(Drawn[0].Position, FVector2D(100.0, 50.0));
	EXPECT_EQ(Drawn[0].Size, FVector2D(220.0, 12.0));
	EXPECT_NEAR(Drawn[0].Tint.A, 0.3299f, 0.0001f);
	// A plain fill must not carry the atlas texture.
	EXPECT_EQ(Drawn[0].Brush.GetResourceObject(), nullptr);

	const FSlateDrawElement& Round = Drawn[1];
	EXPECT_EQ(Round.Layer, 10);
	EXPECT_EQ(Round.Brush.DrawAs, ESlateBrushDrawType::RoundedBox);
	EXPECT_NEAR(Round.Tint.A, 0.6701f, 0.0001f);
	EXPECT_EQ(Round.Brush.OutlineSettings.CornerRadii, FVector4(34.0, 34.0, 34.0, 34.0));
	EXPECT_FLOAT_EQ(Round.Brush.OutlineSettings.Width, 6.0f);
	EXPECT_NEAR(Round.Brush.OutlineSettings.Color.GetSpecifiedColor().A, 0.3299f, 0.0001f);
	EXPECT_EQ(Drawn[2].Brush.OutlineSettings.Color.GetSpecifiedColor(), QIRNHudColors::HudGold);
}

TEST(HudPainterTest, TextWithShadowAndAlignment)
{
	FPainterFixture Fixture;
	// Twelve characters of size 20 measure 120 wide.
	const FString Twelve = TEXT("ABCDEFGHIJKL");
	// The shadow is an element of its own, so this call adds two and the four drawn elements are 2
	// + 1 + 1.
	Fixture.Painter.Text(TEXT("HP"), FVector2D(30.0, 40.0), Font(20.0f), QIRNHudColors::HudGold.CopyWithNewOpacity(0.8f), true);
	const FVector2D Right = Fixture.Painter.TextRight(Twelve, 500.0f, 60.0f, Font(20.0f), QIRNHudColors::HudText, false);
	const FVector2D Centred = Fixture.Painter.TextCentred(Twelve, 500.0f, 70.0f, Font(20.0f), QIRNHudColors::HudText, false);
	// Nothing for empty or invisible text, not even a shadow; the size is still measured.
	Fixture.Painter.Text(FString(), FVector2D(0.0, 0.0), Font(20.0f), QIRNHudColors::HudText, true);
	// Callers place later items by the returned size, so it has to be right even when nothing is
	// drawn.
	const FVector2D Hidden = Fixture.Painter.TextRight(Twelve, 0.0f, 0.0f, Font(20.0f), QIRNHudColors::HudText.CopyWithNewOpacity(0.001f), true);

	EXPECT_EQ(Right, FVector2D(120.0, 20.0));
	EXPECT_EQ(Centred, FVector2D(120.0, 20.0));
	EXPECT_EQ(Hidden, FVector2D(120.0, 20.0));
	const TArray<FSlateDrawElement>& Drawn = Fixture.Drawn();
	ASSERT_EQ(Drawn.Num(), 4);
	// The shadow lies on the base layer, 2 px lower, and the text one layer up, so a shadow cannot
	// cover neighbouring text.
	EXPECT_EQ(Drawn[0].Layer, 10);
	EXPECT_EQ(Drawn[0].Position, FVector2D(30.0, 42.0));
	// The shadow fades with its text, 0.8 x 0.55 = 0.44. Text colours skip the light and dark
	// adjustment: the gold below keeps its 0.8.
	EXPECT_EQ(Drawn[0].Tint, FLinearColor(0.0f, 0.0f, 0.0f, 0.8f * 0.55f));
	EXPECT_EQ(Drawn[1].Layer, 11);
	EXPECT_EQ(Drawn[1].Position, FVector2D(30.0, 40.0));
	EXPECT_EQ(Drawn[1].Tint, QIRNHudColors::HudGold.CopyWithNewOpacity(0.8f));
	// The given x is the right edge here, 500 - 120 = 380, and the middle in the next check, 500 -
	// 60 = 440.
	EXPECT_EQ(Drawn[2].Position, FVector2D(380.0, 60.0));
	EXPECT_EQ(Drawn[3].Position, FVector2D(440.0, 70.0));
}

TEST(HudPainterTest, IconsTakeTheirAtlasCell)
{
	FPainterFixture Fixture;
	// The name is given in capitals but found under its lower-case key. The position is the icon's
	// centre, hence the corner at 100 - 16 = 84.
	Fixture.Painter.Icon(TEXT("MEDAL"), FVector2D(100.0, 100.0), 32.0f, QIRNHudColors::HudGold, 0.0f);
	Fixture.Painter.Icon(TEXT("arrow"), FVector2D(50.0, 60.0), 20.0f, QIRNHudColors::HudWhite, 0.5f);
	// An angle this small counts as none and gives a plain box rather than a rotated one.
	Fixture.Painter.Icon(TEXT("arrow"), FVector2D(50.0, 60.0), 20.0f, QIRNHudColors::HudWhite, 0.00005f);
	// Not drawn: unknown names, cells outside the atlas, invisible colours.
	for (const TCHAR* Name : {TEXT("nothing"), TEXT("below"), TEXT("past")})
	{
		Fixture.Painter.Icon(Name, FVector2D(0.0, 0.0), 20.0f, QIRNHudColors::HudWhite, 0.0f);
	}
	Fixture.Painter.Icon(TEXT("arrow"), FVector2D(0.0, 0.0), 20.0f, FLinearColor::Transparent, 0.0f);

	const TArray<FSlateDrawElement>& Drawn = Fixture.Drawn();
	ASSERT_EQ(Drawn.Num(), 3);
	EXPECT_EQ(Drawn[0].ElementType, FSlateDrawElement::EElementType::Box);
	EXPECT_EQ(Drawn[0].Layer, 11);
	EXPECT_EQ(Drawn[0].Position, FVector2D(84.0, 84.0));
	EXPECT_EQ(Drawn[0].Size, FVector2D(32.0, 32.0));
	EXPECT_EQ(Drawn[0].Tint, QIRNHudColors::HudGold);
	// Index 9 in 8 columns is column 1, row 1: u runs from 1/8 to 2/8 and v from 1/2 to 1.
	EXPECT_EQ(Drawn[0].Brush.GetUVRegion(), FBox2f(FVector2D(0.125, 0.5), FVector2D(0.25, 1.0)));
	EXPECT_EQ(Drawn[1].ElementType, FSlateDrawElement::EElementType::RotatedBox);
	EXPECT_FLOAT_EQ(Drawn[1].Angle, 0.5f);
	// The icon turns about its own centre, the point that was passed in.
	EXPECT_EQ(Drawn[1].RotationPoint, FVector2D(50.0, 60.0));
	EXPECT_EQ(Drawn[2].ElementType, FSlateDrawElement::EElementType::Box);

	FPainterFixture NoAtlas;
	// Taken away after the painter was built; with no texture a known name draws nothing.
	NoAtlas.Atlas.SetResourceObject(nullptr);
	NoAtlas.Painter.Icon(TEXT("arrow"), FVector2D(0.0, 0.0), 20.0f, QIRNHudColors::HudWhite, 0.0f);
	EXPECT_EQ(NoAtlas.Drawn().Num(), 0);
}

TEST(HudPainterTest, KeyChipsFitTheirKey)
{
	FPainterFixture Fixture;
	// Size 13 characters measure 6.5 each: "A" fits the 24s minimum, "SPACE" is 10s + 32.5.
	EXPECT_FLOAT_EQ(Fixture.Painter.KeyChip(TEXT("A"), FVector2D(100.0, 200.0), Font(13.0f)), 48.0f);
	// Padding and minimum grow with the scale of 2, the font does not: 2 x 10 + 5 x 6.5 = 52.5.
	// The returned width lets a caller place what comes next to the chip.
	EXPECT_FLOAT_EQ(Fixture.Painter.KeyChip(TEXT("SPACE"), FVector2D(100.0, 300.0), Font(13.0f)), 52.5f);

	const TArray<FSlateDrawElement>& Drawn = Fixture.Drawn();
	ASSERT_EQ(Drawn.Num(), 4);
	EXPECT_EQ(Drawn[0].Size, FVector2D(48.0, 48.0));
	// The corner radius is scaled as well, 4 x 2, like the outline's 1.5 x 2 below.
	EXPECT_EQ(Drawn[0].Brush.OutlineSettings.CornerRadii, FVector4(8.0, 8.0, 8.0, 8.0));
	EXPECT_FLOAT_EQ(Drawn[0].Brush.OutlineSettings.Width, 3.0f);
	EXPECT_NEAR(Drawn[0].Tint.A, 0.6701f, 0.0001f);
	EXPECT_EQ(Drawn[1].Layer, 11);
	EXPECT_EQ(Drawn[1].Position, FVector2D(100.0 + (48.0 - 6.5) / 2, 200.0 + (48.0 - 13.0) / 2));
	EXPECT_EQ(Drawn[1].Tint, QIRNHudColors::HudWhite);
	// Each chip adds its box and then its text, so index 3 is the second key: x 100 + 10 of
	// padding, y 300 + (48 - 13) / 2.
	EXPECT_EQ(Drawn[3].Position, FVector2D(110.0, 317.5));
}

TEST(HudPainterTest, LinesAreDrawnAboveTheBase)
{
	FPainterFixture Fixture;
	// The points make one connected element, not one per segment, and the thickness is taken in
	// pixels without the scale.
	Fixture.Painter.Lines({FVector2D(10.0, 10.0), FVector2D(20.0, 30.0), FVector2D(40.0, 30.0)}, QIRNHudColors::HudAlly, 6.0f);
	Fixture.Painter.Lines({FVector2D(10.0, 10.0), FVector2D(20.0, 30.0)}, QIRNHudColors::HudAlly.CopyWithNewOpacity(0.0005f), 6.0f);
	const TArray<FSlateDrawElement>& Drawn = Fixture.Drawn();
	ASSERT_EQ(Drawn.Num(), 1);
	EXPECT_EQ(Drawn[0].Layer, 11);
	EXPECT_EQ(Drawn[0].Points.Num(), 3);
	EXPECT_EQ(Drawn[0].Points[2], FVector2D(40.0, 30.0));
	EXPECT_FLOAT_EQ(Drawn[0].Thickness, 6.0f);
	EXPECT_EQ(Drawn[0].Tint, QIRNHudColors::HudAlly);
}

TEST(HudPainterTest, PictureWithTheHudFontsAndAtlasMatchesItsGolden)
{
	FWorldHarness Harness{FWorldHarness::FOptions()};
	UQIRNMatchHud* Hud = MakeHud(Harness);
	ASSERT_NE(Hud, nullptr);
	// Done before the font and the atlas are looked at; the checks that follow stop the test if
	// either is absent, since the picture is meant to show the real ones.
	Hud->AddToViewport(5);
	ASSERT_NE(Hud->BoldFontFace, nullptr);
	ASSERT_NE(Hud->IconBrush.GetResourceObject(), nullptr);
	// Matches the scale of 1 given to the painter below, so the coordinates are pixels of the
	// picture.
	Hud->UiScale = 1.0f;

	const FGeometry Geometry = FGeometry::MakeRoot(FVector2D(360.0, 120.0), FSlateLayoutTransform());
	FSlateWindowElementList Elements;
	const UTexture2D* Icons = Cast<UTexture2D>(Hud->IconBrush.GetResourceObject());
	// Unlike the fixture above, this painter measures text with Slate's own font service, so
	// positions derived from a measured size follow the real glyphs.
	const FQIRNHudPainter Painter{Geometry, Elements, 0, 1.0f, Hud->BoxBrush, Hud->IconBrush, Hud->IconIndex, Hud->IconColumns,
		FQIRNHudPainter::ComputeIconRows(Icons, Hud->IconColumns, Hud->IconIndex.Num()),
		FSlateApplication::Get().GetRenderer()->GetFontMeasureService()};

	// An opaque ground over the whole picture, drawn first, so that no pixel is left undefined.
	Painter.FillRect(FVector2D(0.0, 0.0), FVector2D(360.0, 120.0), FLinearColor(0.05f, 0.07f, 0.1f, 1.0f));
	const FVector2D Score = Painter.TextCentred(TEXT("30"), 90.0f, 4.0f, Hud->BoldFont(30.0f, 40), QIRNHudColors::HudAlly, true);
	// Placed by the measured height of the score above it; the factor 0.9 pulls the label slightly
	// into that line's box.
	Painter.TextCentred(TEXT("GUARDS"), 90.0f, 4.0f + 0.9f * Score.Y, Hud->BoldFont(12.0f, 160), Muted(), true);
	Painter.RoundedBox(FVector2D(140.0, 10.0), FVector2D(80.0, 30.0), QIRNHudColors::HudPanel.CopyWithNewOpacity(0.42f), 3.0f, 0.0f,
		FLinearColor::Transparent);
	const FSlateFontInfo Clock = Hud->BoldFont(22.0f, 40);
	// Centred in the box just drawn: x 140 + 80 / 2 = 180, y 10 + 30 / 2 = 25.
	Painter.TextCentred(TEXT("12:34"), 180.0f, 25.0f - Painter.Measure(TEXT("12:34"), Clock).Y / 2, Clock, QIRNHudColors::HudText, true);
	Painter.FillRect(FVector2D(232.0, 22.0), FVector2D(110.0, 6.0), QIRNHudColors::HudWhite.CopyWithNewOpacity(0.14f));
	// Drawn after the faint track and over it: 66 of 110 is a bar filled to 60%.
	Painter.FillRect(FVector2D(232.0, 22.0), FVector2D(66.0, 6.0), QIRNHudColors::HudEnemy);

	const FVector2D Flag(280.0, 80.0);
	Painter.RoundedBox(Flag - FVector2D(17.0, 17.0), FVector2D(34.0, 34.0), QIRNHudColors::HudPanel.CopyWithNewOpacity(0.55f), 17.0f, 3.0f,
		QIRNHudColors::HudEnemy.CopyWithNewOpacity(0.35f));
	const FSlateFontInfo Key = Hud->BoldFont(20.0f, 40);
	const FVector2D KeySize = Painter.Measure(TEXT("B"), Key);
	Painter.Text(TEXT("B"), Flag - KeySize * 0.5, Key, QIRNHudColors::HudEnemy, false);
	TArray<FVector2D> Arc;
	for (int32 Point = 0; Point <= 20; ++Point)
	{
		// Half a turn starting at the top: point 0 is at -90 degrees, point 10 at the right and
		// point 20 at the bottom, clockwise because y grows downwards.
		const double Angle = 0.5 * 2.0 * UE_DOUBLE_PI * Point / 20 - UE_DOUBLE_PI / 2;
		Arc.Add(Flag + FVector2D(17.0 * FMath::Cos(Angle), 17.0 * FMath::Sin(Angle)));
	}
	Painter.Lines(Arc, QIRNHudColors::HudAlly, 3.0f);

	Painter.Icon(TEXT("medal"), FVector2D(24.0, 92.0), 28.0f, QIRNHudColors::HudGold, 0.0f);
	// Turned by 0.7 radians, so the picture covers the rotated path as well as the upright icon
	// before it.
	Painter.Icon(TEXT("arrow"), FVector2D(58.0, 92.0), 28.0f, QIRNHudColors::HudWhite, 0.7f);
	Painter.KeyChip(TEXT("SPACE"), FVector2D(80.0, 80.0), Hud->BoldFont(13.0f, 40));
	Painter.Text(TEXT("SECURE THE MUSEUM \u00B7 4:05"), FVector2D(136.0, 84.0), Hud->RegularFont(15.0f, 20), Muted(), true);

	// Compares the complete list at once, so a change to any draw call, font size or position
	// above needs a matching golden picture.
	EXPECT_TRUE(MatchesGoldenPicture(Elements, 360, 120, TEXT("Hud/Golden/Painter.png")));
}
