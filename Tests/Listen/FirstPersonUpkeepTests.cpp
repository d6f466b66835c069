// The first-person upkeep of the template pawn: the template's weapon bindings taken off the
// local player, the first-person cameras and animation of a living pawn, the level view of a new
// pawn, and the meshes of the pawn and its weapons drawn in first-person or world space with four
// render-state refreshes after a change.
#include "Animation/AnimInstance.h"
#include "Camera/CameraComponent.h"
#include "Components/SkeletalMeshComponent.h"
#include "Components/SphereComponent.h"
#include "Engine/LocalPlayer.h"
#include "Engine/World.h"
#include "EnhancedInputSubsystems.h"
#include "GameFramework/Character.h"
#include "GameFramework/GameModeBase.h"
#include "GameFramework/PlayerController.h"
#include "InputAction.h"
#include "InputMappingContext.h"
#include "QIRNFirstPersonUpkeep.h"
#include "QIRNTour.h"
#include "UObject/AssetRegistry.h"
#include "UObject/ScriptClass.h"
#include "QIRNHudWidget.h"
#include "UObject/UObjectIterator.h"
#include "WorldHarness.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
	// The folder and name in each path match an entry of ContentFiles in Options():
	// /Game/Tests/Input/IA_Fire.IA_Fire belongs to Tests/Input/IA_Fire.json. Rename one and the
	// other has to follow.
	const TCHAR* const WeaponContextPath = TEXT("/Game/Variant_Shooter/Input/IMC_Weapons.IMC_Weapons");
	const TCHAR* const DefaultContextPath = TEXT("/Game/Tests/Input/IMC_Default.IMC_Default");
	const TCHAR* const FireActionPath = TEXT("/Game/Tests/Input/IA_Fire.IA_Fire");
	const TCHAR* const InteractActionPath = TEXT("/Game/Tests/Input/IA_Interact.IA_Interact");
	const TCHAR* const MoveActionPath = TEXT("/Game/Tests/Input/IA_Move.IA_Move");

	// Looks the property up by reflection and returns a reference into the object's own memory, so
	// an assignment changes that instance and not its class. The name must exist on the object's
	// class, and T must be the very type passed to AddProperty, because the memory is read as T
	// without conversion.
	template<typename T>
	T& Member(UObject* Object, const TCHAR* Name)
	{
		return *Object->GetClass()->FindPropertyByName(FName(Name))->ContainerPtrToValuePtr<T>(Object);
	}

	// The component name matters, as Part() later finds components by it. A scene component is
	// attached to the actor's root if there is one; the root itself is made before any root exists
	// and so stays unattached.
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

	UClass* AnimClass(const TCHAR* Name)
	{
		return FScriptClassBuilder(*FString::Printf(TEXT("/Game/Tests/Upkeep/%s"), Name), *FString::Printf(TEXT("%s_C"), Name), UAnimInstance::StaticClass()).Build();
	}
	UClass* PistolAnim()
	{
		// Built once per process and shared by the tests after that, so the expectations can
		// compare class pointers, and the same asset path is not built twice.
		static UClass* Class = AnimClass(TEXT("ABP_FP_Pistol"));
		return Class;
	}
	UClass* RifleAnim()
	{
		static UClass* Class = AnimClass(TEXT("ABP_FP_Rifle"));
		return Class;
	}

	// An attached actor class with a first-person "FP_Gun", a world-space "TP_Gun" and a "Muzzle",
	// all drawn in no particular space and hidden, as the template leaves a holstered weapon.
	UClass* AttachedClass(const TCHAR* Name, bool bWithAnim)
	{
		FScriptClassBuilder Builder(*FString::Printf(TEXT("/Game/Tests/Upkeep/%s"), Name), *FString::Printf(TEXT("%s_C"), Name), AActor::StaticClass());
		// The member is what sets the two attached classes apart for the animation checks: the
		// weapon offers an animation class, the gadget has no such property at all.
		if (bWithAnim)
		{
			Builder.AddProperty<TSubclassOf<UAnimInstance>>(TEXT("First Person Anim Instance"), PistolAnim(), {UAnimInstance::StaticClass()});
		}
		Builder.OnConstruct([](UObject* Object) {
			AActor* Actor = Cast<AActor>(Object);
			// The root has to be set before the parts are added, since AddComponent attaches to
			// whatever root the actor has at that moment.
			Actor->SetRootComponent(AddComponent<USceneComponent>(Actor, TEXT("Root")));
			for (const TCHAR* Part : {TEXT("FP_Gun"), TEXT("TP_Gun"), TEXT("Muzzle")})
			{
				USkeletalMeshComponent* Mesh = AddComponent<USkeletalMeshComponent>(Actor, Part);
				// Both flags start at "not shown", so a part found visible later must have been
				// switched on after construction.
				Mesh->SetVisibility(false);
				Mesh->SetHiddenInGame(true);
			}
		});
		return Builder.Build();
	}
	UClass* WeaponClass()
	{
		static UClass* Class = AttachedClass(TEXT("BP_UpkeepWeapon"), true);
		return Class;
	}
	// Attached like a weapon, but its class name says it is none.
	UClass* GadgetClass()
	{
		static UClass* Class = AttachedClass(TEXT("BP_Flashlight"), false);
		return Class;
	}

	// The template pawn: first-person arms, the character mesh, an "FP_Arms" mesh (no meaning on a
	// pawn), and cameras as its death sequence leaves them: the death camera on, the first-person
	// camera off, a follow camera on.
	UClass* PawnClass()
	{
		static UClass* Class = [] {
			FScriptClassBuilder Builder(TEXT("/Game/Tests/Upkeep/BP_UpkeepShooter"), TEXT("BP_UpkeepShooter_C"), ACharacter::StaticClass());
			// The starting values are chosen to be seen changing: 100 HP makes the pawn a living
			// one, the weapon slot is empty until Equip() fills it, and bDeathView starts true so
			// that a cleared flag proves the upkeep ran on this pawn.
			Builder.AddProperty<double>(TEXT("Current HP"), 100.0)
				.AddProperty<TObjectPtr<UObject>>(TEXT("Current Weapon"), nullptr, {AActor::StaticClass()})
				.AddProperty<bool>(TEXT("bDeathView"), true)
				.OnConstruct([](UObject* Object) {
					AActor* Actor = Cast<AActor>(Object);
					for (const TCHAR* Part : {TEXT("FirstPersonMesh"), TEXT("FP_Arms"), TEXT("FirstPersonLegs")})
					{
						USkeletalMeshComponent* Mesh = AddComponent<USkeletalMeshComponent>(Actor, Part);
						Mesh->SetVisibility(false);
						Mesh->SetHiddenInGame(true);
					}
					// Left inactive, unlike the three cameras below it, so the upkeep has to
					// switch this one on and the death cameras off to pass.
					AddComponent<UCameraComponent>(Actor, TEXT("FirstPersonCamera"));
					AddComponent<UCameraComponent>(Actor, TEXT("DeathCamera"))->Activate();
					// This name contains both "FirstPerson" and "Death", which pins down which of
					// the two words wins when cameras are sorted by name.
					AddComponent<UCameraComponent>(Actor, TEXT("FirstPersonDeathCam"))->Activate();
					AddComponent<UCameraComponent>(Actor, TEXT("FollowCamera"))->Activate();
				});
			return Builder.Build();
		}();
		return Class;
	}

	UClass* ModeClass()
	{
		// DefaultPawnClass is set in the construct callback, so an instance of this mode spawns
		// the test pawn for the host without any further set-up in the map.
		static UClass* Class = FScriptClassBuilder(TEXT("/Game/Tests/Upkeep/BP_UpkeepMode"), TEXT("BP_UpkeepMode_C"), AGameModeBase::StaticClass())
								   .OnConstruct([](UObject* Object) { Cast<AGameModeBase>(Object)->DefaultPawnClass = PawnClass(); })
								   .Build();
		return Class;
	}

	// IA_Fire is bound in both contexts and the left mouse button serves two actions. Taking off
	// the weapon context must therefore remove two of the three keys of IA_Fire, keep Enter, and
	// leave the button to IA_Interact; a removal by action or by key would give another result.
	FWorldHarness::FOptions Options()
	{
		FWorldHarness::FOptions Options;
		// The template's weapon bindings, and a context of its own that shares the left mouse button.
		Options.ContentFiles = {
			{TEXT("Variant_Shooter/Input/IMC_Weapons.json"), TEXT(R"({"asset": "InputMappingContext", "mappings": [
				{"action": "/Game/Tests/Input/IA_Fire.IA_Fire", "key": "LeftMouseButton"},
				{"action": "/Game/Tests/Input/IA_Fire.IA_Fire", "key": "Gamepad_RightTrigger"}]})")},
			{TEXT("Tests/Input/IMC_Default.json"), TEXT(R"({"asset": "InputMappingContext", "mappings": [
				{"action": "/Game/Tests/Input/IA_Move.IA_Move", "key": "W"},
				{"action": "/Game/Tests/Input/IA_Interact.IA_Interact", "key": "LeftMouseButton"},
				{"action": "/Game/Tests/Input/IA_Fire.IA_Fire", "key": "Enter"}]})")},
			{TEXT("Tests/Input/IA_Fire.json"), TEXT(R"({"asset": "InputAction"})")},
			{TEXT("Tests/Input/IA_Interact.json"), TEXT(R"({"asset": "InputAction"})")},
			{TEXT("Tests/Input/IA_Move.json"), TEXT(R"({"asset": "InputAction"})")},
		};
		// Calling the accessors here builds the classes ahead of the world. The map names its game
		// mode by path only, so that class has to exist by the time the path is looked up.
		Options.BeforeInit = [] {
			for (UClass* Class : {PistolAnim(), RifleAnim(), WeaponClass(), GadgetClass(), PawnClass(), ModeClass()})
			{
				EXPECT_NE(Class, nullptr);
			}
		};
		return Options;
	}

	// The start's yaw of 90 degrees is the facing that the level-view test expects. The floor's
	// top lies at height 0 (centre -20 plus extent 20), 100 units below the start.
	FString GameMap()
	{
		return TEXT(R"({"gameMode": "/Game/Tests/Upkeep/BP_UpkeepMode.BP_UpkeepMode_C",
			"playerStarts": [{"location": [0, 0, 100], "rotation": [0, 90, 0]}],
			"collision": [{"name": "Floor", "center": [0, 0, -20], "extent": [2000, 2000, 20]}]})");
	}

	// A test changes the pawn through Equip(), Attach() or Member(), calls the upkeep by hand, and
	// reads components or input back. MaintainPawnSetup is static and works from the controller
	// alone, while MaintainFirstPersonView needs the Upkeep member, which remembers the pawn and
	// weapon between calls. Each test gets a new fixture, so that memory starts empty.
	class FirstPersonUpkeep : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			ASSERT_TRUE(Game.IsOpen());
			// The listen-server HUD runs the same upkeep every frame; only the test's own is looked at.
			Game.Tick(1);
			// Left on screen, these widgets would take off bindings and add render-state refreshes
			// in the frames a test ticks, and the counts and "not yet removed" checks below would
			// no longer measure the test's own calls.
			for (TObjectIterator<UQIRNHudWidget> It; It; ++It)
			{
				It->RemoveFromParent();
			}
			Pawn = Cast<ACharacter>(Controller()->GetPawn());
			ASSERT_NE(Pawn, nullptr);
			ASSERT_NE(Input(), nullptr);
		}
		// The walkthrough flag is static and outlives the fixture. Tests may end with it on, so it
		// is cleared here or the next test would start inside a walkthrough.
		void TearDown() override { QIRNTour::SetActive(false); }

		APlayerController* Controller() const { return Game.World()->GetFirstPlayerController(); }
		// Looked up afresh on each call, so it turns null once the local player has lost its
		// subsystems.
		UEnhancedInputLocalPlayerSubsystem* Input() const { return ULocalPlayer::GetSubsystem<UEnhancedInputLocalPlayerSubsystem>(Controller()->GetLocalPlayer()); }
		static UInputMappingContext* Context(const TCHAR* Path) { return LoadObject<UInputMappingContext>(nullptr, Path); }
		static UInputAction* Action(const TCHAR* Path) { return LoadObject<UInputAction>(nullptr, Path); }
		TArray<FKey> Keys(const TCHAR* ActionPath) const { return Input()->QueryKeysMappedToAction(Action(ActionPath)); }

		// The template's own set-up on possession: both contexts, its weapons above.
		void ApplyTemplateBindings() const
		{
			FModifyContextOptions Now;
			Now.bForceImmediately = true;
			Input()->AddMappingContext(Context(DefaultContextPath), 0, Now);
			Input()->AddMappingContext(Context(WeaponContextPath), 1, Now);
		}

		// Attaching and holding are separate: this makes the actor one of the pawn's attached
		// actors, and it counts as holstered until Equip() names it.
		AActor* Attach(UClass* Class, const TCHAR* Name, AActor* To) const
		{
			FActorSpawnParameters Params;
			Params.Name = FName(Name);
			AActor* Actor = Game.World()->SpawnActor<AActor>(Class, FVector::ZeroVector, FRotator::ZeroRotator, Params);
			Actor->AttachToActor(To, FAttachmentTransformRules::KeepRelativeTransform);
			return Actor;
		}
		// Writes the member directly and runs no upkeep, so the change is noticed at the next
		// Maintain call. Null means empty hands.
		void Equip(AActor* Weapon) const { Member<TObjectPtr<UObject>>(Pawn, TEXT("Current Weapon")) = Weapon; }

		// Matches the whole name and returns null both when there is no such component and when it
		// is not a T. IsCameraOn() uses the result unchecked, so its names must exist on the
		// actor.
		template<class T = UPrimitiveComponent>
		static T* Part(const AActor* Actor, const TCHAR* Name)
		{
			for (UActorComponent* Component : Actor->GetComponents())
			{
				if (Component && Component->GetFName() == FName(Name))
				{
					return Cast<T>(Component);
				}
			}
			return nullptr;
		}
		static bool IsCameraOn(const AActor* Actor, const TCHAR* Name) { return Part<UCameraComponent>(Actor, Name)->IsActive(); }

		// Runs frames of 1/16 s (exact in binary) until the world is Seconds further on.
		void Advance(double Seconds) { Game.Tick(FMath::RoundToInt(Seconds * 16.0), 1.0f / 16.0f); }

		// Declared before Upkeep, so the world is made first and destroyed last. Both content
		// folders are listed in the configuration text next to the start map.
		FWorldHarness Game{{{TEXT("L_Game"), GameMap()}}, TEXT("L_Game"), TEXT("[ContentAssets]\n+AssetFolders=Variant_Shooter/Input\n+AssetFolders=Tests/Input\n"), Options()};
		ACharacter* Pawn = nullptr;
		FQIRNFirstPersonUpkeep Upkeep;
	};
}

