// The rasteriser: pixels of a small hand-made draw list, the layer order, clipping, textures with
// UV regions, rounded boxes with outlines, and PNG import of what it writes.

#include "Engine/Texture2D.h"
#include "GoldenPicture.h"
#include "ImageUtils.h"
#include "Layout/Geometry.h"
#include "Misc/FileHelper.h"
#include "Rendering/DrawElements.h"
#include "Rendering/SlateRasterizer.h"
#include "ScopedTempDir.h"
#include "Styling/CoreStyle.h"
#include "Brushes/SlateRoundedBoxBrush.h"
#include "TestPrinting.h"
#include "UObject/Package.h"

#include <gtest/gtest.h>

#include <array>

namespace
{
	using FRgba = std::array<int, 4>;

	// The same 64 x 48 as most pictures below, with no offset or scale, so one layout unit is one
	// pixel.
	const FGeometry Window = FGeometry::MakeRoot(FVector2D(64.0, 48.0), FSlateLayoutTransform());

	// Takes the position first and the size second, the reverse of ToPaintGeometry.
	FPaintGeometry Area(double X, double Y, double W, double H)
	{
		return Window.ToPaintGeometry(FVector2D(W, H), FSlateLayoutTransform(FVector2D(X, Y)));
	}

	// Rows follow each other without padding, four bytes to a pixel: (10, 8) in a picture 64 wide
	// starts at byte (8 * 64 + 10) * 4 = 2088. X must stay below Width, or the read lands in the
	// next row.
	FRgba PixelAt(const TArray<uint8>& Pixels, int32 Width, int32 X, int32 Y)
	{
		const uint8* P = &Pixels[(Y * Width + X) * 4];
		return {P[0], P[1], P[2], P[3]};
	}

	// A 2 x 1 texture: red, then half-transparent white.
	UTexture2D* TwoTexels()
	{
		UTexture2D* Texture = NewObject<UTexture2D>(GetTransientPackage());
		Texture->SetSourcePixels(2, 1, TArray<uint8>{255, 0, 0, 255, 255, 255, 255, 128});
		return Texture;
	}
}

TEST(RasterizerTest, BoxesInLayerOrderOnBlack)
{
	FSlateWindowElementList List;
	FSlateBrush Plain;
	// Made first but on the higher layer, so it covers the green box where they overlap.
	FSlateDrawElement::MakeBox(List, 2, Area(0, 0, 16, 16), &Plain, ESlateDrawEffect::None, FLinearColor(1.0f, 0.0f, 0.0f, 1.0f));
	// Green covers x from 8 to 24 and red from 0 to 16. Of the pixels read below, (10, 8) lies in
	// both and must be red, while (20, 8) lies in green alone.
	FSlateDrawElement::MakeBox(List, 1, Area(8, 0, 16, 16), &Plain, ESlateDrawEffect::None, FLinearColor(0.0f, 1.0f, 0.0f, 1.0f));
	// Linear 0.2159 is sRGB 128; half alpha over black gives half of it.
	FSlateDrawElement::MakeBox(List, 1, Area(32, 0, 8, 8), &Plain, ESlateDrawEffect::None, FLinearColor(0.2159f, 0.2159f, 0.2159f, 1.0f));
	// Blending is expected on the sRGB values, so white at half alpha over black comes to about
	// 128. Blended in linear light it would be about 188.
	FSlateDrawElement::MakeBox(List, 1, Area(40, 0, 8, 8), &Plain, ESlateDrawEffect::None, FLinearColor(1.0f, 1.0f, 1.0f, 0.5f));

	const TArray<uint8> Pixels = FSlateRasterizer::Rasterize(List, 64, 48, FSlateRasterizer::FTextureLookup());
	ASSERT_EQ(Pixels.Num(), 64 * 48 * 4);
	EXPECT_EQ(PixelAt(Pixels, 64, 10, 8), (FRgba{255, 0, 0, 255}));
	EXPECT_EQ(PixelAt(Pixels, 64, 20, 8), (FRgba{0, 255, 0, 255}));
	EXPECT_EQ(PixelAt(Pixels, 64, 60, 40), (FRgba{0, 0, 0, 255}));
	EXPECT_EQ(PixelAt(Pixels, 64, 35, 4), (FRgba{128, 128, 128, 255}));
	// 255 * 0.5 is 127.5, so one step of rounding either way is accepted.
	const FRgba Half = PixelAt(Pixels, 64, 44, 4);
	EXPECT_NEAR(Half[0], 128, 1);
}

