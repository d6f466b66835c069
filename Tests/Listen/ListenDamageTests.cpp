// The match rules of a listen server: damage, deaths and kills in their order, spawn protection,
// co-op friendly fire, and the end of the match by each rule.
#include "ListenFixture.h"

#include "TestPrinting.h"

#include <string>

namespace
{
	// Chooses the actor that is hit; the test turns it into a pawn or an intruder once the match
	// is running.
	enum class EVictim
	{
		Bot,       // another player
		Self,      // the shooter's own pawn
		Intruder,  // the template's NPC
	};
	// Chooses the instigator passed with the hit: the host's controller, or null.
	enum class EBy
	{
		Host,  // the host's player controller
		None,  // the environment
	};

	// The first fields set up one hit, and those from HPAfter on are the totals expected
	// afterwards. ShotsHit and the kill counts are the host's, VictimDeaths is the victim's own,
	// and the last two belong to the match. Each case hosts a new match, so the totals are the
	// effect of that single hit.
	struct FDamageCase
	{
		const char* Name;
		const TCHAR* Mode;
		EVictim Victim;
		EBy By;
		// Seconds between the victim being taken up and the hit; 0 for long after.
		float Age;
		double HPBefore;
		float Damage;
		double HPAfter;
		int32 ShotsHit;
		int32 VictimDeaths;
		int32 PlayerKills;
		int32 IntruderKills;
		int32 TeamDeaths;
		int32 IntrudersKilled;
	};

	// Age, HP before and damage as the Part's examples give them: protection lasts 3.0 s of world
	// time and undoes only hits the victim survives.
	const FDamageCase DamageCases[] = {
		{"PvPHit", TEXT("pvp"), EVictim::Bot, EBy::Host, 0.0f, 100.0, 30.0f, 70.0, 1, 0, 0, 0, 0, 0},
		{"PvPKill", TEXT("pvp"), EVictim::Bot, EBy::Host, 0.0f, 20.0, 30.0f, -10.0, 1, 1, 1, 0, 0, 0},
		{"ProtectedAfter2_75s", TEXT("pvp"), EVictim::Bot, EBy::Host, 2.75f, 100.0, 30.0f, 100.0, 0, 0, 0, 0, 0, 0},
		{"UnprotectedAfter3s", TEXT("pvp"), EVictim::Bot, EBy::Host, 3.0f, 100.0, 30.0f, 70.0, 1, 0, 0, 0, 0, 0},
		{"ProtectedButKilled", TEXT("pvp"), EVictim::Bot, EBy::Host, 0.25f, 20.0, 30.0f, -10.0, 1, 1, 1, 0, 0, 0},
		{"PvPSelfHit", TEXT("pvp"), EVictim::Self, EBy::Host, 0.0f, 100.0, 30.0f, 70.0, 0, 0, 0, 0, 0, 0},
		{"PvPSelfKill", TEXT("pvp"), EVictim::Self, EBy::Host, 0.0f, 20.0, 30.0f, -10.0, 0, 1, 0, 0, 0, 0},
		{"PvPEnvironmentKill", TEXT("pvp"), EVictim::Bot, EBy::None, 0.0f, 20.0, 30.0f, -10.0, 0, 1, 0, 0, 0, 0},
		{"CoopFriendlyHitUndone", TEXT("coop"), EVictim::Bot, EBy::Host, 0.0f, 100.0, 30.0f, 100.0, 0, 0, 0, 0, 0, 0},
		{"CoopFriendlyKill", TEXT("coop"), EVictim::Bot, EBy::Host, 0.0f, 20.0, 30.0f, -10.0, 0, 1, 0, 0, 1, 0},
		{"CoopSelfKill", TEXT("coop"), EVictim::Self, EBy::Host, 0.0f, 20.0, 30.0f, -10.0, 0, 1, 0, 0, 1, 0},
		{"CoopIntruderHit", TEXT("coop"), EVictim::Intruder, EBy::Host, 0.0f, 100.0, 30.0f, 70.0, 1, 0, 0, 0, 0, 0},
		{"CoopIntruderKill", TEXT("coop"), EVictim::Intruder, EBy::Host, 0.0f, 20.0, 30.0f, -10.0, 1, 0, 0, 1, 0, 1},
		{"CoopIntruderKilledByTheEnvironment", TEXT("coop"), EVictim::Intruder, EBy::None, 0.0f, 20.0, 30.0f, -10.0, 0, 0, 0, 0, 0, 1},
	};

