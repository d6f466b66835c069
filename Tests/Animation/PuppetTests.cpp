// The puppet actor: bodies and guns by name with their fall-backs, the gun in the hand, the pose
// it is handed, its life states and the head and muzzle points.

#include "PuppetFixture.h"
#include "StdStringConversion.h"
#include "TestPrinting.h"

#include "Components/SkeletalMeshComponent.h"
#include "Components/StaticMeshComponent.h"
#include "Engine/SkeletalMesh.h"
#include "Engine/StaticMesh.h"
#include "QIRNPuppet.h"
#include "QIRNPuppetAnim.h"
#include "QIRNPuppetSettings.h"
#include "Serialization/JsonReader.h"
#include "Serialization/JsonSerializer.h"
#include "UObject/AssetRegistry.h"

#include <gtest/gtest.h>

namespace
{
	// Drives the puppet actor through its own calls in the fixture world and checks what they
	// leave in its components, its animation instance and its head and muzzle points. Spawn gives
	// each puppet a model, which also arms it with a pistol, and the tests then go on with SetGun,
	// ApplyPose, SetDead and Revive. Expected places are worked out from the spawn point (1000, 0,
	// 0), the mesh yaw of -90 and the reference pose, in which the right hand of the full skeleton
	// is at (985, 0, 90) in the world. The placing of the gun in the hand is also tested apart,
	// without a world.
	TSharedPtr<FJsonObject> ParseSettings(const TCHAR* Text)
	{
		TSharedPtr<FJsonObject> Settings;
		FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(FString(Text)), Settings);
		return Settings;
	}

	class Puppets : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			ASSERT_TRUE(World.IsOpen());
			// The counts are kept per path across tests, so clearing them lets a test expect an
			// exact number.
			FAssetRegistry::ResetLoadAttempts();
		}

		// As the match spawns one: far below, then its model at once.
		AQIRNPuppet* Spawn(const TCHAR* Model, const FVector& Location = FVector(1000, 0, 0))
		{
			FActorSpawnParameters Parameters;
			Parameters.SpawnCollisionHandlingOverride = ESpawnActorCollisionHandlingMethod::AlwaysSpawn;
			AQIRNPuppet* Puppet = World.World()->SpawnActor<AQIRNPuppet>(AQIRNPuppet::StaticClass(), Parameters);
			EXPECT_NE(Puppet, nullptr);
			if (Puppet)
			{
				Puppet->SetModel(Model);
				// Moved after SetModel, so the gun, already attached to the body, has to follow.
				// The default lies off the origin, which tells world positions from relative ones.
				Puppet->SetActorLocation(Location);
			}
			return Puppet;
		}

		FWorldHarness World = PuppetFixture::StartWorld();
	};

	struct FModelCase
	{
		const char* Type;
		const TCHAR* Body;
	};

	// The whole name has to match, in any letter case. "guards" and the empty name take the Raider
	// body like "pistol", so a matching beginning is not enough.
	const FModelCase ModelCases[] = {
		{"guard", TEXT("Guard")}, {"GUARD", TEXT("Guard")}, {"Guard", TEXT("Guard")}, {"rifle", TEXT("RaiderRifle")},
		{"heavy", TEXT("RaiderHeavy")}, {"pistol", TEXT("Raider")}, {"", TEXT("Raider")}, {"guards", TEXT("Raider")},
	};

	struct FGunCase
	{
		const char* What;
		const TCHAR* Kind;
		const TCHAR* Model;
		// Null: no mesh.
		const TCHAR* Mesh;
		// The name that ends up in use, in small letters: the model's if it has a mesh, otherwise
		// the kind's, even when the kind has no mesh either.
		const char* GunModel;
		// The same request in other letters.
		const TCHAR* KindAgain;
		const TCHAR* ModelAgain;
		// Paths whose mesh is missing, each tried once.
		TArray<const TCHAR*> Missing;
	};

	// Mesh names are looked up with a capital first letter, so "ak47" is tried as "Ak47". The
	// model comes before the kind, which is why the last row lists two failed paths.
	const FGunCase GunCases[] = {
		{"KindWithoutModel", TEXT("rifle"), TEXT(""), TEXT("Rifle"), "rifle", TEXT("RIFLE"), TEXT(""), {}},
		{"ModelWithoutMesh", TEXT("rifle"), TEXT("ak47"), TEXT("Rifle"), "rifle", TEXT("Rifle"), TEXT("AK47"), {TEXT("Ak47")}},
		{"ModelWithMesh", TEXT("rifle"), TEXT("warden"), TEXT("Warden"), "warden", TEXT("rifle"), TEXT("WARDEN"), {}},
		{"NeitherHasAMesh", TEXT("launcher"), TEXT("thumper"), nullptr, "launcher", TEXT("Launcher"), TEXT("Thumper"), {TEXT("Thumper"), TEXT("Launcher")}},
	};

	void PrintTo(const FGunCase& Case, std::ostream* Out) { *Out << Case.What; }

	class PuppetGuns : public Puppets, public ::testing::WithParamInterface<FGunCase>
	{
	};

	struct FHandCase
	{
		const char* What;
		const TCHAR* Settings;
		const TCHAR* Kind;
		// The gun is scaled by the inverse so that it keeps its size, and its offset shrinks with
		// it: a hand scaled by 2 turns (7, 0, -2) into (3.5, 0, -1) at scale 0.5. When an axis is
		// 0 or nearly so, none of the three is corrected, since 1 / 0.00005 would blow the gun up
		// 20000 times. A scale of 1.0005 counts as 1.
		FVector HandScale;
		// Expected relative transform; false when no hand pose applies.
		bool bPlaced;
		FVector Location;
		double Yaw;
		FVector Scale;
	};

	// The offset is measured from the hand, so the "loc" values cancel out and do not appear in
	// the expected locations; what changes the result is the "rot".
	const TCHAR* const FixtureHands = TEXT(R"({"hand": {"pistol": {"loc": [10, 20, 30], "rot": [0, 0, 0]}, "rifle": {"loc": [5, 5, 5], "rot": [0, 90, 0]}}})");

	// Worked by hand: with the mesh yaw -90 the facing in mesh space is +Y, so the gun is 7 cm
	// along +Y and 2 cm down from the hand, turned 90 degrees; the long-gun hand is turned 90
	// degrees itself, which leaves the gun unturned in it and the offset along its +X.
	const FHandCase HandCases[] = {
		{"Pistol", FixtureHands, TEXT("pistol"), FVector(1, 1, 1), true, FVector(0, 7, -2), 90, FVector(1, 1, 1)},
		{"PistolInOtherLetters", FixtureHands, TEXT("Pistol"), FVector(1, 1, 1), true, FVector(0, 7, -2), 90, FVector(1, 1, 1)},
		{"Rifle", FixtureHands, TEXT("rifle"), FVector(1, 1, 1), true, FVector(7, 0, -2), 0, FVector(1, 1, 1)},
		{"LauncherTakesTheRifleHand", FixtureHands, TEXT("launcher"), FVector(1, 1, 1), true, FVector(7, 0, -2), 0, FVector(1, 1, 1)},
		{"AnyOtherKindTakesTheRifleHand", FixtureHands, TEXT("shotgun"), FVector(1, 1, 1), true, FVector(7, 0, -2), 0, FVector(1, 1, 1)},
		{"ScaledHand", FixtureHands, TEXT("rifle"), FVector(2, 2, 2), true, FVector(3.5, 0, -1), 0, FVector(0.5, 0.5, 0.5)},
		{"OneAxisScaled", FixtureHands, TEXT("rifle"), FVector(2, 1, 1), true, FVector(3.5, 0, -2), 0, FVector(0.5, 1, 1)},
		{"ScaleWithinTolerance", FixtureHands, TEXT("rifle"), FVector(1, 1, 1.0005), true, FVector(7, 0, -2), 0, FVector(1, 1, 1)},
		{"FlattenedHandIsLeftUnscaled", FixtureHands, TEXT("rifle"), FVector(1, 1, 0), true, FVector(7, 0, -2), 0, FVector(1, 1, 1)},
		{"NearlyFlattenedHand", FixtureHands, TEXT("pistol"), FVector(2, 2, 0.00005), true, FVector(0, 7, -2), 90, FVector(1, 1, 1)},
		{"MeshYawZeroFacesX", TEXT(R"({"meshYaw": 0, "hand": {"pistol": {"loc": [1, 2, 3]}}})"), TEXT("pistol"), FVector(1, 1, 1), true,
			FVector(7, 0, -2), 0, FVector(1, 1, 1)},
		{"NoHands", TEXT(R"({"meshYaw": -90})"), TEXT("pistol"), FVector(1, 1, 1), false, FVector(), 0, FVector()},
		{"StanceOfAnotherType", TEXT(R"({"hand": {"pistol": [10, 20, 30], "rifle": {}}})"), TEXT("pistol"), FVector(1, 1, 1), false, FVector(), 0, FVector()},
		{"OnlyTheOtherStance", TEXT(R"({"hand": {"pistol": {"loc": [1, 1, 1]}}})"), TEXT("rifle"), FVector(1, 1, 1), false, FVector(), 0, FVector()},
	};

	void PrintTo(const FHandCase& Case, std::ostream* Out) { *Out << Case.What; }

	// Has no world: the settings are handed in as an argument, so a row can use its own instead of
	// those kept for the process.
	class GunInHand : public ::testing::TestWithParam<FHandCase>
	{
	};
}

