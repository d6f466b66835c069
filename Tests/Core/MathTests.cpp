/*
 * Checks the math types against tables of known results and against each other. It covers scalar
 * helpers and random numbers, angles, vectors, rotators, quaternions, matrices, transforms,
 * colors, integer points and text output. Rotations are computed by several routes, such as
 * rotator, quaternion and matrix, which must agree within a tolerance. The random tests share the
 * generator state of FMath, so they seed it before they draw. Comparisons go through small helpers
 * that print both values on failure.
 */
#include "Math/UnrealMathUtility.h"
#include "Math/Vector.h"
#include "Math/Vector2D.h"
#include "Math/IntPoint.h"
#include "Math/Rotator.h"
#include "Math/Quat.h"
#include "Math/Matrix.h"
#include "Math/RotationMatrix.h"
#include "Math/Transform.h"
#include "Math/Color.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace
{
	// Default absolute tolerance for ExpectVector. Tests that go through more arithmetic, or need
	// tighter agreement, pass their own.
	constexpr double Tol = 1e-9;

	// ASCII text of S, for failure messages.
	std::string Narrow(const FString& S)
	{
		std::string Result;
		for (const TCHAR* Char = *S; *Char; ++Char)
		{
			// The cast drops the high bits, so text outside ASCII would be garbled. That matters
			// only in failure messages.
			Result.push_back(static_cast<char>(*Char));
		}
		return Result;
	}

	// Expected comes first, then actual. A mismatch is reported without stopping the test, so a
	// loop goes on to its remaining cases.
	void ExpectVector(const FVector& Expected, const FVector& Actual, double Tolerance = Tol)
	{
		EXPECT_TRUE(Actual.Equals(Expected, Tolerance)) << "expected (" << Expected.X << ", " << Expected.Y << ", " << Expected.Z
			<< ") got (" << Actual.X << ", " << Actual.Y << ", " << Actual.Z << ")";
	}

	// The default is looser than for vectors because angles recovered from a quaternion or a
	// matrix pass through inverse trigonometry. Equals also accepts angles that match across the
	// 180 degree seam.
	void ExpectRotator(const FRotator& Expected, const FRotator& Actual, double Tolerance = 1e-6)
	{
		EXPECT_TRUE(Actual.Equals(Expected, Tolerance)) << "expected (" << Expected.Pitch << ", " << Expected.Yaw << ", " << Expected.Roll
			<< ") got (" << Actual.Pitch << ", " << Actual.Yaw << ", " << Actual.Roll << ")";
	}

	// Orientations for the round-trip test. Pitch stays within 90 degrees and yaw and roll within
	// 180, so converting back can return the same three angles. The entry with pitch 90 has zero
	// yaw and roll, because at the vertical the split between those two is not unique.
	const FRotator RotatorTable[] = {
		FRotator(0, 0, 0),
		FRotator(0, 90, 0),
		FRotator(90, 0, 0),
		FRotator(0, 0, 90),
		FRotator(10, 20, 30),
		FRotator(-45, 170, -60),
		FRotator(89, -120, 5),
		FRotator(30, -179, 179),
		FRotator(-80, 45, 135),
	};
}

TEST(MathRounding, HalvesRoundUpAndOthersFollowTheirDirection)
{
	struct FCase
	{
		double In;
		int32 Round;
		int32 Floor;
		int32 Ceil;
		int32 Trunc;
	};
	// Rounding goes to floor(x + 0.5): -1.5 gives floor(-1.0) = -1, and 2.5 gives floor(3.0) = 3.
	// The negative rows separate Floor from Trunc: -2.7 floors to -3 but truncates to -2.
	const FCase Cases[] = {
		{-1.5, -1, -2, -1, -1},
		{-0.5, 0, -1, 0, 0},
		{0.5, 1, 0, 1, 0},
		{1.5, 2, 1, 2, 1},
		{2.5, 3, 2, 3, 2},
		{-2.7, -3, -3, -2, -2},
		{0.49, 0, 0, 1, 0},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.In);
		EXPECT_EQ(Case.Round, FMath::RoundToInt(Case.In));
		EXPECT_EQ(Case.Round, FMath::RoundToInt(static_cast<float>(Case.In)));
		EXPECT_EQ(static_cast<double>(Case.Round), FMath::RoundToDouble(Case.In));
		EXPECT_EQ(Case.Floor, FMath::FloorToInt(Case.In));
		EXPECT_EQ(Case.Ceil, FMath::CeilToInt(Case.In));
		EXPECT_EQ(Case.Trunc, FMath::TruncToInt(Case.In));
		EXPECT_EQ(Case.Trunc, FMath::TruncToInt(static_cast<float>(Case.In)));
	}
	// The fraction is measured from the floor, so it is not negative here: -1.75 - (-2) = 0.25.
	EXPECT_DOUBLE_EQ(0.25, FMath::Frac(-1.75));
}

TEST(MathRounding, IntegerConversionsOfNaNInfinityAndHugeValuesSaturate)
{
	constexpr int32 Max = std::numeric_limits<int32>::max();
	constexpr int32 Min = std::numeric_limits<int32>::min();
	struct FCase
	{
		double In;
		int32 Expected;
	};
	// A plain cast of these values to int32 is undefined in C++. The last two rows are the first
	// whole numbers outside the range on either side.
	const FCase Cases[] = {
		{std::numeric_limits<double>::quiet_NaN(), 0},
		{std::numeric_limits<double>::infinity(), Max},
		{-std::numeric_limits<double>::infinity(), Min},
		{1e20, Max},
		{-1e20, Min},
		{2147483648.0, Max},
		{-2147483649.0, Min},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.In);
		EXPECT_EQ(Case.Expected, FMath::TruncToInt(Case.In));
		EXPECT_EQ(Case.Expected, FMath::FloorToInt(Case.In));
		EXPECT_EQ(Case.Expected, FMath::CeilToInt(Case.In));
		EXPECT_EQ(Case.Expected, FMath::RoundToInt(Case.In));
		// As a float, -2147483649 becomes -2147483648, which is Min itself, so the same
		// expectation holds.
		EXPECT_EQ(Case.Expected, FMath::RoundToInt(static_cast<float>(Case.In)));
		EXPECT_EQ(Case.Expected, FMath::FloorToInt(static_cast<float>(Case.In)));
	}
	// An in-range value next to the limit must be truncated, not saturated: 2147483646.5 gives Max
	// - 1.
	EXPECT_EQ(Max - 1, FMath::TruncToInt(2147483646.5));
}

TEST(MathRandom, RandCoversFifteenBitsAndFRandIsInclusive)
{
	// The fixed seed makes the draws repeatable, so the exact checks on the extremes cannot pass
	// on one run and fail on the next.
	FMath::RandInit(12345);
	int32 Lowest = std::numeric_limits<int32>::max();
	int32 Highest = std::numeric_limits<int32>::min();
	// The trackers start beyond the opposite ends of the range, so the first draw replaces both.
	float LowestF = 2.0f;
	float HighestF = -1.0f;
	// With 32768 possible values, 400000 draws give about 12 hits for each one, enough to expect
	// both ends to turn up.
	for (int32 Draw = 0; Draw < 400000; ++Draw)
	{
		const int32 Value = FMath::Rand();
		Lowest = FMath::Min(Lowest, Value);
		Highest = FMath::Max(Highest, Value);
		const float F = FMath::FRand();
		LowestF = FMath::Min(LowestF, F);
		HighestF = FMath::Max(HighestF, F);
	}
	EXPECT_EQ(0, Lowest);
	EXPECT_EQ(32767, Highest);
	EXPECT_EQ(0.0f, LowestF);
	EXPECT_EQ(1.0f, HighestF);
}

