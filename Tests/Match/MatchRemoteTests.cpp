#include "MatchFixture.h"

#include "Camera/CameraComponent.h"
#include "Components/BoxComponent.h"
#include "Components/SkeletalMeshComponent.h"
#include "Engine/SkeletalMesh.h"
#include "EngineUtils.h"
#include "QIRNFxActor.h"
#include "QIRNGadget.h"
#include "QIRNGun.h"
#include "QIRNRules.h"
#include "QIRNPuppet.h"
#include "QIRNSoldier.h"
#include "QIRNTour.h"

namespace
{
	// The room welcomes (this player 1 on team 0, bots 100 and 101 on team 1) and sends no
	// snapshots: the test's snapshots, stamped with the match's own server time so that the clock
	// stays, are the whole remote world.
	class MatchRemoteTest : public MatchTest
	{
	protected:
		void SetUp() override
		{
			MatchTest::SetUp();
			ASSERT_TRUE(EnterQuietRoomAlive()) << "the room's spawn";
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

		// The effects of that kind standing in the world.
		TArray<AQIRNFxActor*> Effects(EQIRNFxKind Kind) const
		{
			TArray<AQIRNFxActor*> Found;
			for (TActorIterator<AQIRNFxActor> It(Game->World()); It; ++It)
			{
				if (It->Kind == static_cast<uint8>(Kind))
				{
					Found.Add(*It);
				}
			}
			return Found;
		}

		void ClearShots()
		{
			for (TActorIterator<AQIRNFxActor> It(Game->World()); It; ++It)
			{
				It->Destroy();
			}
			FAudioLog::Clear();
			Match->LastShotMs.Empty();
			Match->LastEnemyShotMs.Empty();
		}

		// The far end of a tracer shot from From at least 5 m away: its beam starts 150 cm along and
		// the actor stands halfway along the beam.
		static FVector TracerEnd(const AQIRNFxActor& Tracer, const FVector& From)
		{
			return Tracer.GetActorLocation() * 2.0 - From - Tracer.GetActorTransform().GetUnitAxis(EAxis::Z) * 150.0;
		}

		// How far Point lies off the tracer's line.
		static double OffTracer(const AQIRNFxActor& Tracer, const FVector& Point)
		{
			return FVector::CrossProduct(Point - Tracer.GetActorLocation(), Tracer.GetActorTransform().GetUnitAxis(EAxis::Z)).Size();
		}

		// The gun sounds started since the log was cleared.
		static TArray<FAudioLogEntry> GunSounds()
		{
			TArray<FAudioLogEntry> Found;
			for (const FAudioLogEntry& Entry : FAudioLog::GetEntries())
			{
				if (Entry.AssetPath.Contains(TEXT("_Fire")))
				{
					Found.Add(Entry);
				}
			}
			return Found;
		}

		// A block that stops visibility traces, HalfSize on each side of Centre.
		void PlaceWall(const FVector& Centre, const FVector& HalfSize)
		{
			AActor* Wall = Game->World()->SpawnActor<AActor>(AActor::StaticClass(), Centre, FRotator::ZeroRotator);
			ASSERT_NE(Wall, nullptr);
			UBoxComponent* Box = NewObject<UBoxComponent>(Wall, UBoxComponent::StaticClass(), TEXT("Box"));
			Wall->SetRootComponent(Box);
			Box->RegisterComponent();
			Box->SetBoxExtent(HalfSize);
			Box->SetCollisionProfileName(FName(TEXT("BlockAllDynamic")));
			Box->SetWorldLocation(Centre);
		}

		static USkeletalMesh* Body(const TCHAR* Name)
		{
			return LoadObject<USkeletalMesh>(nullptr, *FString::Printf(TEXT("/Game/QIRN/V150/Chars/SK_WEB_%s.SK_WEB_%s"), Name, Name));
		}
	};
}

// Puppets follow their sampled rows: place, facing, team, gun, health and stances; this player's
// row sets the match's health and never makes a body.
TEST_F(MatchRemoteTest, PuppetsFollowTheirRows)
{
	// crouch 4 | air 2 | sprint 4096; weapon 2 of the gun keys; team 0.
	ASSERT_TRUE(Snap(R"("p":[[100,0,1,0,2,0.5,6.0,4102,2,55,0],[101,0,0,0,0,0,0,0,-1,100],[1,0,0,0,0,0,0,0,0,40]])"));
	const FQIRNRemotePlayer* Bot = Match->FindPlayer(100);
	ASSERT_NE(Bot, nullptr);
	AQIRNPuppet* Puppet = Bot->Puppet.Get();
	ASSERT_NE(Puppet, nullptr);
	EXPECT_TRUE(Bot->bHasSample);
	EXPECT_EQ(Bot->Position, FVector(100, 200, 0));
	EXPECT_FLOAT_EQ(Bot->Yaw, 0.5f);
	EXPECT_NEAR(Bot->AimPitch, 6.0f - 2.0f * UE_PI, 1e-5);
	EXPECT_EQ(Bot->Team, 0);
	EXPECT_FLOAT_EQ(Bot->Hp, 55.0f);
	EXPECT_EQ(Bot->Weapon, TEXT("viper"));
	EXPECT_TRUE(Puppet->bCrouched);
	EXPECT_TRUE(Puppet->bInAir);
	EXPECT_FALSE(Puppet->bAiming);
	EXPECT_EQ(Puppet->GunKind, QIRNRules::GetGunKind(TEXT("viper")));
	EXPECT_NEAR(Puppet->GetActorLocation().X, 100.0, 1e-3);
	EXPECT_NEAR(Puppet->GetActorLocation().Y, 200.0, 1e-3);
	EXPECT_EQ(Match->FindPlayer(101)->Weapon, TEXT("sidearm"));
	EXPECT_FLOAT_EQ(Match->Hp, 40.0f);
	EXPECT_EQ(Match->FindPlayer(1)->Puppet.Get(), nullptr);

	// A "dmg" newer than the snapshots keeps its health.
	ASSERT_TRUE(Deliver({R"({"t":"dmg","id":1,"hp":25})"}));
	Game->Tick(3, 0.01f);
	EXPECT_FLOAT_EQ(Match->Hp, 25.0f);
}

// A puppet falls 0.8 s after its player's state turns dead, and a state flipping back sooner
// plays no death.
TEST_F(MatchRemoteTest, DeathFollowsAfterEightTenthsOfASecond)
{
	ASSERT_TRUE(Snap(R"("p":[[100,0,0,0,0,0,0,8,0,0]])"));
	AQIRNPuppet* Puppet = Match->FindPlayer(100)->Puppet.Get();
	ASSERT_NE(Puppet, nullptr);
	EXPECT_FALSE(Match->FindPlayer(100)->bAlive);
	Game->Tick(60, 0.01f);
	EXPECT_FALSE(Puppet->bDead) << "0.6 s";
	ASSERT_TRUE(Snap(R"("p":[[100,0,0,0,0,0,0,0,0,100]])"));
	Game->Tick(100, 0.01f);
	EXPECT_FALSE(Puppet->bDead) << "alive again before the delay";
	ASSERT_TRUE(Snap(R"("p":[[100,0,0,0,0,0,0,8,0,0]])"));
	Game->Tick(79, 0.01f);
	EXPECT_FALSE(Puppet->bDead);
	Game->Tick(3, 0.01f);
	EXPECT_TRUE(Puppet->bDead);
}

// Intruder bots: the body by kind, death once at state 6, sinking after 10 s dead, and gone with
// the first snapshot that lacks them.
TEST_F(MatchRemoteTest, BotsComeDieSinkAndGo)
{
	ASSERT_TRUE(Snap(R"("e":[[7,5,1,0,2,0,3,0],[8,-1,0,0,0,0,0,0]])"));
	ASSERT_TRUE(Match->Enemies.Contains(7) && Match->Enemies.Contains(8));
	AQIRNPuppet* Heavy = Match->Enemies[7].Puppet.Get();
	AQIRNPuppet* Pistol = Match->Enemies[8].Puppet.Get();
	ASSERT_NE(Heavy, nullptr);
	ASSERT_NE(Pistol, nullptr);
	EXPECT_EQ(Match->Enemies[7].Model, TEXT("heavy"));
	EXPECT_EQ(Heavy->Body->GetSkeletalMeshAsset(), Body(TEXT("RaiderHeavy")));
	EXPECT_EQ(Heavy->GunKind, TEXT("rifle"));
	EXPECT_TRUE(Heavy->bAiming);
	EXPECT_EQ(Pistol->GunKind, TEXT("pistol"));
	EXPECT_FALSE(Pistol->bAiming);
	EXPECT_NEAR(Heavy->GetActorLocation().X, 100.0, 1e-3);

	ASSERT_TRUE(Snap(R"("e":[[7,5,1,0,2,0,6,0],[8,-1,0,0,0,0,0,0]])"));
	EXPECT_TRUE(Heavy->bDead);
	EXPECT_TRUE(Match->Enemies[7].bDead);
	const double StandZ = Heavy->GetActorLocation().Z;
	Game->Tick(100, 0.1f);
	const float Dead = Heavy->DeathTime;
	ASSERT_GT(Dead, 10.0f);
	EXPECT_NEAR(Heavy->GetActorLocation().Z, StandZ - (Dead - 10.0f) * 60.0f, 1.0);

	const TWeakObjectPtr<AQIRNPuppet> Gone = Heavy;
	ASSERT_TRUE(Snap(R"("e":[[8,-1,0,0,0,0,0,0]])"));
	EXPECT_FALSE(Match->Enemies.Contains(7));
	EXPECT_FALSE(Gone.IsValid());
	EXPECT_TRUE(Match->Enemies.Contains(8));
}

// Drones and sentries: friendly when this player placed them, in co-op, or of this player's team
// in a team mode; decided once; gone when the snapshots lack them.
TEST_F(MatchRemoteTest, EntitiesKeepTheirSideFromCreation)
{
	struct FCase
	{
		const TCHAR* Mode;
		int32 Owner;
		int32 Team;
		bool bFriendly;
	};
	const FCase Cases[] = {
		{TEXT("dm"), 1, 1, true},
		{TEXT("dm"), 5, 0, false},
		{TEXT("coop"), 5, 1, true},
		{TEXT("tdm"), 5, 0, true},
		{TEXT("tdm"), 5, 1, false},
	};
	int32 Id = 30;
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(testing::Message() << TCHAR_TO_UTF8(Case.Mode) << " owner " << Case.Owner << " team " << Case.Team);
		Match->Mode = Case.Mode;
		++Id;
		ASSERT_TRUE(Snap(R"("x":[[)" + std::to_string(Id) + ",1," + std::to_string(Case.Team) + "," + std::to_string(Case.Owner) + ",1,2,3,0,0]]"));
		ASSERT_TRUE(Match->Entities.Contains(Id));
		EXPECT_EQ(Match->Entities[Id].bFriendly, Case.bFriendly);
		EXPECT_TRUE(Match->Entities[Id].Body.IsValid());
		EXPECT_EQ(Match->Entities.Num(), 1) << "the one before went with this snapshot";
	}
	Match->Mode = TEXT("dm");
	Game->Tick(2, 0.01f);
	EXPECT_FALSE(Match->Entities[Id].bFriendly) << "decided when it was made";
}

