/*
 * Builds short-lived visual effects in code: flashes, tracers, impacts, explosions and grenade
 * bodies. A static Spawn method creates an actor with a kind and a lifetime, then AddGlow and
 * AddLight hang a mesh and a light on it and store their starting values. From then on the actor's
 * own Tick scales, fades and finally destroys it, except for grenade bodies, which it leaves
 * alone. Bullet holes are separate decals held in one shared list with an upper limit. A failed
 * spawn gives null, which AddGlow and AddLight accept, so most callers pass the result straight
 * on.
 */
#include "QIRNFxActor.h"

#include "Components/DecalComponent.h"
#include "Components/PointLightComponent.h"
#include "Components/StaticMeshComponent.h"
#include "Engine/StaticMesh.h"
#include "Engine/World.h"
#include "GameFramework/Pawn.h"
#include "GameFramework/PlayerController.h"
#include "Kismet/GameplayStatics.h"
#include "Materials/MaterialInstanceDynamic.h"
#include "Materials/MaterialInterface.h"
#include "Math/RotationMatrix.h"
#include "QIRNArsenalOwner.h"
#include "UObject/UObjectGlobals.h"

namespace
{
	constexpr int32 MaxBulletHoles = 60;
	// In seconds; the decal removes itself after this time.
	constexpr float BulletHoleLife = 25.0f;
	// In metres, since ShakeNear divides the engine's centimetres by 100.
	constexpr float ShakeRange = 25.0f;

	// Colours of the builders, linear.
	const FLinearColor FlashGlow(1.0f, 0.72f, 0.38f, 1.0f);
	const FLinearColor FlashLight(1.0f, 0.75f, 0.45f, 1.0f);
	const FLinearColor TracerGlow(1.0f, 0.85f, 0.55f, 1.0f);
	const FLinearColor SparkGlow(1.0f, 0.8f, 0.5f, 1.0f);
	const FLinearColor BloodGlow(0.35f, 0.02f, 0.01f, 1.0f);
	const FLinearColor FireGlow(1.0f, 0.55f, 0.2f, 1.0f);
	const FLinearColor FireLight(1.0f, 0.6f, 0.3f, 1.0f);
	const FLinearColor SmokeGlow(0.08f, 0.07f, 0.06f, 1.0f);
	const FLinearColor StunGlow(0.85f, 0.9f, 1.0f, 1.0f);

	FString FxPath(const FString& Name)
	{
		return FString::Printf(TEXT("/Game/QIRN/V150/FX/%s.%s"), *Name, *Name);
	}

	// The asset of the name from the cache while it lives and is of the class, else loaded again
	// (a failed load is tried again next time).
	template<class T>
	T* LoadCached(TMap<FString, TWeakObjectPtr<UObject>>& Cache, const FString& Name)
	{
		const FString Key = Name.ToLower();
		// The cache holds weak pointers and so does not keep assets in memory; one that was
		// garbage collected reads as null here and is loaded again.
		if (const TWeakObjectPtr<UObject>* Found = Cache.Find(Key))
		{
			if (T* Object = Cast<T>(Found->Get()))
			{
				return Object;
			}
		}
		T* Loaded = LoadObject<T>(nullptr, *FxPath(Name));
		Cache.Add(Key, Loaded);
		return Loaded;
	}

	// Maps 0 to 32767 onto 0 to 1, so 16383 gives about 0.5.
	float Unit(int32 Random)
	{
		return static_cast<float>(Random) / 32767.0f;
	}
}

AQIRNFxActor::AQIRNFxActor(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer)
{
	// Glow meshes and lights attach to this root, so they follow the actor's place and rotation.
	SetRootComponent(CreateDefaultSubobject<USceneComponent>(TEXT("Root")));
	PrimaryActorTick.bCanEverTick = true;
	SetCanBeDamaged(false);
}

