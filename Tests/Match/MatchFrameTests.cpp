#include "MatchFixture.h"

#include "Components/CapsuleComponent.h"
#include "GameFramework/PlayerController.h"
#include "GameFramework/PlayerInput.h"
#include "JsonTestHelpers.h"
#include "QIRNPuppet.h"
#include "QIRNSoldier.h"
#include "QIRNTour.h"
#include "Sound/SoundAttenuation.h"

namespace
{
	// This player 1 on team 0 with bots 100 and 101 of team 1, alive, in a room that sends no
	// snapshots of its own.
	class MatchFrameTest : public MatchTest
	{
	protected:
		void SetUp() override
		{
			MatchTest::SetUp();
			ASSERT_TRUE(EnterQuietRoomAlive()) << "the room's spawn";
			Soldier = Match->GetLocalSoldier();
			ASSERT_NE(Soldier, nullptr);
			Controller = Game->World()->GetFirstPlayerController();
			ASSERT_NE(Controller, nullptr);
			ASSERT_NE(Controller->PlayerInput, nullptr);
		}

		void TearDown() override
		{
			QIRNTour::SetActive(false);
			MatchTest::TearDown();
		}

		// One snapshot of these rows at the match's server time.
		bool Snap(const std::string& Rows)
		{
			return Deliver({R"({"t":"snap","tm":)" + std::to_string(static_cast<int64_t>(Match->ServerNowMs())) + "," + Rows + "}"});
		}

		// Holds the keys down for one frame, then lets them go for another.
		void Press(const std::vector<FKey>& Keys)
		{
			for (const FKey& Key : Keys)
			{
				Controller->PlayerInput->PressKey(Key);
			}
			Game->Tick(1, 0.01f);
			for (const FKey& Key : Keys)
			{
				Controller->PlayerInput->ReleaseKey(Key);
			}
			Game->Tick(1, 0.01f);
		}

		// Waits until the room has a "cook" sent now, so that every message sent before it has
		// arrived too.
		bool Flush()
		{
			Match->SendCook();
			const size_t Cooks = ++CooksSent;
			return RunUntil([this, Cooks] { return CountOf("cook") == Cooks; }, 0.0f);
		}

		// The "k" of every "streak" the room has received.
		std::vector<std::string> StreaksCalled() const
		{
			std::vector<std::string> Called;
			for (const std::string& Text : Room->ClientTexts("streak"))
			{
				Called.push_back(Utf8(*ParseObjectUtf8(Text)->GetStringField(TEXT("k"))));
			}
			return Called;
		}

		AQIRNSoldier* Soldier = nullptr;
		APlayerController* Controller = nullptr;
		size_t CooksSent = 0;
	};
}

// A paused world still handles the room's messages each frame and leaves on an error, but runs
// no countdown, sends no state or ping and applies no walkthrough; the match clock jumps over
// the pause once it ends.
TEST_F(MatchFrameTest, PausedFramesHandleMessagesButRunNoTimer)
{
	ASSERT_TRUE(Deliver({R"({"t":"stunned","time":2})"}));
	Match->State = TEXT("live");
	Match->TimeLeft = 100.0f;
	Game->Tick(1, 0.01f);
	const float ClockBefore = Match->MatchClock;
	ASSERT_TRUE(Flush());
	const size_t States = CountOf("st");
	const size_t Pings = CountOf("ping");

	ASSERT_TRUE(Controller->SetPause(true));
	ASSERT_TRUE(Game->World()->IsPaused());
	QIRNTour::SetActive(true);
	Clock.Advance(5.0);
	Game->Tick(300, 0.01f);
	ASSERT_TRUE(Deliver({R"({"t":"stunned","time":1.5})", R"({"t":"score","time":80})"}));
	Match->State = TEXT("live");
	Game->Tick(10, 0.01f);
	EXPECT_FLOAT_EQ(Match->StunTimer, 1.5f) << "handled, not counted down";
	EXPECT_FLOAT_EQ(Match->TimeLeft, 80.0f);
	EXPECT_FLOAT_EQ(Match->MatchClock, ClockBefore);
	EXPECT_FALSE(Match->bHidden);
	ASSERT_TRUE(Flush());
	EXPECT_EQ(CountOf("st"), States);
	EXPECT_EQ(CountOf("ping"), Pings) << "3 s of paused frames";

	ASSERT_TRUE(Controller->SetPause(false));
	Game->Tick(1, 0.5f);
	EXPECT_FLOAT_EQ(Match->StunTimer, 1.4f) << "a capped frame";
	EXPECT_FLOAT_EQ(Match->TimeLeft, 79.9f);
	EXPECT_NEAR(Match->MatchClock, ClockBefore + 5.0f, 1e-3);
	EXPECT_TRUE(Match->bHidden);
	ASSERT_TRUE(Flush());
	EXPECT_EQ(CountOf("st"), States + 1);

	ASSERT_TRUE(Controller->SetPause(true));
	Room->SendLater(R"({"t":"err","msg":"Room closed"})", StandInRoom::FDuration(0));
	ASSERT_TRUE(RunUntil([this] { return MapName() == TEXT("L_QIRN_Menu"); }));
	EXPECT_EQ(Online->GetNotice(), TEXT("Room closed"));
}

