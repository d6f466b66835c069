/*
 * Supplies the engine's scalar math as static functions, so no object is ever needed. Float and
 * double overloads stand side by side, and templates take mixed arguments, convert them to a
 * common type and hand them to the same-type overload. Two macros, undefined again at the end,
 * stamp out the elementary functions. Float-to-int32 rounding passes through one private helper,
 * SaturateToInt32, which the random integers reach by way of TruncToInt. FRand and the range
 * functions built on it draw from Rand(), so a repeatable sequence needs RandInit first.
 */
#pragma once

#include "CoreTypes.h"

#include <cmath>
#include <type_traits>

struct FVector;
struct FVector2D;
struct FRotator;

#define UE_PI                        (3.1415926535897932f)
#define UE_TWO_PI                    (6.28318530717f)
#define UE_HALF_PI                   (1.57079632679f)
#define UE_INV_PI                    (0.31830988618f)
#define UE_SMALL_NUMBER              (1.e-8f)
#define UE_KINDA_SMALL_NUMBER        (1.e-4f)
// Lies just under the largest float, about 3.4028e38, so even doubling it overflows to infinity.
#define UE_BIG_NUMBER                (3.4e+38f)
#define UE_EULERS_NUMBER             (2.71828182845904523536f)
#define UE_DELTA                     (0.00001f)
// The double forms carry the digits a float cannot hold. Using UE_PI in a double expression limits
// the result to float precision, about seven digits.
#define UE_DOUBLE_PI                 (3.141592653589793238462643383279502884197169399)
#define UE_DOUBLE_TWO_PI             (6.28318530717958647692528676655900576)
#define UE_DOUBLE_HALF_PI            (1.57079632679489661923132169163975144)
#define UE_DOUBLE_INV_PI             (0.31830988618379067154)
#define UE_DOUBLE_SMALL_NUMBER       (1.e-8)
#define UE_DOUBLE_KINDA_SMALL_NUMBER (1.e-4)
#define UE_DOUBLE_BIG_NUMBER         (3.4e+38)
#define UE_DOUBLE_DELTA              (0.00001)
#define UE_THRESH_VECTOR_NORMALIZED  (0.01f)
#define UE_THRESH_QUAT_NORMALIZED    (0.01f)

// The older names.
#define PI                 UE_PI
#define TWO_PI             UE_TWO_PI
#define HALF_PI            UE_HALF_PI
#define SMALL_NUMBER       UE_SMALL_NUMBER
#define KINDA_SMALL_NUMBER UE_KINDA_SMALL_NUMBER
#define BIG_NUMBER         UE_BIG_NUMBER

namespace UE::Math::Private
{
	// Two arithmetic types that differ and are not both integers: the mixed overloads of FMath take these.
	template<typename A, typename B>
	inline constexpr bool TIsMixedFloat = std::is_arithmetic_v<A> && std::is_arithmetic_v<B> && !std::is_same_v<A, B>
		&& (std::is_floating_point_v<A> || std::is_floating_point_v<B>);

	// The floating type a function of A and B computes in: double for integers, else the wider one.
	template<typename A, typename B = A>
	using TFloatResult = std::conditional_t<std::is_integral_v<A> && std::is_integral_v<B>, double, std::common_type_t<A, B>>;
}

// Defines Name(float), Name(double) and Name(integer) -> double over the C function Fn.
#define QIRN_MATH_UNARY(Name, Fn) \
	static FORCEINLINE float Name(float Value) { return std::Fn(Value); } \
	static FORCEINLINE double Name(double Value) { return std::Fn(Value); } \
	template<typename T> requires std::is_integral_v<T> \
	static FORCEINLINE double Name(T Value) { return std::Fn(static_cast<double>(Value)); }

// Defines Name(A, B) for float, double and mixed arguments over the C function Fn.
#define QIRN_MATH_BINARY(Name, Fn) \
	static FORCEINLINE float Name(float A, float B) { return std::Fn(A, B); } \
	static FORCEINLINE double Name(double A, double B) { return std::Fn(A, B); } \
	template<typename T1, typename T2> requires (std::is_arithmetic_v<T1> && std::is_arithmetic_v<T2> && !(std::is_same_v<T1, T2> && std::is_floating_point_v<T1>)) \
	static FORCEINLINE auto Name(T1 A, T2 B) \
	{ \
		using T = UE::Math::Private::TFloatResult<T1, T2>; \
		return std::Fn(static_cast<T>(A), static_cast<T>(B)); \
	}

