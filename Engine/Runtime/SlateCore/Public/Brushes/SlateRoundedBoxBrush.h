#pragma once

#include "Styling/SlateBrush.h"

// A rounded box brush: fill colour, uniform corner radius, outline colour and width.
struct FSlateRoundedBoxBrush : public FSlateBrush
{
	FSlateRoundedBoxBrush(const FLinearColor& InFillColor, float InRadius, const FLinearColor& InOutlineColor = FLinearColor::Transparent,
		float InOutlineWidth = 0.0f)
	{
		DrawAs = ESlateBrushDrawType::RoundedBox;
		TintColor = InFillColor;
		OutlineSettings = FSlateBrushOutlineSettings(FVector4(InRadius, InRadius, InRadius, InRadius), InOutlineColor, InOutlineWidth);
	}
};
