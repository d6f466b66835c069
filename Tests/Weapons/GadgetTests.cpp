// The gadget actor: drones, sentries, flag and strike rings, and gun pickups.

#include "ArsenalTestSupport.h"

#include "Components/DecalComponent.h"
#include "Components/StaticMeshComponent.h"
#include "Engine/StaticMesh.h"
#include "Materials/Material.h"
#include "Materials/MaterialInstanceDynamic.h"
#include "Misc/TestClock.h"
#include "QIRNGadget.h"
#include "UObject/UObjectGlobals.h"

namespace
{
// Builds the path with the name as both package and object. It sits in the unnamed namespace, so
// another test file can have a function of the same name without a clash at link time.
FString FxAsset(const TCHAR* Name)
{
	return FString::Printf(TEXT("/Game/QIRN/V150/FX/%s.%s"), Name, Name);
}

// The three side colours, compared exactly. Blue is expected for friendly drones and side 1, Red
// for hostile gadgets, side 2 and strike rings, and Grey for flag sides other than 1 and 2.
const FLinearColor Blue(0.06847817f, 0.39157248f, 1.0f, 1.0f);
const FLinearColor Red(1.0f, 0.074213564f, 0.046665087f, 1.0f);
const FLinearColor Grey(0.58407843f, 0.60382736f, 0.6583748f, 1.0f);

// The fixture registers the meshes and materials that gadgets are built from. The tests then build
// a gadget with a static function of AQIRNGadget, look at its parts through Parts(), and pose or
// recolour it with the other static functions, which take the actor as their first argument.
class Gadgets : public FArsenalTest
{
protected:
	void SetUp() override
	{
		FArsenalTest::SetUp();
		// Drops assets that earlier tests loaded, before this test registers its own.
		CollectGarbage();
		World = Harness.World();
		for (const TCHAR* Name : {TEXT("SM_FxSphere"), TEXT("SM_FxCube"), TEXT("SM_FxCylinder")})
		{
			FAssetRegistry::Register(FxAsset(Name), UStaticMesh::StaticClass());
		}
		for (const TCHAR* Name : {TEXT("MI_QIRN_GadgetDark"), TEXT("MI_QIRN_GadgetMetal"), TEXT("M_QIRN_FxAdd"), TEXT("M_QIRN_RingDecal")})
		{
			FAssetRegistry::Register(FxAsset(Name), UMaterial::StaticClass());
		}
	}

	// Returns the meshes attached directly to Parent, in component order. The tests index into
	// that order, so a change in how a gadget is put together moves the numbers below. Meshes on a
	// sentry's turret hang from Head and are left out when Parent is the root.
	static TArray<UStaticMeshComponent*> Parts(const AActor* Gadget, const USceneComponent* Parent)
	{
		TArray<UStaticMeshComponent*> Result;
		Gadget->GetComponents(Result);
		Result.RemoveAll([Parent](const UStaticMeshComponent* Part) { return Part->GetAttachParent() != Parent; });
		return Result;
	}

	// Empty for a part without a mesh, so that a missing mesh fails a comparison and does not
	// crash the test.
	static FString MeshOf(const UStaticMeshComponent* Part) { return Part->GetStaticMesh() ? Part->GetStaticMesh()->GetName() : FString(); }

	UWorld* World = nullptr;
};
}