// Scalar math, random numbers and interpolation, with the engine's rounding and ranges.
struct FMath
{
	// Random numbers: one process-wide generator, 15 bits per draw, seedable.

	// Seeds Rand() and everything built on it (FRand, RandRange, RandBool, RandHelper).
	static void RandInit(int32 Seed);
	// 0 .. 32767.
	static int32 Rand();
	// Rand() / 32767: 0 .. 1, both ends included.
	static float FRand() { return static_cast<float>(Rand()) / 32767.0f; }
	// 0 .. A - 1 for A > 0, else 0.
	static int32 RandHelper(int32 A) { return A > 0 ? Min(TruncToInt(FRand() * static_cast<float>(A)), A - 1) : 0; }
	// Min .. Max, both ends included.
	static int32 RandRange(int32 Min, int32 Max)
	{
		// Counted in 64 bits because the number of values can exceed int32: 0 .. 2147483647 holds
		// 2147483648 of them. RandRange(3, 7) gives Range 5 and an offset of 0 .. 4; when FRand()
		// is exactly 1 the product is 5, which RandHelper cuts to 4.
		const int64 Range = static_cast<int64>(Max) - static_cast<int64>(Min) + 1;
		return Min + RandHelper(Range > 0x7fffffff ? 0x7fffffff : static_cast<int32>(Range));
	}
	static float RandRange(float InMin, float InMax) { return FRandRange(InMin, InMax); }
	static double RandRange(double InMin, double InMax) { return FRandRange(InMin, InMax); }
	static float FRandRange(float InMin, float InMax) { return InMin + (InMax - InMin) * FRand(); }
	// FRand() is a float made from a 15-bit draw, so the double version has no finer steps than
	// the float one, at most 32768 distinct results. A draw of 0 gives InMin and a draw of 1 gives
	// InMax, up to rounding.
	static double FRandRange(double InMin, double InMax) { return InMin + (InMax - InMin) * static_cast<double>(FRand()); }
	// Without this overload a float with a double would be ambiguous, each fixed version matching
	// one argument better. The common type decides the precision: int32 with float computes in
	// float, float with double in double.
	template<typename T1, typename T2> requires UE::Math::Private::TIsMixedFloat<T1, T2>
	static auto FRandRange(T1 InMin, T2 InMax)
	{
		using T = std::common_type_t<T1, T2>;
		return FRandRange(static_cast<T>(InMin), static_cast<T>(InMax));
	}
	template<typename T1, typename T2> requires UE::Math::Private::TIsMixedFloat<T1, T2>
	static auto RandRange(T1 InMin, T2 InMax) { return FRandRange(InMin, InMax); }
	// RandHelper(2) truncates FRand() * 2, so draws 0 .. 16383 give false and 16384 .. 32767 give
	// true, an even split.
	static bool RandBool() { return RandRange(0, 1) == 1; }

	// A second, separately seeded generator of floats in [0, 1).
	static void SRandInit(int32 Seed);
	static int32 GetRandSeed();
	static float SRand();

	// Comparison and clamping.

