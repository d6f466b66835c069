#pragma once

#include "CoreMinimal.h"
#include "Fonts/CompositeFont.h"

// A font at a size: the composite font, the typeface in it, the size in points (96 DPI, so a
// point is 4/3 pixels) and the letter spacing in thousandths of an em.
struct FSlateFontInfo
{
	FSlateFontInfo() = default;
	FSlateFontInfo(TSharedPtr<const FCompositeFont> InCompositeFont, const float InSize, const FName& InTypefaceFontName = NAME_None)
		: CompositeFont(MoveTemp(InCompositeFont)), TypefaceFontName(InTypefaceFontName), Size(InSize) {}

	const FCompositeFont* GetCompositeFont() const { return CompositeFont.Get(); }
	// The font file this font draws with (empty without a composite font).
	FString GetFontFilename() const { return CompositeFont ? CompositeFont->GetFontFilename(TypefaceFontName) : FString(); }

	TSharedPtr<const FCompositeFont> CompositeFont;
	FName TypefaceFontName;
	float Size = 24.0f;
	int32 LetterSpacing = 0;
};