TEST_F(Gadgets, ADroneBobsSpinsAndTurnsAsAWhole)
{
	// The bobbing follows the clock, so the time is held still for as long as this object lives.
	// It must outlast the SetPose call below.
	FTestClock Clock(0.4712);
	AQIRNGadget* Drone = AQIRNGadget::SpawnDrone(World, true, true);
	ASSERT_NE(Drone, nullptr);
	// A new drone waits far below the map until the first SetPose brings it into place.
	EXPECT_TRUE(Drone->GetActorLocation().Equals(FVector(0, 0, -100000), 1e-6));
	EXPECT_FALSE(Drone->CanBeDamaged());
	// The head is the part that SetPose turns. For a drone it is the root, so the body, arms and
	// lamp turn along with it.
	EXPECT_EQ(Drone->Head, Drone->GetRootComponent());
	ASSERT_EQ(Drone->Rotors.Num(), 4);
	const TArray<UStaticMeshComponent*> All = Parts(Drone, Drone->GetRootComponent());
	ASSERT_EQ(All.Num(), 10) << "body, four arms, four rotors and the lamp";
	EXPECT_EQ(MeshOf(All[0]), TEXT("SM_FxSphere"));
	EXPECT_TRUE(All[0]->GetRelativeScale3D().Equals(FVector(0.48, 0.48, 0.24), 1e-6));
	EXPECT_EQ(All[0]->GetMaterial(0)->GetName(), TEXT("MI_QIRN_GadgetDark"));
	EXPECT_FALSE(All[0]->bReceivesDecals);
	EXPECT_FALSE(All[0]->IsCollisionEnabled());
	// The first arm at 45 degrees, its rotor beyond it.
	EXPECT_EQ(MeshOf(All[1]), TEXT("SM_FxCube"));
	// The arm's middle is 20 from the centre: 20 x cos 45 = 14.142. The rotor sits at twice that
	// distance, 28.284, and 4 higher.
	EXPECT_TRUE(All[1]->GetRelativeLocation().Equals(FVector(14.142136, 14.142136, 2), 1e-5));
	EXPECT_NEAR(All[1]->GetRelativeRotation().Yaw, 45.0, 1e-6);
	UStaticMeshComponent* Rotor = Drone->Rotors[0];
	EXPECT_TRUE(Rotor->GetRelativeLocation().Equals(FVector(28.284271, 28.284271, 6), 1e-5));
	// The rotors glow through a dynamic instance, unlike the body, which wears a registered
	// material as it is. The cast gives null if that changes.
	const UMaterialInstanceDynamic* RotorGlow = Cast<UMaterialInstanceDynamic>(Rotor->GetMaterial(0));
	ASSERT_NE(RotorGlow, nullptr);
	EXPECT_EQ(RotorGlow->K2_GetScalarParameterValue(FName(TEXT("Intensity"))), 0.5f);
	EXPECT_EQ(RotorGlow->K2_GetVectorParameterValue(FName(TEXT("Color"))), FLinearColor(0.35f, 0.36f, 0.38f, 1.0f));
	EXPECT_FALSE(Rotor->CastShadow);
	ASSERT_NE(Drone->LampMid, nullptr);
	EXPECT_EQ(Drone->LampMid->K2_GetVectorParameterValue(FName(TEXT("Color"))), Blue);
	EXPECT_EQ(Drone->LampMid->K2_GetScalarParameterValue(FName(TEXT("Intensity"))), 6.0f);
	EXPECT_EQ(All[9]->GetMaterial(0), Drone->LampMid);

	// A quarter period after 0 with phase 0: 5 above; the rotors turn by 0.1 x 2292 degrees.
	AQIRNGadget::SetPose(Drone, true, FVector(100, 200, 300), UE_PI / 2, 0.1f, 0);
	EXPECT_TRUE(Drone->GetActorLocation().Equals(FVector(100, 200, 305), 1e-3)) << Utf8(*Drone->GetActorLocation().ToString());
	// SetPose takes the yaw in radians, so half of pi arrives as 90 degrees on the actor.
	EXPECT_NEAR(Drone->GetActorRotation().Yaw, 90.0, 1e-3);
	EXPECT_NEAR(Rotor->GetRelativeRotation().Yaw, 229.2, 1e-3);

	AQIRNGadget* Hostile = AQIRNGadget::SpawnDrone(World, true, false);
	EXPECT_EQ(Hostile->LampMid->K2_GetVectorParameterValue(FName(TEXT("Color"))), Red);
}