TEST_F(FirstPersonUpkeep, TheTemplatesWeaponBindingsGoOnTheNextFrameAndEveryOtherBindingStays)
{
	ApplyTemplateBindings();
	ASSERT_EQ(Keys(FireActionPath), TArray<FKey>({EKeys::LeftMouseButton, EKeys::Gamepad_RightTrigger, EKeys::Enter}));

	// The context leaves the subsystem's list at once, but the key mappings are rebuilt later,
	// which is why the same key query is made before and after the frame below.
	FQIRNFirstPersonUpkeep::MaintainPawnSetup(Controller());
	EXPECT_FALSE(Input()->HasMappingContext(Context(WeaponContextPath)));
	EXPECT_TRUE(Input()->HasMappingContext(Context(DefaultContextPath)));
	// These are the options of the latest change, here the removal. Ignoring pressed keys until
	// release matters because the left mouse button passes to IA_Interact: a button held down for
	// firing must not start an interaction.
	const FModifyContextOptions& Options = Input()->GetLastModifyOptions();
	EXPECT_TRUE(Options.bIgnoreAllPressedKeysUntilRelease);
	EXPECT_FALSE(Options.bForceImmediately);
	EXPECT_FALSE(Options.bNotifyUserSettings);
	EXPECT_EQ(Keys(FireActionPath), TArray<FKey>({EKeys::LeftMouseButton, EKeys::Gamepad_RightTrigger, EKeys::Enter})) << "no rebuild forced";

	Game.Tick(1);
	EXPECT_EQ(Keys(FireActionPath), TArray<FKey>({EKeys::Enter}));
	EXPECT_EQ(Keys(InteractActionPath), TArray<FKey>({EKeys::LeftMouseButton}));
	EXPECT_EQ(Keys(MoveActionPath), TArray<FKey>({EKeys::W}));

	// Also for a dead pawn, and during the walkthrough.
	Member<double>(Pawn, TEXT("Current HP")) = 0.0;
	// Death and walkthrough are set together, so neither condition may stop the removal.
	QIRNTour::SetActive(true);
	// Puts the weapon context back; without this the checks below would pass on the removal made
	// earlier.
	ApplyTemplateBindings();
	FQIRNFirstPersonUpkeep::MaintainPawnSetup(Controller());
	Game.Tick(1);
	EXPECT_FALSE(Input()->HasMappingContext(Context(WeaponContextPath)));
	EXPECT_EQ(Keys(FireActionPath), TArray<FKey>({EKeys::Enter}));
}

