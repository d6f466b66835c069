// The font measure service: shaped widths of the project's fonts, letter spacing, scale and the
// fall-back for characters a font lacks.

#include "Fonts/FontMeasure.h"
#include "Framework/Application/SlateApplication.h"
#include "Styling/CoreStyle.h"
#include "TestPrinting.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>

namespace
{
	// Builds a new font object at each call, even for the same file and size. The repeat test
	// depends on this to show that answers are right across separate font infos.
	FSlateFontInfo ProjectFont(const TCHAR* File, float Size, int32 LetterSpacing = 0)
	{
		const char* Root = std::getenv("QIRN_ROOT");
		TSharedPtr<FStandaloneCompositeFont> Font = MakeShared<FStandaloneCompositeFont>();
		// An unset QIRN_ROOT counts as an empty string, so the path is then simply one that starts
		// at /Content.
		Font->DefaultTypeface.AppendFont(NAME_None, FString(UTF8_TO_TCHAR(Root ? Root : "")) + TEXT("/Content/QIRN/Data/fonts/") + File,
			EFontHinting::Default, EFontLoadingPolicy::LazyLoad);
		FSlateFontInfo Info(Font, Size);
		Info.LetterSpacing = LetterSpacing;
		return Info;
	}

	FVector2D Measure(const FString& Text, const FSlateFontInfo& Font, float Scale = 1.0f)
	{
		// The service is fetched from the renderer on each call, so a replacement takes effect at
		// once for the tests that use this helper.
		return FSlateApplication::Get().GetRenderer()->GetFontMeasureService()->Measure(Text, Font, Scale);
	}
}

TEST(FontMeasureTest, LetterSpacingIsAddedBetweenCharacters)
{
	// 15 points are 20 pixels; 100 thousandths of an em are 2 pixels, twice in three characters.
	const double Plain = Measure(TEXT("ABC"), ProjectFont(TEXT("BarlowCondensed-Bold.ttf"), 15.0f)).X;
	const double Spaced = Measure(TEXT("ABC"), ProjectFont(TEXT("BarlowCondensed-Bold.ttf"), 15.0f, 100)).X;
	EXPECT_GT(Plain, 10.0);
	EXPECT_NEAR(Spaced - Plain, 4.0, 0.02);
}

TEST(FontMeasureTest, ScaleAndSizeGrowTheMeasureTogether)
{
	const FSlateFontInfo Font = ProjectFont(TEXT("Barlow-SemiBold.ttf"), 15.0f);
	const FVector2D One = Measure(TEXT("SECURE THE MUSEUM"), Font);
	const FVector2D Two = Measure(TEXT("SECURE THE MUSEUM"), Font, 2.0f);
	// The tolerance leaves room for rounding at the two sizes, which need not be exactly double.
	EXPECT_NEAR(Two.X, One.X * 2.0, 0.05);
	EXPECT_NEAR(Two.Y, One.Y * 2.0, 0.05);
	// The line height is the font's, also for no text.
	const FVector2D Empty = Measure(FString(), Font);
	EXPECT_EQ(Empty.X, 0.0);
	EXPECT_EQ(Empty.Y, One.Y);
	EXPECT_GT(One.Y, 20.0);
}

TEST(FontMeasureTest, PairsAreKernedAsShaped)
{
	const FSlateFontInfo Font = ProjectFont(TEXT("Barlow-SemiBold.ttf"), 30.0f);
	// Widths added up character by character would make both sides equal. The margin of half a
	// pixel asks for real kerning between A and V.
	EXPECT_LT(Measure(TEXT("AV"), Font).X, Measure(TEXT("A"), Font).X + Measure(TEXT("V"), Font).X - 0.5);
}

TEST(FontMeasureTest, MissingFilesAndGlyphsFallBackToTheDefaultFont)
{
	const FSlateFontInfo Default = FCoreStyle::GetDefaultFontStyle(TEXT("Regular"), 15.0f);
	// A missing file is no error: the text is measured in the default font, so layout still gets a
	// usable size.
	const FSlateFontInfo Missing = ProjectFont(TEXT("NoSuchFont.ttf"), 15.0f);
	EXPECT_EQ(Measure(TEXT("Museum"), Missing), Measure(TEXT("Museum"), Default));
	// Shows that a different font does change the width, so the match with the default above is
	// not just two equal numbers by chance.
	EXPECT_NE(Measure(TEXT("Museum"), FCoreStyle::GetDefaultFontStyle(TEXT("Bold"), 15.0f)).X, Measure(TEXT("Museum"), Default).X);

	// The HUD fonts have no U+25BA; its width is the default font's.
	const FString Pointer(u"\u25BA");
	const double Width = Measure(Pointer, ProjectFont(TEXT("BarlowCondensed-Bold.ttf"), 15.0f)).X;
	EXPECT_GT(Width, 5.0);
	EXPECT_NEAR(Width, Measure(Pointer, Default).X, 0.01);
}