AQIRNFxActor* AQIRNFxActor::Spawn(UWorld* World, EQIRNFxKind InKind, const FVector& Location, const FRotator& Rotation, float InLifetime)
{
	// Effects can still be asked for while a world shuts down; spawning is refused then, and
	// callers must expect null.
	if (!World || World->bIsTearingDown)
	{
		return nullptr;
	}
	FActorSpawnParameters Parameters;
	// Effects often start right at a wall or inside a body, where a collision check could refuse
	// the spawn.
	Parameters.SpawnCollisionHandlingOverride = ESpawnActorCollisionHandlingMethod::AlwaysSpawn;
	Parameters.ObjectFlags |= RF_Transient;
	AQIRNFxActor* Actor = World->SpawnActor<AQIRNFxActor>(Location, Rotation, Parameters);
	if (Actor)
	{
		Actor->Lifetime = InLifetime;
		Actor->Kind = static_cast<uint8>(InKind);
	}
	return Actor;
}

UStaticMesh* AQIRNFxActor::LoadFxMesh(const FString& Name)
{
	// Meshes and materials have separate maps, so assets of the same name but different class do
	// not replace each other's entry.
	static TMap<FString, TWeakObjectPtr<UObject>> Meshes;
	return LoadCached<UStaticMesh>(Meshes, Name);
}

UMaterialInterface* AQIRNFxActor::LoadFxMaterial(const FString& Name)
{
	static TMap<FString, TWeakObjectPtr<UObject>> Materials;
	return LoadCached<UMaterialInterface>(Materials, Name);
}

// Adds a mesh that Tick grows or shrinks from the start scale to the end scale. An actor has room
// for one glow: a second call would replace the stored pointers and leave the first mesh without
// animation.
void AQIRNFxActor::AddGlow(AQIRNFxActor* Actor, const FString& MeshName, const FLinearColor& InColor, float InIntensity, const FVector& InStartScale,
	const FVector& InEndScale)
{
	if (!Actor)
	{
		return;
	}
	UStaticMesh* GlowMesh = LoadFxMesh(MeshName);
	UMaterialInterface* Additive = LoadFxMaterial(TEXT("M_QIRN_FxAdd"));
	// Without its assets the actor stays invisible, but Tick still ends it on time.
	if (!GlowMesh || !Additive)
	{
		return;
	}
	UStaticMeshComponent* Component = NewObject<UStaticMeshComponent>(Actor, UStaticMeshComponent::StaticClass());
	Component->SetStaticMesh(GlowMesh);
	// The mesh is only for show and must not stop bullets or pawns.
	Component->SetCollisionEnabled(ECollisionEnabled::NoCollision);
	Component->SetCastShadow(false);
	Component->bReceivesDecals = false;
	Component->SetupAttachment(Actor->GetRootComponent());
	Actor->AddInstanceComponent(Component);
	Component->RegisterComponent();

	// Each actor gets its own material instance, so fading one effect leaves the shared material
	// and other effects unchanged.
	UMaterialInstanceDynamic* Instance = UMaterialInstanceDynamic::Create(Additive, Actor);
	Instance->SetVectorParameterValue(FName(TEXT("Color")), InColor);
	Instance->SetScalarParameterValue(FName(TEXT("Intensity")), InIntensity);
	Instance->SetScalarParameterValue(FName(TEXT("Opacity")), 1.0f);
	Component->SetMaterial(0, Instance);
	Component->SetRelativeScale3D(InStartScale);

	Actor->Mesh = Component;
	Actor->Mid = Instance;
	Actor->Intensity = InIntensity;
	Actor->Color = InColor;
	Actor->StartScale = InStartScale;
	Actor->EndScale = InEndScale;
}

void AQIRNFxActor::AddLight(AQIRNFxActor* Actor, const FLinearColor& InColor, float InIntensity, float Radius)
{
	if (!Actor)
	{
		return;
	}
	UPointLightComponent* Component = NewObject<UPointLightComponent>(Actor, UPointLightComponent::StaticClass());
	Component->SetupAttachment(Actor->GetRootComponent());
	// The numbers passed in are meant as plain strengths, not as candelas or lumens.
	Component->SetIntensityUnits(ELightUnits::Unitless);
	Component->SetIntensity(InIntensity);
	Component->SetLightColor(InColor, true);
	Component->SetAttenuationRadius(Radius);
	Component->SetCastShadows(false);
	Component->SetSourceRadius(4.0f);
	Actor->AddInstanceComponent(Component);
	Component->RegisterComponent();
	Actor->Light = Component;
	// Kept as the full strength, because Tick computes each dimmed value from it and not from the
	// previous one.
	Actor->LightIntensity = InIntensity;
}

