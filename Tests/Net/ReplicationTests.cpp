// Replication between a listen server and clients in one process: login and roles, properties,
// references, level actors, destruction, remote calls of each call space, travel and leaving.

#include "NetSession.h"
#include "NetTestActor.h"
#include "NetTestPawn.h"
#include "TestPrinting.h"

#include "Engine/LocalPlayer.h"
#include "Engine/NetConnection.h"
#include "GameFramework/GameStateBase.h"
#include "GameFramework/PlayerController.h"

namespace
{
// A host and two clients, so that each test can tell the owning machine from one that merely looks
// on. Host has to run before Join, because a client logs in to a server that is already listening.
class Replication : public NetSession
{
protected:
	void SetUp() override
	{
		Host();
		Ann = Join(TEXT("Ann"));
		Bob = Join(TEXT("Bob"));
	}

	UWorld* AnnWorld() const { return Ann->GetWorld(); }
	UWorld* BobWorld() const { return Bob->GetWorld(); }
	// Works only for a player who is logged in at that moment, since the player state is looked up
	// by name and used at once.
	APlayerController* ServerControllerOf(const TCHAR* Name) { return PlayerNamed(Server(), Name)->GetPlayerController(); }

	// A replicated actor spawned on the server, opened on the clients by the next frames.
	ANetTestActor* SpawnTestActor(AActor* Owner = nullptr)
	{
		FActorSpawnParameters Params;
		// The owner decides whose server calls are accepted and which machine receives client
		// calls. With null, no client has either right.
		Params.Owner = Owner;
		ANetTestActor* Actor = Server()->SpawnActor<ANetTestActor>(FVector(1, 2, 3), FRotator(0, 30, 0), Params);
		// A datagram sent in one frame is read in the next receive, so after two frames the
		// clients have their copies and the caller can use CopyIn right away.
		Harness.Tick(2);
		return Actor;
	}

	UGameInstance* Ann = nullptr;
	UGameInstance* Bob = nullptr;
};
}

TEST_F(Replication, ClientsLogInWithTheirNamesAndGetTheirRoles)
{
	ASSERT_NE(AnnWorld(), nullptr);
	EXPECT_EQ(AnnWorld()->GetNetMode(), NM_Client);
	EXPECT_EQ(AnnWorld()->GetMapName(), TEXT("L_Net"));
	// The host plays without a connection, so three players make two connections.
	EXPECT_EQ(Server()->GetNetDriver()->GetClientConnections().Num(), 2);

	// Every machine knows the three players by the names they logged in with.
	for (UWorld* World : {Server(), AnnWorld(), BobWorld()})
	{
		ASSERT_NE(World->GetGameState(), nullptr);
		EXPECT_EQ(World->GetGameState()->PlayerArray.Num(), 3) << TCHAR_TO_UTF8(*World->GetName());
		for (const TCHAR* Name : {TEXT("Host"), TEXT("Ann"), TEXT("Bob")})
		{
			const APlayerState* PlayerState = PlayerNamed(World, Name);
			ASSERT_NE(PlayerState, nullptr) << TCHAR_TO_UTF8(Name);
			EXPECT_NE(PlayerState->GetPawn(), nullptr) << TCHAR_TO_UTF8(Name);
		}
	}

	// Ann's machine: her controller and pawn are hers to drive; the others' pawns are simulated
	// and their controllers are not on her machine at all.
	APlayerController* AnnController = Ann->GetFirstLocalPlayerController(AnnWorld());
	ASSERT_NE(AnnController, nullptr);
	// A player controller is sent only to the client that owns it, so this world holds one
	// although the server has three.
	EXPECT_EQ(ActorsOf<APlayerController>(AnnWorld()).Num(), 1);
	EXPECT_EQ(AnnController->GetLocalRole(), ROLE_AutonomousProxy);
	EXPECT_FALSE(AnnController->HasAuthority());
	EXPECT_TRUE(AnnController->IsLocalController());
	EXPECT_EQ(AnnController->PlayerState, PlayerNamed(AnnWorld(), TEXT("Ann")));
	APawn* AnnPawn = PlayerNamed(AnnWorld(), TEXT("Ann"))->GetPawn();
	EXPECT_EQ(AnnPawn->GetLocalRole(), ROLE_AutonomousProxy);
	EXPECT_EQ(AnnPawn->GetController(), AnnController);
	EXPECT_EQ(AnnPawn->GetOwner(), AnnController);
	EXPECT_TRUE(AnnPawn->IsLocallyControlled());
	EXPECT_TRUE(Cast<ANetTestPawn>(AnnPawn) != nullptr) << "the server's pawn class";
	for (const TCHAR* Other : {TEXT("Host"), TEXT("Bob")})
	{
		APawn* Pawn = PlayerNamed(AnnWorld(), Other)->GetPawn();
		EXPECT_EQ(Pawn->GetLocalRole(), ROLE_SimulatedProxy) << TCHAR_TO_UTF8(Other);
		EXPECT_FALSE(Pawn->IsLocallyControlled()) << TCHAR_TO_UTF8(Other);
		EXPECT_EQ(Pawn->GetController(), nullptr) << TCHAR_TO_UTF8(Other);
	}
	EXPECT_EQ(PlayerNamed(AnnWorld(), TEXT("Host"))->GetPawn()->GetActorLocation(), PlayerNamed(Server(), TEXT("Host"))->GetPawn()->GetActorLocation());

	// The server: the host plays locally, the clients' controllers and pawns are theirs.
	APlayerController* HostController = ServerControllerOf(TEXT("Host"));
	EXPECT_TRUE(HostController->IsLocalController());
	EXPECT_TRUE(HostController->GetPawn()->IsLocallyControlled());
	EXPECT_EQ(HostController->GetNetConnection(), nullptr);
	APlayerController* ServerAnn = ServerControllerOf(TEXT("Ann"));
	EXPECT_TRUE(ServerAnn->HasAuthority());
	// The same controller seen from both ends: the server has authority and records the client's
	// side as the autonomous proxy, which is the local role checked on Ann's machine above.
	EXPECT_EQ(ServerAnn->GetRemoteRole(), ROLE_AutonomousProxy);
	EXPECT_FALSE(ServerAnn->IsLocalController());
	EXPECT_FALSE(ServerAnn->GetPawn()->IsLocallyControlled());
	// The key includes its equals sign, so the value alone comes back.
	EXPECT_EQ(Cast<UNetConnection>(ServerAnn->Player)->RequestURL.GetOption(TEXT("Name="), TEXT("")), FString(TEXT("Ann")));
}

