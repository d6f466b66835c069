#pragma once

#include "CoreMinimal.h"
#include "Dom/JsonObject.h"
#include "GameFramework/Actor.h"
#include "QIRNPuppet.generated.h"

class UQIRNPuppetAnim;
class USkeletalMeshComponent;
class UStaticMesh;
class UStaticMeshComponent;

// The third-person body of another participant of a crossplay match: a skinned body animated by
// UQIRNPuppetAnim with a gun in its right hand. The match writes its pose state, calls ApplyPose
// every frame and the other operations on events; the puppet never ticks, takes no damage and
// has no collision. Game thread only.
UCLASS(NotPlaceable)
class AQIRNPuppet : public AActor
{
	GENERATED_BODY()

public:
	AQIRNPuppet(const FObjectInitializer& ObjectInitializer = FObjectInitializer::Get());

	UPROPERTY(VisibleAnywhere)
	TObjectPtr<USkeletalMeshComponent> Body;

	UPROPERTY(VisibleAnywhere)
	TObjectPtr<UStaticMeshComponent> Gun;

	// Holding kind of the shown gun ("pistol", "rifle", "launcher", ...); decides the hand stance.
	FString GunKind = TEXT("pistol");
	// The gun id whose mesh is shown (the kind when that id has no mesh).
	FString GunModel = TEXT("pistol");
	// Written by the match before ApplyPose: metres per second, and the aim pitch in radians.
	float Speed = 0.0f;
	bool bCrouched = false;
	bool bInAir = false;
	bool bAiming = true;
	float AimPitch = 0.0f;
	bool bDead = false;
	// Seconds dead, advanced by ApplyPose.
	float DeathTime = 0.0f;
	// The room's id of the player shown; -1 for bots and the killcam body.
	int32 RoomId = -1;
	// Seconds left of the flash of a hit, set by the match and counted down by ApplyPose.
	float HitFlash = 0.0f;
	// How long a hit flashes.
	static constexpr float HitFlashSeconds = 0.3f;

	// "guard", "rifle", "heavy" (any case) or anything else for the plain raider body; then the
	// mesh turn, the animation class and the gun again.
	void SetModel(const FString& Type);
	// Shows the gun Model (the Kind when empty or without a mesh) held in the Kind's stance. A
	// request equal to the last one (any case) does nothing, also when its meshes were missing.
	void SetGun(const FString& Kind, const FString& Model);
	// Moves the puppet (yaw in radians), hands its state to the animation and counts DeathTime
	// up and HitFlash down.
	void ApplyPose(const FVector& Position, float Yaw, float DeltaSeconds);
	void SetDead();
	void Revive();
	// The pistol shot pose for 0.18 s.
	void PlayFire();
	void SetHidden(bool bInHidden);
	FVector GetHeadLocation() const;
	FVector GetMuzzleLocation() const;

	// "/Game/QIRN/V150/Guns/SM_W_<Id>.SM_W_<Id>" with the id's first character upper-cased; null
	// when there is no such mesh.
	static UStaticMesh* LoadGunMesh(const FString& GunId);
	// The gun's transform relative to the hand socket for the settings' hand pose of the Kind's
	// stance, with a hand bone of HandScale in the body's space not scaling or shifting the gun.
	// False when the settings hold no hand pose for the stance.
	static bool GetGunTransformInHand(const TSharedPtr<FJsonObject>& Settings, const FString& Kind, const FVector& HandScale, FTransform& OutTransform);

private:
	void AttachGunToHand();
	UQIRNPuppetAnim* GetPuppetAnim() const;

	// The last gun request as asked, whether or not its meshes loaded.
	FString RequestedKind;
	FString RequestedModel;
	bool bHasGunRequest = false;
};
