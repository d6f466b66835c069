#pragma once

#include "CoreMinimal.h"
#include "Camera/CameraTypes.h"
#include "Components/SceneComponent.h"
#include "CameraComponent.generated.h"

// A view point; an active camera of a view target supplies the player's view.
UCLASS()
class UCameraComponent : public USceneComponent
{
	GENERATED_BODY()

public:
	UCameraComponent(const FObjectInitializer& ObjectInitializer = FObjectInitializer::Get());

	// Horizontal field of view in degrees.
	UPROPERTY()
	float FieldOfView = 90.0f;

	UPROPERTY()
	bool bUsePawnControlRotation = false;

	// Headless, recorded only: a renderer would letterbox the view to the camera's aspect ratio.
	UPROPERTY()
	bool bConstrainAspectRatio = false;

	// Primitives drawn in first person use their own field of view and scale.
	UPROPERTY()
	bool bEnableFirstPersonFieldOfView = false;
	UPROPERTY()
	bool bEnableFirstPersonScale = false;
	UPROPERTY()
	float FirstPersonFieldOfView = 90.0f;
	UPROPERTY()
	float FirstPersonScale = 1.0f;

	void SetFieldOfView(float InFieldOfView) { FieldOfView = InFieldOfView; }
	void SetConstraintAspectRatio(bool bInConstrainAspectRatio) { bConstrainAspectRatio = bInConstrainAspectRatio; }
	void SetFirstPersonFieldOfView(float InFieldOfView) { FirstPersonFieldOfView = InFieldOfView; }

	// The camera's world place, its field of view and its first-person values.
	virtual void GetCameraView(float DeltaTime, FMinimalViewInfo& DesiredView);
};
