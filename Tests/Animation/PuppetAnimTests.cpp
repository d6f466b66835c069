// The puppet's animation: clips by state, cross-fades, the death clip, the clip cache, and the
// pose its proxy builds on the animation workers.

#include "PuppetFixture.h"
#include "StdStringConversion.h"
#include "TestPrinting.h"

#include "Animation/AnimSequence.h"
#include "Components/SkeletalMeshComponent.h"
#include "Engine/SkeletalMesh.h"
#include "QIRNPuppet.h"
#include "QIRNPuppetAnim.h"
#include "UObject/AssetRegistry.h"
#include "UObject/Package.h"

#include <gtest/gtest.h>

namespace
{
	// Checks the puppet's animation at two levels. Bare instances from NewAnim are updated by hand
	// and their layers, times and rates compared; spawned puppets go through whole frames, and the
	// bones of the evaluated pose are read back. State runs from the puppet's fields through
	// ApplyPose into the instance, and the world's tick then updates the instance and has its
	// proxy build the pose. A pose shows what the update before it chose, so a test that reads a
	// bone runs one more frame than its change needs. Found clips stay cached for the process, so
	// their load counts depend on what ran earlier.
	class PuppetAnim : public ::testing::Test
	{
	protected:
		// A fatal failure in SetUp makes gtest skip the test body, so no test runs on a world that
		// did not open.
		void SetUp() override { ASSERT_TRUE(World.IsOpen()); }

		static UAnimSequence* Clip(const TCHAR* Name) { return UQIRNPuppetAnim::FindAnimation(Name); }

		// It has no body behind it, which is enough to update the layers but gives no pose. The
		// tests hold it by a plain pointer, so one that uses it must not call CollectGarbage
		// meanwhile.
		static UQIRNPuppetAnim* NewAnim() { return NewObject<UQIRNPuppetAnim>(GetTransientPackage()); }

		AQIRNPuppet* Spawn(const TCHAR* Model)
		{
			FActorSpawnParameters Parameters;
			// No location is given, so several puppets can stand in the same place; AlwaysSpawn
			// keeps an overlap from refusing the later ones.
			Parameters.SpawnCollisionHandlingOverride = ESpawnActorCollisionHandlingMethod::AlwaysSpawn;
			AQIRNPuppet* Puppet = World.World()->SpawnActor<AQIRNPuppet>(AQIRNPuppet::StaticClass(), Parameters);
			if (Puppet)
			{
				Puppet->SetModel(Model);
			}
			return Puppet;
		}

		// A bone's local transform in the body's last pose.
		static FTransform Bone(const AQIRNPuppet* Puppet, const TCHAR* Name)
		{
			// The name must be a bone of the puppet's model: an unknown one gives -1, which is no
			// index into the transforms below.
			const int32 Index = Puppet->Body->GetBoneIndex(FName(Name));
			return Puppet->Body->GetBoneSpaceTransforms()[Index];
		}

		// ApplyPose comes first because it copies the puppet's fields into the animation instance,
		// whose update then runs in the tick. Both get the same time step.
		void Frame(AQIRNPuppet* Puppet, float DeltaSeconds)
		{
			Puppet->ApplyPose(FVector(0, 0, 0), 0.0f, DeltaSeconds);
			World.Tick(1, DeltaSeconds);
		}

		FWorldHarness World = PuppetFixture::StartWorld();
	};

	struct FChoice
	{
		const char* What;
		float Speed;
		bool bCrouched;
		bool bInAir;
		bool bAiming;
		bool bRifleStance;
		float FireTime;
		const TCHAR* Base;
		// In the rows Walk's rate is the speed divided by 1.6 but at least 0.6: 3.2 gives 2.0,
		// while 0.5 would give 0.3125 and is raised to 0.6. Jog's is the speed divided by 4.5, so
		// 7.0 gives about 1.556.
		float Rate;
		const TCHAR* Upper;
	};