TEST(MathRandom, SeedingRepeatsTheSequence)
{
	// Reseeds, then records 64 raw draws plus one ranged and one scaled float draw, so two equal
	// results show that the seed also governs RandRange and FRand.
	auto Draw = [](int32 Seed)
	{
		FMath::RandInit(Seed);
		std::vector<int32> Values;
		for (int32 Index = 0; Index < 64; ++Index)
		{
			Values.push_back(FMath::Rand());
		}
		Values.push_back(FMath::RandRange(-1000, 1000));
		Values.push_back(FMath::RoundToInt(FMath::FRand() * 1e6f));
		return Values;
	};
	EXPECT_EQ(Draw(7), Draw(7));
	EXPECT_NE(Draw(7), Draw(8));

	// SRand is seeded through its own call; after the same seed it must replay the same two
	// values.
	FMath::SRandInit(99);
	const float First = FMath::SRand();
	const float Second = FMath::SRand();
	FMath::SRandInit(99);
	EXPECT_EQ(First, FMath::SRand());
	EXPECT_EQ(Second, FMath::SRand());
	for (int32 Index = 0; Index < 10000; ++Index)
	{
		const float Value = FMath::SRand();
		ASSERT_GE(Value, 0.0f);
		// Strictly below 1, unlike FRand, whose range includes 1.
		ASSERT_LT(Value, 1.0f);
	}
}

TEST(MathRandom, RandRangeIncludesBothBounds)
{
	FMath::RandInit(4242);
	bool bSawMin = false;
	bool bSawMax = false;
	bool bSawTrue = false;
	bool bSawFalse = false;
	for (int32 Draw = 0; Draw < 10000; ++Draw)
	{
		const int32 Value = FMath::RandRange(1, 3);
		ASSERT_GE(Value, 1);
		ASSERT_LE(Value, 3);
		bSawMin |= Value == 1;
		bSawMax |= Value == 3;
		const float F = FMath::FRandRange(-2.0f, 5.0f);
		ASSERT_GE(F, -2.0f);
		ASSERT_LE(F, 5.0f);
		const double D = FMath::RandRange(10.0, 20.0);
		ASSERT_GE(D, 10.0);
		ASSERT_LE(D, 20.0);
		// Mixes an int and a float bound. The 2.5 must survive, which it would not if the range
		// were converted to int.
		const double Mixed = FMath::RandRange(1, 2.5f);
		ASSERT_GE(Mixed, 1.0);
		ASSERT_LE(Mixed, 2.5);
		(FMath::RandBool() ? bSawTrue : bSawFalse) = true;
	}
	EXPECT_TRUE(bSawMin);
	EXPECT_TRUE(bSawMax);
	EXPECT_TRUE(bSawTrue);
	EXPECT_TRUE(bSawFalse);

	EXPECT_EQ(5, FMath::RandRange(5, 5));
	// With the bounds reversed, the first argument comes back.
	EXPECT_EQ(3, FMath::RandRange(3, 1));
	// Zero and negative counts have no valid index, so the result is 0.
	EXPECT_EQ(0, FMath::RandHelper(0));
	EXPECT_EQ(0, FMath::RandHelper(-4));
	// This range holds 4294967296 values, more than an int32 can count, so its width cannot be
	// worked out in int32.
	const int32 Wide = FMath::RandRange(std::numeric_limits<int32>::min(), std::numeric_limits<int32>::max());
	EXPECT_GE(Wide, std::numeric_limits<int32>::min());

	// FRand() can be exactly 1; RandHelper still stays below its argument.
	for (int32 Draw = 0; Draw < 100000; ++Draw)
	{
		// A draw of exactly 1 scaled by 2 would give 2, one past the last valid index. Many draws
		// are made so that this rare case is likely to occur.
		ASSERT_LT(FMath::RandHelper(2), 2);
	}
}

TEST(MathAngles, AxisNormalizationAndUnwindingCorners)
{
	// Three conventions that differ at the edges: Normalized lies above -180 and up to 180,
	// Clamped lies from 0 up to but not including 360, and Unwound keeps either -180 or 180.
	struct FCase
	{
		double In;
		double Normalized;
		double Clamped;
		double Unwound;
	};
	// For -540, adding 360 gives -180. Unwinding stops there, while normalizing and clamping both
	// report 180.
	const FCase Cases[] = {
		{0.0, 0.0, 0.0, 0.0},
		{180.0, 180.0, 180.0, 180.0},
		{-180.0, 180.0, 180.0, -180.0},
		{181.0, -179.0, 181.0, -179.0},
		{-181.0, 179.0, 179.0, 179.0},
		{360.0, 0.0, 0.0, 0.0},
		{-90.0, -90.0, 270.0, -90.0},
		{540.0, 180.0, 180.0, 180.0},
		{-540.0, 180.0, 180.0, -180.0},
		{720.5, 0.5, 0.5, 0.5},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.In);
		EXPECT_DOUBLE_EQ(Case.Normalized, FRotator::NormalizeAxis(Case.In));
		EXPECT_DOUBLE_EQ(Case.Clamped, FRotator::ClampAxis(Case.In));
		EXPECT_DOUBLE_EQ(Case.Unwound, FMath::UnwindDegrees(Case.In));
		EXPECT_FLOAT_EQ(static_cast<float>(Case.Unwound), FMath::UnwindDegrees(static_cast<float>(Case.In)));
	}
	EXPECT_NEAR(0.0, FMath::UnwindRadians(4.0 * UE_DOUBLE_PI), 1e-12);
	EXPECT_NEAR(UE_DOUBLE_PI, FMath::UnwindRadians(3.0 * UE_DOUBLE_PI), 1e-12);
	// 7π/2 less two full turns of 2π is -π/2.
	EXPECT_NEAR(-UE_DOUBLE_PI / 2.0, FMath::UnwindRadians(7.0 * UE_DOUBLE_PI / 2.0), 1e-12);

	// Huge and infinite angles end without looping forever.
	const double Huge = FMath::UnwindDegrees(1e300);
	// Only the range is checked, since at 1e300 neighbouring doubles lie far more than 360 apart
	// and the angle itself carries no meaning.
	EXPECT_TRUE(Huge >= -180.0 && Huge <= 180.0);
	EXPECT_TRUE(FMath::IsNaN(FMath::UnwindDegrees(std::numeric_limits<double>::infinity())));

	// Each angle moves by whole turns: 190 - 360 = -170, -190 + 360 = 170 and 540 - 360 = 180.
	FRotator Rot(190.0, -190.0, 540.0);
	Rot.Normalize();
	ExpectRotator(FRotator(-170.0, 170.0, 180.0), Rot, 1e-12);
	ExpectRotator(FRotator(350.0, 10.0, 180.0), FRotator(-10.0, 370.0, -180.0).GetDenormalized(), 1e-12);
	// Zero is judged modulo a full turn, so 360 and -720 both count.
	EXPECT_TRUE(FRotator(360.0, -720.0, 0.0).IsZero());
	EXPECT_TRUE(FRotator(359.99999, 0.0, 0.0).IsNearlyZero());
	// The angles look almost 360 apart but differ by 0.00001 degrees across the seam.
	EXPECT_TRUE(FRotator(0.0, 179.99999, 0.0).Equals(FRotator(0.0, -180.0, 0.0)));
}

