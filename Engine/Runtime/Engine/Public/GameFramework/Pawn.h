/*
 * Base actor that a controller drives, holding pointers to that controller and to the player
 * state. Movement input gathers in a pending vector until the movement component consumes it, and
 * the last input vector is kept apart from it. Aim queries go through the virtual GetViewRotation,
 * so overriding that one method changes the base aim as well.
 */
#pragma once

#include "CoreMinimal.h"
#include "GameFramework/Actor.h"
#include "Pawn.generated.h"

class AController;
class APlayerController;
class APlayerState;
class UPawnMovementComponent;

// An actor a controller can possess: it gathers movement input and looks along the control rotation.
UCLASS()
class APawn : public AActor
{
	GENERATED_BODY()

public:
	APawn(const FObjectInitializer& ObjectInitializer = FObjectInitializer::Get());

	UPROPERTY()
	float BaseEyeHeight = 64.0f;

	// Whether the pawn is to turn with its controller's rotation.
	UPROPERTY()
	bool bUseControllerRotationPitch = false;
	UPROPERTY()
	bool bUseControllerRotationYaw = true;
	UPROPERTY()
	bool bUseControllerRotationRoll = false;

	UPROPERTY()
	TSubclassOf<AController> AIControllerClass;

	UPROPERTY()
	TObjectPtr<AController> Controller;

	AController* GetController() const { return Controller; }
	// Null without a controller, and also when the controller is not a T.
	template<class T>
	T* GetController() const
	{
		return Cast<T>(Controller);
	}
	APlayerState* GetPlayerState() const { return PlayerState; }
	template<class T>
	T* GetPlayerState() const
	{
		return Cast<T>(PlayerState);
	}
	void SetPlayerState(APlayerState* NewPlayerState);

	bool IsLocallyControlled() const;
	bool IsPlayerControlled() const;
	bool IsControlled() const { return Controller != nullptr; }
	APlayerController* GetLocalViewingPlayerController() const;

	virtual void PossessedBy(AController* NewController);
	virtual void UnPossessed();
	virtual void Restart() {}
	// Restart is reached from here by default, so an override that leaves out the base call skips
	// it.
	virtual void PawnClientRestart() { Restart(); }

	// The controller's rotation, or the actor's without one.
	virtual FRotator GetViewRotation() const;
	FRotator GetControlRotation() const;
	FRotator GetBaseAimRotation() const { return GetViewRotation(); }
	// The offset runs along world Z whatever the actor's rotation: with the default eye height of
	// 64, a pawn at Z 100 is viewed from Z 164.
	FVector GetPawnViewLocation() const { return GetActorLocation() + FVector(0.0, 0.0, BaseEyeHeight); }
	void GetActorEyesViewPoint(FVector& OutLocation, FRotator& OutRotation) const override;
	// The movement component's velocity.
	FVector GetVelocity() const override;

	// Movement input this frame, consumed by the movement component.
	virtual void AddMovementInput(FVector WorldDirection, float ScaleValue = 1.0f, bool bForce = false);
	FVector GetPendingMovementInputVector() const { return ControlInputVector; }
	FVector GetLastMovementInputVector() const { return LastControlInputVector; }
	FVector ConsumeMovementInputVector();
	virtual void AddControllerYawInput(float Val);
	virtual void AddControllerPitchInput(float Val);
	virtual void AddControllerRollInput(float Val);

	virtual UPawnMovementComponent* GetMovementComponent() const;

	// The controller argument is ignored: one flag serves the whole pawn, so disabling input for
	// one controller disables it for all, and any EnableInput call undoes it.
	void DisableInput(APlayerController* PlayerController) { bInputEnabled = false; }
	void EnableInput(APlayerController* PlayerController) { bInputEnabled = true; }
	bool InputEnabled() const { return bInputEnabled; }

	// Spawns AIControllerClass (when set) and lets it possess the pawn.
	void SpawnDefaultController();

	void GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const override;
	void PostNetReceive() override;

protected:
	void EndPlay(const EEndPlayReason::Type EndPlayReason) override;
	void Destroyed() override;

private:
	UPROPERTY()
	TObjectPtr<APlayerState> PlayerState;

	FVector ControlInputVector;
	FVector LastControlInputVector;
	bool bInputEnabled = true;
};
