// The listen-server map's pawn sounds, driven frame by frame from a script-class pawn of the
// shooter template: a step, a jump, a landing, shots and a reload.
#include "SoundTestSupport.h"

#include "Components/BoxComponent.h"
#include "Components/CapsuleComponent.h"
#include "GameFramework/Character.h"
#include "GameFramework/CharacterMovementComponent.h"
#include "GameFramework/PlayerController.h"
#include "ScriptMembers.h"
#include "ShooterContent.h"
#include "UObject/UnrealType.h"

namespace
{
	// Sets how far Walk moves in a frame and how long a count of frames in the air lasts: 24
	// frames are 0.4 s.
	constexpr float Frame = 1.0f / 60.0f;

	// A template pawn possessed by the local player, holding a rifle, its movement left to the test.
	class PawnSoundTest : public ::testing::Test
	{
	protected:
		// Leaves a known starting state: one armed pawn, already seen by the audio for a frame,
		// and an empty log. The tests then change one thing at a time and count what the following
		// frames start.
		void SetUp() override
		{
			Game = MakeUnique<FWorldHarness>(SoundGame(TEXT("L_QIRN_FPS")));
			RegisterSounds({TEXT("SFX_Step_01"), TEXT("SFX_Step_02"), TEXT("SFX_Step_03"), TEXT("SFX_Step_04"), TEXT("SFX_Step_05"),
							TEXT("SFX_Step_06"), TEXT("SFX_Jump"), TEXT("SFX_Land"), TEXT("SFX_Rifle_Fire_01"), TEXT("SFX_Rifle_Fire_02"),
							TEXT("SFX_Rifle_Fire_03"), TEXT("SFX_Swap")});
			UWorld* World = Game->World();
			Pawn = World->SpawnActor<ACharacter>(ShooterContent::CharacterClass(), FVector(0.0, 0.0, 100.0), FRotator::ZeroRotator);
			ASSERT_NE(Pawn, nullptr);
			Movement = Pawn->GetCharacterMovement();
			ASSERT_NE(Movement, nullptr);
			// With its tick off, the component neither moves the pawn nor changes its mode, so
			// position, velocity and falling are what a test sets.
			Movement->SetComponentTickEnabled(false);
			APlayerController* Controller = World->GetFirstPlayerController();
			ASSERT_NE(Controller, nullptr);
			// The map's own pawn leaves, so that only the test's pawns make sounds.
			APawn* MapPawn = Controller->GetPawn();
			// The map's pawn has to be read before this call, as GetPawn returns the new pawn
			// afterwards. It is destroyed after the change, so the controller isn't left without a
			// pawn in between.
			Controller->Possess(Pawn);
			if (MapPawn && MapPawn != Pawn)
			{
				MapPawn->Destroy();
			}
			Rifle = World->SpawnActor<AActor>(ShooterContent::RifleClass(), FVector::ZeroVector, FRotator::ZeroRotator);
			ASSERT_NE(Rifle, nullptr);
			SetMember<TObjectPtr<UObject>>(Pawn, TEXT("Current Weapon"), Rifle);
			// The first frame records the pawn's position, weapon and bullets without a sound;
			// later changes are measured from there. Clearing afterwards drops what the start of
			// the map logged.
			Game->Tick();
			FAudioLog::Clear();
		}

		// Sums over several names because steps and shots pick one of their numbered variants; a
		// test can't know which one was played.
		int32 Started(std::initializer_list<const TCHAR*> Names) const
		{
			int32 Count = 0;
			for (const TCHAR* Name : Names)
			{
				Count += FAudioLog::GetStarted(SoundPath(Name)).Num();
			}
			return Count;
		}
		int32 Steps() const
		{
			return Started({TEXT("SFX_Step_01"), TEXT("SFX_Step_02"), TEXT("SFX_Step_03"), TEXT("SFX_Step_04"), TEXT("SFX_Step_05"), TEXT("SFX_Step_06")});
		}
		int32 Shots() const { return Started({TEXT("SFX_Rifle_Fire_01"), TEXT("SFX_Rifle_Fire_02"), TEXT("SFX_Rifle_Fire_03")}); }

		// Moves the pawn along X at the speed for the frames.
		void Walk(double Speed, int32 Frames)
		{
			for (int32 Step = 0; Step < Frames; ++Step)
			{
				// Moved before the tick, so each frame sees one stride part: 400 units/s gives
				// 6.67 units. Velocity isn't touched, so the steps have to come from the change in
				// position.
				Pawn->SetActorLocation(Pawn->GetActorLocation() + FVector(Speed * Frame, 0.0, 0.0));
				Game->Tick(1, Frame);
			}
		}

