/*
 * Decides what the player looks through and answers where that camera is. UpdateCamera asks the
 * view target for a view and caches it, and the getters read the cache while it is valid.
 * SetViewTarget invalidates it, so until the next UpdateCamera the getters derive their answer
 * from the target's active camera, its eyes or the controller.
 */
#include "Camera/PlayerCameraManager.h"
#include "Camera/CameraComponent.h"
#include "GameFramework/Pawn.h"
#include "GameFramework/PlayerController.h"

APlayerCameraManager::APlayerCameraManager(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer) { bHidden = true; }

void APlayerCameraManager::SetViewTarget(AActor* NewViewTarget, FViewTargetTransitionParams TransitionParams)
{
	ViewTarget = NewViewTarget;
	ViewTargetTransition = TransitionParams;
	// The cached view belongs to the previous target and must not be reported for the new one.
	bCameraCacheValid = false;
}

// Falls back from the set target to the controller's pawn and then to the controller, so the
// result is null only when there is no PCOwner either.
AActor* APlayerCameraManager::GetViewTarget() const
{
	if (AActor* Target = ViewTarget.Get())
	{
		return Target;
	}
	if (PCOwner && PCOwner->GetPawn())
	{
		return PCOwner->GetPawn();
	}
	return PCOwner;
}

const UCameraComponent* APlayerCameraManager::FindViewCamera() const
{
	const AActor* Target = GetViewTarget();
	// The controller is only the last fallback of GetViewTarget, so it is not searched for
	// cameras.
	if (!Target || Target == PCOwner)
	{
		return nullptr;
	}
	TArray<UCameraComponent*> Cameras;
	Target->GetComponents(Cameras);
	for (const UCameraComponent* Camera : Cameras)
	{
		if (Camera->IsActive())
		{
			return Camera;
		}
	}
	return nullptr;
}

void APlayerCameraManager::UpdateCamera(float DeltaTime)
{
	AActor* Target = GetViewTarget();
	if (!Target)
	{
		return;
	}
	FMinimalViewInfo View;
	// Set before CalcCamera so that the defaults stand wherever the target leaves these fields
	// alone.
	View.FOV = DefaultFOV;
	View.FirstPersonFOV = DefaultFOV;
	Target->CalcCamera(DeltaTime, View);
	CameraCache = View;
	bCameraCacheValid = true;
}

void APlayerCameraManager::GetCameraViewPoint(FVector& OutCamLoc, FRotator& OutCamRot) const
{
	if (bCameraCacheValid)
	{
		OutCamLoc = CameraCache.Location;
		OutCamRot = CameraCache.Rotation;
		return;
	}
	const AActor* Target = GetViewTarget();
	const APawn* Pawn = Cast<APawn>(Target);
	const FRotator Control = PCOwner ? PCOwner->GetControlRotation() : GetActorRotation();
	if (const UCameraComponent* Camera = FindViewCamera())
	{
		OutCamLoc = Camera->GetComponentLocation();
		// A camera that follows the pawn's control rotation takes it from the pawn directly, but
		// only if the target is a pawn.
		OutCamRot = Camera->bUsePawnControlRotation && Pawn ? Pawn->GetViewRotation() : Camera->GetComponentRotation();
	}
	else if (Target && Target != PCOwner)
	{
		Target->GetActorEyesViewPoint(OutCamLoc, OutCamRot);
	}
	else
	{
		OutCamLoc = PCOwner ? PCOwner->GetActorLocation() : GetActorLocation();
		OutCamRot = Control;
	}
}

FVector APlayerCameraManager::GetCameraLocation() const
{
	FVector Location;
	FRotator Rotation;
	GetCameraViewPoint(Location, Rotation);
	return Location;
}

FRotator APlayerCameraManager::GetCameraRotation() const
{
	FVector Location;
	FRotator Rotation;
	GetCameraViewPoint(Location, Rotation);
	return Rotation;
}

float APlayerCameraManager::GetFOVAngle() const
{
	if (bCameraCacheValid)
	{
		return CameraCache.FOV;
	}
	const UCameraComponent* Camera = FindViewCamera();
	return Camera ? Camera->FieldOfView : DefaultFOV;
}
