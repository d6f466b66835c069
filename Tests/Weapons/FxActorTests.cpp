// The effects actor: its builders, fading, bullet holes, asset caches and the view shake.

#include "ArsenalTestSupport.h"

#include "Components/DecalComponent.h"
#include "Components/PointLightComponent.h"
#include "Components/StaticMeshComponent.h"
#include "Engine/StaticMesh.h"
#include "GameFramework/WorldSettings.h"
#include "Kismet/GameplayStatics.h"
#include "Materials/Material.h"
#include "Materials/MaterialInstanceDynamic.h"
#include "QIRNFxActor.h"
#include "UObject/UObjectGlobals.h"

namespace
{
// Puts the name in twice, once as package and once as object: "SM_FxSphere" becomes
// "/Game/QIRN/V150/FX/SM_FxSphere.SM_FxSphere". The same string registers an asset, keys its load
// attempts and is compared with GetPathName, so one spelling has to serve all three.
FString FxAsset(const TCHAR* Name)
{
	return FString::Printf(TEXT("/Game/QIRN/V150/FX/%s.%s"), Name, Name);
}

// The fixture gives a test an empty world plus registered effect content. A test calls one of the
// static builders of AQIRNFxActor, collects what now lives in the world through Actors() and
// Decals(), and then moves time on with Tick, Harness.Tick or Run. Bullet holes, load counts and
// loaded assets can outlast a test, so SetUp resets them before the content is registered.
class Effects : public FArsenalTest
{
protected:
	void SetUp() override
	{
		FArsenalTest::SetUp();
		// ClearBulletHoles takes no world, so the holes it forgets belong to the class and not to
		// this fixture. Holes left by an earlier test would otherwise count towards the limit of
		// 60.
		AQIRNFxActor::ClearBulletHoles();
		// Assets loaded by earlier tests go, so that each test sees only the content it registers.
		CollectGarbage();
		// Zeroes the load counters. MissingContentLeavesEffectsWithoutTheirLook compares absolute
		// counts of 2 and 3, which hold only from a fresh start.
		FAssetRegistry::ResetLoadAttempts();
		World = Harness.World();
		RegisterContent({TEXT("SM_FxSphere"), TEXT("SM_FxCylinder")}, {TEXT("M_QIRN_FxAdd"), TEXT("M_QIRN_BulletHole"), TEXT("MI_QIRN_Grenade"), TEXT("MI_QIRN_Stun")});
	}

	void TearDown() override
	{
		// Undone in the reverse order of SetUp: the holes go first, while the base fixture is
		// still up, and the base is torn down last.
		AQIRNFxActor::ClearBulletHoles();
		FArsenalTest::TearDown();
	}

	// Registers paths with a class and loads nothing itself; the first builder that asks for an
	// asset does that. The names starting with MI_ are registered as plain UMaterial too, which is
	// enough because the tests compare only their paths.
	static void RegisterContent(std::initializer_list<const TCHAR*> Meshes, std::initializer_list<const TCHAR*> Materials)
	{
		for (const TCHAR* Name : Meshes)
		{
			FAssetRegistry::Register(FxAsset(Name), UStaticMesh::StaticClass());
		}
		for (const TCHAR* Name : Materials)
		{
			FAssetRegistry::Register(FxAsset(Name), UMaterial::StaticClass());
		}
	}

	// Leaves out actors on which Destroy was already called. The table tests destroy their actor
	// and build the next one without a world tick between, and still expect exactly one.
	TArray<AQIRNFxActor*> Actors() const
	{
		TArray<AActor*> Found;
		UGameplayStatics::GetAllActorsOfClass(World, AQIRNFxActor::StaticClass(), Found);
		TArray<AQIRNFxActor*> Result;
		for (AActor* Actor : Found)
		{
			if (IsValid(Actor) && !Actor->IsActorBeingDestroyed())
			{
				Result.Add(Cast<AQIRNFxActor>(Actor));
			}
		}
		return Result;
	}