		// Owns the game; the raw pointers below belong to its world and are valid only while it is
		// open.
		TUniquePtr<FWorldHarness> Game;
		ACharacter* Pawn = nullptr;
		UCharacterMovementComponent* Movement = nullptr;
		AActor* Rifle = nullptr;
	};
}

TEST_F(PawnSoundTest, StepsFollowTheStrideOfTheSpeed)
{
	// From standing (90 counted) at 400 units/s: 6.67 a frame, the first step at 170, then every 170.
	Walk(400.0, 13);
	// 90 + 12 * 6.67 lands right on 170, so the thirteenth frame, at 176.7, keeps the check clear
	// of rounding.
	EXPECT_EQ(Steps(), 1);
	Walk(400.0, 26);
	// 26 frames add 173.3 units, enough for one more stride of 170 and too little for two.
	EXPECT_EQ(Steps(), 2);
	for (const FAudioLogEntry& Entry : FAudioLog::GetEntries())
	{
		EXPECT_TRUE(Entry.b2D);
		EXPECT_FLOAT_EQ(Entry.Volume, 0.22f);
	}
	// Faster than 520: every 210, 1.2 times as loud.
	FAudioLog::Clear();
	// 22 frames at 10 units each make 220, just past one fast stride of 210.
	Walk(600.0, 22);
	ASSERT_EQ(Steps(), 1);
	EXPECT_FLOAT_EQ(FAudioLog::GetEntries()[0].Volume, 0.22f * 1.2f);
}

// Switches the movement mode by hand and counts frames in between, so the time in the air is
// exact.
TEST_F(PawnSoundTest, JumpsAndLandsAfterLongEnoughInTheAir)
{
	Movement->SetMovementMode(MOVE_Falling);
	// The upward velocity is what makes this a jump. The second fall below starts without it and
	// must stay free of the jump sound.
	Movement->Velocity = FVector(0.0, 0.0, 420.0);
	Game->Tick(1, Frame);
	EXPECT_EQ(Started({TEXT("SFX_Jump")}), 1);
	Movement->Velocity = FVector::ZeroVector;
	// With the frame before, 24 frames in the air make 0.4 s. Landing is heard in the frame after
	// the mode returns to walking.
	Game->Tick(23, Frame);
	Movement->SetMovementMode(MOVE_Walking);
	Game->Tick(1, Frame);
	// 0.4 s in the air: a landing at 0.5 of the local factor 0.45.
	const TArray<FAudioLogEntry> Landings = FAudioLog::GetStarted(SoundPath(TEXT("SFX_Land")));
	ASSERT_EQ(Landings.Num(), 1);
	EXPECT_NEAR(Landings[0].Volume, 0.5f * 0.45f, 1e-4f);

	// 0.2 s in the air lands silently.
	FAudioLog::Clear();
	Movement->SetMovementMode(MOVE_Falling);
	// 12 frames are 0.2 s, too short for a landing sound.
	Game->Tick(12, Frame);
	Movement->SetMovementMode(MOVE_Walking);
	Game->Tick(1, Frame);
	EXPECT_EQ(Started({TEXT("SFX_Land")}), 0);
	EXPECT_EQ(Started({TEXT("SFX_Jump")}), 0);
}