TEST(MathAngles, DeltasClampsAndWraps)
{
	// The raw difference is -170 - 170 = -340; adding a turn gives the shorter way, 20.
	EXPECT_DOUBLE_EQ(20.0, FMath::FindDeltaAngleDegrees(170.0, -170.0));
	EXPECT_DOUBLE_EQ(-20.0, FMath::FindDeltaAngleDegrees(-170.0, 170.0));
	EXPECT_NEAR(0.2, FMath::FindDeltaAngleRadians(UE_DOUBLE_PI - 0.1, -UE_DOUBLE_PI + 0.1), 1e-12);

	struct FClampCase
	{
		double Angle;
		double Min;
		double Max;
		double Expected;
	};
	// Angles outside the range go to the nearer end. 350 is read as -10 and lies inside -20 to 20.
	// In the last row the range runs from 170 through 180 to -170, and 200, which is -160, lies 10
	// past that end.
	const FClampCase ClampCases[] = {
		{0.0, 10.0, 20.0, 10.0},
		{15.0, 10.0, 20.0, 15.0},
		{350.0, -20.0, 20.0, -10.0},
		{90.0, -20.0, 20.0, 20.0},
		{-90.0, -20.0, 20.0, -20.0},
		{200.0, 170.0, -170.0, -170.0},
	};
	for (const FClampCase& Case : ClampCases)
	{
		SCOPED_TRACE(Case.Angle);
		EXPECT_NEAR(Case.Expected, FMath::ClampAngle(Case.Angle, Case.Min, Case.Max), 1e-9);
	}

	struct FWrapCase
	{
		double X;
		double Expected;
	};
	// Both ends are kept as they are. A value from above can land on the maximum (20 - 10 = 10),
	// while one from below can land on the minimum (-10 + 10 = 0).
	const FWrapCase WrapCases[] = {{-5.0, 5.0}, {15.0, 5.0}, {20.0, 10.0}, {-10.0, 0.0}, {10.0, 10.0}, {0.0, 0.0}, {37.5, 7.5}};
	for (const FWrapCase& Case : WrapCases)
	{
		SCOPED_TRACE(Case.X);
		EXPECT_DOUBLE_EQ(Case.Expected, FMath::Wrap(Case.X, 0.0, 10.0));
	}
	// Integers wrap by Max - Min, which is 4 here and not 5: -1 + 4 = 3, and 8 - 4 = 4.
	EXPECT_EQ(3, FMath::Wrap(-1, 0, 4));
	EXPECT_EQ(4, FMath::Wrap(8, 0, 4));
	// 2147483647 leaves 7 after whole steps of 8, and the result must come without int32 overflow.
	EXPECT_EQ(7, FMath::Wrap(std::numeric_limits<int32>::max(), 0, 8));
	// An empty range has no width to wrap by, so its single value is returned.
	EXPECT_EQ(5, FMath::Wrap(3, 5, 5));
	EXPECT_TRUE(FMath::IsNaN(FMath::Wrap(std::numeric_limits<double>::infinity(), 0.0, 1.0)));
}

TEST(MathScalar, InterpolationAndRanges)
{
	// The step is the distance times time times speed: 10 * 0.5 * 1 = 5.
	EXPECT_FLOAT_EQ(5.0f, FMath::FInterpTo(0.0f, 10.0f, 0.5f, 1.0f));
	// A speed of 0 means jump straight to the target, not stay put.
	EXPECT_FLOAT_EQ(10.0f, FMath::FInterpTo(0.0f, 10.0f, 0.5f, 0.0f));
	// The factor 5 * 1 is limited to 1, so a long frame cannot overshoot the target.
	EXPECT_FLOAT_EQ(10.0f, FMath::FInterpTo(0.0f, 10.0f, 5.0f, 1.0f));
	// Here the speed is in units per second: 4 * 0.5 = 2, whatever the distance. In the next check
	// 9 + 2 would pass 10, so the target is returned.
	EXPECT_DOUBLE_EQ(2.0, FMath::FInterpConstantTo(0.0, 10.0, 0.5, 4.0));
	EXPECT_DOUBLE_EQ(10.0, FMath::FInterpConstantTo(9.0, 10.0, 0.5, 4.0));
	ExpectVector(FVector(5, 0, 0), FMath::VInterpTo(FVector::ZeroVector, FVector(10, 0, 0), 0.25f, 2.0f));
	// The short way from 170 to -160 is +30; half of it gives 185, which is -175.
	ExpectRotator(FRotator(0, -175, 0), FMath::RInterpTo(FRotator(0, 170, 0), FRotator(0, -160, 0), 0.5f, 1.0f), 1e-9);

	// A quarter of the way from 50 to 150 is 75. An input of 3 stops at 150 when clamped and runs
	// on to 50 + 3 * 100 = 350 when not.
	EXPECT_DOUBLE_EQ(75.0, FMath::GetMappedRangeValueClamped(FVector2D(0, 1), FVector2D(50, 150), 0.25));
	EXPECT_DOUBLE_EQ(150.0, FMath::GetMappedRangeValueClamped(FVector2D(0, 1), FVector2D(50, 150), 3.0));
	EXPECT_DOUBLE_EQ(350.0, FMath::GetMappedRangeValueUnclamped(FVector2D(0, 1), FVector2D(50, 150), 3.0));
	// The input range has zero width, so dividing by it is no option; a value above it counts as
	// fully through.
	EXPECT_DOUBLE_EQ(1.0, FMath::GetRangePct(2.0, 2.0, 5.0));
	// Halfway, the curve 3t² - 2t³ gives 0.75 - 0.25 = 0.5.
	EXPECT_DOUBLE_EQ(0.5, FMath::SmoothStep(0.0, 2.0, 1.0));
	EXPECT_DOUBLE_EQ(1.0, FMath::SmoothStep(0.0, 2.0, 2.0));
	EXPECT_DOUBLE_EQ(3.0, FMath::CubicInterp(1.0, 0.0, 3.0, 0.0, 1.0));
	// A zero divisor yields 0 where the standard fmod would yield NaN.
	EXPECT_DOUBLE_EQ(0.0, FMath::Fmod(5.0, 0.0));
	EXPECT_DOUBLE_EQ(0.0, FMath::Atan2(0.0, 0.0));
	// Input above 1 is treated as 1, so slight rounding past the limit cannot produce NaN.
	EXPECT_DOUBLE_EQ(UE_DOUBLE_HALF_PI, FMath::Asin(1.5));
	EXPECT_DOUBLE_EQ(8.0, FMath::Pow(2, 3));
	// Mixed argument types must not round the result to int: 2.5 stays 2.5.
	EXPECT_DOUBLE_EQ(2.5, FMath::Max(2, 2.5));
	EXPECT_FLOAT_EQ(1.0f, FMath::Clamp(3.0f, 0.0f, 1.0f));
}

TEST(MathVector, ConventionsOfTheAxes)
{
	// X cross Y gives Z, which fixes the sign used by the frame tests further down.
	ExpectVector(FVector::UpVector, FVector::ForwardVector ^ FVector::RightVector);
	ExpectVector(FVector::RightVector, FVector::ForwardVector.RotateAngleAxis(90.0, FVector::UpVector));
	// Pitching up turns X toward Z: a negative turn about Y in these axes.
	ExpectVector(FVector::UpVector, FVector::ForwardVector.RotateAngleAxis(-90.0, FVector::RightVector));
	EXPECT_NEAR(UE_DOUBLE_HALF_PI, FVector(0, 5, 0).HeadingAngle(), 1e-12);
	// The heading uses X and Y only; the height of 3 has no effect.
	EXPECT_NEAR(-UE_DOUBLE_HALF_PI, FVector(0, -5, 3).HeadingAngle(), 1e-12);
}

