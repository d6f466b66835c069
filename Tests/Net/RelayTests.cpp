// The net relay: where each routing call runs, the server's ownership check, what a peer may have
// called, and InvokeByName's function lookup and parameter filling.

#include "NetSession.h"
#include "NetTestActor.h"
#include "NetTestPawn.h"

#include "GameFramework/GameModeBase.h"
#include "GameFramework/PlayerController.h"
#include "QIRNNetLibrary.h"
#include "QIRNNetRelay.h"
#include "UObject/ScriptClass.h"

namespace
{
// Which object's content function ran, in which world, with which value.
struct FRelayedRun
{
	UObject* Target = nullptr;
	UWorld* World = nullptr;
	float Amount = 0.0f;
};

// The players' pawns are a content class of the relay pawn with the function "On Hit".
class Relay : public NetSession
{
protected:
	void SetUp() override
	{
		FScriptClassBuilder Builder(TEXT("/Game/Tests/BP_RelayPawn"), TEXT("BP_RelayPawn_C"), ANetTestPawn::StaticClass());
		Builder.AddFunction(TEXT("On Hit"), [this](UObject* Object, void* Parms) { Runs.Add({Object, Object->GetWorld(), *static_cast<float*>(Parms)}); })
			.AddParam<float>(TEXT("Amount"));
		PawnClass = Builder.Build();
		ASSERT_NE(PawnClass, nullptr);
		Host();
		Server()->GetAuthGameMode()->DefaultPawnClass = PawnClass;
		Ann = Join(TEXT("Ann"));
		Bob = Join(TEXT("Bob"));
	}

	void TearDown() override { FScriptClassBuilder::Unregister(PawnClass); }

	ANetTestPawn* PawnOf(UWorld* World, const TCHAR* Name) { return Cast<ANetTestPawn>(PlayerNamed(World, Name)->GetPawn()); }

	TArray<UWorld*> RunWorlds() const
	{
		TArray<UWorld*> Worlds;
		for (const FRelayedRun& Run : Runs)
		{
			Worlds.Add(Run.World);
		}
		return Worlds;
	}

	UClass* PawnClass = nullptr;
	UGameInstance* Ann = nullptr;
	UGameInstance* Bob = nullptr;
	TArray<FRelayedRun> Runs;
};
}

TEST_F(Relay, CallOnServerFromTheOwningClientRunsOnTheServersCopy)
{
	ANetTestPawn* AnnPawn = PawnOf(Ann->GetWorld(), TEXT("Ann"));
	ASSERT_NE(AnnPawn, nullptr);
	ASSERT_EQ(AnnPawn->GetClass(), PawnClass);
	AnnPawn->Relay->CallOnServer(AnnPawn, FName(TEXT("OnHit")), 2.5f);
	EXPECT_TRUE(Runs.IsEmpty()) << "not at once on a client";
	Harness.Tick(2);
	ASSERT_EQ(Runs.Num(), 1);
	EXPECT_EQ(Runs[0].Target, PawnOf(Server(), TEXT("Ann")));
	EXPECT_EQ(Runs[0].Amount, 2.5f);

	// On the authority it runs at once.
	ANetTestPawn* ServerBob = PawnOf(Server(), TEXT("Bob"));
	ServerBob->Relay->CallOnServer(ServerBob, FName(TEXT("On Hit")), 1.0f);
	ASSERT_EQ(Runs.Num(), 2);
	EXPECT_EQ(Runs[1].Target, ServerBob);
}

TEST_F(Relay, AServerCallForAnotherPlayersObjectIsDropped)
{
	ANetTestPawn* AnnPawn = PawnOf(Ann->GetWorld(), TEXT("Ann"));
	ANetTestPawn* BobOnAnnsMachine = PawnOf(Ann->GetWorld(), TEXT("Bob"));
	AnnPawn->Relay->CallOnServer(BobOnAnnsMachine, FName(TEXT("OnHit")), 3.0f);
	Harness.Tick(2);
	EXPECT_TRUE(Runs.IsEmpty());
}

TEST_F(Relay, CallOnOwnerReachesTheOwningClientOnly)
{
	ANetTestPawn* ServerBob = PawnOf(Server(), TEXT("Bob"));
	ServerBob->Relay->CallOnOwner(ServerBob, FName(TEXT("OnHit")), 4.0f);
	Harness.Tick(2);
	ASSERT_EQ(Runs.Num(), 1);
	EXPECT_EQ(Runs[0].World, Bob->GetWorld());
	EXPECT_EQ(Runs[0].Target, PawnOf(Bob->GetWorld(), TEXT("Bob")));

	// The host's own pawn is owned on this machine: it runs here.
	Runs.Reset();
	ANetTestPawn* HostPawn = PawnOf(Server(), TEXT("Host"));
	HostPawn->Relay->CallOnOwner(ServerBob, FName(TEXT("OnHit")), 5.0f);
	ASSERT_EQ(Runs.Num(), 1);
	EXPECT_EQ(Runs[0].World, Server());
}

TEST_F(Relay, CallOnAllRunsEverywhereFromTheAuthorityOnly)
{
	ANetTestPawn* ServerAnn = PawnOf(Server(), TEXT("Ann"));
	ServerAnn->Relay->CallOnAll(ServerAnn, FName(TEXT("OnHit")), 6.0f);
	Harness.Tick(2);
	EXPECT_EQ(RunWorlds(), (TArray<UWorld*>{Server(), Ann->GetWorld(), Bob->GetWorld()}));

	Runs.Reset();
	ANetTestPawn* AnnPawn = PawnOf(Ann->GetWorld(), TEXT("Ann"));
	AnnPawn->Relay->CallOnAll(AnnPawn, FName(TEXT("OnHit")), 7.0f);
	AnnPawn->Relay->CallOnOwner(AnnPawn, FName(TEXT("OnHit")), 7.0f);
	Harness.Tick(2);
	EXPECT_TRUE(Runs.IsEmpty()) << "a client's copy is not the authority";
}