TEST_F(Replication, ReplicatedActorsSpawnOnClientsWithRolesBeforeTheirHandlersAndBeginPlay)
{
	// A snapshot taken inside the handler. Reading the copy after the test's frames would not show
	// what was in place when it spawned.
	struct FSeen
	{
		ENetRole Role;
		bool bBegunPlay;
		int32 Count;
	};
	TArray<FSeen> Seen;
	const FDelegateHandle Handle = AnnWorld()->AddOnActorSpawnedHandler(FOnActorSpawned::FDelegate::CreateLambda(
		[&Seen](AActor* Actor)
		{
			if (const ANetTestActor* Test = Cast<ANetTestActor>(Actor))
			{
				Seen.Add({Test->GetLocalRole(), Test->HasActorBegunPlay(), Test->Count});
			}
		}));
	FActorSpawnParameters Params;
	// Deferring leaves room to set Count before spawning finishes, so 5 is among the first values
	// sent and not a later change.
	Params.bDeferConstruction = true;
	ANetTestActor* Actor = Server()->SpawnActor<ANetTestActor>(ANetTestActor::StaticClass(), FTransform(FVector(1, 2, 3)), Params);
	Actor->Count = 5;
	Actor->FinishSpawning(FTransform(FVector(1, 2, 3)));
	Harness.Tick(2);
	// Removed before the test ends because the lambda holds a reference to the local Seen array.
	AnnWorld()->RemoveOnActorSpawnedHandler(Handle);

	ASSERT_EQ(Seen.Num(), 1);
	EXPECT_EQ(Seen[0].Role, ROLE_SimulatedProxy);
	// When the handler runs, the copy has already begun play, with its role and first values
	// applied.
	EXPECT_TRUE(Seen[0].bBegunPlay);
	EXPECT_EQ(Seen[0].Count, 5) << "the first values are in before play begins";
	ANetTestActor* Copy = CopyIn<ANetTestActor>(AnnWorld(), Actor, Server());
	ASSERT_NE(Copy, nullptr);
	EXPECT_EQ(Copy->GetActorLocation(), FVector(1, 2, 3));

	Actor->Destroy();
	Harness.Tick(2);
	// Either state counts as gone: no longer valid, or still an object but marked for destruction.
	EXPECT_TRUE(!IsValid(Copy) || Copy->IsPendingKillPending()) << "destruction reaches the clients";
	EXPECT_TRUE(ActorsOf<ANetTestActor>(AnnWorld()).Num() == 1) << "only the placed actor is left";
}

