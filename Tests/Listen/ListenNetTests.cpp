// A listen server and players on machines of their own: display names decided by the server, the
// hit marker on the shooter's machine, deaths shown on clients, taken pickups and projectiles on
// clients, and each machine's match report reaching the stand-in site.
#include "ListenFixture.h"

#include "Audio/AudioLog.h"
#include "Components/CapsuleComponent.h"
#include "GameFramework/CharacterMovementComponent.h"
#include "GameFramework/OnlineReplStructs.h"
#include "QIRNOnline.h"
#include "Sound/SoundWave.h"
#include "StandInSite.h"
#include "StdStringConversion.h"
#include "UObject/AssetRegistry.h"

#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace
{
	// Finds an actor of the map by its name, which is the same in each world that loaded the map.
	// Returns null when there is none.
	AActor* Named(UWorld* World, const TCHAR* Name)
	{
		for (TActorIterator<AActor> It(World); It; ++It)
		{
			if (It->GetName() == Name)
			{
				return *It;
			}
		}
		return nullptr;
	}

	// The client must already have a world, as it does after a successful Join.
	APlayerController* LocalController(UGameInstance* Client) { return Client->GetWorld()->GetFirstPlayerController(); }

	// The server's player state of the machine's player.
	class ListenNet : public ListenTest
	{
	protected:
		AQIRNPlayerState* OnServer(UGameInstance* Client) const
		{
			return Cast<AQIRNPlayerState>(CopyOnServer(AQIRNPlayerState::FromController(LocalController(Client))));
		}
		// The reverse of CopyIn: the client's driver gives the id and the server's driver resolves
		// it. A null actor gives null, so OnServer can pass on a missing player state.
		AActor* CopyOnServer(const AActor* ClientActor) const
		{
			UWorld* ClientWorld = ClientActor ? ClientActor->GetWorld() : nullptr;
			return ClientWorld ? Server()->GetNetDriver()->GetActorByNetGUID(ClientWorld->GetNetDriver()->GetNetGUID(ClientActor)) : nullptr;
		}
	};
}

TEST_F(ListenNet, TheServerDecidesCleanUniqueNamesAndReservesTheDrawName)
{
	Host(TEXT("pvp"));
	// The order matters, since each join is settled against the names before it. Bob, bob and BOB
	// count as one name, so the later two get 2 and 3 but keep their own capitals. HOST meets the
	// host's name, and DRAW is refused although nobody bears it. The last case cuts 25 letters to
	// 20.
	const struct
	{
		const TCHAR* Wanted;
		const TCHAR* Decided;
	} Cases[] = {
		{TEXT("Bob"), TEXT("Bob")},
		{TEXT("bob"), TEXT("bob2")},
		{TEXT("BOB"), TEXT("BOB3")},
		{TEXT("HOST"), TEXT("HOST2")},
		{TEXT("DRAW"), TEXT("DRAW2")},
		{TEXT("Night_Guard-7"), TEXT("Night_Guard-7")},
		{TEXT("ABCDEFGHIJKLMNOPQRSTUVWXY"), TEXT("ABCDEFGHIJKLMNOPQRST")},
	};
	TArray<UGameInstance*> Clients;
	for (const auto& Case : Cases)
	{
		Clients.Add(Join(Case.Wanted));
	}
	Harness.Tick(5);
	for (int32 Index = 0; Index < Clients.Num(); ++Index)
	{
		const AQIRNPlayerState* Decided = OnServer(Clients[Index]);
		ASSERT_NE(Decided, nullptr) << TCHAR_TO_UTF8(Cases[Index].Wanted);
		EXPECT_EQ(Decided->GetPlayerName(), Cases[Index].Decided);
		EXPECT_EQ(AQIRNPlayerState::FromController(LocalController(Clients[Index]))->GetPlayerName(), Cases[Index].Decided) << "replicated to the player";
	}
	Join(TEXT("!!!"));
	Harness.Tick(5);
	const AQIRNPlayerState* Guard = nullptr;
	for (APlayerState* PlayerState : State()->PlayerArray)
	{
		// Night_Guard-7 contains the word but does not start with it, so only the newcomer
		// matches.
		if (PlayerState->GetPlayerName().StartsWith(TEXT("Guard")))
		{
			Guard = Cast<AQIRNPlayerState>(PlayerState);
		}
	}
	ASSERT_NE(Guard, nullptr) << "a name of symbols only becomes a guard's";
	// Five letters of "Guard" and three digits make eight.
	EXPECT_EQ(Guard->GetPlayerName().Len(), 8);
	EXPECT_TRUE(Guard->GetPlayerName().Mid(5).IsNumeric());

	// The first decision stands: a later request, or one far too long, changes nothing.
	AQIRNPlayerState* Bob = AQIRNPlayerState::FromController(LocalController(Clients[0]));
	// Called on the client's copy, so the request has to travel to the server; the frames that
	// follow give it time to arrive before the name is checked.
	Bob->ServerSetDisplayName(TEXT("Mallory"));
	Harness.Tick(5);
	EXPECT_EQ(OnServer(Clients[0])->GetPlayerName(), TEXT("Bob"));
}