// The walkthrough hides every puppet, drone and flag marker within one frame, and shows them
// again; "st" carries the hidden bit meanwhile.
TEST_F(MatchRemoteTest, TheWalkthroughHidesTheRemoteWorld)
{
	ASSERT_TRUE(Deliver({R"({"t":"welcome","id":1,"team":0,"flags":[{"key":"A"}],"players":[{"id":100,"team":1,"alive":1}]})"}));
	ASSERT_TRUE(Snap(R"("p":[[100,0,0,0,0,0,0,0,0,100]],"e":[[7,0,0,0,0,0,0,0]],"x":[[31,1,1,5,0,0,0,0,0]])"));
	AQIRNPuppet* Player = Match->FindPlayer(100)->Puppet.Get();
	AQIRNPuppet* Bot = Match->Enemies[7].Puppet.Get();
	AQIRNGadget* Drone = Match->Entities[31].Body.Get();
	AQIRNGadget* Marker = Match->Flags[0].Marker.Get();
	ASSERT_TRUE(Player && Bot && Drone && Marker);
	const auto Hidden = [&] { return std::vector<bool>{Player->IsHidden(), Bot->IsHidden(), Drone->IsHidden(), Marker->IsHidden()}; };
	EXPECT_EQ(Hidden(), std::vector<bool>(4, false));
	QIRNTour::SetActive(true);
	Game->Tick(1, 0.01f);
	EXPECT_TRUE(Match->bHidden);
	EXPECT_EQ(Hidden(), std::vector<bool>(4, true));
	EXPECT_TRUE(Match->GetLocalSoldier()->bHidden);
	QIRNTour::SetActive(false);
	Game->Tick(1, 0.01f);
	EXPECT_EQ(Hidden(), std::vector<bool>(4, false));
}