	template<typename T>
	static constexpr FORCEINLINE T Min(const T A, const T B) { return (A <= B) ? A : B; }
	// Comparisons with NaN are false, so Min and Max both return B when either argument is NaN:
	// Max(NaN, 1) is 1 but Max(1, NaN) is NaN. Argument order therefore matters.
	template<typename T>
	static constexpr FORCEINLINE T Max(const T A, const T B) { return (A >= B) ? A : B; }
	// Covers pairs with at least one floating type. Two different integer types match neither
	// overload, so such a call must name the type, as in Min<int64>(A, B).
	template<typename T1, typename T2> requires UE::Math::Private::TIsMixedFloat<T1, T2>
	static constexpr FORCEINLINE auto Min(const T1 A, const T2 B)
	{
		using T = std::common_type_t<T1, T2>;
		return Min<T>(static_cast<T>(A), static_cast<T>(B));
	}
	template<typename T1, typename T2> requires UE::Math::Private::TIsMixedFloat<T1, T2>
	static constexpr FORCEINLINE auto Max(const T1 A, const T2 B)
	{
		using T = std::common_type_t<T1, T2>;
		return Max<T>(static_cast<T>(A), static_cast<T>(B));
	}
	template<typename T>
	static constexpr FORCEINLINE T Min3(const T A, const T B, const T C) { return Min(Min(A, B), C); }
	template<typename T>
	static constexpr FORCEINLINE T Max3(const T A, const T B, const T C) { return Max(Max(A, B), C); }
	template<typename T>
	static constexpr FORCEINLINE T Clamp(const T X, const T MinValue, const T MaxValue)
	{
		// NaN fails both tests and comes out as MaxValue. The bounds are expected in order; with
		// MinValue above MaxValue the result is one of the two bounds, whatever X is.
		return X < MinValue ? MinValue : (X < MaxValue ? X : MaxValue);
	}
	template<typename T1, typename T2, typename T3>
		requires (std::is_arithmetic_v<T1> && std::is_arithmetic_v<T2> && std::is_arithmetic_v<T3>
			&& !(std::is_same_v<T1, T2> && std::is_same_v<T2, T3>)
			&& (std::is_floating_point_v<T1> || std::is_floating_point_v<T2> || std::is_floating_point_v<T3>))
	static constexpr FORCEINLINE auto Clamp(const T1 X, const T2 MinValue, const T3 MaxValue)
	{
		using T = std::common_type_t<T1, T2, T3>;
		// The requires clause rejects three equal types, so after the casts this reaches the
		// single-type Clamp and does not call itself.
		return Clamp<T>(static_cast<T>(X), static_cast<T>(MinValue), static_cast<T>(MaxValue));
	}
	// Negative zero is not less than 0, so it comes back with its sign, unlike with std::fabs.
	template<typename T>
	static constexpr FORCEINLINE T Abs(const T A) { return (A < static_cast<T>(0)) ? -A : A; }
	template<typename T>
	static constexpr FORCEINLINE T Sign(const T A)
	{
		// Zero of either sign gives 0, and so does NaN, because it fails both comparisons.
		return (A > static_cast<T>(0)) ? static_cast<T>(1) : ((A < static_cast<T>(0)) ? static_cast<T>(-1) : static_cast<T>(0));
	}
	template<typename T>
	static constexpr FORCEINLINE T Square(const T A) { return A * A; }

	// Elementary functions. Asin and Acos clamp their argument to [-1, 1].

	QIRN_MATH_UNARY(Sqrt, sqrt)
	QIRN_MATH_UNARY(Exp, exp)
	QIRN_MATH_UNARY(Loge, log)
	QIRN_MATH_UNARY(Sin, sin)
	QIRN_MATH_UNARY(Cos, cos)
	QIRN_MATH_UNARY(Tan, tan)
	QIRN_MATH_UNARY(Atan, atan)
	QIRN_MATH_BINARY(Pow, pow)
	QIRN_MATH_BINARY(Atan2, atan2)

	static FORCEINLINE float InvSqrt(float Value) { return 1.0f / std::sqrt(Value); }
	// Zero gives infinity and a negative value NaN. Callers that may hold a zero length test it
	// first, as FVector2D::GetSafeNormal does.
	static FORCEINLINE double InvSqrt(double Value) { return 1.0 / std::sqrt(Value); }
	// Rounding can push the dot product of two unit vectors to 1.0000001, for which std::asin
	// returns NaN; the clamp turns that into pi/2. A NaN argument also takes the upper bound in
	// Clamp, giving pi/2 here and 0 from Acos.
	static FORCEINLINE float Asin(float Value) { return std::asin(Clamp(Value, -1.0f, 1.0f)); }
	static FORCEINLINE double Asin(double Value) { return std::asin(Clamp(Value, -1.0, 1.0)); }
	static FORCEINLINE float Acos(float Value) { return std::acos(Clamp(Value, -1.0f, 1.0f)); }
	static FORCEINLINE double Acos(double Value) { return std::acos(Clamp(Value, -1.0, 1.0)); }
	// Value is in radians. Both pointers are written without a check, so neither may be null.
	static FORCEINLINE void SinCos(float* ScalarSin, float* ScalarCos, float Value)
	{
		*ScalarSin = std::sin(Value);
		*ScalarCos = std::cos(Value);
	}
	static FORCEINLINE void SinCos(double* ScalarSin, double* ScalarCos, double Value)
	{
		*ScalarSin = std::sin(Value);
		*ScalarCos = std::cos(Value);
	}

