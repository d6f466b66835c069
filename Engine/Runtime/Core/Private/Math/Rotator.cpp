/*
 * Converts rotators in degrees to directions, quaternions and rotated vectors, using half-angle
 * products for quaternions and a rotation matrix for vectors.
 */
#include "Math/Rotator.h"

#include "Math/Quat.h"
#include "Math/RotationMatrix.h"

FRotator::FRotator(const FQuat& Quat)
{
	*this = Quat.Rotator();
}

FVector FRotator::Vector() const
{
	// Unwinding first keeps the precision of large angles.
	double CP = 0.0;
	double SP = 0.0;
	double CY = 0.0;
	double SY = 0.0;
	FMath::SinCos(&SP, &CP, FMath::DegreesToRadians(FMath::Fmod(Pitch, 360.0)));
	FMath::SinCos(&SY, &CY, FMath::DegreesToRadians(FMath::Fmod(Yaw, 360.0)));
	// Roll plays no part, as turning about the forward axis leaves it in place.
	return FVector(CP * CY, CP * SY, SP);
}

FQuat FRotator::Quaternion() const
{
	// Converts to radians and halves in one factor.
	const double HalfDegToRad = UE_DOUBLE_PI / 360.0;
	double SP = 0.0;
	double SY = 0.0;
	double SR = 0.0;
	double CP = 0.0;
	double CY = 0.0;
	double CR = 0.0;
	FMath::SinCos(&SP, &CP, FMath::Fmod(Pitch, 360.0) * HalfDegToRad);
	FMath::SinCos(&SY, &CY, FMath::Fmod(Yaw, 360.0) * HalfDegToRad);
	FMath::SinCos(&SR, &CR, FMath::Fmod(Roll, 360.0) * HalfDegToRad);
	return FQuat(
		CR * SP * SY - SR * CP * CY,
		-CR * SP * CY - SR * CP * SY,
		CR * CP * SY - SR * SP * CY,
		CR * CP * CY + SR * SP * SY);
}

FVector FRotator::RotateVector(const FVector& V) const
{
	return FRotationMatrix(*this).TransformVector(V);
}

FVector FRotator::UnrotateVector(const FVector& V) const
{
	// A rotation matrix is orthonormal, so its transpose is its inverse.
	return FRotationMatrix(*this).GetTransposed().TransformVector(V);
}

FRotator FRotator::GetInverse() const
{
	// Goes through a quaternion because negating the three angles does not in general undo a
	// combined rotation.
	return Quaternion().Inverse().Rotator();
}
