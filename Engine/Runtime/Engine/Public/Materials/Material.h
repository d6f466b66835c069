#pragma once

#include "CoreMinimal.h"
#include "Materials/MaterialInterface.h"
#include "Material.generated.h"

// A material asset; the layer keeps no shader, only the asset's identity.
UCLASS()
class UMaterial : public UMaterialInterface
{
	GENERATED_BODY()

public:
	UMaterial(const FObjectInitializer& ObjectInitializer = FObjectInitializer::Get());
};