// A living soldier whose feet drop below -3000 cm is put back at the rules' start marker
// ("pos" [0, 0.1, 0], "yaw" 0) on the floor beneath it; one above that line or a dead one is
// left where it is.
TEST_F(MatchFrameTest, AFallOutOfTheLevelEndsAtTheStartMarker)
{
	struct FCase
	{
		double FootZ;
		bool bAlive;
		bool bRescued;
	};
	const FCase Cases[] = {
		{-3100.0, true, true},
		{-2990.0, true, false},
		{-3100.0, false, false},
	};
	const double HalfHeight = Soldier->GetCapsuleComponent()->GetScaledCapsuleHalfHeight();
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(testing::Message() << "feet at " << Case.FootZ << (Case.bAlive ? " alive" : " dead"));
		Match->bAlive = Case.bAlive;
		Soldier->SetActorLocationAndRotation(FVector(500.0, 300.0, Case.FootZ + HalfHeight), FRotator(0.0, 90.0, 0.0));
		Soldier->Yaw = FMath::DegreesToRadians(90.0f);
		Game->Tick(1, 0.01f);
		const FVector Feet = Soldier->GetFootLocation();
		if (Case.bRescued)
		{
			EXPECT_NEAR(Feet.X, 0.0, 1e-3);
			EXPECT_NEAR(Feet.Y, 0.0, 1e-3);
			EXPECT_NEAR(Feet.Z, 3.0, 1e-3) << "3 cm above the floor that a trace finds below the marker";
			EXPECT_NEAR(Soldier->GetActorRotation().Yaw, 0.0, 1e-3);
			EXPECT_FLOAT_EQ(Soldier->Yaw, 0.0f);
		}
		else
		{
			EXPECT_NEAR(Feet.X, 500.0, 1e-3);
			EXPECT_NEAR(Feet.Y, 300.0, 1e-3);
			EXPECT_LT(Feet.Z, Case.FootZ + 1.0);
			EXPECT_FLOAT_EQ(Soldier->Yaw, FMath::DegreesToRadians(90.0f));
		}
	}
}

// The killstreak keys: the first of "streak1".."streak3" pressed calls in the chosen streak of
// its slot when it is ready; a key past the chosen streaks falls back to the D-pad's "streak",
// which calls in the first ready streak. Nothing while dead, after the match, before it starts,
// or in a mode without streaks.
TEST_F(MatchFrameTest, KillstreakKeysCallInTheirStreak)
{
	const TArray<FString> Three = {TEXT("sweep"), TEXT("drone"), TEXT("nightstrike")};
	const TArray<FString> One = {TEXT("sweep")};
	struct FCase
	{
		const char* Name;
		TArray<FString> Chosen;
		TArray<FString> Ready;
		std::vector<FKey> Keys;
		const TCHAR* State;
		const TCHAR* Mode;
		bool bAlive;
		bool bOver;
		std::vector<std::string> Called;
	};
	const FCase Cases[] = {
		{"second slot", Three, {TEXT("drone")}, {EKeys::Five}, TEXT("live"), TEXT("tdm"), true, false, {"drone"}},
		{"third slot", Three, {TEXT("nightstrike"), TEXT("drone")}, {EKeys::Six}, TEXT("live"), TEXT("tdm"), true, false, {"nightstrike"}},
		{"the first slot key wins", Three, {TEXT("drone")}, {EKeys::Six, EKeys::Five}, TEXT("live"), TEXT("tdm"), true, false, {"drone"}},
		{"a slot not ready, no fall-back", Three, {TEXT("drone")}, {EKeys::Four, EKeys::Gamepad_DPad_Right}, TEXT("live"), TEXT("tdm"), true, false, {}},
		{"past the chosen, with the D-pad", One, {TEXT("drone"), TEXT("sweep")}, {EKeys::Five, EKeys::Gamepad_DPad_Right}, TEXT("live"), TEXT("tdm"), true,
			false, {"drone"}},
		{"past the chosen, alone", One, {TEXT("drone")}, {EKeys::Five}, TEXT("live"), TEXT("tdm"), true, false, {}},
		{"the D-pad", Three, {TEXT("sweep")}, {EKeys::Gamepad_DPad_Right}, TEXT("live"), TEXT("tdm"), true, false, {"sweep"}},
		{"the D-pad, nothing ready", Three, {}, {EKeys::Gamepad_DPad_Right}, TEXT("live"), TEXT("tdm"), true, false, {}},
		{"dead", Three, {TEXT("drone")}, {EKeys::Five}, TEXT("live"), TEXT("tdm"), false, false, {}},
		{"over", Three, {TEXT("drone")}, {EKeys::Five}, TEXT("live"), TEXT("tdm"), true, true, {}},
		{"pregame", Three, {TEXT("drone")}, {EKeys::Gamepad_DPad_Right}, TEXT("Pregame"), TEXT("tdm"), true, false, {}},
		{"a mode without streaks", Three, {TEXT("drone")}, {EKeys::Five}, TEXT("live"), TEXT("classic"), true, false, {}},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		Match->Streaks = Case.Chosen;
		Match->ReadyStreaks = Case.Ready;
		Match->State = Case.State;
		Match->Mode = Case.Mode;
		Match->bAlive = Case.bAlive;
		Match->bOver = Case.bOver;
		ASSERT_TRUE(Flush());
		const size_t Before = StreaksCalled().size();
		Press(Case.Keys);
		ASSERT_TRUE(Flush());
		const std::vector<std::string> Called = StreaksCalled();
		EXPECT_EQ(std::vector<std::string>(Called.begin() + static_cast<std::ptrdiff_t>(Before), Called.end()), Case.Called);
	}
}