	class ListenDamage : public ListenTest, public ::testing::WithParamInterface<FDamageCase>
	{
	};
}

TEST_P(ListenDamage, HitsDeathsAndKillsFollowTheRulesInOrder)
{
	const FDamageCase& Case = GetParam();
	Host(Case.Mode);
	APlayerController* Bot = AddBot(TEXT("Rook"), FVector(600.0, 600.0, 100.0));
	// The intruder case takes the first one in the world, so the hosted map must already contain
	// one.
	AActor* Victim = Case.Victim == EVictim::Bot ? Bot->GetPawn()
					 : Case.Victim == EVictim::Self ? HostController()->GetPawn()
													: ActorsOf<AActor>(Server(), ListenContent::Intruder())[0];
	ASSERT_NE(Victim, nullptr);
	if (Case.Age > 0.0f)
	{
		// The first frame takes the bot's pawn up, and its protection counts from there. The rest
		// is the age: 2.75 s is 11 frames and still protected, 3.0 s is 12 frames and no longer
		// so. Quarter seconds are exact in binary, so the limit is hit precisely.
		Harness.Tick(1, 0.25f);
		Harness.Tick(FMath::RoundToInt(Case.Age / 0.25f), 0.25f);
	}
	else
	{
		// 16 frames make 4 s, which is past the 3 s of protection.
		Harness.Tick(16, 0.25f);
	}
	ListenContent::HP(Victim) = Case.HPBefore;
	Hit(Victim, Case.Damage, Case.By == EBy::Host ? HostController() : nullptr);

	const AQIRNPlayerState* Shooter = HostPlayer();
	// An intruder has no player state, so this is null for it and its deaths are read as 0 below.
	const AQIRNPlayerState* VictimState = AQIRNPlayerState::FromPawn(Cast<APawn>(Victim));
	EXPECT_DOUBLE_EQ(ListenContent::HP(Victim), Case.HPAfter);
	EXPECT_EQ(Shooter->ShotsHit, Case.ShotsHit);
	EXPECT_EQ(VictimState ? VictimState->Deaths : 0, Case.VictimDeaths);
	EXPECT_EQ(Shooter->PlayerKills, Case.PlayerKills);
	EXPECT_EQ(Shooter->IntruderKills, Case.IntruderKills);
	EXPECT_FLOAT_EQ(Shooter->GetScore(), static_cast<float>(Case.PlayerKills + Case.IntruderKills));
	EXPECT_EQ(State()->TeamDeaths, Case.TeamDeaths);
	EXPECT_EQ(State()->IntrudersKilled, Case.IntrudersKilled);
	// Both parts are needed: a self-kill in PvP leaves HP at -10 but counts no shot, so it must
	// not be marked as a kill.
	EXPECT_EQ(Shooter->WasLastHitAKill(), Case.ShotsHit > 0 && Case.HPAfter <= 0.0) << "the host's own marker shows the kill";
	// No frame runs between the hit and this check, so a marker set by the hit has an age well
	// below one second.
	EXPECT_EQ(Shooter->GetHitMarkerAge() < 1.0f, Case.ShotsHit > 0) << "a marker only with a counted hit";
}

// Test names may hold letters, digits and underscores and must differ within the suite, hence
// "2_75s" in place of a decimal point.
INSTANTIATE_TEST_SUITE_P(Cases, ListenDamage, ::testing::ValuesIn(DamageCases), [](const ::testing::TestParamInfo<FDamageCase>& Info) {
	return std::string(Info.param.Name);
});

class ListenRules : public ListenTest
{
};

