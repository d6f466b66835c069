#pragma once

// The soldier of a match mode game on a small test map, with rules of the test's own and its
// movement sounds registered.
#include "Audio/AudioLog.h"
#include "Camera/PlayerCameraManager.h"
#include "CoreMinimal.h"
#include "Engine/World.h"
#include "GameFramework/CharacterMovementComponent.h"
#include "GameFramework/PlayerController.h"
#include "GameFramework/PlayerInput.h"
#include "HAL/PlatformTime.h"
#include "InputCoreTypes.h"
#include "Misc/FileHelper.h"
#include "Misc/TestClock.h"
#include "QIRNMatchController.h"
#include "QIRNPlayerSettings.h"
#include "QIRNRulesData.h"
#include "QIRNSoldier.h"
#include "ScopedTempDir.h"
#include "Engine/StaticMesh.h"
#include "Sound/SoundWave.h"
#include "StdStringConversion.h"
#include "TestPrinting.h"
#include "UObject/AssetRegistry.h"
#include "WorldHarness.h"

#include <gtest/gtest.h>

// Frames of 1/32 s, so timers and speeds come out in round numbers.
inline constexpr float SoldierFrame = 1.0f / 32.0f;

class FSoldierTest : public ::testing::Test
{
protected:
	// Round movement numbers: walk 4 m/s, sprint 8, ground acceleration 32 m/s per second.
	static constexpr const char* TestRules = R"({
		"move": {"walk": 4, "ads": 2, "crouch": 2, "sprint": 8, "tacSprint": 10, "tacTime": 1, "tacRecharge": 2,
		         "accelGround": 32, "accelAir": 8, "friction": 8, "jump": 4, "slideSpeed": 12, "slideTime": 1,
		         "rollSpeed": 8, "rollTime": 0.5, "diveSpeed": 8, "diveUp": 3, "diveTime": 0.5,
		         "standH": 1.8, "crouchH": 1.2, "eye": 1.6, "crouchDrop": 0.5, "adsFov": 60, "sprintFov": 8},
		"guns": {"sidearm": {"class": "pistol", "ads": 0.25, "adsFov": 45}, "warden": {"class": "ar", "model": "warden"},
		         "ghostgun": {"class": "smg", "model": "ghost"}, "boomer": {"class": "launcher", "model": "ghost"}},
		"modes": {"tdm": {"loadouts": true}, "gun": {"loadouts": false}}
	})";

	// Floor (top at 0) from x -3000 to 3000 and y -1000 to 1000 (its edge at y 1000 is a ledge),
	// a wall whose face is at x 1480, and a low ceiling (underside at 150) over x -1200..-800.
	static FString TestMap()
	{
		return TEXT(R"({
			"playerStarts": [{"location": [0, 0, 100], "rotation": [0, 0, 0], "tag": "First"},
			                 {"location": [500, 500, 100], "rotation": [0, 90, 0], "tag": "Second"}],
			"collision": [{"name": "Floor", "center": [0, 0, -20], "extent": [3000, 1000, 20]},
			              {"name": "Wall", "center": [1500, 0, 200], "extent": [20, 1000, 200]},
			              {"name": "Ceiling", "center": [-1000, 0, 170], "extent": [200, 1000, 20]}]
		})");
	}

	// The first-person gun models: pistol, rifle, launcher and warden have meshes, "ghost" has none.
	static constexpr const char* TestViewmodels = R"({
		"Pistol": {"muzzle": [1, 2]},
		"rifle": {"sight": [0.1, -0.2, 0.05]},
		"warden": {"muzzle": [-0.1, -0.6, -0.07], "sight": [0.1]},
		"ghost": {}
	})";

	static FWorldHarnessOptions GameOptions()
	{
		FWorldHarnessOptions Options;
		Options.ContentFiles.Add(TEXT("QIRN/Data/viewmodels.json"), FromUtf8(TestViewmodels));
		Options.BeforeInit = []
		{
			for (const TCHAR* Model : {TEXT("Pistol"), TEXT("Rifle"), TEXT("Launcher"), TEXT("Warden")})
			{
				FAssetRegistry::Register(FString::Printf(TEXT("/Game/QIRN/V150/FP/SM_FP_%s.SM_FP_%s"), Model, Model), UStaticMesh::StaticClass());
			}
		};
		return Options;
	}

	void SetUp() override
	{
		ASSERT_TRUE(Harness.IsOpen());
		Bind();
		GQIRNSensitivity = 1.0f;
		GQIRNInvertY = false;
		GQIRNFieldOfView = 90.0f;
	}

	// Finds the controller and the soldier of the current world and gives the soldier the test's
	// rules and sounds.
	void Bind()
	{
		Controller = Cast<AQIRNMatchController>(Harness.World()->GetFirstPlayerController());
		ASSERT_NE(Controller, nullptr);
		Soldier = Cast<AQIRNSoldier>(Controller->GetPawn());
		ASSERT_NE(Soldier, nullptr);
		ASSERT_NE(Controller->PlayerInput, nullptr);
		Input = Controller->PlayerInput;
		const FString Path = RulesFolder / TEXT("rules.json");
		ASSERT_TRUE(FFileHelper::SaveStringToFile(FromUtf8(TestRules), *Path));
		Rules = FQIRNRulesData(Path);
		Soldier->Arsenal.Rules = &Rules;
		Soldier->Arsenal.ApplyLoadout(FQIRNLoadout(), false);
		FAssetRegistry::UnregisterAll();
		for (const TCHAR* Sound : {TEXT("SFX_Jump"), TEXT("SFX_Slide"), TEXT("SFX_Roll"), TEXT("SFX_Land"), TEXT("SFX_Step"), TEXT("SFX_Aim"),
				 TEXT("UI_Open"), TEXT("UI_Close"), TEXT("SFX_Throw")})
		{
			FAssetRegistry::Register(FString::Printf(TEXT("/Game/QIRN/FPS/Audio/%s.%s"), Sound, Sound), USoundWave::StaticClass());
		}
		FAudioLog::Clear();
	}

	void TearDown() override
	{
		FAssetRegistry::UnregisterAll();
		GQIRNSensitivity = 1.0f;
		GQIRNInvertY = false;
		GQIRNFieldOfView = 90.0f;
	}

	// Frames of 1/32 s.
	void Run(int32 Frames = 1) { Harness.Tick(Frames, SoldierFrame); }

	// A key pressed for one frame, then released.
	void Tap(const FKey& Key)
	{
		Input->PressKey(Key);
		Run();
		Input->ReleaseKey(Key);
	}

	// Alive on the floor at (X, Y), facing Yaw degrees, settled for a few frames.
	void Place(double X, double Y, float Yaw = 0.0f)
	{
		Soldier->TeleportTo(FVector(X, Y, 0.0), Yaw);
		Run(4);
	}

	static TArray<FAudioLogEntry> Played(const TCHAR* Sound)
	{
		return FAudioLog::GetStarted(FString::Printf(TEXT("/Game/QIRN/FPS/Audio/%s.%s"), Sound, Sound));
	}

	double HorizontalSpeed() const
	{
		const FVector Velocity = Soldier->GetCharacterMovement()->Velocity;
		return FVector(Velocity.X, Velocity.Y, 0.0).Size() / 100.0;
	}

	FTestClock Clock{1000.0};
	FWorldHarness Harness{{{TEXT("L_Test"), TestMap()}}, TEXT("L_Test"), TEXT("GlobalDefaultGameMode=/Script/QIRN_Dornvale.QIRNMatchMode\n"), GameOptions()};
	FScopedTempDir RulesFolder;
	FQIRNRulesData Rules{FString()};
	AQIRNMatchController* Controller = nullptr;
	AQIRNSoldier* Soldier = nullptr;
	UPlayerInput* Input = nullptr;
};
