#pragma once

#include "CoreMinimal.h"
#include "Components/SceneComponent.h"
#include "LightComponent.generated.h"

// A light; headless, it records what a renderer would light with. Lights placed in a level are
// stationary until told otherwise.
UCLASS(Abstract)
class ULightComponent : public USceneComponent
{
	GENERATED_BODY()

public:
	ULightComponent(const FObjectInitializer& ObjectInitializer = FObjectInitializer::Get());

	UPROPERTY()
	float Intensity = 5000.0f;
	UPROPERTY()
	float VolumetricScatteringIntensity = 1.0f;
	UPROPERTY()
	bool bCastShadows = true;
	UPROPERTY()
	bool bCastVolumetricShadow = false;

	void SetIntensity(float NewIntensity) { Intensity = NewIntensity; }
	float GetIntensity() const { return Intensity; }
	// The colour is kept as 8-bit sRGB, converted from linear unless bSRGB says it is already.
	void SetLightColor(FLinearColor NewLightColor, bool bSRGB = true) { LightColor = NewLightColor.ToFColor(bSRGB); }
	FColor GetLightColor() const { return LightColor; }
	void SetCastShadows(bool bNewValue) { bCastShadows = bNewValue; }
	bool GetCastShadows() const { return bCastShadows; }
	void SetCastVolumetricShadow(bool bNewValue) { bCastVolumetricShadow = bNewValue; }
	void SetVolumetricScatteringIntensity(float NewIntensity) { VolumetricScatteringIntensity = NewIntensity; }

private:
	FColor LightColor = FColor(255, 255, 255, 255);
};