TEST_F(ListenRules, DamageToTheDeadIsIgnoredAndTheDeadAreTakenUpAgainWhileTheyStayPossessed)
{
	Host(TEXT("pvp"));
	APlayerController* Bot = AddBot(TEXT("Rook"), FVector(600.0, 600.0, 100.0));
	Harness.Tick(16, 0.25f);
	APawn* Victim = Bot->GetPawn();
	// The list already holds the weapons given at the start, so new entries are counted from here.
	const int32 GivenBefore = ListenContent::Given().Num();
	// 10 HP less 10 damage is exactly 0, which already counts as dead.
	ListenContent::HP(Victim) = 10.0;
	Hit(Victim, 10.0f, HostController());
	ASSERT_EQ(Player(Bot)->Deaths, 1);

	// The template revives it in place: the rules ignore it from now on, also a hit it survives.
	ListenContent::HP(Victim) = 50.0;
	Hit(Victim, 60.0f, HostController());
	// The damage itself is still applied, 50 - 60 = -10, but no second death, kill or hit is
	// counted for it.
	EXPECT_DOUBLE_EQ(ListenContent::HP(Victim), -10.0);
	EXPECT_EQ(Player(Bot)->Deaths, 1);
	EXPECT_EQ(HostPlayer()->PlayerKills, 1);
	EXPECT_EQ(HostPlayer()->ShotsHit, 1);

	// Still its player's pawn after the death, so the next frame takes it up as new: placed at a
	// spawn point and armed again.
	Harness.Tick(1, 0.25f);
	// Two new entries in a fixed order, the pistol first and then the rifle, both for the same
	// pawn object.
	ASSERT_EQ(ListenContent::Given().Num(), GivenBefore + 2);
	EXPECT_EQ(ListenContent::Given()[GivenBefore].Pawn.Get(), Victim);
	EXPECT_EQ(ListenContent::Given()[GivenBefore].Weapon, TEXT("BP_ShooterWeapon_Pistol_C"));
	EXPECT_EQ(ListenContent::Given()[GivenBefore + 1].Weapon, TEXT("BP_ShooterWeapon_Rifle_C"));
}

TEST_F(ListenRules, APawnIsProtectedFromTheFrameItIsTakenUp)
{
	Host(TEXT("pvp"));
	// Right after a rules pass, so the next one is 0.25 s away.
	Harness.Tick(4, 0.25f);
	APlayerController* Bot = AddBot(TEXT("Rook"), FVector(600.0, 600.0, 100.0));
	// One short frame, well before the next rules pass. Protection that began at the pass and not
	// at the frame would let the 30 damage through.
	Harness.Tick(1, 0.05f);
	Hit(Bot->GetPawn(), 30.0f, HostController());
	EXPECT_DOUBLE_EQ(ListenContent::HP(Bot->GetPawn()), 100.0);
	// Protection does not cover a fatal hit: 10 - 30 = -20 stays, and the death is counted.
	ListenContent::HP(Bot->GetPawn()) = 10.0;
	Hit(Bot->GetPawn(), 30.0f, HostController());
	EXPECT_EQ(Player(Bot)->Deaths, 1) << "a kill in the first frames counts";
	EXPECT_EQ(HostPlayer()->PlayerKills, 1);
}