TEST_F(Puppets, ComponentsAndActorSettings)
{
	AQIRNPuppet* Puppet = Spawn(TEXT("guard"));
	ASSERT_NE(Puppet, nullptr);
	EXPECT_EQ(Puppet->GetRootComponent()->GetName(), TEXT("Root"));
	EXPECT_EQ(Puppet->Body->GetName(), TEXT("Body"));
	EXPECT_EQ(Puppet->Body->GetAttachParent(), Puppet->GetRootComponent());
	EXPECT_EQ(Puppet->Gun->GetName(), TEXT("Gun"));
	EXPECT_EQ(Puppet->Gun->GetAttachParent(), Puppet->Body);
	EXPECT_FALSE(Puppet->Body->IsCollisionEnabled());
	EXPECT_FALSE(Puppet->Gun->IsCollisionEnabled());
	EXPECT_FALSE(Puppet->Body->GetGenerateOverlapEvents());
	EXPECT_FALSE(Puppet->Body->bReceivesDecals);
	EXPECT_FALSE(Puppet->Gun->bReceivesDecals);
	// Ties posing to being visible, which AHiddenPuppetIsNotPosed relies on.
	EXPECT_EQ(Puppet->Body->VisibilityBasedAnimTickOption, EVisibilityBasedAnimTickOption::OnlyTickPoseWhenRendered);
	// The actor does not tick by itself, so its own state moves on through calls such as
	// ApplyPose.
	EXPECT_FALSE(Puppet->PrimaryActorTick.bCanEverTick);
	EXPECT_FALSE(Puppet->bCanBeDamaged);
	EXPECT_EQ(Utf8(Puppet->GunKind), "pistol");
	EXPECT_TRUE(Puppet->bAiming);
	EXPECT_EQ(Puppet->Gun->GetAttachSocketName(), FName(TEXT("hand_r"))) << "SetModel put the gun in the hand";
}

