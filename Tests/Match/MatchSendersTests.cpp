#include "MatchFixture.h"

#include "IWebSocket.h"
#include "JsonTestHelpers.h"
#include "QIRNPuppet.h"
#include "QIRNSoldier.h"
#include "QIRNTour.h"

namespace
{
	using MatchSendersTest = MatchTest;

	// A room that never welcomes: the match has no id.
	class MatchBeforeWelcomeTest : public MatchTest
	{
	protected:
		// The base set-up runs first, then the room is chosen. Tests on this fixture call Enter
		// and wait for bConnected themselves, as a wait for the welcome could not succeed.
		void SetUp() override
		{
			MatchTest::SetUp();
			StandInRoom::FOptions Options;
			Options.bWelcome = false;
			Options.bSnapshots = false;
			UseRoom(Options);
		}
	};

	// Only the id and kind are set, as these are what a hit message carries of its target. Kind 0
	// is sent as "p", 1 as "e" and 2 as "x".
	FQIRNAimTarget Target(int32 Id, uint8 Kind)
	{
		FQIRNAimTarget Aimed;
		Aimed.Id = Id;
		Aimed.Kind = Kind;
		return Aimed;
	}
}

// Every message to the room: its keys in order, whole centimetres, thousandths in single
// precision, damage rounded half up, the cook time to hundredths, flags as 1 and 0, and the keys
// that go only with a value.
TEST_F(MatchSendersTest, EveryMessageHasItsKeysOrderAndRounding)
{
	ASSERT_TRUE(EnterAndWelcome());
	// Entering sends one class message by itself. Waiting for it here fixes its place, so the one
	// sent below is the second.
	ASSERT_TRUE(RunUntil([this] { return CountOf("class") == 1; }));

	FQIRNLoadout Class;
	Class.Name = TEXT("Scout");
	Class.Primary = TEXT("viper");
	Class.Perks = {TEXT("scavenger")};
	Match->Streaks = {TEXT("sweep"), TEXT("drone"), TEXT("nightstrike")};

	// The wire takes metres with Y and Z swapped: X 123.456 cm becomes 1.23, Z 160.04 becomes 1.6
	// and comes second, and Y -50.5 becomes -0.5, since the half rounds up to -50. The direction
	// is swapped too but not scaled, and its long decimals are single-precision values written out
	// as doubles.
	Match->SendFire(TEXT("warden"), FVector(123.456, -50.5, 160.04), FVector(0.6, 0.0, 0.8), true);
	Match->SendFire(TEXT("viper"), FVector(0.0, 0.0, 0.0), FVector(0.0, 1.0, 0.0), false);
	// 12.5 is the rounding edge and goes out as 13, while 12.49 below goes out as 12. The empty
	// name in the next call leaves out the "n" key altogether.
	Match->SendHit(Target(5, 1), 12.5f, true, TEXT("warden"), FVector(1, 2, 3), false, TEXT("x"));
	Match->SendHit(Target(9, 2), 12.49f, false, TEXT("knife"), FVector::ZeroVector, true, FString());
	Match->SendHit(Target(3, 0), 40.0f, false, TEXT("frag"), FVector::ZeroVector, true, TEXT("frag"));
	// Own splash has no message type of its own: it goes out as a hit on this player's id 1 with
	// splash 1. The name keeps its letter case in "n", while the weapon is derived from it: "FRAG"
	// gives "frag" and "gl" gives "launcher".
	Match->SendSelfSplash(30.4f, TEXT("FRAG"));
	Match->SendSelfSplash(8.0f, TEXT("gl"));
	Match->SendCook();
	Match->SendNade(FVector(100, 200, 300), FVector(1000, 0, -250), TEXT("frag"), 0.426f, 4);
	// A fuse of 0 and an id of -1 mean no value, so "ft" and "pid" are left out. The call above
	// has both, with 0.426 rounded to 0.43.
	Match->SendNade(FVector(0, 0, 0), FVector(0, 0, 0), TEXT("gl"), 0.0f, -1);
	Match->SendBoom(FVector(-100, 0, 50), TEXT("frag"), -1);
	Match->SendBoom(FVector(0, 0, 0), TEXT("stun"), 7);
	Match->SendStun({3, 4}, 2);
	// An empty list is still sent, as "ids":[]; only the -1 id drops its key.
	Match->SendStun({}, -1);
	Match->SendClass(Class, 2);
	EXPECT_EQ(Match->Class.Name, TEXT("")) << "the room's spawn applies a class, not the request";
	Match->SendRestart();
	// The socket keeps messages in order, so once this last one has arrived, all those sent before
	// it can be compared.
	ASSERT_TRUE(RunUntil([this] { return CountOf("restart") == 1; }));

	EXPECT_EQ(Room->ClientTexts("fire"), (std::vector<std::string>{
		R"({"t":"fire","w":"warden","o":[1.23,1.6,-0.5],"d":[0.6000000238418579,0.800000011920929,0],"q":1})",
		R"({"t":"fire","w":"viper","o":[0,0,0],"d":[0,0,1],"q":0})"}));
	EXPECT_EQ(Room->ClientTexts("hit"), (std::vector<std::string>{
		R"({"t":"hit","k":"e","id":5,"dmg":13,"hs":1,"w":"warden","splash":0,"n":"x"})",
		R"({"t":"hit","k":"x","id":9,"dmg":12,"hs":0,"w":"knife","splash":1})",
		R"({"t":"hit","k":"p","id":3,"dmg":40,"hs":0,"w":"frag","splash":1,"n":"frag"})",
		R"({"t":"hit","k":"p","id":1,"dmg":30,"hs":0,"w":"frag","splash":1,"n":"FRAG"})",
		R"({"t":"hit","k":"p","id":1,"dmg":8,"hs":0,"w":"launcher","splash":1,"n":"gl"})"}));
	EXPECT_EQ(Room->ClientTexts("cook"), std::vector<std::string>{R"({"t":"cook"})"});
	EXPECT_EQ(Room->ClientTexts("nade"), (std::vector<std::string>{
		R"({"t":"nade","o":[1,3,2],"v":[10,-2.5,0],"n":"frag","ft":0.43,"pid":4})",
		R"({"t":"nade","o":[0,0,0],"v":[0,0,0],"n":"gl"})"}));
	EXPECT_EQ(Room->ClientTexts("boom"), (std::vector<std::string>{
		R"({"t":"boom","p":[-1,0.5,0],"n":"frag"})",
		R"({"t":"boom","p":[0,0,0],"n":"stun","pid":7})"}));
	EXPECT_EQ(Room->ClientTexts("stun"), (std::vector<std::string>{R"({"t":"stun","ids":[3,4],"pid":2})", R"({"t":"stun","ids":[]})"}));
	const std::vector<std::string> Classes = Room->ClientTexts("class");
	ASSERT_EQ(Classes.size(), 2u);
	EXPECT_EQ(Classes[1],
		R"({"t":"class","c":{"name":"Scout","primary":"viper","att":[],"secondary":"sidearm","perks":["scavenger"]},"s":["sweep","drone","nightstrike"]})");
	// The index is remembered on this side only; the class message has no key for it.
	EXPECT_EQ(Match->ClassIndex, 2);
	EXPECT_EQ(Room->ClientTexts("restart"), std::vector<std::string>{R"({"t":"restart"})"});
}

