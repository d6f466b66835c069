/*
 * Computes the determinant and inverse of a 4x4 matrix from signed 3x3 minors, and reads a rotator
 * back from its axes. Determinant expands along the top row, and Inverse uses the same cofactors
 * for its entries.
 */
#include "Math/Matrix.h"

#include "Math/RotationMatrix.h"

namespace
{
	// The 3x3 minor of M without row R and column C.
	double Minor(const double (&M)[4][4], int32 R, int32 C)
	{
		double Sub[3][3] = {};
		for (int32 Row = 0, SubRow = 0; Row < 4; ++Row)
		{
			if (Row == R)
			{
				continue;
			}
			for (int32 Col = 0, SubCol = 0; Col < 4; ++Col)
			{
				if (Col != C)
				{
					Sub[SubRow][SubCol++] = M[Row][Col];
				}
			}
			// Advances only for rows that are kept, so the nine remaining entries pack tightly
			// into Sub.
			++SubRow;
		}
		return Sub[0][0] * (Sub[1][1] * Sub[2][2] - Sub[1][2] * Sub[2][1])
			- Sub[0][1] * (Sub[1][0] * Sub[2][2] - Sub[1][2] * Sub[2][0])
			+ Sub[0][2] * (Sub[1][0] * Sub[2][1] - Sub[1][1] * Sub[2][0]);
	}

	double Cofactor(const double (&M)[4][4], int32 R, int32 C)
	{
		return ((R + C) % 2 == 0 ? 1.0 : -1.0) * Minor(M, R, C);
	}
}

double FMatrix::Determinant() const
{
	double Result = 0.0;
	for (int32 Col = 0; Col < 4; ++Col)
	{
		Result += M[0][Col] * Cofactor(M, 0, Col);
	}
	return Result;
}

FMatrix FMatrix::Inverse() const
{
	if (GetScaledAxis(EAxis::X).IsNearlyZero(UE_SMALL_NUMBER) && GetScaledAxis(EAxis::Y).IsNearlyZero(UE_SMALL_NUMBER)
		&& GetScaledAxis(EAxis::Z).IsNearlyZero(UE_SMALL_NUMBER))
	{
		return FMatrix(FVector::ZeroVector, FVector::ZeroVector, FVector::ZeroVector, FVector::ZeroVector);
	}
	const double Det = Determinant();
	// Only an exactly zero or non-finite determinant is refused. The caller gets Identity, with
	// nothing to tell it that no inverse was found.
	if (Det == 0.0 || !FMath::IsFinite(Det))
	{
		return Identity;
	}
	// The adjugate (transposed cofactors) over the determinant.
	FMatrix Result;
	const double InvDet = 1.0 / Det;
	for (int32 Row = 0; Row < 4; ++Row)
	{
		for (int32 Col = 0; Col < 4; ++Col)
		{
			// Row and column are swapped on purpose: this is the transposition that makes the
			// adjugate.
			Result.M[Row][Col] = Cofactor(M, Col, Row) * InvDet;
		}
	}
	return Result;
}

FRotator FMatrix::Rotator() const
{
	const FVector XAxis = GetScaledAxis(EAxis::X);
	const FVector YAxis = GetScaledAxis(EAxis::Y);
	const FVector ZAxis = GetScaledAxis(EAxis::Z);
	const double RadToDeg = 180.0 / UE_DOUBLE_PI;

	// Pitch and yaw depend on the X axis alone, and its length cancels out in Atan2. Roll must be
	// zero here, because the next step builds the roll-free reference from this value.
	FRotator Result(
		FMath::Atan2(XAxis.Z, FMath::Sqrt(FMath::Square(XAxis.X) + FMath::Square(XAxis.Y))) * RadToDeg,
		FMath::Atan2(XAxis.Y, XAxis.X) * RadToDeg,
		0.0);
	// Roll: how far the Y axis has turned from that of the rotation without roll.
	const FVector SYAxis = FRotationMatrix(Result).GetScaledAxis(EAxis::Y);
	Result.Roll = FMath::Atan2(ZAxis | SYAxis, YAxis | SYAxis) * RadToDeg;
	return Result;
}