TEST(MathVector, RotationOfADirection)
{
	struct FCase
	{
		FVector Direction;
		FRotator Expected;
	};
	const FCase Cases[] = {
		{FVector(1, 1, 0), FRotator(0, 45, 0)},
		{FVector(1, 0, 0), FRotator(0, 0, 0)},
		{FVector(-1, 0, 0), FRotator(0, 180, 0)},
		{FVector(0, -3, 0), FRotator(0, -90, 0)},
		{FVector(0, 0, 2), FRotator(90, 0, 0)},
		{FVector(1, 0, 1), FRotator(45, 0, 0)},
		{FVector(0, 0, 0), FRotator(0, 0, 0)},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Narrow(Case.Direction.ToString()));
		const FRotator Rotation = Case.Direction.Rotation();
		EXPECT_NEAR(Case.Expected.Pitch, Rotation.Pitch, 1e-9);
		EXPECT_NEAR(Case.Expected.Yaw, Rotation.Yaw, 1e-9);
		// A direction says nothing about roll, so it must be exactly 0, not merely close.
		EXPECT_EQ(0.0, Rotation.Roll);
		EXPECT_EQ(Rotation, Case.Direction.ToOrientationRotator());
		// The zero vector maps to the zero rotator, whose vector is (1, 0, 0), so the way back
		// cannot hold for it.
		if (!Case.Direction.IsZero())
		{
			ExpectVector(Case.Direction.GetSafeNormal(), Rotation.Vector());
		}
	}
}

TEST(MathVector, SafeNormalAtAndBelowItsTolerance)
{
	struct FCase
	{
		FVector In;
		double Tolerance;
		FVector Expected;
	};
	// The tolerance is compared with the squared length. A length of 0.5 squares to 0.25 and still
	// passes at tolerance 0.25, but fails at 0.2500001. In the same way 1e-4 passes
	// UE_SMALL_NUMBER and 0.99e-4 does not.
	const FCase Cases[] = {
		{FVector(0.5, 0, 0), 0.25, FVector(1, 0, 0)},
		{FVector(0.5, 0, 0), 0.2500001, FVector(0, 0, 0)},
		{FVector(1e-4, 0, 0), UE_SMALL_NUMBER, FVector(1, 0, 0)},
		{FVector(0.99e-4, 0, 0), UE_SMALL_NUMBER, FVector(0, 0, 0)},
		{FVector(0, 0, 0), UE_SMALL_NUMBER, FVector(0, 0, 0)},
		{FVector(0.6, 0.8, 0), UE_SMALL_NUMBER, FVector(0.6, 0.8, 0)},
		{FVector(3, 0, -4), UE_SMALL_NUMBER, FVector(0.6, 0, -0.8)},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Narrow(Case.In.ToString()));
		ExpectVector(Case.Expected, Case.In.GetSafeNormal(Case.Tolerance), 1e-15);
	}
	// Exact comparison: a vector that already has unit length must come back without rounding
	// changes.
	EXPECT_EQ(FVector(0.6, 0.8, 0), FVector(0.6, 0.8, 0).GetSafeNormal());
	// The second argument is the result to use when the vector is too short to normalize.
	ExpectVector(FVector::UpVector, FVector::ZeroVector.GetSafeNormal(UE_SMALL_NUMBER, FVector::UpVector));
	// Z is dropped before the length is taken, so 3 and 4 are divided by 5 despite the height of
	// 100.
	ExpectVector(FVector(0.6, 0.8, 0), FVector(3, 4, 100).GetSafeNormal2D());
	ExpectVector(FVector(0, 0, 0), FVector(0, 0, 100).GetSafeNormal2D());

	// Normalize needs the squared length above the tolerance, so at it the vector stays as it is.
	FVector AtTolerance(0.5, 0, 0);
	// This differs from GetSafeNormal, which accepts a squared length equal to the tolerance.
	EXPECT_FALSE(AtTolerance.Normalize(0.25));
	EXPECT_EQ(FVector(0.5, 0, 0), AtTolerance);
	FVector Long(0, 0, 8);
	EXPECT_TRUE(Long.Normalize());
	EXPECT_EQ(FVector(0, 0, 1), Long);

	EXPECT_DOUBLE_EQ(0.0, FVector2D(1e-5, 0).GetSafeNormal().X);
	EXPECT_DOUBLE_EQ(1.0, FVector2D(0, 3).GetSafeNormal().Y);
}

TEST(MathVector, ClampingAndProjection)
{
	// The length is 10, so the vector is halved to reach 5. The next check is already short enough
	// and stays unchanged.
	ExpectVector(FVector(0, 3, 4), FVector(0, 6, 8).GetClampedToMaxSize(5.0));
	ExpectVector(FVector(0, 6, 8), FVector(0, 6, 8).GetClampedToMaxSize(20.0));
	ExpectVector(FVector::ZeroVector, FVector(0, 6, 8).GetClampedToMaxSize(0.0));
	// A length of 0.1 is below the minimum, so the vector is scaled up to length 1 in the same
	// direction.
	ExpectVector(FVector(0, 0.6, 0.8), FVector(0, 0.06, 0.08).GetClampedToSize(1.0, 2.0));
	// Each component is limited to the range -2 to 2 by itself, so the direction may change.
	ExpectVector(FVector(2, -2, 1), FVector(5, -7, 1).BoundToCube(2.0));
	ExpectVector(FVector(2, 0, 0), FVector(2, 3, 0).ProjectOnTo(FVector(5, 0, 0)));
	// Divides by Z: 1 / 2, 4 / 2 and 1.
	ExpectVector(FVector(0.5, 2, 1), FVector(1, 4, 2).Projection());
	EXPECT_DOUBLE_EQ(5.0, FVector::Dist2D(FVector(0, 0, 7), FVector(3, 4, -7)));
	EXPECT_DOUBLE_EQ(-5.0, FVector(1, -5, 3).GetMin());
	EXPECT_DOUBLE_EQ(5.0, FVector(1, -5, 3).GetAbsMax());
}

TEST(MathRotator, VectorOfKnownRotators)
{
	struct FCase
	{
		FRotator Rotator;
		FVector Expected;
	};
	// The row with roll 77 shows that roll, a turn about the forward axis, leaves that axis alone.
	// With pitch and yaw at 45, X and Y are cos 45 * cos 45 = 0.5 and Z is sin 45.
	const FCase Cases[] = {
		{FRotator(0, 0, 0), FVector(1, 0, 0)},
		{FRotator(0, 90, 0), FVector(0, 1, 0)},
		{FRotator(90, 0, 0), FVector(0, 0, 1)},
		{FRotator(-90, 0, 0), FVector(0, 0, -1)},
		{FRotator(0, 180, 0), FVector(-1, 0, 0)},
		{FRotator(0, -90, 77), FVector(0, -1, 0)},
		{FRotator(0, 450, 0), FVector(0, 1, 0)},
		{FRotator(45, 45, 0), FVector(0.5, 0.5, FMath::Sqrt(0.5))},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Narrow(Case.Rotator.ToString()));
		ExpectVector(Case.Expected, Case.Rotator.Vector(), 1e-12);
		// The rotator, its matrix and its quaternion must agree on the forward axis; a sign slip
		// in one conversion shows up here.
		ExpectVector(Case.Expected, FRotationMatrix(Case.Rotator).GetScaledAxis(EAxis::X), 1e-12);
		ExpectVector(Case.Expected, Case.Rotator.Quaternion().GetForwardVector(), 1e-12);
	}
	// Yaw 90 turns the right vector to -X; roll 90 turns it down.
	ExpectVector(FVector(-1, 0, 0), FRotationMatrix(FRotator(0, 90, 0)).GetScaledAxis(EAxis::Y), 1e-12);
	ExpectVector(FVector(0, 0, -1), FRotationMatrix(FRotator(0, 0, 90)).GetScaledAxis(EAxis::Y), 1e-12);
}