// Shots and reloads are worked out from the change in the rifle's bullets between two frames,
// starting from its 30.
TEST_F(PawnSoundTest, ShotsAndReloadsFollowTheBullets)
{
	// Five bullets spent in a frame: three shots.
	SetMember<int32>(Rifle, TEXT("Current Bullets"), 25);
	Game->Tick(1, Frame);
	// The number of shots in one frame is capped at three, however many bullets are gone.
	EXPECT_EQ(Shots(), 3);
	// One bullet back (a single cartridge): nothing; two or more: the reload click.
	FAudioLog::Clear();
	SetMember<int32>(Rifle, TEXT("Current Bullets"), 26);
	Game->Tick(1, Frame);
	EXPECT_EQ(FAudioLog::GetEntries().Num(), 0);
	// From 26 to 30 is a gain of four, yet a single click is expected: a reload counts once and
	// not by its bullets.
	SetMember<int32>(Rifle, TEXT("Current Bullets"), 30);
	Game->Tick(1, Frame);
	const TArray<FAudioLogEntry> Clicks = FAudioLog::GetStarted(SoundPath(TEXT("SFX_Swap")));
	ASSERT_EQ(Clicks.Num(), 1);
	EXPECT_FLOAT_EQ(Clicks[0].Pitch, 0.85f);
	EXPECT_FLOAT_EQ(Clicks[0].Volume, 0.5f);

	// A weapon change plays nothing for the difference between the two weapons.
	FAudioLog::Clear();
	AActor* Pistol = Game->World()->SpawnActor<AActor>(ShooterContent::PistolClass(), FVector::ZeroVector, FRotator::ZeroRotator);
	// Set before the pistol is handed over. From the rifle's 30 to 12 would look like 18 bullets
	// spent if the counts of two weapons were compared.
	SetMember<int32>(Pistol, TEXT("Current Bullets"), 12);
	SetMember<TObjectPtr<UObject>>(Pawn, TEXT("Current Weapon"), Pistol);
	Game->Tick(1, Frame);
	EXPECT_EQ(FAudioLog::GetEntries().Num(), 0);
}

TEST_F(PawnSoundTest, NewPawnIsSilentInItsFirstFrameAndRemoteShotsUseTheFarPreset)
{
	ACharacter* Remote = Game->World()->SpawnActor<ACharacter>(ShooterContent::CharacterClass(), FVector(3000.0, 0.0, 100.0), FRotator::ZeroRotator);
	ASSERT_NE(Remote, nullptr);
	Remote->GetCharacterMovement()->SetComponentTickEnabled(false);
	AActor* RemoteRifle = Game->World()->SpawnActor<AActor>(ShooterContent::RifleClass(), FVector::ZeroVector, FRotator::ZeroRotator);
	SetMember<TObjectPtr<UObject>>(Remote, TEXT("Current Weapon"), RemoteRifle);
	// Health and weapon are set before the pawn's first frame. That frame takes them as the
	// starting point, so they must not be heard as a hit or a reload.
	SetMember<double>(Remote, TEXT("Current HP"), 40.0);
	Game->Tick(1, Frame);
	EXPECT_EQ(FAudioLog::GetEntries().Num(), 0);

	// One fewer than the 30 recorded in the frame before, so one shot.
	SetMember<int32>(RemoteRifle, TEXT("Current Bullets"), 29);
	Game->Tick(1, Frame);
	ASSERT_EQ(Shots(), 1);
	const FAudioLogEntry& Shot = FAudioLog::GetEntries()[0];
	EXPECT_FALSE(Shot.b2D);
	// The shot sounds 50 units above the pawn's location.
	EXPECT_EQ(Shot.Location, Remote->GetActorLocation() + FVector(0.0, 0.0, 50.0));
	EXPECT_FLOAT_EQ(Shot.Volume, 0.9f);
	ASSERT_TRUE(Shot.Attenuation.IsValid());
	// Shots carry farther than other sounds: the falloff is 9000 units here, against 2800 for a
	// bullet impact.
	EXPECT_FLOAT_EQ(Shot.Attenuation->Attenuation.FalloffDistance, 9000.0f);
}

TEST_F(PawnSoundTest, CrouchedStepsAreShortAndQuietAndPawnsFarBelowTheMapAreSkipped)
{
	// Crouched: every 115 units at 0.4, counted from 90 after standing.
	Pawn->bIsCrouched = true;
	// At 3.33 units a frame, seven frames reach 113.3 from the starting 90, just short of 115; the
	// eighth reaches 116.7.
	Walk(200.0, 7);
	EXPECT_EQ(Steps(), 0);
	Walk(200.0, 1);
	ASSERT_EQ(Steps(), 1);
	// 0.22 * 0.4 gives 0.088.
	EXPECT_NEAR(FAudioLog::GetEntries()[0].Volume, 0.22f * 0.4f, 1e-5f);
	// 35 frames add 116.7 units, one more crouched stride.
	Walk(200.0, 35);
	EXPECT_EQ(Steps(), 2);

	// Below -50000 a pawn is left alone: bullets spent there make no shot.
	FAudioLog::Clear();
	Pawn->SetActorLocation(FVector(0.0, 0.0, -50001.0));
	// One bullet fewer than before, which would be a shot for a pawn on the map.
	SetMember<int32>(Rifle, TEXT("Current Bullets"), 29);
	Game->Tick(1, Frame);
	EXPECT_EQ(Shots(), 0);
}