TEST_F(ListenNet, AnOverlongOrMarkupNameFromTheTravelOptionsIsCleanedBeforeTheServerDecides)
{
	Host(TEXT("pvp"));
	APlayerController* Bot = Server()->SpawnActor<APlayerController>(APlayerController::StaticClass(), FVector::ZeroVector, FRotator::ZeroRotator);
	// Runs the game mode's login step directly on a bare controller. Cleaning drops the angle
	// brackets and the slash, which leaves bDRAWb; that is no longer the reserved name and gets no
	// number.
	Server()->GetAuthGameMode()->InitNewPlayer(Bot, FUniqueNetIdRepl(), TEXT("?Name=<b>DRAW</b>"));
	EXPECT_EQ(Bot->PlayerState->GetPlayerName(), TEXT("bDRAWb"));
	// The reserved name is matched whatever its case, so "draw" gets a 2.
	Server()->GetAuthGameMode()->InitNewPlayer(Bot, FUniqueNetIdRepl(), TEXT("?Name=draw"));
	EXPECT_EQ(Bot->PlayerState->GetPlayerName(), TEXT("draw2"));

	AQIRNPlayerState* Fresh = Player(Bot);
	FString Overlong;
	for (int32 Index = 0; Index < 300; ++Index)
	{
		Overlong.AppendChar(TEXT('x'));
	}
	// Called on the server's own object, so it runs at once and needs no frames before the check.
	Fresh->ServerSetDisplayName(Overlong);
	EXPECT_EQ(Fresh->GetPlayerName(), TEXT("draw2")) << "refused before any cleaning";
	// Accepted because neither the login names nor the refused request counted as the one decision
	// a player gets.
	Fresh->ServerSetDisplayName(TEXT("Rook"));
	EXPECT_EQ(Fresh->GetPlayerName(), TEXT("Rook")) << "a refused request uses up nothing";
}

TEST_F(ListenNet, ANameIsSentOnceTheOwnerTakesTheStateWithinTwentyTries)
{
	Host(TEXT("coop"));
	// Both states start without an owner, so neither has a player to take a wanted name from yet.
	AQIRNPlayerState* Early = Server()->SpawnActor<AQIRNPlayerState>(AQIRNPlayerState::StaticClass(), FVector::ZeroVector, FRotator::ZeroRotator);
	AQIRNPlayerState* Late = Server()->SpawnActor<AQIRNPlayerState>(AQIRNPlayerState::StaticClass(), FVector::ZeroVector, FRotator::ZeroRotator);
	// Eight frames of 0.25 s use up some of the twenty tries but not all, so Early still gets its
	// name on the next frame.
	Harness.Tick(8, 0.25f);
	Early->SetOwner(HostController());
	Harness.Tick(1, 0.25f);
	EXPECT_EQ(Early->GetPlayerName(), TEXT("Host2")) << "the host's wanted name, already taken";
	// Brings the total to 22 frames, or 5.5 s, before Late gets an owner, which is past the
	// twentieth try. The eight frames after that show that nothing starts the tries again.
	Harness.Tick(13, 0.25f);
	Late->SetOwner(HostController());
	Harness.Tick(8, 0.25f);
	EXPECT_EQ(Late->GetPlayerName(), TEXT("")) << "twenty tries, then it gives up";
}