TEST(MathRotator, QuaternionOfKnownRotators)
{
	// Sine and cosine of 45 degrees, the half angle that a quarter turn puts into a quaternion.
	const double H = FMath::Sqrt(0.5);
	struct FCase
	{
		FRotator Rotator;
		FQuat Expected;
	};
	// Pitch and roll have negative components because a positive pitch or roll is a negative turn
	// about Y or X in these axes. Yaw is positive about Z.
	const FCase Cases[] = {
		{FRotator(0, 0, 0), FQuat::Identity},
		{FRotator(0, 90, 0), FQuat(0, 0, H, H)},
		{FRotator(90, 0, 0), FQuat(0, -H, 0, H)},
		{FRotator(0, 0, 90), FQuat(-H, 0, 0, H)},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Narrow(Case.Rotator.ToString()));
		EXPECT_TRUE(Case.Rotator.Quaternion().Equals(Case.Expected, 1e-12)) << Narrow(Case.Rotator.Quaternion().ToString());
	}
	EXPECT_TRUE(FQuat(FVector::UpVector, UE_DOUBLE_HALF_PI).Equals(FRotator(0, 90, 0).Quaternion(), 1e-12));
	EXPECT_TRUE(FQuat(FVector::RightVector, -UE_DOUBLE_HALF_PI).Equals(FRotator(90, 0, 0).Quaternion(), 1e-12));
	// The Euler vector is ordered roll, pitch, yaw, while the FRotator constructor takes pitch,
	// yaw, roll. The same angles therefore appear in a different order.
	EXPECT_TRUE(FQuat::MakeFromEuler(FVector(30, 20, 10)).Equals(FRotator(20, 10, 30).Quaternion(), 1e-12));
	ExpectVector(FVector(30, 20, 10), FRotator(20, 10, 30).Quaternion().Euler(), 1e-9);
}

TEST(MathRotator, RoundTripsThroughQuaternionAndMatrix)
{
	// The axes find single wrong rows; the last probe has unequal components, so swapped or
	// negated terms change its result.
	const FVector Probes[] = {FVector(1, 0, 0), FVector(0, 1, 0), FVector(0, 0, 1), FVector(3, -4, 12)};
	for (const FRotator& Rotator : RotatorTable)
	{
		SCOPED_TRACE(Narrow(Rotator.ToString()));
		const FQuat Quat = Rotator.Quaternion();
		const FRotationMatrix Matrix(Rotator);
		ExpectRotator(Rotator, Quat.Rotator());
		ExpectRotator(Rotator, FRotator(Quat));
		ExpectRotator(Rotator, Matrix.Rotator());
		EXPECT_TRUE(Matrix.ToQuat().Equals(Quat, 1e-12));
		EXPECT_TRUE(FRotationMatrix::Make(Quat).Equals(Matrix, 1e-12));
		for (const FVector& Probe : Probes)
		{
			// The matrix result is the reference for the quaternion and rotator calls below, and
			// the inverse calls must lead back to the probe.
			const FVector Rotated = Matrix.TransformVector(Probe);
			ExpectVector(Rotated, Quat.RotateVector(Probe), 1e-9);
			ExpectVector(Rotated, Rotator.RotateVector(Probe), 1e-9);
			ExpectVector(Probe, Rotator.UnrotateVector(Rotated), 1e-9);
			ExpectVector(Probe, Quat.UnrotateVector(Rotated), 1e-9);
			ExpectVector(Probe, Rotator.GetInverse().RotateVector(Rotated), 1e-9);
		}
		ExpectVector(Matrix.GetScaledAxis(EAxis::Y), Quat.GetRightVector(), 1e-12);
		ExpectVector(Matrix.GetScaledAxis(EAxis::Z), Quat.GetUpVector(), 1e-12);
	}

	// Straight up, yaw and roll turn about the same axis: the orientation survives, the split may not.
	const FRotator Up(90, 30, 10);
	EXPECT_DOUBLE_EQ(90.0, Up.Quaternion().Rotator().Pitch);
	// Matrices are compared instead of angles, because different yaw and roll pairs describe the
	// same orientation here.
	EXPECT_TRUE(FRotationMatrix(Up.Quaternion().Rotator()).Equals(FRotationMatrix(Up), 1e-9));
}

TEST(MathQuat, CompositionSlerpAndNormalization)
{
	const FQuat A = FRotator(10, 20, 30).Quaternion();
	const FQuat B = FRotator(-45, 170, -60).Quaternion();
	const FVector V(3, -4, 12);
	// A quaternion product applies its right factor first, the opposite of the order used by
	// matrices and transforms.
	ExpectVector(A.RotateVector(B.RotateVector(V)), (A * B).RotateVector(V), 1e-9);
	ExpectVector(V, (A.Inverse() * A).RotateVector(V), 1e-9);
	EXPECT_TRUE((A * A.Inverse()).IsIdentity(1e-12));

	const FQuat Yaw90 = FRotator(0, 90, 0).Quaternion();
	const FQuat Yaw45 = FRotator(0, 45, 0).Quaternion();
	EXPECT_TRUE(FQuat::Slerp(FQuat::Identity, Yaw90, 0.5).Equals(Yaw45, 1e-12));
	// A quaternion and its negation are the same rotation. Slerp must take the short way, or the
	// halfway point would not be yaw 45.
	EXPECT_TRUE(FQuat::Slerp(FQuat::Identity, Yaw90 * -1.0, 0.5).Equals(Yaw45, 1e-12));
	EXPECT_TRUE(FQuat::Slerp(FQuat::Identity, Yaw90, 1.0).Equals(Yaw90, 1e-12));
	EXPECT_TRUE(Yaw90.Equals(Yaw90 * -1.0));

	EXPECT_DOUBLE_EQ(1.0, FQuat(0, 0, 3, 4).GetNormalized().Size());
	// A zero quaternion has no direction to normalize, so the identity stands in.
	EXPECT_EQ(FQuat::Identity, FQuat(0, 0, 0, 0).GetNormalized());
	EXPECT_EQ(FQuat::Identity, FQuat());
	// The zero X axis means this matrix holds no rotation, and the conversion falls back to the
	// identity.
	EXPECT_TRUE(FQuat(FMatrix(FVector::ZeroVector, FVector::RightVector, FVector::UpVector, FVector::ZeroVector)).IsIdentity());
}

