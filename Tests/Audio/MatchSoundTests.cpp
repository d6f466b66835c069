// The listen-server maps' other sounds: match stingers, pickups, bullet impacts, sounds at a pawn,
// and when the match sounds stay off.
#include "SoundTestSupport.h"

#include "Components/StaticMeshComponent.h"
#include "GameFramework/Character.h"
#include "GameFramework/CharacterMovementComponent.h"
#include "GameFramework/GameStateBase.h"
#include "GameFramework/PlayerController.h"
#include "GameFramework/PlayerState.h"
#include "Kismet/GameplayStatics.h"
#include "QIRNGameState.h"
#include "QIRNPlayerState.h"
#include "ScriptMembers.h"
#include "ShooterContent.h"
#include "UObject/ScriptClass.h"
#include "UObject/UnrealType.h"

namespace
{
	// Frame counts below turn into seconds through this step: 150 frames are 2.5 s.
	constexpr float Frame = 1.0f / 60.0f;

	UClass* PickupClass()
	{
		// Built on the first call and reused after it, so both pickups of the test share one
		// class.
		static UClass* Class =
			FScriptClassBuilder(TEXT("/Game/Variant_Shooter/Blueprints/Pickups/BP_ShooterPickup"), TEXT("BP_ShooterPickup_C"), AActor::StaticClass()).Build();
		return Class;
	}
	UClass* ProjectileClass(const TCHAR* Name)
	{
		// The classes made here differ in name and path alone, all with AActor as parent, so a
		// different result between them comes from the name.
		return FScriptClassBuilder(*FString::Printf(TEXT("/Game/Tests/%s"), Name), *FString::Printf(TEXT("%s_C"), Name), AActor::StaticClass()).Build();
	}

	int32 Started(const TCHAR* Name)
	{
		// Counts from the last FAudioLog::Clear, which is why the tests clear the log before a new
		// case.
		return FAudioLog::GetStarted(SoundPath(Name)).Num();
	}

	// A game map with its first frame run: the service is bound and the listener stands at the
	// local pawn.
	class MatchSoundTest : public ::testing::Test
	{
	protected:
		// Runs after the fixture's constructor, so the map is already open when the sounds are
		// registered.
		void SetUp() override
		{
			RegisterSounds({TEXT("MX_Match"), TEXT("ST_MatchStart"), TEXT("ST_Victory"), TEXT("ST_Defeat"), TEXT("SFX_Pickup"), TEXT("SFX_Impact_01"),
							TEXT("SFX_Impact_02"), TEXT("SFX_Impact_03"), TEXT("SFX_Swap"), TEXT("SFX_Swap_01"), TEXT("SFX_Swap_02")});
		}
		FVector Listener() const
		{
			// Taken from the player's view point at the time of the call. Tests place actors
			// relative to it, so their hearing distances don't depend on where the map puts the
			// player.
			FVector Location;
			FRotator Rotation;
			Game.World()->GetFirstPlayerController()->GetPlayerViewPoint(Location, Rotation);
			return Location;
		}

		FWorldHarness Game{SoundGame(TEXT("L_QIRN_FPS"))};
	};
}