// The frame's countdowns: a long frame counts 0.1 s; the match time runs only while live and
// not over; the respawn count only while dead.
TEST_F(MatchRemoteTest, CountdownsRunByTheCappedFrame)
{
	Match->TimeLeft = 100.0f;
	Match->StunTimer = 1.0f;
	Match->RespawnTimer = 3.0f;
	Game->Tick(1, 0.5f);
	EXPECT_FLOAT_EQ(Match->TimeLeft, 99.9f);
	EXPECT_FLOAT_EQ(Match->StunTimer, 0.9f);
	EXPECT_FLOAT_EQ(Match->RespawnTimer, 3.0f) << "alive";
	EXPECT_GE(Match->GetLocalSoldier()->StunTime, 0.9f);
	Game->Tick(1, 0.02f);
	EXPECT_FLOAT_EQ(Match->TimeLeft, 99.88f);
	Match->State = TEXT("pregame");
	Match->bAlive = false;
	Game->Tick(1, 0.05f);
	EXPECT_FLOAT_EQ(Match->TimeLeft, 99.88f);
	EXPECT_FLOAT_EQ(Match->RespawnTimer, 2.95f);
	EXPECT_TRUE(Match->GetLocalSoldier()->bPregame);
	EXPECT_FALSE(Match->GetLocalSoldier()->bAlive);
	Match->State = TEXT("live");
	Match->bOver = true;
	Game->Tick(1, 0.05f);
	EXPECT_FLOAT_EQ(Match->TimeLeft, 99.88f);
}