TEST_F(Replication, EveryPropertyKindArrivesAndChangesFollow)
{
	ANetTestActor* Actor = SpawnTestActor();
	APawn* HostPawn = PlayerNamed(Server(), TEXT("Host"))->GetPawn();
	APlayerController* BobController = ServerControllerOf(TEXT("Bob"));
	// The values differ from the defaults, so a property that never arrives fails its check. Some
	// also probe the width of their type: 200 does not fit a signed byte, and 5000000000 needs
	// more than 32 bits.
	Actor->bFlag = true;
	Actor->Byte = 200;
	Actor->Count = -42;
	Actor->Big = 5000000000LL;
	Actor->Ratio = 0.25f;
	// One third has no exact binary form, so the exact comparison below would fail if the value
	// passed through a float.
	Actor->Precise = 1.0 / 3.0;
	Actor->Label = TEXT("Night shift \u00e9");
	Actor->Tag = FName(TEXT("Gate"));
	Actor->Caption = FText::FromString(TEXT("Hold the line"));
	Actor->Mode = ENetTestMode::Alert;
	Actor->Where = FVector(1.5, -2.5, 3.25);
	Actor->Facing = FRotator(10, 20, 30);
	Actor->Record.Count = 7;
	Actor->Record.Label = TEXT("seven");
	Actor->Numbers = {3, 1, 4};
	// Three cases in one array: a pawn every machine has, a controller that only the server and
	// Bob have, and null. On Ann's machine the last two both read as null, yet the array keeps its
	// length of 3.
	Actor->Actors = {HostPawn, BobController, nullptr};
	Actor->Other = HostPawn;
	Actor->Kind = ANetTestPawn::StaticClass();
	Actor->LocalOnly = 9;
	Actor->SetActorLocation(FVector(100, 200, 300));
	Harness.Tick(2);

	ANetTestActor* Copy = CopyIn<ANetTestActor>(AnnWorld(), Actor, Server());
	ASSERT_NE(Copy, nullptr);
	APawn* AnnsHostPawn = PlayerNamed(AnnWorld(), TEXT("Host"))->GetPawn();
	EXPECT_TRUE(Copy->bFlag);
	EXPECT_EQ(Copy->Byte, 200);
	EXPECT_EQ(Copy->Count, -42);
	EXPECT_EQ(Copy->Big, 5000000000LL);
	EXPECT_EQ(Copy->Ratio, 0.25f);
	EXPECT_EQ(Copy->Precise, 1.0 / 3.0);
	EXPECT_EQ(Copy->Label, TEXT("Night shift \u00e9"));
	EXPECT_EQ(Copy->Tag, FName(TEXT("Gate")));
	EXPECT_EQ(Copy->Caption.ToString(), TEXT("Hold the line"));
	EXPECT_EQ(Copy->Mode, ENetTestMode::Alert);
	EXPECT_EQ(Copy->Where, FVector(1.5, -2.5, 3.25));
	EXPECT_EQ(Copy->Facing, FRotator(10, 20, 30));
	EXPECT_EQ(Copy->Record.Count, 7);
	EXPECT_EQ(Copy->Record.Label, TEXT("seven"));
	EXPECT_EQ(Copy->Numbers, (TArray<int32>{3, 1, 4}));
	ASSERT_EQ(Copy->Actors.Num(), 3);
	EXPECT_EQ(Copy->Actors[0], AnnsHostPawn) << "references map to the client's copy";
	EXPECT_EQ(Copy->Actors[1], nullptr) << "Bob's controller is not on Ann's machine";
	EXPECT_EQ(Copy->Actors[2], nullptr);
	EXPECT_EQ(Copy->Other, AnnsHostPawn);
	EXPECT_EQ(Copy->Kind.Get(), ANetTestPawn::StaticClass());
	// The server's 9 was never sent, so the copy still has its default.
	EXPECT_EQ(Copy->LocalOnly, 0);
	EXPECT_EQ(Copy->GetActorLocation(), FVector(100, 200, 300));

	// An emptied array and a cleared reference equal the defaults again, and must still be sent as
	// changes. Otherwise the copy would keep 3, 1, 4 and the host's pawn.
	Actor->Count = 43;
	Actor->Numbers.Reset();
	Actor->Other = nullptr;
	Harness.Tick(2);
	EXPECT_EQ(Copy->Count, 43);
	EXPECT_TRUE(Copy->Numbers.IsEmpty());
	EXPECT_EQ(Copy->Other, nullptr);
	EXPECT_EQ(Copy->Label, TEXT("Night shift \u00e9")) << "unchanged values stay";
}

