#pragma once

#include "CoreMinimal.h"
#include "Components/SceneComponent.h"
#include "QIRNArsenalOwner.h"
#include "QIRNViewmodel.generated.h"

class UCameraComponent;
class UStaticMeshComponent;

// One first-person gun model. Points are in holder space: cm, X forward, Y right, Z up.
struct FQIRNViewmodelModel
{
	UStaticMeshComponent* Mesh = nullptr;
	FVector Muzzle = FVector(60, 8, -8);
	FVector Sight = FVector(30, 12, -8);
	bool bHasSight = false;
	// The holder's offset at full aim.
	FVector AdsOffset = FVector::ZeroVector;
};

// The soldier's gun in first person: one hidden mesh per model under a holder whose pose the
// soldier's frame animates (look sway, bob, sprint, aim, raise, reload, cycle, inspect, knife,
// throw), and the muzzle as a world point. It does not tick by itself. Game thread only.
UCLASS()
class UQIRNViewmodel : public USceneComponent
{
	GENERATED_BODY()

public:
	UQIRNViewmodel(const FObjectInitializer& ObjectInitializer = FObjectInitializer::Get());

	// Builds the holder and the models of QIRN/Data/viewmodels.json once.
	void Setup();
	// Shows the model of the gun, else of its model name, else of its holding kind.
	void SetWeapon(const FString& InGunId);
	void SetWeaponVisible(bool bVisible);
	// One frame of the pose: frame time, aim blend 0..1, speed in m/s, bob phase, the look input
	// and whether the soldier sprints.
	void TickViewmodel(float DeltaSeconds, float Ads, float Speed, float BobPhase, float LookYaw, float LookPitch, bool bSprinting);
	// Where the drawn muzzle appears, 80 cm ahead of the camera seen at Fov degrees; zero without a
	// camera.
	FVector GetMuzzleLocation(const UCameraComponent* ViewCamera, float Fov) const;

private:
	UPROPERTY(Transient)
	TObjectPtr<USceneComponent> Holder;

	UPROPERTY(Transient)
	TArray<TObjectPtr<UStaticMeshComponent>> MeshComps;

public:
	// By model id; ids ignore case.
	TMap<FString, FQIRNViewmodelModel> Models;
	FString GunId;
	FString CurrentModel;
	bool bWeaponVisible = true;
	double SwayX = 0.0;
	double SwayY = 0.0;
	float RaiseTime = 0.0f;
	float SprintBlend = 0.0f;
	// The kick and the reload, cycle, inspect, knife and throw timers the weapon set starts.
	FQIRNViewmodelPoses Poses;
	// Degrees; the camera draws first-person primitives with it.
	float ViewmodelFov = 70.0f;

private:
	void ShowCurrentModel();
};