// In a classic mode the rules' pickups lie about; one is taken from 1 m, not from 1.3 m, and
// comes back after 30 s.
TEST_F(MatchRemoteTest, PickupsAreTakenCloseByAndComeBack)
{
	Match->Mode = TEXT("classic");
	Game->Tick(1, 0.01f);
	ASSERT_EQ(Match->Pickups.Num(), 4);
	FQIRNPickup& Longshot = Match->Pickups[0];
	EXPECT_EQ(Longshot.GunId, TEXT("longshot"));
	EXPECT_EQ(Longshot.Position, FVector(1200, -800, 20));
	ASSERT_TRUE(Longshot.Body.IsValid());
	EXPECT_NEAR(Longshot.Body->GetActorLocation().Z, 110.0, 5.01);

	AQIRNSoldier* Soldier = Match->GetLocalSoldier();
	const auto StandAt = [&](double Distance)
	{
		Soldier->TeleportTo(FVector(1200 + Distance, -800, 20), 0.0f);
		Game->Tick(1, 0.01f);
	};
	StandAt(130.0);
	EXPECT_EQ(Longshot.Timer, 0.0f);
	StandAt(100.0);
	EXPECT_FLOAT_EQ(Longshot.Timer, 30.0f);
	Game->Tick(1, 0.01f);
	EXPECT_TRUE(Longshot.Body->IsHidden()) << "from the next frame";
	EXPECT_EQ(Hud()->BannerText, TEXT("PICKED UP ") + QIRNRules::GetWeaponDisplayName(TEXT("longshot")));
	EXPECT_TRUE(Soldier->Arsenal.Slots.ContainsByPredicate([](const FQIRNWeaponSlot& Slot) { return Slot.Id == TEXT("longshot"); }));
	Soldier->TeleportTo(FVector(0, 0, 20), 0.0f);
	Game->Tick(300, 0.1f);
	EXPECT_EQ(Longshot.Timer, 0.0f);
	EXPECT_FALSE(Longshot.Body->IsHidden());
}

// The killcam starts 1.1 s after the death, shows the killer's view of the replayed moment with
// the killer's puppet hidden, and ends when the replay passes 0.8 s after the death.
TEST_F(MatchRemoteTest, TheKillcamPlaysAfterTheDeathAndEnds)
{
	std::vector<std::string> Texts;
	for (int Index = 0; Index < 12; ++Index)
	{
		Texts.push_back(R"({"t":"snap","tm":)" + std::to_string(static_cast<int64_t>(Match->ServerNowMs())) + R"(,"p":[[100,0,3,0,4,0,0,0,0,100],[1,0,0,0,0,0,0,0,0,100]]})");
	}
	ASSERT_TRUE(Deliver(Texts));
	ASSERT_TRUE(Deliver({R"({"t":"kill","killer":100,"victim":1})"}));
	ASSERT_TRUE(Match->bKillcamPending);
	AQIRNSoldier* Soldier = Match->GetLocalSoldier();
	AQIRNPuppet* Killer = Match->FindPlayer(100)->Puppet.Get();
	ASSERT_NE(Killer, nullptr);
	Clock.Advance(1.0);
	Game->Tick(1, 0.01f);
	EXPECT_FALSE(Match->bKillcamPlaying) << "1.0 s after the death";
	Clock.Advance(0.2);
	Game->Tick(1, 0.01f);
	ASSERT_TRUE(Match->bKillcamPlaying);
	EXPECT_TRUE(Hud()->bKillcam);
	EXPECT_TRUE(Soldier->bExternalView);
	EXPECT_TRUE(Soldier->ExternalViewLocation.Equals(FVector(300, 400, 162), 1e-3));
	Game->Tick(1, 0.01f);
	EXPECT_TRUE(Killer->IsHidden()) << "the killer's own body would block its view";
	Clock.Advance(5.2);
	Game->Tick(1, 0.01f);
	EXPECT_TRUE(Match->bKillcamPlaying) << "5.2 s of the 5.3 s replay";
	Clock.Advance(0.2);
	Game->Tick(1, 0.01f);
	EXPECT_FALSE(Match->bKillcamPending);
	EXPECT_FALSE(Soldier->bExternalView);
	EXPECT_FALSE(Hud()->bKillcam);
}

