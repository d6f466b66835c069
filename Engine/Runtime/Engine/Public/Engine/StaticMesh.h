#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "StaticMesh.generated.h"

// A mesh asset. The layer keeps no geometry: a mesh is known by its object path, and components
// drawing it record which one they draw.
UCLASS()
class UStaticMesh : public UObject
{
	GENERATED_BODY()

public:
	UStaticMesh(const FObjectInitializer& ObjectInitializer = FObjectInitializer::Get());
};