TEST_F(FirstPersonUpkeep, WithoutTheAssetTheSubsystemOrALocalPlayerNothingIsRemoved)
{
	// A look-alike outside the template's path is not the template's context.
	UInputMappingContext* LookAlike = NewObject<UInputMappingContext>(GetTransientPackage(), UInputMappingContext::StaticClass(), FName(TEXT("IMC_Weapons")));
	LookAlike->MapKey(Action(FireActionPath), EKeys::LeftMouseButton);
	FModifyContextOptions Now;
	Now.bForceImmediately = true;
	Input()->AddMappingContext(LookAlike, 2, Now);
	FAssetRegistry::Unregister(WeaponContextPath);
	FQIRNFirstPersonUpkeep::MaintainPawnSetup(Controller());
	EXPECT_TRUE(Input()->HasMappingContext(LookAlike));
	// The last options are still those of adding the look-alike. A removal by the upkeep would
	// have left this flag false, as the test above shows.
	EXPECT_TRUE(Input()->GetLastModifyOptions().bForceImmediately) << "no change was asked";

	// A player of this machine without its subsystems, a player controller of no local player,
	// and none at all.
	APlayerController* Bot = Game.World()->SpawnActor<APlayerController>(APlayerController::StaticClass(), FVector::ZeroVector, FRotator::ZeroRotator);
	ASSERT_EQ(Bot->GetLocalPlayer(), nullptr);
	FQIRNFirstPersonUpkeep::MaintainPawnSetup(Bot);
	FQIRNFirstPersonUpkeep::MaintainPawnSetup(nullptr);
	Upkeep.MaintainFirstPersonView(Bot);
	Upkeep.MaintainFirstPersonView(nullptr);
	// This case comes last because Input() returns null from here on, so the checks that go
	// through it must be finished.
	ULocalPlayer* Player = Controller()->GetLocalPlayer();
	Player->PlayerRemoved();
	ASSERT_EQ(Player->GetSubsystem<UEnhancedInputLocalPlayerSubsystem>(), nullptr);
	FQIRNFirstPersonUpkeep::MaintainPawnSetup(Controller());
	EXPECT_FALSE(IsCameraOn(Pawn, TEXT("DeathCamera"))) << "the pawn is still kept";
}