TEST(FontMeasureTest, SizesOutsideReasonAreHeld)
{
	const FSlateFontInfo Default = FCoreStyle::GetDefaultFontStyle(TEXT("Regular"), 15.0f);
	// NaN is in the list because each ordered comparison with it is false, so a check for "size <=
	// 0" alone would let it through.
	for (const float Size : {-4.0f, 0.0f, std::numeric_limits<float>::quiet_NaN()})
	{
		EXPECT_EQ(Measure(TEXT("Museum"), FSlateFontInfo(Default.CompositeFont, Size)), FVector2D(0.0, 0.0)) << Size;
	}
	const FVector2D Huge = Measure(TEXT("M"), FSlateFontInfo(Default.CompositeFont, 1e30f));
	// A size of 1e30 must measure the same as 3072 points. At 20 pixels for 15 points that is 4096
	// pixels.
	EXPECT_EQ(Huge, Measure(TEXT("M"), FSlateFontInfo(Default.CompositeFont, 3072.0f)));
}

TEST(FontMeasureTest, TheRendererServiceCanBeReplaced)
{
	class FOneByOne : public FSlateFontMeasure
	{
	public:
		// The width is the number of characters, so MUSEUM gives exactly 6 x 1, which no real font
		// would.
		FVector2D Measure(const FString& Text, const FSlateFontInfo&, float) const override { return FVector2D(Text.Len(), 1.0); }
	};
	FSlateRenderer* Renderer = FSlateApplication::Get().GetRenderer();
	// Holding a reference keeps the real service alive while the renderer uses the other one.
	const TSharedRef<FSlateFontMeasure> Real = Renderer->GetFontMeasureService();
	Renderer->SetFontMeasureService(MakeShared<FOneByOne>());
	EXPECT_EQ(Measure(TEXT("MUSEUM"), FCoreStyle::GetDefaultFontStyle(TEXT("Bold"), 15.0f)), FVector2D(6.0, 1.0));
	// The application is shared by the tests, so without this step later ones would measure with
	// the replacement.
	Renderer->SetFontMeasureService(Real);
	EXPECT_GT(Measure(TEXT("MUSEUM"), FCoreStyle::GetDefaultFontStyle(TEXT("Bold"), 15.0f)).X, 20.0);
}

TEST(FontMeasureTest, RepeatedMeasuresGiveTheFirstAnswer)
{
	// Also after more other texts than the service keeps, and for another font info of the same
	// file; never another file's answer.
	const FVector2D First = Measure(TEXT("SECURE THE MUSEUM"), ProjectFont(TEXT("Barlow-SemiBold.ttf"), 15.0f));
	EXPECT_GT(First.X, 100.0);
	// Each number is a new text, so 5000 of them push the first answer out of a limited store. It
	// then has to be worked out again, and the result must be equal, not merely close.
	for (int32 Index = 0; Index < 5000; ++Index)
	{
		Measure(FString::Printf(TEXT("%d"), Index), ProjectFont(TEXT("Barlow-SemiBold.ttf"), 15.0f));
	}
	EXPECT_EQ(Measure(TEXT("SECURE THE MUSEUM"), ProjectFont(TEXT("Barlow-SemiBold.ttf"), 15.0f)), First);
	EXPECT_EQ(Measure(TEXT("SECURE THE MUSEUM"), ProjectFont(TEXT("Barlow-SemiBold.ttf"), 15.0f)), First);
	// The same text and size from another file must give its own, narrower width; a store that
	// left the file out of its key would return First here.
	EXPECT_LT(Measure(TEXT("SECURE THE MUSEUM"), ProjectFont(TEXT("BarlowCondensed-Bold.ttf"), 15.0f)).X, First.X - 5.0);
}
