/*
 * Stores a capsule's radius and half height before scaling and hands out scaled values through
 * getters. The setters all go through InitCapsuleSize, so both dimensions are always set together.
 */
#pragma once

#include "CoreMinimal.h"
#include "Components/ShapeComponent.h"
#include "CapsuleComponent.generated.h"

// A capsule along the component's up axis; the half height includes the hemispheres.
UCLASS()
class UCapsuleComponent : public UShapeComponent
{
	GENERATED_BODY()

public:
	UCapsuleComponent(const FObjectInitializer& ObjectInitializer = FObjectInitializer::Get());

	void InitCapsuleSize(float InRadius, float InHalfHeight);
	void SetCapsuleSize(float InRadius, float InHalfHeight, bool bUpdateOverlaps = true) { InitCapsuleSize(InRadius, InHalfHeight); }
	// Passes the stored half height along: from the defaults, a radius of 30 asks for (30, 44). To
	// change both, SetCapsuleSize avoids an intermediate size.
	void SetCapsuleRadius(float InRadius, bool bUpdateOverlaps = true) { InitCapsuleSize(InRadius, CapsuleHalfHeight); }
	void SetCapsuleHalfHeight(float InHalfHeight, bool bUpdateOverlaps = true) { InitCapsuleSize(CapsuleRadius, InHalfHeight); }
	float GetUnscaledCapsuleRadius() const { return CapsuleRadius; }
	float GetUnscaledCapsuleHalfHeight() const { return CapsuleHalfHeight; }
	float GetScaledCapsuleRadius() const;
	float GetScaledCapsuleHalfHeight() const;
	void GetScaledCapsuleSize(float& OutRadius, float& OutHalfHeight) const
	{
		OutRadius = GetScaledCapsuleRadius();
		OutHalfHeight = GetScaledCapsuleHalfHeight();
	}

	FCollisionShape GetCollisionShape(float Inflation = 0.0f) const override;

protected:
	// With the default radius of 22, the straight part has half height 44 - 22 = 22, and the whole
	// capsule is 88 tall.
	UPROPERTY()
	float CapsuleHalfHeight = 44.0f;
	UPROPERTY()
	float CapsuleRadius = 22.0f;
};
