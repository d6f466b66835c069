#pragma once

#include "CoreMinimal.h"
#include "Camera/CameraTypes.h"
#include "GameFramework/Actor.h"
#include "PlayerCameraManager.generated.h"

class APlayerController;

enum EViewTargetBlendFunction : int32
{
	VTBlend_Linear,
	VTBlend_Cubic,
	VTBlend_EaseIn,
	VTBlend_EaseOut,
	VTBlend_EaseInOut,
	VTBlend_PreBlended
};

// How a change of view target blends from the old view to the new one.
struct FViewTargetTransitionParams
{
	float BlendTime = 0.0f;
	EViewTargetBlendFunction BlendFunction = VTBlend_Cubic;
	float BlendExp = 2.0f;
	bool bLockOutgoing = false;
};

// A player's camera: the view of its view target (the controller's pawn unless another actor was
// made the target), read when asked: an active camera component of the target (with the pawn's
// view rotation when the camera uses the control rotation), else the target's eyes and view
// rotation.
UCLASS()
class APlayerCameraManager : public AActor
{
	GENERATED_BODY()

public:
	APlayerCameraManager(const FObjectInitializer& ObjectInitializer = FObjectInitializer::Get());

	UPROPERTY()
	TObjectPtr<APlayerController> PCOwner;

	UPROPERTY()
	float DefaultFOV = 90.0f;
	UPROPERTY()
	float ViewPitchMin = -89.9f;
	UPROPERTY()
	float ViewPitchMax = 89.9f;

	// The actor whose view the player sees from now on, until another is set or it goes; null
	// goes back to the owner's pawn. Headless, the change is immediate: the transition is kept
	// in ViewTargetTransition, not blended.
	void SetViewTarget(AActor* NewViewTarget, FViewTargetTransitionParams TransitionParams = FViewTargetTransitionParams());
	// The set target while it lives, else the owner's pawn, else the owner.
	AActor* GetViewTarget() const;
	FViewTargetTransitionParams ViewTargetTransition;

	// Asks the view target for its view and keeps it; the world does this for every player at the
	// end of its frame.
	void UpdateCamera(float DeltaTime);
	// The view kept by the last update.
	const FMinimalViewInfo& GetCameraCacheView() const { return CameraCache; }

	// The kept view once there is one, else the view target's as it stands.
	FVector GetCameraLocation() const;
	FRotator GetCameraRotation() const;
	// The active camera's field of view, else DefaultFOV.
	float GetFOVAngle() const;
	void GetCameraViewPoint(FVector& OutCamLoc, FRotator& OutCamRot) const;

private:
	const class UCameraComponent* FindViewCamera() const;

	TWeakObjectPtr<AActor> ViewTarget;
	FMinimalViewInfo CameraCache;
	bool bCameraCacheValid = false;
};