TEST_F(ListenNet, TheHitMarkerShowsAndSoundsOnTheShootersMachineOnly)
{
	// Registers the two sounds under their asset paths so that they can be found by path; the end
	// of the test removes them again for the tests that follow.
	FAssetRegistry::Register(TEXT("/Game/QIRN/FPS/Audio/S_QIRN_HitTick.S_QIRN_HitTick"), USoundWave::StaticClass());
	FAssetRegistry::Register(TEXT("/Game/QIRN/FPS/Audio/S_QIRN_KillConfirm.S_QIRN_KillConfirm"), USoundWave::StaticClass());
	Host(TEXT("pvp"));
	UGameInstance* Ann = Join(TEXT("Ann"));
	APlayerController* Bot = AddBot(TEXT("Rook"), FVector(600.0, 600.0, 100.0));
	Harness.Tick(16, 0.25f);
	// Drops whatever was played while the players joined, so the counts below come from the two
	// hits alone.
	FAudioLog::Clear();
	// Damage is dealt on the server, so the attacker has to be the server's controller for Ann,
	// not the one in her own world.
	APlayerController* AnnOnServer = Cast<APlayerController>(CopyOnServer(LocalController(Ann)));
	ASSERT_NE(AnnOnServer, nullptr);
	// Takes the bot from 100 to 70, which makes this a plain hit.
	Hit(Bot->GetPawn(), 30.0f, AnnOnServer);
	Harness.Tick(3);
	const AQIRNPlayerState* AnnMarker = AQIRNPlayerState::FromController(LocalController(Ann));
	EXPECT_EQ(AnnMarker->ShotsHit, 1);
	EXPECT_LT(AnnMarker->GetHitMarkerAge(), 0.2f);
	EXPECT_FALSE(AnnMarker->WasLastHitAKill());
	// An age this large on the server's copy of her state means the marker was never started
	// there.
	EXPECT_GT(OnServer(Ann)->GetHitMarkerAge(), 999.0f) << "the server only counts";
	const TArray<FAudioLogEntry> Ticks = FAudioLog::GetStarted(TEXT("/Game/QIRN/FPS/Audio/S_QIRN_HitTick.S_QIRN_HitTick"));
	// The log is one for the whole process, so a single entry also shows that the host's machine
	// played nothing.
	ASSERT_EQ(Ticks.Num(), 1);
	EXPECT_FLOAT_EQ(Ticks[0].Volume, 0.6f);
	EXPECT_TRUE(Ticks[0].b2D);

	// With 10 left, the next 30 brings the health to -20 and the hit counts as a kill.
	ListenContent::HP(Bot->GetPawn()) = 10.0;
	Hit(Bot->GetPawn(), 30.0f, AnnOnServer);
	Harness.Tick(3);
	EXPECT_TRUE(AnnMarker->WasLastHitAKill());
	const TArray<FAudioLogEntry> Kills = FAudioLog::GetStarted(TEXT("/Game/QIRN/FPS/Audio/S_QIRN_KillConfirm.S_QIRN_KillConfirm"));
	ASSERT_EQ(Kills.Num(), 1);
	EXPECT_FLOAT_EQ(Kills[0].Volume, 0.8f);
	FAssetRegistry::UnregisterAll();
}

TEST_F(ListenNet, APlainHitRightAfterAKillKeepsTheKillMarker)
{
	Host(TEXT("pvp"));
	// A plain hit 0.1 s after a kill leaves the kill marker standing, while one 0.3 s after
	// replaces it, so the limit lies between the two.
	for (const auto& [Gap, bKillShown] : {std::pair{0.1f, true}, std::pair{0.3f, false}})
	{
		// The host's player is local to the server, so the client call runs at once and the result
		// can be read without a frame.
		HostPlayer()->ClientHitMarker(true);
		Harness.Tick(1, Gap);
		HostPlayer()->ClientHitMarker(false);
		EXPECT_EQ(HostPlayer()->WasLastHitAKill(), bKillShown) << Gap;
		// One second passes, so the first round's marker cannot reach into the second.
		Harness.Tick(4, 0.25f);
	}
	// No shots gives 0 instead of a division by zero, 1 of 4 gives 25, and 3 hits from 2 shots
	// gives 150, as the value is not capped at 100.
	for (const auto& [Fired, Hits, Accuracy] : {std::tuple{0, 0, 0.0f}, std::tuple{4, 1, 25.0f}, std::tuple{2, 3, 150.0f}})
	{
		HostPlayer()->ShotsFired = Fired;
		HostPlayer()->ShotsHit = Hits;
		EXPECT_FLOAT_EQ(HostPlayer()->GetAccuracy(), Accuracy) << Fired << " " << Hits;
	}
}

