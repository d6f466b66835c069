#pragma once

#include "CoreTypes.h"
#include "Math/UnrealMathUtility.h"
#include "Containers/UnrealString.h"

struct FRotator;

// A point or direction in centimetres: X forward, Y right, Z up (left-handed).
struct FVector
{
	double X = 0.0;
	double Y = 0.0;
	double Z = 0.0;

	static const FVector ZeroVector;
	static const FVector OneVector;
	static const FVector UpVector;
	static const FVector DownVector;
	static const FVector ForwardVector;
	static const FVector BackwardVector;
	static const FVector RightVector;
	static const FVector LeftVector;

	constexpr FVector() = default;
	constexpr explicit FVector(double InF) : X(InF), Y(InF), Z(InF) {}
	constexpr FVector(double InX, double InY, double InZ) : X(InX), Y(InY), Z(InZ) {}

	// Arithmetic, component by component.
	constexpr FVector operator+(const FVector& V) const { return FVector(X + V.X, Y + V.Y, Z + V.Z); }
	constexpr FVector operator-(const FVector& V) const { return FVector(X - V.X, Y - V.Y, Z - V.Z); }
	constexpr FVector operator*(const FVector& V) const { return FVector(X * V.X, Y * V.Y, Z * V.Z); }
	constexpr FVector operator/(const FVector& V) const { return FVector(X / V.X, Y / V.Y, Z / V.Z); }
	constexpr FVector operator+(double Bias) const { return FVector(X + Bias, Y + Bias, Z + Bias); }
	constexpr FVector operator-(double Bias) const { return FVector(X - Bias, Y - Bias, Z - Bias); }
	constexpr FVector operator*(double Scale) const { return FVector(X * Scale, Y * Scale, Z * Scale); }
	FVector operator/(double Scale) const
	{
		const double RScale = 1.0 / Scale;
		return FVector(X * RScale, Y * RScale, Z * RScale);
	}
	constexpr FVector operator-() const { return FVector(-X, -Y, -Z); }
	friend constexpr FVector operator*(double Scale, const FVector& V) { return V * Scale; }

	FVector& operator+=(const FVector& V) { X += V.X; Y += V.Y; Z += V.Z; return *this; }
	FVector& operator-=(const FVector& V) { X -= V.X; Y -= V.Y; Z -= V.Z; return *this; }
	FVector& operator*=(const FVector& V) { X *= V.X; Y *= V.Y; Z *= V.Z; return *this; }
	FVector& operator/=(const FVector& V) { X /= V.X; Y /= V.Y; Z /= V.Z; return *this; }
	FVector& operator*=(double Scale) { X *= Scale; Y *= Scale; Z *= Scale; return *this; }
	FVector& operator/=(double Scale) { return *this = *this / Scale; }

	constexpr bool operator==(const FVector& V) const { return X == V.X && Y == V.Y && Z == V.Z; }
	constexpr bool operator!=(const FVector& V) const { return !(*this == V); }

	// Dot product.
	constexpr double operator|(const FVector& V) const { return X * V.X + Y * V.Y + Z * V.Z; }
	// Cross product.
	constexpr FVector operator^(const FVector& V) const
	{
		return FVector(Y * V.Z - Z * V.Y, Z * V.X - X * V.Z, X * V.Y - Y * V.X);
	}
	static constexpr double DotProduct(const FVector& A, const FVector& B) { return A | B; }
	static constexpr FVector CrossProduct(const FVector& A, const FVector& B) { return A ^ B; }

	// 0 reads X, 1 Y, any other index Z.
	double& operator[](int32 Index) { return Index == 0 ? X : (Index == 1 ? Y : Z); }
	double operator[](int32 Index) const { return Index == 0 ? X : (Index == 1 ? Y : Z); }