TEST(RasterizerTest, ClipsCutElements)
{
	FSlateWindowElementList List;
	FSlateBrush Plain;
	// The corners go top left, top right, bottom left, bottom right, and the zone keeps x from 0
	// to 20. It applies to elements made between the push and the pop, so the order of these calls
	// matters.
	List.PushClip(FSlateClippingZone(FVector2D(0, 0), FVector2D(20, 0), FVector2D(0, 48), FVector2D(20, 48)));
	FSlateDrawElement::MakeBox(List, 0, Area(10, 10, 20, 20), &Plain, ESlateDrawEffect::None, FLinearColor::White);
	List.PopClip();
	FSlateDrawElement::MakeBox(List, 0, Area(40, 10, 10, 10), &Plain, ESlateDrawEffect::None, FLinearColor::White);

	const TArray<uint8> Pixels = FSlateRasterizer::Rasterize(List, 64, 48, FSlateRasterizer::FTextureLookup());
	// The first box spans x from 10 to 30. Pixel 15 is inside the zone, 25 is in the box but past
	// the edge at 20, and 45 belongs to the box made after the pop.
	EXPECT_EQ(PixelAt(Pixels, 64, 15, 15), (FRgba{255, 255, 255, 255}));
	EXPECT_EQ(PixelAt(Pixels, 64, 25, 15), (FRgba{0, 0, 0, 255}));
	EXPECT_EQ(PixelAt(Pixels, 64, 45, 15), (FRgba{255, 255, 255, 255}));
}

TEST(RasterizerTest, TexturesDrawTheirRegionTinted)
{
	UTexture2D* Texture = TwoTexels();
	FSlateBrush Image;
	Image.SetResourceObject(Texture);
	// Both copies point at the same texture and differ in their UV region alone, so each box below
	// shows one texel.
	FSlateBrush Left = Image;
	Left.SetUVRegion(FBox2f(FVector2D(0.0, 0.0), FVector2D(0.5, 1.0)));
	FSlateBrush Right = Image;
	Right.SetUVRegion(FBox2f(FVector2D(0.5, 0.0), FVector2D(1.0, 1.0)));
	FSlateWindowElementList List;
	FSlateDrawElement::MakeBox(List, 0, Area(0, 0, 10, 10), &Left, ESlateDrawEffect::None, FLinearColor::White);
	// The tint multiplies the texel: half-transparent white becomes blue with alpha 128, which
	// over black leaves a blue value near 128 and no red.
	FSlateDrawElement::MakeBox(List, 0, Area(20, 0, 10, 10), &Right, ESlateDrawEffect::None, FLinearColor(0.0f, 0.0f, 1.0f, 1.0f));
	// Turned a quarter about its centre, the whole texture runs top to bottom.
	FSlateDrawElement::MakeRotatedBox(List, 0, Area(40, 0, 20, 20), &Image, ESlateDrawEffect::None, UE_HALF_PI);

	// Brushes with a texture need a lookup that can resolve it; the tests with plain brushes pass
	// an empty one.
	const TArray<uint8> Pixels = FSlateRasterizer::Rasterize(List, 64, 48, FGameViewportWidgets::TextureLookup());
	EXPECT_EQ(PixelAt(Pixels, 64, 5, 5), (FRgba{255, 0, 0, 255}));
	const FRgba Blue = PixelAt(Pixels, 64, 25, 5);
	EXPECT_EQ(Blue[0], 0);
	EXPECT_NEAR(Blue[2], 128, 1);
	// The rotated box stays in x 40 to 60 and y 0 to 20 because it is square. The red texel ends
	// up in the upper half and the white one below, where green reads 255 * 128 / 255 = 128.
	EXPECT_EQ(PixelAt(Pixels, 64, 50, 2), (FRgba{255, 0, 0, 255}));
	EXPECT_NEAR(PixelAt(Pixels, 64, 50, 17)[1], 128, 1);
}

TEST(RasterizerTest, RoundedBoxesHaveCornersAndAnInnerOutline)
{
	FSlateWindowElementList List;
	// The black fill of the brush is not what the picture shows: the middle is expected in the
	// green tint given to MakeBox, while the outline keeps its own red.
	const FSlateRoundedBoxBrush Brush(FLinearColor::Black, 8.0f, FLinearColor(1.0f, 0.0f, 0.0f, 1.0f), 2.0f);
	FSlateDrawElement::MakeBox(List, 0, Area(10, 10, 30, 20), &Brush, ESlateDrawEffect::None, FLinearColor(0.0f, 1.0f, 0.0f, 1.0f));

	const TArray<uint8> Pixels = FSlateRasterizer::Rasterize(List, 64, 48, FSlateRasterizer::FTextureLookup());
	EXPECT_EQ(PixelAt(Pixels, 64, 25, 20), (FRgba{0, 255, 0, 255}));
	// The outline grows inwards: row 10 is the first row of the box and is already red, while x =
	// 9, just outside, stays black. The corner (10, 10) is black because the radius of 8 cuts it
	// off.
	EXPECT_EQ(PixelAt(Pixels, 64, 25, 10), (FRgba{255, 0, 0, 255}));
	EXPECT_EQ(PixelAt(Pixels, 64, 10, 10), (FRgba{0, 0, 0, 255}));
	EXPECT_EQ(PixelAt(Pixels, 64, 9, 20), (FRgba{0, 0, 0, 255}));
}

