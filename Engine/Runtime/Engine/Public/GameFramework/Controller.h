#pragma once

#include "CoreMinimal.h"
#include "GameFramework/Actor.h"
#include "Controller.generated.h"

class APawn;
class APlayerState;

// An actor that possesses a pawn and holds the control rotation and the player state.
UCLASS(Abstract)
class AController : public AActor
{
	GENERATED_BODY()

public:
	AController(const FObjectInitializer& ObjectInitializer = FObjectInitializer::Get());

	UPROPERTY()
	TObjectPtr<APlayerState> PlayerState;

	// Takes control of the pawn (releasing the one it had and the pawn's former controller).
	void Possess(APawn* InPawn);
	void UnPossess();
	APawn* GetPawn() const { return Pawn; }
	template<class T>
	T* GetPawn() const
	{
		return Cast<T>(Pawn);
	}
	virtual void SetPawn(APawn* InPawn);
	template<class T>
	T* GetPlayerState() const
	{
		return Cast<T>(PlayerState);
	}

	virtual FRotator GetControlRotation() const { return ControlRotation; }
	virtual void SetControlRotation(const FRotator& NewRotation);
	// The pawn's eyes and view rotation, or the controller's place and rotation without a pawn.
	virtual void GetPlayerViewPoint(FVector& OutLocation, FRotator& OutRotation) const;
	void GetActorEyesViewPoint(FVector& OutLocation, FRotator& OutRotation) const override;

	// Move and look input are ignored while more calls asked for it than to stop.
	void SetIgnoreMoveInput(bool bNewMoveInput) { IgnoreMoveInput = FMath::Max(IgnoreMoveInput + (bNewMoveInput ? 1 : -1), 0); }
	void SetIgnoreLookInput(bool bNewLookInput) { IgnoreLookInput = FMath::Max(IgnoreLookInput + (bNewLookInput ? 1 : -1), 0); }
	bool IsMoveInputIgnored() const { return IgnoreMoveInput > 0; }
	bool IsLookInputIgnored() const { return IgnoreLookInput > 0; }

	virtual bool IsLocalController() const;
	bool IsLocalPlayerController() const;
	bool IsPlayerController() const;

	// Spawns the game mode's player state class as this controller's player state.
	virtual void InitPlayerState();

	void PostInitializeComponents() override;

	void GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const override;

protected:
	virtual void OnPossess(APawn* InPawn);
	virtual void OnUnPossess();
	void BeginPlay() override;
	void EndPlay(const EEndPlayReason::Type EndPlayReason) override;
	void Destroyed() override;

	UPROPERTY()
	FRotator ControlRotation;

private:
	UPROPERTY()
	TObjectPtr<APawn> Pawn;
	int32 IgnoreMoveInput = 0;
	int32 IgnoreLookInput = 0;
};
