// New pawns on a listen server: weapons by mode, the deathmatch respawn point and facing, the
// rules pass, projectiles counted and passing team mates, and upright player pawns.
#include "ListenFixture.h"

#include "GameFramework/PlayerStart.h"
#include "QIRN_Dornvale.h"

#include <map>
#include <set>

namespace
{
	// Returns the weapons in the order they were given, duplicates included, so a comparison with
	// an expected list checks the order and also that nothing was given twice.
	TArray<FString> WeaponsOf(const AActor* Pawn)
	{
		TArray<FString> Weapons;
		for (const ListenContent::FGiven& Given : ListenContent::Given())
		{
			if (Given.Pawn.Get() == Pawn)
			{
				Weapons.Add(Given.Weapon);
			}
		}
		return Weapons;
	}

	// Five player starts along X, 1000 apart, and nothing else.
	FString RowMap()
	{
		FString Starts;
		for (int32 Index = 0; Index < 5; ++Index)
		{
			// The separator goes in front of every entry but the first, which keeps the JSON list
			// valid. The points lie at X = 0, 1000, 2000, 3000 and 4000.
			Starts += FString::Printf(TEXT("%s{\"location\": [%d, 0, 0], \"rotation\": [0, 0, 0]}"), Index ? TEXT(", ") : TEXT(""), Index * 1000);
		}
		// The floor reaches from X = -2000 to 6000 with its top at Z = 0, so it also carries the
		// enemy that the respawn test puts at X = -1000.
		return FString::Printf(TEXT(R"({"gameMode": "%s", "playerStarts": [%s],
			"collision": [{"name": "Floor", "center": [2000, 0, -20], "extent": [4000, 4000, 20]}]})"),
			ListenContent::GameModePath, *Starts);
	}

	// One player start in a corridor along Y, free both ways: yaw 90 and 270 tie, and the
	// earlier one wins.
	FString CorridorMap()
	{
		// The inner wall faces are at X = 100 and X = -100, and the walls run to Y = 4200 both
		// ways, past the floor's edge at 4000. Looking along X is therefore blocked after 100
		// units.
		return FString::Printf(TEXT(R"({"gameMode": "%s", "playerStarts": [{"location": [0, 0, 0], "rotation": [0, 0, 0]}],
			"collision": [{"name": "Floor", "center": [0, 0, -20], "extent": [4000, 4000, 20]},
			              {"name": "WallEast", "center": [120, 0, 300], "extent": [20, 4200, 300]},
			              {"name": "WallWest", "center": [-120, 0, 300], "extent": [20, 4200, 300]}]})"),
			ListenContent::GameModePath);
	}

	class ListenSpawning : public ListenTest
	{
	};

	class ListenRowMap : public ListenTest
	{
	protected:
		ListenRowMap() : ListenTest(FString(), RowMap()) {}
	};

	class ListenCorridor : public ListenTest
	{
	protected:
		ListenCorridor() : ListenTest(FString(), CorridorMap()) {}
	};
}

TEST_F(ListenSpawning, NewPawnsGetThePistolInCoopAndPistolThenRifleInPvP)
{
	const struct
	{
		const TCHAR* Mode;
		TArray<FString> Weapons;
	} Cases[] = {
		{TEXT("coop"), {TEXT("BP_ShooterWeapon_Pistol_C")}},
		{TEXT("PvP"), {TEXT("BP_ShooterWeapon_Pistol_C"), TEXT("BP_ShooterWeapon_Rifle_C")}},
	};
	for (const auto& Case : Cases)
	{
		// The log outlives a hosted game, so it is emptied before each mode to keep one case's
		// entries out of the next.
		ListenContent::Given().Reset();
		Host(Case.Mode);
		Harness.Tick(3, 0.25f);
		EXPECT_EQ(WeaponsOf(HostController()->GetPawn()), Case.Weapons) << TCHAR_TO_UTF8(Case.Mode);
		APlayerController* Bot = AddBot(TEXT("Rook"), FVector(600.0, 600.0, 100.0));
		Harness.Tick(3, 0.25f);
		// The bot joins a match that is already running, so this covers a later pawn as well as
		// the host's first one.
		EXPECT_EQ(WeaponsOf(Bot->GetPawn()), Case.Weapons) << "once, however many frames pass";
	}
}

