/*
 * Gives a component a spherical collision shape, keeping the radius unscaled and describing the
 * sphere through GetCollisionShape.
 */
#pragma once

#include "CoreMinimal.h"
#include "Components/ShapeComponent.h"
#include "SphereComponent.generated.h"

UCLASS()
class USphereComponent : public UShapeComponent
{
	GENERATED_BODY()

public:
	USphereComponent(const FObjectInitializer& ObjectInitializer = FObjectInitializer::Get());

	void InitSphereRadius(float InSphereRadius) { SphereRadius = InSphereRadius; }
	void SetSphereRadius(float InSphereRadius, bool bUpdateOverlaps = true) { SphereRadius = InSphereRadius; }
	/* The radius as set, whatever the component's scale: after SetSphereRadius(50) it is 50 even
	   at scale 2. */
	float GetUnscaledSphereRadius() const { return SphereRadius; }
	float GetScaledSphereRadius() const;

	FCollisionShape GetCollisionShape(float Inflation = 0.0f) const override;

protected:
	UPROPERTY()
	float SphereRadius = 32.0f;
};