TEST_F(ListenRules, PvPEndsAtTheKillLimitWithTheWinnerAndStaysOver)
{
	Host(TEXT("pvp"));
	// Lowered after hosting, so that two kills are enough: the first leaves the match running and
	// the second ends it.
	State()->PvPKillLimit = 2;
	APlayerController* Rook = AddBot(TEXT("Rook"), FVector(600.0, 600.0, 100.0));
	APlayerController* Vale = AddBot(TEXT("Vale"), FVector(-600.0, 600.0, 100.0));
	Harness.Tick(16, 0.25f);
	ListenContent::HP(Rook->GetPawn()) = 10.0;
	Hit(Rook->GetPawn(), 10.0f, HostController());
	EXPECT_FALSE(State()->bMatchOver);
	Harness.Tick(13, 0.25f);
	ListenContent::HP(Vale->GetPawn()) = 10.0;
	Hit(Vale->GetPawn(), 10.0f, HostController());
	ASSERT_TRUE(State()->bMatchOver) << "at once, on the killing hit";
	EXPECT_EQ(State()->WinnerName, TEXT("Host"));
	// Kept for the last check: 21 more frames, or 5.25 s, pass after this and the match clock must
	// still show the same value.
	const float Seconds = State()->GetMatchSeconds();
	EXPECT_FLOAT_EQ(State()->MatchEndTime, State()->MatchStartTime + Seconds);

	// Later deaths still count; the result and the clock stay.
	Harness.Tick(13, 0.25f);
	ListenContent::HP(HostController()->GetPawn()) = 10.0;
	Hit(HostController()->GetPawn(), 10.0f, Vale);
	Harness.Tick(8, 0.25f);
	EXPECT_EQ(Player(Vale)->PlayerKills, 1);
	EXPECT_EQ(State()->WinnerName, TEXT("Host"));
	EXPECT_FLOAT_EQ(State()->GetMatchSeconds(), Seconds);
}

namespace
{
	// The limit is given on the command line through the base constructor, so it is in place
	// before Host() starts a match.
	class ListenTimeLimit : public ListenTest
	{
	protected:
		ListenTimeLimit() : ListenTest(TEXT("-QIRNMatchSeconds=5")) {}
	};
}

TEST_F(ListenTimeLimit, TheTimeLimitEndsPvPWithTheLeaderOrADraw)
{
	// Two full matches, with Host() called anew for each. With bLevel both players have one kill
	// and the result is a draw; without it the host leads 1 to 0.
	for (const bool bLevel : {true, false})
	{
		Host(TEXT("pvp"));
		EXPECT_FLOAT_EQ(State()->PvPTimeLimit, 5.0f);
		APlayerController* Rook = AddBot(TEXT("Rook"), FVector(600.0, 600.0, 100.0));
		// 3.5 s is past the spawn protection and still short of the 5 s limit.
		Harness.Tick(14, 0.25f);
		ListenContent::HP(Rook->GetPawn()) = 10.0;
		Hit(Rook->GetPawn(), 10.0f, HostController());
		if (bLevel)
		{
			ListenContent::HP(HostController()->GetPawn()) = 10.0;
			Hit(HostController()->GetPawn(), 10.0f, Rook);
		}
		EXPECT_FALSE(State()->bMatchOver);
		// Six more frames bring the total to 20, or 5.0 s. With the opening frame of 1/60 s the
		// clock reads about 5.017, while one frame earlier it read about 4.767, so the match ends
		// on this last frame.
		Harness.Tick(6, 0.25f);
		ASSERT_TRUE(State()->bMatchOver);
		EXPECT_EQ(State()->WinnerName, bLevel ? TEXT("DRAW") : TEXT("Host"));
		// Begin of play was one 1/60 s frame before the quarter-second frames began.
		EXPECT_NEAR(State()->GetMatchSeconds(), 5.0f + 1.0f / 60.0f, 1e-4f) << "the first frame at the limit";
	}
}

TEST_F(ListenRules, CoopEndsWhenEveryDeclaredIntruderIsDead)
{
	Host(TEXT("coop"));
	EXPECT_EQ(State()->TotalIntruders, 4) << "two spawners of two";
	Harness.Tick(16, 0.25f);
	// The total of four comes from what the spawners declare, not from the intruders present. One
	// is already there, so three more are spawned to reach it.
	AActor* Lurker = ActorsOf<AActor>(Server(), ListenContent::Intruder())[0];
	TArray<AActor*> Intruders = {Lurker};
	for (int32 Index = 0; Index < 3; ++Index)
	{
		Intruders.Add(Server()->SpawnActor<AActor>(ListenContent::Intruder(), FVector(300.0 * Index, 900.0, 100.0), FRotator::ZeroRotator));
	}
	// Half a second gives the rules time to take up the new intruders before they are hit.
	Harness.Tick(2, 0.25f);
	for (AActor* Intruder : Intruders)
	{
		// Checked ahead of each kill, so the match must still be running after three of the four.
		EXPECT_FALSE(State()->bMatchOver);
		ListenContent::HP(Intruder) = 5.0;
		Hit(Intruder, 10.0f, HostController());
	}
	EXPECT_TRUE(State()->bMatchOver);
	EXPECT_EQ(State()->IntrudersKilled, 4);
	EXPECT_EQ(HostPlayer()->IntruderKills, 4);
	EXPECT_EQ(State()->WinnerName, TEXT(""));
}