	// Lengths and distances.
	double Size() const { return FMath::Sqrt(SizeSquared()); }
	constexpr double SizeSquared() const { return X * X + Y * Y + Z * Z; }
	double Size2D() const { return FMath::Sqrt(SizeSquared2D()); }
	constexpr double SizeSquared2D() const { return X * X + Y * Y; }
	static double Dist(const FVector& V1, const FVector& V2) { return (V2 - V1).Size(); }
	static double Distance(const FVector& V1, const FVector& V2) { return Dist(V1, V2); }
	static constexpr double DistSquared(const FVector& V1, const FVector& V2) { return (V2 - V1).SizeSquared(); }
	static double Dist2D(const FVector& V1, const FVector& V2) { return (V2 - V1).Size2D(); }
	static double DistXY(const FVector& V1, const FVector& V2) { return Dist2D(V1, V2); }
	static constexpr double DistSquared2D(const FVector& V1, const FVector& V2) { return (V2 - V1).SizeSquared2D(); }
	static constexpr double DistSquaredXY(const FVector& V1, const FVector& V2) { return DistSquared2D(V1, V2); }

	// Unit vector; ResultIfZero when the squared length is below Tolerance; unchanged when it is exactly 1.
	FVector GetSafeNormal(double Tolerance = UE_SMALL_NUMBER, const FVector& ResultIfZero = ZeroVector) const
	{
		const double SquareSum = SizeSquared();
		if (SquareSum == 1.0)
		{
			return *this;
		}
		if (SquareSum < Tolerance)
		{
			return ResultIfZero;
		}
		return *this * FMath::InvSqrt(SquareSum);
	}
	// The same in the XY plane, with Z = 0.
	FVector GetSafeNormal2D(double Tolerance = UE_SMALL_NUMBER, const FVector& ResultIfZero = ZeroVector) const
	{
		const double SquareSum = SizeSquared2D();
		if (SquareSum == 1.0)
		{
			return FVector(X, Y, 0.0);
		}
		if (SquareSum < Tolerance)
		{
			return ResultIfZero;
		}
		const double Scale = FMath::InvSqrt(SquareSum);
		return FVector(X * Scale, Y * Scale, 0.0);
	}
	// Unit vector without a check for zero length.
	FVector GetUnsafeNormal() const { return *this * FMath::InvSqrt(SizeSquared()); }
	// Makes this a unit vector when its squared length is above Tolerance; false leaves it unchanged.
	bool Normalize(double Tolerance = UE_SMALL_NUMBER)
	{
		const double SquareSum = SizeSquared();
		if (SquareSum > Tolerance)
		{
			*this *= FMath::InvSqrt(SquareSum);
			return true;
		}
		return false;
	}

	// Tests.
	bool IsNearlyZero(double Tolerance = UE_KINDA_SMALL_NUMBER) const
	{
		return FMath::Abs(X) <= Tolerance && FMath::Abs(Y) <= Tolerance && FMath::Abs(Z) <= Tolerance;
	}
	constexpr bool IsZero() const { return X == 0.0 && Y == 0.0 && Z == 0.0; }
	bool IsNormalized() const { return FMath::Abs(1.0 - SizeSquared()) < UE_THRESH_VECTOR_NORMALIZED; }
	bool Equals(const FVector& V, double Tolerance = UE_KINDA_SMALL_NUMBER) const
	{
		return FMath::Abs(X - V.X) <= Tolerance && FMath::Abs(Y - V.Y) <= Tolerance && FMath::Abs(Z - V.Z) <= Tolerance;
	}

	// Components.
	FVector GetAbs() const { return FVector(FMath::Abs(X), FMath::Abs(Y), FMath::Abs(Z)); }
	double GetMax() const { return FMath::Max3(X, Y, Z); }
	double GetMin() const { return FMath::Min3(X, Y, Z); }
	double GetAbsMax() const { return FMath::Max3(FMath::Abs(X), FMath::Abs(Y), FMath::Abs(Z)); }
	double GetAbsMin() const { return FMath::Min3(FMath::Abs(X), FMath::Abs(Y), FMath::Abs(Z)); }
	FVector ComponentMax(const FVector& Other) const
	{
		return FVector(FMath::Max(X, Other.X), FMath::Max(Y, Other.Y), FMath::Max(Z, Other.Z));
	}
	FVector ComponentMin(const FVector& Other) const
	{
		return FVector(FMath::Min(X, Other.X), FMath::Min(Y, Other.Y), FMath::Min(Z, Other.Z));
	}