// Before the welcome the room hears shots and hits but no state and no own splash.
TEST_F(MatchBeforeWelcomeTest, NoStateOrOwnSplashBeforeTheWelcome)
{
	ASSERT_TRUE(Enter(HostedSetup()));
	ASSERT_TRUE(RunUntil([this] { return Match->bConnected; }));
	Match->SendSelfSplash(20.0f, TEXT("frag"));
	Match->SendHit(Target(4, 0), 20.0f, false, TEXT("warden"), FVector::ZeroVector, false, FString());
	Match->SendFire(TEXT("warden"), FVector::ZeroVector, FVector(1, 0, 0), false);
	// 30 frames of 0.05 s make 1.5 s, long enough for many states to fall due. A count of zero
	// below therefore means they were held back.
	Game->Tick(30, 0.05f);
	// The shot was sent last, so its arrival shows that an own splash sent earlier would be here
	// too.
	ASSERT_TRUE(RunUntil([this] { return CountOf("fire") == 1; }));
	EXPECT_EQ(Room->ClientTexts("hit"), std::vector<std::string>{R"({"t":"hit","k":"p","id":4,"dmg":20,"hs":0,"w":"warden","splash":0})"});
	EXPECT_EQ(CountOf("st"), 0u);
	EXPECT_EQ(CountOf("class"), 0u);
}

