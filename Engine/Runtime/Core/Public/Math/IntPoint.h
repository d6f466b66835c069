/*
 * Provides 2D and 3D integer coordinate types whose operators return new values, while the
 * compound forms assign the result of the matching binary operator back to the object. Every
 * division goes through one shared helper, so a zero divisor gives 0 rather than a trap. Equality
 * compares components exactly. The shared constants are declared inside each struct and defined
 * after it, where the type is complete.
 */
#pragma once

#include "CoreTypes.h"
#include "Math/UnrealMathUtility.h"
#include "Containers/UnrealString.h"

namespace UE::Math::Private
{
	// A / B, with 0 for a zero divisor and INT32_MAX for INT32_MIN / -1.
	constexpr int32 SafeDivide(int32 A, int32 B)
	{
		// Tested first because the 64-bit division below would still be undefined for a zero
		// divisor.
		if (B == 0)
		{
			return 0;
		}
		// Widening makes INT32_MIN / -1 representable as 2147483648, which 32-bit division can't
		// hold. The quotient truncates toward zero, so -7 / 2 gives -3.
		const int64 Quotient = static_cast<int64>(A) / static_cast<int64>(B);
		// Only INT32_MIN / -1 passes the upper limit. No lower clamp is needed, since the smallest
		// quotient is INT32_MIN / 1, which fits.
		return Quotient > 2147483647 ? 2147483647 : static_cast<int32>(Quotient);
	}
}

// A 2D point with integer coordinates (pixels, grid cells).
struct FIntPoint
{
	int32 X = 0;
	int32 Y = 0;

	// Only const here, because a constexpr member of the enclosing type would need that type to be
	// complete. The definition below the struct adds constexpr.
	static const FIntPoint ZeroValue;
	// (INDEX_NONE, INDEX_NONE).
	static const FIntPoint NoneValue;

	constexpr FIntPoint() = default;
	constexpr FIntPoint(int32 InX, int32 InY) : X(InX), Y(InY) {}
	// Explicit, so P + 1 doesn't silently turn the 1 into (1, 1).
	constexpr explicit FIntPoint(int32 InXY) : X(InXY), Y(InXY) {}

	constexpr FIntPoint operator+(const FIntPoint& Other) const { return FIntPoint(X + Other.X, Y + Other.Y); }
	constexpr FIntPoint operator-(const FIntPoint& Other) const { return FIntPoint(X - Other.X, Y - Other.Y); }
	constexpr FIntPoint operator*(const FIntPoint& Other) const { return FIntPoint(X * Other.X, Y * Other.Y); }
	constexpr FIntPoint operator*(int32 Scale) const { return FIntPoint(X * Scale, Y * Scale); }
	// Division by zero gives 0 in that component.
	constexpr FIntPoint operator/(const FIntPoint& Other) const
	{
		return FIntPoint(UE::Math::Private::SafeDivide(X, Other.X), UE::Math::Private::SafeDivide(Y, Other.Y));
	}
	// Spreads the divisor over both components and reuses the component-wise form: (7, -7) / 2
	// gives (3, -3), and a divisor of 0 gives (0, 0).
	constexpr FIntPoint operator/(int32 Divisor) const { return *this / FIntPoint(Divisor); }
	constexpr FIntPoint operator-() const { return FIntPoint(-X, -Y); }
	FIntPoint& operator+=(const FIntPoint& Other) { return *this = *this + Other; }
	FIntPoint& operator-=(const FIntPoint& Other) { return *this = *this - Other; }
	// Scale is taken by value, so P *= P.X multiplies both components by the old X.
	FIntPoint& operator*=(int32 Scale) { return *this = *this * Scale; }
	FIntPoint& operator/=(int32 Divisor) { return *this = *this / Divisor; }
	constexpr bool operator==(const FIntPoint& Other) const { return X == Other.X && Y == Other.Y; }
	constexpr bool operator!=(const FIntPoint& Other) const { return !(*this == Other); }

	// 0 reads X, any other index Y.
	int32& operator[](int32 Index) { return Index == 0 ? X : Y; }
	int32 operator[](int32 Index) const { return Index == 0 ? X : Y; }