	// Bullet holes are instance components of the world settings, not effects actors, so they
	// never show up in Actors(). The order of the component list is kept, and the tests rely on
	// it: the newest hole is Last().
	TArray<UDecalComponent*> Decals() const
	{
		TArray<UDecalComponent*> Result;
		for (UActorComponent* Component : World->GetWorldSettings()->GetInstanceComponents())
		{
			UDecalComponent* Decal = Cast<UDecalComponent>(Component);
			// The cast gives null for components of other types, and IsValid turns null away as
			// well.
			if (IsValid(Decal) && !Decal->IsBeingDestroyed())
			{
				Result.Add(Decal);
			}
		}
		return Result;
	}

	// Needs an actor with a dynamic material; Mid is null for grenade bodies and when content is
	// missing.
	static float Opacity(const AQIRNFxActor* Actor) { return Actor->Mid->K2_GetScalarParameterValue(FName(TEXT("Opacity"))); }

	UWorld* World = nullptr;
};
}

TEST_F(Effects, BuildersMakeTheirGlowAndLight)
{
	// One row for each look. The big muzzle flash is the small one times 1.6 in its scales: 0.16
	// becomes 0.256 at the start and 0.24 becomes 0.384 at the end. Its colour, glow and lifetime
	// stay the same, while its light has values of its own.
	const struct
	{
		const char* Name;
		TFunction<void(UWorld*)> Build;
		EQIRNFxKind Kind;
		float Lifetime;
		const TCHAR* Mesh;
		FLinearColor Color;
		float Intensity;
		FVector Start;
		FVector End;
		// 0 stands for "no light component", as for blood, and selects the else branch below.
		float LightIntensity;
		float LightRadius;
		// Where the actor must stand. Impacts are set 2 units off the surface along the normal: a
		// hit at (100, 0, 0) with normal (0, 0, 1) gives (100, 0, 2), and with normal (-1, 0, 0)
		// it gives (98, 0, 0).
		FVector Location;
	} Cases[] = {
		{"small muzzle flash", [](UWorld* W) { AQIRNFxActor::SpawnMuzzleFlash(W, FVector(10, 20, 30), FVector(0, 1, 0), false, false); },
			EQIRNFxKind::MuzzleFlash, 0.06f, TEXT("SM_FxSphere"), FLinearColor(1, 0.72f, 0.38f, 1), 18.0f, FVector(0.16, 0.1, 0.1),
			FVector(0.24, 0.14, 0.14), 35.0f, 650.0f, FVector(10, 20, 30)},
		{"big muzzle flash", [](UWorld* W) { AQIRNFxActor::SpawnMuzzleFlash(W, FVector(10, 20, 30), FVector(0, 1, 0), true, false); },
			EQIRNFxKind::MuzzleFlash, 0.06f, TEXT("SM_FxSphere"), FLinearColor(1, 0.72f, 0.38f, 1), 18.0f, FVector(0.256, 0.16, 0.16),
			FVector(0.384, 0.224, 0.224), 60.0f, 900.0f, FVector(10, 20, 30)},
		{"spark", [](UWorld* W) { AQIRNFxActor::SpawnImpact(W, FVector(100, 0, 0), FVector(0, 0, 1), false); }, EQIRNFxKind::Impact, 0.12f,
			TEXT("SM_FxSphere"), FLinearColor(1, 0.8f, 0.5f, 1), 10.0f, FVector(0.1), FVector(0.03), 6.0f, 120.0f, FVector(100, 0, 2)},
		{"blood", [](UWorld* W) { AQIRNFxActor::SpawnImpact(W, FVector(100, 0, 0), FVector(-1, 0, 0), true); }, EQIRNFxKind::FleshImpact, 0.25f,
			TEXT("SM_FxSphere"), FLinearColor(0.35f, 0.02f, 0.01f, 1), 1.2f, FVector(0.05), FVector(0.22), 0.0f, 0.0f, FVector(98, 0, 0)},
		{"stun flash", [](UWorld* W) { AQIRNFxActor::SpawnStunFlash(W, FVector(0, 0, 50)); }, EQIRNFxKind::StunFlash, 0.35f, TEXT("SM_FxSphere"),
			FLinearColor(0.85f, 0.9f, 1, 1), 25.0f, FVector(0.4), FVector(3.0), 600.0f, 2500.0f, FVector(0, 0, 50)},
	};
	for (const auto& Case : Cases)
	{
		Case.Build(World);
		const TArray<AQIRNFxActor*> Built = Actors();
		// An ASSERT here leaves the whole test, since Built[0] must exist below. The spark also
		// leaves a bullet hole, but that is a decal and does not disturb the count of one.
		ASSERT_EQ(Built.Num(), 1) << Case.Name;
		const AQIRNFxActor* Actor = Built[0];
		EXPECT_EQ(Actor->Kind, static_cast<uint8>(Case.Kind)) << Case.Name;
		EXPECT_EQ(Actor->Lifetime, Case.Lifetime) << Case.Name;
		EXPECT_TRUE(Actor->GetActorLocation().Equals(Case.Location, 1e-4)) << Case.Name;
		EXPECT_FALSE(Actor->CanBeDamaged());
		EXPECT_TRUE(Actor->HasAnyFlags(RF_Transient));
		ASSERT_NE(Actor->Mesh, nullptr) << Case.Name;
		EXPECT_EQ(Actor->Mesh->GetStaticMesh()->GetPathName(), FxAsset(Case.Mesh)) << Case.Name;
		EXPECT_FALSE(Actor->Mesh->IsCollisionEnabled());
		EXPECT_FALSE(Actor->Mesh->CastShadow);
		EXPECT_FALSE(Actor->Mesh->bReceivesDecals);
		// The mesh begins at its start scale and the actor keeps the end scale; ticking moves the
		// first towards the second. No tick has run yet, so the start value must still be there.
		EXPECT_TRUE(Actor->Mesh->GetRelativeScale3D().Equals(Case.Start, 1e-6)) << Case.Name;
		EXPECT_TRUE(Actor->EndScale.Equals(Case.End, 1e-6)) << Case.Name;
		ASSERT_NE(Actor->Mid, nullptr);
		// The mesh must wear the very instance the actor holds in Mid, or later changes of opacity
		// would not reach the screen.
		EXPECT_EQ(Actor->Mesh->GetMaterial(0), Actor->Mid);
		EXPECT_EQ(Actor->Mid->GetParent()->GetPathName(), FxAsset(TEXT("M_QIRN_FxAdd")));
		EXPECT_EQ(Actor->Mid->K2_GetVectorParameterValue(FName(TEXT("Color"))), Case.Color) << Case.Name;
		EXPECT_EQ(Actor->Mid->K2_GetScalarParameterValue(FName(TEXT("Intensity"))), Case.Intensity) << Case.Name;
		EXPECT_EQ(Opacity(Actor), 1.0f);
		if (Case.LightIntensity > 0.0f)
		{
			ASSERT_NE(Actor->Light, nullptr) << Case.Name;
			EXPECT_EQ(Actor->Light->GetIntensity(), Case.LightIntensity) << Case.Name;
			EXPECT_EQ(Actor->Light->GetAttenuationRadius(), Case.LightRadius) << Case.Name;
			EXPECT_EQ(Actor->Light->GetSourceRadius(), 4.0f);
			EXPECT_FALSE(Actor->Light->GetCastShadows());
			EXPECT_EQ(Actor->Light->GetIntensityUnits(), ELightUnits::Unitless);
			// The actor keeps the full intensity beside the component's own value, because fading
			// lowers the component and needs the original to scale from.
			EXPECT_EQ(Actor->LightIntensity, Case.LightIntensity);
		}
		else
		{
			EXPECT_EQ(Actor->Light, nullptr) << Case.Name;
		}
		// Actors() returns its own array, so destroying while walking it is harmless. Without this
		// the next case would find two actors.
		for (AQIRNFxActor* Old : Actors())
		{
			Old->Destroy();
		}
	}
	// The last argument marks the gun as suppressed and wins over the big flash asked for by the
	// argument before it.
	AQIRNFxActor::SpawnMuzzleFlash(World, FVector::ZeroVector, FVector(1, 0, 0), true, true);
	EXPECT_TRUE(Actors().IsEmpty()) << "a suppressed gun shows no flash";
}