// Drives the match by writing the game state's script members between frames, then counts the
// stingers that the following frames start.
TEST_F(MatchSoundTest, StingersMarkTheStartAndEndOfEachMatch)
{
	UWorld* World = Game.World();
	AGameStateBase* State = World->SpawnActor<AGameStateBase>(AQIRNGameState::StaticClass(), FVector::ZeroVector, FRotator::ZeroRotator);
	ASSERT_NE(State, nullptr);
	World->SetGameState(State);
	APlayerController* Controller = World->GetFirstPlayerController();
	APlayerState* Player = World->SpawnActor<APlayerState>(AQIRNPlayerState::StaticClass(), FVector::ZeroVector, FRotator::ZeroRotator);
	// The name that the winner's name is compared with in the pvp cases below.
	Player->SetPlayerName(TEXT("Mira"));
	Controller->PlayerState = Player;

	// The start stinger once, after 2.5 s in the world.
	Game.Tick(140, Frame);
	// 140 frames are 2.33 s, just short of the delay; the 20 after them reach 2.67 s, just past
	// it.
	EXPECT_EQ(Started(TEXT("ST_MatchStart")), 0);
	Game.Tick(20, Frame);
	const TArray<FAudioLogEntry> Start = FAudioLog::GetStarted(SoundPath(TEXT("ST_MatchStart")));
	ASSERT_EQ(Start.Num(), 1);
	// 0.7 * 0.55 + 0.1 gives 0.485.
	EXPECT_NEAR(Start[0].Volume, 0.7f * 0.55f + 0.1f, 1e-5f);
	Game.Tick(60, Frame);
	EXPECT_EQ(Started(TEXT("ST_MatchStart")), 1);

	// In pvp the winner must be the local player for a victory. MIRA has to match Mira, so case is
	// ignored in names, and PvP is expected to act as pvp. DRAW names no player here and counts as
	// a defeat.
	const struct
	{
		const TCHAR* Mode;
		const TCHAR* Winner;
		const TCHAR* Heard;
	} Ends[] = {
		{TEXT("coop"), TEXT(""), TEXT("ST_Victory")},
		{TEXT("pvp"), TEXT("MIRA"), TEXT("ST_Victory")},
		{TEXT("PvP"), TEXT("Rook"), TEXT("ST_Defeat")},
		{TEXT("pvp"), TEXT("DRAW"), TEXT("ST_Defeat")},
	};
	for (const auto& End : Ends)
	{
		FAudioLog::Clear();
		// The three members are set between two frames, so the next tick sees the finished match
		// with its mode and winner in place.
		SetMember<FString>(State, TEXT("Mode"), End.Mode);
		SetMember<FString>(State, TEXT("WinnerName"), End.Winner);
		SetMember<bool>(State, TEXT("bMatchOver"), true);
		Game.Tick(3, Frame);
		// Three frames ran with the match over, yet one stinger is expected: it marks the change
		// to over, not the state.
		EXPECT_EQ(Started(End.Heard), 1) << TCHAR_TO_UTF8(End.Mode) << " " << TCHAR_TO_UTF8(End.Winner);
		EXPECT_EQ(Started(TEXT("ST_Victory")) + Started(TEXT("ST_Defeat")), 1);
		// Relies on the stinger being the newest entry. The reference points into the log's own
		// array, so it is used before the next Clear.
		const FAudioLogEntry& Stinger = FAudioLog::GetEntries().Last();
		EXPECT_NEAR(Stinger.Volume, 0.7f * 0.8f + 0.1f, 1e-5f);

		// A new match in the same world: the music again and the start stinger.
		FAudioLog::Clear();
		// Also readies the loop: the next case needs bMatchOver to go from false to true again.
		SetMember<bool>(State, TEXT("bMatchOver"), false);
		Game.Tick(1, Frame);
		const TArray<FAudioLogEntry> Music = FAudioLog::GetStarted(SoundPath(TEXT("MX_Match")));
		ASSERT_FALSE(Music.IsEmpty());
		EXPECT_FLOAT_EQ(Music.Last().FadeSeconds, 3.0f);
		// Heard within one frame here, without the 2.5 s wait of the first match.
		EXPECT_EQ(Started(TEXT("ST_MatchStart")), 1);
	}
}