	// Remainder of X / Y with the sign of X; 0 when |Y| is at most the small number.
	static FORCEINLINE float Fmod(float X, float Y) { return std::fabs(Y) <= UE_SMALL_NUMBER ? 0.0f : std::fmod(X, Y); }
	static FORCEINLINE double Fmod(double X, double Y) { return std::fabs(Y) <= UE_DOUBLE_SMALL_NUMBER ? 0.0 : std::fmod(X, Y); }
	// The result has the common type and keeps the sign of X: Fmod(-7, 2.5f) computes in float and
	// gives -2.
	template<typename T1, typename T2> requires UE::Math::Private::TIsMixedFloat<T1, T2>
	static FORCEINLINE auto Fmod(T1 X, T2 Y)
	{
		using T = std::common_type_t<T1, T2>;
		return Fmod(static_cast<T>(X), static_cast<T>(Y));
	}

	// The bracketed factor is a constant, leaving one multiplication. An integer argument converts
	// equally well to float and double, so DegreesToRadians(90) does not compile; write 90.0f or
	// 90.0.
	static constexpr FORCEINLINE float DegreesToRadians(float DegVal) { return DegVal * (UE_PI / 180.0f); }
	static constexpr FORCEINLINE double DegreesToRadians(double DegVal) { return DegVal * (UE_DOUBLE_PI / 180.0); }
	static constexpr FORCEINLINE float RadiansToDegrees(float RadVal) { return RadVal * (180.0f / UE_PI); }
	static constexpr FORCEINLINE double RadiansToDegrees(double RadVal) { return RadVal * (180.0 / UE_DOUBLE_PI); }

	// Rounding. Conversions to int32 saturate at the int32 limits and give 0 for NaN.

	static FORCEINLINE int32 TruncToInt(float F) { return SaturateToInt32(static_cast<double>(F)); }
	static FORCEINLINE int32 TruncToInt(double F) { return SaturateToInt32(F); }
	static FORCEINLINE float TruncToFloat(float F) { return std::trunc(F); }
	// Despite the name, the double overload stays in double and loses no precision. The same goes
	// for FloorToFloat, CeilToFloat and RoundToFloat.
	static FORCEINLINE double TruncToFloat(double F) { return std::trunc(F); }
	static FORCEINLINE double TruncToDouble(double F) { return std::trunc(F); }
	// Rounds first and saturates after, so the cast in SaturateToInt32 has no fraction left to
	// drop. For -1.5, FloorToInt gives -2 while TruncToInt and CeilToInt give -1.
	static FORCEINLINE int32 FloorToInt(float F) { return SaturateToInt32(static_cast<double>(std::floor(F))); }
	static FORCEINLINE int32 FloorToInt(double F) { return SaturateToInt32(std::floor(F)); }
	static FORCEINLINE float FloorToFloat(float F) { return std::floor(F); }
	static FORCEINLINE double FloorToFloat(double F) { return std::floor(F); }
	static FORCEINLINE double FloorToDouble(double F) { return std::floor(F); }
	static FORCEINLINE int32 CeilToInt(float F) { return SaturateToInt32(static_cast<double>(std::ceil(F))); }
	static FORCEINLINE int32 CeilToInt(double F) { return SaturateToInt32(std::ceil(F)); }
	static FORCEINLINE float CeilToFloat(float F) { return std::ceil(F); }
	static FORCEINLINE double CeilToFloat(double F) { return std::ceil(F); }
	static FORCEINLINE double CeilToDouble(double F) { return std::ceil(F); }
	// Halves round up: -1.5 -> -1, -0.5 -> 0, 0.5 -> 1, 1.5 -> 2.
	static FORCEINLINE int32 RoundToInt(float F) { return FloorToInt(F + 0.5f); }
	// Taking the floor of F + 0.5 differs from std::round, which moves halves away from zero: -2.5
	// becomes floor(-2.0) = -2, not -3.
	static FORCEINLINE int32 RoundToInt(double F) { return FloorToInt(F + 0.5); }
	static FORCEINLINE float RoundToFloat(float F) { return std::floor(F + 0.5f); }
	static FORCEINLINE double RoundToFloat(double F) { return std::floor(F + 0.5); }
	static FORCEINLINE double RoundToDouble(double F) { return std::floor(F + 0.5); }
	// F - floor(F): 0 <= result < 1.
	static FORCEINLINE float Frac(float F) { return F - std::floor(F); }
	// Measured up from the floor, so negative input does not mirror positive input: -1.25 gives
	// -1.25 + 2 = 0.75.
	static FORCEINLINE double Frac(double F) { return F - std::floor(F); }

