#pragma once

#include "CoreMinimal.h"

// The style a parent passes to a painted child: a colour and opacity multiplied into it.
class FWidgetStyle
{
public:
	const FLinearColor& GetColorAndOpacityTint() const { return ColorAndOpacityTint; }
	FWidgetStyle& SetColorAndOpacityTint(const FLinearColor& InTint) { ColorAndOpacityTint = InTint; return *this; }

private:
	FLinearColor ColorAndOpacityTint = FLinearColor::White;
};