// The state goes every 0.05 s of frame time, one for a long frame, with the soldier's values.
TEST_F(MatchSendersTest, StateGoesEveryFiftiethOfFrameTime)
{
	ASSERT_TRUE(EnterAndWelcome());
	AQIRNSoldier* Soldier = Match->GetLocalSoldier();
	ASSERT_NE(Soldier, nullptr);
	// Frames of no time send nothing: they let what was sent reach the room.
	const auto Settled = [this]
	{
		// The wait is in real time because the frames carry none: 200 ms lets messages arrive
		// without moving the state timer.
		const auto Until = std::chrono::steady_clock::now() + std::chrono::milliseconds(200);
		RunUntil([Until] { return std::chrono::steady_clock::now() > Until; }, 0.0f);
		return CountOf("st");
	};

	// Entering leaves an unknown part of the interval already counted. This frame uses it up, and
	// only the states after it are compared.
	Game->Tick(1, 0.2f);
	size_t Sent = Settled();
	Game->Tick(1, 0.2f);
	EXPECT_EQ(Settled(), Sent + 1) << "a long frame sends one state, not four";
	Sent = CountOf("st");
	// 12 frames of 1/64 s make 0.1875 s, which holds three whole intervals of 0.05 s. Time saved
	// up from the long frame before would show as extra states.
	Game->Tick(12, 1.0f / 64.0f);
	EXPECT_EQ(Settled(), Sent + 3);
	Sent = CountOf("st");

	// The walkthrough hides this player.
	QIRNTour::SetActive(true);
	Match->bAlive = false;
	// No weapon is in slot 99; the state must still name one, and "sidearm" is expected.
	Soldier->Arsenal.CurrentSlot = 99;
	Soldier->Yaw = 1.23456f;
	Game->Tick(1, 0.1f);
	ASSERT_EQ(Settled(), Sent + 1);
	const TSharedPtr<FJsonObject> State = ParseObjectUtf8(Room->ClientTexts("st").back());
	ASSERT_TRUE(State.IsValid());
	TArray<FString> Keys;
	State->Values.GetKeys(Keys);
	EXPECT_EQ(Keys, (TArray<FString>{TEXT("t"), TEXT("p"), TEXT("v"), TEXT("y"), TEXT("pi"), TEXT("w"), TEXT("f")}));
	EXPECT_EQ(State->GetStringField(TEXT("w")), TEXT("sidearm"));
	// The yaw is rounded to thousandths as a float and then widened, so the expected value takes
	// the same path. A plain double 1.235 would differ by more than this comparison allows.
	EXPECT_DOUBLE_EQ(State->GetNumberField(TEXT("y")), static_cast<double>(1.235f));
	QIRNTour::SetActive(false);
	// hidden 128 and dead 8 of the rules' flags.
	EXPECT_EQ(static_cast<int32>(State->GetNumberField(TEXT("f"))) & 136, 136);
}

// A hit on someone else shows the marker and plays the tick; a report naming this player shows
// nothing.
TEST_F(MatchSendersTest, HitsOnOthersShowTheMarker)
{
	ASSERT_TRUE(EnterAndWelcome());
	ASSERT_NE(Hud(), nullptr);
	FAudioLog::Clear();
	Match->SendHit(Target(1, 0), 10.0f, true, TEXT("warden"), FVector::ZeroVector, false, FString());
	EXPECT_EQ(Hud()->HitMarkerKind, TEXT(""));
	// The same id 1 with kind 1 is a bot, not this player, so the marker shows. Own hits are told
	// apart by kind and id together.
	Match->SendHit(Target(1, 1), 10.0f, true, TEXT("warden"), FVector::ZeroVector, false, FString());
	EXPECT_EQ(Hud()->HitMarkerKind, TEXT("headshot"));
	Match->SendHit(Target(7, 0), 10.0f, false, TEXT("warden"), FVector::ZeroVector, false, FString());
	EXPECT_EQ(Hud()->HitMarkerKind, TEXT("hit"));
	// Three reports but two ticks: the one naming this player is silent as well.
	EXPECT_EQ(Played(TEXT("S_QIRN_HitTick")), 2);
}