// Killstreak events: the feed line of someone else's call, sweeps and blackouts for this player's
// side only, strike rings lasting from 0.3 s to at most 30 s, drones going down.
TEST_F(MatchRemoteTest, KillstreakEventsReachThisPlayersSide)
{
	ASSERT_NE(Hud(), nullptr);
	const FString Line = TEXT("Bot 1 called in a ") + QIRNRules::GetStreakName(TEXT("sweep"));
	ASSERT_TRUE(Deliver({R"({"t":"streakused","id":100,"k":"sweep"})"}));
	ASSERT_GT(Hud()->Feed.Num(), 0);
	EXPECT_EQ(Hud()->Feed.Last().Text, Line);
	EXPECT_EQ(Hud()->Feed.Last().Tag, TEXT("enemy"));
	ASSERT_TRUE(Deliver({R"({"t":"streakused","id":1,"k":"drone"})", R"({"t":"streakused","id":404,"k":"drone"})"}));
	EXPECT_EQ(Hud()->Feed.Last().Text, Line);

	struct FCase
	{
		const char* Mode;
		const char* Text;
		double Sweep;
		double Lights;
	};
	const FCase Cases[] = {
		{"tdm", R"({"t":"sweep","team":0,"owner":7,"until":5000})", 5000, 0},
		{"tdm", R"({"t":"sweep","team":1,"owner":1,"until":6000})", 5000, 0},
		{"dm", R"({"t":"sweep","team":1,"owner":1,"until":7000})", 7000, 0},
		{"dm", R"({"t":"lights","owner":1,"until":9000})", 7000, 0},
		{"dm", R"({"t":"lights","owner":100,"until":9000})", 0, 9000},
		{"tdm", R"({"t":"sweep","team":0,"until":8000})", 8000, 9000},
		{"tdm", R"({"t":"lights","team":1,"until":9500})", 8000, 9000},
		{"tdm", R"({"t":"lights","team":0,"until":9900})", 0, 9900},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Text);
		Match->Mode = FromUtf8(Case.Mode);
		ASSERT_TRUE(Deliver({Case.Text}));
		EXPECT_EQ(Match->SweepUntilMs, Case.Sweep);
		EXPECT_EQ(Match->LightsOutUntilMs, Case.Lights);
	}
	EXPECT_EQ(Hud()->BannerText, TEXT("LIGHTS OUT: YOUR MINIMAP IS DOWN"));

	const int64_t Now = static_cast<int64_t>(Match->ServerNowMs());
	ASSERT_TRUE(Deliver({R"({"t":"strike","at":)" + std::to_string(Now - 500) + R"(,"p":[1,0,1]})",
		R"({"t":"strike","at":)" + std::to_string(Now + 2000) + "}", R"({"t":"strike","at":)" + std::to_string(Now + 3600000) + "}"}));
	ASSERT_EQ(Match->StrikeMarkers.Num(), 3);
	EXPECT_FLOAT_EQ(Match->StrikeMarkers[0].Delay, 0.3f);
	EXPECT_NEAR(Match->StrikeMarkers[1].Delay, 2.0f, 0.01f);
	EXPECT_FLOAT_EQ(Match->StrikeMarkers[2].Delay, 30.0f);
	const TWeakObjectPtr<AQIRNGadget> Short = Match->StrikeMarkers[0].Ring;
	Game->Tick(4, 0.1f);
	EXPECT_FALSE(Short.IsValid());
	EXPECT_EQ(Match->StrikeMarkers.Num(), 2);

	ASSERT_TRUE(Snap(R"("x":[[31,1,1,5,0,0,0,0,0]])"));
	const TWeakObjectPtr<AQIRNGadget> Drone = Match->Entities[31].Body;
	ASSERT_TRUE(Deliver({R"({"t":"xdead","id":404})", R"({"t":"xdead","id":31})"}));
	EXPECT_FALSE(Drone.IsValid());
	// The snapshots that still hold it bring a new body.
	ASSERT_TRUE(Match->Entities.Contains(31));
	EXPECT_TRUE(Match->Entities[31].Body.IsValid());
}

// A flag changing hands: the banner says whose it is now; a neutral flag is never this side's,
// also while this player has no team; an index past the flags changes nothing.
TEST_F(MatchRemoteTest, FlagsChangingHandsAreAnnounced)
{
	ASSERT_TRUE(Deliver({R"({"t":"welcome","id":1,"team":0,"flags":[{"key":"A","name":"Atrium"},{"key":"B","name":"Bridge"}]})"}));
	ASSERT_EQ(Match->Flags.Num(), 2);
	ASSERT_TRUE(Deliver({R"({"t":"flag","i":1,"owner":0})"}));
	EXPECT_EQ(Match->Flags[1].Owner, 0);
	EXPECT_EQ(Hud()->BannerText, TEXT("WE HAVE B \u00B7 Bridge"));
	EXPECT_EQ(Hud()->BannerTag, TEXT("ally"));
	ASSERT_TRUE(Deliver({R"({"t":"flag","i":2,"owner":1})"}));
	EXPECT_EQ(Hud()->BannerText, TEXT("WE HAVE B \u00B7 Bridge"));
	Match->MyTeam = -1;
	ASSERT_TRUE(Deliver({R"({"t":"flag","i":0})"}));
	EXPECT_EQ(Match->Flags[0].Owner, -1);
	EXPECT_EQ(Hud()->BannerText, TEXT("WE LOST A \u00B7 Atrium"));
	EXPECT_EQ(Hud()->BannerTag, TEXT("enemy"));
}