// Covers text and line drawing, which the pixel tests above leave out, by comparing the whole
// picture with a stored one.
TEST(RasterizerTest, PictureOfTextLinesAndShapesMatchesItsGolden)
{
	FSlateWindowElementList List;
	FSlateBrush Plain;
	const FSlateRoundedBoxBrush Chip(FLinearColor(0.0f, 0.0f, 0.0f, 0.5f), 6.0f, FLinearColor(1.0f, 1.0f, 1.0f, 0.75f), 1.5f);
	FSlateDrawElement::MakeBox(List, 0, Area(2, 2, 60, 20), &Chip, ESlateDrawEffect::None, FLinearColor(0.1f, 0.1f, 0.3f, 1.0f));
	FSlateDrawElement::MakeText(List, 1, Area(6, 4, 1, 1), TEXT("Hall 3"), FCoreStyle::GetDefaultFontStyle(TEXT("Bold"), 9.0f),
		ESlateDrawEffect::None, FLinearColor(1.0f, 0.8f, 0.1f, 1.0f));
	// The points are relative to the area, which here is the whole window. The last two arguments
	// ask for smoothed edges and a width of 3.
	FSlateDrawElement::MakeLines(List, 1, Area(0, 0, 64, 48), {FVector2D(4, 44), FVector2D(20, 28), FVector2D(36, 44), FVector2D(60, 30)},
		ESlateDrawEffect::None, FLinearColor(0.0f, 0.6f, 1.0f, 1.0f), true, 3.0f);
	FSlateDrawElement::MakeBox(List, 0, Area(44, 26, 14, 14), &Plain, ESlateDrawEffect::None, FLinearColor(1.0f, 0.05f, 0.05f, 0.8f));
	EXPECT_TRUE(MatchesGoldenPicture(List, 64, 48, TEXT("Slate/Golden/Shapes.png")));
}

TEST(RasterizerTest, WrittenPicturesImportAsTextures)
{
	FScopedTempDir Temp;
	FSlateWindowElementList List;
	FSlateBrush Plain;
	// Covers two of the three pixels in the upper row, so the picture differs from left to right
	// and from top to bottom, and a flipped or swapped import would show.
	FSlateDrawElement::MakeBox(List, 0, Area(0, 0, 2, 1), &Plain, ESlateDrawEffect::None, FLinearColor(0.0f, 1.0f, 0.0f, 1.0f));
	ASSERT_TRUE(FSlateRasterizer::WritePng(List, 3, 2, Temp / TEXT("small.png"), FSlateRasterizer::FTextureLookup()));
	const UTexture2D* Texture = FImageUtils::ImportFileAsTexture2D(Temp / TEXT("small.png"));
	ASSERT_NE(Texture, nullptr);
	EXPECT_EQ(Texture->GetSizeX(), 3);
	EXPECT_EQ(Texture->GetSizeY(), 2);
	// Two green pixels, one black, then a black row: 3 * 2 * 4 = 24 bytes, starting at the top
	// left. The background is written opaque.
	EXPECT_EQ(Texture->GetSourcePixels(), (TArray<uint8>{0, 255, 0, 255, 0, 255, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255}));
	// A picture without width is reported as a failure through the return value.
	EXPECT_FALSE(FSlateRasterizer::WritePng(List, 0, 2, Temp / TEXT("empty.png"), FSlateRasterizer::FTextureLookup()));
}

TEST(RasterizerTest, BrokenImagesImportAsNothing)
{
	FScopedTempDir Temp;
	TArray<uint8> Png;
	FSlateWindowElementList List;
	// An empty draw list still makes a valid picture.
	ASSERT_TRUE(FSlateRasterizer::WritePng(List, 4, 4, Temp / TEXT("whole.png"), FSlateRasterizer::FTextureLookup()));
	ASSERT_TRUE(FFileHelper::LoadFileToArray(Png, *(Temp / TEXT("whole.png"))));
	TArray<uint8> Truncated = Png;
	// Half the bytes keep the PNG signature at the front and lose the end, so this file fails part
	// way through, while the text file fails from its first byte.
	Truncated.SetNum(Png.Num() / 2);
	FFileHelper::SaveArrayToFile(Truncated, *(Temp / TEXT("truncated.png")));
	FFileHelper::SaveStringToFile(TEXT("not a picture at all"), *(Temp / TEXT("text.png")));
	for (const TCHAR* Name : {TEXT("missing.png"), TEXT("truncated.png"), TEXT("text.png")})
	{
		EXPECT_EQ(FImageUtils::ImportFileAsTexture2D(Temp / Name), nullptr) << TCHAR_TO_UTF8(Name);
	}
	// The undamaged file imports from the same folder, so the nulls above come from the damage and
	// not from the path or the writer.
	EXPECT_NE(FImageUtils::ImportFileAsTexture2D(Temp / TEXT("whole.png")), nullptr);
}