TEST_F(ListenNet, ADeathRagdollsTheVictimOnClientsAndShowsItsOwnerTheDeathView)
{
	Host(TEXT("pvp"));
	UGameInstance* Ann = Join(TEXT("Ann"));
	UGameInstance* Bea = Join(TEXT("Bea"));
	Harness.Tick(16, 0.25f);
	ACharacter* AnnPawn = Cast<ACharacter>(LocalController(Ann)->GetPawn());
	ACharacter* OnServerPawn = Cast<ACharacter>(CopyOnServer(AnnPawn));
	ASSERT_NE(OnServerPawn, nullptr);
	// Bea's copy of Ann's pawn stands for what a bystander sees.
	ACharacter* Seen = CopyIn<ACharacter>(Bea, OnServerPawn);
	ASSERT_NE(Seen, nullptr);
	// Records which cameras were active on Bea's copy before the death, since the test expects
	// them unchanged and not in a fixed state.
	TMap<FString, bool> SeenCamerasBefore;
	TArray<UCameraComponent*> Cameras;
	Seen->GetComponents(Cameras);
	for (const UCameraComponent* Camera : Cameras)
	{
		SeenCamerasBefore.Add(Camera->GetName(), Camera->IsActive());
	}
	ListenContent::HP(OnServerPawn) = 10.0;
	Hit(OnServerPawn, 30.0f, HostController());
	Harness.Tick(3);

	// The ragdoll is expected on the victim's own machine and on the bystander's alike.
	for (ACharacter* Victim : {AnnPawn, Seen})
	{
		EXPECT_EQ(Victim->GetMesh()->GetCollisionProfileName(), FName(TEXT("Ragdoll")));
		EXPECT_TRUE(Victim->GetMesh()->IsSimulatingPhysics());
		EXPECT_FLOAT_EQ(Victim->GetMesh()->GetPhysicsBlendWeight(), 1.0f);
		EXPECT_EQ(Victim->GetCapsuleComponent()->GetCollisionEnabled(), ECollisionEnabled::NoCollision);
		EXPECT_EQ(Victim->GetCharacterMovement()->MovementMode, MOVE_None);
	}
	Cameras.Reset();
	AnnPawn->GetComponents(Cameras);
	// Checking the count first keeps the loop from passing with no cameras to look at.
	ASSERT_EQ(Cameras.Num(), 2);
	for (const UCameraComponent* Camera : Cameras)
	{
		// True for DeathCamera and false for FirstPersonCamera, so the check covers both the
		// switch on and the switch off.
		EXPECT_EQ(Camera->IsActive(), Camera->GetName() == TEXT("DeathCamera")) << TCHAR_TO_UTF8(*Camera->GetName());
	}
	EXPECT_FALSE(AnnPawn->InputEnabled());
	EXPECT_TRUE(Seen->InputEnabled()) << "only the victim's own machine shows the death view";
	Cameras.Reset();
	Seen->GetComponents(Cameras);
	for (const UCameraComponent* Camera : Cameras)
	{
		EXPECT_EQ(Camera->IsActive(), SeenCamerasBefore[Camera->GetName()]) << TCHAR_TO_UTF8(*Camera->GetName());
	}
	// The test pawn has no death handling of its own, so a ragdoll here would have to come from
	// the game code under test.
	EXPECT_NE(OnServerPawn->GetMesh()->GetCollisionProfileName(), FName(TEXT("Ragdoll"))) << "the server leaves it to the template";
	EXPECT_TRUE(OnServerPawn->InputEnabled());
}