	// Compares signed values, not magnitudes: (-5, 3) gives 3.
	constexpr int32 GetMax() const { return FMath::Max(X, Y); }
	constexpr int32 GetMin() const { return FMath::Min(X, Y); }
	// Picks per component, so the result may equal neither input: (1, 8) and (4, 2) give (4, 8).
	// With ComponentMin, which gives (1, 2), it yields the corners of the box around both points.
	constexpr FIntPoint ComponentMax(const FIntPoint& Other) const { return FIntPoint(FMath::Max(X, Other.X), FMath::Max(Y, Other.Y)); }
	constexpr FIntPoint ComponentMin(const FIntPoint& Other) const { return FIntPoint(FMath::Min(X, Other.X), FMath::Min(Y, Other.Y)); }
	// Length, truncated to an integer.
	int32 Size() const { return FMath::TruncToInt(FMath::Sqrt(static_cast<double>(SizeSquared()))); }
	// Each factor is widened before multiplying: (50000, 0) gives 2500000000, which is beyond
	// int32. Comparing squared lengths also avoids the root and the truncation in Size(), where
	// (1, 1) and (1, 0) both give 1.
	constexpr int64 SizeSquared() const { return static_cast<int64>(X) * X + static_cast<int64>(Y) * Y; }

	// "X=%d Y=%d".
	FString ToString() const { return FString::Printf(TEXT("X=%d Y=%d"), X, Y); }
};

// Inline lets several source files include this definition without breaking the one-definition
// rule.
inline constexpr FIntPoint FIntPoint::ZeroValue(0, 0);
inline constexpr FIntPoint FIntPoint::NoneValue(INDEX_NONE, INDEX_NONE);

// A 3D point with integer coordinates.
struct FIntVector
{
	int32 X = 0;
	int32 Y = 0;
	int32 Z = 0;

	static const FIntVector ZeroValue;
	// (INDEX_NONE, INDEX_NONE, INDEX_NONE).
	static const FIntVector NoneValue;

	constexpr FIntVector() = default;
	constexpr FIntVector(int32 InX, int32 InY, int32 InZ) : X(InX), Y(InY), Z(InZ) {}
	// Explicit for the same reason as in FIntPoint: a lone integer must not become a vector
	// unnoticed.
	constexpr explicit FIntVector(int32 InValue) : X(InValue), Y(InValue), Z(InValue) {}

	constexpr FIntVector operator+(const FIntVector& Other) const { return FIntVector(X + Other.X, Y + Other.Y, Z + Other.Z); }
	constexpr FIntVector operator-(const FIntVector& Other) const { return FIntVector(X - Other.X, Y - Other.Y, Z - Other.Z); }
	constexpr FIntVector operator*(int32 Scale) const { return FIntVector(X * Scale, Y * Scale, Z * Scale); }
	// Division by zero gives 0 in every component.
	constexpr FIntVector operator/(int32 Divisor) const
	{
		// Each component is divided and clamped on its own, so (9, -9, 1) / 2 gives (4, -4, 0).
		return FIntVector(UE::Math::Private::SafeDivide(X, Divisor), UE::Math::Private::SafeDivide(Y, Divisor),
			UE::Math::Private::SafeDivide(Z, Divisor));
	}
	constexpr FIntVector operator-() const { return FIntVector(-X, -Y, -Z); }
	FIntVector& operator+=(const FIntVector& Other) { return *this = *this + Other; }
	FIntVector& operator-=(const FIntVector& Other) { return *this = *this - Other; }
	FIntVector& operator*=(int32 Scale) { return *this = *this * Scale; }
	FIntVector& operator/=(int32 Divisor) { return *this = *this / Divisor; }
	constexpr bool operator==(const FIntVector& Other) const { return X == Other.X && Y == Other.Y && Z == Other.Z; }
	constexpr bool operator!=(const FIntVector& Other) const { return !(*this == Other); }

	// 0 reads X, 1 Y, any other index Z.
	int32& operator[](int32 Index) { return Index == 0 ? X : (Index == 1 ? Y : Z); }
	// Returns a copy, so indexing a const vector can't modify it. Keep the index mapping equal to
	// that of the mutable overload.
	int32 operator[](int32 Index) const { return Index == 0 ? X : (Index == 1 ? Y : Z); }

	constexpr bool IsZero() const { return X == 0 && Y == 0 && Z == 0; }
	constexpr int32 GetMax() const { return FMath::Max3(X, Y, Z); }
	constexpr int32 GetMin() const { return FMath::Min3(X, Y, Z); }

	// "X=%d Y=%d Z=%d".
	FString ToString() const { return FString::Printf(TEXT("X=%d Y=%d Z=%d"), X, Y, Z); }
};

inline constexpr FIntVector FIntVector::ZeroValue(0, 0, 0);
inline constexpr FIntVector FIntVector::NoneValue(INDEX_NONE, INDEX_NONE, INDEX_NONE);