	// The thresholds belong to the slower clip: 0.4 is still Idle, 3.8 still Walk, 7.0 still Jog,
	// and 0.5 crouched still CrouchIdle. Being in the air outranks crouching. The upper layer
	// follows the base clip when sprinting or jumping fast without aiming, but aiming keeps the
	// aim clip and a pistol shot outranks the sprint.
	const FChoice Choices[] = {
		{"StandingStill", 0.0f, false, false, true, false, 0.0f, TEXT("Idle"), 1.0f, TEXT("PistolAim")},
		{"ExactlyWalkingSpeedIsIdle", 0.4f, false, false, true, false, 0.0f, TEXT("Idle"), 1.0f, TEXT("PistolAim")},
		{"SlowWalkAtTheLeastRate", 0.5f, false, false, false, false, 0.0f, TEXT("Walk"), 0.6f, TEXT("PistolIdle")},
		{"WalkRateFollowsSpeed", 3.2f, false, false, true, false, 0.0f, TEXT("Walk"), 2.0f, TEXT("PistolAim")},
		{"ExactlyJoggingSpeedIsWalk", 3.8f, false, false, true, false, 0.0f, TEXT("Walk"), 2.375f, TEXT("PistolAim")},
		{"Jog", 4.5f, false, false, true, false, 0.0f, TEXT("Jog"), 1.0f, TEXT("PistolAim")},
		{"ExactlySprintingSpeedIsJog", 7.0f, false, false, true, false, 0.0f, TEXT("Jog"), 1.5555554f, TEXT("PistolAim")},
		{"SprintAiming", 7.5f, false, false, true, false, 0.0f, TEXT("Sprint"), 1.0f, TEXT("PistolAim")},
		{"CrouchedAtExactlyCrouchWalkSpeed", 0.5f, true, false, true, false, 0.0f, TEXT("CrouchIdle"), 1.0f, TEXT("PistolAim")},
		{"CrouchWalk", 0.6f, true, false, true, false, 0.0f, TEXT("CrouchWalk"), 1.0f, TEXT("PistolAim")},
		{"AirborneWhileCrouched", 0.0f, true, true, true, false, 0.0f, TEXT("JumpLoop"), 1.0f, TEXT("PistolAim")},
		{"RifleAiming", 1.0f, false, false, true, true, 0.0f, TEXT("Walk"), 0.625f, TEXT("RifleAim")},
		{"RifleIdleMissingFallsBackToPistolIdle", 0.0f, false, false, false, true, 0.0f, TEXT("Idle"), 1.0f, TEXT("PistolIdle")},
		{"RifleSprintingBothLayersSprint", 8.0f, false, false, false, true, 0.0f, TEXT("Sprint"), 1.0f, TEXT("Sprint")},
		{"RifleSprintingAimingKeepsTheAim", 8.0f, false, false, true, true, 0.0f, TEXT("Sprint"), 1.0f, TEXT("RifleAim")},
		{"FastInTheAirBothLayersJump", 8.0f, false, true, false, false, 0.0f, TEXT("JumpLoop"), 1.0f, TEXT("JumpLoop")},
		{"PistolShotWhileSprinting", 8.0f, false, false, false, false, 0.1f, TEXT("Sprint"), 1.0f, TEXT("PistolShoot")},
		{"RifleShotKeepsItsClip", 0.0f, false, false, true, true, 0.1f, TEXT("Idle"), 1.0f, TEXT("RifleAim")},
	};

	// gtest finds this by argument-dependent lookup, so it must stay in the namespace of FChoice;
	// without it a failure would print the row as raw bytes.
	void PrintTo(const FChoice& Choice, std::ostream* Out) { *Out << Choice.What; }

	class PuppetClipChoice : public PuppetAnim, public ::testing::WithParamInterface<FChoice>
	{
	};
}

