#pragma once

#include "CoreMinimal.h"
#include "Fonts/SlateFontInfo.h"

// Measures text as the rasteriser draws it (the same shaping): the advance width of the line and
// the font's line height, in pixels at the given scale.
class FSlateFontMeasure
{
public:
	virtual ~FSlateFontMeasure() = default;

	virtual FVector2D Measure(const FString& Text, const FSlateFontInfo& InFontInfo, float FontScale = 1.0f) const;
};
