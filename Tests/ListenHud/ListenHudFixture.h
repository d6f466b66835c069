#pragma once

// A standalone listen-mode game for the HUD suites: the template pawn as a script class with its
// health, weapon slot and aiming flag, weapons with rounds and a magazine, the template's HUD
// widgets, and the HUD the per-world set-up puts on screen. Frames run on request with a chosen
// frame time.
#include "Blueprint/UserWidget.h"
#include "Components/TextBlock.h"
#include "CoreMinimal.h"
#include "Engine/World.h"
#include "GameFramework/Character.h"
#include "GameFramework/GameModeBase.h"
#include "GameFramework/PlayerController.h"
#include "QIRNGameState.h"
#include "QIRNHudWidget.h"
#include "QIRNLoadingCover.h"
#include "QIRNPlayerState.h"
#include "ScriptMembers.h"
#include "TestPrinting.h"
#include "UObject/ScriptClass.h"
#include "UObject/UObjectIterator.h"
#include "WorldHarness.h"

#include <gtest/gtest.h>

namespace HudContent
{
	// The player's pawn: "Current HP" and "Max HP" (doubles, 100), "Current Weapon", "bAiming".
	inline UClass* Shooter()
	{
		static UClass* Class = FScriptClassBuilder(TEXT("/Game/Tests/ListenHud/BP_HudShooter"), TEXT("BP_HudShooter_C"), ACharacter::StaticClass())
								   .AddProperty<double>(TEXT("Current HP"), 100.0)
								   .AddProperty<double>(TEXT("Max HP"), 100.0)
								   .AddProperty<TObjectPtr<UObject>>(TEXT("Current Weapon"), nullptr, {AActor::StaticClass()})
								   .AddProperty<bool>(TEXT("bAiming"), false)
								   .Build();
		return Class;
	}

	// A pawn of the template without any of its members.
	inline UClass* BareShooter()
	{
		static UClass* Class = FScriptClassBuilder(TEXT("/Game/Tests/ListenHud/BP_HudBare"), TEXT("BP_HudBare_C"), ACharacter::StaticClass()).Build();
		return Class;
	}

	// A pawn with 40 of "Current HP" and no maximum.
	inline UClass* NoMaxShooter()
	{
		static UClass* Class = FScriptClassBuilder(TEXT("/Game/Tests/ListenHud/BP_HudNoMax"), TEXT("BP_HudNoMax_C"), ACharacter::StaticClass())
								   .AddProperty<double>(TEXT("Current HP"), 40.0)
								   .Build();
		return Class;
	}

	// A weapon class of the name with "Current Bullets" and "MagSize" (int32, 30), either left out.
	inline UClass* Weapon(const TCHAR* Name, bool bBullets = true, bool bMagazine = true)
	{
		FScriptClassBuilder Builder(*FString::Printf(TEXT("/Game/Tests/ListenHud/%s"), Name), *FString::Printf(TEXT("%s_C"), Name), AActor::StaticClass());
		if (bBullets)
		{
			Builder.AddProperty<int32>(TEXT("Current Bullets"), 30);
		}
		if (bMagazine)
		{
			Builder.AddProperty<int32>(TEXT("MagSize"), 30);
		}
		return Builder.Build();
	}

	inline UClass* Rifle()
	{
		static UClass* Class = Weapon(TEXT("BP_HudWeapon_Rifle"));
		return Class;
	}

	// A template widget class of the name with the template HUD's "MenuOpen" flag.
	inline UClass* TemplateWidget(const TCHAR* Name)
	{
		return FScriptClassBuilder(*FString::Printf(TEXT("/Game/Tests/ListenHud/%s"), Name), *FString::Printf(TEXT("%s_C"), Name), UUserWidget::StaticClass())
			.AddProperty<bool>(TEXT("MenuOpen"), false)
			.Build();
	}

	inline UClass* GameMode()
	{
		static UClass* Class = FScriptClassBuilder(TEXT("/Game/Tests/ListenHud/BP_HudMode"), TEXT("BP_HudMode_C"), AGameModeBase::StaticClass())
								   .OnConstruct([](UObject* Object) {
									   AGameModeBase* Mode = Cast<AGameModeBase>(Object);
									   Mode->GameStateClass = AQIRNGameState::StaticClass();
									   Mode->PlayerStateClass = AQIRNPlayerState::StaticClass();
									   Mode->DefaultPawnClass = Shooter();
								   })
								   .Build();
		return Class;
	}

	inline const TCHAR* const GameMap = TEXT(R"({"gameMode": "/Game/Tests/ListenHud/BP_HudMode.BP_HudMode_C",
		"playerStarts": [{"location": [0, 0, 100], "rotation": [0, 0, 0]}],
		"collision": [{"name": "Floor", "center": [0, 0, -20], "extent": [2000, 2000, 20]}]})");
}

