#pragma once

#include "CoreTypes.h"
#include "Math/UnrealMathUtility.h"
#include "Math/Vector.h"
#include "Math/Rotator.h"
#include "Math/Quat.h"

namespace EAxis
{
	enum Type
	{
		None,
		X,
		Y,
		Z,
	};
}

// A 4x4 matrix for row vectors: a point P maps to P * M, rows 0-2 hold the axes, row 3 the origin.
// A * B applies A first, then B.
struct FMatrix
{
	double M[4][4] = {{1.0, 0.0, 0.0, 0.0}, {0.0, 1.0, 0.0, 0.0}, {0.0, 0.0, 1.0, 0.0}, {0.0, 0.0, 0.0, 1.0}};

	static const FMatrix Identity;

	// The identity matrix.
	constexpr FMatrix() = default;
	// Rows from the three axes and the origin.
	constexpr FMatrix(const FVector& InX, const FVector& InY, const FVector& InZ, const FVector& InW)
		: M{{InX.X, InX.Y, InX.Z, 0.0}, {InY.X, InY.Y, InY.Z, 0.0}, {InZ.X, InZ.Y, InZ.Z, 0.0}, {InW.X, InW.Y, InW.Z, 1.0}}
	{
	}

	void SetIdentity() { *this = FMatrix(); }

	constexpr FMatrix operator*(const FMatrix& Other) const
	{
		FMatrix Result;
		for (int32 Row = 0; Row < 4; ++Row)
		{
			for (int32 Col = 0; Col < 4; ++Col)
			{
				Result.M[Row][Col] = M[Row][0] * Other.M[0][Col] + M[Row][1] * Other.M[1][Col]
					+ M[Row][2] * Other.M[2][Col] + M[Row][3] * Other.M[3][Col];
			}
		}
		return Result;
	}
	FMatrix& operator*=(const FMatrix& Other) { return *this = *this * Other; }
	constexpr bool operator==(const FMatrix& Other) const
	{
		for (int32 Row = 0; Row < 4; ++Row)
		{
			for (int32 Col = 0; Col < 4; ++Col)
			{
				if (M[Row][Col] != Other.M[Row][Col])
				{
					return false;
				}
			}
		}
		return true;
	}
	constexpr bool operator!=(const FMatrix& Other) const { return !(*this == Other); }
	bool Equals(const FMatrix& Other, double Tolerance = UE_KINDA_SMALL_NUMBER) const
	{
		for (int32 Row = 0; Row < 4; ++Row)
		{
			for (int32 Col = 0; Col < 4; ++Col)
			{
				if (FMath::Abs(M[Row][Col] - Other.M[Row][Col]) > Tolerance)
				{
					return false;
				}
			}
		}
		return true;
	}

	// P * M with w = 1: rotation, scale and translation.
	constexpr FVector TransformPosition(const FVector& V) const
	{
		return FVector(
			V.X * M[0][0] + V.Y * M[1][0] + V.Z * M[2][0] + M[3][0],
			V.X * M[0][1] + V.Y * M[1][1] + V.Z * M[2][1] + M[3][1],
			V.X * M[0][2] + V.Y * M[1][2] + V.Z * M[2][2] + M[3][2]);
	}
	// V * M with w = 0: no translation.
	constexpr FVector TransformVector(const FVector& V) const
	{
		return FVector(
			V.X * M[0][0] + V.Y * M[1][0] + V.Z * M[2][0],
			V.X * M[0][1] + V.Y * M[1][1] + V.Z * M[2][1],
			V.X * M[0][2] + V.Y * M[1][2] + V.Z * M[2][2]);
	}
	FVector InverseTransformPosition(const FVector& V) const { return Inverse().TransformPosition(V); }
	FVector InverseTransformVector(const FVector& V) const { return Inverse().TransformVector(V); }

	constexpr FMatrix GetTransposed() const
	{
		FMatrix Result;
		for (int32 Row = 0; Row < 4; ++Row)
		{
			for (int32 Col = 0; Col < 4; ++Col)
			{
				Result.M[Row][Col] = M[Col][Row];
			}
		}
		return Result;
	}
	double Determinant() const;
	// The inverse; all axes and origin zero when every axis is nearly zero, the identity when the
	// determinant is zero or not finite.
	FMatrix Inverse() const;

	// Row 0, 1 or 2 as it is (with its scale); zero for EAxis::None.
	FVector GetScaledAxis(EAxis::Type Axis) const
	{
		switch (Axis)
		{
		case EAxis::X:
			return FVector(M[0][0], M[0][1], M[0][2]);
		case EAxis::Y:
			return FVector(M[1][0], M[1][1], M[1][2]);
		case EAxis::Z:
			return FVector(M[2][0], M[2][1], M[2][2]);
		default:
			return FVector();
		}
	}
	FVector GetUnitAxis(EAxis::Type Axis) const { return GetScaledAxis(Axis).GetSafeNormal(); }
	constexpr FVector GetOrigin() const { return FVector(M[3][0], M[3][1], M[3][2]); }

	// The rotation of the (possibly scaled) axes.
	FRotator Rotator() const;
	FQuat ToQuat() const { return FQuat(*this); }
};

inline constexpr FMatrix FMatrix::Identity{};