TEST_F(Puppets, SetModelChoosesTheBodyByTypeAndSetsTurnAnimationAndGun)
{
	for (const FModelCase& Case : ModelCases)
	{
		AQIRNPuppet* Puppet = Spawn(UTF8_TO_TCHAR(Case.Type));
		ASSERT_NE(Puppet, nullptr);
		// Loading the same path again gives the object already in memory, so a pointer comparison
		// is enough.
		EXPECT_EQ(Puppet->Body->GetSkeletalMeshAsset(), LoadObject<USkeletalMesh>(nullptr, *PuppetFixture::BodyPath(Case.Body))) << Case.Type;
		EXPECT_NEAR(Puppet->Body->GetRelativeRotation().Yaw, -90.0, 1e-9) << Case.Type;
		EXPECT_NE(Cast<UQIRNPuppetAnim>(Puppet->Body->GetAnimInstance()), nullptr) << Case.Type;
		// The model type does not choose the gun: a "rifle" body also starts with the pistol until
		// SetGun is called.
		EXPECT_EQ(Puppet->Gun->GetStaticMesh(), LoadObject<UStaticMesh>(nullptr, *PuppetFixture::GunPath(TEXT("Pistol")))) << Case.Type;
	}
}

TEST_F(Puppets, AMissingBodyKeepsThePreviousOneAndStillTurnsAnimatesAndArms)
{
	// Raider is the body the other names fall back to, so without it nothing is left to show.
	FAssetRegistry::Unregister(PuppetFixture::BodyPath(TEXT("Raider")));
	AQIRNPuppet* Fresh = Spawn(TEXT("pistol"));
	ASSERT_NE(Fresh, nullptr);
	EXPECT_EQ(Fresh->Body->GetSkeletalMeshAsset(), nullptr);
	EXPECT_NEAR(Fresh->Body->GetRelativeRotation().Yaw, -90.0, 1e-9);
	EXPECT_EQ(Fresh->Body->GetAnimClass(), UQIRNPuppetAnim::StaticClass());
	EXPECT_EQ(Fresh->Body->GetAnimInstance(), nullptr) << "an instance comes with a mesh";
	EXPECT_NE(Fresh->Gun->GetStaticMesh(), nullptr);
	// The next three calls run while the body has no animation instance, so each has to cope with
	// a null one.
	Fresh->ApplyPose(FVector(0, 0, 0), 0.0f, 0.1f);
	Fresh->SetDead();
	Fresh->PlayFire();
	EXPECT_TRUE(Fresh->bDead) << "without an instance the puppet's own fields still change";

	AQIRNPuppet* Guard = Spawn(TEXT("guard"));
	// Asks for the unregistered body while Guard is shown; the failed load must leave the shown
	// mesh in place.
	Guard->SetModel(TEXT("pistol"));
	EXPECT_EQ(Guard->Body->GetSkeletalMeshAsset(), LoadObject<USkeletalMesh>(nullptr, *PuppetFixture::BodyPath(TEXT("Guard"))));
}