TEST_F(Gadgets, ASentryTurnsOnlyItsTurret)
{
	AQIRNGadget* Sentry = AQIRNGadget::SpawnDrone(World, false, false);
	ASSERT_NE(Sentry, nullptr);
	ASSERT_NE(Sentry->Head, nullptr);
	// A separate head under a fixed root is what lets the turret turn while the legs stand still.
	EXPECT_NE(Sentry->Head, Sentry->GetRootComponent());
	EXPECT_TRUE(Sentry->Head->GetRelativeLocation().Equals(FVector(0, 0, 86), 1e-6));
	EXPECT_TRUE(Sentry->Rotors.IsEmpty());
	const TArray<UStaticMeshComponent*> Legs = Parts(Sentry, Sentry->GetRootComponent());
	ASSERT_EQ(Legs.Num(), 3);
	// Each leg leans outwards, its foot farther out than its middle.
	for (const UStaticMeshComponent* Leg : Legs)
	{
		const FVector Middle = Leg->GetRelativeLocation();
		const FVector Axis = Leg->GetRelativeTransform().GetUnitAxis(EAxis::Z);
		EXPECT_NEAR(FVector(Middle.X, Middle.Y, 0).Size(), 22.0, 1e-6);
		// Z points up the leg and the middle lies outwards from the root. A negative product of
		// their flat parts means that going up leads back to the centre.
		EXPECT_LT(FVector::DotProduct(FVector(Axis.X, Axis.Y, 0), FVector(Middle.X, Middle.Y, 0)), 0.0) << "the top leans inwards";
		// The leg runs 0.45 sideways for 1 upwards: 1 + 0.45 x 0.45 = 1.2025, and dividing by its
		// root gives an upright share of about 0.912.
		EXPECT_NEAR(Axis.Z, 1.0 / FMath::Sqrt(1.2025), 1e-6);
	}
	const TArray<UStaticMeshComponent*> Turret = Parts(Sentry, Sentry->Head);
	ASSERT_EQ(Turret.Num(), 3);
	EXPECT_EQ(Turret[1]->GetMaterial(0)->GetName(), TEXT("MI_QIRN_GadgetMetal"));
	EXPECT_TRUE(Turret[1]->GetRelativeTransform().GetUnitAxis(EAxis::Z).Equals(FVector(1, 0, 0), 1e-6)) << "the barrel lies along X";
	EXPECT_EQ(Turret[2]->GetMaterial(0), Sentry->LampMid);
	EXPECT_EQ(Sentry->LampMid->K2_GetVectorParameterValue(FName(TEXT("Color"))), Red);

	// Taken before the pose changes. It is a world transform, yet it can be compared with the
	// relative rotation below because the sentry itself has no rotation.
	const FTransform LegBefore = Legs[0]->GetComponentTransform();
	AQIRNGadget::SetPose(Sentry, false, FVector(500, 0, 0), UE_PI / 2, 0.1f, 3);
	// The exact position shows that a sentry does not bob, although a phase of 3 is passed.
	EXPECT_TRUE(Sentry->GetActorLocation().Equals(FVector(500, 0, 0), 1e-6));
	EXPECT_NEAR(Sentry->Head->GetRelativeRotation().Yaw, 90.0, 1e-3);
	EXPECT_NEAR(Sentry->GetActorRotation().Yaw, 0.0, 1e-9);
	EXPECT_TRUE(Legs[0]->GetRelativeRotation().Equals(LegBefore.Rotator(), 1e-6));

	// Not a gadget: nothing.
	AQIRNGadget::SetPose(Soldier, false, FVector(1, 2, 3), 1.0f, 0.0f, 0);
	// A null actor must be ignored just like the soldier above, who is an actor of another class.
	AQIRNGadget::SetPose(nullptr, true, FVector(1, 2, 3), 1.0f, 0.0f, 0);
	EXPECT_TRUE(Soldier->GetActorLocation().Equals(FVector(0, 0, 100), 1e-6));
}