TEST_F(ListenNet, ClientsMirrorTakenPickupsAndKeepOnlyTheServersProjectiles)
{
	Host(TEXT("coop"));
	UGameInstance* Ann = Join(TEXT("Ann"));
	AActor* Medkit = Named(Server(), TEXT("Medkit"));
	AActor* AnnMedkit = Named(Ann->GetWorld(), TEXT("Medkit"));
	ASSERT_NE(AnnMedkit, nullptr);
	EXPECT_FALSE(AnnMedkit->GetActorEnableCollision()) << "only the server decides who takes it";
	EXPECT_TRUE(Medkit->GetActorEnableCollision());
	const UStaticMeshComponent* AnnMesh = Cast<UStaticMeshComponent>(AnnMedkit->GetRootComponent());
	// Taken, back again and taken once more, so the client has to follow the change in both
	// directions.
	for (const bool bTaken : {true, false, true})
	{
		// Only the server's mesh is changed; the client is expected to follow by way of the game
		// state's TakenPickups, which holds one entry while the pickup is hidden. Each step allows
		// 0.5 s for that.
		Cast<UStaticMeshComponent>(Medkit->GetRootComponent())->SetHiddenInGame(bTaken, true);
		Harness.Tick(4, 0.125f);
		EXPECT_EQ(ClientState(Ann)->TakenPickups.Num(), bTaken ? 1 : 0);
		EXPECT_EQ(AnnMesh->bHiddenInGame != 0, bTaken);
	}

	// A projectile the client made itself goes at once; the server's replicated one stays there
	// and passes through everything.
	AActor* Own = Ann->GetWorld()->SpawnActor<AActor>(ListenContent::Projectile(), FVector(0.0, 0.0, 150.0), FRotator::ZeroRotator);
	// The spawn still returns the actor, already marked for destruction, and no frame runs before
	// the check.
	ASSERT_NE(Own, nullptr);
	EXPECT_TRUE(Own->IsPendingKillPending());
	AActor* Shot = Server()->SpawnActor<AActor>(ListenContent::Projectile(), FVector(0.0, 0.0, 150.0), FRotator::ZeroRotator);
	Harness.Tick(4);
	AActor* Copy = CopyIn<AActor>(Ann, Shot);
	ASSERT_NE(Copy, nullptr);
	EXPECT_FALSE(Copy->IsPendingKillPending());
	EXPECT_FALSE(Copy->GetActorEnableCollision());
	EXPECT_TRUE(Shot->GetActorEnableCollision());
}

namespace
{
	class ListenReport : public ListenNet
	{
	protected:
		void SetUp() override
		{
			for (const char* Account : {"host", "ann", "bea"})
			{
				Site.AddAccount(Account, "watch words");
			}
			// Runs after the harness is built and before the test body, so the site is up before
			// anyone signs in. Start returning 0 counts as a failure.
			ASSERT_NE(Site.Start(), 0);
		}

		// Signs the machine in; the account's authorization header.
		std::string SignIn(UWorld* World, const char* Account)
		{
			UQIRNOnline* Online = UQIRNOnline::Get(World);
			EXPECT_NE(Online, nullptr);
			const std::string Token = Site.IssueToken(Account);
			if (Online)
			{
				// Points this world's online object at the test's own site before the sign-in. The
				// header returned is how a test later tells which machine sent a report.
				Online->SiteUrl = FromUtf8(Site.Url());
				Online->SetSignedIn(FromUtf8(Account), FromUtf8(Token), false);
			}
			return "Bearer " + Token;
		}

		// The body with its match length checked against the game state's and shown as S.
		std::string Masked(const SiteRequest& Report) const
		{
			const std::string& Body = Report.Body;
			const size_t SecondsAt = Body.find("\"seconds\":");
			// If "seconds" is missing, the search for the comma starts past the end and also finds
			// nothing, so the one check below covers both. The field must be followed by another,
			// because the comma marks its end.
			const size_t SecondsEnd = Body.find(',', SecondsAt);
			if (SecondsAt == std::string::npos || SecondsEnd == std::string::npos)
			{
				ADD_FAILURE() << Body;
				return Body;
			}
			// The key with its quotes and colon is 10 characters long, so the number starts 10
			// further on. A body with "seconds":6.25, becomes "seconds":S, after the check.
			// Callers run more frames before this, so the game state's match length must have
			// stopped when the match ended.
			EXPECT_NEAR(std::stod(Body.substr(SecondsAt + 10, SecondsEnd - SecondsAt - 10)), State()->GetMatchSeconds(), 1e-4) << Body;
			return Body.substr(0, SecondsAt) + "\"seconds\":S" + Body.substr(SecondsEnd);
		}

		// Keeps the requests to the match address only, so other calls to the site do not disturb
		// the counts.
		std::vector<SiteRequest> Reports() const
		{
			std::vector<SiteRequest> Found;
			for (const SiteRequest& Request : Site.Requests())
			{
				if (Request.Path() == "/api/match")
				{
					Found.push_back(Request);
				}
			}
			return Found;
		}

