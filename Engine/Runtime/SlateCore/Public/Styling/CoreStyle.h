#pragma once

#include "CoreMinimal.h"
#include "Fonts/SlateFontInfo.h"

// The engine's default look; here its default font.
class FCoreStyle
{
public:
	// The default font ("Regular", "Bold", ...) at a size in points.
	static FSlateFontInfo GetDefaultFontStyle(const FName TypefaceName, const float Size);
};