TEST_F(ListenRules, PlayersRankByTheModesScoreThenFewestDeathsOnTheScoreboard)
{
	Host(TEXT("pvp"));
	APlayerController* Long = AddBot(TEXT("Nightwatch_Sentinel"), FVector(600.0, 600.0, 100.0));
	APlayerController* Ivo = AddBot(TEXT("Ivo"), FVector(-600.0, 600.0, 100.0));
	// The scores are written straight into the player states. Ivo and the long-named player tie on
	// 3 kills, so deaths (0 against 1) decide, and Ivo's 9 intruder kills must not lift him in
	// PvP.
	Player(Long)->PlayerKills = 3;
	Player(Long)->Deaths = 1;
	Player(Ivo)->PlayerKills = 3;
	Player(Ivo)->Deaths = 0;
	Player(Ivo)->IntruderKills = 9;
	HostPlayer()->PlayerKills = 12;
	HostPlayer()->Deaths = 4;
	EXPECT_EQ(State()->GetRankedPlayers(), TArray<AQIRNPlayerState*>({HostPlayer(), Player(Ivo), Player(Long)}));
	// Names are cut to 16 characters: "Nightwatch_Sentinel" becomes "Nightwatch_Senti".
	EXPECT_EQ(State()->GetScoreboardText(), TEXT("PLAYER           KILLS  /  DEATHS\n")
												TEXT("Host                12  /  4\n")
												TEXT("Ivo                  3  /  0\n")
												TEXT("Nightwatch_Senti     3  /  1"));
	// Changing the mode is enough to rank by intruder kills, as the order is worked out when asked
	// for. Ivo leads with 9; the other two have none and are split by 1 death against 4, so the
	// PvP leader drops to last.
	State()->Mode = TEXT("coop");
	EXPECT_EQ(State()->GetScoreboardText(), TEXT("PLAYER           INTRUDERS  /  DEATHS\n")
												TEXT("Ivo                  9  /  0\n")
												TEXT("Nightwatch_Senti     0  /  1\n")
												TEXT("Host                 0  /  4"));
}

TEST_F(ListenRules, TheHealthBridgeReadsNumbersAndWritesOnlyFloatingPointHealth)
{
	Host(TEXT("coop"));
	// The type of Value becomes the type of the property, so one helper covers double, float,
	// integer and boolean health. Each name must be new, since it forms the class path.
	const auto Make = [this](const TCHAR* Name, auto Value) {
		UClass* Class = FScriptClassBuilder(*FString::Printf(TEXT("/Game/Tests/Listen/%s"), Name), *FString::Printf(TEXT("%s_C"), Name), AActor::StaticClass())
							.AddProperty<decltype(Value)>(TEXT("Current HP"), Value)
							.Build();
		return Server()->SpawnActor<AActor>(Class, FVector::ZeroVector, FRotator::ZeroRotator);
	};
	// A write of 7.25 reaches the double and the float. The integer is readable but keeps its 30,
	// a boolean is not taken as a number and reads 0, and an actor without the property or a null
	// actor reads 0 and ignores the write. The fractions are exact in binary, so they pass through
	// a float unchanged.
	const struct
	{
		AActor* Actor;
		double Read;
		double AfterWrite;
	} Cases[] = {
		{Make(TEXT("BP_DoubleHealth"), 42.5), 42.5, 7.25},
		{Make(TEXT("BP_FloatHealth"), 12.5f), 12.5, 7.25},
		{Make(TEXT("BP_IntHealth"), int32(30)), 30.0, 30.0},
		{Make(TEXT("BP_BoolHealth"), true), 0.0, 0.0},
		{Server()->SpawnActor<AActor>(AActor::StaticClass(), FVector::ZeroVector, FRotator::ZeroRotator), 0.0, 0.0},
		{nullptr, 0.0, 0.0},
	};
	for (const auto& Case : Cases)
	{
		const FString Name = Case.Actor ? Case.Actor->GetClass()->GetName() : TEXT("none");
		EXPECT_DOUBLE_EQ(AQIRNGameState::GetCurrentHP(Case.Actor), Case.Read) << TCHAR_TO_UTF8(*Name);
		AQIRNGameState::SetCurrentHP(Case.Actor, 7.25);
		EXPECT_DOUBLE_EQ(AQIRNGameState::GetCurrentHP(Case.Actor), Case.AfterWrite) << TCHAR_TO_UTF8(*Name);
	}
	EXPECT_TRUE(AQIRNGameState::IsIntruder(ActorsOf<AActor>(Server(), ListenContent::Intruder())[0]));
	EXPECT_FALSE(AQIRNGameState::IsIntruder(HostController()->GetPawn()));
	EXPECT_FALSE(AQIRNGameState::IsIntruder(nullptr));
}