TEST(MathMatrix, RowVectorsProductsAndInverse)
{
	// The first three vectors are the axis rows and the last is the origin row.
	const FMatrix Translate(FVector::ForwardVector, FVector::RightVector, FVector::UpVector, FVector(100, 0, 0));
	const FRotationMatrix Yaw90(FRotator(0, 90, 0));
	// A * B applies A first.
	ExpectVector(FVector(0, 100, 0), (Translate * Yaw90).TransformPosition(FVector::ZeroVector), 1e-9);
	// Turning first leaves the origin where it is, and the move then adds 100 along X.
	ExpectVector(FVector(100, 0, 0), (Yaw90 * Translate).TransformPosition(FVector::ZeroVector), 1e-9);
	// TransformVector ignores the translation, so only the turn shows.
	ExpectVector(FVector(0, 1, 0), (Translate * Yaw90).TransformVector(FVector::ForwardVector), 1e-12);
	ExpectVector(FVector(100, 0, 0), Translate.GetOrigin());

	const FMatrix Scaled = FTransform(FRotator(10, 20, 30), FVector(5, -6, 7), FVector(2, 3, 0.5)).ToMatrixWithScale();
	EXPECT_TRUE((Scaled * Scaled.Inverse()).Equals(FMatrix::Identity, 1e-12));
	const FVector P(1, 2, 3);
	ExpectVector(P, Scaled.InverseTransformPosition(Scaled.TransformPosition(P)), 1e-9);
	ExpectVector(P, Scaled.InverseTransformVector(Scaled.TransformVector(P)), 1e-9);
	// Holds because this matrix is a pure rotation; the scaled matrix above would not pass.
	EXPECT_TRUE(Yaw90.GetTransposed().Equals(Yaw90.Inverse(), 1e-12));
	// A rotation has determinant 1, which leaves the product of the scales: 2 * 3 * 0.5 = 3.
	EXPECT_NEAR(3.0, Scaled.Determinant(), 1e-12);

	// A singular matrix inverts to the identity, an all-zero one to zero axes.
	const FMatrix Flat(FVector::ForwardVector, FVector::ForwardVector, FVector::UpVector, FVector(1, 2, 3));
	// X and Y axes are equal, so the determinant is 0 and there is no true inverse.
	EXPECT_EQ(FMatrix::Identity, Flat.Inverse());
	const FMatrix Zero(FVector::ZeroVector, FVector::ZeroVector, FVector::ZeroVector, FVector(1, 2, 3));
	ExpectVector(FVector::ZeroVector, Zero.Inverse().TransformPosition(P));
	// None selects no axis, and the answer is a zero vector.
	ExpectVector(FVector::ZeroVector, Yaw90.GetScaledAxis(EAxis::None));
}

TEST(MathMatrix, FrameBuildersKeepTheirFirstAxis)
{
	// Includes both vertical directions, where a default up vector would be parallel, and lengths
	// other than 1, since the builders must normalize their input.
	const FVector Directions[] = {
		FVector(1, 0, 0), FVector(0, 0, 1), FVector(0, 0, -5), FVector(3, 4, 5), FVector(-2, 1, -0.5), FVector(0, -1, 0),
	};
	// Not parallel to any of the directions, so the two-axis builders always have a plane to work
	// with.
	const FVector Hint(0.3, -0.2, 1);
	// Unit X and Y at right angles, with Z equal to X cross Y, make a right-handed frame; Z needs
	// no length check of its own.
	auto ExpectFrame = [](const FMatrix& M)
	{
		const FVector X = M.GetScaledAxis(EAxis::X);
		const FVector Y = M.GetScaledAxis(EAxis::Y);
		const FVector Z = M.GetScaledAxis(EAxis::Z);
		EXPECT_NEAR(1.0, X.Size(), 1e-12);
		EXPECT_NEAR(1.0, Y.Size(), 1e-12);
		EXPECT_NEAR(0.0, X | Y, 1e-12);
		ExpectVector(Z, X ^ Y, 1e-12);
		// The rotator of a frame rebuilds the frame.
		EXPECT_TRUE(FRotationMatrix(M.Rotator()).Equals(M, 1e-9));
	};
	for (const FVector& Direction : Directions)
	{
		SCOPED_TRACE(Narrow(Direction.ToString()));
		const FVector Unit = Direction.GetSafeNormal();
		const FMatrix FromX = FRotationMatrix::MakeFromX(Direction);
		const FMatrix FromY = FRotationMatrix::MakeFromY(Direction);
		const FMatrix FromZ = FRotationMatrix::MakeFromZ(Direction);
		ExpectVector(Unit, FromX.GetScaledAxis(EAxis::X), 1e-12);
		ExpectVector(Unit, FromY.GetScaledAxis(EAxis::Y), 1e-12);
		ExpectVector(Unit, FromZ.GetScaledAxis(EAxis::Z), 1e-12);
		ExpectVector(Unit, FRotationMatrix(FromZ.Rotator()).GetScaledAxis(EAxis::Z), 1e-9);
		ExpectVector(Unit, FromX.Rotator().Vector(), 1e-9);
		// Near the vertical, a tiny change in X or Y swings the yaw widely, so the angles are
		// compared only away from it.
		if (FMath::Abs(Unit.Z) < 0.99)
		{
			// Off the vertical, the X frame has no roll.
			ExpectRotator(Direction.Rotation(), FromX.Rotator());
		}
		ExpectFrame(FromX);
		ExpectFrame(FromY);
		ExpectFrame(FromZ);

		// Two-axis builders: the first axis exact, the hint in the plane of the first two, on the second's side.
		struct FTwoAxis
		{
			FMatrix M;
			EAxis::Type First;
			EAxis::Type Second;
			EAxis::Type Third;
		};
		const FTwoAxis Builders[] = {
			{FRotationMatrix::MakeFromXY(Direction, Hint), EAxis::X, EAxis::Y, EAxis::Z},
			{FRotationMatrix::MakeFromXZ(Direction, Hint), EAxis::X, EAxis::Z, EAxis::Y},
			{FRotationMatrix::MakeFromYZ(Direction, Hint), EAxis::Y, EAxis::Z, EAxis::X},
			{FRotationMatrix::MakeFromZX(Direction, Hint), EAxis::Z, EAxis::X, EAxis::Y},
		};
		for (const FTwoAxis& Builder : Builders)
		{
			// Packs both axis numbers into one trace value, first axis in the tens, to tell which
			// builder failed.
			SCOPED_TRACE(static_cast<int32>(Builder.First) * 10 + static_cast<int32>(Builder.Second));
			ExpectVector(Unit, Builder.M.GetScaledAxis(Builder.First), 1e-12);
			// The third axis is at right angles to the hint, so the hint lies in the plane of the
			// other two. The check below then picks the side.
			EXPECT_NEAR(0.0, Builder.M.GetScaledAxis(Builder.Third) | Hint, 1e-12);
			EXPECT_GT(Builder.M.GetScaledAxis(Builder.Second) | Hint, 0.0);
			ExpectFrame(Builder.M);
		}
	}
	// Z frames keep X horizontal; a vertical Z takes its X from world X.
	ExpectRotator(FRotator(0, 90, -90), FRotationMatrix::MakeFromZ(FVector(1, 0, 0)).Rotator());
	ExpectRotator(FRotator(0, -90, 0), FRotationMatrix::MakeFromZ(FVector(0, 0, 1)).Rotator());
	// World X cross Z, (1, 0, 0) x (0, 0, 1), is (0, -1, 0), which is the X axis expected here. It
	// matches the yaw of -90 above.
	ExpectVector(FVector(0, -1, 0), FRotationMatrix::MakeFromZ(FVector(0, 0, 3)).GetScaledAxis(EAxis::X), 1e-12);

	// A hint parallel to the first axis falls back to a valid frame.
	ExpectFrame(FRotationMatrix::MakeFromXZ(FVector(0, 0, 2), FVector(0, 0, 1)));
	// A hint pointing the opposite way is just as unusable as a parallel one.
	ExpectFrame(FRotationMatrix::MakeFromZX(FVector(1, 0, 0), FVector(-3, 0, 0)));
}

