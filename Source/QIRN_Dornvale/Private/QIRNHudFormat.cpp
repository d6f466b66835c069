/*
 * Turns seconds and placings into short HUD strings, with NaN and negative times shown as zero and
 * placings below one as a dash.
 */
#include "QIRNHudFormat.h"

#include <cmath>

FString QIRNHudFormat::Clock(float Seconds)
{
	const int32 Whole = std::isnan(Seconds) ? 0 : FMath::FloorToInt(FMath::Max(Seconds, 0.0f));
	return FString::Printf(TEXT("%d:%02d"), Whole / 60, Whole % 60);
}

FString QIRNHudFormat::Timer(float Seconds)
{
	const int32 Whole = std::isnan(Seconds) ? 0 : FMath::FloorToInt(FMath::Max(Seconds, 0.0f));
	return FString::Printf(TEXT("%02d:%02d"), Whole / 60, Whole % 60);
}

FString QIRNHudFormat::Ordinal(int32 N)
{
	if (N <= 0)
	{
		return TEXT("-");
	}
	const int32 Hundreds = N % 100;
	const TCHAR* Suffix = TEXT("TH");
	// 11 to 13 keep TH in every hundred: 112 % 100 is 12, so it skips the switch, while 22 gets
	// ND.
	if (Hundreds < 11 || Hundreds > 13)
	{
		switch (N % 10)
		{
		case 1: Suffix = TEXT("ST"); break;
		case 2: Suffix = TEXT("ND"); break;
		case 3: Suffix = TEXT("RD"); break;
		default: break;
		}
	}
	return FString::Printf(TEXT("%d%s"), N, Suffix);
}