// Three states in turn: a living pawn with a weapon, the same pawn after its weapon's animation or
// its weapon changes, and a dead pawn. They build on each other, as the rifle animation set in the
// second is what the third expects to find untouched.
TEST_F(FirstPersonUpkeep, ALivingPawnLooksThroughItsFirstPersonCameraWithItsWeaponsAnimation)
{
	AActor* Pistol = Attach(WeaponClass(), TEXT("Pistol"), Pawn);
	Equip(Pistol);
	FQIRNFirstPersonUpkeep::MaintainPawnSetup(Controller());
	EXPECT_TRUE(IsCameraOn(Pawn, TEXT("FirstPersonCamera")));
	EXPECT_FALSE(IsCameraOn(Pawn, TEXT("DeathCamera")));
	EXPECT_FALSE(IsCameraOn(Pawn, TEXT("FirstPersonDeathCam"))) << "a death camera, whatever else its name holds";
	// Neither a first-person nor a death camera, so it keeps the state it was built with.
	EXPECT_TRUE(IsCameraOn(Pawn, TEXT("FollowCamera")));
	EXPECT_EQ(Part<USkeletalMeshComponent>(Pawn, TEXT("FirstPersonMesh"))->GetAnimClass(), PistolAnim());
	// The legs get the animation too, although MaintainFirstPersonView leaves their drawing space
	// alone. The arms named "FP_Arms" and the character mesh get none.
	EXPECT_EQ(Part<USkeletalMeshComponent>(Pawn, TEXT("FirstPersonLegs"))->GetAnimClass(), PistolAnim());
	EXPECT_EQ(Part<USkeletalMeshComponent>(Pawn, TEXT("FP_Arms"))->GetAnimClass(), nullptr);
	EXPECT_EQ(Pawn->GetMesh()->GetAnimClass(), nullptr);

	// A weapon with another animation; then one without the member keeps what the arms have.
	Member<TSubclassOf<UAnimInstance>>(Pistol, TEXT("First Person Anim Instance")) = RifleAnim();
	FQIRNFirstPersonUpkeep::MaintainPawnSetup(Controller());
	EXPECT_EQ(Part<USkeletalMeshComponent>(Pawn, TEXT("FirstPersonMesh"))->GetAnimClass(), RifleAnim());
	Equip(Attach(GadgetClass(), TEXT("Torch"), Pawn));
	FQIRNFirstPersonUpkeep::MaintainPawnSetup(Controller());
	EXPECT_EQ(Part<USkeletalMeshComponent>(Pawn, TEXT("FirstPersonMesh"))->GetAnimClass(), RifleAnim());

	// A dead pawn keeps what its death sequence switches on.
	Member<double>(Pawn, TEXT("Current HP")) = 0.0;
	// The cameras are set the opposite way from what a living pawn gets, and the pistol's
	// animation differs from the one on the arms. Any upkeep of the dead pawn would thus show in
	// one of the three checks.
	Part<UCameraComponent>(Pawn, TEXT("FirstPersonCamera"))->Deactivate();
	Part<UCameraComponent>(Pawn, TEXT("DeathCamera"))->Activate();
	Equip(Pistol);
	Member<TSubclassOf<UAnimInstance>>(Pistol, TEXT("First Person Anim Instance")) = PistolAnim();
	FQIRNFirstPersonUpkeep::MaintainPawnSetup(Controller());
	EXPECT_FALSE(IsCameraOn(Pawn, TEXT("FirstPersonCamera")));
	EXPECT_TRUE(IsCameraOn(Pawn, TEXT("DeathCamera")));
	EXPECT_EQ(Part<USkeletalMeshComponent>(Pawn, TEXT("FirstPersonMesh"))->GetAnimClass(), RifleAnim());
}