// The loudness is the seconds in the air divided by 0.8, capped at 1.2, times the local factor
// 0.45. 48 frames are 0.8 s and give 1.0; 72 frames are 1.2 s and would give 1.5, so the cap
// applies, as it does at 120.
TEST_F(PawnSoundTest, LandingLoudnessGrowsWithTimeInTheAirUpToItsMaximum)
{
	const struct
	{
		// 15 frames are 0.25 s, still below the shortest audible fall; its volume of 0 stands for
		// no landing sound.
		int32 FramesInAir;
		float Volume;
	} Cases[] = {{15, 0.0f}, {24, 0.5f * 0.45f}, {48, 1.0f * 0.45f}, {72, 1.2f * 0.45f}, {120, 1.2f * 0.45f}};
	for (const auto& Case : Cases)
	{
		FAudioLog::Clear();
		Movement->SetMovementMode(MOVE_Falling);
		// The log was cleared and the previous case ended walking, so each fall is timed from
		// zero.
		Game->Tick(Case.FramesInAir, Frame);
		Movement->SetMovementMode(MOVE_Walking);
		Game->Tick(1, Frame);
		const TArray<FAudioLogEntry> Landings = FAudioLog::GetStarted(SoundPath(TEXT("SFX_Land")));
		ASSERT_EQ(Landings.Num(), Case.Volume > 0.0f ? 1 : 0) << Case.FramesInAir;
		if (Case.Volume > 0.0f)
		{
			EXPECT_NEAR(Landings[0].Volume, Case.Volume, 1e-3f) << Case.FramesInAir;
		}
	}
}

// The cases run in order on the same two characters and build on each other: a change is heard
// against the value an earlier case left.
TEST_F(PawnSoundTest, HealthAimAndMoveStatesSoundForTheLocalPawnAndNearCharacters)
{
	// Adds what SetUp didn't register; a sound without an asset isn't started and the case would
	// look silent.
	RegisterSounds({TEXT("SFX_Hurt"), TEXT("SFX_PlayerDown"), TEXT("SFX_FleshHit_01"), TEXT("SFX_FleshHit_02"), TEXT("SFX_FleshHit_03"), TEXT("SFX_Aim"),
					TEXT("SFX_Slide"), TEXT("SFX_Roll")});
	ACharacter* Remote = Game->World()->SpawnActor<ACharacter>(ShooterContent::CharacterClass(), FVector(2000.0, 0.0, 100.0), FRotator::ZeroRotator);
	ASSERT_NE(Remote, nullptr);
	Remote->GetCharacterMovement()->SetComponentTickEnabled(false);
	// The new character's first frame is silent and records its starting health and states.
	Game->Tick(1, Frame);

	enum class EChange
	{
		HP,
		Aim,
		Move
	};
	const struct
	{
		const char* Label;
		bool bLocal;
		EChange Change;
		// Carries all three kinds of change: health as it is, aiming as zero or not zero, and the
		// move state cast to a byte.
		double Value;
		// Null means that nothing may be heard; the volume and b2D of such a case are not looked
		// at.
		const TCHAR* Heard;
		float Volume;
		bool b2D;
	} Cases[] = {
		{"hurt", true, EChange::HP, 60.0, TEXT("SFX_Hurt"), 0.7f, true},
		{"a scratch", true, EChange::HP, 59.7, nullptr, 0.0f, true},
		{"down", true, EChange::HP, 0.0, TEXT("SFX_PlayerDown"), 0.9f, true},
		{"revived", true, EChange::HP, 100.0, nullptr, 0.0f, true},
		{"a near character hit", false, EChange::HP, 70.0, TEXT("SFX_FleshHit"), 0.8f, false},
		{"aiming", true, EChange::Aim, 1.0, TEXT("SFX_Aim"), 0.5f, true},
		{"still aiming", true, EChange::Aim, 1.0, nullptr, 0.0f, true},
		{"another character aiming", false, EChange::Aim, 1.0, nullptr, 0.0f, false},
		{"slide", true, EChange::Move, 1.0, TEXT("SFX_Slide"), 0.45f, true},
		{"roll", false, EChange::Move, 2.0, TEXT("SFX_Roll"), 0.8f, false},
		{"vault", true, EChange::Move, 3.0, TEXT("SFX_Jump"), 0.4f, true},
		{"mantle", false, EChange::Move, 4.0, TEXT("SFX_Land"), 0.8f, false},
		{"an unknown state", true, EChange::Move, 7.0, nullptr, 0.0f, true},
	};
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(Case.Label);
		// Health, aim and move state are remembered per character, so switching between the two
		// leaves the other's values alone.
		ACharacter* Who = Case.bLocal ? Pawn : Remote;
		FAudioLog::Clear();
		switch (Case.Change)
		{
		case EChange::HP:
			SetMember<double>(Who, TEXT("Current HP"), Case.Value);
			break;
		case EChange::Aim:
			SetMember<bool>(Who, TEXT("bAiming"), Case.Value != 0.0);
			break;
		case EChange::Move:
			SetMember<uint8>(Who, TEXT("MoveState"), static_cast<uint8>(Case.Value));
			break;
		}
		Game->Tick(1, Frame);
		const TArray<FAudioLogEntry>& Entries = FAudioLog::GetEntries();
		if (!Case.Heard)
		{
			EXPECT_EQ(Entries.Num(), 0);
			continue;
		}
		ASSERT_EQ(Entries.Num(), 1);
		// Compared by prefix, as a hit on a character plays one of the numbered SFX_FleshHit
		// variants.
		EXPECT_TRUE(Entries[0].AssetPath.StartsWith(FString::Printf(TEXT("/Game/QIRN/FPS/Audio/%s"), Case.Heard)));
		EXPECT_NEAR(Entries[0].Volume, Case.Volume, 1e-5f);
		EXPECT_EQ(Entries[0].b2D, Case.b2D);
	}

	// A character without health makes no move-state sound.
	FAudioLog::Clear();
	// Losing the last health may be heard itself, so it gets its own frame and the log is cleared
	// again before the move state changes.
	SetMember<double>(Remote, TEXT("Current HP"), 0.0);
	Game->Tick(1, Frame);
	FAudioLog::Clear();
	// The mantle case left this at 4, so 1 is a real change, and the slide would be heard from a
	// living character.
	SetMember<uint8>(Remote, TEXT("MoveState"), 1);
	Game->Tick(1, Frame);
	EXPECT_EQ(FAudioLog::GetEntries().Num(), 0);
}