// Other players' projectiles fly here with the room's pid and never with a negative cooked
// time; the room's explosion sets them off; this player's own are left alone.
TEST_F(MatchRemoteTest, OtherPlayersProjectilesFlyAndGoOff)
{
	FQIRNArsenal& Arsenal = Match->GetLocalSoldier()->Arsenal;
	Arsenal.Projectiles.Empty();
	ASSERT_TRUE(Deliver({R"({"t":"nade","id":1,"o":[0,2,0],"n":"frag"})", R"({"t":"nade","id":100,"o":[0,2,0],"v":[1,0,0],"n":"frag","ft":-50,"pid":7})",
		R"({"t":"nade","id":101,"o":[5,2,0]})"}));
	ASSERT_EQ(Arsenal.Projectiles.Num(), 2);
	EXPECT_EQ(Arsenal.Projectiles[0].OwnerId, 100);
	EXPECT_EQ(Arsenal.Projectiles[0].Pid, 7);
	EXPECT_EQ(Arsenal.Projectiles[0].Kind, TEXT("frag"));
	EXPECT_FALSE(Arsenal.Projectiles[0].bLocal);
	EXPECT_GE(Arsenal.Projectiles[0].Elapsed, 0.0f);
	EXPECT_LT(Arsenal.Projectiles[0].Elapsed, 1.0f);
	EXPECT_EQ(Arsenal.Projectiles[1].Kind, TEXT("gl"));
	ASSERT_TRUE(Deliver({R"({"t":"boom","id":1,"n":"frag","p":[0,2,0],"pid":7})"}));
	EXPECT_EQ(Arsenal.Projectiles.Num(), 2) << "this player's own booms went off here already";
	ASSERT_TRUE(Deliver({R"({"t":"boom","id":100,"n":"frag","p":[0,2,0],"pid":7})"}));
	ASSERT_EQ(Arsenal.Projectiles.Num(), 1);
	EXPECT_EQ(Arsenal.Projectiles[0].OwnerId, 101);
}

// Another player's relayed shot: a tracer from the shooter's puppet muzzle to what the room's ray
// strikes or to 150 m along it, a flash unless quiet, sparks where it struck, the gun heard at the
// muzzle and a minimap ping unless quiet; nothing for this player's own shot, a stranger's, or
// while the walkthrough hides the match. High above the level, where only the test's wall stands.
TEST_F(MatchRemoteTest, OtherPlayersShotsShowFromTheirMuzzle)
{
	ASSERT_TRUE(Snap(R"("p":[[100,1,0,300,0,0,0,0,0,100]])"));
	AQIRNPuppet* Shooter = Match->FindPlayer(100)->Puppet.Get();
	ASSERT_NE(Shooter, nullptr);
	PlaceWall(FVector(3000, 2000, 30000), FVector(50, 200, 200));

	struct FCase
	{
		const char* Text;
		bool bHidden;
		bool bTracer;
		FVector End;
		int32 Flashes;
		bool bImpact;
		const TCHAR* Sound;
		bool bPing;
	};
	const FCase Cases[] = {
		{R"({"t":"fire","id":1,"o":[0,300,5],"d":[1,0,0]})", false, false, FVector::ZeroVector, 0, false, nullptr, false},
		{R"({"t":"fire","id":404,"o":[0,300,5],"d":[1,0,0]})", false, false, FVector::ZeroVector, 0, false, nullptr, false},
		{R"({"t":"fire","id":100,"o":[0,300,5],"d":[1,0,0],"w":"warden"})", false, true, FVector(15000, 500, 30000), 1, false, TEXT("Rifle_Fire"), true},
		{R"({"t":"fire","id":100,"o":[0,300,5],"d":[1,0,0],"w":"warden","q":true})", false, true, FVector(15000, 500, 30000), 0, false, TEXT("Suppressed_Fire"), false},
		{R"({"t":"fire","id":100,"o":[0,300,20],"d":[3,0,0],"w":"sidearm"})", false, true, FVector(2950, 2000, 30000), 1, true, TEXT("Pistol_Fire"), true},
		{R"({"t":"fire","id":100,"o":[0,300,5],"d":[1,0,0]})", true, false, FVector::ZeroVector, 0, false, nullptr, false},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Text);
		QIRNTour::SetActive(Case.bHidden);
		Game->Tick(1, 0.0f);
		ClearShots();
		ASSERT_TRUE(Deliver({Case.Text}));
		const FVector Muzzle = Shooter->GetMuzzleLocation();
		const TArray<AQIRNFxActor*> Tracers = Effects(EQIRNFxKind::Tracer);
		ASSERT_EQ(Tracers.Num(), Case.bTracer ? 1 : 0);
		if (Case.bTracer)
		{
			EXPECT_TRUE(TracerEnd(*Tracers[0], Muzzle).Equals(Case.End, 0.01)) << Utf8(*TracerEnd(*Tracers[0], Muzzle).ToString());
			EXPECT_LT(OffTracer(*Tracers[0], Muzzle), 0.01) << "drawn from the puppet's muzzle, not from the room's origin";
		}
		const TArray<AQIRNFxActor*> Flashes = Effects(EQIRNFxKind::MuzzleFlash);
		ASSERT_EQ(Flashes.Num(), Case.Flashes);
		if (Case.Flashes > 0)
		{
			EXPECT_TRUE(Flashes[0]->GetActorLocation().Equals(Muzzle, 0.01));
		}
		const TArray<AQIRNFxActor*> Impacts = Effects(EQIRNFxKind::Impact);
		ASSERT_EQ(Impacts.Num(), Case.bImpact ? 1 : 0);
		if (Case.bImpact)
		{
			EXPECT_TRUE(Impacts[0]->GetActorLocation().Equals(FVector(2948, 2000, 30000), 0.01)) << "2 cm off the wall's face";
		}
		const TArray<FAudioLogEntry> Sounds = GunSounds();
		ASSERT_EQ(Sounds.Num(), Case.Sound ? 1 : 0);
		if (Case.Sound)
		{
			EXPECT_TRUE(Sounds[0].AssetPath.Contains(Case.Sound)) << Utf8(*Sounds[0].AssetPath);
			EXPECT_FALSE(Sounds[0].b2D);
			EXPECT_TRUE(Sounds[0].Location.Equals(Muzzle, 0.01));
		}
		EXPECT_EQ(Match->LastShotMs.Contains(100), Case.bPing);
		if (Case.bPing)
		{
			EXPECT_EQ(Match->LastShotMs[100], Match->ServerNowMs());
		}
	}
}