TEST_F(Replication, LevelActorsAreMatchedByNameAndOwnersFollow)
{
	// Both machines load this actor from the map, so it exists on the client before any
	// replication. It is found by name in each world and then compared with what the network id
	// leads to.
	ANetTestActor* Placed = Cast<ANetTestActor>(StaticFindObjectFast(nullptr, Server()->PersistentLevel, FName(TEXT("Placed"))));
	ASSERT_NE(Placed, nullptr);
	ANetTestActor* AnnPlaced = Cast<ANetTestActor>(StaticFindObjectFast(nullptr, AnnWorld()->PersistentLevel, FName(TEXT("Placed"))));
	ASSERT_NE(AnnPlaced, nullptr);
	EXPECT_EQ(CopyIn<ANetTestActor>(AnnWorld(), Placed, Server()), AnnPlaced) << "the client's own placed actor, not a second one";
	EXPECT_EQ(ActorsOf<ANetTestActor>(AnnWorld()).Num(), 1);
	// The client loaded the actor itself, yet authority over it stays with the server.
	EXPECT_EQ(AnnPlaced->GetLocalRole(), ROLE_SimulatedProxy);

	ANetTestActor* Pointer = SpawnTestActor();
	Pointer->Other = Placed;
	// The owner is Bob's pawn and not his controller, because Ann's machine has a copy of the pawn
	// only and could not resolve the other.
	Pointer->SetOwner(PlayerNamed(Server(), TEXT("Bob"))->GetPawn());
	Placed->Label = TEXT("moved");
	Harness.Tick(2);
	ANetTestActor* AnnPointer = CopyIn<ANetTestActor>(AnnWorld(), Pointer, Server());
	ASSERT_NE(AnnPointer, nullptr);
	EXPECT_EQ(AnnPointer->Other, AnnPlaced);
	EXPECT_EQ(AnnPlaced->Label, TEXT("moved"));
	EXPECT_EQ(AnnPointer->GetOwner(), PlayerNamed(AnnWorld(), TEXT("Bob"))->GetPawn());
}

TEST_F(Replication, ServerCallsRunOnTheServerOnlyFromTheOwningClient)
{
	// Owned by Ann's controller, the actor belongs to her connection, so the same call is accepted
	// from her and dropped from Bob.
	ANetTestActor* Actor = SpawnTestActor(ServerControllerOf(TEXT("Ann")));
	ANetTestActor* AnnCopy = CopyIn<ANetTestActor>(AnnWorld(), Actor, Server());
	ANetTestActor* BobCopy = CopyIn<ANetTestActor>(BobWorld(), Actor, Server());
	ASSERT_NE(AnnCopy, nullptr);
	ASSERT_NE(BobCopy, nullptr);

	AnnCopy->ServerSetLabel(TEXT("from Ann"));
	BobCopy->ServerSetLabel(TEXT("from Bob"));
	Harness.Tick(2);
	EXPECT_EQ(Actor->ServerLabels, (TArray<FString>{TEXT("from Ann")}));
	EXPECT_TRUE(AnnCopy->ServerLabels.IsEmpty()) << "never run on the calling client";

	// Ownership is checked again where the call arrives: Bob owns the actor by then.
	AnnCopy->ServerSetLabel(TEXT("late"));
	// The order matters: Ann's copy still names her as owner when she calls, so the call is sent,
	// and the owner changes before the frame in which the server reads it.
	Actor->SetOwner(ServerControllerOf(TEXT("Bob")));
	// Read after Bob's earlier call has been dealt with, so the increase of one belongs to the
	// late call alone.
	const int32 DroppedBefore = Server()->GetNetDriver()->GetDroppedCount();
	Harness.Tick(2);
	EXPECT_EQ(Actor->ServerLabels, (TArray<FString>{TEXT("from Ann")}));
	EXPECT_EQ(Server()->GetNetDriver()->GetDroppedCount(), DroppedBefore + 1);

	// On the server a server call simply runs.
	Actor->ServerSetLabel(TEXT("host"));
	EXPECT_EQ(Actor->ServerLabels.Last(), TEXT("host"));
}