TEST_P(PuppetGuns, TheModelOrTheKindIsShownAndARepeatedRequestLoadsNothing)
{
	const FGunCase& Case = GetParam();
	AQIRNPuppet* Puppet = Spawn(TEXT("rifle"));
	ASSERT_NE(Puppet, nullptr);
	Puppet->SetGun(Case.Kind, Case.Model);
	UStaticMesh* Expected = Case.Mesh ? LoadObject<UStaticMesh>(nullptr, *PuppetFixture::GunPath(Case.Mesh)) : nullptr;
	EXPECT_EQ(Puppet->Gun->GetStaticMesh(), Expected);
	EXPECT_EQ(Utf8(Puppet->GunModel), Case.GunModel);
	EXPECT_EQ(Utf8(Puppet->GunKind), Utf8(Case.Kind));
	EXPECT_EQ(Puppet->Gun->GetAttachSocketName(), FName(TEXT("hand_r")));

	const FTransform Placed = Puppet->Gun->GetRelativeTransform();
	const int32 DirtyCount = Puppet->Gun->GetRenderStateDirtyCount();
	// Each round asks in other letters, moves the gun by hand, then asks again in the first
	// letters. If the request after the move placed the gun, the moved location would be lost; if
	// either one set the mesh again, the dirty count would rise.
	for (int32 Frame = 0; Frame < 5; ++Frame)
	{
		Puppet->SetGun(Case.KindAgain, Case.ModelAgain);
		Puppet->Gun->SetRelativeLocation(FVector(1, 2, 3));
		Puppet->SetGun(Case.Kind, Case.Model);
	}
	EXPECT_TRUE(Puppet->Gun->GetRelativeLocation().Equals(FVector(1, 2, 3))) << "not placed again";
	EXPECT_EQ(Puppet->Gun->GetRenderStateDirtyCount(), DirtyCount);
	for (const TCHAR* Missing : Case.Missing)
	{
		// The failed load is remembered together with the request, so the ten repeats add no
		// attempt. Clips behave differently: a failed clip is looked for on each call.
		EXPECT_EQ(FAssetRegistry::GetLoadAttempts(PuppetFixture::GunPath(Missing)), 1) << "SM_W_" << Utf8(Missing);
	}
	EXPECT_EQ(Utf8(Puppet->GunModel), Case.GunModel);

	Puppet->Gun->SetRelativeTransform(Placed);
	// From each of the rows this is a different kind, so the remembered request must not block it.
	Puppet->SetGun(TEXT("pistol"), FString());
	EXPECT_EQ(Puppet->Gun->GetStaticMesh(), LoadObject<UStaticMesh>(nullptr, *PuppetFixture::GunPath(TEXT("Pistol")))) << "a new request applies";
}