TEST_F(Relay, PeersReachOnlyContentFunctionsOfObjectsInTheirWorld)
{
	// A Blueprint-callable function of a native class outside the game module is not the
	// content's: a relayed call never runs it, a local call does.
	ANetTestPawn* AnnPawn = PawnOf(Ann->GetWorld(), TEXT("Ann"));
	ANetTestPawn* ServerAnn = PawnOf(Server(), TEXT("Ann"));
	AnnPawn->Relay->CallOnServer(AnnPawn, FName(TEXT("NativePoke")), 1.0f);
	ServerAnn->Relay->CallOnAll(ServerAnn, FName(TEXT("NativePoke")), 2.0f);
	Harness.Tick(2);
	EXPECT_TRUE(ServerAnn->Pokes.IsEmpty());
	EXPECT_TRUE(AnnPawn->Pokes.IsEmpty());
	EXPECT_TRUE(UQIRNNetRelay::InvokeByName(ServerAnn, FName(TEXT("NativePoke")), 3.0f));
	EXPECT_EQ(ServerAnn->Pokes, (TArray<float>{3.0f}));

	// A class default object is nobody's to call, here or there.
	UObject* Default = PawnClass->GetDefaultObject();
	ServerAnn->Relay->CallOnAll(Default, FName(TEXT("OnHit")), 4.0f);
	ServerAnn->Relay->CallOnAll(UQIRNNetLibrary::StaticClass()->GetDefaultObject(), FName(TEXT("LeaveToMenu")));
	Harness.Tick(2);
	EXPECT_TRUE(Runs.IsEmpty());
	EXPECT_EQ(Ann->GetWorld()->GetMapName(), TEXT("L_Net"));
}

TEST_F(Relay, SendAndMirrorToServerGoFromClientCopiesOnly)
{
	ANetTestPawn* AnnPawn = PawnOf(Ann->GetWorld(), TEXT("Ann"));
	// A component finds its actor's relay; the component itself has no such function to run.
	EXPECT_TRUE(UQIRNNetLibrary::SendToServer(AnnPawn->Relay, FName(TEXT("OnHit")), 1.0f, FVector::ZeroVector, nullptr, false));
	Harness.Tick(2);
	ASSERT_EQ(Runs.Num(), 0);

	EXPECT_TRUE(UQIRNNetLibrary::SendToServer(AnnPawn, FName(TEXT("OnHit")), 1.0f, FVector::ZeroVector, nullptr, false));
	EXPECT_FALSE(UQIRNNetLibrary::MirrorToServer(AnnPawn, FName(TEXT("OnHit")), 2.0f, FVector::ZeroVector, nullptr, false));
	EXPECT_TRUE(Runs.IsEmpty()) << "the caller does the mirrored work itself";
	Harness.Tick(2);
	ASSERT_EQ(Runs.Num(), 2);
	EXPECT_EQ(Runs[0].World, Server());
	EXPECT_EQ(Runs[0].Amount, 1.0f);
	EXPECT_EQ(Runs[1].Amount, 2.0f);

	// On the server the caller does the work itself; a client actor without a relay sends nothing.
	Runs.Reset();
	EXPECT_FALSE(UQIRNNetLibrary::SendToServer(PawnOf(Server(), TEXT("Ann")), FName(TEXT("OnHit")), 1.0f, FVector::ZeroVector, nullptr, false));
	AActor* Placed = Cast<AActor>(StaticFindObjectFast(nullptr, Ann->GetWorld()->PersistentLevel, FName(TEXT("Placed"))));
	EXPECT_TRUE(UQIRNNetLibrary::SendToServer(Placed, FName(TEXT("OnHit")), 1.0f, FVector::ZeroVector, nullptr, false));
	EXPECT_FALSE(UQIRNNetLibrary::SendToServer(nullptr, FName(TEXT("OnHit")), 1.0f, FVector::ZeroVector, nullptr, false));
	Harness.Tick(2);
	EXPECT_TRUE(Runs.IsEmpty());
}

TEST_F(Relay, FindRelayLooksAtTheActorItsControllerAndItsOwners)
{
	ANetTestPawn* ServerAnn = PawnOf(Server(), TEXT("Ann"));
	EXPECT_EQ(UQIRNNetLibrary::FindRelay(ServerAnn), ServerAnn->Relay);
	FActorSpawnParameters Params;
	Params.Owner = ServerAnn;
	ANetTestActor* Weapon = Server()->SpawnActor<ANetTestActor>(Params);
	Params.Owner = Weapon;
	ANetTestActor* Scope = Server()->SpawnActor<ANetTestActor>(Params);
	EXPECT_EQ(UQIRNNetLibrary::FindRelay(Scope), ServerAnn->Relay) << "two owners up";
	EXPECT_EQ(UQIRNNetLibrary::FindRelay(ServerAnn->GetController()), nullptr);
	EXPECT_EQ(UQIRNNetLibrary::FindRelay(nullptr), nullptr);

	// Six steps at most: a relay seven owners up is not found.
	AActor* Chain = ServerAnn;
	for (int32 Step = 0; Step < 6; ++Step)
	{
		Params.Owner = Chain;
		Chain = Server()->SpawnActor<ANetTestActor>(Params);
	}
	EXPECT_EQ(UQIRNNetLibrary::FindRelay(Chain), nullptr);
}