TEST_P(PuppetClipChoice, ClipsAndRateByStateAtTheThresholds)
{
	const FChoice& Choice = GetParam();
	UQIRNPuppetAnim* Anim = NewAnim();
	Anim->Speed = Choice.Speed;
	Anim->bCrouched = Choice.bCrouched;
	Anim->bInAir = Choice.bInAir;
	Anim->bAiming = Choice.bAiming;
	Anim->bRifleStance = Choice.bRifleStance;
	Anim->FireTime = Choice.FireTime;
	// A fresh instance has no clip to fade from, so this one update must put both layers on their
	// clips, the base layer at full weight.
	Anim->NativeUpdateAnimation(0.01f);
	EXPECT_EQ(Anim->BaseLayer.Current, Clip(Choice.Base));
	EXPECT_NEAR(Anim->BasePlayRate, Choice.Rate, 1e-5);
	EXPECT_EQ(Anim->UpperLayer.Current, Clip(Choice.Upper));
	EXPECT_EQ(Anim->BaseLayer.Alpha, 1.0f) << "the first clip shows at once";
	EXPECT_EQ(Anim->BaseLayer.Previous, nullptr);
	// The shot's time counts down in the same update and stops at zero: 0.1 becomes 0.09, and 0
	// stays 0.
	EXPECT_NEAR(Anim->FireTime, FMath::Max(Choice.FireTime - 0.01f, 0.0f), 1e-6);
}

// The row's name becomes part of the test's name, so it has to be unique in the table and made of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(States, PuppetClipChoice, ::testing::ValuesIn(Choices), [](const ::testing::TestParamInfo<FChoice>& Info) { return std::string(Info.param.What); });

TEST_F(PuppetAnim, ChangesFadeInOverTheirTimesWhileBothClipsRun)
{
	UQIRNPuppetAnim* Anim = NewAnim();
	// This frame settles Idle and PistolAim and moves Idle to 0.0625 s. Without it Walk would be
	// the first clip and show at once instead of fading in.
	Anim->NativeUpdateAnimation(0.0625f);
	ASSERT_EQ(Anim->BaseLayer.Current, Clip(TEXT("Idle")));
	Anim->Speed = 1.0f;
	Anim->bAiming = false;
	const struct
	{
		float BaseAlpha;
		bool bBasePrevious;
		float WalkTime;
		// Compared just while Idle is still fading; the 0 in the last row is a filler.
		float IdleTime;
		float UpperAlpha;
		bool bUpperPrevious;
	} Steps[] = {
		// Frames of 1/16 s: Walk at rate 0.625 over 0.2 s; Idle fading at rate 1 from its first
		// frame; the upper layer's change over 0.12 s.
		{0.3125f, true, 0.0390625f, 0.125f, 0.5208333f, true},
		{0.625f, true, 0.078125f, 0.1875f, 1.0f, false},
		{0.9375f, true, 0.1171875f, 0.25f, 1.0f, false},
		{1.0f, false, 0.15625f, 0.0f, 1.0f, false},
	};
	for (const auto& Step : Steps)
	{
		Anim->NativeUpdateAnimation(0.0625f);
		EXPECT_EQ(Anim->BaseLayer.Current, Clip(TEXT("Walk")));
		EXPECT_NEAR(Anim->BaseLayer.Alpha, Step.BaseAlpha, 1e-5);
		EXPECT_EQ(Anim->BaseLayer.Previous != nullptr, Step.bBasePrevious);
		EXPECT_NEAR(Anim->BaseLayer.CurrentTime, Step.WalkTime, 1e-6);
		if (Step.bBasePrevious)
		{
			EXPECT_EQ(Anim->BaseLayer.Previous, Clip(TEXT("Idle")));
			EXPECT_NEAR(Anim->BaseLayer.PreviousTime, Step.IdleTime, 1e-6);
		}
		EXPECT_EQ(Anim->UpperLayer.Current, Clip(TEXT("PistolIdle")));
		EXPECT_NEAR(Anim->UpperLayer.Alpha, Step.UpperAlpha, 1e-5);
		EXPECT_EQ(Anim->UpperLayer.Previous != nullptr, Step.bUpperPrevious);
	}
	// The durations behind the alphas above: one frame gives 0.0625 / 0.12 = 0.5208 on the upper
	// layer and 0.0625 / 0.2 = 0.3125 on the base. The second frame takes the upper layer past 1,
	// where it is capped and the old clip is dropped.
	EXPECT_EQ(Anim->UpperBlendDuration, 0.12f);
	EXPECT_EQ(Anim->BaseBlendDuration, 0.2f);
}