TEST_F(FirstPersonUpkeep, MeshesOfThePawnAndItsWeaponsAreDrawnInTheirSpaceAndOnlyTheHeldOnesShown)
{
	AActor* Pistol = Attach(WeaponClass(), TEXT("Pistol"), Pawn);
	AActor* Rifle = Attach(WeaponClass(), TEXT("Rifle"), Pawn);
	AActor* Torch = Attach(GadgetClass(), TEXT("Torch"), Pawn);
	Equip(Pistol);
	Upkeep.MaintainFirstPersonView(Controller());

	// Drawing space and visibility are checked apart, because a holstered weapon gets its space
	// while staying hidden. A part counts as shown when the visible flag is set and bHiddenInGame
	// is clear.
	struct FPartCase
	{
		const AActor* Actor;
		const TCHAR* Name;
		EFirstPersonPrimitiveType Type;
		bool bVisible;
		bool bHiddenInGame;
	};
	using EType = EFirstPersonPrimitiveType;
	// Rows with None and hidden are parts left as they were built. On a weapon, "FP_Gun" and
	// "TP_Gun" get their space whether it is held or not, but just the held weapon's "FP_Gun" is
	// shown. The torch has the same part names and stays untouched, so the class decides before
	// the part name does.
	const FPartCase Cases[] = {
		{Pawn, TEXT("FirstPersonMesh"), EType::FirstPerson, true, false},
		{Pawn, TEXT("CharacterMesh0"), EType::WorldSpaceRepresentation, true, false},
		{Pawn, TEXT("FP_Arms"), EType::None, false, true},
		{Pawn, TEXT("FirstPersonLegs"), EType::None, false, true},
		{Pistol, TEXT("FP_Gun"), EType::FirstPerson, true, false},
		{Pistol, TEXT("TP_Gun"), EType::WorldSpaceRepresentation, false, true},
		{Pistol, TEXT("Muzzle"), EType::None, false, true},
		{Rifle, TEXT("FP_Gun"), EType::FirstPerson, false, true},
		{Rifle, TEXT("TP_Gun"), EType::WorldSpaceRepresentation, false, true},
		{Torch, TEXT("FP_Gun"), EType::None, false, true},
		{Torch, TEXT("TP_Gun"), EType::None, false, true},
	};
	for (const FPartCase& Case : Cases)
	{
		const UPrimitiveComponent* Component = Part(Case.Actor, Case.Name);
		ASSERT_NE(Component, nullptr) << TCHAR_TO_UTF8(Case.Name);
		const std::string Where = TCHAR_TO_UTF8(*(Case.Actor->GetName() + TEXT(".") + Case.Name));
		EXPECT_EQ(Component->GetFirstPersonPrimitiveType(), Case.Type) << Where;
		EXPECT_EQ(Component->GetVisibleFlag(), Case.bVisible) << Where;
		EXPECT_EQ(static_cast<bool>(Component->bHiddenInGame), Case.bHiddenInGame) << Where;
	}
	EXPECT_FALSE(Member<bool>(Pawn, TEXT("bDeathView")));

	// The walkthrough hides the first-person meshes itself: they stay hidden, and the death view
	// is left as the template sets it.
	Equip(Rifle);
	Member<bool>(Pawn, TEXT("bDeathView")) = true;
	QIRNTour::SetActive(true);
	// Does by hand what the walkthrough does. The rifle is now the held weapon, so outside the
	// walkthrough the next call would show this mesh.
	Part(Rifle, TEXT("FP_Gun"))->SetHiddenInGame(true);
	Upkeep.MaintainFirstPersonView(Controller());
	EXPECT_TRUE(Part(Rifle, TEXT("FP_Gun"))->bHiddenInGame);
	EXPECT_TRUE(Member<bool>(Pawn, TEXT("bDeathView")));
	// Nothing but the flag changes before the next call, so the mesh coming back shows that the
	// walkthrough alone held it hidden.
	QIRNTour::SetActive(false);
	Upkeep.MaintainFirstPersonView(Controller());
	EXPECT_FALSE(Part(Rifle, TEXT("FP_Gun"))->bHiddenInGame);
	EXPECT_TRUE(Part(Rifle, TEXT("FP_Gun"))->GetVisibleFlag());
}

