/*
 * Holds a pair of doubles as a plain value, with operators that work component by component and
 * either return a new vector or, in the compound forms, change this one. Lengths and normalising
 * start from SizeSquared, and the square root is taken only where a true length or unit vector is
 * wanted. FMath's range functions also take this type as a start and end pair.
 */
#pragma once

#include "CoreTypes.h"
#include "Math/UnrealMathUtility.h"
#include "Containers/UnrealString.h"

// A 2D point or direction (screen space: X right, Y down; or any plane).
struct FVector2D
{
	double X = 0.0;
	double Y = 0.0;

	static const FVector2D ZeroVector;
	// (1, 1).
	static const FVector2D UnitVector;

	constexpr FVector2D() = default;
	constexpr FVector2D(double InX, double InY) : X(InX), Y(InY) {}

	constexpr FVector2D operator+(const FVector2D& V) const { return FVector2D(X + V.X, Y + V.Y); }
	constexpr FVector2D operator-(const FVector2D& V) const { return FVector2D(X - V.X, Y - V.Y); }
	// Scales each axis separately; the dot product is operator|.
	constexpr FVector2D operator*(const FVector2D& V) const { return FVector2D(X * V.X, Y * V.Y); }
	constexpr FVector2D operator/(const FVector2D& V) const { return FVector2D(X / V.X, Y / V.Y); }
	constexpr FVector2D operator+(double A) const { return FVector2D(X + A, Y + A); }
	constexpr FVector2D operator-(double A) const { return FVector2D(X - A, Y - A); }
	constexpr FVector2D operator*(double Scale) const { return FVector2D(X * Scale, Y * Scale); }
	FVector2D operator/(double Scale) const
	{
		// One division and two multiplications replace two divisions, so the last bit may differ
		// from X / Scale. Zero is not checked: (8, 0) / 0.0 gives infinity and NaN.
		const double RScale = 1.0 / Scale;
		return FVector2D(X * RScale, Y * RScale);
	}
	constexpr FVector2D operator-() const { return FVector2D(-X, -Y); }
	// Allows the scalar on the left, the order in which FMath::Lerp and CubicInterp multiply.
	friend constexpr FVector2D operator*(double Scale, const FVector2D& V) { return V * Scale; }

	FVector2D& operator+=(const FVector2D& V) { X += V.X; Y += V.Y; return *this; }
	FVector2D& operator-=(const FVector2D& V) { X -= V.X; Y -= V.Y; return *this; }
	FVector2D& operator*=(const FVector2D& V) { X *= V.X; Y *= V.Y; return *this; }
	FVector2D& operator/=(const FVector2D& V) { X /= V.X; Y /= V.Y; return *this; }
	FVector2D& operator*=(double Scale) { X *= Scale; Y *= Scale; return *this; }
	FVector2D& operator/=(double Scale) { return *this = *this / Scale; }

	// Exact comparison, so a NaN component makes a vector unequal even to itself; use Equals for
	// computed values.
	constexpr bool operator==(const FVector2D& V) const { return X == V.X && Y == V.Y; }
	constexpr bool operator!=(const FVector2D& V) const { return !(*this == V); }

	// Dot product.
	constexpr double operator|(const FVector2D& V) const { return X * V.X + Y * V.Y; }
	// The Z of the 3D cross product.
	constexpr double operator^(const FVector2D& V) const { return X * V.Y - Y * V.X; }
	// The operators | and ^ bind looser than + and the comparisons, so A | B > 0.0 needs brackets
	// around A | B. The named forms avoid that.
	static constexpr double DotProduct(const FVector2D& A, const FVector2D& B) { return A | B; }
	static constexpr double CrossProduct(const FVector2D& A, const FVector2D& B) { return A ^ B; }

	double Size() const { return FMath::Sqrt(SizeSquared()); }
	constexpr double SizeSquared() const { return X * X + Y * Y; }
	static double Distance(const FVector2D& V1, const FVector2D& V2) { return (V2 - V1).Size(); }
	// Comparing this with a squared radius gives the same answer as Distance without the square
	// root.
	static constexpr double DistSquared(const FVector2D& V1, const FVector2D& V2) { return (V2 - V1).SizeSquared(); }

	// Unit vector, or zero when the squared length is not above Tolerance.
	FVector2D GetSafeNormal(double Tolerance = UE_SMALL_NUMBER) const
	{
		const double SquareSum = SizeSquared();
		// Tolerance applies to the squared length, so the default 1e-8 asks for a length above
		// 0.0001. The strict test turns away a zero vector even at Tolerance 0, keeping InvSqrt
		// from dividing by zero. (3, 4) has 25 and becomes (0.6, 0.8).
		if (SquareSum > Tolerance)
		{
			return *this * FMath::InvSqrt(SquareSum);
		}
		return FVector2D();
	}
	// Makes this a unit vector, or zero when the squared length is not above Tolerance.
	void Normalize(double Tolerance = UE_SMALL_NUMBER) { *this = GetSafeNormal(Tolerance); }

	bool IsNearlyZero(double Tolerance = UE_KINDA_SMALL_NUMBER) const
	{
		// Each axis is tested alone, so the accepted area is a square, edges included, not a
		// circle.
		return FMath::Abs(X) <= Tolerance && FMath::Abs(Y) <= Tolerance;
	}
	constexpr bool IsZero() const { return X == 0.0 && Y == 0.0; }
	bool Equals(const FVector2D& V, double Tolerance = UE_KINDA_SMALL_NUMBER) const
	{
		return FMath::Abs(X - V.X) <= Tolerance && FMath::Abs(Y - V.Y) <= Tolerance;
	}

	// Turned by AngleDeg degrees, from +X toward +Y.
	FVector2D GetRotated(double AngleDeg) const
	{
		double S = 0.0;
		double C = 0.0;
		FMath::SinCos(&S, &C, FMath::DegreesToRadians(AngleDeg));
		// (1, 0) turned by 90 gives (0, 1), up to rounding. With Y pointing down the screen, that
		// looks clockwise.
		return FVector2D(C * X - S * Y, S * X + C * Y);
	}
	// Both components held in [MinAxisVal, MaxAxisVal].
	FVector2D ClampAxes(double MinAxisVal, double MaxAxisVal) const
	{
		// Clamping per axis can change the direction: (10, 1) held in [-5, 5] becomes (5, 1).
		return FVector2D(FMath::Clamp(X, MinAxisVal, MaxAxisVal), FMath::Clamp(Y, MinAxisVal, MaxAxisVal));
	}

	// "X=%3.3f Y=%3.3f".
	FString ToString() const { return FString::Printf(TEXT("X=%3.3f Y=%3.3f"), X, Y); }
};

// Defined after the struct because the type is incomplete inside its own body. Being inline lets
// each source file that includes this header share one definition.
inline constexpr FVector2D FVector2D::ZeroVector(0.0, 0.0);
inline constexpr FVector2D FVector2D::UnitVector(1.0, 1.0);
