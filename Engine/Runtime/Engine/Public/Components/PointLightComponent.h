#pragma once

#include "CoreMinimal.h"
#include "Components/SceneComponent.h"
#include "PointLightComponent.generated.h"

enum class ELightUnits : uint8
{
	Unitless,
	Candelas,
	Lumens,
};

// A light shining from a point in every direction; it records what a renderer would light with.
UCLASS()
class UPointLightComponent : public USceneComponent
{
	GENERATED_BODY()

public:
	UPointLightComponent(const FObjectInitializer& ObjectInitializer = FObjectInitializer::Get());

	void SetIntensity(float NewIntensity) { Intensity = NewIntensity; }
	float GetIntensity() const { return Intensity; }
	void SetIntensityUnits(ELightUnits NewUnits) { IntensityUnits = NewUnits; }
	ELightUnits GetIntensityUnits() const { return IntensityUnits; }
	// The colour is kept as 8-bit sRGB, converted from linear unless bSRGB says it is already.
	void SetLightColor(FLinearColor NewLightColor, bool bSRGB = true) { LightColor = NewLightColor.ToFColor(bSRGB); }
	FColor GetLightColor() const { return LightColor; }
	void SetAttenuationRadius(float NewRadius) { AttenuationRadius = NewRadius; }
	float GetAttenuationRadius() const { return AttenuationRadius; }
	void SetSourceRadius(float NewRadius) { SourceRadius = NewRadius; }
	float GetSourceRadius() const { return SourceRadius; }
	void SetCastShadows(bool bNewValue) { bCastShadows = bNewValue; }
	bool GetCastShadows() const { return bCastShadows; }

private:
	UPROPERTY()
	float Intensity = 5000.0f;
	UPROPERTY()
	float AttenuationRadius = 1000.0f;
	UPROPERTY()
	float SourceRadius = 0.0f;
	UPROPERTY()
	bool bCastShadows = true;

	FColor LightColor = FColor(255, 255, 255, 255);
	ELightUnits IntensityUnits = ELightUnits::Candelas;
};
