#pragma once

// The listen-server match in one process: the shooter template's classes as script classes, a
// match map, and a listen server (the harness's first game instance) that players join from game
// instances of their own through the in-process driver. Frames run on request; bots are player
// controllers of the server that no machine drives.
#include "Camera/CameraComponent.h"
#include "Components/SkeletalMeshComponent.h"
#include "Components/SphereComponent.h"
#include "Components/StaticMeshComponent.h"
#include "CoreMinimal.h"
#include "Engine/GameInstance.h"
#include "Engine/NetDriver.h"
#include "Engine/World.h"
#include "EngineUtils.h"
#include "GameFramework/Character.h"
#include "GameFramework/DamageType.h"
#include "GameFramework/GameModeBase.h"
#include "GameFramework/PlayerController.h"
#include "Kismet/GameplayStatics.h"
#include "QIRNGameState.h"
#include "QIRNPlayerState.h"
#include "UObject/ScriptClass.h"
#include "WorldHarness.h"

#include <gtest/gtest.h>

namespace ListenContent
{
	inline const TCHAR* const PistolPath = TEXT("/Game/Variant_Shooter/Blueprints/Pickups/Weapons/BP_ShooterWeapon_Pistol.BP_ShooterWeapon_Pistol_C");
	inline const TCHAR* const RiflePath = TEXT("/Game/Variant_Shooter/Blueprints/Pickups/Weapons/BP_ShooterWeapon_Rifle.BP_ShooterWeapon_Rifle_C");
	inline const TCHAR* const GameModePath = TEXT("/Game/Tests/Listen/BP_ListenMode.BP_ListenMode_C");
	// This path is the package and class name that Spawner passes to its builder, joined by a dot.
	// The other constants pair with their builders in the same way, so a rename has to change both
	// places.
	inline const TCHAR* const SpawnerPath = TEXT("/Game/Tests/Listen/BP_ShooterNPCSpawner.BP_ShooterNPCSpawner_C");
	inline const TCHAR* const PickupPath = TEXT("/Game/Tests/Listen/BP_ShooterPickup.BP_ShooterPickup_C");
	inline const TCHAR* const IntruderPath = TEXT("/Game/Tests/Listen/BP_ShooterNPC.BP_ShooterNPC_C");

	// "AddWeaponClass" calls in order: the pawn and the name of the weapon class it got.
	struct FGiven
	{
		// Weak, so a log entry does not keep a destroyed pawn alive; it then reads as null while
		// the weapon name stays.
		TWeakObjectPtr<AActor> Pawn;
		FString Weapon;
	};
	// A static inside an inline function gives every source file that includes this header the
	// same log.
	inline TArray<FGiven>& Given()
	{
		static TArray<FGiven> Log;
		return Log;
	}

	// Returns a reference into the actor, so tests can set health as well as read it. The actor's
	// class must have a double property of this name, as WithHealth adds; neither the actor nor
	// the lookup is checked.
	inline double& HP(AActor* Actor) { return *Actor->GetClass()->FindPropertyByName(TEXT("Current HP"))->ContainerPtrToValuePtr<double>(Actor); }

	// A character class with a replicated double "Current HP" of 100 that the template's own damage event
	// lowers before the engine's damage delegate fires.
	inline FScriptClassBuilder& WithHealth(FScriptClassBuilder& Builder)
	{
		Builder.AddProperty<double>(TEXT("Current HP"), 100.0, {}, CPF_Edit | CPF_BlueprintVisible | CPF_Net);
		// Parms points at the parameter block, and Damage is read from its very start, so Damage
		// has to stay the first AddParam. Nothing clamps the result: 100 less 30 leaves 70, and 10
		// less 30 leaves -20.
		Builder.AddFunction(TEXT("ReceiveAnyDamage"), [](UObject* Self, void* Parms) { HP(Cast<AActor>(Self)) -= *static_cast<float*>(Parms); })
			.AddParam<float>(TEXT("Damage"))
			.AddParam<TObjectPtr<UObject>>(TEXT("DamageType"), CPF_None, {UDamageType::StaticClass()})
			.AddParam<TObjectPtr<UObject>>(TEXT("InstigatedBy"), CPF_None, {AController::StaticClass()})
			.AddParam<TObjectPtr<UObject>>(TEXT("DamageCauser"), CPF_None, {AActor::StaticClass()});
		return Builder;
	}