TEST(MathTransform, CompositionAppliesTheLeftFirst)
{
	const FTransform Move(FVector(100, 0, 0));
	const FTransform Turn(FRotator(0, 90, 0));
	// The origin moves to (100, 0, 0), and the turn then carries it to (0, 100, 0).
	ExpectVector(FVector(0, 100, 0), (Move * Turn).TransformPosition(FVector::ZeroVector), 1e-9);
	ExpectVector(FVector(100, 0, 0), (Turn * Move).TransformPosition(FVector::ZeroVector), 1e-9);
	// Scale comes before rotation: 100 becomes 200 along X, then yaw 90 puts it on Y.
	ExpectVector(FVector(0, 200, 0), FTransform(FRotator(0, 90, 0), FVector::ZeroVector, FVector(2)).TransformPosition(FVector(100, 0, 0)), 1e-9);

	// The scales are uniform on purpose. Rotation combined with non-uniform scale can produce
	// shear, which one rotation, one translation and one scale cannot express, so the inverse and
	// product checks below would not hold in general.
	const FTransform Transforms[] = {
		FTransform(FRotator(10, 20, 30), FVector(1, 2, 3), FVector(2)),
		FTransform(FRotator(-45, 100, 5), FVector(-50, 20, 7), FVector(0.5)),
		FTransform(FRotator(80, -170, 60), FVector(0, 0, 90)),
	};
	const FVector P(7, -3, 11);
	for (const FTransform& A : Transforms)
	{
		SCOPED_TRACE(Narrow(A.Rotator().ToString()));
		ExpectVector(P, A.Inverse().TransformPosition(A.TransformPosition(P)), 1e-9);
		ExpectVector(P, A.InverseTransformPosition(A.TransformPosition(P)), 1e-9);
		ExpectVector(P, A.InverseTransformVector(A.TransformVector(P)), 1e-9);
		EXPECT_TRUE((A * A.Inverse()).Equals(FTransform::Identity, 1e-9));
		ExpectVector(A.TransformPosition(P), A.ToMatrixWithScale().TransformPosition(P), 1e-9);
		ExpectVector(A.TransformPositionNoScale(P), A.ToMatrixNoScale().TransformPosition(P), 1e-9);
		ExpectVector(A.GetRotation().GetForwardVector(), A.GetUnitAxis(EAxis::X), 1e-12);
		for (const FTransform& B : Transforms)
		{
			ExpectVector(B.TransformPosition(A.TransformPosition(P)), (A * B).TransformPosition(P), 1e-9);
			// The relative transform is what has to be applied before B to arrive at A.
			EXPECT_TRUE((A.GetRelativeTransform(B) * B).Equals(A, 1e-9));
			// Reads B as a local rotation inside A, so it matches the product with B on the left.
			EXPECT_TRUE(A.TransformRotation(B.GetRotation()).Equals((B * A).GetRotation(), 1e-12));
		}
	}

	// Non-uniform scale: the position inverse stays exact; a zero scale inverts to 0, not to infinity.
	const FTransform Stretched(FRotator(10, 20, 30), FVector(5, 6, 7), FVector(1, 2, 4));
	ExpectVector(P, Stretched.InverseTransformPosition(Stretched.TransformPosition(P)), 1e-9);
	ExpectVector(Stretched.TransformPosition(P), Stretched.ToMatrixWithScale().TransformPosition(P), 1e-9);
	// The X scale of 0 flattens that axis, so the original X cannot be recovered; the test asks
	// only for finite numbers.
	const FTransform Squashed(FRotator(0, 45, 0), FVector(1, 0, 0), FVector(0, 1, 1));
	const FVector Back = Squashed.InverseTransformPosition(FVector(3, 4, 5));
	EXPECT_TRUE(FMath::IsFinite(Back.X) && FMath::IsFinite(Back.Y) && FMath::IsFinite(Back.Z));
	EXPECT_EQ(0.0, Squashed.Inverse().GetScale3D().X);

	FTransform Set;
	Set.SetLocation(FVector(1, 2, 3));
	Set.SetRotation(FRotator(0, 90, 0).Quaternion());
	Set.SetScale3D(FVector(2));
	// Scale gives (2, 0, 0), the turn gives (0, 2, 0), and the location adds up to (1, 4, 3).
	ExpectVector(FVector(1, 4, 3), Set.TransformPosition(FVector(1, 0, 0)), 1e-9);
	ExpectRotator(FRotator(0, 90, 0), Set.Rotator());
	// The axis carries the scale, so its length is 2 and not 1.
	ExpectVector(FVector(0, 2, 0), Set.GetScaledAxis(EAxis::X), 1e-12);
}

TEST(MathColor, HexParsingAndFormatting)
{
	struct FCase
	{
		const TCHAR* Hex;
		FColor Expected;
	};
	// Accepted are 3, 6 or 8 digits with an optional '#'. Three digits are doubled, so "#abc"
	// reads as aa, bb, cc, and alpha is 255 unless given. Letters outside the hex set count as 0,
	// while a wrong length yields zero in all four channels, alpha included.
	const FCase Cases[] = {
		{TEXT("#FF8000"), FColor(255, 128, 0, 255)},
		{TEXT("ff800080"), FColor(255, 128, 0, 128)},
		{TEXT("#12aBcD"), FColor(0x12, 0xab, 0xcd, 255)},
		{TEXT("#abc"), FColor(0xaa, 0xbb, 0xcc, 255)},
		{TEXT("zz0000"), FColor(0, 0, 0, 255)},
		{TEXT(""), FColor(0, 0, 0, 0)},
		{TEXT("#"), FColor(0, 0, 0, 0)},
		{TEXT("#12345"), FColor(0, 0, 0, 0)},
		{TEXT("#123456789"), FColor(0, 0, 0, 0)},
	};
	for (const FCase& Case : Cases)
	{
		const FColor Parsed = FColor::FromHex(FString(Case.Hex));
		// The channels are cast to int because a stream would print bytes as characters.
		EXPECT_EQ(Case.Expected, Parsed) << "hex " << FString(Case.Hex).Len() << " chars: R=" << int(Parsed.R) << " G=" << int(Parsed.G)
			<< " B=" << int(Parsed.B) << " A=" << int(Parsed.A);
	}
	// Written as red, green, blue, alpha in capitals and without '#': 255, 128, 0, 10 gives
	// FF80000A.
	EXPECT_EQ(0, FCString::Strcmp(TEXT("FF80000A"), *FColor(255, 128, 0, 10).ToHex()));
	EXPECT_EQ(FColor(1, 2, 3, 4), FColor::FromHex(FColor(1, 2, 3, 4).ToHex()));
}

TEST(MathColor, LayoutAndPacking)
{
	const FColor Color(1, 2, 3, 4);
	uint8 Bytes[4] = {};
	static_assert(sizeof(FColor) == 4);
	std::memcpy(Bytes, &Color, sizeof(Bytes));
	// The bytes lie in memory as blue, green, red, alpha. On a little-endian machine they read as
	// the integer 0x04010203, with alpha on top.
	EXPECT_EQ(3, Bytes[0]);
	EXPECT_EQ(2, Bytes[1]);
	EXPECT_EQ(1, Bytes[2]);
	EXPECT_EQ(4, Bytes[3]);
	EXPECT_EQ(0x04010203u, Color.DWColor());
	EXPECT_EQ(0x04010203u, Color.ToPackedARGB());
	// Divides by 255 with no sRGB curve, so 51 becomes 0.2.
	EXPECT_EQ(FLinearColor(1.0f, 0.0f, 0.2f, 1.0f), FColor(255, 0, 51, 255).ReinterpretAsLinear());
	EXPECT_EQ(FColor(243, 156, 18), FColor::Orange);
}