void AQIRNFxActor::SpawnMuzzleFlash(UWorld* World, const FVector& Point, const FVector& Direction, bool bBig, bool bSkip)
{
	if (bSkip)
	{
		return;
	}
	AQIRNFxActor* Actor = Spawn(World, EQIRNFxKind::MuzzleFlash, Point, Direction.Rotation(), 0.06f);
	if (bBig)
	{
		// The big flash is the small one times 1.6: 0.16 becomes 0.256 and 0.1 becomes 0.16. X is
		// the longest side because the actor's X axis points along the shot.
		AddGlow(Actor, TEXT("SM_FxSphere"), FlashGlow, 18.0f, FVector(0.256, 0.16, 0.16), FVector(0.384, 0.224, 0.224));
		AddLight(Actor, FlashLight, 60.0f, 900.0f);
	}
	else
	{
		AddGlow(Actor, TEXT("SM_FxSphere"), FlashGlow, 18.0f, FVector(0.16, 0.1, 0.1), FVector(0.24, 0.14, 0.14));
		AddLight(Actor, FlashLight, 35.0f, 650.0f);
	}
}

void AQIRNFxActor::SpawnTracer(UWorld* World, const FVector& From, const FVector& To)
{
	const double Length = FVector::Dist(From, To);
	// Very short shots get no beam, and the division below is never by zero.
	if (Length < 50.0)
	{
		return;
	}
	const FVector Direction = (To - From) / Length;
	// The beam starts a little way ahead of From, by 30 percent of the distance but at most 150
	// units. A shot of 200 units starts at 60; one of 1000 starts at 150 and leaves a beam of 850,
	// which is a Z scale of 8.5.
	const FVector Start = From + Direction * FMath::Min(0.3 * Length, 150.0);
	// The cylinder's long axis is Z, so Z and not the usual X is turned along the shot.
	const FRotator Rotation = FRotationMatrix::MakeFromZ(Direction).Rotator();
	AQIRNFxActor* Actor = Spawn(World, EQIRNFxKind::Tracer, (Start + To) * 0.5, Rotation, 0.07f);
	// The cylinder is 100 units long: the beam keeps its length and thins.
	const double Beam = FVector::Dist(Start, To) * 0.01;
	AddGlow(Actor, TEXT("SM_FxCylinder"), TracerGlow, 9.0f, FVector(0.012, 0.012, Beam), FVector(0.006, 0.006, Beam));
}