TEST_F(PuppetAnim, AdvanceLayerLoopsEachClipByItsLength)
{
	FQIRNPuppetAnimLayer Layer;
	Layer.Current = Clip(TEXT("Jog"));
	Layer.Previous = Clip(TEXT("Sprint"));
	Layer.CurrentTime = 0.4f;
	Layer.PreviousTime = 0.3f;
	Layer.Alpha = 0.0f;
	float Elapsed = 0.0f;
	// The rate of 2 applies to the current clip alone. The fade has its own clock in Elapsed,
	// which goes from 0 to 0.2 of 0.5 s and so gives the alpha of 0.4.
	UQIRNPuppetAnim::AdvanceLayer(Layer, 0.2f, 2.0f, Elapsed, 0.5f);
	EXPECT_NEAR(Layer.CurrentTime, 0.3f, 1e-5) << "(0.4 + 0.2 x 2) mod 0.5";
	EXPECT_NEAR(Layer.PreviousTime, 0.1f, 1e-5) << "(0.3 + 0.2) mod 0.4, at rate 1";
	EXPECT_NEAR(Layer.Alpha, 0.4f, 1e-6);
	EXPECT_NEAR(Elapsed, 0.2f, 1e-6);

	// Without clips there is no length to loop by, so the time stays at 0. Elapsed still holds 0.2
	// from above, and a running fade would give 0.4 / 0.5 = 0.8; the expected 1 shows that an
	// empty layer has nothing to fade.
	FQIRNPuppetAnimLayer Empty;
	Empty.Alpha = 0.3f;
	UQIRNPuppetAnim::AdvanceLayer(Empty, 0.2f, 1.0f, Elapsed, 0.5f);
	EXPECT_EQ(Empty.Alpha, 1.0f);
	EXPECT_EQ(Empty.CurrentTime, 0.0f);
}

TEST_F(PuppetAnim, ThePistolShotShowsForItsTimeAlsoWhileSprinting)
{
	UQIRNPuppetAnim* Anim = NewAnim();
	Anim->Speed = 8.0f;
	Anim->bAiming = false;
	Anim->FireTime = 0.18f;
	// The clip is chosen before the time is counted down. The first update sees 0.18 and leaves
	// 0.08, the second still sees 0.08 and leaves 0, and the third sees 0 and goes to Sprint.
	const TCHAR* Expected[] = {TEXT("PistolShoot"), TEXT("PistolShoot"), TEXT("Sprint")};
	for (const TCHAR* Name : Expected)
	{
		Anim->NativeUpdateAnimation(0.1f);
		EXPECT_EQ(Anim->UpperLayer.Current, Clip(Name)) << Utf8(Name);
	}
	EXPECT_EQ(Anim->FireTime, 0.0f);
}