		// Belongs to the derived class, so it is constructed after the harness and destroyed
		// before it.
		StandInSite Site;
	};

}

TEST_F(ListenReport, EachSignedInMachineReportsItsOwnPlayerOnce)
{
	Host(TEXT("pvp"), TEXT(""));
	// Shortens the match so that it ends by time within the test; nobody has to reach a score.
	State()->PvPTimeLimit = 6.0f;
	UGameInstance* Ann = Join(TEXT("Ann"));
	UGameInstance* Bea = Join(TEXT("Bea"));
	const std::string HostAuthorization = SignIn(Server(), "host");
	const std::string AnnAuthorization = SignIn(Ann->GetWorld(), "ann");
	Harness.Tick(12, 0.25f);
	// 500 against 100 health kills Ann in one hit, which gives the host one kill and Ann one death
	// in the reports.
	Hit(CopyOnServer(LocalController(Ann)->GetPawn()), 500.0f, HostController());
	// Waits until both clients know the match is over as well, so that Bea's sign-in on the next
	// line really comes after the end on her machine.
	ASSERT_TRUE(Harness.TickUntil([&] { return State()->bMatchOver && ClientState(Ann)->bMatchOver && ClientState(Bea)->bMatchOver; }, 0.25f));
	SignIn(Bea->GetWorld(), "bea");
	ASSERT_TRUE(Harness.TickUntil([&] { return Reports().size() >= 2; }));
	// Five more seconds, in which a repeated report or one from Bea would show up in the count.
	Harness.Tick(20, 0.25f);

	const std::vector<SiteRequest> Sent = Reports();
	ASSERT_EQ(Sent.size(), 2u) << "once per machine; Bea signed in too late";
	std::map<std::string, std::string> Bodies;
	for (const SiteRequest& Report : Sent)
	{
		EXPECT_EQ(Report.Method, "POST");
		EXPECT_EQ(Report.Header("Content-Type").value_or(""), "application/json");
		EXPECT_EQ(Report.Header("User-Agent").value_or(""), "QIRN-Vantorel-Game/1.1");
		// Keyed by the authorization header because the order in which the two reports arrive is
		// not fixed. A missing sender reads as an empty body and fails its comparison.
		Bodies[Report.Header("Authorization").value_or("")] = Masked(Report);
	}
	// shotsFired stays 0 beside one hit because the test deals the damage directly, without a
	// weapon. Bea still counts among the three players, although she sends no report.
	EXPECT_EQ(Bodies[HostAuthorization],
		R"({"mode":"pvp","won":true,"intruderKills":0,"playerKills":1,"deaths":0,"shotsFired":0,"shotsHit":1,"seconds":S,"players":3,"totalIntruders":0,"netMode":"ListenServer"})");
	EXPECT_EQ(Bodies[AnnAuthorization],
		R"({"mode":"pvp","won":false,"intruderKills":0,"playerKills":0,"deaths":1,"shotsFired":0,"shotsHit":0,"seconds":S,"players":3,"totalIntruders":0,"netMode":"Client"})");
}

