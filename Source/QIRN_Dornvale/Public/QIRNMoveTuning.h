#pragma once

#include "CoreMinimal.h"

// The soldier's movement numbers: metres, metres per second, seconds and degrees. Each field is
// named after its key in the rules' "move" object, which overrides the built-in values one by one.
struct FQIRNMoveTuning
{
	float Walk = 6.0f;
	float Ads = 3.3f;
	float Crouch = 2.6f;
	float Sprint = 9.5f;
	float TacSprint = 11.5f;
	float TacTime = 3.0f;
	float TacRecharge = 6.0f;
	float AccelGround = 60.0f;
	float AccelAir = 12.0f;
	float Friction = 10.0f;
	float Jump = 4.2f;
	float SlideSpeed = 13.0f;
	float SlideTime = 0.9f;
	float RollSpeed = 10.5f;
	float RollTime = 0.55f;
	float DiveSpeed = 9.0f;
	float DiveUp = 3.2f;
	float DiveTime = 0.45f;
	float StandH = 1.8f;
	float CrouchH = 1.25f;
	float Eye = 1.62f;
	float CrouchDrop = 0.45f;
	float Fov = 90.0f;
	float AdsFov = 58.0f;
	float SprintFov = 8.0f;
};