TEST_F(PuppetAnim, DeathRunsItsClipOnceAndFreezesTheLayersUntilRevived)
{
	UQIRNPuppetAnim* Anim = NewAnim();
	Anim->Speed = 1.0f;
	Anim->NativeUpdateAnimation(0.1f);
	const FQIRNPuppetAnimLayer Frozen = Anim->BaseLayer;
	Anim->bDead = true;
	// The shot and the new speed arrive while dead, to show that neither touches the layers and
	// that the shot's time does not count down.
	Anim->FireTime = 0.18f;
	Anim->Speed = 8.0f;
	// The death clip of the fixture is 1 s long, so the third step stops at 1.0 instead of 1.2.
	for (const float Expected : {0.4f, 0.8f, 1.0f, 1.0f})
	{
		Anim->NativeUpdateAnimation(0.4f);
		EXPECT_NEAR(Anim->DeathTime, Expected, 1e-6);
	}
	EXPECT_EQ(Anim->BaseLayer.Current, Frozen.Current);
	EXPECT_EQ(Anim->BaseLayer.CurrentTime, Frozen.CurrentTime);
	EXPECT_EQ(Anim->FireTime, 0.18f);

	Anim->bDead = false;
	// The speed goes back before the update, so Walk is chosen again and no fade starts; at rate
	// 0.625 the 0.1 s add 0.0625 s.
	Anim->Speed = 1.0f;
	Anim->NativeUpdateAnimation(0.1f);
	EXPECT_EQ(Anim->DeathTime, 0.0f);
	EXPECT_EQ(Anim->BaseLayer.Current, Frozen.Current);
	EXPECT_NEAR(Anim->BaseLayer.CurrentTime, Frozen.CurrentTime + 0.0625f, 1e-6) << "the walk goes on from where it stopped";
}

TEST_F(PuppetAnim, FoundClipsAreCachedAndKeptMissingOnesAreLookedForAgain)
{
	FAssetRegistry::ResetLoadAttempts();
	UAnimSequence* Walk = Clip(TEXT("walk"));
	ASSERT_NE(Walk, nullptr);
	EXPECT_EQ(Clip(TEXT("WALK")), Walk);
	// No layer refers to Walk here, so the cache itself has to keep it from being collected.
	CollectGarbage();
	EXPECT_TRUE(IsValid(Walk)) << "kept for the process";
	EXPECT_EQ(Clip(TEXT("Walk")), Walk);
	// At most one, not exactly one: an earlier test in this process may have cached Walk before
	// the counts were reset.
	EXPECT_LE(FAssetRegistry::GetLoadAttempts(PuppetFixture::ClipPath(TEXT("Walk"))), 1);

	for (int32 Call = 0; Call < 3; ++Call)
	{
		// The fixture leaves this clip out on purpose. A failed lookup is not remembered, so three
		// calls make three attempts.
		EXPECT_EQ(Clip(TEXT("RifleIdle")), nullptr);
	}
	EXPECT_EQ(FAssetRegistry::GetLoadAttempts(PuppetFixture::ClipPath(TEXT("RifleIdle"))), 3);
}