TEST_F(PawnSoundTest, OtherCharactersAreHeardWithinTheirRanges)
{
	FVector Listener;
	FRotator View;
	// Read once: the local pawn stays where it is, so the distances hold for all cases.
	Game->World()->GetFirstPlayerController()->GetPlayerViewPoint(Listener, View);
	const struct
	{
		const char* Label;
		double Distance;
		bool bWalks;
		int32 Heard;
	} Cases[] = {
		{"steps at 5,999", 5999.0, true, 1},
		{"steps at 6,001", 6001.0, true, 0},
		{"a shot at 11,990", 11990.0, false, 1},
		{"a shot at 12,010", 12010.0, false, 0},
	};
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(Case.Label);
		ACharacter* Remote =
			Game->World()->SpawnActor<ACharacter>(ShooterContent::CharacterClass(), Listener + FVector(Case.Distance, 0.0, 0.0), FRotator::ZeroRotator);
		ASSERT_NE(Remote, nullptr);
		Remote->GetCharacterMovement()->SetComponentTickEnabled(false);
		AActor* RemoteRifle = Game->World()->SpawnActor<AActor>(ShooterContent::RifleClass(), FVector::ZeroVector, FRotator::ZeroRotator);
		SetMember<TObjectPtr<UObject>>(Remote, TEXT("Current Weapon"), RemoteRifle);
		// Gives the newcomer its silent first frame, so position and bullets have a starting point
		// before the log is cleared.
		Game->Tick(1, Frame);
		FAudioLog::Clear();
		if (Case.bWalks)
		{
			// 80 units sideways at 400 units/s: the first step, still within 0.6 units of the distance.
			for (int32 Step = 0; Step < 12; ++Step)
			{
				// Sideways movement barely changes the distance: from 5999 to 5999.5, still inside
				// the limit of 6000. From 6001 it only grows, so that case stays outside.
				Remote->SetActorLocation(Remote->GetActorLocation() + FVector(0.0, 400.0 * Frame, 0.0));
				Game->Tick(1, Frame);
			}
			EXPECT_EQ(Steps(), Case.Heard);
		}
		else
		{
			SetMember<int32>(RemoteRifle, TEXT("Current Bullets"), 29);
			Game->Tick(1, Frame);
			EXPECT_EQ(Shots(), Case.Heard);
		}
		// Removed with its rifle, and a frame run, so the next case has one other character again.
		Remote->Destroy();
		RemoteRifle->Destroy();
		Game->Tick(1, Frame);
	}
}