	// Makes the actor the component's outer and attaches a scene component only if a root already
	// exists. A class without an inherited root must therefore create its root component first and
	// set it, or the later ones stay unattached.
	template<class T>
	T* AddComponent(AActor* Actor, const TCHAR* Name)
	{
		T* Component = NewObject<T>(Actor, T::StaticClass(), FName(Name));
		if (USceneComponent* Scene = Cast<USceneComponent>(Component); Scene && Actor->GetRootComponent())
		{
			Scene->SetupAttachment(Actor->GetRootComponent());
		}
		return Component;
	}

	// The players' pawn: arms "FirstPersonMesh" (first-person), a first-person and a death camera,
	// and "AddWeaponClass".
	inline UClass* Shooter()
	{
		// Built on the first call and kept, so every caller, the game mode included, gets the same
		// class pointer.
		static UClass* Class = []() {
			FScriptClassBuilder Builder(TEXT("/Game/Tests/Listen/BP_ListenShooter"), TEXT("BP_ListenShooter_C"), ACharacter::StaticClass());
			WithHealth(Builder);
			Builder.AddFunction(TEXT("AddWeaponClass"), [](UObject* Self, void* Parms) {
					   // The weapon class is the only parameter, so it sits at the start of the
					   // block. A null class is still logged, with an empty name.
					   const UClass* Weapon = *static_cast<UClass**>(Parms);
					   Given().Add({Cast<AActor>(Self), Weapon ? Weapon->GetName() : FString()});
				   })
				.AddParam<TSubclassOf<AActor>>(TEXT("Weapon Class"), CPF_None, {AActor::StaticClass()});
			Builder.OnConstruct([](UObject* Object) {
				AActor* Actor = Cast<AActor>(Object);
				AddComponent<USkeletalMeshComponent>(Actor, TEXT("FirstPersonMesh"))->SetFirstPersonPrimitiveType(EFirstPersonPrimitiveType::FirstPerson);
				AddComponent<UCameraComponent>(Actor, TEXT("FirstPersonCamera"))->Activate();
				AddComponent<UCameraComponent>(Actor, TEXT("DeathCamera"));
			});
			return Builder.Build();
		}();
		return Class;
	}

	// A plain character with health and no behaviour of its own; tests find it by this class
	// because it has no C++ type.
	inline UClass* Intruder()
	{
		static UClass* Class = []() {
			FScriptClassBuilder Builder(TEXT("/Game/Tests/Listen/BP_ShooterNPC"), TEXT("BP_ShooterNPC_C"), ACharacter::StaticClass());
			return WithHealth(Builder).Build();
		}();
		return Class;
	}

	inline UClass* Spawner()
	{
		// The class carries only the Spawn Count value and a root. It has no spawning code of its
		// own.
		static UClass* Class = FScriptClassBuilder(TEXT("/Game/Tests/Listen/BP_ShooterNPCSpawner"), TEXT("BP_ShooterNPCSpawner_C"), AActor::StaticClass())
								   .AddProperty<int32>(TEXT("Spawn Count"), 2)
								   .OnConstruct([](UObject* Object) { Cast<AActor>(Object)->SetRootComponent(AddComponent<USceneComponent>(Cast<AActor>(Object), TEXT("Root"))); })
								   .Build();
		return Class;
	}