TEST_F(PuppetAnim, TheUpperLayerReplacesTheTorsoBonesAndTheSpineTurnsByTheAim)
{
	AQIRNPuppet* Puppet = Spawn(TEXT("pistol"));
	ASSERT_NE(Puppet, nullptr);
	Puppet->AimPitch = 0.5f;
	// The proxy evaluates what the previous update chose.
	Frame(Puppet, 0.05f);
	Frame(Puppet, 0.05f);

	// Idle holds its bones at roll 10, PistolAim at roll 40.
	EXPECT_NEAR(Bone(Puppet, TEXT("thigh_l")).Rotator().Roll, 10.0, 1e-4);
	EXPECT_NEAR(Bone(Puppet, TEXT("HAND_prop")).Rotator().Roll, 10.0, 1e-4) << "prefixes match letter case";
	EXPECT_NEAR(Bone(Puppet, TEXT("headset")).Rotator().Roll, 40.0, 1e-4);
	EXPECT_NEAR(Bone(Puppet, TEXT("upperarm_r")).Rotator().Roll, 40.0, 1e-4);

	// Aim pitch 0.5 turns the spine by -0.3 rad about the axis across the facing, (-1, 0, 0) in
	// the mesh, which is +Y in the frame of spine_01 (turned 90 degrees).
	const FQIRNPuppetAnimProxy& Proxy = Puppet->Body->GetAnimInstance()->GetProxyOnGameThread<FQIRNPuppetAnimProxy>();
	EXPECT_NEAR(Proxy.SpineAim, -0.3f, 1e-6);
	EXPECT_TRUE(Proxy.SpineAxis.Equals(FVector(0, 1, 0), 1e-9)) << Utf8(Proxy.SpineAxis.ToString());
	EXPECT_EQ(Proxy.SpineBoneIndex, 3);
	// One entry per bone in skeleton order, 1 where the upper layer applies. It starts at spine_01
	// (2) and leaves out root, pelvis, HAND_prop (9) and thigh_l (10).
	EXPECT_EQ(Proxy.UpperBodyMask, (TArray<uint8>{0, 0, 1, 1, 1, 1, 1, 1, 1, 0, 0}));
	// No clip has a track for spine_03, so the aim is its whole rotation: half of -0.3 rad gives
	// sin(-0.15) = -0.1494 on Y and cos(0.15) = 0.9888.
	const FQuat Spine = Bone(Puppet, TEXT("spine_03")).GetRotation();
	EXPECT_TRUE(Spine.Equals(FQuat(0.0, -0.14943813, 0.0, 0.98877108), 1e-7)) << Utf8(Spine.ToString());

	// The spine takes -0.6 of the pitch within a limit: -2.0 would give 1.2 and is held at 0.54.
	// For 0.001 the turn of -0.0006 rad would leave about -0.0003 in the quaternion, far over the
	// tolerance of 1e-7, so the identity means that so small a turn is not applied.
	const struct
	{
		float AimPitch;
		float SpineAim;
		FQuat Spine;
	} Aims[] = {{-2.0f, 0.54f, FQuat(0.0, 0.26673144, 0.0, 0.96377090)}, {0.001f, -0.0006f, FQuat::Identity}};
	for (const auto& Aim : Aims)
	{
		Puppet->AimPitch = Aim.AimPitch;
		Frame(Puppet, 0.05f);
		Frame(Puppet, 0.05f);
		EXPECT_NEAR(Proxy.SpineAim, Aim.SpineAim, 1e-6);
		EXPECT_TRUE(Bone(Puppet, TEXT("spine_03")).GetRotation().Equals(Aim.Spine, 1e-7)) << Aim.AimPitch;
	}
}

TEST_F(PuppetAnim, AFadingLayerBlendsEachBoneByItsWeight)
{
	AQIRNPuppet* Puppet = Spawn(TEXT("pistol"));
	ASSERT_NE(Puppet, nullptr);
	// Gives Idle its full weight first, so that Walk has something to fade over.
	Frame(Puppet, 0.05f);
	Puppet->Speed = 1.0f;
	// Walk fades in over Idle: weights 0.25, then 0.5, evaluated one update later.
	Frame(Puppet, 0.05f);
	Frame(Puppet, 0.05f);
	Frame(Puppet, 0.05f);
	EXPECT_NEAR(Bone(Puppet, TEXT("thigh_l")).Rotator().Roll, 30.0, 1e-4) << "halfway from Idle's 10 to Walk's 50";
	// The long frame finishes the 0.2 s fade in its update, and the short one after it evaluates
	// the result.
	Frame(Puppet, 0.2f);
	Frame(Puppet, 0.05f);
	EXPECT_NEAR(Bone(Puppet, TEXT("thigh_l")).Rotator().Roll, 50.0, 1e-4);
}