// Every relayed shot of a bot is heard once where it was fired, from 0.85 of the volume, with the
// far attenuation and the pitch of its gun: a drone's as the "viper" (an SMG, heard as the rifle
// sound, pitched 1.12), an intruder's by its model, a bot player's by its "w" ("warden" without).
TEST_F(MatchFrameTest, BotShotsSoundTheirGunWhereTheyWereFired)
{
	ASSERT_TRUE(Snap(R"("p":[[100,1,0,0,6,0,0,0,0,100]],"e":[[7,1,6,0,0,0,0,0],[8,0,-6,0,0,0,0,0]])"));
	AQIRNPuppet* Bot = Match->FindPlayer(100)->Puppet.Get();
	ASSERT_TRUE(Match->Enemies.Contains(7) && Match->Enemies.Contains(8));
	AQIRNPuppet* Rifle = Match->Enemies[7].Puppet.Get();
	AQIRNPuppet* Pistol = Match->Enemies[8].Puppet.Get();
	ASSERT_TRUE(Bot && Rifle && Pistol);

	struct FCase
	{
		const char* Text;
		AQIRNPuppet* Shooter;
		const TCHAR* Sound;
		float Pitch;
	};
	const FCase Cases[] = {
		{R"({"t":"xfire","o":[2,3,4],"tg":1,"hit":true})", nullptr, TEXT("SFX_Rifle_Fire"), 1.12f},
		{R"({"t":"xfire","o":[2,3,4]})", nullptr, TEXT("SFX_Rifle_Fire"), 1.12f},
		{R"({"t":"efire","id":7,"target":1})", Rifle, TEXT("SFX_Rifle_Fire"), 1.0f},
		{R"({"t":"efire","id":8,"target":100,"hit":true})", Pistol, TEXT("SFX_Pistol_Fire"), 1.0f},
		{R"({"t":"bfire","id":100,"tg":1,"w":"magnum"})", Bot, TEXT("SFX_Pistol_Fire"), 0.78f},
		{R"({"t":"bfire","id":100,"tg":1})", Bot, TEXT("SFX_Rifle_Fire"), 1.0f},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Text);
		FAudioLog::Clear();
		ASSERT_TRUE(Deliver({Case.Text}));
		TArray<FAudioLogEntry> Shots;
		for (const FAudioLogEntry& Entry : FAudioLog::GetEntries())
		{
			if (Entry.Event == EAudioLogEvent::Started && Entry.AssetPath.Contains(TEXT("_Fire")))
			{
				Shots.Add(Entry);
			}
		}
		ASSERT_EQ(Shots.Num(), 1);
		// One of the sound's variants.
		EXPECT_TRUE(Shots[0].AssetPath.StartsWith(FString::Printf(TEXT("/Game/QIRN/FPS/Audio/%s_0"), Case.Sound))) << Utf8(*Shots[0].AssetPath);
		EXPECT_FALSE(Shots[0].b2D);
		const FVector From = Case.Shooter ? Case.Shooter->GetMuzzleLocation() : FVector(200, 400, 300);
		EXPECT_TRUE(Shots[0].Location.Equals(From, 0.01)) << Utf8(*Shots[0].Location.ToString());
		EXPECT_FLOAT_EQ(Shots[0].Volume, 0.85f);
		EXPECT_GE(Shots[0].Pitch, Case.Pitch * 0.97f);
		EXPECT_LE(Shots[0].Pitch, Case.Pitch * 1.03f);
		ASSERT_TRUE(Shots[0].Attenuation.IsValid());
		EXPECT_FLOAT_EQ(Shots[0].Attenuation->Attenuation.FalloffDistance, 9000.0f);
	}
}