	// Tests.

	static FORCEINLINE bool IsFinite(float F) { return std::isfinite(F); }
	static FORCEINLINE bool IsFinite(double F) { return std::isfinite(F); }
	static FORCEINLINE bool IsNaN(float F) { return std::isnan(F); }
	static FORCEINLINE bool IsNaN(double F) { return std::isnan(F); }
	// The bound itself counts as near zero, and NaN does not, since its comparison is false.
	static FORCEINLINE bool IsNearlyZero(float Value, float ErrorTolerance = UE_SMALL_NUMBER) { return std::fabs(Value) <= ErrorTolerance; }
	static FORCEINLINE bool IsNearlyZero(double Value, double ErrorTolerance = UE_DOUBLE_SMALL_NUMBER) { return std::fabs(Value) <= ErrorTolerance; }
	// The tolerance is absolute, not scaled to A and B. Just above 1, adjacent floats are about
	// 1.2e-7 apart, more than the default 1e-8, so values of that size need a larger tolerance to
	// match unless they are equal.
	static FORCEINLINE bool IsNearlyEqual(float A, float B, float ErrorTolerance = UE_SMALL_NUMBER) { return std::fabs(A - B) <= ErrorTolerance; }
	static FORCEINLINE bool IsNearlyEqual(double A, double B, double ErrorTolerance = UE_DOUBLE_SMALL_NUMBER) { return std::fabs(A - B) <= ErrorTolerance; }
	template<typename T1, typename T2> requires UE::Math::Private::TIsMixedFloat<T1, T2>
	static FORCEINLINE bool IsNearlyEqual(T1 A, T2 B, double ErrorTolerance = UE_DOUBLE_SMALL_NUMBER)
	{
		// Double holds any float or int32 exactly, so the widening adds no error, but the float's
		// own rounding still counts: 0.1f and 0.1 differ by about 1.5e-9 and match by default,
		// while 1.1f and 1.1 differ by about 2.4e-8 and do not.
		return IsNearlyEqual(static_cast<double>(A), static_cast<double>(B), ErrorTolerance);
	}

	// Interpolation.

	template<typename T, typename U>
	static constexpr FORCEINLINE T Lerp(const T& A, const T& B, const U& Alpha) { return static_cast<T>(A + Alpha * (B - A)); }
	// Alpha has no say in the result type: Lerp(0, 1.0f, 0.25) returns a float. Two integer ends
	// use the overload above, whose cast drops the fraction, so Lerp(0, 10, 0.55f) gives 5.
	template<typename T1, typename T2, typename T3> requires UE::Math::Private::TIsMixedFloat<T1, T2>
	static constexpr FORCEINLINE auto Lerp(const T1 A, const T2 B, const T3 Alpha)
	{
		using T = std::common_type_t<T1, T2>;
		return Lerp<T, T3>(static_cast<T>(A), static_cast<T>(B), Alpha);
	}

	// Moves Current toward Target by DeltaTime * InterpSpeed of the remaining distance; Target when the
	// speed is not positive or the rest is tiny.
	template<typename T1, typename T2, typename T3, typename T4>
	static auto FInterpTo(T1 Current, T2 Target, T3 DeltaTime, T4 InterpSpeed)
	{
		using T = std::common_type_t<T1, T2, T3, T4>;
		if (InterpSpeed <= 0)
		{
			return static_cast<T>(Target);
		}
		const T Dist = static_cast<T>(Target) - static_cast<T>(Current);
		// A squared distance under 1e-8 means less than 0.0001 to go. Each step covers just a
		// fraction of the rest, so this snap is what ends the approach.
		if (Square(Dist) < static_cast<T>(UE_SMALL_NUMBER))
		{
			return static_cast<T>(Target);
		}
		// From 0 toward 10 with DeltaTime 0.1 and InterpSpeed 5 the fraction is 0.5, so one call
		// moves 5 and the next 2.5. The upper clamp keeps a long frame from overshooting; the
		// lower one makes a negative DeltaTime stand still.
		const T DeltaMove = Dist * Clamp<T>(static_cast<T>(DeltaTime) * static_cast<T>(InterpSpeed), 0, 1);
		return static_cast<T>(Current) + DeltaMove;
	}