void AQIRNFxActor::SpawnImpact(UWorld* World, const FVector& Point, const FVector& Normal, bool bFlesh)
{
	// The effect sits 2 units off the surface so that it is not half buried. Flesh gets a slower,
	// growing blob with no light and no bullet hole; other surfaces get a shrinking spark with
	// both.
	AQIRNFxActor* Actor =
		Spawn(World, bFlesh ? EQIRNFxKind::FleshImpact : EQIRNFxKind::Impact, Point + Normal * 2.0, Normal.Rotation(), bFlesh ? 0.25f : 0.12f);
	if (bFlesh)
	{
		AddGlow(Actor, TEXT("SM_FxSphere"), BloodGlow, 1.2f, FVector(0.05), FVector(0.22));
		return;
	}
	AddGlow(Actor, TEXT("SM_FxSphere"), SparkGlow, 10.0f, FVector(0.1), FVector(0.03));
	AddLight(Actor, SparkGlow, 6.0f, 120.0f);

	// A failed Spawn above does not end this method, so the world is tested again before it is
	// used for the decal.
	UMaterialInterface* HoleMaterial = World && !World->bIsTearingDown ? LoadFxMaterial(TEXT("M_QIRN_BulletHole")) : nullptr;
	if (!HoleMaterial)
	{
		return;
	}
	// A decal projects along its X axis, so it has to look into the surface, against the normal.
	// The random roll keeps neighbouring holes from looking the same.
	FRotator Rotation = (-Normal).Rotation();
	Rotation.Roll = static_cast<double>(FMath::Rand()) * 360.0 / 32767.0;
	UDecalComponent* Decal = UGameplayStatics::SpawnDecalAtLocation(World, HoleMaterial, FVector(2.0, 3.5, 3.5), Point, Rotation, BulletHoleLife);
	if (!Decal)
	{
		return;
	}
	Decal->SetFadeScreenSize(0.002f);
	TArray<TWeakObjectPtr<UDecalComponent>>& Holes = BulletHoles();
	Holes.Add(Decal);
	// Holes that have expired go first, so only living ones count towards the limit. The order is
	// kept, which makes index 0 the oldest: a 61st living hole destroys the first.
	Holes.RemoveAll([](const TWeakObjectPtr<UDecalComponent>& Hole) { return !Hole.IsValid() || Hole->IsBeingDestroyed(); });
	while (Holes.Num() > MaxBulletHoles)
	{
		if (UDecalComponent* Oldest = Holes[0].Get())
		{
			Oldest->DestroyComponent();
		}
		Holes.RemoveAt(0);
	}
}

void AQIRNFxActor::SpawnExplosion(UWorld* World, const FVector& Point, float Scale)
{
	AQIRNFxActor* Fireball = Spawn(World, EQIRNFxKind::Explosion, Point, FRotator::ZeroRotator, 0.55f);
	AddGlow(Fireball, TEXT("SM_FxSphere"), FireGlow, 14.0f, FVector(0.3f * Scale), FVector(4.5f * Scale));
	AddLight(Fireball, FireLight, 400.0f * Scale, 2200.0f * Scale);
	AQIRNFxActor* Smoke = Spawn(World, EQIRNFxKind::Explosion, Point + FVector(0, 0, 40), FRotator::ZeroRotator, 1.4f);
	AddGlow(Smoke, TEXT("SM_FxSphere"), SmokeGlow, 0.6f, FVector(Scale), FVector(5.0f * Scale));
}

void AQIRNFxActor::SpawnStunFlash(UWorld* World, const FVector& Point)
{
	AQIRNFxActor* Actor = Spawn(World, EQIRNFxKind::StunFlash, Point, FRotator::ZeroRotator, 0.35f);
	AddGlow(Actor, TEXT("SM_FxSphere"), StunGlow, 25.0f, FVector(0.4), FVector(3.0));
	AddLight(Actor, StunGlow, 600.0f, 2500.0f);
}

// Tick neither moves nor ends this actor, so the lifetime passed here has no effect and its
// removal must come from elsewhere. If the mesh cannot be loaded, the actor is still returned,
// without a visible body.
AQIRNFxActor* AQIRNFxActor::SpawnGrenadeBody(UWorld* World, const FString& ProjectileKind, const FVector& Point)
{
	AQIRNFxActor* Actor = Spawn(World, EQIRNFxKind::GrenadeBody, Point, FRotator::ZeroRotator, 999.0f);
	if (!Actor)
	{
		return nullptr;
	}
	if (UStaticMesh* BodyMesh = LoadFxMesh(TEXT("SM_FxSphere")))
	{
		UStaticMeshComponent* Component = NewObject<UStaticMeshComponent>(Actor, UStaticMeshComponent::StaticClass());
		Component->SetStaticMesh(BodyMesh);
		const bool bStun = ProjectileKind.Equals(TEXT("stun"), ESearchCase::IgnoreCase);
		if (UMaterialInterface* Material = LoadFxMaterial(bStun ? TEXT("MI_QIRN_Stun") : TEXT("MI_QIRN_Grenade")))
		{
			Component->SetMaterial(0, Material);
		}
		Component->SetCollisionEnabled(ECollisionEnabled::NoCollision);
		Component->SetupAttachment(Actor->GetRootComponent());
		// A frag body is larger and slightly stretched along Z; every other kind, stun included,
		// is a small even sphere.
		Component->SetRelativeScale3D(ProjectileKind == TEXT("frag") ? FVector(0.12, 0.12, 0.15) : FVector(0.09));
		Actor->AddInstanceComponent(Component);
		Component->RegisterComponent();
		Actor->Mesh = Component;
	}
	return Actor;
}

