// The listen-server map's pawn sounds, driven frame by frame from a script-class pawn of the
// shooter template: a step, a jump, a landing, shots and a reload.
#include "AudioTestGame.h"

#include "GameFramework/Character.h"
#include "GameFramework/CharacterMovementComponent.h"
#include "GameFramework/PlayerController.h"
#include "ShooterTemplateClasses.h"
#include "UObject/UnrealType.h"

namespace
{
	constexpr float Frame = 1.0f / 60.0f;

	template<typename T>
	void SetMember(UObject* Object, const TCHAR* Name, const T& Value)
	{
		FProperty* Property = Object->GetClass()->FindPropertyByName(FName(Name));
		ASSERT_NE(Property, nullptr) << TCHAR_TO_UTF8(Name);
		*Property->ContainerPtrToValuePtr<T>(Object) = Value;
	}

	// A template pawn possessed by the local player, holding a rifle, its movement left to the test.
	class PawnSoundTest : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			Game = MakeUnique<FAudioTestGame>(TEXT("L_QIRN_FPS"));
			RegisterSounds({TEXT("SFX_Step_01"), TEXT("SFX_Step_02"), TEXT("SFX_Step_03"), TEXT("SFX_Step_04"), TEXT("SFX_Step_05"),
							TEXT("SFX_Step_06"), TEXT("SFX_Jump"), TEXT("SFX_Land"), TEXT("SFX_Rifle_Fire_01"), TEXT("SFX_Rifle_Fire_02"),
							TEXT("SFX_Rifle_Fire_03"), TEXT("SFX_Swap")});
			UWorld* World = Game->World();
			Pawn = World->SpawnActor<ACharacter>(ShooterTemplate::CharacterClass(), FVector(0.0, 0.0, 100.0), FRotator::ZeroRotator);
			ASSERT_NE(Pawn, nullptr);
			Movement = Pawn->GetCharacterMovement();
			ASSERT_NE(Movement, nullptr);
			Movement->SetComponentTickEnabled(false);
			APlayerController* Controller = World->GetFirstPlayerController();
			ASSERT_NE(Controller, nullptr);
			// The map's own pawn leaves, so that only the test's pawns make sounds.
			APawn* MapPawn = Controller->GetPawn();
			Controller->Possess(Pawn);
			if (MapPawn && MapPawn != Pawn)
			{
				MapPawn->Destroy();
			}
			Rifle = World->SpawnActor<AActor>(ShooterTemplate::RifleClass(), FVector::ZeroVector, FRotator::ZeroRotator);
			ASSERT_NE(Rifle, nullptr);
			SetMember<TObjectPtr<UObject>>(Pawn, TEXT("Current Weapon"), Rifle);
			Game->Tick();
			FAudioLog::Clear();
		}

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
				Pawn->SetActorLocation(Pawn->GetActorLocation() + FVector(Speed * Frame, 0.0, 0.0));
				Game->Tick(1, Frame);
			}
		}

		TUniquePtr<FAudioTestGame> Game;
		ACharacter* Pawn = nullptr;
		UCharacterMovementComponent* Movement = nullptr;
		AActor* Rifle = nullptr;
	};
}

TEST_F(PawnSoundTest, StepsFollowTheStrideOfTheSpeed)
{
	// From standing (90 counted) at 400 units/s: 6.67 a frame, the first step at 170, then every 170.
	Walk(400.0, 13);
	EXPECT_EQ(Steps(), 1);
	Walk(400.0, 26);
	EXPECT_EQ(Steps(), 2);
	for (const FAudioLogEntry& Entry : FAudioLog::GetEntries())
	{
		EXPECT_TRUE(Entry.b2D);
		EXPECT_FLOAT_EQ(Entry.Volume, 0.22f);
	}
	// Faster than 520: every 210, 1.2 times as loud.
	FAudioLog::Clear();
	Walk(600.0, 22);
	ASSERT_EQ(Steps(), 1);
	EXPECT_FLOAT_EQ(FAudioLog::GetEntries()[0].Volume, 0.22f * 1.2f);
}

