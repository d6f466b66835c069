/*
 * Stores a box size before scaling and derives the scaled one on request, so a changed component
 * scale needs no update here.
 */
#pragma once

#include "CoreMinimal.h"
#include "Components/ShapeComponent.h"
#include "BoxComponent.generated.h"

UCLASS()
class UBoxComponent : public UShapeComponent
{
	GENERATED_BODY()

public:
	UBoxComponent(const FObjectInitializer& ObjectInitializer = FObjectInitializer::Get());

	void SetBoxExtent(FVector InBoxExtent, bool bUpdateOverlaps = true) { BoxExtent = InBoxExtent; }
	FVector GetUnscaledBoxExtent() const { return BoxExtent; }
	/* Per axis: (10, 20, 30) at scale (2, 1, 1) gives (20, 20, 30). */
	FVector GetScaledBoxExtent() const { return BoxExtent * GetComponentScale(); }

	FCollisionShape GetCollisionShape(float Inflation = 0.0f) const override;

protected:
	UPROPERTY()
	FVector BoxExtent;
};
