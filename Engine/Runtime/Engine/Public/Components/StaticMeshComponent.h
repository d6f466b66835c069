/*
 * Ties one static mesh asset to a mesh component; the asset is replaced through SetStaticMesh.
 */
#pragma once

#include "CoreMinimal.h"
#include "Components/MeshComponent.h"
#include "StaticMeshComponent.generated.h"

class UStaticMesh;

UCLASS()
class UStaticMeshComponent : public UMeshComponent
{
	GENERATED_BODY()

public:
	UStaticMeshComponent(const FObjectInitializer& ObjectInitializer = FObjectInitializer::Get());

	// True when the mesh changed.
	bool SetStaticMesh(UStaticMesh* NewMesh);
	UStaticMesh* GetStaticMesh() const { return StaticMesh; }

private:
	// A UPROPERTY, so the garbage collector sees the reference.
	UPROPERTY()
	TObjectPtr<UStaticMesh> StaticMesh;
};
