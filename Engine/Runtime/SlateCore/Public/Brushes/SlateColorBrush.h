#pragma once

#include "Styling/SlateBrush.h"

// A plain colour: an image brush without a texture.
struct FSlateColorBrush : public FSlateBrush
{
	explicit FSlateColorBrush(const FLinearColor& InColor)
	{
		DrawAs = ESlateBrushDrawType::Image;
		TintColor = InColor;
	}
};