TEST_F(PuppetAnim, ADeadPuppetShowsTheDeathClipHeldAtItsEnd)
{
	AQIRNPuppet* Puppet = Spawn(TEXT("rifle"));
	ASSERT_NE(Puppet, nullptr);
	Frame(Puppet, 0.1f);
	Puppet->SetDead();
	Frame(Puppet, 0.5f);
	Frame(Puppet, 0.5f);
	EXPECT_NEAR(Bone(Puppet, TEXT("pelvis")).GetTranslation().Z, 60.0, 1e-4) << "the death clip at 0.5 s";
	Frame(Puppet, 0.5f);
	Frame(Puppet, 0.5f);
	// The clip moves the pelvis from 100 to 20 in 1 s. A clip that looped would be back at 100 at
	// its end.
	EXPECT_NEAR(Bone(Puppet, TEXT("pelvis")).GetTranslation().Z, 20.0, 1e-4);
	Puppet->Revive();
	Frame(Puppet, 0.1f);
	Frame(Puppet, 0.1f);
	// The living clips have no pelvis track, so the bone returns to its reference height of 100.
	EXPECT_NEAR(Bone(Puppet, TEXT("pelvis")).GetTranslation().Z, 100.0, 1e-4) << "the living layers again";
}

TEST_F(PuppetAnim, ANewBoneCountRebuildsTheBoneCache)
{
	AQIRNPuppet* Puppet = Spawn(TEXT("pistol"));
	ASSERT_NE(Puppet, nullptr);
	Frame(Puppet, 0.05f);
	// Read again after SetModel, so the test depends on the animation instance outliving the
	// change of mesh.
	const FQIRNPuppetAnimProxy& Proxy = Puppet->Body->GetAnimInstance()->GetProxyOnGameThread<FQIRNPuppetAnimProxy>();
	EXPECT_EQ(Puppet->Body->GetPoseEvaluationCount(), 1);
	EXPECT_EQ(Proxy.CachedBoneCount, 11);
	Puppet->SetModel(TEXT("guard"));
	Frame(Puppet, 0.05f);
	EXPECT_EQ(Puppet->Body->GetPoseEvaluationCount(), 2);
	EXPECT_EQ(Proxy.CachedBoneCount, 3);
	// The guard has three bones and no spine_03. The old index 3 would lie outside its pose, which
	// is why the cache must be rebuilt before the next evaluation.
	EXPECT_EQ(Proxy.SpineBoneIndex, -1);
	EXPECT_EQ(Proxy.UpperBodyMask, (TArray<uint8>{0, 0, 1}));
}

TEST_F(PuppetAnim, PosesAreBuiltOnTheWorkersWhileTheGameThreadChangesThePuppets)
{
	TArray<AQIRNPuppet*> Puppets;
	for (const TCHAR* Model : {TEXT("guard"), TEXT("rifle"), TEXT("heavy"), TEXT("pistol")})
	{
		Puppets.Add(Spawn(Model));
		ASSERT_NE(Puppets.Last(), nullptr);
	}
	constexpr int32 Frames = 40;
	for (int32 Index = 0; Index < Frames; ++Index)
	{
		for (AQIRNPuppet* Puppet : Puppets)
		{
			Puppet->ApplyPose(FVector(Index, 0, 0), 0.1f * Index, 0.05f);
		}
		World.Tick(1, 0.05f);
		// The evaluations are running: the game thread changes everything the instances hold.
		for (AQIRNPuppet* Puppet : Puppets)
		{
			// The speeds run from 0 to 8 and so cross each of the standing clips' thresholds.
			Puppet->Speed = static_cast<float>(Index % 9);
			Puppet->bAiming = Index % 3 == 0;
			Puppet->AimPitch = 0.05f * (Index % 7) - 0.15f;
			Puppet->PlayFire();
			Puppet->SetGun(Index % 2 ? TEXT("rifle") : TEXT("pistol"), FString());
			// Death after frame 5 and revival after frame 8 of each ten let both the death clip
			// and the living layers be evaluated.
			if (Index % 10 == 5)
			{
				Puppet->SetDead();
			}
			if (Index % 10 == 8)
			{
				Puppet->Revive();
			}
		}
	}
	for (AQIRNPuppet* Puppet : Puppets)
	{
		// One evaluation per tick and puppet, whatever changed in between; the poses themselves
		// are not compared.
		EXPECT_EQ(Puppet->Body->GetPoseEvaluationCount(), Frames);
	}
}
