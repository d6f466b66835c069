#pragma once

#include "CoreTypes.h"
#include "Math/UnrealMathUtility.h"
#include "Math/Vector.h"
#include "Math/Rotator.h"
#include "Math/Quat.h"
#include "Math/Matrix.h"

// The rotation of a rotator, then a translation to Origin.
struct FRotationTranslationMatrix : public FMatrix
{
	FRotationTranslationMatrix(const FRotator& Rot, const FVector& Origin)
	{
		double SP = 0.0;
		double CP = 0.0;
		double SY = 0.0;
		double CY = 0.0;
		double SR = 0.0;
		double CR = 0.0;
		FMath::SinCos(&SP, &CP, FMath::DegreesToRadians(Rot.Pitch));
		FMath::SinCos(&SY, &CY, FMath::DegreesToRadians(Rot.Yaw));
		FMath::SinCos(&SR, &CR, FMath::DegreesToRadians(Rot.Roll));

		M[0][0] = CP * CY;
		M[0][1] = CP * SY;
		M[0][2] = SP;
		M[0][3] = 0.0;

		M[1][0] = SR * SP * CY - CR * SY;
		M[1][1] = SR * SP * SY + CR * CY;
		M[1][2] = -SR * CP;
		M[1][3] = 0.0;

		M[2][0] = -(CR * SP * CY + SR * SY);
		M[2][1] = CY * SR - CR * SP * SY;
		M[2][2] = CR * CP;
		M[2][3] = 0.0;

		M[3][0] = Origin.X;
		M[3][1] = Origin.Y;
		M[3][2] = Origin.Z;
		M[3][3] = 1.0;
	}
};

// The rotation of a unit quaternion, then a translation to Origin.
struct FQuatRotationTranslationMatrix : public FMatrix
{
	FQuatRotationTranslationMatrix(const FQuat& Q, const FVector& Origin)
	{
		const double X2 = Q.X + Q.X;
		const double Y2 = Q.Y + Q.Y;
		const double Z2 = Q.Z + Q.Z;
		const double XX = Q.X * X2;
		const double XY = Q.X * Y2;
		const double XZ = Q.X * Z2;
		const double YY = Q.Y * Y2;
		const double YZ = Q.Y * Z2;
		const double ZZ = Q.Z * Z2;
		const double WX = Q.W * X2;
		const double WY = Q.W * Y2;
		const double WZ = Q.W * Z2;

		M[0][0] = 1.0 - (YY + ZZ);
		M[0][1] = XY + WZ;
		M[0][2] = XZ - WY;
		M[0][3] = 0.0;

		M[1][0] = XY - WZ;
		M[1][1] = 1.0 - (XX + ZZ);
		M[1][2] = YZ + WX;
		M[1][3] = 0.0;

		M[2][0] = XZ + WY;
		M[2][1] = YZ - WX;
		M[2][2] = 1.0 - (XX + YY);
		M[2][3] = 0.0;

		M[3][0] = Origin.X;
		M[3][1] = Origin.Y;
		M[3][2] = Origin.Z;
		M[3][3] = 1.0;
	}
};

// The rotation of a rotator; the builders make an orthonormal frame from one or two axes.
struct FRotationMatrix : public FRotationTranslationMatrix
{
	explicit FRotationMatrix(const FRotator& Rot) : FRotationTranslationMatrix(Rot, FVector::ZeroVector) {}

	static FMatrix Make(const FRotator& Rot) { return FRotationMatrix(Rot); }
	static FMatrix Make(const FQuat& Rot) { return FQuatRotationTranslationMatrix(Rot, FVector::ZeroVector); }

	// X along XAxis; Z as close to world up as it can be (world X when XAxis is vertical).
	static FMatrix MakeFromX(const FVector& XAxis);
	// Y along YAxis; Z as close to world up as it can be.
	static FMatrix MakeFromY(const FVector& YAxis);
	// Z along ZAxis; Y as close to world up as it can be (X is horizontal).
	static FMatrix MakeFromZ(const FVector& ZAxis);
	// The first axis exact, the second as close as it can be to the second vector.
	static FMatrix MakeFromXY(const FVector& XAxis, const FVector& YAxis);
	static FMatrix MakeFromXZ(const FVector& XAxis, const FVector& ZAxis);
	static FMatrix MakeFromYZ(const FVector& YAxis, const FVector& ZAxis);
	static FMatrix MakeFromZX(const FVector& ZAxis, const FVector& XAxis);
};
