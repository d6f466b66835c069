#pragma once

#include "CoreMinimal.h"
#include "Components/SceneComponent.h"
#include "Engine/TimerHandle.h"
#include "DecalComponent.generated.h"

class UMaterialInterface;

// A material projected onto surfaces within a box along the component's X axis. With a life span
// it destroys itself when that much world time has passed.
UCLASS()
class UDecalComponent : public USceneComponent
{
	GENERATED_BODY()

public:
	UDecalComponent(const FObjectInitializer& ObjectInitializer = FObjectInitializer::Get());

	// Half the box: depth along X, then the projection's width and height.
	UPROPERTY()
	FVector DecalSize;

	void SetDecalMaterial(UMaterialInterface* NewDecalMaterial) { DecalMaterial = NewDecalMaterial; }
	UMaterialInterface* GetDecalMaterial() const { return DecalMaterial; }
	void SetFadeScreenSize(float NewFadeScreenSize) { FadeScreenSize = NewFadeScreenSize; }
	float GetFadeScreenSize() const { return FadeScreenSize; }

	// Destroys the component LifeSpan seconds of world time from now; 0 or less keeps it.
	void SetLifeSpan(float LifeSpan);
	float GetLifeSpan() const { return LifeSpanSeconds; }

	void DestroyComponent(bool bPromoteChildren = false) override;

private:
	UPROPERTY()
	TObjectPtr<UMaterialInterface> DecalMaterial;
	UPROPERTY()
	float FadeScreenSize = 0.01f;

	float LifeSpanSeconds = 0.0f;
	FTimerHandle LifeSpanTimer;
};