INSTANTIATE_TEST_SUITE_P(Guns, PuppetGuns, ::testing::ValuesIn(GunCases), [](const ::testing::TestParamInfo<FGunCase>& Info) { return std::string(Info.param.What); });

TEST_P(GunInHand, RelativeToTheHandFromItsPoseAndScale)
{
	const FHandCase& Case = GetParam();
	FTransform Relative;
	ASSERT_EQ(AQIRNPuppet::GetGunTransformInHand(ParseSettings(Case.Settings), Case.Kind, Case.HandScale, Relative), Case.bPlaced);
	// Without a hand pose there is nothing to compare, and Relative is not looked at.
	if (!Case.bPlaced)
	{
		return;
	}
	EXPECT_TRUE(Relative.GetTranslation().Equals(Case.Location, 1e-6)) << Utf8(Relative.GetTranslation().ToString());
	EXPECT_NEAR(Relative.Rotator().Yaw, Case.Yaw, 1e-6);
	EXPECT_NEAR(Relative.Rotator().Pitch, 0.0, 1e-6);
	EXPECT_NEAR(Relative.Rotator().Roll, 0.0, 1e-6);
	EXPECT_TRUE(Relative.GetScale3D().Equals(Case.Scale, 1e-6)) << Utf8(Relative.GetScale3D().ToString());
}

INSTANTIATE_TEST_SUITE_P(Hands, GunInHand, ::testing::ValuesIn(HandCases), [](const ::testing::TestParamInfo<FHandCase>& Info) { return std::string(Info.param.What); });

TEST_F(Puppets, TheGunSitsInTheHandOfTheStanceItsKindTakes)
{
	AQIRNPuppet* Puppet = Spawn(TEXT("rifle"));
	ASSERT_NE(Puppet, nullptr);
	// Reference pose: hand_r at (0, -15, 90) of the mesh, turned 90 degrees with spine_01.
	EXPECT_TRUE(Puppet->Gun->GetRelativeLocation().Equals(FVector(0, 7, -2), 1e-6));
	// The mesh yaw of -90 turns (0, -15, 90) into (-15, 0, 90), which puts the hand at (985, 0,
	// 90). It also cancels the hand's own 90 degrees, so the gun's offset (0, 7, -2) adds on
	// unturned.
	EXPECT_TRUE(Puppet->Gun->GetComponentLocation().Equals(FVector(985, 7, 88), 1e-6)) << Utf8(Puppet->Gun->GetComponentLocation().ToString());
	// The stance comes from the kind, not from the model: "warden" has no hand pose of its own and
	// takes the rifle's.
	Puppet->SetGun(TEXT("rifle"), TEXT("warden"));
	EXPECT_TRUE(Puppet->Gun->GetRelativeLocation().Equals(FVector(7, 0, -2), 1e-6));
	EXPECT_TRUE(Puppet->Gun->GetComponentLocation().Equals(FVector(992, 0, 88), 1e-6)) << Utf8(Puppet->Gun->GetComponentLocation().ToString());
}

