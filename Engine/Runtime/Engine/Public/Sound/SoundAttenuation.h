#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "SoundAttenuation.generated.h"

enum class EAttenuationDistanceModel : uint8
{
	Linear,
	Logarithmic,
	Inverse,
	LogReverse,
	NaturalSound,
	Custom
};

namespace EAttenuationShape
{
	enum Type : uint8
	{
		Sphere,
		Capsule,
		Box,
		Cone
	};
}

// How a sound fades and filters with distance from the listener. Distances are centimetres.
struct FSoundAttenuationSettings
{
	bool bAttenuate = true;
	bool bSpatialize = true;
	bool bAttenuateWithLPF = false;
	EAttenuationDistanceModel DistanceAlgorithm = EAttenuationDistanceModel::Linear;
	EAttenuationShape::Type AttenuationShape = EAttenuationShape::Sphere;
	// Volume at the end of the fall-off, for the NaturalSound model.
	float dBAttenuationAtMax = -60.0f;
	// X: the inner radius of a sphere.
	FVector AttenuationShapeExtents = FVector(400.0, 0.0, 0.0);
	float FalloffDistance = 3600.0f;
	float LPFRadiusMin = 3000.0f;
	float LPFRadiusMax = 6000.0f;
	float LPFFrequencyAtMin = 20000.0f;
	float LPFFrequencyAtMax = 20000.0f;
};

// A shared attenuation preset for sounds played at a location.
UCLASS()
class USoundAttenuation : public UObject
{
	GENERATED_BODY()

public:
	FSoundAttenuationSettings Attenuation;
};
