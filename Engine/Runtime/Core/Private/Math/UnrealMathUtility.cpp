/*
 * Holds the non-inline maths helpers: two random generators, interpolation towards a target, range
 * mapping and angle wrapping. Rand and SRand keep separate global seeds, so seeding or drawing
 * from one leaves the other's sequence unchanged. Range mapping goes from value to fraction to
 * value, and the float and double overloads share templates.
 */
#include "Math/UnrealMathUtility.h"

#include "Math/Rotator.h"
#include "Math/Vector.h"
#include "Math/Vector2D.h"

#include <cstring>

namespace
{
	// State of Rand(): a linear congruential generator whose draws keep 15 bits, as the engine's
	// target platform's C library does.
	uint32 GRandSeed = 1;
	// State of SRand().
	int32 GSRandSeed = 0;

	template<typename T>
	T UnwindToPeriod(T A, T HalfPeriod)
	{
		// fmod keeps the sign and leaves less than one full period, so one correction is enough:
		// -190 becomes 170. Exactly plus or minus half a period is left as it is.
		A = std::fmod(A, HalfPeriod * 2);
		if (A > HalfPeriod)
		{
			A -= HalfPeriod * 2;
		}
		else if (A < -HalfPeriod)
		{
			A += HalfPeriod * 2;
		}
		return A;
	}

	template<typename T>
	T ClampAngleImpl(T AngleDegrees, T MinAngleDegrees, T MaxAngleDegrees)
	{
		// Works from the centre of the arc, so ranges may cross the wrap. For 170 to -170 the half
		// width is 10 and the centre 180; an angle of 150 lies 30 below the centre and is clamped
		// to 170.
		const T MaxDelta = static_cast<T>(FRotator::ClampAxis(MaxAngleDegrees - MinAngleDegrees) * 0.5);
		const T RangeCenter = static_cast<T>(FRotator::ClampAxis(MinAngleDegrees + MaxDelta));
		const T DeltaFromCenter = static_cast<T>(FRotator::NormalizeAxis(AngleDegrees - RangeCenter));
		if (DeltaFromCenter > MaxDelta)
		{
			return static_cast<T>(FRotator::NormalizeAxis(RangeCenter + MaxDelta));
		}
		if (DeltaFromCenter < -MaxDelta)
		{
			return static_cast<T>(FRotator::NormalizeAxis(RangeCenter - MaxDelta));
		}
		return static_cast<T>(FRotator::NormalizeAxis(AngleDegrees));
	}

	template<typename T>
	T RangePct(T MinValue, T MaxValue, T Value)
	{
		const T Divisor = MaxValue - MinValue;
		// An almost empty range can't be divided by, so it acts as a step: 0 below MaxValue, 1
		// from there on.
		if (FMath::IsNearlyZero(Divisor))
		{
			return (Value >= MaxValue) ? static_cast<T>(1) : static_cast<T>(0);
		}
		return (Value - MinValue) / Divisor;
	}
}

void FMath::RandInit(int32 Seed)
{
	GRandSeed = static_cast<uint32>(Seed);
}

int32 FMath::Rand()
{
	GRandSeed = GRandSeed * 214013u + 2531011u;
	// Draws run from 0 to 32767. Seed 1 steps to 2745024, whose upper bits give 41.
	return static_cast<int32>((GRandSeed >> 16) & 0x7fffu);
}

void FMath::SRandInit(int32 Seed)
{
	GSRandSeed = Seed;
}

int32 FMath::GetRandSeed()
{
	return GSRandSeed;
}

float FMath::SRand()
{
	// Multiplying as unsigned lets the seed wrap; signed overflow would be undefined.
	GSRandSeed = static_cast<int32>(static_cast<uint32>(GSRandSeed) * 196314165u + 907633515u);
	// The seed's low 23 bits become the mantissa of a float in [1, 2).
	const float One = 1.0f;
	uint32 Bits = 0;
	std::memcpy(&Bits, &One, sizeof(Bits));
	// Keeps the sign and exponent of 1.0 and replaces the mantissa. Low bits 0x400000 make 1.5, so
	// the result is 0.5; 1 is never reached.
	Bits = (Bits & 0xff800000u) | (static_cast<uint32>(GSRandSeed) & 0x007fffffu);
	float Result = 0.0f;
	std::memcpy(&Result, &Bits, sizeof(Result));
	return Result - 1.0f;
}