TEST_F(Puppets, MuzzleFromTheSettingsOrTheHandOrTheRoot)
{
	// The fall-backs in order: the settings entry of the gun shown, with (30, 0, 5) if the entry
	// has no muzzle; the hand bone when there is no entry or no mesh; and 140 above the root when
	// the body has no hand.
	struct FCase
	{
		const char* What;
		const TCHAR* Model;
		const TCHAR* Kind;
		const TCHAR* GunModel;
		FVector Muzzle;
	} Cases[] = {
		// The pistol entry's (20, 0, 0) through the gun, which the pistol hand turns to face world +Y.
		{"KindEntry", TEXT("rifle"), TEXT("pistol"), TEXT(""), FVector(985, 27, 88)},
		// "Warden" in the settings, found for "warden".
		{"ModelEntryFirst", TEXT("rifle"), TEXT("rifle"), TEXT("warden"), FVector(1042, 0, 98)},
		// "rifle" holds no muzzle: (30, 0, 5).
		{"EntryWithoutMuzzle", TEXT("rifle"), TEXT("rifle"), TEXT("ak47"), FVector(1022, 0, 93)},
		{"MeshWithoutEntryGivesTheHand", TEXT("rifle"), TEXT("bare"), TEXT(""), FVector(985, 0, 90)},
		{"NoMeshGivesTheHand", TEXT("rifle"), TEXT("launcher"), TEXT(""), FVector(985, 0, 90)},
		{"NoHandGivesTheRoot", TEXT("guard"), TEXT("launcher"), TEXT(""), FVector(1000, 0, 140)},
	};
	for (const FCase& Case : Cases)
	{
		AQIRNPuppet* Puppet = Spawn(Case.Model);
		ASSERT_NE(Puppet, nullptr);
		Puppet->SetGun(Case.Kind, Case.GunModel);
		// No frame has run, so the hand is still in its reference pose and the expected points can
		// be worked out from the skeleton alone.
		EXPECT_TRUE(Puppet->GetMuzzleLocation().Equals(Case.Muzzle, 1e-6)) << Case.What << ": " << Utf8(Puppet->GetMuzzleLocation().ToString());
	}
}

TEST_F(Puppets, HeadFromTheHeadBoneOrAboveTheRoot)
{
	AQIRNPuppet* Raider = Spawn(TEXT("pistol"));
	AQIRNPuppet* Guard = Spawn(TEXT("guard"), FVector(0, 500, 0));
	ASSERT_TRUE(Raider && Guard);
	// The head bone is 155 up in the reference pose (100 + 10 + 20 + 15 + 10), and the point is
	// taken 8 above it.
	EXPECT_TRUE(Raider->GetHeadLocation().Equals(FVector(1000, 0, 163), 1e-6)) << Utf8(Raider->GetHeadLocation().ToString());
	EXPECT_TRUE(Guard->GetHeadLocation().Equals(FVector(0, 500, 166), 1e-6)) << Utf8(Guard->GetHeadLocation().ToString());
	// Without a head bone the height is 166 above the root, or 116 when crouched. No ApplyPose is
	// needed, as the puppet's own field is read.
	Guard->bCrouched = true;
	EXPECT_TRUE(Guard->GetHeadLocation().Equals(FVector(0, 500, 116), 1e-6));
}

TEST_F(Puppets, ApplyPoseMovesTheActorAndHandsTheStateToTheAnimation)
{
	AQIRNPuppet* Puppet = Spawn(TEXT("rifle"));
	ASSERT_NE(Puppet, nullptr);
	UQIRNPuppetAnim* Anim = Cast<UQIRNPuppetAnim>(Puppet->Body->GetAnimInstance());
	ASSERT_NE(Anim, nullptr);
	// Setting the fields changes the puppet alone; the instance gets them in ApplyPose below.
	Puppet->Speed = 4.5f;
	Puppet->bCrouched = true;
	Puppet->bInAir = true;
	Puppet->bAiming = false;
	Puppet->AimPitch = -0.25f;
	// The yaw is given in radians, so half of pi becomes 90 degrees on the actor.
	Puppet->ApplyPose(FVector(10, 20, 30), UE_PI / 2, 0.1f);
	EXPECT_TRUE(Puppet->GetActorLocation().Equals(FVector(10, 20, 30)));
	EXPECT_NEAR(Puppet->GetActorRotation().Yaw, 90.0, 1e-4);
	EXPECT_TRUE(Puppet->GetActorForwardVector().Equals(FVector(0, 1, 0), 1e-6));
	EXPECT_EQ(Anim->Speed, 4.5f);
	EXPECT_TRUE(Anim->bCrouched);
	EXPECT_TRUE(Anim->bInAir);
	EXPECT_FALSE(Anim->bAiming);
	EXPECT_EQ(Anim->AimPitch, -0.25f);
	EXPECT_EQ(Puppet->DeathTime, 0.0f);

	// For the animation just "rifle" and "launcher" are long guns, in any letter case. The hand
	// pose groups the kinds differently: there "shotgun" takes the rifle's hand, while here it
	// keeps the pistol stance.
	const struct
	{
		const TCHAR* Kind;
		bool bRifleStance;
	} Kinds[] = {{TEXT("rifle"), true}, {TEXT("RIFLE"), true}, {TEXT("Launcher"), true}, {TEXT("pistol"), false}, {TEXT("shotgun"), false}};
	for (const auto& Kind : Kinds)
	{
		Puppet->SetGun(Kind.Kind, FString());
		Puppet->ApplyPose(FVector(10, 20, 30), 0.0f, 0.1f);
		EXPECT_EQ(Anim->bRifleStance, Kind.bRifleStance) << Utf8(Kind.Kind);
	}
}