TEST_F(FirstPersonUpkeep, ANewPawnLooksLevelAlongItsFacingOnce)
{
	// Pitch, yaw and roll all differ from the expected result, so each has to be written: pitch
	// and roll to 0, yaw to the pawn's 90.
	Controller()->SetControlRotation(FRotator(20.0, 30.0, 5.0));
	Upkeep.MaintainFirstPersonView(Controller());
	EXPECT_TRUE(Controller()->GetControlRotation().Equals(FRotator(0.0, 90.0, 0.0), 1e-9)) << "the player start faces 90 degrees";
	// The same pawn is looked after again, and the player's own view must survive; levelling on
	// each call would lock the camera.
	Controller()->SetControlRotation(FRotator(-10.0, 45.0, 0.0));
	Upkeep.MaintainFirstPersonView(Controller());
	EXPECT_TRUE(Controller()->GetControlRotation().Equals(FRotator(-10.0, 45.0, 0.0), 1e-9));

	// Nothing for a dead pawn; a respawned one is levelled again.
	Member<double>(Pawn, TEXT("Current HP")) = 0.0;
	// Set back to true, since the calls above cleared it for the living pawn; it staying true
	// shows that a dead pawn is passed over.
	Member<bool>(Pawn, TEXT("bDeathView")) = true;
	Upkeep.MaintainFirstPersonView(Controller());
	EXPECT_TRUE(Member<bool>(Pawn, TEXT("bDeathView")));
	ACharacter* Next = Game.World()->SpawnActor<ACharacter>(PawnClass(), FVector(300.0, 0.0, 100.0), FRotator(0.0, -30.0, 0.0));
	Controller()->Possess(Next);
	Upkeep.MaintainFirstPersonView(Controller());
	EXPECT_TRUE(Controller()->GetControlRotation().Equals(FRotator(0.0, -30.0, 0.0), 1e-9));
	EXPECT_FALSE(Member<bool>(Next, TEXT("bDeathView")));
}