	// A replicated pickup whose mesh "StaticMesh" is hidden while it is taken; it keeps a second
	// mesh "Base".
	inline UClass* Pickup()
	{
		static UClass* Class = FScriptClassBuilder(TEXT("/Game/Tests/Listen/BP_ShooterPickup"), TEXT("BP_ShooterPickup_C"), AActor::StaticClass())
								   .OnConstruct([](UObject* Object) {
									   AActor* Actor = Cast<AActor>(Object);
									   // StaticMesh has to be made first: it becomes the root, and
									   // Base then attaches to it. Tests cast the root to a static
									   // mesh component in order to hide the pickup.
									   Actor->SetRootComponent(AddComponent<UStaticMeshComponent>(Actor, TEXT("StaticMesh")));
									   AddComponent<UStaticMeshComponent>(Actor, TEXT("Base"));
									   Actor->SetReplicates(true);
								   })
								   .Build();
		if (Class)
		{
			// Sets the flag on the class default object too, so that it agrees with the instances.
			// This runs on every call, where setting the same value again changes nothing.
			Class->GetDefaultObject<AActor>()->SetReplicates(true);
		}
		return Class;
	}

	inline UClass* Projectile()
	{
		static UClass* Class = FScriptClassBuilder(TEXT("/Game/Tests/Listen/BP_ShooterProjectileBase"), TEXT("BP_ShooterProjectileBase_C"), AActor::StaticClass())
								   .OnConstruct([](UObject* Object) {
									   AActor* Actor = Cast<AActor>(Object);
									   // The sphere is the root, so the actor's collision is the
									   // sphere's, which tests read through
									   // GetActorEnableCollision.
									   Actor->SetRootComponent(AddComponent<USphereComponent>(Actor, TEXT("Collision")));
									   Actor->SetReplicates(true);
								   })
								   .Build();
		if (Class)
		{
			Class->GetDefaultObject<AActor>()->SetReplicates(true);
		}
		return Class;
	}

	// A replicated weapon with a first-person mesh "FP_Gun" and a world-space one "TP_Gun".
	inline UClass* WeaponBase()
	{
		static UClass* Class = FScriptClassBuilder(TEXT("/Game/Tests/Listen/BP_ShooterWeaponBase"), TEXT("BP_ShooterWeaponBase_C"), AActor::StaticClass())
								   .OnConstruct([](UObject* Object) {
									   AActor* Actor = Cast<AActor>(Object);
									   // Both guns attach to this root, so a test can tell an
									   // untouched weapon by FP_Gun's parent still being the root.
									   Actor->SetRootComponent(AddComponent<USceneComponent>(Actor, TEXT("Root")));
									   AddComponent<USkeletalMeshComponent>(Actor, TEXT("FP_Gun"))->SetFirstPersonPrimitiveType(EFirstPersonPrimitiveType::FirstPerson);
									   AddComponent<USkeletalMeshComponent>(Actor, TEXT("TP_Gun"));
									   Actor->SetReplicates(true);
								   })
								   .Build();
		if (Class)
		{
			Class->GetDefaultObject<AActor>()->SetReplicates(true);
		}
		return Class;
	}

	// Keeps no static, unlike the other class functions, so each call runs a new builder.
	// Register's own guard limits that to one call per name. The parent is WeaponBase, so both
	// weapons share its meshes and replication.
	inline UClass* Weapon(const TCHAR* Name)
	{
		return FScriptClassBuilder(*FString::Printf(TEXT("/Game/Variant_Shooter/Blueprints/Pickups/Weapons/%s"), Name), *FString::Printf(TEXT("%s_C"), Name), WeaponBase())
			.Build();
	}

	inline UClass* GameMode()
	{
		static UClass* Class = FScriptClassBuilder(TEXT("/Game/Tests/Listen/BP_ListenMode"), TEXT("BP_ListenMode_C"), AGameModeBase::StaticClass())
								   .OnConstruct([](UObject* Object) {
									   AGameModeBase* Mode = Cast<AGameModeBase>(Object);
									   // State and HostPlayer cast to these two types, so a mode
									   // without them would make those helpers return null.
									   Mode->GameStateClass = AQIRNGameState::StaticClass();
									   Mode->PlayerStateClass = AQIRNPlayerState::StaticClass();
									   Mode->DefaultPawnClass = Shooter();
								   })
								   .Build();
		return Class;
	}

	// Every class, made once per process.
	inline void Register()
	{
		// The static's initialiser runs once, so a class that could not be built fails only the
		// test that happens to register first.
		static const bool bMade = [] {
			for (UClass* Class : {Shooter(), Intruder(), Spawner(), Pickup(), Projectile(), WeaponBase(), Weapon(TEXT("BP_ShooterWeapon_Pistol")),
					 Weapon(TEXT("BP_ShooterWeapon_Rifle")), GameMode()})
			{
				EXPECT_NE(Class, nullptr);
			}
			return true;
		}();
		(void)bMade;
	}