TEST_F(Effects, TracersStartAheadOfTheShooterAndKeepTheirLength)
{
	// The beam starts at 0.3 of the distance and ends at the target, and the actor stands midway
	// between. For 50 units that is (15 + 50) / 2 = 32.5, for 1000 units (150 + 1000) / 2 = 575.
	// The first two rows pin the limit: 49 units build nothing, 50 do.
	const struct
	{
		FVector To;
		bool bBuilt;
		FVector Middle;
		// Z scale of the beam, where 1 means 100 units: 1000 - 150 = 850 units give 8.5.
		double Length;
	} Cases[] = {
		{FVector(49, 0, 0), false, FVector::ZeroVector, 0.0},
		// Starts 15 along: a beam of 35 units.
		{FVector(50, 0, 0), true, FVector(32.5, 0, 0), 0.35},
		// 0.3 x 1000 is held at 150.
		{FVector(0, 1000, 0), true, FVector(0, 575, 0), 8.5},
	};
	for (const auto& Case : Cases)
	{
		AQIRNFxActor::SpawnTracer(World, FVector::ZeroVector, Case.To);
		const TArray<AQIRNFxActor*> Built = Actors();
		ASSERT_EQ(Built.Num(), Case.bBuilt ? 1 : 0);
		if (!Case.bBuilt)
		{
			continue;
		}
		const AQIRNFxActor* Tracer = Built[0];
		EXPECT_EQ(Tracer->Kind, static_cast<uint8>(EQIRNFxKind::Tracer));
		EXPECT_EQ(Tracer->Lifetime, 0.07f);
		EXPECT_TRUE(Tracer->GetActorLocation().Equals(Case.Middle, 1e-4)) << Utf8(*Tracer->GetActorLocation().ToString());
		EXPECT_TRUE(Tracer->GetActorTransform().GetUnitAxis(EAxis::Z).Equals(Case.To.GetSafeNormal(), 1e-5)) << "local Z along the beam";
		EXPECT_EQ(Tracer->Mesh->GetStaticMesh()->GetPathName(), FxAsset(TEXT("SM_FxCylinder")));
		EXPECT_TRUE(Tracer->Mesh->GetRelativeScale3D().Equals(FVector(0.012, 0.012, Case.Length), 1e-6));
		// Over its life the beam thins to half its width, but its length must not change, so the Z
		// scale is the same at both ends.
		EXPECT_TRUE(Tracer->EndScale.Equals(FVector(0.006, 0.006, Case.Length), 1e-6));
		EXPECT_EQ(Tracer->Light, nullptr);
		// Destroyed through Built, since Tracer is a pointer to const. The next case counts from
		// zero again.
		Built[0]->Destroy();
	}
}