TEST(MathColor, SRGBConversions)
{
	const FLinearColor Mid = FLinearColor::FromSRGBColor(FColor(128, 128, 128, 51));
	EXPECT_NEAR(0.2158605, Mid.R, 1e-6);
	// Alpha is not put through the sRGB curve: 51 / 255 = 0.2, while the color value 128 drops to
	// about 0.216.
	EXPECT_FLOAT_EQ(0.2f, Mid.A);
	// With the curve, linear 0.5 becomes 188; without it, further down, it becomes 128.
	EXPECT_EQ(FColor(188, 188, 188, 255), FLinearColor(0.5f, 0.5f, 0.5f).ToFColor(true));
	EXPECT_EQ(FColor(188, 188, 188, 255), FLinearColor(0.5f, 0.5f, 0.5f).ToFColorSRGB());
	EXPECT_EQ(FColor(128, 128, 128, 255), FLinearColor(0.5f, 0.5f, 0.5f).ToFColor(false));
	// Out-of-range channels are limited to 0 and 255, and NaN becomes 0. Alpha stays linear even
	// with sRGB on: 0.25 * 255 = 63.75, rounded to 64.
	EXPECT_EQ(FColor(255, 0, 0, 64), FLinearColor(2.0f, -1.0f, std::numeric_limits<float>::quiet_NaN(), 0.25f).ToFColor(true));
	EXPECT_EQ(FLinearColor(Mid), FLinearColor(FColor(128, 128, 128, 51)));

	// The counter is an int32 because a uint8 could never reach 256 and the loop would not end.
	for (int32 Value = 0; Value < 256; ++Value)
	{
		const uint8 Byte = static_cast<uint8>(Value);
		// Blue runs against the other channels, so swapping it with one of them would be noticed.
		const FColor Color(Byte, Byte, static_cast<uint8>(255 - Value), Byte);
		ASSERT_EQ(Color, FLinearColor::FromSRGBColor(Color).ToFColor(true)) << Value;
		ASSERT_EQ(Color, Color.ReinterpretAsLinear().ToFColor(false)) << Value;
	}
}

TEST(MathColor, HSVAndChannelOperations)
{
	// HSV reuses FLinearColor: R holds the hue in degrees, G the saturation, B the value, and A
	// passes through.
	struct FCase
	{
		FLinearColor RGB;
		FLinearColor HSV;
	};
	// Grays and black have no hue, so hue and saturation are expected as 0.
	const FCase Cases[] = {
		{FLinearColor(1, 0, 0, 0.5f), FLinearColor(0, 1, 1, 0.5f)},
		{FLinearColor(0, 1, 0), FLinearColor(120, 1, 1)},
		{FLinearColor(0, 0, 0.5f), FLinearColor(240, 1, 0.5f)},
		{FLinearColor(1, 0, 1), FLinearColor(300, 1, 1)},
		{FLinearColor(0.4f, 0.4f, 0.4f), FLinearColor(0, 0, 0.4f)},
		{FLinearColor(0, 0, 0), FLinearColor(0, 0, 0)},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.HSV.R);
		EXPECT_TRUE(Case.RGB.LinearRGBToHSV().Equals(Case.HSV, 1e-5f));
		EXPECT_TRUE(Case.HSV.HSVToLinearRGB().Equals(Case.RGB, 1e-5f));
	}
	// A hue of -60 wraps to 300, which is magenta.
	EXPECT_TRUE(FLinearColor(-60, 1, 1).HSVToLinearRGB().Equals(FLinearColor(1, 0, 1), 1e-5f));
	EXPECT_EQ(FLinearColor(1, 0, 0.5f, 1), FLinearColor(3, -2, 0.5f, 7).GetClamped());
	EXPECT_EQ(FLinearColor(0.25f, 0.5f, 1, 0.1f), FLinearColor(0.25f, 0.5f, 1).CopyWithNewOpacity(0.1f));
	// Addition includes alpha and does not clamp, hence 1 + 1 = 2.
	EXPECT_TRUE((FLinearColor::Red + FLinearColor::Green).Equals(FLinearColor(1, 1, 0, 2)));
}

TEST(MathIntPoint, ArithmeticAndDivisionByZero)
{
	EXPECT_EQ(FIntPoint(4, -2), FIntPoint(1, 2) + FIntPoint(3, -4));
	// Works per component: 5 / 2 truncates to 2, and 7 / 0 gives 0 instead of a crash.
	EXPECT_EQ(FIntPoint(2, 0), FIntPoint(5, 7) / FIntPoint(2, 0));
	EXPECT_EQ(FIntPoint(0, 0), FIntPoint(5, 7) / 0);
	// The true result, 2147483648, does not fit an int32, so it saturates to the maximum.
	EXPECT_EQ(std::numeric_limits<int32>::max(), (FIntPoint(std::numeric_limits<int32>::min(), 0) / -1).X);
	EXPECT_EQ(5, FIntPoint(3, 4).Size());
	EXPECT_EQ(FIntVector(0, 0, 0), FIntVector(1, 2, 3) / 0);
	EXPECT_EQ(FIntVector(2, 4, 6), FIntVector(1, 2, 3) * 2);
	// An index past the end falls back to the last component, Z.
	EXPECT_EQ(3, FIntVector(1, 2, 3)[7]);
}

TEST(MathText, ToStringFormatsAndInitFromString)
{
	auto ExpectText = [](const TCHAR* Expected, const FString& Actual)
	{
		EXPECT_EQ(0, FCString::Strcmp(Expected, *Actual)) << Narrow(Actual);
	};
	// The number of decimals belongs to each type's format: three for vectors, six for rotators
	// and linear colors, nine for quaternions. The strings must match exactly.
	ExpectText(TEXT("X=1.000 Y=2.500 Z=-3.000"), FVector(1, 2.5, -3).ToString());
	ExpectText(TEXT("X=0.125 Y=-7.000"), FVector2D(0.125, -7).ToString());
	ExpectText(TEXT("P=1.000000 Y=-90.500000 R=3.000000"), FRotator(1, -90.5, 3).ToString());
	ExpectText(TEXT("X=0.000000000 Y=0.000000000 Z=0.000000000 W=1.000000000"), FQuat::Identity.ToString());
	ExpectText(TEXT("(R=1.000000,G=0.500000,B=0.000000,A=1.000000)"), FLinearColor(1, 0.5f, 0).ToString());
	ExpectText(TEXT("X=3 Y=-4"), FIntPoint(3, -4).ToString());
	ExpectText(TEXT("X=1 Y=2 Z=3"), FIntVector(1, 2, 3).ToString());

	// Starts with values that occur in neither result, so leftovers would show.
	FVector Parsed(9, 9, 9);
	EXPECT_TRUE(Parsed.InitFromString(FVector(1.5, -2, 30).ToString()));
	// Exact equality works because these values fit within the three decimals that ToString
	// writes.
	EXPECT_EQ(FVector(1.5, -2, 30), Parsed);
	EXPECT_FALSE(Parsed.InitFromString(FString(TEXT("X=1 Y=2"))));
	// A missing Z makes the parse fail and clears the whole vector; the X and Y that were present
	// are not kept.
	EXPECT_EQ(FVector::ZeroVector, Parsed);
}