TEST_F(Replication, ClientCallsReachOnlyTheOwner)
{
	// The owner of the actor and the machines on which the call should run.
	struct FCase
	{
		const TCHAR* Owner;
		bool bHost;
		bool bAnn;
		bool bBob;
	};
	// Ann owns none of these actors and is the onlooker throughout. With the host as owner the
	// call runs on the server's copy, and with no owner it runs nowhere, not even there.
	const FCase Cases[] = {
		{TEXT("Bob"), false, false, true},
		{TEXT("Host"), true, false, false},
		{nullptr, false, false, false},
	};
	for (const FCase& Case : Cases)
	{
		// A new actor for each case, so marks from an earlier one cannot be counted again.
		ANetTestActor* Actor = SpawnTestActor(Case.Owner ? ServerControllerOf(Case.Owner) : nullptr);
		Actor->ClientMark(7);
		Harness.Tick(2);
		ANetTestActor* AnnCopy = CopyIn<ANetTestActor>(AnnWorld(), Actor, Server());
		ANetTestActor* BobCopy = CopyIn<ANetTestActor>(BobWorld(), Actor, Server());
		ASSERT_NE(AnnCopy, nullptr);
		ASSERT_NE(BobCopy, nullptr);
		const TCHAR* Owner = Case.Owner ? Case.Owner : TEXT("nobody");
		EXPECT_EQ(Actor->ClientMarks.Num(), Case.bHost ? 1 : 0) << TCHAR_TO_UTF8(Owner);
		EXPECT_EQ(AnnCopy->ClientMarks.Num(), Case.bAnn ? 1 : 0) << TCHAR_TO_UTF8(Owner);
		EXPECT_EQ(BobCopy->ClientMarks, Case.bBob ? TArray<int32>{7} : TArray<int32>()) << TCHAR_TO_UTF8(Owner);
	}
}

// The server turns a player's view on that player's own machine, and only there.
TEST_F(Replication, AClientRotationReachesTheOwningMachine)
{
	APlayerController* AnnLocal = Ann->GetFirstLocalPlayerController(AnnWorld());
	APlayerController* BobLocal = Bob->GetFirstLocalPlayerController(BobWorld());
	ASSERT_NE(AnnLocal, nullptr);
	ASSERT_NE(BobLocal, nullptr);
	// Kept for comparison, since Bob's view need not be zero after login.
	const FRotator BobBefore = BobLocal->GetControlRotation();
	ServerControllerOf(TEXT("Ann"))->ClientSetRotation(FRotator(0.0, 135.0, 0.0), false);
	Harness.Tick(2);
	EXPECT_TRUE(AnnLocal->GetControlRotation().Equals(FRotator(0.0, 135.0, 0.0), 1e-4)) << TCHAR_TO_UTF8(*AnnLocal->GetControlRotation().ToString());
	EXPECT_TRUE(BobLocal->GetControlRotation().Equals(BobBefore, 1e-9));

	// The host's own controller turns at once.
	APlayerController* HostController = ServerControllerOf(TEXT("Host"));
	HostController->ClientSetRotation(FRotator(0.0, -45.0, 0.0), false);
	// No frame has run since the call. Equals compares angles within a full turn, so 315 would
	// match -45 as well.
	EXPECT_TRUE(HostController->GetControlRotation().Equals(FRotator(0.0, -45.0, 0.0), 1e-4));
}