TEST_F(Effects, ExplosionGrowsAlongTheSquareRootAndFades)
{
	AQIRNFxActor::SpawnExplosion(World, FVector(0, 0, 100), 1.0f);
	TArray<AQIRNFxActor*> Built = Actors();
	ASSERT_EQ(Built.Num(), 2);
	// Told apart by lifetime, so the test does not depend on the order in which the two actors are
	// built or found. The exact comparison works because the same float literal is stored.
	AQIRNFxActor* Fireball = Built[0]->Lifetime == 0.55f ? Built[0] : Built[1];
	AQIRNFxActor* Smoke = Fireball == Built[0] ? Built[1] : Built[0];
	EXPECT_EQ(Smoke->Lifetime, 1.4f);
	// The smoke starts 40 units above the blast point: 100 + 40 = 140.
	EXPECT_TRUE(Smoke->GetActorLocation().Equals(FVector(0, 0, 140), 1e-6));
	EXPECT_TRUE(Smoke->EndScale.Equals(FVector(5.0), 1e-6));
	EXPECT_EQ(Smoke->Light, nullptr);
	EXPECT_EQ(Fireball->Light->GetIntensity(), 400.0f);
	EXPECT_EQ(Fireball->Light->GetAttenuationRadius(), 2200.0f);

	// A quarter of its 0.55 s: half of its growth from 0.3 to 4.5, and (3/4)^2 of its light.
	Fireball->Tick(0.1375f);
	EXPECT_TRUE(Fireball->Mesh->GetRelativeScale3D().Equals(FVector(2.4), 1e-5)) << Utf8(*Fireball->Mesh->GetRelativeScale3D().ToString());
	EXPECT_NEAR(Opacity(Fireball), 0.5625f, 1e-6f);
	// The light follows the same factor as the opacity: 400 x 0.5625 = 225.
	EXPECT_NEAR(Fireball->Light->GetIntensity(), 225.0f, 1e-3f);
	EXPECT_FALSE(Fireball->IsActorBeingDestroyed());
	// 0.1375 + 0.4125 reaches exactly the lifetime of 0.55 s, so this also checks that the end
	// itself counts as over.
	Fireball->Tick(0.4125f);
	EXPECT_TRUE(Fireball->IsActorBeingDestroyed() || !IsValid(Fireball)) << "the first tick at its lifetime ends it";

	// A spark fades linearly: half way its scale is half way too.
	AQIRNFxActor::SpawnImpact(World, FVector(0, 0, 0), FVector(0, 0, 1), true);
	AQIRNFxActor* Blood = nullptr;
	// The smoke of the explosion is still alive here, so the new actor has to be picked by its
	// kind and not by its index.
	for (AQIRNFxActor* Actor : Actors())
	{
		Blood = Actor->Kind == static_cast<uint8>(EQIRNFxKind::FleshImpact) ? Actor : Blood;
	}
	ASSERT_NE(Blood, nullptr);
	Blood->Tick(0.125f);
	// Half of the 0.25 s is used up: 0.05 + 0.5 x (0.22 - 0.05) = 0.135. Only the growth differs
	// from the fireball; the opacity is still the square of the time left, 0.5 x 0.5 = 0.25.
	EXPECT_TRUE(Blood->Mesh->GetRelativeScale3D().Equals(FVector(0.135), 1e-6));
	EXPECT_NEAR(Opacity(Blood), 0.25f, 1e-6f);
}

