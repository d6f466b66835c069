/*
 * Converts between byte colours, linear float colours, HSV and hex text. Bytes become linear
 * through the sRGB curve, and on the way back channels are clamped to [0, 1], optionally encoded,
 * then rounded. Alpha is linear throughout and never passes through the curve. HSV reuses
 * FLinearColor, with hue in degrees in R, saturation in G and value in B.
 */
#include "Math/Color.h"

namespace
{
	float SRGBToLinear(uint8 Byte)
	{
		const double C = static_cast<double>(Byte) / 255.0;
		return static_cast<float>(C <= 0.04045 ? C / 12.92 : std::pow((C + 0.055) / 1.055, 2.4));
	}

	double LinearToSRGB(double C)
	{
		return C <= 0.0031308 ? C * 12.92 : 1.055 * std::pow(C, 1.0 / 2.4) - 0.055;
	}

	// A value in [0, 1] to the nearest byte.
	uint8 Quantize(double C)
	{
		return static_cast<uint8>(FMath::Clamp(FMath::FloorToInt(C * 255.0 + 0.5), 0, 255));
	}

	// C held in [0, 1]; NaN reads as 0.
	double ClampUnit(float C)
	{
		return C > 0.0f ? (C < 1.0f ? static_cast<double>(C) : 1.0) : 0.0;
	}

	// A character that is not a hex digit reads as 0, so malformed text yields a colour instead of
	// an error.
	int32 HexDigit(TCHAR Char)
	{
		if (Char >= '0' && Char <= '9')
		{
			return Char - '0';
		}
		if (Char >= 'a' && Char <= 'f')
		{
			return Char - 'a' + 10;
		}
		if (Char >= 'A' && Char <= 'F')
		{
			return Char - 'A' + 10;
		}
		return 0;
	}
}

FLinearColor::FLinearColor(const FColor& Color)
	: R(SRGBToLinear(Color.R))
	, G(SRGBToLinear(Color.G))
	, B(SRGBToLinear(Color.B))
	, A(static_cast<float>(Color.A) / 255.0f)
{
}

FColor FLinearColor::ToFColor(bool bSRGB) const
{
	if (bSRGB)
	{
		return ToFColorSRGB();
	}
	return FColor(Quantize(ClampUnit(R)), Quantize(ClampUnit(G)), Quantize(ClampUnit(B)), Quantize(ClampUnit(A)));
}

FColor FLinearColor::ToFColorSRGB() const
{
	return FColor(Quantize(LinearToSRGB(ClampUnit(R))), Quantize(LinearToSRGB(ClampUnit(G))), Quantize(LinearToSRGB(ClampUnit(B))),
		Quantize(ClampUnit(A)));
}

FLinearColor FLinearColor::LinearRGBToHSV() const
{
	const float RGBMin = FMath::Min3(R, G, B);
	const float RGBMax = FMath::Max3(R, G, B);
	const float RGBRange = RGBMax - RGBMin;
	float Hue = 0.0f;
	if (RGBMax != RGBMin)
	{
		if (RGBMax == R)
		{
			// Adding 360 before the modulo keeps hues just below red positive: (1, 0, 0.5) gives
			// -30, which becomes 330.
			Hue = FMath::Fmod(((G - B) / RGBRange) * 60.0f + 360.0f, 360.0f);
		}
		else if (RGBMax == G)
		{
			Hue = ((B - R) / RGBRange) * 60.0f + 120.0f;
		}
		else
		{
			Hue = ((R - G) / RGBRange) * 60.0f + 240.0f;
		}
	}
	// Black has no saturation; the test avoids dividing by zero.
	const float Saturation = RGBMax == 0.0f ? 0.0f : RGBRange / RGBMax;
	return FLinearColor(Hue, Saturation, RGBMax, A);
}

FLinearColor FLinearColor::HSVToLinearRGB() const
{
	const float Hue = R;
	const float Saturation = G;
	const float Value = B;
	const float HDiv60 = Hue / 60.0f;
	const float HDiv60Floor = FMath::FloorToFloat(HDiv60);
	const float HDiv60Fraction = HDiv60 - HDiv60Floor;
	// The four levels a channel can take: the peak, the lowest, one falling and one rising as hue
	// moves through its 60 degree sector.
	const float RGBValues[4] = {
		Value,
		Value * (1.0f - Saturation),
		Value * (1.0f - (HDiv60Fraction * Saturation)),
		Value * (1.0f - ((1.0f - HDiv60Fraction) * Saturation)),
	};
	// One row per sector, naming the level for R, G and B. Hue 90 with full saturation and value
	// has sector 1 and fraction 0.5, so row {2, 0, 1} gives (0.5, 1, 0).
	static constexpr int32 RGBSwizzle[6][3] = {
		{0, 3, 1},
		{2, 0, 1},
		{1, 0, 3},
		{1, 2, 0},
		{3, 1, 0},
		{0, 1, 2},
	};
	// Hues outside [0, 360) wrap round.
	const int32 SwizzleIndex = ((FMath::TruncToInt(HDiv60Floor) % 6) + 6) % 6;
	return FLinearColor(RGBValues[RGBSwizzle[SwizzleIndex][0]], RGBValues[RGBSwizzle[SwizzleIndex][1]],
		RGBValues[RGBSwizzle[SwizzleIndex][2]], A);
}

FColor FColor::FromHex(const FString& HexString)
{
	const int32 Start = (!HexString.IsEmpty() && HexString[0] == TEXT('#')) ? 1 : 0;
	const int32 NumDigits = HexString.Len() - Start;
	auto Digit = [&HexString, Start](int32 Index) { return HexDigit(HexString[Start + Index]); };
	auto Byte = [&Digit](int32 Index) { return static_cast<uint8>((Digit(Index) << 4) + Digit(Index + 1)); };
	switch (NumDigits)
	{
	case 3:
		// Multiplying by 17 doubles the digit: A is 10, and 170 is 0xAA. So "#F80" gives (255,
		// 136, 0).
		return FColor(static_cast<uint8>(Digit(0) * 17), static_cast<uint8>(Digit(1) * 17), static_cast<uint8>(Digit(2) * 17), 255);
	case 6:
		return FColor(Byte(0), Byte(2), Byte(4), 255);
	case 8:
		// Alpha comes last, after red, green and blue.
		return FColor(Byte(0), Byte(2), Byte(4), Byte(6));
	default:
		return FColor();
	}
}