TEST_F(Replication, MulticastsRunEverywhereWithObjectsEachMachineHas)
{
	ANetTestActor* Actor = SpawnTestActor();
	ANetTestActor* AnnCopy = CopyIn<ANetTestActor>(AnnWorld(), Actor, Server());
	ANetTestActor* BobCopy = CopyIn<ANetTestActor>(BobWorld(), Actor, Server());
	ASSERT_NE(AnnCopy, nullptr);
	ASSERT_NE(BobCopy, nullptr);

	APlayerController* BobController = ServerControllerOf(TEXT("Bob"));
	// Bob's controller is chosen as the victim because only the server and Bob's machine have it.
	// The call must still run on Ann's machine, with null in its place and the other argument
	// intact.
	Actor->MulticastHit(BobController, FVector(4, 5, 6));
	EXPECT_EQ(Actor->Hits, 1) << "runs on the server at once";
	Harness.Tick(2);
	EXPECT_EQ(AnnCopy->Hits, 1);
	EXPECT_EQ(AnnCopy->LastVictim, nullptr) << "Ann's machine has no copy of Bob's controller";
	EXPECT_EQ(AnnCopy->LastAt, FVector(4, 5, 6));
	EXPECT_EQ(BobCopy->Hits, 1);
	EXPECT_EQ(BobCopy->LastVictim, Bob->GetFirstLocalPlayerController(BobWorld()));

	// A multicast called on a client runs there only.
	AnnCopy->MulticastHit(nullptr, FVector::ZeroVector);
	Harness.Tick(2);
	// One run from the server's multicast and one from her own call; the other two copies stay at
	// 1.
	EXPECT_EQ(AnnCopy->Hits, 2);
	EXPECT_EQ(Actor->Hits, 1);
	EXPECT_EQ(BobCopy->Hits, 1);
}

TEST_F(Replication, ALeavingClientIsLoggedOutAndItsPawnGoes)
{
	// The pointers are taken before Ann leaves, as a lookup by name finds nothing afterwards.
	APlayerController* ServerAnn = ServerControllerOf(TEXT("Ann"));
	APawn* ServerAnnPawn = ServerAnn->GetPawn();
	APawn* BobsAnnPawn = PlayerNamed(BobWorld(), TEXT("Ann"))->GetPawn();
	ASSERT_TRUE(Harness.Browse(Ann, TEXT("L_Menu")));
	// Ann is standalone as soon as she has browsed away; only the others need frames to learn of
	// it.
	EXPECT_EQ(AnnWorld()->GetNetMode(), NM_Standalone);
	// The news takes two hops, from Ann to the server and from the server to Bob.
	Harness.Tick(3);

	EXPECT_TRUE(!IsValid(ServerAnn) || ServerAnn->IsPendingKillPending());
	EXPECT_TRUE(!IsValid(ServerAnnPawn) || ServerAnnPawn->IsPendingKillPending());
	EXPECT_EQ(Server()->GetNetDriver()->GetClientConnections().Num(), 1);
	EXPECT_EQ(PlayerNamed(Server(), TEXT("Ann")), nullptr);
	EXPECT_EQ(PlayerNamed(BobWorld(), TEXT("Ann")), nullptr) << "the other client sees her go";
	EXPECT_TRUE(!IsValid(BobsAnnPawn) || BobsAnnPawn->IsPendingKillPending());
	// The host and Bob remain.
	EXPECT_EQ(BobWorld()->GetGameState()->PlayerArray.Num(), 2);
}

TEST_F(Replication, ClientsFollowTheServersTravelAndLogInAgain)
{
	// The address contains no listen option, so the net mode checked below shows that the server
	// goes on listening without being asked to.
	ASSERT_TRUE(Server()->ServerTravel(TEXT("L_Net?game=/Script/NetTests.NetTestGameMode?mode=pvp"), true));
	Harness.Tick(8);
	// Travel replaces the worlds, so each is fetched again through its game instance. A world or
	// actor pointer taken before the travel must not be used here.
	ASSERT_NE(Server(), nullptr);
	EXPECT_EQ(Server()->GetNetMode(), NM_ListenServer) << "the server keeps listening";
	EXPECT_EQ(Server()->URL.GetOption(TEXT("mode="), TEXT("")), FString(TEXT("pvp")));
	for (UGameInstance* Client : {Ann, Bob})
	{
		ASSERT_NE(Client->GetWorld(), nullptr);
		EXPECT_EQ(Client->GetWorld()->GetNetMode(), NM_Client);
		EXPECT_EQ(Client->GetWorld()->GetGameState()->PlayerArray.Num(), 3);
	}
	EXPECT_NE(PlayerNamed(Server(), TEXT("Ann")), nullptr) << "logged in again with her options";
	EXPECT_NE(PlayerNamed(BobWorld(), TEXT("Ann")), nullptr);
}