TEST_F(Effects, WorldTicksEndEffectsButNotGrenadeBodies)
{
	AQIRNFxActor* Instant = AQIRNFxActor::Spawn(World, EQIRNFxKind::Impact, FVector::ZeroVector, FRotator::ZeroRotator, 0.0f);
	AQIRNFxActor* Frag = AQIRNFxActor::SpawnGrenadeBody(World, TEXT("frag"), FVector(0, 0, 50));
	// Written in capitals to show that the kind is matched regardless of case; it must still get
	// the stun look checked below.
	AQIRNFxActor* Flash = AQIRNFxActor::SpawnGrenadeBody(World, TEXT("STUN"), FVector(0, 0, 50));
	ASSERT_NE(Instant, nullptr);
	ASSERT_NE(Frag, nullptr);
	ASSERT_NE(Flash, nullptr);
	Harness.Tick(1);
	EXPECT_FALSE(IsValid(Instant)) << "a lifetime of 0 ends at the first tick";

	// Ten ticks of one second, far beyond the lifetimes of the other effects. A body must not even
	// age, so its lifetime of 999 is never used up.
	Harness.Tick(10, 1.0f);
	ASSERT_TRUE(IsValid(Frag));
	EXPECT_EQ(Frag->Age, 0.0f);
	EXPECT_EQ(Frag->Lifetime, 999.0f);
	EXPECT_TRUE(Frag->Mesh->GetRelativeScale3D().Equals(FVector(0.12, 0.12, 0.15), 1e-6));
	EXPECT_EQ(Frag->Mesh->GetMaterial(0)->GetPathName(), FxAsset(TEXT("MI_QIRN_Grenade")));
	EXPECT_FALSE(Frag->Mesh->IsCollisionEnabled());
	// Bodies wear the grenade material directly. With neither a dynamic instance nor a light there
	// is nothing on them to fade.
	EXPECT_EQ(Frag->Mid, nullptr);
	EXPECT_EQ(Frag->Light, nullptr);
	EXPECT_TRUE(Flash->Mesh->GetRelativeScale3D().Equals(FVector(0.09), 1e-6));
	EXPECT_EQ(Flash->Mesh->GetMaterial(0)->GetPathName(), FxAsset(TEXT("MI_QIRN_Stun")));

	// The weapon set moves the body with its projectile and destroys it when it goes off.
	Arsenal.SpawnProjectile(FVector(0, 300, 200), FVector(100, 0, 0), true, TEXT("frag"), 3.0f, -1);
	// The projectile was spawned with 3 s already gone from a fuse of 3.5 s. Body is fetched now
	// because the entry in Projectiles disappears with the blast.
	AQIRNFxActor* Body = Arsenal.Projectiles[0].Body.Get();
	ASSERT_NE(Body, nullptr);
	Run(1);
	EXPECT_TRUE(Body->GetActorLocation().Equals(Arsenal.Projectiles[0].Position, 1e-6));
	// With the frame before, this makes 17 frames of 1/32 s: 16 use up the remaining half second
	// and the next one sets the frag off.
	Run(16);
	EXPECT_TRUE(Arsenal.Projectiles.IsEmpty());
	// Either state counts as destroyed: the object may be invalid already or still be on its way
	// out.
	EXPECT_FALSE(IsValid(Body) && !Body->IsActorBeingDestroyed());
}

