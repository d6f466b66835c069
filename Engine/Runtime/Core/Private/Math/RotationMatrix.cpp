/*
 * Builds orthonormal bases from one or two directions, such that X ^ Y = Z. The first axis in a
 * method's name keeps its direction; the second is only a hint for the plane, and the rest follow
 * from cross products. The first axis must not be zero, or there is no direction to build on.
 */
#include "Math/RotationMatrix.h"

namespace
{
	// World up, or world X when Axis is (nearly) vertical.
	FVector UpOrForward(const FVector& Axis)
	{
		return FMath::Abs(Axis.Z) < (1.0 - UE_KINDA_SMALL_NUMBER) ? FVector(0.0, 0.0, 1.0) : FVector(1.0, 0.0, 0.0);
	}

	// Hint as a unit vector, or UpOrForward(First) when it is parallel to First.
	FVector SecondAxis(const FVector& First, const FVector& Hint)
	{
		const FVector Norm = Hint.GetSafeNormal();
		return FMath::IsNearlyEqual(FMath::Abs(First | Norm), 1.0) ? UpOrForward(First) : Norm;
	}
}

FMatrix FRotationMatrix::MakeFromX(const FVector& XAxis)
{
	// For X = (1, 0, 0) this gives Y = (0, 1, 0) and Z = (0, 0, 1). Straight up switches the
	// helper to world X and gives Y = (0, -1, 0) and Z = (1, 0, 0).
	const FVector NewX = XAxis.GetSafeNormal();
	const FVector NewY = (UpOrForward(NewX) ^ NewX).GetSafeNormal();
	// Both inputs are unit length and perpendicular, so this product needs no normalising.
	const FVector NewZ = NewX ^ NewY;
	return FMatrix(NewX, NewY, NewZ, FVector::ZeroVector);
}

FMatrix FRotationMatrix::MakeFromY(const FVector& YAxis)
{
	const FVector NewY = YAxis.GetSafeNormal();
	const FVector NewX = (NewY ^ UpOrForward(NewY)).GetSafeNormal();
	const FVector NewZ = NewX ^ NewY;
	return FMatrix(NewX, NewY, NewZ, FVector::ZeroVector);
}

FMatrix FRotationMatrix::MakeFromZ(const FVector& ZAxis)
{
	const FVector NewZ = ZAxis.GetSafeNormal();
	// A vertical Z does not give the identity: for (0, 0, 1) X becomes (0, -1, 0) and Y becomes
	// (1, 0, 0).
	const FVector NewX = (UpOrForward(NewZ) ^ NewZ).GetSafeNormal();
	const FVector NewY = NewZ ^ NewX;
	return FMatrix(NewX, NewY, NewZ, FVector::ZeroVector);
}

FMatrix FRotationMatrix::MakeFromXY(const FVector& XAxis, const FVector& YAxis)
{
	const FVector NewX = XAxis.GetSafeNormal();
	const FVector NewZ = (NewX ^ SecondAxis(NewX, YAxis)).GetSafeNormal();
	// Y is rebuilt instead of taking the hint: X = (1, 0, 0) with hint (1, 1, 0) gives Y = (0, 1,
	// 0).
	const FVector NewY = NewZ ^ NewX;
	return FMatrix(NewX, NewY, NewZ, FVector::ZeroVector);
}

FMatrix FRotationMatrix::MakeFromXZ(const FVector& XAxis, const FVector& ZAxis)
{
	const FVector NewX = XAxis.GetSafeNormal();
	const FVector NewY = (SecondAxis(NewX, ZAxis) ^ NewX).GetSafeNormal();
	const FVector NewZ = NewX ^ NewY;
	return FMatrix(NewX, NewY, NewZ, FVector::ZeroVector);
}

FMatrix FRotationMatrix::MakeFromYZ(const FVector& YAxis, const FVector& ZAxis)
{
	const FVector NewY = YAxis.GetSafeNormal();
	const FVector NewX = (NewY ^ SecondAxis(NewY, ZAxis)).GetSafeNormal();
	const FVector NewZ = NewX ^ NewY;
	return FMatrix(NewX, NewY, NewZ, FVector::ZeroVector);
}

FMatrix FRotationMatrix::MakeFromZX(const FVector& ZAxis, const FVector& XAxis)
{
	const FVector NewZ = ZAxis.GetSafeNormal();
	// The order of operands sets the sign; swapping them would turn both Y and X round.
	const FVector NewY = (NewZ ^ SecondAxis(NewZ, XAxis)).GetSafeNormal();
	const FVector NewX = NewY ^ NewZ;
	return FMatrix(NewX, NewY, NewZ, FVector::ZeroVector);
}
