/*
 * Turns a direction into a rotator, with roll left at zero because a direction doesn't define it,
 * and parses vectors from text.
 */
#include "Math/Vector.h"

#include "Math/Rotator.h"
#include "Misc/Parse.h"

FRotator FVector::Rotation() const
{
	return ToOrientationRotator();
}

FRotator FVector::ToOrientationRotator() const
{
	return FRotator(
		FMath::RadiansToDegrees(FMath::Atan2(Z, FMath::Sqrt(X * X + Y * Y))),
		FMath::RadiansToDegrees(FMath::Atan2(Y, X)),
		0.0);
}

bool FVector::InitFromString(const FString& InSourceString)
{
	*this = FVector();
	// Parsing goes into a temporary, so failure on a later component leaves the vector zero, not
	// half filled.
	FVector Parsed;
	const TCHAR* Source = *InSourceString;
	if (FParse::Value(Source, TEXT("X="), Parsed.X) && FParse::Value(Source, TEXT("Y="), Parsed.Y)
		&& FParse::Value(Source, TEXT("Z="), Parsed.Z))
	{
		*this = Parsed;
		return true;
	}
	return false;
}