TEST_F(Effects, BulletHolesLiveTwentyFiveSecondsAndSixtyAtMost)
{
	for (int32 Index = 0; Index < 10; ++Index)
	{
		AQIRNFxActor::SpawnImpact(World, FVector(Index, 0, 0), FVector(0, 0, 1), false);
	}
	const TArray<UDecalComponent*> First = Decals();
	ASSERT_EQ(First.Num(), 10);
	// X is the depth of the projection, Y and Z are half the width and height of the hole.
	EXPECT_TRUE(First[0]->DecalSize.Equals(FVector(2, 3.5, 3.5), 1e-6));
	EXPECT_EQ(First[0]->GetLifeSpan(), 25.0f);
	EXPECT_EQ(First[0]->GetFadeScreenSize(), 0.002f);
	EXPECT_EQ(First[0]->GetDecalMaterial()->GetPathName(), FxAsset(TEXT("M_QIRN_BulletHole")));
	EXPECT_TRUE(First[0]->GetComponentTransform().GetUnitAxis(EAxis::X).Equals(FVector(0, 0, -1), 1e-6)) << "projected into the surface";

	// 24 steps of one second stay just below the life span of 25 s, and the two that follow go
	// just beyond it.
	Harness.Tick(24, 1.0f);
	EXPECT_EQ(Decals().Num(), 10);
	Harness.Tick(2, 1.0f);
	EXPECT_TRUE(Decals().IsEmpty()) << "gone after 25 s";

	// Expired holes do not count: 61 new ones, and the oldest of them gives way.
	TArray<UDecalComponent*> Made;
	for (int32 Index = 0; Index < 61; ++Index)
	{
		AQIRNFxActor::SpawnImpact(World, FVector(Index, 100, 0), FVector(0, 0, 1), false);
		// The new hole is the last in the list, so Made[Index] is the hole of that shot even after
		// older ones are dropped.
		Made.Add(Decals().Last());
	}
	const TArray<UDecalComponent*> Alive = Decals();
	ASSERT_EQ(Alive.Num(), 60);
	// Made[0] was pushed out by the 61st hole, so the list now starts with Made[1] and still ends
	// with the newest.
	EXPECT_EQ(Alive[0], Made[1]);
	EXPECT_EQ(Alive.Last(), Made[60]);

	AQIRNFxActor::ClearBulletHoles();
	EXPECT_TRUE(Decals().IsEmpty());
}

