// The project's own puppet content: the four bodies, every clip the animation names, the gun
// meshes of the sample rules' guns and the puppet settings, as the start-up sequence registers
// them, and a puppet of each body animated by them.

#include "StdStringConversion.h"
#include "TestPrinting.h"
#include "WorldHarness.h"

#include "Animation/AnimSequence.h"
#include "Components/SkeletalMeshComponent.h"
#include "Components/StaticMeshComponent.h"
#include "Engine/SkeletalMesh.h"
#include "Engine/StaticMesh.h"
#include "Misc/Paths.h"
#include "QIRNJson.h"
#include "QIRNPuppet.h"
#include "QIRNPuppetAnim.h"
#include "QIRNPuppetSettings.h"
#include "QIRNRules.h"

#include <gtest/gtest.h>

namespace
{
	// These names complete the asset paths; the puppet test below uses the model types "guard",
	// "pistol", "rifle" and "heavy" instead.
	const TCHAR* const Bodies[] = {TEXT("Guard"), TEXT("Raider"), TEXT("RaiderRifle"), TEXT("RaiderHeavy")};
	// What the puppet and its animation look up by name, and one bone for each of the upper
	// body's prefixes.
	const TCHAR* const NamedBones[] = {TEXT("spine_03"), TEXT("hand_r"), TEXT("Head"), TEXT("spine_01"), TEXT("spine_02"), TEXT("neck_01"),
		TEXT("clavicle_r"), TEXT("upperarm_r"), TEXT("lowerarm_r"), TEXT("index_01_r"), TEXT("middle_01_r"), TEXT("ring_01_r"), TEXT("pinky_01_r"),
		TEXT("thumb_01_r"), TEXT("thigh_l")};
	const TCHAR* const ClipNames[] = {TEXT("Idle"), TEXT("Walk"), TEXT("Jog"), TEXT("Sprint"), TEXT("CrouchIdle"), TEXT("CrouchWalk"), TEXT("JumpLoop"),
		TEXT("Death"), TEXT("RifleIdle"), TEXT("RifleAim"), TEXT("PistolIdle"), TEXT("PistolAim"), TEXT("PistolShoot")};

	class SamplePuppetContent : public ::testing::Test
	{
	protected:
		void SetUp() override { ASSERT_TRUE(Harness.IsOpen()); }

		FWorldHarness Harness{FWorldHarnessOptions()};
	};
}

// A missing mesh or bone ends the test at once, since the checks after it would use a null pointer
// or an invalid index; a wrong spelling is only noted and the loop goes on.
TEST_F(SamplePuppetContent, EveryBodyHasTheNamedBonesUnderItsPath)
{
	for (const TCHAR* Body : Bodies)
	{
		const USkeletalMesh* Mesh = LoadObject<USkeletalMesh>(nullptr, *FString::Printf(TEXT("/Game/QIRN/V150/Chars/SK_WEB_%s.SK_WEB_%s"), Body, Body));
		ASSERT_NE(Mesh, nullptr) << Utf8(Body);
		for (const TCHAR* Bone : NamedBones)
		{
			const int32 Index = Mesh->GetRefSkeleton().FindBoneIndex(FName(Bone));
			ASSERT_NE(Index, INDEX_NONE) << Utf8(Body) << " " << Utf8(Bone);
			// FName lookup ignores case, so FindBoneIndex would also find "head" for "Head".
			// Comparing the text catches a bone spelt in another case.
			EXPECT_EQ(Utf8(Mesh->GetRefSkeleton().GetBoneName(Index).ToString()), Utf8(Bone)) << "spelt as the prefixes need";
		}
	}
}

TEST_F(SamplePuppetContent, EveryClipTheAnimationNamesIsThere)
{
	for (const TCHAR* Name : ClipNames)
	{
		const UAnimSequence* Clip = UQIRNPuppetAnim::FindAnimation(Name);
		ASSERT_NE(Clip, nullptr) << Utf8(Name);
		// A clip that loads but is empty would pass the null check, so its length and its bone
		// tracks are checked too.
		EXPECT_GT(Clip->GetPlayLength(), 0.0f) << Utf8(Name);
		EXPECT_GT(Clip->GetBoneTracks().Num(), 0) << Utf8(Name);
	}
}

