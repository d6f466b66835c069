#pragma once

// Shared by the HUD suites: a text measure whose numbers can be worked out by hand, and a HUD
// widget made for the harness's player.
#include "CoreMinimal.h"
#include "Blueprint/UserWidget.h"
#include "Engine/GameInstance.h"
#include "Fonts/FontMeasure.h"
#include "QIRNMatchHud.h"
#include "WorldHarness.h"

// Every character is half the font size wide; a line is the font size high.
class FFixedFontMeasure : public FSlateFontMeasure
{
public:
	FVector2D Measure(const FString& Text, const FSlateFontInfo& InFontInfo, float FontScale = 1.0f) const override
	{
		return FVector2D(0.5 * InFontInfo.Size * Text.Len() * FontScale, InFontInfo.Size * FontScale);
	}
};

inline UQIRNMatchHud* MakeHud(FWorldHarness& Harness)
{
	APlayerController* Player = Harness.GameInstance()->GetFirstLocalPlayerController(Harness.World());
	return CreateWidget<UQIRNMatchHud>(Player, UQIRNMatchHud::StaticClass());
}