TEST_F(ListenRowMap, RespawnPicksAmongTheThreePointsFarthestFromLivingEnemies)
{
	Host(TEXT("pvp"));
	APawn* Enemy = HostController()->GetPawn();
	// From here the points are 1000 to 5000 away, which makes X = 2000, 3000 and 4000 the three
	// farthest.
	Enemy->SetActorLocation(FVector(-1000.0, 0.0, 100.0));
	// A dead player next to the farthest point, where the rules placed it again after its death.
	APlayerController* Corpse = AddBot(TEXT("Corpse"), FVector(4000.0, 300.0, 100.0));
	Harness.Tick(16, 0.25f);
	// With 5 hit points left, the single hit of 10 below is enough to kill.
	ListenContent::HP(Corpse->GetPawn()) = 5.0;
	Hit(Corpse->GetPawn(), 10.0f, HostController());
	Harness.Tick(1, 0.25f);
	// If the corpse counted as an enemy, the point at 4000 would be only 300 from one and the
	// point at 3000 about 1044. The three farthest would then be 1000, 2000 and 3000, and the
	// counts below would fail.
	Corpse->GetPawn()->SetActorLocation(FVector(4000.0, 300.0, 100.0));

	// A fixed seed makes the sequence of random picks the same in each run, so the minimum counts
	// below cannot fail by chance.
	FMath::RandInit(2024);
	APlayerController* Bot = AddBot(TEXT("Rook"), FVector(4000.0, 0.0, 100.0));
	std::map<int32, int32> Chosen;
	// The first round uses the pawn AddBot made. The later ones destroy it and have the same
	// controller possess a new one, so the player stays the same throughout.
	for (int32 Spawn = 0; Spawn < 90; ++Spawn)
	{
		if (Spawn > 0)
		{
			// Each new pawn appears on the farthest point, where it must not count as an enemy.
			Bot->GetPawn()->Destroy();
			Bot->Possess(Server()->SpawnActor<APawn>(ListenContent::Shooter(), FVector(4000.0, 0.0, 100.0), FRotator::ZeroRotator));
		}
		// The position is read after one frame, by which time the pawn has been moved from where
		// it was spawned to the chosen point.
		Harness.Tick(1, 0.25f);
		const FVector At = Bot->GetPawn()->GetActorLocation();
		EXPECT_DOUBLE_EQ(At.Z, 100.0) << "100 above the point";
		++Chosen[FMath::RoundToInt(At.X)];
	}
	// The size is checked before the loop below, because indexing a std::map adds a missing key
	// and would hide a point that was never chosen.
	EXPECT_EQ(Chosen.size(), 3u);
	for (const int32 X : {2000, 3000, 4000})
	{
		// An even spread of 90 spawns gives 30 for each point. Half of that is enough to show that
		// all three are in use without asking for exact evenness.
		EXPECT_GE(Chosen[X], 15) << X;
	}
}

TEST_F(ListenCorridor, ARespawnFacesAlongTheLongestFreeLine)
{
	Host(TEXT("pvp"));
	APawn* Pawn = HostController()->GetPawn();
	EXPECT_EQ(Pawn->GetActorLocation(), FVector(0.0, 0.0, 100.0));
	// The player start has yaw 0, which looks straight at a wall, so a yaw of 90 can only come
	// from the search for a free line.
	EXPECT_TRUE(Pawn->GetActorRotation().Equals(FRotator(0.0, 90.0, 0.0), 1e-4)) << TCHAR_TO_UTF8(*Pawn->GetActorRotation().ToString());
	// The control rotation is separate from the pawn's own, and the player's view follows it, so
	// turning the pawn alone would not be enough.
	EXPECT_TRUE(HostController()->GetControlRotation().Equals(FRotator(0.0, 90.0, 0.0), 1e-4)) << "the owning machine looks the same way";
}

