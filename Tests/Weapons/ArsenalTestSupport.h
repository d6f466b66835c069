/*
 * Provides the fixture weapon tests run on: it puts a test soldier in the player's place, loads
 * the rules and connects the hooks of the weapon set to lambdas that append to the fixture's
 * arrays. A test fills TargetList, advances time with Run and then reads those arrays. The random
 * generator has a fixed seed and Run uses a constant step, so results repeat. The hooks and the
 * rules pointer refer to the fixture itself, which therefore has to live as long as the weapon
 * set.
 */
#pragma once

// A weapon set carried by a stand-in soldier in a test map, with a small rules file and every hook
// recorded.
#include "Audio/AudioLog.h"
#include "CoreMinimal.h"
#include "Engine/World.h"
#include "GameFramework/Pawn.h"
#include "GameFramework/PlayerController.h"
#include "Misc/FileHelper.h"
#include "QIRNArsenal.h"
#include "QIRNRulesData.h"
#include "ScopedTempDir.h"
#include "StdStringConversion.h"
#include "Sound/SoundWave.h"
#include "UObject/AssetRegistry.h"
#include "TestPrinting.h"
#include "WeaponTestPawn.h"
#include "WorldHarness.h"

#include <gtest/gtest.h>

// The arguments of one Hit call. SetUp fills it by position, so the fields must stay in the order
// of the hook's parameters; the same goes for FNadeReport.
struct FHitReport
{
	FQIRNAimTarget Target;
	float Damage = 0.0f;
	bool bHeadshot = false;
	FString Weapon;
	FVector Point;
	bool bSplash = false;
	FString Extra;
};

struct FNadeReport
{
	FVector Origin;
	FVector Velocity;
	FString Kind;
	float Cook = 0.0f;
	int32 Pid = 0;
};

// Times are sixteenths and thirty-seconds of a second, so timers reach 0 exactly.
inline constexpr float Frame = 1.0f / 32.0f;