// The colours the HUD shows, written out.
namespace HudColors
{
	inline const FLinearColor Accent(0.9131f, 0.5210f, 0.0953f, 1.0f);
	inline const FLinearColor Text(0.8550f, 0.8714f, 0.9047f, 1.0f);
	inline const FLinearColor Muted(0.3663f, 0.3968f, 0.4678f, 1.0f);
	inline const FLinearColor Bad(1.0f, 0.1559f, 0.1274f, 1.0f);
	inline const FLinearColor Healthy(0.8388f, 0.8714f, 0.9047f, 1.0f);
}

namespace HudContent
{
	// Every class, made before the game starts.
	inline FWorldHarness::FOptions GameOptions()
	{
		FWorldHarness::FOptions Options;
		Options.BeforeInit = [] {
			for (UClass* Class : {Shooter(), BareShooter(), NoMaxShooter(), Rifle(), GameMode()})
			{
				EXPECT_NE(Class, nullptr);
			}
		};
		return Options;
	}
}

inline FString TextOf(const UTextBlock* Block) { return Block ? Block->GetText().ToString() : FString(TEXT("<none>")); }
inline FLinearColor ColorOf(const UTextBlock* Block) { return Block ? Block->GetColorAndOpacity().GetSpecifiedColor() : FLinearColor::Transparent; }

// The HUD of the world's player that is on screen; null when there is none or more than one.
inline UQIRNHudWidget* HudOf(const UWorld* World)
{
	UQIRNHudWidget* Found = nullptr;
	int32 Count = 0;
	for (TObjectIterator<UQIRNHudWidget> It; It; ++It)
	{
		if (It->IsInViewport() && It->GetWorld() == World)
		{
			Found = *It;
			++Count;
		}
	}
	return Count == 1 ? Found : nullptr;
}

class ListenHudTest : public ::testing::Test
{
protected:
	// A co-op game on a game map (a test sets the game state's mode for deathmatch).
	ListenHudTest() : Harness({{TEXT("L_HudGame"), HudContent::GameMap}}, TEXT("L_HudGame"), FString(), HudContent::GameOptions()) {}

	void SetUp() override
	{
		ASSERT_TRUE(Harness.IsOpen());
		Frame();
		ASSERT_NE(Hud(), nullptr);
		ASSERT_NE(State(), nullptr);
		ASSERT_NE(Me(), nullptr);
		ASSERT_NE(Pawn(), nullptr);
	}

	void Frame(float DeltaSeconds = 0.1f, int32 Count = 1) { Harness.Tick(Count, DeltaSeconds); }

	UWorld* World() const { return Harness.World(); }
	APlayerController* Player() const { return World()->GetFirstPlayerController(); }
	APawn* Pawn() const { return Player()->GetPawn(); }
	AQIRNGameState* State() const { return World()->GetGameState<AQIRNGameState>(); }
	AQIRNPlayerState* Me() const { return Cast<AQIRNPlayerState>(Player()->PlayerState); }
	UQIRNHudWidget* Hud() const { return HudOf(World()); }

	void SetHealth(double Hp, double MaxHp = 100.0)
	{
		SetMember<double>(Pawn(), TEXT("Current HP"), Hp);
		SetMember<double>(Pawn(), TEXT("Max HP"), MaxHp);
	}

	// A weapon of the class in the pawn's "Current Weapon", with its rounds and magazine where it
	// has them.
	AActor* Arm(UClass* WeaponClass, int32 Bullets, int32 Magazine)
	{
		AActor* Weapon = World()->SpawnActor<AActor>(WeaponClass, FVector::ZeroVector, FRotator::ZeroRotator);
		EXPECT_NE(Weapon, nullptr);
		if (int32* Rounds = FindMember<int32>(Weapon, TEXT("Current Bullets")))
		{
			*Rounds = Bullets;
		}
		if (int32* Size = FindMember<int32>(Weapon, TEXT("MagSize")))
		{
			*Size = Magazine;
		}
		SetMember<TObjectPtr<UObject>>(Pawn(), TEXT("Current Weapon"), TObjectPtr<UObject>(Weapon));
		return Weapon;
	}

	// Another player of this game, with a pawn; no machine drives it.
	APlayerController* AddPlayer(const FString& Name)
	{
		APlayerController* Other = World()->SpawnActor<APlayerController>(APlayerController::StaticClass(), FVector::ZeroVector, FRotator::ZeroRotator);
		Other->PlayerState->SetPlayerName(Name);
		Other->Possess(World()->SpawnActor<APawn>(HudContent::Shooter(), FVector(300.0, 0.0, 100.0), FRotator::ZeroRotator));
		return Other;
	}

	FWorldHarness Harness;
};
