/*
 * Adds reach, source size and an intensity unit to the brightness and colour inherited from
 * ULightComponent; the setters store what they are given, unclamped.
 */
#pragma once

#include "CoreMinimal.h"
#include "Components/LightComponent.h"
#include "PointLightComponent.generated.h"

enum class ELightUnits : uint8
{
	Unitless,
	Candelas,
	Lumens,
};

// A light shining from a point in every direction, out to its attenuation radius.
UCLASS()
class UPointLightComponent : public ULightComponent
{
	GENERATED_BODY()

public:
	UPointLightComponent(const FObjectInitializer& ObjectInitializer = FObjectInitializer::Get());

	// Changes the unit without converting Intensity: the inherited default of 5000 candelas
	// becomes 5000 lumens, so set the matching intensity as well.
	void SetIntensityUnits(ELightUnits NewUnits) { IntensityUnits = NewUnits; }
	ELightUnits GetIntensityUnits() const { return IntensityUnits; }
	void SetAttenuationRadius(float NewRadius) { AttenuationRadius = NewRadius; }
	float GetAttenuationRadius() const { return AttenuationRadius; }
	void SetSourceRadius(float NewRadius) { SourceRadius = NewRadius; }
	float GetSourceRadius() const { return SourceRadius; }

private:
	UPROPERTY()
	float AttenuationRadius = 1000.0f;
	UPROPERTY()
	float SourceRadius = 0.0f;

	ELightUnits IntensityUnits = ELightUnits::Candelas;
};