TEST_F(ListenSpawning, DeathmatchKeepsIntrudersOutButSparesPuppets)
{
	Host(TEXT("pvp"));
	EXPECT_TRUE(ActorsOf<AActor>(Server(), ListenContent::Intruder()).IsEmpty()) << "the level's intruder went at begin of play";
	// Spawned after the match began, so these two are not covered by the removal at begin of play.
	AActor* Spawned = Server()->SpawnActor<AActor>(ListenContent::Intruder(), FVector(0.0, 900.0, 100.0), FRotator::ZeroRotator);
	AActor* Puppet = Server()->SpawnActor<AActor>(ListenContent::Intruder(), FVector(300.0, 900.0, 100.0), FRotator::ZeroRotator);
	// The tag is added only after SpawnActor has returned. The choice between keeping and removing
	// an intruder therefore has to be made in a later frame and not while it spawns.
	Puppet->Tags.Add(NAME_QIRNPuppet);
	Harness.Tick(2, 0.125f);
	EXPECT_TRUE(Spawned->IsPendingKillPending()) << "within a quarter second";
	EXPECT_FALSE(Puppet->IsPendingKillPending());

	// Hosting again opens a new game, so Spawned and Puppet must not be used past this point and
	// Server() is asked again.
	ListenTest::Host(TEXT("coop"));
	EXPECT_EQ(ActorsOf<AActor>(Server(), ListenContent::Intruder()).Num(), 1) << "co-op keeps its intruders";
}

TEST_F(ListenSpawning, ProjectilesCountForTheirShooterAndPassTeamMatesOnlyInCoop)
{
	for (const TCHAR* Mode : {TEXT("coop"), TEXT("pvp")})
	{
		Host(Mode);
		APlayerController* Bot = AddBot(TEXT("Rook"), FVector(600.0, 600.0, 100.0));
		Harness.Tick(2, 0.25f);
		APawn* Shooter = HostController()->GetPawn();
		FActorSpawnParameters Params;
		// The instigator is what links a projectile to the player whose count goes up.
		Params.Instigator = Shooter;
		AActor* Shot = Server()->SpawnActor<AActor>(ListenContent::Projectile(), FVector(0.0, 0.0, 150.0), FRotator::ZeroRotator, Params);
		ASSERT_NE(Shot, nullptr);
		// No frame passes between the spawn and this check, so the shot has to be counted, and the
		// ignore list filled, while the projectile spawns.
		EXPECT_EQ(HostPlayer()->ShotsFired, 1) << TCHAR_TO_UTF8(Mode);
		const TArray<TWeakObjectPtr<AActor>>& Ignored = Cast<UPrimitiveComponent>(Shot->GetRootComponent())->GetMoveIgnoreActors();
		const bool bCoop = FString(Mode) == TEXT("coop");
		// One check covers both modes: the bot is a team mate to be passed through in co-op and an
		// enemy to be hit in PvP.
		EXPECT_EQ(Ignored.Contains(Bot->GetPawn()), bCoop) << TCHAR_TO_UTF8(Mode);
		EXPECT_FALSE(Ignored.Contains(Shooter)) << TCHAR_TO_UTF8(Mode);

		if (bCoop)
		{
			FActorSpawnParameters IntruderShot;
			// Co-op keeps the level's intruder, so there is an element to take here. In PvP the
			// list would be empty, which is why this part runs for co-op only.
			IntruderShot.Instigator = Cast<APawn>(ActorsOf<AActor>(Server(), ListenContent::Intruder())[0]);
			Server()->SpawnActor<AActor>(ListenContent::Projectile(), FVector(0.0, 0.0, 150.0), FRotator::ZeroRotator, IntruderShot);
			EXPECT_EQ(HostPlayer()->ShotsFired, 1) << "intruders' shots count for nobody";
			EXPECT_EQ(Player(Bot)->ShotsFired, 0);
		}
	}
}

TEST_F(ListenSpawning, PlayerPawnsTiltedBeyondHalfADegreeAreSetUpright)
{
	Host(TEXT("coop"));
	APawn* Pawn = HostController()->GetPawn();
	AActor* Intruder = ActorsOf<AActor>(Server(), ListenContent::Intruder())[0];
	// Each row sets the whole rotation, so no row depends on the one before it. The yaw has to
	// survive the correction, and the last row shows that an intruder with the same 0.6 degree
	// roll is left as it is.
	const struct
	{
		AActor* Actor;
		FRotator Tilt;
		FRotator After;
	} Cases[] = {
		{Pawn, FRotator(0.0, 30.0, 0.6), FRotator(0.0, 30.0, 0.0)},
		{Pawn, FRotator(-0.7, 45.0, 0.0), FRotator(0.0, 45.0, 0.0)},
		// Just inside the tolerance (the rotation is kept as a quaternion, so 0.5 itself comes back a
		// hair above it).
		{Pawn, FRotator(0.0, 30.0, 0.49), FRotator(0.0, 30.0, 0.49)},
		{Intruder, FRotator(0.0, 30.0, 0.6), FRotator(0.0, 30.0, 0.6)},
	};
	for (const auto& Case : Cases)
	{
		Case.Actor->SetActorRotation(Case.Tilt);
		Harness.Tick(1);
		const FRotator After = Case.Actor->GetActorRotation();
		EXPECT_NEAR(After.Pitch, Case.After.Pitch, 1e-4) << TCHAR_TO_UTF8(*Case.Tilt.ToString());
		EXPECT_NEAR(After.Yaw, Case.After.Yaw, 1e-4) << TCHAR_TO_UTF8(*Case.Tilt.ToString());
		EXPECT_NEAR(After.Roll, Case.After.Roll, 1e-4) << TCHAR_TO_UTF8(*Case.Tilt.ToString());
	}
}

