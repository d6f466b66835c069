#pragma once

#include "CoreMinimal.h"

class AActor;

// The first-person viewmodel's pose timers (seconds) and kick, which the weapon set sets and the
// viewmodel's own update shows.
struct FQIRNViewmodelPoses
{
	// Raised by each shot's recoil kick, held at most 1.4.
	float Kick = 0.0f;
	float ReloadTime = 0.0f;
	float ReloadDuration = 1.0f;
	// Bolt or pump action.
	float CycleTime = 0.0f;
	float CycleDuration = 1.0f;
	float InspectTime = 0.0f;
	float MeleeTime = 0.0f;
	float MeleeDuration = 0.55f;
	float ThrowTime = 0.0f;
};

// What the weapon set and the effects need of the local soldier: where it looks from and to, its
// body, its view and its first-person viewmodel.
class IQIRNArsenalOwner
{
public:
	virtual ~IQIRNArsenalOwner() = default;

	// The soldier's actor: its world, and the actor the weapon set's own traces ignore.
	virtual AActor* GetArsenalActor() const = 0;
	// Where the camera stood at the last tick, in cm.
	virtual FVector GetEyeLocation() const = 0;
	// The unit vector of the view rotation.
	virtual FVector GetAimDirection() const = 0;
	// The feet, in cm.
	virtual FVector GetFootLocation() const = 0;
	// The first-person muzzle in the world, for the soldier's field of view and a 16:9 view.
	virtual FVector GetMuzzleLocation() const = 0;
	virtual void AddRecoil(float Up, float Side, float Recover) = 0;
	// Adds to the view kick the camera adds to the view, in radians.
	virtual void AddViewKick(float Pitch, float Yaw) = 0;
	// Moves the soldier along the horizontal part of Direction for Distance metres.
	virtual void StartLunge(const FVector& Direction, float Distance) = 0;
	// Shows the first-person model of the gun.
	virtual void SetViewmodelWeapon(const FString& GunId) = 0;
	virtual FQIRNViewmodelPoses& GetViewmodelPoses() = 0;
};
