/*
 * Builds matrices from a transform; scale multiplies the three axis rows, so it acts before
 * rotation and leaves translation alone.
 */
#include "Math/Transform.h"

#include "Math/RotationMatrix.h"

FMatrix FTransform::ToMatrixWithScale() const
{
	FMatrix Result = ToMatrixNoScale();
	for (int32 Col = 0; Col < 3; ++Col)
	{
		Result.M[0][Col] *= Scale3D.X;
		Result.M[1][Col] *= Scale3D.Y;
		Result.M[2][Col] *= Scale3D.Z;
	}
	return Result;
}

FMatrix FTransform::ToMatrixNoScale() const
{
	return FQuatRotationTranslationMatrix(Rotation, Translation);
}