TEST_F(Puppets, DeathOnceRevivalAndTheDeathTimes)
{
	AQIRNPuppet* Puppet = Spawn(TEXT("heavy"));
	ASSERT_NE(Puppet, nullptr);
	UQIRNPuppetAnim* Anim = Cast<UQIRNPuppetAnim>(Puppet->Body->GetAnimInstance());
	ASSERT_NE(Anim, nullptr);
	// Two clocks run here: ApplyPose advances the puppet's DeathTime, and the tick advances the
	// one in the animation instance.
	const auto Frame = [&]() {
		Puppet->ApplyPose(FVector(1000, 0, 0), 0.0f, 0.25f);
		World.Tick(1, 0.25f);
	};
	Frame();
	Puppet->SetDead();
	// SetDead reaches the instance at once, without waiting for the next ApplyPose.
	EXPECT_TRUE(Anim->bDead);
	Frame();
	Frame();
	EXPECT_NEAR(Puppet->DeathTime, 0.5f, 1e-6);
	EXPECT_NEAR(Anim->DeathTime, 0.5f, 1e-6);
	Puppet->SetDead();
	EXPECT_NEAR(Anim->DeathTime, 0.5f, 1e-6) << "a second death does not restart the clip";
	Frame();
	Frame();
	Frame();
	// Five dead frames of 0.25 s make 1.25 s. The instance stops at the clip's length of 1 s,
	// while the puppet's own time runs on.
	EXPECT_NEAR(Anim->DeathTime, 1.0f, 1e-6) << "held at the end of the death clip";
	EXPECT_NEAR(Puppet->DeathTime, 1.25f, 1e-6);

	Puppet->Revive();
	EXPECT_FALSE(Puppet->bDead);
	EXPECT_FALSE(Anim->bDead);
	EXPECT_EQ(Puppet->DeathTime, 0.0f);
	// The puppet's time is cleared by Revive itself; the instance's is checked after a frame,
	// because its next living update clears it.
	Frame();
	EXPECT_EQ(Puppet->DeathTime, 0.0f);
	EXPECT_EQ(Anim->DeathTime, 0.0f);

	Puppet->PlayFire();
	// Read before a frame runs, since the next update would already count it down. The 0.18 s
	// equal the length of the PistolShoot clip in the fixture.
	EXPECT_NEAR(Anim->FireTime, 0.18f, 1e-6);
}

TEST_F(Puppets, AHiddenPuppetIsNotPosed)
{
	AQIRNPuppet* Puppet = Spawn(TEXT("rifle"));
	ASSERT_NE(Puppet, nullptr);
	// The tick alone evaluates a pose, even though ApplyPose has not been called.
	World.Tick();
	EXPECT_EQ(Puppet->Body->GetPoseEvaluationCount(), 1);
	Puppet->SetHidden(true);
	EXPECT_TRUE(Puppet->IsHidden());
	// Three ticks pass without an evaluation, and they are not made up for later: the first
	// visible tick adds one, from 1 to 2.
	World.Tick(3);
	EXPECT_EQ(Puppet->Body->GetPoseEvaluationCount(), 1);
	Puppet->SetHidden(false);
	World.Tick();
	EXPECT_EQ(Puppet->Body->GetPoseEvaluationCount(), 2);
}
