/*
 * Splits text into lines, measures them and paints them from the top down, with an optional
 * shadow. GetLines serves both sizing and painting. Wrapping needs a width that sizing doesn't
 * have, so OnPaint records the width it was given and the next ComputeDesiredSize wraps to that.
 */
#include "Widgets/Text/STextBlock.h"
#include "Framework/Application/SlateApplication.h"

void STextBlock::Construct(const FArguments& InArgs)
{
	Text = InArgs._Text;
	Font = InArgs._Font;
	ColorAndOpacity = InArgs._ColorAndOpacity;
	bAutoWrapText = InArgs._AutoWrapText;
}

FVector2D STextBlock::Measure(const FString& Line) const
{
	return FSlateApplication::Get().GetRenderer()->GetFontMeasureService()->Measure(Line, Font);
}

TArray<FString> STextBlock::GetLines(float WrapWidth) const
{
	TArray<FString> Paragraphs;
	// The false keeps empty entries, so blank lines survive and take up height.
	Text.ToString().ParseIntoArray(Paragraphs, TEXT("\n"), false);
	if (Paragraphs.Num() == 0)
	{
		Paragraphs.Add(FString());
	}
	// A width of zero or less means no wrapping, and lines then keep their spacing exactly.
	if (WrapWidth <= 0.0f)
	{
		return Paragraphs;
	}
	TArray<FString> Lines;
	for (const FString& Paragraph : Paragraphs)
	{
		TArray<FString> Words;
		// The true drops empty entries, so runs of spaces become one when wrapping.
		Paragraph.ParseIntoArray(Words, TEXT(" "), true);
		FString Line;
		for (const FString& Word : Words)
		{
			const FString Candidate = Line.IsEmpty() ? Word : Line + TEXT(" ") + Word;
			// Lines fill greedily. The empty check lets a word wider than the limit have a line to
			// itself, unsplit, without an empty line before it.
			if (!Line.IsEmpty() && Measure(Candidate).X > WrapWidth)
			{
				Lines.Add(Line);
				Line = Word;
			}
			else
			{
				Line = Candidate;
			}
		}
		// Adds the last part line, and also an empty one for a blank paragraph.
		Lines.Add(Line);
	}
	return Lines;
}

FVector2D STextBlock::ComputeDesiredSize(float) const
{
	const TArray<FString> Lines = GetLines(bAutoWrapText ? LastPaintedWidth : 0.0f);
	double Width = 0.0;
	double Height = 0.0;
	for (const FString& Line : Lines)
	{
		const FVector2D Size = Measure(Line);
		Width = FMath::Max(Width, Size.X);
		Height += Size.Y;
	}
	return FVector2D(Width, Height);
}

int32 STextBlock::OnPaint(const FPaintArgs&, const FGeometry& AllottedGeometry, const FSlateRect&, FSlateWindowElementList& OutDrawElements, int32 LayerId,
	const FWidgetStyle& InWidgetStyle, bool) const
{
	const float Width = static_cast<float>(AllottedGeometry.GetLocalSize().X);
	LastPaintedWidth = Width;
	const FLinearColor& Tint = InWidgetStyle.GetColorAndOpacityTint();
	const bool bShadow = ShadowColorAndOpacity.A > 0.0f;
	double Top = 0.0;
	for (const FString& Line : GetLines(bAutoWrapText ? Width : 0.0f))
	{
		const FVector2D Size = Measure(Line);
		double Left = 0.0;
		if (Justification == ETextJustify::Center)
		{
			// A line wider than the area starts left of it: 120 in 100 gives -10, overflowing
			// equally on both sides.
			Left = (Width - Size.X) * 0.5;
		}
		else if (Justification == ETextJustify::Right)
		{
			Left = Width - Size.X;
		}
		if (bShadow)
		{
			FSlateDrawElement::MakeText(OutDrawElements, LayerId, AllottedGeometry.ToPaintGeometry(Size, FSlateLayoutTransform(FVector2D(Left, Top) + ShadowOffset)),
				Line, Font, ESlateDrawEffect::None, ShadowColorAndOpacity * Tint);
		}
		// The text sits one layer above its shadow; without a shadow no extra layer is used, and
		// the return value matches.
		FSlateDrawElement::MakeText(OutDrawElements, LayerId + (bShadow ? 1 : 0), AllottedGeometry.ToPaintGeometry(Size, FSlateLayoutTransform(FVector2D(Left, Top))),
			Line, Font, ESlateDrawEffect::None, ColorAndOpacity.GetSpecifiedColor() * Tint);
		Top += Size.Y;
	}
	return LayerId + (bShadow ? 1 : 0);
}
