#pragma once

#include "CoreMinimal.h"
#include "Fonts/FontMeasure.h"

// The application's renderer; headless, it offers the font measure service (which tests may
// replace with a deterministic one) and draws nothing itself.
class FSlateRenderer
{
public:
	FSlateRenderer() : FontMeasure(MakeShared<FSlateFontMeasure>()) {}

	TSharedRef<FSlateFontMeasure> GetFontMeasureService() const { return FontMeasure.ToSharedRef(); }
	void SetFontMeasureService(TSharedRef<FSlateFontMeasure> InFontMeasure) { FontMeasure = InFontMeasure; }

private:
	TSharedPtr<FSlateFontMeasure> FontMeasure;
};