// On the host a destroyed projectile makes the impact; a client has to find the point itself with
// a trace from the eye. The role is set by hand, so no network is needed.
TEST_F(PawnSoundTest, OwnShotsOnAClientSoundWhereTheyHitOtherThanCharacters)
{
	RegisterSounds({TEXT("SFX_Impact_01"), TEXT("SFX_Impact_02"), TEXT("SFX_Impact_03")});
	FVector Eye;
	FRotator View;
	Game->World()->GetFirstPlayerController()->GetPlayerViewPoint(Eye, View);
	const FVector Ahead = View.Vector();
	AActor* Wall = Game->World()->SpawnActor<AActor>(AActor::StaticClass(), Eye + Ahead * 600.0, FRotator::ZeroRotator);
	ASSERT_NE(Wall, nullptr);
	UBoxComponent* Box = NewObject<UBoxComponent>(Wall, UBoxComponent::StaticClass(), TEXT("Box"));
	Wall->SetRootComponent(Box);
	Box->RegisterComponent();
	// Half sizes: with its centre 600 units ahead, the box has its front face at 550, where the
	// impact is expected.
	Box->SetBoxExtent(FVector(50.0, 200.0, 200.0));
	// Makes the box block the trace; without a blocking hit there would be no impact to place.
	Box->SetCollisionProfileName(FName(TEXT("BlockAllDynamic")));
	Box->SetWorldLocation(Eye + Ahead * 600.0);

	auto Impacts = [this] { return Started({TEXT("SFX_Impact_01"), TEXT("SFX_Impact_02"), TEXT("SFX_Impact_03")}); };
	const struct
	{
		const char* Label;
		ENetRole Role;
		bool bCharacterInFront;
		int32 Heard;
	} Cases[] = {
		{"on the host its projectiles make the impacts", ROLE_Authority, false, 0},
		{"on a client", ROLE_AutonomousProxy, false, 1},
		{"on a client, into a character", ROLE_AutonomousProxy, true, 0},
	};
	// Goes down by one per case and is never set back, since a rise would count as bullets
	// returned and not as a shot.
	int32 Bullets = 30;
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(Case.Label);
		ACharacter* Target = nullptr;
		if (Case.bCharacterInFront)
		{
			// At 300 units the character stands between the eye and the wall, so the trace ends on
			// it first.
			Target = Game->World()->SpawnActor<ACharacter>(ShooterContent::CharacterClass(), Eye + Ahead * 300.0, FRotator::ZeroRotator);
			ASSERT_NE(Target, nullptr);
			Target->GetCharacterMovement()->SetComponentTickEnabled(false);
			// Its capsule stands in for the template's mesh, which blocks visibility traces.
			Target->GetCapsuleComponent()->SetCollisionResponseToChannel(ECC_Visibility, ECR_Block);
			Game->Tick(1, Frame);
		}
		// Set before the bullet is spent, because the role decides in that frame whether an impact
		// is looked for.
		Pawn->SetRole(Case.Role);
		FAudioLog::Clear();
		SetMember<int32>(Rifle, TEXT("Current Bullets"), --Bullets);
		Game->Tick(1, Frame);
		// The shot itself is heard in all three cases; the role and the target change the impact
		// alone.
		EXPECT_EQ(Shots(), 1);
		ASSERT_EQ(Impacts(), Case.Heard);
		if (Case.Heard > 0)
		{
			// The impact is logged after its shot, so it is the last entry.
			const FAudioLogEntry& Impact = FAudioLog::GetEntries().Last();
			EXPECT_FALSE(Impact.b2D);
			EXPECT_NEAR(FVector::Dist(Impact.Location, Eye), 550.0, 1.0);
			EXPECT_FLOAT_EQ(Impact.Volume, 0.55f);
			ASSERT_TRUE(Impact.Attenuation.IsValid());
			EXPECT_FLOAT_EQ(Impact.Attenuation->Attenuation.FalloffDistance, 2800.0f);
		}
		if (Target)
		{
			// Clears the line to the wall again for a case that might follow.
			Target->Destroy();
		}
	}
}