TEST_F(ListenSpawning, TakenPickupsAreListedOnAServerButNotInAGamePlayedAlone)
{
	Host(TEXT("coop"));
	AActor* Medkit = ActorsOf<AActor>(Server(), ListenContent::Pickup())[0];
	// Hiding the root mesh and its children is all the test does to make the pickup count as
	// taken, and showing it again below takes it off the list.
	Cast<UStaticMeshComponent>(Medkit->GetRootComponent())->SetHiddenInGame(true, true);
	Harness.Tick(2, 0.25f);
	EXPECT_EQ(State()->TakenPickups, TArray<TObjectPtr<AActor>>({Medkit}));
	Cast<UStaticMeshComponent>(Medkit->GetRootComponent())->SetHiddenInGame(false, true);
	Harness.Tick(2, 0.25f);
	EXPECT_TRUE(State()->TakenPickups.IsEmpty());

	// Opened without the listen option, so the game runs standalone. The medkit of the previous
	// map is gone with it and has to be looked up again.
	ASSERT_TRUE(Harness.OpenMap(TEXT("L_Match?mode=coop")));
	ASSERT_EQ(Server()->GetNetMode(), NM_Standalone);
	Medkit = ActorsOf<AActor>(Server(), ListenContent::Pickup())[0];
	Cast<UStaticMeshComponent>(Medkit->GetRootComponent())->SetHiddenInGame(true, true);
	Harness.Tick(2, 0.25f);
	EXPECT_TRUE(State()->TakenPickups.IsEmpty());
}

TEST_F(ListenSpawning, AnActorAnEarlierSpawnHandlerDestroyedIsLeftAlone)
{
	Host(TEXT("coop"));
	APlayerController* Bot = AddBot(TEXT("Rook"), FVector(600.0, 600.0, 100.0));
	Harness.Tick(2, 0.25f);
	// Added after the game state's, so it hears of each new actor first.
	const FDelegateHandle Handle = Server()->AddOnActorSpawnedHandler(FOnActorSpawned::FDelegate::CreateLambda([](AActor* Actor) {
		if (Actor->IsA(ListenContent::Projectile()))
		{
			Actor->Destroy();
		}
	}));
	FActorSpawnParameters Params;
	Params.Instigator = HostController()->GetPawn();
	AActor* Shot = Server()->SpawnActor<AActor>(ListenContent::Projectile(), FVector(0.0, 0.0, 150.0), FRotator::ZeroRotator, Params);
	// The handler is removed before any check can end the test, so that it does not destroy
	// projectiles spawned later.
	Server()->RemoveOnActorSpawnedHandler(Handle);
	ASSERT_NE(Shot, nullptr);
	// SpawnActor still returns the pointer although the handler has already marked the actor for
	// destruction. Code that runs later in the same spawn can therefore meet such an actor and has
	// to test for it.
	EXPECT_TRUE(Shot->IsPendingKillPending());
	EXPECT_EQ(HostPlayer()->ShotsFired, 0);
	// The bot is a team mate in co-op and would normally be in this list, so an empty list shows
	// that the projectile was skipped altogether.
	EXPECT_TRUE(Cast<UPrimitiveComponent>(Shot->GetRootComponent())->GetMoveIgnoreActors().IsEmpty());
	Harness.Tick(4, 0.25f);
	EXPECT_EQ(Player(Bot)->ShotsFired, 0);
}