	// Moves Current toward Target by at most DeltaTime * InterpSpeed.
	template<typename T1, typename T2, typename T3, typename T4>
	static auto FInterpConstantTo(T1 Current, T2 Target, T3 DeltaTime, T4 InterpSpeed)
	{
		using T = std::common_type_t<T1, T2, T3, T4>;
		const T Dist = static_cast<T>(Target) - static_cast<T>(Current);
		if (Square(Dist) < static_cast<T>(UE_SMALL_NUMBER))
		{
			return static_cast<T>(Target);
		}
		const T Step = static_cast<T>(InterpSpeed) * static_cast<T>(DeltaTime);
		// With a Step of 0.5, a Dist of 10 moves 0.5, while a Dist of 0.3 passes unclamped and
		// lands on Target. Zero speed leaves Current where it is, unlike FInterpTo, which jumps to
		// Target. Step forms both bounds, so it must not be negative.
		return static_cast<T>(Current) + Clamp<T>(Dist, -Step, Step);
	}

	static FVector VInterpTo(const FVector& Current, const FVector& Target, float DeltaTime, float InterpSpeed);
	static FRotator RInterpTo(const FRotator& Current, const FRotator& Target, float DeltaTime, float InterpSpeed);

	// 0 below A, 1 from B on, the cubic 3t^2 - 2t^3 between.
	template<typename T>
	static constexpr T SmoothStep(T A, T B, T X)
	{
		if (X < A)
		{
			return 0;
		}
		// When A equals B, any X that is a number is caught by one of the two tests, so the
		// division below does not meet a zero width.
		if (X >= B)
		{
			return 1;
		}
		// SmoothStep(0.0, 10.0, 2.5) has the fraction 0.25 and gives 0.0625 * 2.5 = 0.15625. The
		// slope is zero at both ends, so the curve joins the flat parts without a kink.
		const T InterpFraction = (X - A) / (B - A);
		return InterpFraction * InterpFraction * (static_cast<T>(3) - static_cast<T>(2) * InterpFraction);
	}

	// Hermite curve through P0 (tangent T0) at A = 0 and P1 (tangent T1) at A = 1.
	template<typename T, typename U>
	static constexpr T CubicInterp(const T& P0, const T& T0, const T& P1, const T& T1, const U& A)
	{
		const U A2 = A * A;
		const U A3 = A2 * A;
		// At A = 0 the P0 weight is 1 and the rest are 0; at A = 1 the same holds for P1. At 0.5
		// the points weigh 0.5 each and the tangents 0.125 and -0.125. Weights stand on the left,
		// so a vector T needs a scalar * vector operator. A is not clamped.
		return static_cast<T>((((2 * A3) - (3 * A2) + 1) * P0) + ((A3 - (2 * A2) + A) * T0) + ((A3 - A2) * T1) + (((-2 * A3) + (3 * A2)) * P1));
	}

	// Ranges: X is the start, Y the end.

	// Where Value lies between MinValue and MaxValue, 0 at the start and 1 at the end (not clamped).
	static float GetRangePct(float MinValue, float MaxValue, float Value);
	static double GetRangePct(double MinValue, double MaxValue, double Value);
	static double GetRangePct(const FVector2D& Range, double Value);
	static double GetRangeValue(const FVector2D& Range, double Pct);
	// Value mapped from InputRange to OutputRange, held inside OutputRange.
	static double GetMappedRangeValueClamped(const FVector2D& InputRange, const FVector2D& OutputRange, double Value);
	static double GetMappedRangeValueUnclamped(const FVector2D& InputRange, const FVector2D& OutputRange, double Value);

	// Angles.