TEST_F(Replication, ClientsReturnToTheDefaultMapWhenTheServerGoes)
{
	// The server opens a map without listening and so drops its clients. They do not follow it:
	// L_Menu is also the default map given to the harness, and each client ends up there in a
	// standalone world of its own.
	ASSERT_TRUE(Harness.OpenMap(TEXT("L_Menu")));
	Harness.Tick(3);
	for (UGameInstance* Client : {Ann, Bob})
	{
		ASSERT_NE(Client->GetWorld(), nullptr);
		EXPECT_EQ(Client->GetWorld()->GetNetMode(), NM_Standalone);
		EXPECT_EQ(Client->GetWorld()->GetMapName(), TEXT("L_Menu"));
	}
}

TEST_F(Replication, ASecondServerOnATakenPortPlaysAlone)
{
	UGameInstance* Other = Harness.AddGameInstance();
	// This is the port the fixture's server already holds. Browsing still succeeds, because a
	// failed listen costs the world its net driver and not the map.
	ASSERT_TRUE(Harness.Browse(Other, TEXT("L_Net?listen?Port=7777")));
	ASSERT_NE(Other->GetWorld(), nullptr);
	EXPECT_EQ(Other->GetWorld()->GetNetMode(), NM_Standalone);
	EXPECT_EQ(Other->GetWorld()->GetNetDriver(), nullptr);
	Harness.Tick(2);
	EXPECT_EQ(Server()->GetNetDriver()->GetClientConnections().Num(), 2) << "the first server keeps its clients";
}

TEST_F(Replication, LostDatagramsAreSentAgainAndCallsStayInOrder)
{
	// With Bob as owner, calls can run both ways between the server and his copy, while Ann only
	// receives properties.
	ANetTestActor* Actor = SpawnTestActor(ServerControllerOf(TEXT("Bob")));
	ANetTestActor* BobCopy = CopyIn<ANetTestActor>(BobWorld(), Actor, Server());
	ASSERT_NE(BobCopy, nullptr);

	// The loss setting is static and shared by all in-process drivers. Resetting it in a
	// destructor keeps it out of later tests even if an assertion leaves this one early.
	struct FLossFor
	{
		FLossFor() { UInProcessNetDriver::SetDatagramLoss(3); }
		~FLossFor() { UInProcessNetDriver::SetDatagramLoss(0); }
	};
	// Optional so that the loss can be ended before the final checks and not only at the end of
	// the scope.
	TOptional<FLossFor> Loss;
	Loss.Emplace();
	TArray<int32> Sent;
	for (int32 Mark = 1; Mark <= 12; ++Mark)
	{
		// Each frame carries a call to Bob, a property change for both clients and a call from
		// Bob, so losses can strike both directions.
		Actor->ClientMark(Mark);
		Actor->Count = Mark;
		BobCopy->ServerSetLabel(FString::Printf(TEXT("%d"), Mark));
		Sent.Add(Mark);
		Harness.Tick(1);
	}
	ANetTestActor* AnnCopy = CopyIn<ANetTestActor>(AnnWorld(), Actor, Server());
	ASSERT_NE(AnnCopy, nullptr);
	// Waits until both call lists and Ann's value are complete. The limit of 300 frames makes a
	// datagram that is never sent again fail the checks below instead of hanging the test.
	for (int32 Frame = 0; Frame < 300 && (BobCopy->ClientMarks.Num() < 12 || Actor->ServerLabels.Num() < 12 || AnnCopy->Count != 12); ++Frame)
	{
		Harness.Tick(1);
	}
	Loss.Reset();
	// Comparing the whole list catches a lost, repeated or reordered call alike.
	EXPECT_EQ(BobCopy->ClientMarks, Sent) << "each call once, in the order made";
	// Asserted because elements 0 and 11 are read next.
	ASSERT_EQ(Actor->ServerLabels.Num(), 12);
	EXPECT_EQ(Actor->ServerLabels[0], TEXT("1"));
	EXPECT_EQ(Actor->ServerLabels[11], TEXT("12"));
	// Unlike calls, property values may be skipped on the way: only the final 12 has to arrive.
	EXPECT_EQ(BobCopy->Count, 12) << "the last value wins";
	EXPECT_EQ(AnnCopy->Count, 12);
}