TEST_F(PawnSoundTest, JumpsAndLandsAfterLongEnoughInTheAir)
{
	Movement->SetMovementMode(MOVE_Falling);
	Movement->Velocity = FVector(0.0, 0.0, 420.0);
	Game->Tick(1, Frame);
	EXPECT_EQ(Started({TEXT("SFX_Jump")}), 1);
	Movement->Velocity = FVector::ZeroVector;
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
	Game->Tick(12, Frame);
	Movement->SetMovementMode(MOVE_Walking);
	Game->Tick(1, Frame);
	EXPECT_EQ(Started({TEXT("SFX_Land")}), 0);
	EXPECT_EQ(Started({TEXT("SFX_Jump")}), 0);
}

TEST_F(PawnSoundTest, ShotsAndReloadsFollowTheBullets)
{
	// Five bullets spent in a frame: three shots.
	SetMember<int32>(Rifle, TEXT("Current Bullets"), 25);
	Game->Tick(1, Frame);
	EXPECT_EQ(Shots(), 3);
	// One bullet back (a single cartridge): nothing; two or more: the reload click.
	FAudioLog::Clear();
	SetMember<int32>(Rifle, TEXT("Current Bullets"), 26);
	Game->Tick(1, Frame);
	EXPECT_EQ(FAudioLog::GetEntries().Num(), 0);
	SetMember<int32>(Rifle, TEXT("Current Bullets"), 30);
	Game->Tick(1, Frame);
	const TArray<FAudioLogEntry> Clicks = FAudioLog::GetStarted(SoundPath(TEXT("SFX_Swap")));
	ASSERT_EQ(Clicks.Num(), 1);
	EXPECT_FLOAT_EQ(Clicks[0].Pitch, 0.85f);
	EXPECT_FLOAT_EQ(Clicks[0].Volume, 0.5f);

	// A weapon change plays nothing for the difference between the two weapons.
	FAudioLog::Clear();
	AActor* Pistol = Game->World()->SpawnActor<AActor>(ShooterTemplate::PistolClass(), FVector::ZeroVector, FRotator::ZeroRotator);
	SetMember<int32>(Pistol, TEXT("Current Bullets"), 12);
	SetMember<TObjectPtr<UObject>>(Pawn, TEXT("Current Weapon"), Pistol);
	Game->Tick(1, Frame);
	EXPECT_EQ(FAudioLog::GetEntries().Num(), 0);
}

TEST_F(PawnSoundTest, NewPawnIsSilentInItsFirstFrameAndRemoteShotsUseTheFarPreset)
{
	ACharacter* Remote = Game->World()->SpawnActor<ACharacter>(ShooterTemplate::CharacterClass(), FVector(3000.0, 0.0, 100.0), FRotator::ZeroRotator);
	ASSERT_NE(Remote, nullptr);
	Remote->GetCharacterMovement()->SetComponentTickEnabled(false);
	AActor* RemoteRifle = Game->World()->SpawnActor<AActor>(ShooterTemplate::RifleClass(), FVector::ZeroVector, FRotator::ZeroRotator);
	SetMember<TObjectPtr<UObject>>(Remote, TEXT("Current Weapon"), RemoteRifle);
	SetMember<double>(Remote, TEXT("Current HP"), 40.0);
	Game->Tick(1, Frame);
	EXPECT_EQ(FAudioLog::GetEntries().Num(), 0);

	SetMember<int32>(RemoteRifle, TEXT("Current Bullets"), 29);
	Game->Tick(1, Frame);
	ASSERT_EQ(Shots(), 1);
	const FAudioLogEntry& Shot = FAudioLog::GetEntries()[0];
	EXPECT_FALSE(Shot.b2D);
	EXPECT_EQ(Shot.Location, Remote->GetActorLocation() + FVector(0.0, 0.0, 50.0));
	EXPECT_FLOAT_EQ(Shot.Volume, 0.9f);
	ASSERT_TRUE(Shot.Attenuation.IsValid());
	EXPECT_FLOAT_EQ(Shot.Attenuation->Attenuation.FalloffDistance, 9000.0f);
}
