/*
 * Stores the settings of a height fog and of its volumetric part; each setter writes one field and
 * neither clamps the value nor adjusts the others.
 */
#pragma once

#include "CoreMinimal.h"
#include "Components/SceneComponent.h"
#include "ExponentialHeightFogComponent.generated.h"

// Fog whose density falls off with height above the component; headless, its values are recorded.
UCLASS()
class UExponentialHeightFogComponent : public USceneComponent
{
	GENERATED_BODY()

public:
	UExponentialHeightFogComponent(const FObjectInitializer& ObjectInitializer = FObjectInitializer::Get());

	UPROPERTY()
	float FogDensity = 0.02f;
	UPROPERTY()
	float FogHeightFalloff = 0.2f;
	UPROPERTY()
	float StartDistance = 0.0f;
	UPROPERTY()
	float FogMaxOpacity = 1.0f;
	// Has no UPROPERTY, unlike the scalar settings, so property reflection does not list this
	// colour; code reaches it directly or through its setter.
	FLinearColor FogInscatteringColor = FLinearColor(0.447f, 0.638f, 1.0f, 1.0f);
	UPROPERTY()
	bool bEnableVolumetricFog = false;
	UPROPERTY()
	float VolumetricFogScatteringDistribution = 0.2f;
	UPROPERTY()
	float VolumetricFogExtinctionScale = 1.0f;
	FColor VolumetricFogAlbedo = FColor(255, 255, 255, 255);

	void SetFogDensity(float Value) { FogDensity = Value; }
	void SetFogHeightFalloff(float Value) { FogHeightFalloff = Value; }
	void SetStartDistance(float Value) { StartDistance = Value; }
	// Stored as given: 1.5 stays 1.5, so a caller that wants an opacity between 0 and 1 limits it
	// first.
	void SetFogMaxOpacity(float Value) { FogMaxOpacity = Value; }
	void SetFogInscatteringColor(FLinearColor Value) { FogInscatteringColor = Value; }
	// Changes only the switch; the scattering, extinction and albedo values keep what they hold
	// while it is off.
	void SetVolumetricFog(bool bNewValue) { bEnableVolumetricFog = bNewValue; }
	void SetVolumetricFogScatteringDistribution(float Value) { VolumetricFogScatteringDistribution = Value; }
	void SetVolumetricFogExtinctionScale(float Value) { VolumetricFogExtinctionScale = Value; }
	void SetVolumetricFogAlbedo(FColor Value) { VolumetricFogAlbedo = Value; }
};