TEST_F(MatchSoundTest, TakenPickupsSoundWhereTheyWere)
{
	UWorld* World = Game.World();
	// The pickups are gathered when the service binds the world: the map is opened again.
	ASSERT_TRUE(Game.OpenMap(TEXT("L_QIRN_FPS")));
	// Opening the map replaced the world, so the pointer taken before it must not be used any
	// more.
	World = Game.World();
	const FVector Near = Listener() + FVector(100.0, 0.0, 0.0);
	// The two distances fall on either side of the switch between a flat and a located sound: at
	// 100 units the pickup is heard in 2D, at 1000 units at its place.
	const FVector Far = Listener() + FVector(1000.0, 0.0, 0.0);
	TArray<UStaticMeshComponent*> Meshes;
	for (const FVector& At : {Near, Far})
	{
		AActor* Pickup = World->SpawnActor<AActor>(PickupClass(), At, FRotator::ZeroRotator);
		ASSERT_NE(Pickup, nullptr);
		// The test places and hides this mesh rather than the actor, so the sound's location and
		// the taking are both expected to come from it.
		UStaticMeshComponent* Mesh = NewObject<UStaticMeshComponent>(Pickup, UStaticMeshComponent::StaticClass(), TEXT("StaticMesh"));
		Pickup->AddInstanceComponent(Mesh);
		Mesh->RegisterComponent();
		Mesh->SetWorldLocation(At);
		Meshes.Add(Mesh);
	}
	Game.Tick(2, Frame);
	// Baseline: visible pickups are silent, so the sounds counted next come from the hiding.
	EXPECT_EQ(Started(TEXT("SFX_Pickup")), 0);

	Meshes[0]->SetHiddenInGame(true);
	Meshes[1]->SetHiddenInGame(true);
	Game.Tick(1, Frame);
	const TArray<FAudioLogEntry> Taken = FAudioLog::GetStarted(SoundPath(TEXT("SFX_Pickup")));
	ASSERT_EQ(Taken.Num(), 2);
	// Counts the located sounds instead of indexing them, so the order in which the two pickups
	// are handled doesn't matter.
	int32 Located = 0;
	for (const FAudioLogEntry& Entry : Taken)
	{
		EXPECT_FLOAT_EQ(Entry.Volume, 0.8f);
		Located += Entry.b2D ? 0 : 1;
		if (!Entry.b2D)
		{
			EXPECT_EQ(Entry.Location, Far);
		}
	}
	EXPECT_EQ(Located, 1);
	// Still hidden: no more sounds.
	Game.Tick(2, Frame);
	EXPECT_EQ(Started(TEXT("SFX_Pickup")), 2);
}

TEST_F(MatchSoundTest, BulletsEndWithAnImpactAwayFromCharactersAndWithinHearing)
{
	UWorld* World = Game.World();
	UClass* Bullet = ProjectileClass(TEXT("MyBulletBase"));
	UClass* Rocket = ProjectileClass(TEXT("RocketProjectile"));
	UClass* Crate = ProjectileClass(TEXT("Crate"));
	// 3000 units away is well within hearing, so the silence of the last case comes from the
	// character being near and not from the distance.
	ACharacter* Bystander = World->SpawnActor<ACharacter>(ShooterContent::CharacterClass(), Listener() + FVector(0.0, 3000.0, 0.0), FRotator::ZeroRotator);
	ASSERT_NE(Bystander, nullptr);
	// Without its movement tick the character doesn't fall, and the location read for the last
	// case stays true.
	Bystander->GetCharacterMovement()->SetComponentTickEnabled(false);
	Game.Tick(1, Frame);

	const FVector Ahead(1.0, 0.0, 0.0);
	const struct
	{
		const char* Label;
		UClass* Class;
		FVector At;
		// The bullet cases at 5,999 and 6,001 enclose the hearing limit of 6000 units. The
		// projectile and the crate share one distance, so their difference lies in the class name.
		int32 Impacts;
	} Cases[] = {
		{"a bullet 5,999 away", Bullet, Listener() + Ahead * 5999.0, 1},
		{"a bullet 6,001 away", Bullet, Listener() + Ahead * 6001.0, 0},
		{"a projectile nearby", Rocket, Listener() + Ahead * 500.0, 1},
		{"neither a bullet nor a projectile", Crate, Listener() + Ahead * 500.0, 0},
		{"a bullet 50 from a character", Bullet, Bystander->GetActorLocation() + FVector(50.0, 0.0, 0.0), 0},
	};
	for (const auto& Case : Cases)
	{
		FAudioLog::Clear();
		AActor* Actor = World->SpawnActor<AActor>(Case.Class, Case.At, FRotator::ZeroRotator);
		ASSERT_NE(Actor, nullptr) << Case.Label;
		USceneComponent* Root = NewObject<USceneComponent>(Actor, USceneComponent::StaticClass(), TEXT("Root"));
		// An actor without a root component has no location of its own, so the root must be set
		// before SetActorLocation can place it.
		Actor->SetRootComponent(Root);
		Root->RegisterComponent();
		Actor->SetActorLocation(Case.At);
		// Destroyed before a frame has run, so the impact can't depend on an earlier tick having
		// seen the actor.
		Actor->Destroy();
		Game.Tick(1, Frame);
		// Any of the three variants may be picked, so their sum is compared.
		const int32 Impacts = Started(TEXT("SFX_Impact_01")) + Started(TEXT("SFX_Impact_02")) + Started(TEXT("SFX_Impact_03"));
		EXPECT_EQ(Impacts, Case.Impacts) << Case.Label;
		// Silent cases stop here, which keeps the index below off an empty log.
		if (Impacts == 1)
		{
			const FAudioLogEntry& Entry = FAudioLog::GetEntries()[0];
			EXPECT_FALSE(Entry.b2D);
			EXPECT_EQ(Entry.Location, Case.At);
			EXPECT_FLOAT_EQ(Entry.Volume, 0.55f);
			EXPECT_GE(Entry.Pitch, 0.9f);
			EXPECT_LE(Entry.Pitch, 1.1f);
		}
	}
}

