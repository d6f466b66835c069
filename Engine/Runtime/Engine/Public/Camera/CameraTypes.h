#pragma once

#include "CoreMinimal.h"

// One view: where the camera stands and looks, its field of view (degrees) and, for primitives
// drawn in first person, their own field of view and scale.
struct FMinimalViewInfo
{
	FVector Location = FVector::ZeroVector;
	FRotator Rotation = FRotator::ZeroRotator;
	float FOV = 90.0f;
	float FirstPersonFOV = 90.0f;
	float FirstPersonScale = 1.0f;
	bool bUseFirstPersonParameters = false;
};
