/*
 * Converts rotation matrices to quaternions and quaternions to rotators, and interpolates between
 * two quaternions. The conversions choose a branch by the input, to stay away from divisions by
 * tiny numbers and from the poles. They expect a rotation matrix without scale and a unit
 * quaternion respectively.
 */
#include "Math/Quat.h"

#include "Math/Matrix.h"

FQuat::FQuat(const FMatrix& M)
{
	if (M.GetScaledAxis(EAxis::X).IsNearlyZero() || M.GetScaledAxis(EAxis::Y).IsNearlyZero() || M.GetScaledAxis(EAxis::Z).IsNearlyZero())
	{
		*this = Identity;
		return;
	}

	const double Trace = M.M[0][0] + M.M[1][1] + M.M[2][2];
	// Here W is large enough to divide by. For the identity matrix the trace is 3, InvS is 0.5 and
	// W comes out as 1.
	if (Trace > 0.0)
	{
		const double InvS = FMath::InvSqrt(Trace + 1.0);
		const double S = 0.5 * InvS;
		W = 0.5 / InvS;
		X = (M.M[1][2] - M.M[2][1]) * S;
		Y = (M.M[2][0] - M.M[0][2]) * S;
		Z = (M.M[0][1] - M.M[1][0]) * S;
		return;
	}

	// The largest diagonal entry picks the component computed first.
	int32 I = 0;
	if (M.M[1][1] > M.M[0][0])
	{
		I = 1;
	}
	if (M.M[2][2] > M.M[I][I])
	{
		I = 2;
	}
	static constexpr int32 Next[3] = {1, 2, 0};
	const int32 J = Next[I];
	const int32 K = Next[J];
	const double InvS = FMath::InvSqrt(M.M[I][I] - M.M[J][J] - M.M[K][K] + 1.0);
	const double S = 0.5 * InvS;
	double Q[4] = {};
	Q[I] = 0.5 / InvS;
	Q[3] = (M.M[J][K] - M.M[K][J]) * S;
	Q[J] = (M.M[I][J] + M.M[J][I]) * S;
	Q[K] = (M.M[I][K] + M.M[K][I]) * S;
	X = Q[0];
	Y = Q[1];
	Z = Q[2];
	W = Q[3];
}

FRotator FQuat::Rotator() const
{
	// Half the sine of the pitch, so it runs from -0.5 to 0.5 for a unit quaternion.
	const double SingularityTest = Z * X - W * Y;
	const double YawY = 2.0 * (W * Z + X * Y);
	const double YawX = 1.0 - 2.0 * (FMath::Square(Y) + FMath::Square(Z));
	// Close to straight up or down, roll and yaw turn about the same axis.
	const double SingularityThreshold = 0.4999995;
	const double RadToDeg = 180.0 / UE_DOUBLE_PI;

	FRotator Result;
	// Yaw is set first because both pole branches derive roll from it.
	Result.Yaw = FMath::Atan2(YawY, YawX) * RadToDeg;
	if (SingularityTest < -SingularityThreshold)
	{
		Result.Pitch = -90.0;
		Result.Roll = FRotator::NormalizeAxis(-Result.Yaw - 2.0 * FMath::Atan2(X, W) * RadToDeg);
	}
	else if (SingularityTest > SingularityThreshold)
	{
		Result.Pitch = 90.0;
		Result.Roll = FRotator::NormalizeAxis(Result.Yaw - 2.0 * FMath::Atan2(X, W) * RadToDeg);
	}
	else
	{
		Result.Pitch = FMath::Asin(2.0 * SingularityTest) * RadToDeg;
		Result.Roll = FMath::Atan2(-2.0 * (W * X + Y * Z), 1.0 - 2.0 * (FMath::Square(X) + FMath::Square(Y))) * RadToDeg;
	}
	return Result;
}

FQuat FQuat::Slerp_NotNormalized(const FQuat& Quat1, const FQuat& Quat2, double Slerp)
{
	const double RawCosom = Quat1 | Quat2;
	// Opposite signs mean the other way round is shorter.
	const double Cosom = RawCosom >= 0.0 ? RawCosom : -RawCosom;
	double Scale0 = 1.0 - Slerp;
	double Scale1 = Slerp;
	// Nearly equal rotations keep the linear weights, since the sine of the angle would be close
	// to zero as a divisor.
	if (Cosom < 0.9999)
	{
		const double Omega = FMath::Acos(Cosom);
		const double InvSin = 1.0 / FMath::Sin(Omega);
		Scale0 = FMath::Sin((1.0 - Slerp) * Omega) * InvSin;
		Scale1 = FMath::Sin(Slerp * Omega) * InvSin;
	}
	if (RawCosom < 0.0)
	{
		// Negating one weight matches the absolute value taken above; a quaternion and its
		// negative are the same rotation.
		Scale1 = -Scale1;
	}
	return Quat1 * Scale0 + Quat2 * Scale1;
}