// A killstreak goes out only when it is ready (any letter case), this player is alive and the
// socket is open.
TEST_F(MatchSendersTest, StreaksGoOnlyWhenReadyAndAlive)
{
	ASSERT_TRUE(EnterAndWelcome());
	ASSERT_TRUE(RunUntil([this] { return Match->bAlive; }));
	Match->ReadyStreaks = {TEXT("Sweep")};
	EXPECT_FALSE(Match->UseStreak(TEXT("drone")));
	Match->bAlive = false;
	EXPECT_FALSE(Match->UseStreak(TEXT("sweep")));
	Match->bAlive = true;
	EXPECT_TRUE(Match->UseStreak(TEXT("SWEEP")));
	ASSERT_TRUE(RunUntil([this] { return CountOf("streak") == 1; }));
	const TSharedPtr<FJsonObject> Streak = ParseObjectUtf8(Room->ClientTexts("streak")[0]);
	// The name goes out as the caller wrote it, not as the ready list spells it.
	EXPECT_EQ(Streak->GetStringField(TEXT("k")), TEXT("SWEEP"));
	EXPECT_EQ(Streak->GetArrayField(TEXT("a")).Num(), 3);
	EXPECT_EQ(Match->ReadyStreaks, TArray<FString>{TEXT("Sweep")}) << "the room's next streak message decides";

	// A closing socket takes nothing more, and the answer says so.
	Match->Socket->Close(1000, TEXT("test"));
	// The streak is still listed as ready and the player is alive, so the closed socket alone
	// makes this false.
	EXPECT_FALSE(Match->UseStreak(TEXT("sweep")));
}

