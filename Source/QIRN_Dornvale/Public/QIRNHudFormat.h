#pragma once

#include "CoreMinimal.h"

// Texts of the HUDs and the scoreboard.
namespace QIRNHudFormat
{
	// "m:ss" of the whole seconds, never below 0:00.
	FString Clock(float Seconds);
	// "mm:ss" of the whole seconds, never below 00:00.
	FString Timer(float Seconds);
	// "1ST", "2ND", "3RD", "4TH", "11TH", ...; "-" for 0 and below.
	FString Ordinal(int32 N);
}