TArray<TWeakObjectPtr<UDecalComponent>>& AQIRNFxActor::BulletHoles()
{
	// One list for the whole process, shared by all worlds. The weak pointers let decals that
	// ended with their world or their life span read as null.
	static TArray<TWeakObjectPtr<UDecalComponent>> Holes;
	return Holes;
}

void AQIRNFxActor::ClearBulletHoles()
{
	for (const TWeakObjectPtr<UDecalComponent>& Hole : BulletHoles())
	{
		if (UDecalComponent* Decal = Hole.Get())
		{
			Decal->DestroyComponent();
		}
	}
	BulletHoles().Reset();
}

// Kicks the view of the first player only, and only if the pawn implements IQIRNArsenalOwner. The
// dynamic_cast gives null for a missing pawn too, so one test covers both cases.
void AQIRNFxActor::ShakeNear(UWorld* World, const FVector& Point, float Strength)
{
	APlayerController* Controller = World ? World->GetFirstPlayerController() : nullptr;
	IQIRNArsenalOwner* Soldier = Controller ? dynamic_cast<IQIRNArsenalOwner*>(Controller->GetPawn()) : nullptr;
	if (!Soldier)
	{
		return;
	}
	const float Distance = static_cast<float>(FVector::Dist(Point, Soldier->GetEyeLocation()) / 100.0);
	if (Distance > ShakeRange)
	{
		return;
	}
	// Falls in a straight line to zero at 25 metres, where the range test above also ends. At 10
	// metres with Strength 1 the factor is 1 - 0.4 = 0.6.
	const float Factor = FMath::Clamp(1.0f - 0.04f * Distance, 0.0f, 1.0f) * Strength;
	const float U1 = Unit(FMath::Rand());
	const float U2 = Unit(FMath::Rand());
	// The first value leans to the positive side, the second is even around zero. With a factor of
	// 0.6 they span about -0.009 to 0.021 and -0.015 to 0.015.
	Soldier->AddViewKick((U2 - 0.3f) * 0.05f * Factor, (U1 - 0.5f) * 0.05f * Factor);
}

void AQIRNFxActor::Tick(float DeltaSeconds)
{
	Super::Tick(DeltaSeconds);
	if (Kind == static_cast<uint8>(EQIRNFxKind::GrenadeBody))
	{
		return;
	}
	Age += DeltaSeconds;
	// Progress from 0 to 1; the lower bound on Lifetime avoids a division by zero.
	const float T = FMath::Clamp(Age / FMath::Max(Lifetime, 0.001f), 0.0f, 1.0f);
	if (Mesh)
	{
		// Explosions burst quickly and then slow down: after a quarter of the time the square root
		// already gives half the growth.
		const float Ease = Kind == static_cast<uint8>(EQIRNFxKind::Explosion) ? FMath::Sqrt(T) : T;
		Mesh->SetRelativeScale3D(StartScale + (EndScale - StartScale) * Ease);
	}
	// Squared, so the glow drops fast at first and ends softly: halfway through, opacity and light
	// are at a quarter.
	const float Fade = (1.0f - T) * (1.0f - T);
	if (Mid)
	{
		Mid->SetScalarParameterValue(FName(TEXT("Opacity")), Fade);
	}
	if (Light)
	{
		Light->SetIntensity(Fade * LightIntensity);
	}
	// Checked last, so the final update has already brought opacity and light to zero.
	if (Age >= Lifetime)
	{
		Destroy();
	}
}