// GoogleTest makes a new fixture for every test, so the arrays start empty and nothing carries
// over except global state, which SetUp and TearDown reset.
class FArsenalTest : public ::testing::Test
{
protected:
	// Guns with round numbers; "fast" shoots every 4 frames, "pumpgun" every 2.
	static constexpr const char* TestRules = R"({
		"guns": {
			"rifle": {"class": "ar", "fire": "auto", "damage": [30, 20], "range": [20, 40], "head": 1.5, "rpm": 480,
			          "mag": 3, "reserve": 4, "reload": [1.0, 1.5], "spread": [0.04, 0.003], "sprintOut": 0.25,
			          "recoil": {"up": 0.01, "side": 0.005, "recover": 4, "kick": 0.5}},
			"marksman": {"class": "sniper", "fire": "bolt", "damage": [90, 80], "range": [60, 120], "head": 2, "rpm": 60,
			             "mag": 5, "reserve": 10, "reload": [2, 2.5], "spread": [0.05, 0.003]},
			"pumpgun": {"class": "shotgun", "fire": "pump", "damage": [18, 4], "range": [6, 18], "pellets": 8, "rpm": 960,
			            "mag": 8, "reserve": 10, "reload": [0.5, 0.25], "spread": [0.0, 0.0]},
			"sidearm": {"class": "pistol", "fire": "semi", "damage": [26, 18], "range": [15, 30], "head": 2, "rpm": 480,
			            "mag": 12, "reserve": 24, "reload": [1.25, 1.5], "spread": [0.03, 0.002]},
			"magnum": {"class": "pistol", "fire": "semi", "damage": [55, 35], "range": [18, 35], "rpm": 160, "mag": 6, "reserve": 30},
			"launcher": {"class": "launcher", "fire": "semi", "damage": [120, 120], "rpm": 60, "mag": 1, "reserve": 2,
			             "projectile": true, "speed": 20, "fuse": 2.5, "radius": 4, "minDamage": 20, "arm": 2}
		},
		"legacyGun": {"oldrifle": "rifle"},
		"lethals": {"frag": {"count": 2, "speed": 16, "fuse": 3.5, "damage": 150, "radius": 5, "minDamage": 15}, "sticky": {}},
		"tacticals": {"stun": {"count": 1, "speed": 16, "fuse": 1.5, "radius": 7}, "smoke": {}},
		"melee": {"time": 0.5, "range": 2.1, "lunge": 3.2, "damage": 100}
	})";

	// Runs before each test body; if an assertion fails here, the body is skipped, so tests may
	// use Soldier without checking it.
	void SetUp() override
	{
		ASSERT_TRUE(Harness.IsOpen());
		UWorld* World = Harness.World();
		ASSERT_NE(World, nullptr);
		// The player's own pawn stands where the shots start: the soldier takes its place.
		APlayerController* Controller = World->GetFirstPlayerController();
		ASSERT_NE(Controller, nullptr);
		if (APawn* Default = Controller->GetPawn())
		{
			Default->Destroy();
		}
		Soldier = World->SpawnActor<AWeaponTestPawn>(FVector(0, 0, 100), FRotator::ZeroRotator);
		ASSERT_NE(Soldier, nullptr);
		Controller->Possess(Soldier);
		WriteRules(TestRules);
		// The registry is shared by the whole process, so it is emptied first and then knows only
		// the sounds listed here.
		FAssetRegistry::UnregisterAll();
		for (const TCHAR* Sound : {TEXT("SFX_Swap"), TEXT("SFX_Reload"), TEXT("SFX_Shell"), TEXT("SFX_Pump"), TEXT("SFX_Bolt"), TEXT("SFX_DryFire"),
				 TEXT("SFX_Impact"), TEXT("SFX_FleshHit"), TEXT("SFX_Pickup"), TEXT("SFX_Throw"), TEXT("SFX_GrenadePin"), TEXT("SFX_Explosion"),
				 TEXT("SFX_Stun"), TEXT("SFX_Knife"), TEXT("SFX_KnifeHit")})
		{
			// SFX_Swap becomes /Game/QIRN/FPS/Audio/SFX_Swap.SFX_Swap. Started builds the same
			// path, so the two formats must be changed together.
			FAssetRegistry::Register(FString::Printf(TEXT("/Game/QIRN/FPS/Audio/%s.%s"), Sound, Sound), USoundWave::StaticClass());
		}
		FAudioLog::Clear();

		Arsenal.Owner = Soldier;
		// Points at the fixture's member. WriteRules assigns into that same object, so the pointer
		// stays good when a test loads other rules.
		Arsenal.Rules = &Rules;
		Arsenal.Random.seed(7);
		// Returns a copy of the list as it is at the time of the call, so a test can move or
		// remove targets between frames.
		Arsenal.Targets = [this] { return TargetList; };
		Arsenal.Fire = [this](const FString& Gun, const FVector&, const FVector&, bool) { Fired.Add(Gun); };
		Arsenal.Hit = [this](const FQIRNAimTarget& Target, float Damage, bool bHead, const FString& Weapon, const FVector& Point, bool bSplash,
						  const FString& Extra) { Hits.Add(FHitReport{Target, Damage, bHead, Weapon, Point, bSplash, Extra}); };
		Arsenal.Nade = [this](const FVector& Origin, const FVector& Velocity, const FString& Kind, float Cook, int32 Pid)
		{ Nades.Add(FNadeReport{Origin, Velocity, Kind, Cook, Pid}); };
		// Records kind and id as one string, so kind frag with id 3 reads "frag 3". The point goes
		// to BoomPoints at the same index; Stuns and StunPids, and Splashes and SplashKinds, are
		// paired the same way.
		Arsenal.Boom = [this](const FVector& Point, const FString& Kind, int32 Pid) { Booms.Add(FString::Printf(TEXT("%s %d"), *Kind, Pid)); BoomPoints.Add(Point); };
		Arsenal.Stun = [this](const TArray<int32>& Ids, int32 Pid) { Stuns.Add(Ids); StunPids.Add(Pid); };
		Arsenal.SelfSplash = [this](float Damage, const FString& Kind) { Splashes.Add(Damage); SplashKinds.Add(Kind); };
	}

	void TearDown() override
	{
		FAssetRegistry::UnregisterAll();
	}

	// Writes a rules file of the test's own and makes it the rules the weapon set reads.
	void WriteRules(const char* Text)
	{
		const FString Path = RulesFolder / TEXT("rules.json");
		ASSERT_TRUE(FFileHelper::SaveStringToFile(FromUtf8(Text), *Path));
		// Replaces the contents in place. Each call overwrites the one file in the temporary
		// folder, so the latest text wins.
		Rules = FQIRNRulesData(Path);
	}

	static FQIRNLoadout MakeLoadout(const TCHAR* Primary, const TCHAR* Secondary, TArray<FString> Perks = {})
	{
		FQIRNLoadout Loadout;
		Loadout.Primary = Primary;
		Loadout.Secondary = Secondary;
		Loadout.Perks = MoveTemp(Perks);
		return Loadout;
	}

	// Frames of the weapon set standing still, fire as given.
	void Run(int32 Frames, bool bHeld = false, bool bPressed = false, float Aim = 0.0f)
	{
		for (int32 Index = 0; Index < Frames; ++Index)
		{
			// The trigger counts as held in all the frames but as pressed only in the first, like
			// one real pull. The rifle's 480 rounds a minute is one shot each 0.125 seconds, or 4
			// of these frames.
			Arsenal.Tick(Frame, bHeld, bPressed && Index == 0, Aim, false, false, false, false);
		}
	}

	// Counts the starts of a sound since SetUp or the test last cleared the log.
	static int32 Started(const TCHAR* Sound)
	{
		return FAudioLog::GetStarted(FString::Printf(TEXT("/Game/QIRN/FPS/Audio/%s.%s"), Sound, Sound)).Num();
	}

	// Refers to the slot in use at the time of the call. Ask again after a weapon swap, and only
	// once the weapon set has its slots.
	const FQIRNWeaponSlot& Slot() const { return Arsenal.Slots[Arsenal.CurrentSlot]; }

	// Members are destroyed in reverse order, so the weapon set goes before the rules it points
	// to, and the world goes last.
	FWorldHarness Harness{{{TEXT("L_Test"), FWorldHarness::SimpleMap()}}};
	FScopedTempDir RulesFolder;
	FQIRNRulesData Rules{FString()};
	AWeaponTestPawn* Soldier = nullptr;
	FQIRNArsenal Arsenal;
	TArray<FQIRNAimTarget> TargetList;
	TArray<FString> Fired;
	TArray<FHitReport> Hits;
	TArray<FNadeReport> Nades;
	TArray<FString> Booms;
	TArray<FVector> BoomPoints;
	TArray<TArray<int32>> Stuns;
	TArray<int32> StunPids;
	TArray<float> Splashes;
	TArray<FString> SplashKinds;
};
