#pragma once

#include "CoreMinimal.h"
#include "GameFramework/Actor.h"
#include "QIRNFxActor.generated.h"

class UDecalComponent;
class UMaterialInstanceDynamic;
class UMaterialInterface;
class UPointLightComponent;
class UStaticMesh;
class UStaticMeshComponent;

// What an effect is: it decides the easing of its scale and whether it animates at all.
enum class EQIRNFxKind : uint8
{
	MuzzleFlash,
	Tracer,
	Impact,
	FleshImpact,
	// Its scale eases with the square root of the time.
	Explosion,
	StunFlash,
	// Neither scales nor fades nor ends by itself.
	GrenadeBody,
};

// A short-lived visual effect: at most one glowing mesh and one point light, grown or shrunk and
// faded out over its lifetime, after which it destroys itself. Surface impacts also leave bullet
// holes, at most 60 in the whole process. Game thread only.
UCLASS(NotPlaceable)
class AQIRNFxActor : public AActor
{
	GENERATED_BODY()

public:
	AQIRNFxActor(const FObjectInitializer& ObjectInitializer = FObjectInitializer::Get());

	uint8 Kind = 0;
	float Lifetime = 0.1f;
	float Age = 0.0f;
	// The light's intensity at age 0.
	float LightIntensity = 0.0f;
	// The mesh's relative scale at age 0 and at the end of the lifetime.
	FVector StartScale = FVector::OneVector;
	FVector EndScale = FVector::OneVector;
	// The glow's colour and intensity as it was added.
	FLinearColor Color = FLinearColor(1, 1, 1, 1);
	float Intensity = 1.0f;

	UPROPERTY(Transient)
	TObjectPtr<UStaticMeshComponent> Mesh;
	UPROPERTY(Transient)
	TObjectPtr<UPointLightComponent> Light;
	UPROPERTY(Transient)
	TObjectPtr<UMaterialInstanceDynamic> Mid;

	void Tick(float DeltaSeconds) override;

	// The builders do nothing without a world or while it is torn down.
	static AQIRNFxActor* Spawn(UWorld* World, EQIRNFxKind InKind, const FVector& Location, const FRotator& Rotation, float InLifetime);
	// Nothing when bSkip (a suppressed gun).
	static void SpawnMuzzleFlash(UWorld* World, const FVector& Point, const FVector& Direction, bool bBig, bool bSkip);
	// A beam from a little ahead of From to To; nothing under 50 cm.
	static void SpawnTracer(UWorld* World, const FVector& From, const FVector& To);
	// A spark and a bullet hole on a surface, or a blood puff on a body.
	static void SpawnImpact(UWorld* World, const FVector& Point, const FVector& Normal, bool bFlesh);
	// A fireball with its light, and smoke.
	static void SpawnExplosion(UWorld* World, const FVector& Point, float Scale);
	static void SpawnStunFlash(UWorld* World, const FVector& Point);
	// The visible body of a projectile of the kind, which its owner moves and destroys.
	static AQIRNFxActor* SpawnGrenadeBody(UWorld* World, const FString& ProjectileKind, const FVector& Point);
	static void ClearBulletHoles();
	// Kicks the view of the world's local soldier when it is within 25 m of Point.
	static void ShakeNear(UWorld* World, const FVector& Point, float Strength);

	// The content's mesh or material of the name under the effects folder, through a
	// process-wide cache; null when the content has none.
	static UStaticMesh* LoadFxMesh(const FString& Name);
	static UMaterialInterface* LoadFxMaterial(const FString& Name);
	static void AddGlow(AQIRNFxActor* Actor, const FString& MeshName, const FLinearColor& InColor, float InIntensity, const FVector& InStartScale,
		const FVector& InEndScale);
	static void AddLight(AQIRNFxActor* Actor, const FLinearColor& InColor, float InIntensity, float Radius);

private:
	static TArray<TWeakObjectPtr<UDecalComponent>>& BulletHoles();
};
