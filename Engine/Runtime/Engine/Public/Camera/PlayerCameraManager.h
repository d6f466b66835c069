#pragma once

#include "CoreMinimal.h"
#include "Camera/CameraTypes.h"
#include "GameFramework/Actor.h"
#include "PlayerCameraManager.generated.h"

class APlayerController;

// A player's camera: the view of its controller's pawn, read when asked: an active camera
// component of the pawn (with the pawn's view rotation when the camera uses the control
// rotation), else the pawn's eyes and view rotation.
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

	// Asks the view target (the owner's pawn, else the owner) for its view and keeps it; the world
	// does this for every player at the end of its frame.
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

	FMinimalViewInfo CameraCache;
	bool bCameraCacheValid = false;
};