FVector FMath::VInterpTo(const FVector& Current, const FVector& Target, float DeltaTime, float InterpSpeed)
{
	if (InterpSpeed <= 0.0f)
	{
		return Target;
	}
	const FVector Dist = Target - Current;
	// Snaps once within about 0.01 units, as proportional steps would otherwise only creep closer.
	if (Dist.SizeSquared() < UE_KINDA_SMALL_NUMBER)
	{
		return Target;
	}
	// Speed 5 over 0.1 seconds covers half of the remaining distance; the clamp prevents overshoot
	// on long frames.
	return Current + Dist * Clamp(DeltaTime * InterpSpeed, 0.0f, 1.0f);
}

FRotator FMath::RInterpTo(const FRotator& Current, const FRotator& Target, float DeltaTime, float InterpSpeed)
{
	// Tested before the speed, so a zero time step stays put even when the speed would jump to the
	// target.
	if (DeltaTime == 0.0f || Current == Target)
	{
		return Current;
	}
	if (InterpSpeed <= 0.0f)
	{
		return Target;
	}
	// Normalising picks the short way round: from 350 to 10 the difference of -340 becomes 20.
	const FRotator Delta = (Target - Current).GetNormalized();
	if (Delta.IsNearlyZero())
	{
		return Target;
	}
	const FRotator DeltaMove = Delta * Clamp(DeltaTime * InterpSpeed, 0.0f, 1.0f);
	return (Current + DeltaMove).GetNormalized();
}

float FMath::GetRangePct(float MinValue, float MaxValue, float Value)
{
	return RangePct(MinValue, MaxValue, Value);
}

double FMath::GetRangePct(double MinValue, double MaxValue, double Value)
{
	return RangePct(MinValue, MaxValue, Value);
}

double FMath::GetRangePct(const FVector2D& Range, double Value)
{
	// A reversed range works too: from 10 to 0, the value 2.5 gives 0.75.
	return RangePct(Range.X, Range.Y, Value);
}

double FMath::GetRangeValue(const FVector2D& Range, double Pct)
{
	return Lerp(Range.X, Range.Y, Pct);
}

double FMath::GetMappedRangeValueClamped(const FVector2D& InputRange, const FVector2D& OutputRange, double Value)
{
	// With input 0 to 10 and output 100 to 200, the value 15 gives 1.5, clamped to 1, and so 200;
	// the unclamped version returns 250.
	const double ClampedPct = Clamp(GetRangePct(InputRange, Value), 0.0, 1.0);
	return GetRangeValue(OutputRange, ClampedPct);
}

double FMath::GetMappedRangeValueUnclamped(const FVector2D& InputRange, const FVector2D& OutputRange, double Value)
{
	return GetRangeValue(OutputRange, GetRangePct(InputRange, Value));
}

float FMath::UnwindDegrees(float A)
{
	return UnwindToPeriod(A, 180.0f);
}

double FMath::UnwindDegrees(double A)
{
	return UnwindToPeriod(A, 180.0);
}

float FMath::UnwindRadians(float A)
{
	// Computed in double, so rounding to float happens only once, on return.
	return static_cast<float>(UnwindToPeriod(static_cast<double>(A), UE_DOUBLE_PI));
}

double FMath::UnwindRadians(double A)
{
	return UnwindToPeriod(A, UE_DOUBLE_PI);
}

float FMath::ClampAngle(float AngleDegrees, float MinAngleDegrees, float MaxAngleDegrees)
{
	return ClampAngleImpl(AngleDegrees, MinAngleDegrees, MaxAngleDegrees);
}

double FMath::ClampAngle(double AngleDegrees, double MinAngleDegrees, double MaxAngleDegrees)
{
	return ClampAngleImpl(AngleDegrees, MinAngleDegrees, MaxAngleDegrees);
}
