/*
 * Represents a placement as a quaternion, a translation and a per-axis scale, and maps points,
 * directions and rotations into and out of its space. Positions use all three parts, directions
 * leave out the translation, and the NoScale variants leave out the scale. The inverse paths run
 * the steps backwards and share one reciprocal helper that turns near-zero scales into 0, so a
 * flattened axis can't be recovered. Composition, inversion and relative transforms work on the
 * parts directly, without building a matrix. The rotation must be a unit quaternion, as nothing
 * here normalizes it.
 */
#pragma once

#include "CoreTypes.h"
#include "Math/UnrealMathUtility.h"
#include "Math/Vector.h"
#include "Math/Rotator.h"
#include "Math/Quat.h"
#include "Math/Matrix.h"

// Scale, then rotation, then translation. A * B applies A first, then B. Composition and Inverse are
// exact for uniform scales; negative scales get no special treatment.
struct FTransform
{
	static const FTransform Identity;

	constexpr FTransform() = default;
	explicit FTransform(const FVector& InTranslation) : Translation(InTranslation) {}
	explicit FTransform(const FQuat& InRotation) : Rotation(InRotation) {}
	// The angles are converted to a quaternion and not kept; Rotator() derives them again on each
	// call.
	explicit FTransform(const FRotator& InRotation) : Rotation(InRotation) {}
	FTransform(const FQuat& InRotation, const FVector& InTranslation, const FVector& InScale3D = FVector::OneVector)
		: Rotation(InRotation), Translation(InTranslation), Scale3D(InScale3D)
	{
	}
	FTransform(const FRotator& InRotation, const FVector& InTranslation, const FVector& InScale3D = FVector::OneVector)
		: Rotation(InRotation), Translation(InTranslation), Scale3D(InScale3D)
	{
	}

	// Refers to the stored member, so it reflects later SetRotation calls and must not outlive the
	// transform.
	const FQuat& GetRotation() const { return Rotation; }
	// Stored as given. Pass a unit quaternion, because the inverse methods negate X, Y and Z
	// without dividing by the squared length.
	void SetRotation(const FQuat& NewRotation) { Rotation = NewRotation; }
	FRotator Rotator() const { return Rotation.Rotator(); }
	const FVector& GetTranslation() const { return Translation; }
	void SetTranslation(const FVector& NewTranslation) { Translation = NewTranslation; }
	FVector GetLocation() const { return Translation; }
	void SetLocation(const FVector& Origin) { Translation = Origin; }
	const FVector& GetScale3D() const { return Scale3D; }
	void SetScale3D(const FVector& NewScale3D) { Scale3D = NewScale3D; }

	// With scale 2, yaw 90 and translation (10, 0, 0), the point (1, 0, 0) scales to (2, 0, 0),
	// turns to (0, 2, 0) and lands at (10, 2, 0).
	FVector TransformPosition(const FVector& V) const { return Rotation.RotateVector(Scale3D * V) + Translation; }
	FVector TransformPositionNoScale(const FVector& V) const { return Rotation.RotateVector(V) + Translation; }
	FVector TransformVector(const FVector& V) const { return Rotation.RotateVector(Scale3D * V); }
	FVector TransformVectorNoScale(const FVector& V) const { return Rotation.RotateVector(V); }
	// The inverses; a scale component near zero maps to 0.
	FVector InverseTransformPosition(const FVector& V) const
	{
		// Undoes the steps in reverse order: (10, 2, 0) from the example above becomes (0, 2, 0),
		// then (2, 0, 0), then (1, 0, 0). Scaling has to come last, since the scale belongs to the
		// local axes.
		return Rotation.UnrotateVector(V - Translation) * GetSafeScaleReciprocal(Scale3D);
	}
	FVector InverseTransformPositionNoScale(const FVector& V) const { return Rotation.UnrotateVector(V - Translation); }
	FVector InverseTransformVector(const FVector& V) const { return Rotation.UnrotateVector(V) * GetSafeScaleReciprocal(Scale3D); }
	FVector InverseTransformVectorNoScale(const FVector& V) const { return Rotation.UnrotateVector(V); }
	// Q in this transform's space, expressed in the outer space.
	FQuat TransformRotation(const FQuat& Q) const { return Rotation * Q; }
	FQuat InverseTransformRotation(const FQuat& Q) const { return Rotation.Inverse() * Q; }