TEST_F(ListenNet, ClientsPutOtherPlayersWeaponsInTheirHandsAndHideTheirFirstPersonParts)
{
	Host(TEXT("pvp"));
	UGameInstance* Ann = Join(TEXT("Ann"));
	UGameInstance* Bea = Join(TEXT("Bea"));
	APawn* AnnOnServer = Cast<APawn>(CopyOnServer(LocalController(Ann)->GetPawn()));
	ASSERT_NE(AnnOnServer, nullptr);
	FActorSpawnParameters Params;
	// The owner is the only link between the gun and Ann's pawn; the test never attaches the gun
	// itself.
	Params.Owner = AnnOnServer;
	AActor* Gun = Server()->SpawnActor<AActor>(ListenContent::WeaponBase(), FVector::ZeroVector, FRotator::ZeroRotator, Params);
	Harness.Tick(4, 0.125f);

	// Looks a skeletal mesh up by component name and returns null when the actor has none of that
	// name.
	const auto Mesh = [](const AActor* Actor, const TCHAR* Name) -> USkeletalMeshComponent* {
		TArray<USkeletalMeshComponent*> Meshes;
		Actor->GetComponents(Meshes);
		for (USkeletalMeshComponent* Found : Meshes)
		{
			if (Found->GetName() == Name)
			{
				return Found;
			}
		}
		return nullptr;
	};
	// Ann's machine is the holder's own and Bea's is an onlooker's. The attachments must be the
	// same on both; only the hiding of the arms differs.
	for (UGameInstance* Client : {Ann, Bea})
	{
		const ACharacter* Holder = CopyIn<ACharacter>(Client, AnnOnServer);
		const AActor* Copy = CopyIn<AActor>(Client, Gun);
		ASSERT_NE(Holder, nullptr);
		ASSERT_NE(Copy, nullptr);
		EXPECT_EQ(Mesh(Copy, TEXT("FP_Gun"))->GetAttachParent(), Mesh(Holder, TEXT("FirstPersonMesh")));
		EXPECT_EQ(Mesh(Copy, TEXT("FP_Gun"))->GetAttachSocketName(), FName(TEXT("HandGrip_R")));
		// The world-space gun goes to the character's body mesh and the first-person gun to the
		// arms, both at the same socket name.
		EXPECT_EQ(Mesh(Copy, TEXT("TP_Gun"))->GetAttachParent(), Holder->GetMesh());
		EXPECT_EQ(Mesh(Copy, TEXT("TP_Gun"))->GetAttachSocketName(), FName(TEXT("HandGrip_R")));
		// Only other players' arms go; the player's own stay.
		EXPECT_EQ(Mesh(Holder, TEXT("FirstPersonMesh"))->bHiddenInGame != 0, Client == Bea);
	}
	EXPECT_EQ(Mesh(Gun, TEXT("FP_Gun"))->GetAttachParent(), Gun->GetRootComponent()) << "the server leaves the template's attachment alone";
	EXPECT_FALSE(Mesh(AnnOnServer, TEXT("FirstPersonMesh"))->bHiddenInGame);

	AActor* Own = Ann->GetWorld()->SpawnActor<AActor>(ListenContent::WeaponBase(), FVector::ZeroVector, FRotator::ZeroRotator);
	ASSERT_NE(Own, nullptr);
	EXPECT_TRUE(Own->IsPendingKillPending()) << "a client keeps no weapon it made itself";
}

TEST_F(ListenReport, AGamePlayedAloneReportsACoopWinWhenItsIntrudersAreDead)
{
	// Opened without the listen option, and so not through Host, which insists on a listen server.
	ASSERT_TRUE(Harness.OpenMap(TEXT("L_Match?mode=coop")));
	ASSERT_EQ(Server()->GetNetMode(), NM_Standalone);
	SignIn(Server(), "host");
	Harness.Tick(4, 0.25f);
	TArray<AActor*> Intruders = ActorsOf<AActor>(Server(), ListenContent::Intruder());
	// The intruder found in the map and these three make the four kills and four hits expected in
	// the report.
	for (int32 Index = 0; Index < 3; ++Index)
	{
		Intruders.Add(Server()->SpawnActor<AActor>(ListenContent::Intruder(), FVector(300.0 * Index, 900.0, 100.0), FRotator::ZeroRotator));
	}
	ListenContent::HP(HostController()->GetPawn()) = 10.0;
	// 10 damage on 10 health leaves exactly 0, which already counts as a death. Without an
	// attacker it adds no kill or hit to any player.
	Hit(HostController()->GetPawn(), 10.0f, nullptr);
	Harness.Tick(2, 0.25f);
	for (AActor* Intruder : Intruders)
	{
		Hit(Intruder, 500.0f, HostController());
	}
	// No frame runs between the last hit and this check, so the match has to end within the damage
	// call itself.
	ASSERT_TRUE(State()->bMatchOver);
	ASSERT_TRUE(Harness.TickUntil([&] { return !Reports().empty(); }));
	// Two more seconds, in which a second report would show.
	Harness.Tick(8, 0.25f);
	const std::vector<SiteRequest> Sent = Reports();
	ASSERT_EQ(Sent.size(), 1u);
	EXPECT_EQ(Masked(Sent[0]),
		R"({"mode":"coop","won":true,"intruderKills":4,"playerKills":0,"deaths":1,"shotsFired":0,"shotsHit":4,"seconds":S,"players":1,"totalIntruders":4,"netMode":"Standalone"})")
		<< "a co-op match is won also when players died";
}
