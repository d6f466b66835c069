#include "Fonts/FontMeasure.h"
#include "Fonts/TextShaper.h"

FVector2D FSlateFontMeasure::Measure(const FString& Text, const FSlateFontInfo& InFontInfo, float FontScale) const
{
	const FShapedText Shaped = SlateTextShaper::Shape(Text, InFontInfo, FontScale);
	return FVector2D(Shaped.Width, Shaped.LineHeight);
}