// Shots of bot players, intruders and drones: a hit on this player ends 40 cm below its eyes; a
// miss at a puppet in the open ends in a box around its chest; a shot with no target flies 20 m
// ahead; a miss that strikes a wall sparks there, a hit does not. Intruders sound their gun by
// model and ping the minimap even while the walkthrough hides the match; bot players ping only
// while shown; drones never.
TEST_F(MatchRemoteTest, BotAndDroneShotsAimByTheirTarget)
{
	ASSERT_TRUE(Snap(R"("p":[[100,1,0,300,0,0,0,0,0,100],[101,1,30,300,0,0,0,0,0,100]],"e":[[7,5,0,300,10,0,0,0],[8,-1,0,300,-10,0,0,0]])"));
	AQIRNPuppet* Bot = Match->FindPlayer(100)->Puppet.Get();
	AQIRNPuppet* Other = Match->FindPlayer(101)->Puppet.Get();
	ASSERT_TRUE(Match->Enemies.Contains(7) && Match->Enemies.Contains(8));
	AQIRNPuppet* Heavy = Match->Enemies[7].Puppet.Get();
	AQIRNPuppet* Pistol = Match->Enemies[8].Puppet.Get();
	ASSERT_TRUE(Bot && Other && Heavy && Pistol);
	AQIRNSoldier* Soldier = Match->GetLocalSoldier();
	ASSERT_NE(Soldier, nullptr);
	Soldier->SetActorLocation(FVector(0, -3000, 30000));
	// Across the pistol intruder's line of fire only.
	PlaceWall(FVector(1000, -1000, 30000), FVector(50, 200, 400));

	enum class EAim
	{
		Eyes,
		Chest,
		Ahead,
		Wall,
	};
	struct FCase
	{
		const char* Text;
		bool bHidden;
		AQIRNPuppet* Shooter;
		EAim Aim;
		bool bImpact;
		const TCHAR* Sound;
		int32 Ping;
		int32 EnemyPing;
	};
	const FCase Cases[] = {
		{R"({"t":"bfire","id":100,"tg":1,"hit":true,"w":"warden"})", false, Bot, EAim::Eyes, false, TEXT("Rifle_Fire"), 100, 0},
		{R"({"t":"bfire","id":100,"tg":101,"w":"sidearm"})", false, Bot, EAim::Chest, false, TEXT("Pistol_Fire"), 100, 0},
		{R"({"t":"bfire","id":100})", false, Bot, EAim::Ahead, false, TEXT("Rifle_Fire"), 100, 0},
		{R"({"t":"efire","id":7,"target":404})", false, Heavy, EAim::Ahead, false, TEXT("Rifle_Fire"), 0, 7},
		{R"({"t":"efire","id":8})", false, Pistol, EAim::Wall, true, TEXT("Pistol_Fire"), 0, 8},
		{R"({"t":"efire","id":8,"hit":true})", false, Pistol, EAim::Wall, false, TEXT("Pistol_Fire"), 0, 8},
		{R"({"t":"xfire","o":[0,300,-60],"tg":1,"hit":true})", false, nullptr, EAim::Eyes, false, nullptr, 0, 0},
		{R"({"t":"efire","id":7,"target":1})", true, nullptr, EAim::Eyes, false, nullptr, 0, 7},
		{R"({"t":"bfire","id":100,"tg":1})", true, nullptr, EAim::Eyes, false, nullptr, 0, 0},
		{R"({"t":"efire","id":99})", false, nullptr, EAim::Eyes, false, nullptr, 0, 0},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Text);
		QIRNTour::SetActive(Case.bHidden);
		Game->Tick(1, 0.0f);
		ClearShots();
		ASSERT_TRUE(Deliver({Case.Text}));
		const bool bDrone = FString(UTF8_TO_TCHAR(Case.Text)).Contains(TEXT("xfire"));
		const TArray<AQIRNFxActor*> Tracers = Effects(EQIRNFxKind::Tracer);
		ASSERT_EQ(Tracers.Num(), (Case.Shooter || bDrone) ? 1 : 0);
		if (!Tracers.IsEmpty())
		{
			const FVector From = bDrone ? FVector(0, -6000, 30000) : Case.Shooter->GetMuzzleLocation();
			const FVector End = TracerEnd(*Tracers[0], From);
			EXPECT_LT(OffTracer(*Tracers[0], From), 0.01) << "from the muzzle";
			const FVector Chest = Other->GetActorLocation() + FVector(0, 0, 130);
			switch (Case.Aim)
			{
			case EAim::Eyes:
				EXPECT_TRUE(End.Equals(Soldier->Camera->GetComponentLocation() - FVector(0, 0, 40), 0.01)) << Utf8(*End.ToString());
				break;
			case EAim::Chest:
				EXPECT_LE(FMath::Abs(End.X - Chest.X), 100.0);
				EXPECT_LE(FMath::Abs(End.Y - Chest.Y), 100.0);
				EXPECT_GE(End.Z - Chest.Z, -30.0);
				EXPECT_LE(End.Z - Chest.Z, 70.0);
				break;
			case EAim::Ahead:
				EXPECT_TRUE(End.Equals(From + FVector(2000, 0, 0), 0.01)) << Utf8(*End.ToString());
				break;
			case EAim::Wall:
				EXPECT_NEAR(End.X, 950.0, 0.01);
				break;
			}
			ASSERT_EQ(Effects(EQIRNFxKind::MuzzleFlash).Num(), 1);
			EXPECT_TRUE(Effects(EQIRNFxKind::MuzzleFlash)[0]->GetActorLocation().Equals(From, 0.01));
		}
		EXPECT_EQ(Effects(EQIRNFxKind::Impact).Num(), Case.bImpact ? 1 : 0);
		const TArray<FAudioLogEntry> Sounds = GunSounds();
		if (Case.Sound)
		{
			ASSERT_EQ(Sounds.Num(), 1);
			EXPECT_TRUE(Sounds[0].AssetPath.Contains(Case.Sound)) << Utf8(*Sounds[0].AssetPath);
		}
		else if (!bDrone)
		{
			EXPECT_TRUE(Sounds.IsEmpty());
		}
		EXPECT_EQ(Match->LastShotMs.Num(), Case.Ping ? 1 : 0);
		EXPECT_EQ(Match->LastShotMs.Contains(Case.Ping), Case.Ping != 0);
		EXPECT_EQ(Match->LastEnemyShotMs.Num(), Case.EnemyPing ? 1 : 0);
		EXPECT_EQ(Match->LastEnemyShotMs.Contains(Case.EnemyPing), Case.EnemyPing != 0);
	}
}

