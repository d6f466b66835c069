#pragma once

#include "CoreMinimal.h"
#include "GameFramework/Actor.h"
#include "QIRNGadget.generated.h"

class UDecalComponent;
class UMaterialInstanceDynamic;
class UMaterialInterface;
class UStaticMeshComponent;

// The body of a placed object of the match, built from unit primitives: a hovering drone, a
// standing sentry, a flag's ground ring with its pole, an air strike's ring, or a pickup's
// floating gun. It does not tick; the match moves and recolours it. Game thread only.
UCLASS(NotPlaceable)
class AQIRNGadget : public AActor
{
	GENERATED_BODY()

public:
	AQIRNGadget(const FObjectInitializer& ObjectInitializer = FObjectInitializer::Get());

	// The part that turns with the yaw: a drone's root, a sentry's turret pivot.
	UPROPERTY(Transient)
	TObjectPtr<USceneComponent> Head;
	// A drone's four rotor discs.
	UPROPERTY(Transient)
	TArray<TObjectPtr<UStaticMeshComponent>> Rotors;
	// The ground ring of a flag or strike marker, and its material.
	UPROPERTY(Transient)
	TObjectPtr<UDecalComponent> Ring;
	UPROPERTY(Transient)
	TObjectPtr<UMaterialInstanceDynamic> RingMid;
	// The glowing lamp of a drone or sentry.
	UPROPERTY(Transient)
	TObjectPtr<UMaterialInstanceDynamic> LampMid;

	// A drone (bDrone) or sentry, far below the level until placed; null without a world.
	static AQIRNGadget* SpawnDrone(UWorld* World, bool bDrone, bool bFriendly);
	// Places a drone or sentry: a sentry turns only its turret, a drone bobs by the platform clock
	// and spins its rotors by the time step. Yaw in radians. Nothing for anything but a gadget.
	static void SetPose(AActor* Gadget, bool bHover, const FVector& Location, float Yaw, float Spin, int32 Phase);
	static AQIRNGadget* SpawnFlagMarker(UWorld* World, const FVector& Point);
	// Sides: 1 this player's team, 2 another, anything else nobody's.
	static void SetFlagColors(AActor* Gadget, int32 OwnerSide, int32 CapturerSide, float Progress);
	static AQIRNGadget* SpawnStrikeMarker(UWorld* World, const FVector& Point);
	// Pulses the ring's opacity and size by the time in seconds.
	static void PulseRing(AActor* Gadget, float Time);
	// The gadget also when the gun has no mesh.
	static AQIRNGadget* SpawnGunPickup(UWorld* World, const FString& GunId, const FVector& Point);

private:
	static AQIRNGadget* SpawnAt(UWorld* World, const FVector& Location);
	static UMaterialInterface* LoadMaterial(const FString& Name);
	static UStaticMeshComponent* AddPart(AQIRNGadget* Gadget, USceneComponent* Parent, const FString& MeshName, UMaterialInterface* Material,
		const FVector& Location, const FRotator& Rotation, const FVector& Scale);
	static UMaterialInstanceDynamic* AddLampMaterial(AQIRNGadget* Gadget, UStaticMeshComponent* Part, const FLinearColor& Color);
	static void AddRing(AQIRNGadget* Gadget, float Radius, const FLinearColor& Color);
};