	// A floor, walls round a 4000 x 4000 hall, three player starts, two spawners of two intruders
	// each, one intruder and one pickup.
	inline FString MatchMap()
	{
		// The five placeholders are filled in order: mode, spawner, spawner, intruder, pickup.
		// Extents are half sizes: the floor's centre of -20 plus 20 puts its top at 0, and a
		// wall's centre of 2020 less 20 puts its inner face at 2000.
		return FString::Printf(TEXT(R"({
			"gameMode": "%s",
			"playerStarts": [{"location": [0, 0, 100], "rotation": [0, 0, 0]},
			                 {"location": [600, 0, 100], "rotation": [0, 0, 0]},
			                 {"location": [-600, 0, 100], "rotation": [0, 0, 0]}],
			"collision": [{"name": "Floor", "center": [0, 0, -20], "extent": [2000, 2000, 20]},
			              {"name": "WallN", "center": [0, 2020, 300], "extent": [2000, 20, 300]},
			              {"name": "WallS", "center": [0, -2020, 300], "extent": [2000, 20, 300]},
			              {"name": "WallE", "center": [2020, 0, 300], "extent": [20, 2000, 300]},
			              {"name": "WallW", "center": [-2020, 0, 300], "extent": [20, 2000, 300]}],
			"actors": [{"class": "%s", "name": "SpawnerA", "location": [1500, 1500, 0]},
			           {"class": "%s", "name": "SpawnerB", "location": [-1500, -1500, 0]},
			           {"class": "%s", "name": "Lurker", "location": [0, 1500, 100]},
			           {"class": "%s", "name": "Medkit", "location": [0, -1500, 50]}]
		})"),
			GameModePath, SpawnerPath, SpawnerPath, IntruderPath, PickupPath);
	}
}

// Base fixture of the listen tests. googletest makes a new object for each test, so each one gets
// a harness and worlds of its own.
class ListenTest : public ::testing::Test
{
protected:
	// Shared by Host and Join, which must agree on it for a client to find the server.
	static constexpr int32 Port = 7777;

	// Starts on the small L_Menu map so that a test can choose the mode and options before the
	// match begins. The ini text selects the in-process driver that Join connects through.
	explicit ListenTest(const FString& CommandLine = FString(), const FString& Map = ListenContent::MatchMap())
		: Harness(
			  {{TEXT("L_Match"), Map}, {TEXT("L_Menu"), TEXT(R"({"playerStarts": [{"location": [0, 0, 100], "rotation": [0, 0, 0]}]})")}}, TEXT("L_Menu"),
			  TEXT("[/Script/Engine.Engine]\nNetDriverClassName=/Script/Engine.InProcessNetDriver\n"), Options(CommandLine))
	{
	}

	static FWorldHarness::FOptions Options(const FString& CommandLine)
	{
		FWorldHarness::FOptions Options;
		Options.CommandLine = CommandLine;
		// The match map refers to the classes by path, so they have to exist before it loads. The
		// log is cleared here because it would otherwise still hold the previous test's calls.
		Options.BeforeInit = [] {
			ListenContent::Register();
			ListenContent::Given().Reset();
		};
		return Options;
	}

	// Opens the match as a listen server in the mode ("pvp", "coop", or "" for none) with the host
	// named Host; ExtraOptions follow ("?QIRNx=y").
	void Host(const FString& Mode, const FString& ExtraOptions = FString())
	{
		const FString ModeOption = Mode.IsEmpty() ? FString() : TEXT("?mode=") + Mode;
		// With "coop" and "?QIRNx=y" the address becomes
		// L_Match?listen?Port=7777?Name=Host?mode=coop?QIRNx=y. A failed ASSERT leaves only this
		// function, and the calling test goes on.
		ASSERT_TRUE(Harness.OpenMap(FString::Printf(TEXT("L_Match?listen?Port=%d?Name=Host"), Port) + ModeOption + ExtraOptions));
		ASSERT_EQ(Server()->GetNetMode(), NM_ListenServer);
		Harness.Tick(1);
		ASSERT_NE(State(), nullptr);
	}