TEST_F(SamplePuppetContent, EverySampleGunAndHoldingKindHasAMeshAndAMuzzle)
{
	const TSharedPtr<FJsonObject> Settings = QIRNPuppetSettings::ReadFile(FPaths::ProjectContentDir() / TEXT("QIRN/Data/puppets.json"));
	ASSERT_TRUE(Settings.IsValid());
	EXPECT_EQ(QIRNPuppetSettings::GetMeshYaw(Settings), -90.0f);
	for (const TCHAR* Stance : {TEXT("pistol"), TEXT("rifle")})
	{
		EXPECT_TRUE(QIRNJson::GetObject(QIRNJson::GetObject(Settings, TEXT("hand")), Stance).IsValid()) << Utf8(Stance);
	}
	TArray<FString> Guns = QIRNRules::GetGunKeys();
	ASSERT_GT(Guns.Num(), 0);
	// The holding kinds join the list only after the check above, which therefore proves that the
	// rules themselves name a gun. From here on they must meet the same demands as a gun key: a
	// mesh and a muzzle entry.
	Guns.Append({TEXT("pistol"), TEXT("rifle"), TEXT("launcher")});
	const TSharedPtr<FJsonObject> Muzzles = QIRNJson::GetObject(Settings, TEXT("guns"));
	for (const FString& Gun : Guns)
	{
		EXPECT_NE(AQIRNPuppet::LoadGunMesh(Gun), nullptr) << Utf8(Gun);
		EXPECT_NE(QIRNJson::GetArray(QIRNJson::GetObject(Muzzles, Gun), TEXT("muzzle")), nullptr) << Utf8(Gun);
	}
}

// Takes each model type through one life: spawn, 20 walking frames while aiming a rifle, then
// death and 60 frames to fall. ApplyPose comes before the tick in each frame, so the tick animates
// the state just given.
TEST_F(SamplePuppetContent, APuppetOfEachBodyWalksAimsAndFallsWithTheSampleClips)
{
	for (const TCHAR* Type : {TEXT("guard"), TEXT("pistol"), TEXT("rifle"), TEXT("heavy")})
	{
		FActorSpawnParameters Parameters;
		// Puppets of earlier rounds are not destroyed, so spawning must not depend on the place
		// being free.
		Parameters.SpawnCollisionHandlingOverride = ESpawnActorCollisionHandlingMethod::AlwaysSpawn;
		AQIRNPuppet* Puppet = Harness.World()->SpawnActor<AQIRNPuppet>(AQIRNPuppet::StaticClass(), Parameters);
		ASSERT_NE(Puppet, nullptr);
		Puppet->SetModel(Type);
		Puppet->SetGun(TEXT("rifle"), TEXT("warden"));
		EXPECT_EQ(Utf8(Puppet->GunModel), "warden");
		// Taken before the first pose as the standing height; only its Z is used, because the
		// puppet walks away from here along X.
		const FVector StandingHead = Puppet->GetHeadLocation();
		Puppet->Speed = 2.0f;
		Puppet->AimPitch = 0.4f;
		for (int32 Frame = 0; Frame < 20; ++Frame)
		{
			// Steps of 4 units at 30 frames a second make 120 units a second; the last frame, 19,
			// puts the puppet at X = 76.
			Puppet->ApplyPose(FVector(Frame * 4.0, 0, 0), 0.0f, 1.0f / 30.0f);
			Harness.Tick(1, 1.0f / 30.0f);
		}
		UQIRNPuppetAnim* Anim = Cast<UQIRNPuppetAnim>(Puppet->Body->GetAnimInstance());
		ASSERT_NE(Anim, nullptr);
		// Both layers are compared by pointer, so FindAnimation has to return the same clip object
		// on each call. The legs walk while the upper body aims, which shows that the two layers
		// choose their clips separately.
		EXPECT_EQ(Anim->BaseLayer.Current, UQIRNPuppetAnim::FindAnimation(TEXT("Walk"))) << Utf8(Type);
		EXPECT_EQ(Anim->UpperLayer.Current, UQIRNPuppetAnim::FindAnimation(TEXT("RifleAim"))) << Utf8(Type);
		EXPECT_GT(FVector::Dist(Puppet->GetMuzzleLocation(), Puppet->Body->GetBoneLocation(FName(TEXT("hand_r")))), 10.0) << "the muzzle is ahead of the hand";

		Puppet->SetDead();
		for (int32 Frame = 0; Frame < 60; ++Frame)
		{
			// The puppet is posed where it already stands, so the drop of the head measured below
			// comes from the animation and not from a move. 60 frames of 1/30 s give it 2 s to
			// fall.
			Puppet->ApplyPose(Puppet->GetActorLocation(), 0.0f, 1.0f / 30.0f);
			Harness.Tick(1, 1.0f / 30.0f);
		}
		EXPECT_LT(Puppet->GetHeadLocation().Z, StandingHead.Z - 100.0) << Utf8(Type) << ": lying down";
	}
}