TEST_F(FirstPersonUpkeep, EveryChangeOfWeaponOrPawnBringsFourRefreshesSpreadOverTwoSeconds)
{
	AActor* Pistol = Attach(WeaponClass(), TEXT("Pistol"), Pawn);
	AActor* Rifle = Attach(WeaponClass(), TEXT("Rifle"), Pawn);
	AActor* Torch = Attach(GadgetClass(), TEXT("Torch"), Pawn);
	// Three kinds of part: one on the pawn, one on a weapon not in hand whose name gives it no
	// drawing space, and one on an attached actor that is no weapon. The pointers are not const
	// themselves, because the last case points them at another pawn.
	const UPrimitiveComponent* Arms = Part(Pawn, TEXT("FirstPersonMesh"));
	const UPrimitiveComponent* Holstered = Part(Rifle, TEXT("Muzzle"));
	const UPrimitiveComponent* Lens = Part(Torch, TEXT("FP_Gun"));

	// Seconds since the change (the upkeep runs then) and the refreshes so far: passes fall due
	// 0.1 s after the change, then 0.75 s after the last one.
	struct FStep
	{
		double At;
		int32 Refreshes;
	};
	// The upkeep runs just at these times. The first pass is due at 0.1 and runs at 0.125; the
	// second is due at 0.875 and runs at 0.9375; the third is due at 1.6875, so 1.625 is too early
	// and 1.75 does it; the fourth is due at 2.5 and runs at 2.5625. Each delay counts from when
	// the last pass ran, not from when it was due. The step at 10.0 shows there is no fifth.
	const FStep Steps[] = {{0.0, 0}, {0.0625, 0}, {0.125, 1}, {0.8125, 1}, {0.9375, 2}, {1.625, 2}, {1.75, 3}, {2.4375, 3}, {2.5625, 4}, {10.0, 4}};
	// Step times count from the change, so Now restarts at 0 while the world's clock runs on. The
	// first step advances no frame: it is the call that notices the change. Before is the number
	// of refreshes the parts already had, and capturing by reference lets the pointers be changed
	// between runs.
	const auto RunSteps = [&](const TCHAR* Change, int32 Before) {
		double Now = 0.0;
		for (const FStep& Step : Steps)
		{
			Advance(Step.At - Now);
			Now = Step.At;
			Upkeep.MaintainFirstPersonView(Controller());
			EXPECT_EQ(Arms->GetRenderStateDirtyCount(), Before + Step.Refreshes) << TCHAR_TO_UTF8(Change) << " at " << Step.At;
			EXPECT_EQ(Holstered->GetRenderStateDirtyCount(), Before + Step.Refreshes) << "every part of an attached weapon";
			EXPECT_EQ(Lens->GetRenderStateDirtyCount(), 0) << "no weapon";
		}
	};
	// The first frame with a living pawn, then each swap, back to a weapon seen before too.
	Equip(Pistol);
	RunSteps(TEXT("first frame"), 0);
	Upkeep.MaintainFirstPersonView(Controller());
	EXPECT_EQ(Arms->GetRenderStateDirtyCount(), 4) << "the same weapon";
	Equip(Rifle);
	RunSteps(TEXT("to the rifle"), 4);
	// The upkeep compares with the weapon of the last call, so returning to an earlier one is a
	// change like any other.
	Equip(Pistol);
	RunSteps(TEXT("back to the pistol"), 8);
	// Letting go of a weapon is a change too. The rifle is still attached to the pawn, so its
	// parts go on being refreshed: 12 before, 16 after.
	Equip(nullptr);
	RunSteps(TEXT("empty-handed"), 12);

	// A respawned pawn holding nothing starts its own passes.
	ACharacter* Next = Game.World()->SpawnActor<ACharacter>(PawnClass(), FVector(300.0, 0.0, 100.0), FRotator::ZeroRotator);
	Controller()->Possess(Next);
	Arms = Part(Next, TEXT("FirstPersonMesh"));
	// The new pawn has no weapon attached, so this pointer doubles up on its arms. The count
	// restarts at 0 because the components are new.
	Holstered = Part(Next, TEXT("FirstPersonMesh"));
	RunSteps(TEXT("new pawn"), 0);
}
