/*
 * Gives each tour test a running game and the classes to fill it with. SetUp starts the harness on
 * L_Test, then builds and records the script classes; a test spawns actors, components and widgets
 * from them through the helpers, and TearDown ends the game before unregistering the classes. The
 * helpers reach the world and player through Game, so they work only between SetUp and TearDown.
 */
#pragma once

// A standalone game on a test map with one of each kind of thing the walkthrough hides, freezes or
// leaves alone, made from script classes named as the content names them.
#include "Blueprint/UserWidget.h"
#include "Components/DecalComponent.h"
#include "Components/SkeletalMeshComponent.h"
#include "Components/StaticMeshComponent.h"
#include "Engine/World.h"
#include "GameFramework/Character.h"
#include "GameFramework/PlayerController.h"
#include "GameFramework/WorldSettings.h"
#include "Particles/ParticleSystemComponent.h"
#include "QIRNTour.h"
#include "ScriptMembers.h"
#include "StdStringConversion.h"
#include "TestPrinting.h"
#include "UObject/ScriptClass.h"
#include "WorldHarness.h"

#include <gtest/gtest.h>

class TourTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		const FString Map = FWorldHarness::SimpleMap();
		// All three maps have the same content and differ only in name; L_Test opens first because
		// it is the harness's default.
		Game = MakeUnique<FWorldHarness>(TMap<FString, FString>{{TEXT("L_Test"), Map}, {TEXT("L_Other"), Map}, {TEXT("L_QIRN_Menu"), Map}});
		// A failure here leaves SetUp at once and skips the test body, but TearDown still runs,
		// with Classes empty.
		ASSERT_TRUE(Game->IsOpen());
		CharacterClass = Make(TEXT("BP_TourCharacter_C"), ACharacter::StaticClass(), [this](FScriptClassBuilder& Builder) {
			Builder.AddProperty<bool>(TEXT("bAiming"), false);
			// The script function captures the fixture, so calls on any instance of the class add
			// to the same AimReleases.
			Builder.AddFunction(TEXT("OnAimReleased"), [this](UObject*, void*) { ++AimReleases; });
		});
		RifleClass = Make(TEXT("BP_ShooterWeapon_Rifle_C"), AActor::StaticClass());
		ProjectileClass = Make(TEXT("BP_FirstPersonProjectile_C"), AActor::StaticClass());
		ExplosionClass = Make(TEXT("BP_explosion_C"), AActor::StaticClass());
		BenchClass = Make(TEXT("BP_Bench_C"), AActor::StaticClass());
		HudClass = Make(TEXT("WBP_QIRN_HUD_C"), UUserWidget::StaticClass(), [](FScriptClassBuilder& Builder) { Builder.AddProperty<bool>(TEXT("MenuOpen"), true); });
		PanelClass = Make(TEXT("WBP_Panel_C"), UUserWidget::StaticClass());
		ASSERT_NE(Player(), nullptr);
	}

	void TearDown() override
	{
		// The world and its instances must go before their classes are unregistered.
		Game.Reset();
		for (UClass* Class : Classes)
		{
			FScriptClassBuilder::Unregister(Class);
		}
	}

	// Builds a class under /Game/Tests/, such as /Game/Tests/BP_Bench_C, and records it for
	// TearDown. Members, when given, adds properties and functions before the class is built.
	UClass* Make(const TCHAR* Name, UClass* Super, TFunction<void(FScriptClassBuilder&)> Members = nullptr)
	{
		FScriptClassBuilder Builder(*(FString(TEXT("/Game/Tests/")) + Name), Name, Super);
		if (Members)
		{
			Members(Builder);
		}
		UClass* Class = Builder.Build();
		EXPECT_NE(Class, nullptr) << TCHAR_TO_UTF8(Name);
		Classes.Add(Class);
		return Class;
	}

	UWorld* World() const { return Game->World(); }
	APlayerController* Player() const { return World() ? World()->GetFirstPlayerController() : nullptr; }

	AActor* Spawn(UClass* Class, AActor* Owner = nullptr)
	{
		FActorSpawnParameters Parameters;
		Parameters.Owner = Owner;
		// Every actor is spawned at this same point, so a test that needs them apart has to move
		// them.
		const FTransform At(FVector(100.0, 0.0, 100.0));
		AActor* Actor = World()->SpawnActor(Class, &At, Parameters);
		EXPECT_NE(Actor, nullptr);
		return Actor;
	}

	template<typename T>
	T* AddComponent(AActor* Owner, const TCHAR* Name, USceneComponent* Parent)
	{
		T* Component = NewObject<T>(Owner, T::StaticClass(), FName(Name));
		// Attached before registering, since SetupAttachment is meant for components not yet
		// registered; registering then completes the attachment.
		Component->SetupAttachment(Parent);
		Component->RegisterComponent();
		return Component;
	}

	// A component of the world's own effects: owned by nobody, or by the world's settings actor.
	template<typename T>
	T* AddFreeComponent(bool bOwnedBySettings)
	{
		// A component finds its owner through its outer: the settings actor becomes the owner,
		// while a world is no actor and leaves it without one.
		UObject* Outer = bOwnedBySettings ? static_cast<UObject*>(World()->GetWorldSettings()) : static_cast<UObject*>(World());
		T* Component = NewObject<T>(Outer, T::StaticClass());
		// The world is passed explicitly because a component without an owner has no actor to take
		// it from.
		Component->RegisterComponentWithWorld(World());
		return Component;
	}

	UUserWidget* AddWidget(UClass* Class, ESlateVisibility Visibility, bool bInViewport = true)
	{
		UUserWidget* Widget = CreateWidget<UUserWidget>(Player(), Class);
		EXPECT_NE(Widget, nullptr);
		Widget->SetVisibility(Visibility);
		// Without this the widget exists with its visibility set but is not on screen.
		if (bInViewport)
		{
			Widget->AddToViewport(10);
		}
		return Widget;
	}

	// The player's pawn: the content's character with first-person arms holding a visible and a
	// hidden part, and the body mesh casting a shadow.
	ACharacter* PossessCharacter()
	{
		ACharacter* Character = Cast<ACharacter>(Spawn(CharacterClass));
		Arms = AddComponent<USkeletalMeshComponent>(Character, TEXT("FirstPersonMesh"), Character->GetRootComponent());
		ArmsGun = AddComponent<UStaticMeshComponent>(Character, TEXT("Arms Gun"), Arms);
		ArmsFlash = AddComponent<UStaticMeshComponent>(Character, TEXT("Arms Flash"), Arms);
		ArmsFlash->SetHiddenInGame(true);
		// Possessed last, so the arms and their parts are already in place when the controller
		// takes the pawn.
		Player()->Possess(Character);
		return Character;
	}

	TUniquePtr<FWorldHarness> Game;
	TArray<UClass*> Classes;
	UClass* CharacterClass = nullptr;
	UClass* RifleClass = nullptr;
	UClass* ProjectileClass = nullptr;
	UClass* ExplosionClass = nullptr;
	UClass* BenchClass = nullptr;
	UClass* HudClass = nullptr;
	UClass* PanelClass = nullptr;
	// These three stay null until PossessCharacter runs. The character is their outer, so they are
	// not to be used once it is gone; a second call points them at the new character's parts.
	USkeletalMeshComponent* Arms = nullptr;
	UStaticMeshComponent* ArmsGun = nullptr;
	UStaticMeshComponent* ArmsFlash = nullptr;
	// Counts OnAimReleased calls. It starts at zero in each test because the test framework makes
	// a new fixture object for every one.
	int32 AimReleases = 0;
};
