#pragma once

#include "CoreMinimal.h"
#include "Components/PrimitiveComponent.h"
#include "MeshComponent.generated.h"

class UMaterialInterface;

// A primitive drawn from a mesh asset; the layer keeps no geometry, so meshes have no collision shape.
UCLASS(Abstract)
class UMeshComponent : public UPrimitiveComponent
{
	GENERATED_BODY()

public:
	UMeshComponent(const FObjectInitializer& ObjectInitializer = FObjectInitializer::Get());

	// The material drawn in the element, in place of the mesh's own; null for the mesh's own.
	void SetMaterial(int32 ElementIndex, UMaterialInterface* Material);
	UMaterialInterface* GetMaterial(int32 ElementIndex) const;

	UPROPERTY()
	TArray<TObjectPtr<UMaterialInterface>> OverrideMaterials;
};