TEST_F(MatchSoundTest, PlayAtActorIsTwoDimensionalOnlyForTheLocalPlayersPawn)
{
	UWorld* World = Game.World();
	APawn* Local = World->GetFirstPlayerController()->GetPawn();
	ASSERT_NE(Local, nullptr);
	ACharacter* Bot = World->SpawnActor<ACharacter>(ShooterContent::CharacterClass(), FVector(700.0, 0.0, 100.0), FRotator::ZeroRotator);
	ASSERT_NE(Bot, nullptr);

	// The last argument is the number of variants: 0 plays the name as it stands, 2 picks _01 or
	// _02. The call without an actor must add nothing, which the count of two entries checks.
	UQIRNAudio::PlayAtActor(Local, TEXT("SFX_Swap"), 0.6f, false, 0);
	UQIRNAudio::PlayAtActor(Bot, TEXT("SFX_Swap"), 0.6f, true, 2);
	UQIRNAudio::PlayAtActor(nullptr, TEXT("SFX_Swap"), 0.6f, false, 0);
	const TArray<FAudioLogEntry>& Entries = FAudioLog::GetEntries();
	ASSERT_EQ(Entries.Num(), 2);
	EXPECT_TRUE(Entries[0].b2D);
	EXPECT_EQ(Entries[0].AssetPath, SoundPath(TEXT("SFX_Swap")));
	EXPECT_FALSE(Entries[1].b2D);
	EXPECT_EQ(Entries[1].Location, Bot->GetActorLocation());
	EXPECT_TRUE(Entries[1].AssetPath == SoundPath(TEXT("SFX_Swap_01")) || Entries[1].AssetPath == SoundPath(TEXT("SFX_Swap_02")));
	// Checked before the pointer is followed on the next line.
	ASSERT_TRUE(Entries[1].Attenuation.IsValid());
	EXPECT_FLOAT_EQ(Entries[1].Attenuation->Attenuation.FalloffDistance, 2800.0f);
}

TEST_F(MatchSoundTest, MatchSoundsStayOffDuringCrossplayAndWhilePaused)
{
	// Without either, the start stinger comes after 2.5 s.
	const struct
	{
		const char* Label;
		bool bCrossplay;
		bool bPaused;
		int32 Stingers;
	} Cases[] = {{"crossplay", true, false, 0}, {"paused", false, true, 0}, {"neither", false, false, 1}};
	for (const auto& Case : Cases)
	{
		// A fresh world for each case restarts the time in the world, so the stinger is due again.
		ASSERT_TRUE(Game.OpenMap(TEXT("L_QIRN_FPS")));
		Game.Tick(1, Frame);
		FAudioLog::Clear();
		GameAudio(Game)->bCrossplayMatch = Case.bCrossplay;
		UGameplayStatics::SetGamePaused(Game.World(), Case.bPaused);
		// 180 frames are 3 s, past the 2.5 s delay. The last case, with neither flag, proves that
		// the wait is long enough for the silence of the others to mean something.
		Game.Tick(180, Frame);
		EXPECT_EQ(Started(TEXT("ST_MatchStart")), Case.Stingers) << Case.Label;
		UGameplayStatics::SetGamePaused(Game.World(), false);
		// The audio object belongs to the game instance and outlives the map, so the flag would
		// carry over into the next case.
		GameAudio(Game)->bCrossplayMatch = false;
	}
}