	// A player joining from a machine of its own as Name; its login's frames run.
	UGameInstance* Join(const FString& Name)
	{
		UGameInstance* Client = Harness.AddGameInstance();
		EXPECT_TRUE(Harness.Browse(Client, FString::Printf(TEXT("127.0.0.1:%d?Name="), Port) + Name));
		// Waits at most 100 frames for the game state, the controller, its player state and its
		// pawn. The order of the conditions guards each dereference. When the frames run out the
		// client is returned anyway, so callers check what they need.
		for (int32 Frame = 0; Frame < 100 && !(Client->GetWorld() && ClientState(Client) && Client->GetWorld()->GetFirstPlayerController() &&
												  Client->GetWorld()->GetFirstPlayerController()->PlayerState && Client->GetWorld()->GetFirstPlayerController()->GetPawn());
			 ++Frame)
		{
			Harness.Tick(1);
		}
		Harness.Tick(4);
		return Client;
	}

	// A player of the server that no machine drives, with a pawn at the location.
	APlayerController* AddBot(const FString& Name, const FVector& Location)
	{
		APlayerController* Bot = Server()->SpawnActor<APlayerController>(APlayerController::StaticClass(), FVector::ZeroVector, FRotator::ZeroRotator);
		// Sets the name directly, without the server's decision on wanted names that a joining
		// player goes through.
		Bot->PlayerState->SetPlayerName(Name);
		Bot->Possess(Server()->SpawnActor<APawn>(ListenContent::Shooter(), Location, FRotator::ZeroRotator));
		return Bot;
	}

	// Asks the harness each time, because opening a map replaces the world; a pointer kept from
	// before Host would be the menu's.
	UWorld* Server() const { return Harness.World(); }
	AQIRNGameState* State() const { return Server()->GetGameState<AQIRNGameState>(); }
	static AQIRNGameState* ClientState(UGameInstance* Client) { return Client->GetWorld() ? Client->GetWorld()->GetGameState<AQIRNGameState>() : nullptr; }
	// Relies on the host being the first controller in the world, ahead of joined players and
	// bots.
	APlayerController* HostController() const { return Server()->GetFirstPlayerController(); }
	AQIRNPlayerState* HostPlayer() const { return AQIRNPlayerState::FromController(HostController()); }
	static AQIRNPlayerState* Player(APlayerController* Controller) { return AQIRNPlayerState::FromController(Controller); }

	// The same actor in a client's world, by the driver's network id.
	template<class T>
	T* CopyIn(UGameInstance* Client, const AActor* ServerActor) const
	{
		UWorld* World = Client->GetWorld();
		// The server's driver gives the actor's id and the client's driver looks it up. The result
		// is null when the client has no world or driver, or when its copy is not a T.
		const uint32 NetGUID = Server()->GetNetDriver()->GetNetGUID(ServerActor);
		return World && World->GetNetDriver() ? Cast<T>(World->GetNetDriver()->GetActorByNetGUID(NetGUID)) : nullptr;
	}

	// T picks the C++ type to iterate and Class narrows it to a script class, as in
	// ActorsOf<AActor>(World, Intruder()). Actors already being destroyed are left out.
	template<class T>
	static TArray<T*> ActorsOf(UWorld* World, UClass* Class = T::StaticClass())
	{
		TArray<T*> Found;
		for (TActorIterator<T> It(World); It; ++It)
		{
			if (!It->IsPendingKillPending() && It->IsA(Class))
			{
				Found.Add(*It);
			}
		}
		return Found;
	}

	// Goes through the engine's damage path, so ReceiveAnyDamage lowers the health first and the
	// damage delegate follows. By may be null for damage nobody caused.
	static float Hit(AActor* Victim, float Damage, AController* By) { return UGameplayStatics::ApplyDamage(Victim, Damage, By, nullptr, nullptr); }

	FWorldHarness Harness;
};
