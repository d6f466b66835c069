#pragma once

#include "CoreMinimal.h"
#include "GameFramework/Pawn.h"
#include "QIRNArsenalOwner.h"
#include "WeaponTestPawn.generated.h"

// The local soldier as the weapon set and the effects see it: a pawn without collision, a settable
// eye and aim, and a record of what was asked of it.
UCLASS()
class AWeaponTestPawn : public APawn, public IQIRNArsenalOwner
{
	GENERATED_BODY()

public:
	AWeaponTestPawn(const FObjectInitializer& ObjectInitializer = FObjectInitializer::Get());

	AActor* GetArsenalActor() const override { return const_cast<AWeaponTestPawn*>(this); }
	FVector GetEyeLocation() const override { return Eye; }
	FVector GetAimDirection() const override { return Aim; }
	FVector GetFootLocation() const override { return Feet; }
	FVector GetMuzzleLocation() const override { return Eye + Aim * 30.0; }
	void AddRecoil(float Up, float Side, float Recover) override { Recoils.Add(FVector(Up, Side, Recover)); }
	void AddViewKick(float Pitch, float Yaw) override { ViewKicks.Add(FVector2D(Pitch, Yaw)); }
	void StartLunge(const FVector& Direction, float Distance) override { Lunges.Add(Direction * Distance); }
	void SetViewmodelWeapon(const FString& GunId) override { Models.Add(GunId); }
	FQIRNViewmodelPoses& GetViewmodelPoses() override { return Poses; }

	FVector Eye = FVector(0, 0, 160);
	FVector Aim = FVector(1, 0, 0);
	FVector Feet = FVector(0, 0, 0);
	// Up, side and recover of each recoil.
	TArray<FVector> Recoils;
	// Pitch and yaw of each view kick.
	TArray<FVector2D> ViewKicks;
	// Direction times metres of each lunge.
	TArray<FVector> Lunges;
	TArray<FString> Models;
	FQIRNViewmodelPoses Poses;
};