TEST_F(Effects, MissingContentLeavesEffectsWithoutTheirLook)
{
	// Both steps are needed: unregistering stops new loads, and the collection drops assets that
	// are loaded already and could still be handed out.
	FAssetRegistry::UnregisterAll();
	CollectGarbage();
	AQIRNFxActor::SpawnImpact(World, FVector(0, 0, 0), FVector(0, 0, 1), false);
	AQIRNFxActor::SpawnImpact(World, FVector(0, 0, 0), FVector(0, 0, 1), false);
	TArray<AQIRNFxActor*> Built = Actors();
	ASSERT_EQ(Built.Num(), 2);
	EXPECT_EQ(Built[0]->Mesh, nullptr);
	EXPECT_EQ(Built[0]->Mid, nullptr);
	ASSERT_NE(Built[0]->Light, nullptr) << "the light does not need content";
	EXPECT_TRUE(Decals().IsEmpty());
	// One attempt for each of the two impacts. A failure must not be cached, or the content
	// registered below would never be picked up.
	EXPECT_EQ(FAssetRegistry::GetLoadAttempts(FxAsset(TEXT("SM_FxSphere"))), 2) << "a failed load is tried again";

	// Once the content is there it is loaded once and then served from the cache, whatever the case.
	RegisterContent({TEXT("SM_FxSphere")}, {TEXT("M_QIRN_FxAdd")});
	AQIRNFxActor::SpawnStunFlash(World, FVector::ZeroVector);
	AQIRNFxActor::SpawnStunFlash(World, FVector::ZeroVector);
	// The first stun flash makes the third attempt and succeeds; the second flash is served
	// without a load.
	EXPECT_EQ(FAssetRegistry::GetLoadAttempts(FxAsset(TEXT("SM_FxSphere"))), 3);
	EXPECT_EQ(AQIRNFxActor::LoadFxMesh(TEXT("sm_fxsphere")), AQIRNFxActor::LoadFxMesh(TEXT("SM_FxSphere")));
	EXPECT_EQ(FAssetRegistry::GetLoadAttempts(FxAsset(TEXT("SM_FxSphere"))), 3);

	// Without a grenade material the body shows the mesh's own.
	AQIRNFxActor* Body = AQIRNFxActor::SpawnGrenadeBody(World, TEXT("frag"), FVector::ZeroVector);
	ASSERT_NE(Body->Mesh, nullptr);
	// The sphere registered here carries no material of its own, so its slot 0 reads as null.
	EXPECT_EQ(Body->Mesh->GetMaterial(0), nullptr);
}

TEST_F(Effects, ShakeNearKicksTheLocalSoldiersView)
{
	// The distance is taken to the eye. The blasts below are at the same height of 160, so only X
	// counts.
	Soldier->Eye = FVector(0, 0, 160);
	const struct
	{
		double Metres;
		bool bKicked;
	} Cases[] = {{25.01, false}, {25.0, true}, {0.0, true}};
	for (const auto& Case : Cases)
	{
		Soldier->ViewKicks.Reset();
		AQIRNFxActor::ShakeNear(World, FVector(Case.Metres * 100.0, 0, 160), 1.0f);
		EXPECT_EQ(Soldier->ViewKicks.Num(), Case.bKicked ? 1 : 0) << Case.Metres;
	}
	// At 25 m the factor is 0; at 0 m the yaw kick is within 0.025 of none and the pitch kick
	// from -0.015 to 0.035, for strength 2 twice that.
	FMath::RandInit(3);
	Soldier->ViewKicks.Reset();
	// This kick at the very edge lands at index 0, apart from the 200 that follow, and is checked
	// on the last line.
	AQIRNFxActor::ShakeNear(World, FVector(2500, 0, 160), 1.0f);
	for (int32 Index = 0; Index < 200; ++Index)
	{
		AQIRNFxActor::ShakeNear(World, FVector(0, 0, 160), 2.0f);
	}
	// The start values lie outside the possible range on the wrong side, so the first kick
	// replaces all four.
	float MinPitch = 1.0f, MaxPitch = -1.0f, MinYaw = 1.0f, MaxYaw = -1.0f;
	for (int32 Index = 1; Index < Soldier->ViewKicks.Num(); ++Index)
	{
		MinPitch = FMath::Min(MinPitch, static_cast<float>(Soldier->ViewKicks[Index].X));
		MaxPitch = FMath::Max(MaxPitch, static_cast<float>(Soldier->ViewKicks[Index].X));
		MinYaw = FMath::Min(MinYaw, static_cast<float>(Soldier->ViewKicks[Index].Y));
		MaxYaw = FMath::Max(MaxYaw, static_cast<float>(Soldier->ViewKicks[Index].Y));
	}
	// Pitch lies in X and yaw in Y. For strength 2 the pitch range is -0.03 to 0.07. The outer
	// bounds must hold for each kick, while the inner ones, 0.01 short of the ends, show that 200
	// draws really fill the range.
	EXPECT_GE(MinPitch, -0.03f);
	EXPECT_LT(MinPitch, -0.02f);
	EXPECT_LE(MaxPitch, 0.07f);
	EXPECT_GT(MaxPitch, 0.06f);
	EXPECT_GE(MinYaw, -0.05f);
	EXPECT_LE(MaxYaw, 0.05f);
	EXPECT_GT(MaxYaw - MinYaw, 0.08f);
	EXPECT_EQ(Soldier->ViewKicks[0], FVector2D(0, 0));
}