// A puppet knows its player's room id. A hit on an intruder bot flashes its puppet, a hit the room
// reports on another player flashes that player's, each for 0.3 s counted down by the poses; a hit
// sent on a player waits for the room, and the own damage flashes nothing.
TEST_F(MatchRemoteTest, HitsFlashThePuppetForThreeTenthsOfASecond)
{
	ASSERT_TRUE(Deliver({R"({"t":"join","p":{"id":2,"name":"Ada","team":1,"alive":1}})"}));
	ASSERT_TRUE(Snap(R"("p":[[2,0,0,0,0,0,0,0,0,100]],"e":[[7,5,1,0,2,0,3,0]])"));
	AQIRNPuppet* Ada = Match->FindPlayer(2)->Puppet.Get();
	AQIRNPuppet* Bot = Match->Enemies.Contains(7) ? Match->Enemies[7].Puppet.Get() : nullptr;
	ASSERT_NE(Ada, nullptr);
	ASSERT_NE(Bot, nullptr);
	EXPECT_EQ(Ada->RoomId, 2);
	EXPECT_EQ(Bot->RoomId, -1);

	FQIRNAimTarget Aimed;
	Aimed.Id = 2;
	Aimed.Kind = 0;
	Match->SendHit(Aimed, 20.0f, false, TEXT("warden"), FVector::ZeroVector, false, FString());
	EXPECT_EQ(Ada->HitFlash, 0.0f);
	Aimed.Id = 7;
	Aimed.Kind = 1;
	Match->SendHit(Aimed, 20.0f, false, TEXT("warden"), FVector::ZeroVector, false, FString());
	EXPECT_EQ(Bot->HitFlash, 0.3f);
	ASSERT_TRUE(Deliver({R"({"t":"dmg","id":2,"hp":60})", R"({"t":"dmg","id":1,"hp":90})"}));
	EXPECT_EQ(Ada->HitFlash, 0.3f);

	Game->Tick(1, 0.1f);
	EXPECT_FLOAT_EQ(Ada->HitFlash, 0.2f);
	EXPECT_FLOAT_EQ(Bot->HitFlash, 0.2f);
	Game->Tick(4, 0.1f);
	EXPECT_EQ(Ada->HitFlash, 0.0f);
	EXPECT_EQ(Bot->HitFlash, 0.0f);
}