TEST_F(ListenRules, TheModeAndTheIntruderTotalAreSetAtBeginOfPlay)
{
	// The mode is matched without regard to case, and a word that names no mode, such as "duel",
	// falls back to co-op. PvP expects no intruders, so the total stays 0 there although the
	// spawners of the map declare four.
	const struct
	{
		const TCHAR* Option;
		const TCHAR* Mode;
		int32 TotalIntruders;
	} Cases[] = {
		{TEXT("PvP"), TEXT("pvp"), 0},
		{TEXT("PVP"), TEXT("pvp"), 0},
		{TEXT("coop"), TEXT("coop"), 4},
		{TEXT("duel"), TEXT("coop"), 4},
		{TEXT(""), TEXT("coop"), 4},
	};
	for (const auto& Case : Cases)
	{
		Host(Case.Option);
		EXPECT_EQ(State()->Mode, Case.Mode) << TCHAR_TO_UTF8(Case.Option);
		EXPECT_EQ(State()->IsPvP(), FString(Case.Mode) == TEXT("pvp"));
		EXPECT_EQ(State()->TotalIntruders, Case.TotalIntruders) << TCHAR_TO_UTF8(Case.Option);
		// No match length is given on the command line here, so this is the default.
		EXPECT_FLOAT_EQ(State()->PvPTimeLimit, 600.0f);
	}
}

namespace
{
	struct FMatchSecondsCase
	{
		const char* Name;
		const TCHAR* CommandLine;
		float Limit;
	};
	// Zero and negative lengths leave the default of 600 s in place; they do not mean an endless
	// or an instantly finished match.
	const FMatchSecondsCase MatchSecondsCases[] = {
		{"Zero", TEXT("-QIRNMatchSeconds=0"), 600.0f},
		{"Negative", TEXT("-QIRNMatchSeconds=-5"), 600.0f},
		{"Thirty", TEXT("-QIRNMatchSeconds=30"), 30.0f},
	};

	class ListenMatchSeconds : public ListenTest, public ::testing::WithParamInterface<FMatchSecondsCase>
	{
	protected:
		// GetParam() can be used this early because GoogleTest sets the parameter before it
		// constructs the fixture.
		ListenMatchSeconds() : ListenTest(GetParam().CommandLine) {}
	};
}

TEST_P(ListenMatchSeconds, OnlyAPositiveMatchLengthReplacesTheTimeLimitInAnyMode)
{
	// Co-op on purpose: the PvP limit is set from the command line whatever mode is hosted.
	Host(TEXT("coop"));
	EXPECT_FLOAT_EQ(State()->PvPTimeLimit, GetParam().Limit);
}

INSTANTIATE_TEST_SUITE_P(Cases, ListenMatchSeconds, ::testing::ValuesIn(MatchSecondsCases),
	[](const ::testing::TestParamInfo<FMatchSecondsCase>& Info) { return std::string(Info.param.Name); });