	// Clamping.
	// This vector shortened to MaxSize when longer; zero for a MaxSize below the kinda-small number.
	FVector GetClampedToMaxSize(double MaxSize) const
	{
		if (MaxSize < UE_KINDA_SMALL_NUMBER)
		{
			return FVector();
		}
		const double VSq = SizeSquared();
		if (VSq > FMath::Square(MaxSize))
		{
			return *this * (MaxSize * FMath::InvSqrt(VSq));
		}
		return *this;
	}
	// This vector with its length held in [Min, Max]; a zero vector stays zero.
	FVector GetClampedToSize(double Min, double Max) const
	{
		double VecSize = Size();
		const FVector VecDir = (VecSize > UE_SMALL_NUMBER) ? (*this / VecSize) : FVector();
		VecSize = FMath::Clamp(VecSize, Min, Max);
		return VecDir * VecSize;
	}
	// Each component held in [-Radius, Radius].
	FVector BoundToCube(double Radius) const
	{
		return FVector(FMath::Clamp(X, -Radius, Radius), FMath::Clamp(Y, -Radius, Radius), FMath::Clamp(Z, -Radius, Radius));
	}

	// Rotation.
	// This vector turned by AngleDeg degrees about the unit vector Axis.
	FVector RotateAngleAxis(double AngleDeg, const FVector& Axis) const
	{
		double S = 0.0;
		double C = 0.0;
		FMath::SinCos(&S, &C, FMath::DegreesToRadians(AngleDeg));
		const double XX = Axis.X * Axis.X;
		const double YY = Axis.Y * Axis.Y;
		const double ZZ = Axis.Z * Axis.Z;
		const double XY = Axis.X * Axis.Y;
		const double YZ = Axis.Y * Axis.Z;
		const double ZX = Axis.Z * Axis.X;
		const double XS = Axis.X * S;
		const double YS = Axis.Y * S;
		const double ZS = Axis.Z * S;
		const double OMC = 1.0 - C;
		return FVector(
			(OMC * XX + C) * X + (OMC * XY - ZS) * Y + (OMC * ZX + YS) * Z,
			(OMC * XY + ZS) * X + (OMC * YY + C) * Y + (OMC * YZ - XS) * Z,
			(OMC * ZX - YS) * X + (OMC * YZ + XS) * Y + (OMC * ZZ + C) * Z);
	}
	// The rotator that points X along this direction: Yaw = atan2(Y, X), Pitch from the XY plane, Roll 0.
	FRotator Rotation() const;
	FRotator ToOrientationRotator() const;
	// Angle in radians of the XY projection from +X, positive toward +Y.
	double HeadingAngle() const
	{
		const FVector PlaneDir = FVector(X, Y, 0.0).GetSafeNormal();
		const double Angle = FMath::Acos(PlaneDir.X);
		return PlaneDir.Y < 0.0 ? -Angle : Angle;
	}

	// Projections.
	// X and Y divided by Z, with Z = 1.
	FVector Projection() const
	{
		const double RZ = 1.0 / Z;
		return FVector(X * RZ, Y * RZ, 1.0);
	}
	// The part of this vector along A.
	FVector ProjectOnTo(const FVector& A) const { return A * ((*this | A) / (A | A)); }
	// The part of this vector along the unit vector Normal.
	FVector ProjectOnToNormal(const FVector& Normal) const { return Normal * (*this | Normal); }

	// "X=%3.3f Y=%3.3f Z=%3.3f".
	FString ToString() const { return FString::Printf(TEXT("X=%3.3f Y=%3.3f Z=%3.3f"), X, Y, Z); }
	// Reads the X=, Y= and Z= values of text like ToString's; false, with this zeroed, unless all three are there.
	bool InitFromString(const FString& InSourceString);
};

inline constexpr FVector FVector::ZeroVector(0.0, 0.0, 0.0);
inline constexpr FVector FVector::OneVector(1.0, 1.0, 1.0);
inline constexpr FVector FVector::UpVector(0.0, 0.0, 1.0);
inline constexpr FVector FVector::DownVector(0.0, 0.0, -1.0);
inline constexpr FVector FVector::ForwardVector(1.0, 0.0, 0.0);
inline constexpr FVector FVector::BackwardVector(-1.0, 0.0, 0.0);
inline constexpr FVector FVector::RightVector(0.0, 1.0, 0.0);
inline constexpr FVector FVector::LeftVector(0.0, -1.0, 0.0);
