#pragma once

#include "CoreMinimal.h"

// A colour given directly (the layer has no styles to take one from).
struct FSlateColor
{
	FSlateColor() = default;
	FSlateColor(const FLinearColor& InColor) : SpecifiedColor(InColor) {}

	const FLinearColor& GetSpecifiedColor() const { return SpecifiedColor; }
	bool operator==(const FSlateColor& Other) const { return SpecifiedColor == Other.SpecifiedColor; }

private:
	FLinearColor SpecifiedColor = FLinearColor::White;
};