	// Into [-180, 180] degrees.
	static float UnwindDegrees(float A);
	static double UnwindDegrees(double A);
	// Into [-pi, pi].
	static float UnwindRadians(float A);
	static double UnwindRadians(double A);
	// AngleDegrees held inside the arc from MinAngleDegrees to MaxAngleDegrees, result in (-180, 180].
	static float ClampAngle(float AngleDegrees, float MinAngleDegrees, float MaxAngleDegrees);
	static double ClampAngle(double AngleDegrees, double MinAngleDegrees, double MaxAngleDegrees);
	// The shortest turn from A1 to A2.
	template<typename T>
	static T FindDeltaAngleDegrees(T A1, T A2)
	{
		// One correction is enough while the angles differ by at most 540, which holds if both lie
		// in [-180, 180]. From 170 to -170 the difference is -340, and adding 360 gives a turn of
		// 20.
		T Delta = A2 - A1;
		// The tests are strict, so a half turn keeps its sign: 180 and -180 both stay as they are.
		if (Delta > static_cast<T>(180))
		{
			Delta -= static_cast<T>(360);
		}
		else if (Delta < static_cast<T>(-180))
		{
			Delta += static_cast<T>(360);
		}
		return Delta;
	}
	template<typename T>
	static T FindDeltaAngleRadians(T A1, T A2)
	{
		T Delta = A2 - A1;
		if (Delta > static_cast<T>(UE_DOUBLE_PI))
		{
			Delta -= static_cast<T>(UE_DOUBLE_TWO_PI);
		}
		else if (Delta < -static_cast<T>(UE_DOUBLE_PI))
		{
			Delta += static_cast<T>(UE_DOUBLE_TWO_PI);
		}
		return Delta;
	}

	// X wrapped into [Min, Max]: values below Min land in [Min, Max), values above Max in (Min, Max].
	// An empty or inverted range gives Max.
	template<typename T>
	static T Wrap(const T X, const T Min, const T Max)
	{
		// Written as a negation so that a NaN bound also ends here. It also guarantees a positive
		// Size for the remainders below.
		if (!(Max > Min))
		{
			return Max;
		}
		// Both ends count as inside, so Max stays Max and is not folded onto Min.
		if (X >= Min && X <= Max)
		{
			return X;
		}
		if constexpr (std::is_integral_v<T>)
		{
			// Widened first because the span of two int32 values can exceed int32. The period is
			// Max - Min, not the count of values: Wrap(11, 0, 10) gives 1, not 0.
			const int64 Size = static_cast<int64>(Max) - static_cast<int64>(Min);
			int64 Offset = (static_cast<int64>(X) - static_cast<int64>(Min)) % Size;
			if (X < Min)
			{
				// The remainder takes the sign of the dividend, so below Min it is negative or 0.
				// Wrap(-1, 0, 10) gives -1 + 10 = 9, and Wrap(-10, 0, 10) lands on Min.
				Offset = Offset < 0 ? Offset + Size : 0;
			}
			else if (Offset == 0)
			{
				// A whole number of periods above the range lands on Max: Wrap(20, 0, 10) gives
				// 10.
				Offset = Size;
			}
			return static_cast<T>(static_cast<int64>(Min) + Offset);
		}
		else
		{
			const T Size = Max - Min;
			// std::fmod follows the sign of X - Min just as % does, so the same two corrections
			// apply. Wrap(-190.0, -180.0, 180.0) has the offset -10, which becomes 350 and gives
			// 170.
			T Offset = std::fmod(X - Min, Size);
			if (X < Min)
			{
				Offset = Offset < 0 ? Offset + Size : 0;
			}
			else if (Offset == 0)
			{
				Offset = Size;
			}
			return Min + Offset;
		}
	}

private:
	// Takes a double because it holds both int32 limits exactly, while a float would round
	// 2147483647 up to 2147483648.
	static constexpr int32 SaturateToInt32(double Value)
	{
		// NaN is the one value unequal to itself. It fails both range tests below, so it has to be
		// caught before the cast, whose result is undefined for it.
		if (!(Value == Value))
		{
			return 0;
		}
		if (Value >= 2147483647.0)
		{
			return 2147483647;
		}
		if (Value <= -2147483648.0)
		{
			// Written as a subtraction because 2147483648 does not fit in a 32-bit int, so the
			// literal would take a wider type before the minus sign applied.
			return -2147483647 - 1;
		}
		return static_cast<int32>(Value);
	}
};

#undef QIRN_MATH_UNARY
#undef QIRN_MATH_BINARY