TEST_F(Gadgets, FlagRingsTakeTheirSidesColours)
{
	AQIRNGadget* Flag = AQIRNGadget::SpawnFlagMarker(World, FVector(300, 0, 0));
	ASSERT_NE(Flag, nullptr);
	ASSERT_NE(Flag->Ring, nullptr);
	ASSERT_NE(Flag->RingMid, nullptr);
	EXPECT_TRUE(Flag->Ring->DecalSize.Equals(FVector(120, 450, 450), 1e-6));
	// A decal projects along its X axis, so a pitch of -90 points it at the ground. That makes the
	// 120 in DecalSize the depth and the two 450s the radius of the ring.
	EXPECT_NEAR(Flag->Ring->GetRelativeRotation().Pitch, -90.0, 1e-6);
	EXPECT_EQ(Flag->Ring->GetDecalMaterial(), Flag->RingMid);
	EXPECT_EQ(Flag->RingMid->GetParent()->GetName(), TEXT("M_QIRN_RingDecal"));
	EXPECT_EQ(Flag->RingMid->K2_GetVectorParameterValue(FName(TEXT("Color"))), Grey);
	EXPECT_EQ(Flag->RingMid->K2_GetScalarParameterValue(FName(TEXT("Fill"))), 0.08f);
	EXPECT_EQ(Flag->RingMid->K2_GetScalarParameterValue(FName(TEXT("Opacity"))), 0.7f);
	const TArray<UStaticMeshComponent*> Pole = Parts(Flag, Flag->GetRootComponent());
	ASSERT_EQ(Pole.Num(), 1);
	// With a mesh 100 units tall, the scale of 2.4 makes a pole of 240. Its middle at 120 puts the
	// foot on the ground.
	EXPECT_TRUE(Pole[0]->GetRelativeLocation().Equals(FVector(0, 0, 120), 1e-6));
	EXPECT_TRUE(Pole[0]->GetRelativeScale3D().Equals(FVector(0.06, 0.06, 2.4), 1e-6));

	// The ring takes the owner's colour and the fill the capturer's. The amount is 0.06 + 0.25 x
	// progress, so half way gives 0.185. Side 7 shows that an unknown number falls back to grey.
	const struct
	{
		int32 Owner;
		int32 Capturer;
		float Progress;
		FLinearColor Color;
		FLinearColor Fill;
		float Amount;
	} Cases[] = {
		{1, 1, 0.0f, Blue, Blue, 0.06f},
		{1, 2, 1.0f, Blue, Red, 0.31f},
		{0, 2, 0.5f, Grey, Red, 0.185f},
		{7, 0, 0.0f, Grey, Grey, 0.06f},
	};
	for (const auto& Case : Cases)
	{
		// The same flag serves the whole table, so each call has to overwrite what the one before
		// it left.
		AQIRNGadget::SetFlagColors(Flag, Case.Owner, Case.Capturer, Case.Progress);
		EXPECT_EQ(Flag->RingMid->K2_GetVectorParameterValue(FName(TEXT("Color"))), Case.Color) << Case.Owner;
		EXPECT_EQ(Flag->RingMid->K2_GetVectorParameterValue(FName(TEXT("FillColor"))), Case.Fill) << Case.Capturer;
		EXPECT_FLOAT_EQ(Flag->RingMid->K2_GetScalarParameterValue(FName(TEXT("Fill"))), Case.Amount);
	}
}

TEST_F(Gadgets, StrikeRingsPulse)
{
	AQIRNGadget* Strike = AQIRNGadget::SpawnStrikeMarker(World, FVector(0, 500, 0));
	ASSERT_NE(Strike->RingMid, nullptr);
	EXPECT_TRUE(Strike->Ring->DecalSize.Equals(FVector(120, 500, 500), 1e-6));
	EXPECT_EQ(Strike->RingMid->K2_GetVectorParameterValue(FName(TEXT("Color"))), Red);
	EXPECT_EQ(Strike->RingMid->K2_GetScalarParameterValue(FName(TEXT("Fill"))), 0.15f);
	// Opacity and size swing at different speeds. In the last row the opacity is at three quarters
	// of its quarter turn, sin 67.5 degrees = 0.92388, while the size is already at its peak of 1
	// + 0.08.
	const struct
	{
		float Time;
		float Opacity;
		double Scale;
	} Cases[] = {
		{0.0f, 0.35f, 1.0},
		// A quarter turn of the opacity: full; the size at sin(2.0944) x 0.08.
		{0.1884955f, 0.7f, 1.069282},
		{0.1413717f, 0.35f + 0.35f * 0.9238795f, 1.08},
	};
	for (const auto& Case : Cases)
	{
		AQIRNGadget::PulseRing(Strike, Case.Time);
		EXPECT_NEAR(Strike->RingMid->K2_GetScalarParameterValue(FName(TEXT("Opacity"))), Case.Opacity, 1e-5) << Case.Time;
		// Only Y and Z pulse. X stays at 1 because it is the depth of the decal and not part of
		// the visible ring.
		EXPECT_TRUE(Strike->Ring->GetRelativeScale3D().Equals(FVector(1, Case.Scale, Case.Scale), 1e-5))
			<< Case.Time << ": " << Utf8(*Strike->Ring->GetRelativeScale3D().ToString());
	}
}