	// This transform, then Other.
	FTransform operator*(const FTransform& Other) const
	{
		// Other.Rotation stands on the left because a quaternion product applies its right operand
		// first. This translation is a point in Other's space, so it goes through Other's full
		// mapping: (1, 0, 0) under scale 2 and translation (0, 0, 5) becomes (2, 0, 5).
		// Multiplying the scales ignores the rotation between them, which is why uniform scales
		// are needed for an exact result.
		return FTransform(Other.Rotation * Rotation, Other.Rotation.RotateVector(Other.Scale3D * Translation) + Other.Translation,
			Scale3D * Other.Scale3D);
	}
	FTransform& operator*=(const FTransform& Other) { return *this = *this * Other; }
	// The transform that undoes this one; a scale component near zero inverts to 0.
	FTransform Inverse() const
	{
		const FQuat InvRotation = Rotation.Inverse();
		const FVector InvScale3D = GetSafeScaleReciprocal(Scale3D);
		// Solving P = R(S * V) + T for V leaves this constant term. With scale 2, no rotation and
		// translation (10, 0, 0) it is (-5, 0, 0), so 12 on X maps to 6 - 5 = 1.
		const FVector InvTranslation = InvRotation.RotateVector(InvScale3D * -Translation);
		return FTransform(InvRotation, InvTranslation, InvScale3D);
	}
	// This transform expressed in Other's space: Result * Other == *this.
	FTransform GetRelativeTransform(const FTransform& Other) const
	{
		const FVector SafeRecipScale3D = GetSafeScaleReciprocal(Other.Scale3D);
		const FQuat InverseRotation = Other.Rotation.Inverse();
		// The translation is unrotated before it is unscaled, as in InverseTransformPosition.
		// Multiplying by Other.Inverse() instead would scale first and give another translation
		// when Other has a rotation and a non-uniform scale. Where a scale component of Other is
		// near zero, the product can't restore this transform.
		return FTransform(InverseRotation * Rotation, InverseRotation.RotateVector(Translation - Other.Translation) * SafeRecipScale3D,
			Scale3D * SafeRecipScale3D);
	}

	FMatrix ToMatrixWithScale() const;
	FMatrix ToMatrixNoScale() const;

	bool Equals(const FTransform& Other, double Tolerance = UE_KINDA_SMALL_NUMBER) const
	{
		// One Tolerance serves quaternion components, distances and scale factors alike. Rotations
		// of opposite sign still match, because FQuat::Equals accepts both Q and -Q.
		return Rotation.Equals(Other.Rotation, Tolerance) && Translation.Equals(Other.Translation, Tolerance)
			&& Scale3D.Equals(Other.Scale3D, Tolerance);
	}

	// The rotated axis (unit length); GetScaledAxis includes the scale. Zero for EAxis::None.
	FVector GetUnitAxis(EAxis::Type InAxis) const { return TransformVectorNoScale(AxisVector(InAxis)); }
	// The length is the magnitude of that axis's scale, and a negative scale flips the direction.
	FVector GetScaledAxis(EAxis::Type InAxis) const { return TransformVector(AxisVector(InAxis)); }

	// 1 / S per component, 0 where |S| is at most Tolerance.
	static FVector GetSafeScaleReciprocal(const FVector& InScale, double Tolerance = UE_SMALL_NUMBER)
	{
		// For example, (2, 0, -4) gives (0.5, 0, -0.25); the sign is kept because only the test
		// uses the absolute value.
		return FVector(
			FMath::Abs(InScale.X) <= Tolerance ? 0.0 : 1.0 / InScale.X,
			FMath::Abs(InScale.Y) <= Tolerance ? 0.0 : 1.0 / InScale.Y,
			FMath::Abs(InScale.Z) <= Tolerance ? 0.0 : 1.0 / InScale.Z);
	}

private:
	static FVector AxisVector(EAxis::Type InAxis)
	{
		switch (InAxis)
		{
		case EAxis::X:
			return FVector(1.0, 0.0, 0.0);
		case EAxis::Y:
			return FVector(0.0, 1.0, 0.0);
		case EAxis::Z:
			return FVector(0.0, 0.0, 1.0);
		default:
			return FVector();
		}
	}

	FQuat Rotation;
	FVector Translation;
	// Must start at one: a zero scale would collapse every transformed position onto the
	// translation.
	FVector Scale3D = FVector::OneVector;
};

inline constexpr FTransform FTransform::Identity{};