// Aim targets: live bots and live enemy players with bodies, hostile drones and sentries; allies,
// the dead and this player never. Every kind but 0 is sized as a drone.
TEST_F(MatchSendersTest, AimTargetsAreTheHittableOnes)
{
	ASSERT_TRUE(EnterAndWelcome());
	ASSERT_EQ(Match->MyId, 1);
	// The room's own players would add to the targets, so the list starts empty.
	Match->Players.Empty();
	Match->MyTeam = 0;
	Match->AddOrUpdatePlayer(ParseObject(TEXT(R"({"id":1,"team":0,"alive":1})")));
	Match->AddOrUpdatePlayer(ParseObject(TEXT(R"({"id":2,"team":0,"alive":1})")));
	Match->AddOrUpdatePlayer(ParseObject(TEXT(R"({"id":3,"team":1,"alive":1})")));
	Match->AddOrUpdatePlayer(ParseObject(TEXT(R"({"id":4,"team":1,"alive":0})")));
	Match->AddOrUpdatePlayer(ParseObject(TEXT(R"({"id":5,"team":1,"alive":1})")));
	Match->FindPlayer(5)->Puppet->bCrouched = true;
	FQIRNRemoteEnemy Bot;
	Bot.Id = 40;
	Bot.Puppet = Match->SpawnPuppet(TEXT("pistol"));
	Match->Enemies.Add(40, Bot);
	// The map holds copies, so Bot is reused for the next entries. 41 keeps a valid puppet and is
	// left out only for being dead; 42 is alive and is left out only for having no puppet.
	Bot.Id = 41;
	Bot.bDead = true;
	Match->Enemies.Add(41, Bot);
	Bot.Id = 42;
	Bot.bDead = false;
	Bot.Puppet.Reset();
	Match->Enemies.Add(42, Bot);
	const auto AddEntity = [this](int32 Id, int32 Kind, bool bFriendly)
	{
		FQIRNRemoteEntity Entity;
		Entity.Id = Id;
		Entity.Kind = Kind;
		Entity.bFriendly = bFriendly;
		Entity.Position = FVector(100, 0, 200);
		Match->Entities.Add(Id, Entity);
	};
	AddEntity(70, 0, false);
	AddEntity(71, 2, false);
	AddEntity(72, 1, true);

	struct FExpected
	{
		int32 Id;
		uint8 Kind;
		float Radius;
		float Height;
		double Z;
		bool bHead;
	};
	const auto Check = [this](const TArray<FExpected>& Expected)
	{
		const TArray<FQIRNAimTarget> Targets = Match->GetAimTargets();
		// The counts are compared first, so an unexpected target fails the check even though the
		// search below ignores order.
		ASSERT_EQ(Targets.Num(), Expected.Num());
		for (const FExpected& Each : Expected)
		{
			const FQIRNAimTarget* Found = Targets.FindByPredicate([&Each](const FQIRNAimTarget& T) { return T.Id == Each.Id && T.Kind == Each.Kind; });
			ASSERT_NE(Found, nullptr) << Each.Id;
			EXPECT_FLOAT_EQ(Found->Radius, Each.Radius) << Each.Id;
			EXPECT_FLOAT_EQ(Found->Height, Each.Height) << Each.Id;
			EXPECT_EQ(Found->bHasHead, Each.bHead) << Each.Id;
			// Height above ground is compared for entities only; the 0 in the other rows is a
			// filler.
			if (Each.Kind == 2)
			{
				EXPECT_DOUBLE_EQ(Found->Position.Z, Each.Z) << Each.Id;
			}
		}
	};
	// Crouching lowers player 5 from 180 to 130. Entity 71 is placed at 175, which is 200 less
	// half its height of 50, while 70 stays at 200.
	Check({{40, 1, 32, 180, 0, true}, {3, 0, 32, 180, 0, true}, {5, 0, 32, 130, 0, true}, {70, 2, 35, 110, 200, false}, {71, 2, 45, 50, 175, false}});
	Match->Mode = TEXT("coop");
	// In coop no player is a target, whatever the team; bots and hostile entities remain.
	Check({{40, 1, 32, 180, 0, true}, {70, 2, 35, 110, 200, false}, {71, 2, 45, 50, 175, false}});
	Match->Mode = TEXT("dm");
	// In dm teams do not count, so player 2 of the same team joins the list. The dead player 4 and
	// this player stay out.
	Check({{40, 1, 32, 180, 0, true}, {2, 0, 32, 180, 0, true}, {3, 0, 32, 180, 0, true}, {5, 0, 32, 130, 0, true}, {70, 2, 35, 110, 200, false},
		{71, 2, 45, 50, 175, false}});
}

// The weapon set's hooks reach the senders; the weapon-changed hook stays the soldier's own.
TEST_F(MatchSendersTest, TheWeaponSetsHooksReachTheRoom)
{
	ASSERT_TRUE(EnterAndWelcome());
	AQIRNSoldier* Soldier = Match->GetLocalSoldier();
	ASSERT_NE(Soldier, nullptr);
	FQIRNArsenal& Arsenal = Soldier->Arsenal;
	EXPECT_EQ(Arsenal.OwnerId, 1);
	// An unset hook cannot be called, so all are checked before three of them are used.
	ASSERT_TRUE(Arsenal.Targets && Arsenal.Fire && Arsenal.Hit && Arsenal.Nade && Arsenal.Boom && Arsenal.Cook && Arsenal.Stun && Arsenal.SelfSplash);
	Arsenal.Fire(TEXT("warden"), FVector::ZeroVector, FVector(1, 0, 0), false);
	Arsenal.Cook();
	Arsenal.SelfSplash(5.0f, TEXT("frag"));
	// The own splash arrives as a "hit", which is why that count is awaited.
	ASSERT_TRUE(RunUntil([this] { return CountOf("fire") == 1 && CountOf("cook") == 1 && CountOf("hit") == 1; }));
	EXPECT_EQ(Arsenal.Targets().Num(), Match->GetAimTargets().Num());
}