TEST_F(Gadgets, MissingContentLeavesPartsBare)
{
	FAssetRegistry::UnregisterAll();
	CollectGarbage();
	AQIRNGadget* Strike = AQIRNGadget::SpawnStrikeMarker(World, FVector::ZeroVector);
	ASSERT_NE(Strike, nullptr);
	// Without its material no ring component is made at all, so the pulse and the colour change
	// below have to cope with a null ring.
	EXPECT_EQ(Strike->Ring, nullptr);
	EXPECT_EQ(Strike->RingMid, nullptr);
	AQIRNGadget::PulseRing(Strike, 1.0f);
	AQIRNGadget* Flag = AQIRNGadget::SpawnFlagMarker(World, FVector::ZeroVector);
	AQIRNGadget::SetFlagColors(Flag, 1, 2, 0.5f);
	EXPECT_EQ(Flag->Ring, nullptr);

	AQIRNGadget* Drone = AQIRNGadget::SpawnDrone(World, true, true);
	EXPECT_EQ(Drone->LampMid, nullptr);
	// Rotors are still built without content, since SetPose turns them by their place in this
	// list. They merely have no mesh and no material.
	ASSERT_EQ(Drone->Rotors.Num(), 4);
	EXPECT_EQ(Drone->Rotors[0]->GetStaticMesh(), nullptr);
	EXPECT_EQ(Drone->Rotors[0]->GetMaterial(0), nullptr);
	// Without a world the builders return null instead of an actor.
	EXPECT_EQ(AQIRNGadget::SpawnDrone(nullptr, true, true), nullptr);
	EXPECT_EQ(AQIRNGadget::SpawnFlagMarker(nullptr, FVector::ZeroVector), nullptr);
}

TEST_F(Gadgets, GunPickupsShowTheGunsMesh)
{
	FAssetRegistry::Register(TEXT("/Game/QIRN/V150/Guns/SM_W_Rifle.SM_W_Rifle"), UStaticMesh::StaticClass());
	FAssetRegistry::Register(TEXT("/Game/QIRN/V150/Guns/SM_W_MagnumX.SM_W_MagnumX"), UStaticMesh::StaticClass());
	// The first letter of the id is raised and the rest is kept: "rifle" gives SM_W_Rifle and
	// "magnumX" gives SM_W_MagnumX. A null mesh marks a gun whose asset is not registered, here
	// the sidearm.
	const struct
	{
		const TCHAR* Id;
		const TCHAR* Mesh;
	} Cases[] = {{TEXT("rifle"), TEXT("SM_W_Rifle")}, {TEXT("Rifle"), TEXT("SM_W_Rifle")}, {TEXT("magnumX"), TEXT("SM_W_MagnumX")}, {TEXT("sidearm"), nullptr}};
	for (const auto& Case : Cases)
	{
		AQIRNGadget* Pickup = AQIRNGadget::SpawnGunPickup(World, Case.Id, FVector(0, 0, 40));
		ASSERT_NE(Pickup, nullptr) << Utf8(Case.Id);
		const TArray<UStaticMeshComponent*> Shown = Parts(Pickup, Pickup->GetRootComponent());
		// The pickup itself is made in either case; without an asset it just has no mesh part.
		ASSERT_EQ(Shown.Num(), Case.Mesh ? 1 : 0) << Utf8(Case.Id);
		if (Case.Mesh)
		{
			EXPECT_EQ(MeshOf(Shown[0]), Case.Mesh);
			EXPECT_TRUE(Shown[0]->GetRelativeScale3D().Equals(FVector(1.6), 1e-6));
			EXPECT_FALSE(Shown[0]->IsCollisionEnabled());
		}
	}
}
