// The weapon input of the template pawn: shooting with the two-key hold, swapping on the
// platform clock's 0.18 s limit with aim released and pressed again, nothing for a dead pawn or
// with the mouse cursor up, the server's swap, and the aim assist's pull towards a visible target.
#include "Engine/World.h"
#include "EngineUtils.h"
#include "Framework/Application/SlateApplication.h"
#include "GameFramework/Character.h"
#include "GameFramework/GameModeBase.h"
#include "GameFramework/PlayerController.h"
#include "Misc/TestClock.h"
#include "QIRNGameState.h"
#include "QIRNHudLibrary.h"
#include "QIRNNetRelay.h"
#include "QIRNWeaponInput.h"
#include "UObject/ScriptClass.h"
#include "WorldHarness.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace
{
	// What the template's functions were called with, in order: "OnShootPressed", "Activate B P1".
	TArray<FString>& Calls()
	{
		// A single log for guns and pawn keeps the order of calls across objects visible. It lives
		// as long as the process, so each test starts by emptying it.
		static TArray<FString> Log;
		return Log;
	}

	template<typename T>
	T& Member(UObject* Object, const TCHAR* Name)
	{
		// Finds the property by name through reflection and returns a reference into the object,
		// so writing to it changes the pawn directly. The name must exist on the class and T must
		// be the declared type, as neither is checked here.
		return *Object->GetClass()->FindPropertyByName(FName(Name))->ContainerPtrToValuePtr<T>(Object);
	}

	// A weapon whose activation is spelt with a blank and whose deactivation is not.
	UClass* GunClass()
	{
		// The static runs the builder on the first call only, so all tests in the process share
		// one class.
		static UClass* Class = [] {
			FScriptClassBuilder Builder(TEXT("/Game/Tests/Weapons/BP_TestGun"), TEXT("BP_TestGun_C"), AActor::StaticClass());
			// Parms points at the call's parameter block. The tag is its only parameter and lies
			// at the start, which is why the pointer can be read as an FName.
			Builder.AddFunction(TEXT("Activate Weapon"), [](UObject* Self, void* Parms) {
					   Calls().Add(FString::Printf(TEXT("Activate %s %s"), *Self->GetName(), *static_cast<FName*>(Parms)->ToString()));
				   })
				.AddParam<FName>(TEXT("Tag"));
			Builder.AddFunction(TEXT("DeactivateWeapon"), [](UObject* Self, void* Parms) {
					   Calls().Add(FString::Printf(TEXT("Deactivate %s %s"), *Self->GetName(), *static_cast<FName*>(Parms)->ToString()));
				   })
				.AddParam<FName>(TEXT("Tag"));
			return Builder.Build();
		}();
		return Class;
	}

	UClass* PawnClass()
	{
		// Holds the properties the tests read and write by name. The initial values describe a
		// living pawn that is not aiming and owns no weapon.
		static UClass* Class = [] {
			FScriptClassBuilder Builder(TEXT("/Game/Tests/Weapons/BP_TestShooter"), TEXT("BP_TestShooter_C"), ACharacter::StaticClass());
			Builder.AddProperty<double>(TEXT("Current HP"), 100.0)
				.AddProperty<bool>(TEXT("bAiming"), false)
				.AddProperty<TArray<TObjectPtr<UObject>>>(TEXT("Owned Weapons"), {}, {AActor::StaticClass()})
				.AddProperty<TObjectPtr<UObject>>(TEXT("Current Weapon"), nullptr, {AActor::StaticClass()})
				.AddProperty<FName>(TEXT("Player Tag"), FName(TEXT("P1")));
			for (const TCHAR* Name : {TEXT("OnShootPressed"), TEXT("OnShootReleased")})
			{
				// The lambda keeps only the pointer, which is enough because the names are string
				// literals and live as long as the program.
				Builder.AddFunction(Name, [Name](UObject*, void*) { Calls().Add(Name); });
			}
			Builder.AddFunction(TEXT("OnAimPressed"), [](UObject* Self, void*) {
				Calls().Add(TEXT("OnAimPressed"));
				// The flag changes along with the log, so a swap that releases aim finds the pawn
				// in the state it would have in play.
				Member<bool>(Self, TEXT("bAiming")) = true;
			});
			Builder.AddFunction(TEXT("OnAimReleased"), [](UObject* Self, void*) {
				Calls().Add(TEXT("OnAimReleased"));
				Member<bool>(Self, TEXT("bAiming")) = false;
			});
			return Builder.Build();
		}();
		return Class;
	}

	UClass* TargetClass()
	{
		static UClass* Class = FScriptClassBuilder(TEXT("/Game/Tests/Weapons/BP_ShooterNPC"), TEXT("BP_ShooterNPC_C"), ACharacter::StaticClass())
								   .AddProperty<double>(TEXT("Current HP"), 100.0)
								   .Build();
		return Class;
	}

	UClass* ModeClass()
	{
		// The map below names this class by its path, so it has to be built before the map is
		// loaded. On construction it selects the test pawn and the game state under test.
		static UClass* Class = FScriptClassBuilder(TEXT("/Game/Tests/Weapons/BP_WeaponMode"), TEXT("BP_WeaponMode_C"), AGameModeBase::StaticClass())
								   .OnConstruct([](UObject* Object) {
									   Cast<AGameModeBase>(Object)->DefaultPawnClass = PawnClass();
									   Cast<AGameModeBase>(Object)->GameStateClass = AQIRNGameState::StaticClass();
								   })
								   .Build();
		return Class;
	}

	FWorldHarness::FOptions Options()
	{
		FWorldHarness::FOptions Options;
		// The classes are built on first use. Calling all four functions here makes them exist
		// before the world starts and looks for the game mode by path.
		Options.BeforeInit = [] {
			for (UClass* Class : {GunClass(), PawnClass(), TargetClass(), ModeClass()})
			{
				EXPECT_NE(Class, nullptr);
			}
		};
		return Options;
	}

	FString GameMap()
	{
		// The pillar fills X 780 to 820 and Y -320 to -280 and rises to Z = 400. It stands clear
		// of the line straight ahead from the player start and blocks only views turned towards
		// it.
		return TEXT(R"({"gameMode": "/Game/Tests/Weapons/BP_WeaponMode.BP_WeaponMode_C",
			"playerStarts": [{"location": [0, 0, 100], "rotation": [0, 0, 0]}],
			"collision": [{"name": "Floor", "center": [0, 0, -20], "extent": [3000, 3000, 20]},
			              {"name": "Pillar", "center": [800, -300, 200], "extent": [20, 20, 200]}]})");
	}

	class WeaponInput : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			ASSERT_TRUE(Game.IsOpen());
			// Emptied after the game has opened, so calls made during start-up do not show in a
			// test's log.
			Calls().Reset();
			Pawn = Controller()->GetPawn();
			ASSERT_NE(Pawn, nullptr);
			// Input is sent to the pawn that the weapon input finds by itself. If that were
			// another pawn, the tests would act on one and check the other.
			ASSERT_EQ(FQIRNWeaponInput::GetLocalLivePawn(), Pawn);
		}

		APlayerController* Controller() const { return Game.World()->GetFirstPlayerController(); }

		// Input as the platform gives it; the game's viewport takes what the weapon input lets pass.
		static void KeyDown(const FKey& Key, bool bRepeat = false) { FSlateApplication::Get().ProcessKeyDownEvent(FKeyEvent(Key, 0, bRepeat)); }
		static void KeyUp(const FKey& Key) { FSlateApplication::Get().ProcessKeyUpEvent(FKeyEvent(Key)); }
		static void MouseDown(const FKey& Button) { FSlateApplication::Get().ProcessMouseButtonDownEvent(FPointerEvent(FVector2D(40.0, 40.0), Button)); }
		static void MouseUp(const FKey& Button) { FSlateApplication::Get().ProcessMouseButtonUpEvent(FPointerEvent(FVector2D(40.0, 40.0), Button)); }
		static void Wheel(float Delta)
		{
			FSlateApplication::Get().ProcessMouseWheelOrGestureEvent(FPointerEvent(FVector2D(40.0, 40.0), FVector2D(40.0, 40.0), FKey(), Delta), nullptr);
		}

		// Guns named A, B, ... owned by the pawn; Current the index of the current one, or none.
		TArray<AActor*> Arm(int32 Count, int32 Current)
		{
			// The array returned has the same order as the pawn's own list, so a test can name the
			// expected weapon by its index.
			TArray<AActor*> Guns;
			TArray<TObjectPtr<UObject>>& Owned = Member<TArray<TObjectPtr<UObject>>>(Pawn, TEXT("Owned Weapons"));
			for (int32 Index = 0; Index < Count; ++Index)
			{
				FActorSpawnParameters Params;
				// The letters start at A on every call, and actor names must be unique in their
				// level. A test that needs a further gun spawns it under another name instead of
				// calling this again.
				Params.Name = FName(*FString::Printf(TEXT("%c"), TEXT('A') + Index));
				Guns.Add(Game.World()->SpawnActor<AActor>(GunClass(), FVector::ZeroVector, FRotator::ZeroRotator, Params));
				Owned.Add(Guns.Last());
			}
			// INDEX_NONE leaves the pawn with weapons but none in hand. Any other value must be
			// below Count.
			Member<TObjectPtr<UObject>>(Pawn, TEXT("Current Weapon")) = Current == INDEX_NONE ? nullptr : Guns[Current];
			return Guns;
		}
		UObject* CurrentWeapon() { return Member<TObjectPtr<UObject>>(Pawn, TEXT("Current Weapon")).Get(); }

		// Declared first: the platform clock the weapon input reads, well past its start values.
		FTestClock Clock{1000.0};
		// Members are destroyed in reverse order, so the clock also outlives the game that reads
		// it.
		FWorldHarness Game{{{TEXT("L_Game"), GameMap()}}, TEXT("L_Game"), FString(), Options()};
		APawn* Pawn = nullptr;
	};
}

TEST_F(WeaponInput, ShootingHoldsWhileEitherShootKeyIsDownAndADoubleClickShootsOnce)
{
	MouseDown(EKeys::LeftMouseButton);
	KeyDown(EKeys::Gamepad_RightTrigger);
	EXPECT_TRUE(FQIRNWeaponInput::IsKeyHeld(EKeys::LeftMouseButton));
	MouseUp(EKeys::LeftMouseButton);
	// The log has one press although two shoot keys went down, and no release yet although one
	// came up. Only the last key to come up ends the shot.
	EXPECT_EQ(Calls(), TArray<FString>({TEXT("OnShootPressed")})) << "still shooting with the trigger down";
	KeyUp(EKeys::Gamepad_RightTrigger);
	EXPECT_EQ(Calls(), TArray<FString>({TEXT("OnShootPressed"), TEXT("OnShootReleased")}));
	EXPECT_FALSE(FQIRNWeaponInput::IsKeyHeld(EKeys::Gamepad_RightTrigger));

	Calls().Reset();
	MouseDown(EKeys::LeftMouseButton);
	MouseUp(EKeys::LeftMouseButton);
	// Slate reports the second press of a quick pair as a double click instead of another button
	// down. Only the first click's press and release are expected, so neither this event nor the
	// release after it adds a call.
	FSlateApplication::Get().ProcessMouseButtonDoubleClickEvent(FPointerEvent(FVector2D(40.0, 40.0), EKeys::LeftMouseButton));
	MouseUp(EKeys::LeftMouseButton);
	EXPECT_EQ(Calls(), TArray<FString>({TEXT("OnShootPressed"), TEXT("OnShootReleased")}));
}

TEST_F(WeaponInput, SwapsCycleTheOwnedWeaponsAtMostEvery180Milliseconds)
{
	// The pawn starts with B in hand, so the first swap goes to C and the next one has to wrap
	// round to A.
	const TArray<AActor*> Guns = Arm(3, 1);
	KeyDown(EKeys::Q);
	EXPECT_EQ(CurrentWeapon(), Guns[2]);
	// The old weapon is put away before the new one is activated. Only the activation gets the
	// pawn's Player Tag, P1; the deactivation arrives with an empty name, which prints as None.
	EXPECT_EQ(Calls(), TArray<FString>({TEXT("Deactivate B None"), TEXT("Activate C P1")}));
	Clock.Advance(0.1);
	Wheel(-1.0f);
	// Q has to come up before it can go down as a new press rather than as a key that is still
	// held.
	KeyUp(EKeys::Q);
	KeyDown(EKeys::Q);
	EXPECT_EQ(CurrentWeapon(), Guns[2]) << "the wheel and Q share the limit";
	Clock.Advance(0.1);
	// This is 0.2 s after the swap that worked but only 0.1 s after the refused ones. It succeeds,
	// so a refused attempt does not start the limit again.
	KeyDown(EKeys::Gamepad_FaceButton_Top);
	EXPECT_EQ(CurrentWeapon(), Guns[0]) << "wraps to the first";
	Clock.Advance(0.2);
	Wheel(0.0f);
	EXPECT_EQ(CurrentWeapon(), Guns[0]) << "a wheel that did not move is no swap";
	// Follows the wheel event of zero at the same clock time and still swaps, so that event did
	// not use up the limit either.
	Wheel(1.0f);
	EXPECT_EQ(CurrentWeapon(), Guns[1]);

	Member<TObjectPtr<UObject>>(Pawn, TEXT("Current Weapon")) = nullptr;
	Clock.Advance(0.2);
	Wheel(1.0f);
	EXPECT_EQ(CurrentWeapon(), Guns[0]) << "no current weapon: the first";
}

TEST_F(WeaponInput, OneWeaponNeverSwapsAndTheServerKeepsItsOwnLimitPerPawn)
{
	const TArray<AActor*> One = Arm(1, 0);
	// Called directly and through the key, a lone weapon is neither put away nor activated again,
	// as the empty log shows.
	FQIRNWeaponInput::SwapWeaponIfAlive(Pawn);
	KeyDown(EKeys::Q);
	EXPECT_EQ(CurrentWeapon(), One[0]);
	EXPECT_TRUE(Calls().IsEmpty());

	// Leaves the limit far behind, so the swap below cannot be held back by the attempts made with
	// one weapon.
	Clock.Advance(1.0);
	FActorSpawnParameters Params;
	Params.Name = FName(TEXT("Z"));
	const TArray<AActor*> More = {Game.World()->SpawnActor<AActor>(GunClass(), FVector::ZeroVector, FRotator::ZeroRotator, Params)};
	ASSERT_NE(More[0], nullptr);
	Member<TArray<TObjectPtr<UObject>>>(Pawn, TEXT("Owned Weapons")).Add(More[0]);
	// A client's "OnSwapPressed" arrives through the net relay.
	EXPECT_TRUE(UQIRNNetRelay::InvokeByName(Pawn, FName(TEXT("OnSwapPressed"))));
	EXPECT_EQ(CurrentWeapon(), More[0]);
	Clock.Advance(0.1);
	FQIRNWeaponInput::SwapWeaponIfAlive(Pawn);
	EXPECT_EQ(CurrentWeapon(), More[0]) << "a client asking every frame swaps no faster";
	Clock.Advance(0.1);
	Member<double>(Pawn, TEXT("Current HP")) = 0.0;
	// The limit has passed by now, 0.2 s after the last swap, so the missing hit points are the
	// only reason for the refusal.
	FQIRNWeaponInput::SwapWeaponIfAlive(Pawn);
	EXPECT_EQ(CurrentWeapon(), More[0]) << "a dead pawn does not swap";
	Member<double>(Pawn, TEXT("Current HP")) = 5.0;
	// No time has passed since the dead pawn was refused, so that refusal did not start the limit.
	// The swap wraps from the second weapon back to the first.
	FQIRNWeaponInput::SwapWeaponIfAlive(Pawn);
	EXPECT_EQ(CurrentWeapon(), One[0]);
}

TEST_F(WeaponInput, ASwapReleasesAimAndPressesItAgainOnlyWhileTheAimKeyIsHeld)
{
	Arm(2, 0);
	// The second round is the counterexample: the aim key comes up before the 0.3 s are over, so
	// aim must stay released.
	for (const bool bHeld : {true, false})
	{
		Calls().Reset();
		MouseDown(EKeys::RightMouseButton);
		// Set by hand, because the button press alone does not call OnAimPressed here: the first
		// entry in the log is the release made by the swap.
		Member<bool>(Pawn, TEXT("bAiming")) = true;
		KeyDown(EKeys::Q);
		KeyUp(EKeys::Q);
		EXPECT_EQ(Calls()[0], TEXT("OnAimReleased"));
		if (!bHeld)
		{
			MouseUp(EKeys::RightMouseButton);
		}
		Clock.Advance(0.25);
		Game.Tick(1);
		EXPECT_FALSE(Calls().Contains(TEXT("OnAimPressed"))) << "not before 0.3 s";
		// Brings the time since the swap to 0.35 s, just past the 0.3 s after which aim may be
		// pressed again.
		Clock.Advance(0.1);
		Game.Tick(1);
		EXPECT_EQ(Calls().Contains(TEXT("OnAimPressed")), bHeld);
		Game.Tick(2);
		// More frames have passed with the key still down, so a repeat in every frame would show
		// here as a count above 1.
		EXPECT_LE(Calls().FilterByPredicate([](const FString& Call) { return Call == TEXT("OnAimPressed"); }).Num(), 1) << "once";
		MouseUp(EKeys::RightMouseButton);
		// Lets the swap limit run out, so that Q works again in the next round.
		Clock.Advance(1.0);
	}
}

TEST_F(WeaponInput, NothingReachesADeadPawnOrOneBehindAMouseCursorAndAHeldShotIsReleased)
{
	Arm(2, 0);
	MouseDown(EKeys::LeftMouseButton);
	Controller()->SetShowMouseCursor(true);
	// The release comes from the frame update: the button is still down, and showing the cursor
	// sends no key event.
	Game.Tick(1);
	EXPECT_EQ(Calls(), TArray<FString>({TEXT("OnShootPressed"), TEXT("OnShootReleased")})) << "released within one tick";
	MouseUp(EKeys::LeftMouseButton);
	MouseDown(EKeys::LeftMouseButton);
	KeyDown(EKeys::Q);
	MouseUp(EKeys::LeftMouseButton);
	// Still the two calls from before. The shot already ended by the cursor gets no second release
	// when the button comes up, and neither the new click nor Q reaches the pawn.
	EXPECT_EQ(Calls().Num(), 2);

	Controller()->SetShowMouseCursor(false);
	Member<double>(Pawn, TEXT("Current HP")) = 0.0;
	// With the limit long past, a swap that does not happen can only be due to the dead pawn.
	Clock.Advance(1.0);
	MouseDown(EKeys::LeftMouseButton);
	KeyDown(EKeys::Gamepad_FaceButton_Top);
	EXPECT_EQ(Calls().Num(), 2);
	EXPECT_TRUE(FQIRNWeaponInput::IsKeyHeld(EKeys::LeftMouseButton)) << "the keys are still followed";
	// The viewport receives the button as well, so other bindings on the same key keep working
	// while the weapon input ignores it.
	EXPECT_TRUE(Controller()->IsInputKeyDown(EKeys::LeftMouseButton)) << "nothing is consumed";
}

namespace
{
	struct FAimCase
	{
		const char* Name;
		// The target relative to the view: yaw off the line of sight in degrees, and distance.
		double Yaw;
		double Distance;
		// Whether one frame of aim assist turns the view towards the target.
		bool bPulled;
	};
	// The yaws of 5.9 and 6.1 enclose the edge of a 6 degree cone. The distances show that 40 is
	// too near, that 4000 still counts and that 4100 does not.
	const FAimCase AimCases[] = {
		{"Inside", 5.9, 1000.0, true},
		{"OutsideTheCone", 6.1, 1000.0, false},
		{"TooNear", 0.0, 40.0, false},
		{"AtTheFarLimit", 0.0, 4000.0, true},
		{"TooFar", 0.0, 4100.0, false},
	};

	// Deriving from the fixture gives each case its own world, clock and pawn.
	class AimAssist : public WeaponInput, public ::testing::WithParamInterface<FAimCase>
	{
	};
}

TEST_P(AimAssist, AGamepadPlayersViewEasesTowardsATargetInTheCone)
{
	const FAimCase& Case = GetParam();
	// The gamepad is the last input, and the right stick is deflected.
	UQIRNHudLibrary::IsUsingGamepad();
	KeyDown(EKeys::Gamepad_DPad_Up);
	KeyUp(EKeys::Gamepad_DPad_Up);
	FSlateApplication::Get().ProcessAnalogInputEvent(FAnalogInputEvent(EKeys::Gamepad_RightX, 0.2f));
	ASSERT_TRUE(UQIRNHudLibrary::IsUsingGamepad());
	FVector View;
	FRotator Facing;
	Controller()->SetControlRotation(FRotator::ZeroRotator);
	Controller()->GetPlayerViewPoint(View, Facing);
	// The aim point is 0.45 of the target's eye height above its location.
	ACharacter* Target = Game.World()->SpawnActor<ACharacter>(TargetClass(), FVector::ZeroVector, FRotator::ZeroRotator);
	ASSERT_NE(Target, nullptr);
	// Yaw and distance are laid out from the eye and not from the pawn's location, so a case holds
	// exactly the angle and range that its row names.
	const FVector Aim = View + FRotator(0.0, Case.Yaw, 0.0).Vector() * Case.Distance;
	// Lowering the actor by the same 0.45 of the eye height puts its aim point exactly on Aim,
	// level with the view. The assist then has only yaw to correct.
	Target->SetActorLocation(Aim - FVector(0.0, 0.0, 0.45 * Target->BaseEyeHeight));
	Controller()->SetControlRotation(Facing);

	FQIRNWeaponInput::ApplyAimAssist(Controller(), 0.1f);
	const double Yaw = Controller()->GetControlRotation().Yaw;
	if (Case.bPulled)
	{
		// The step is rate times frame time, 2.5 x 0.1 = 0.25 of the angle left. For the 5.9
		// degree case the view turns by 1.475 degrees.
		EXPECT_NEAR(Yaw, Facing.Yaw + 0.25 * Case.Yaw, 1e-3) << "a quarter of the way at 2.5 per second for 0.1 s";
	}
	else
	{
		EXPECT_NEAR(Yaw, Facing.Yaw, 1e-9);
	}
}

// GoogleTest builds the test names from this, so each Name has to be unique and made of letters
// and digits only.
INSTANTIATE_TEST_SUITE_P(Cases, AimAssist, ::testing::ValuesIn(AimCases), [](const ::testing::TestParamInfo<FAimCase>& Info) { return std::string(Info.param.Name); });

TEST_F(WeaponInput, AimAssistLeavesMouseKeyboardStillPlayersAndHiddenTargetsAlone)
{
	FVector View;
	FRotator Facing;
	Controller()->GetPlayerViewPoint(View, Facing);
	ACharacter* Target = Game.World()->SpawnActor<ACharacter>(TargetClass(), FVector::ZeroVector, FRotator::ZeroRotator);
	// At 3 degrees and 1000 units the target is well inside the cone and range, so only the
	// player's input can explain why nothing is pulled.
	Target->SetActorLocation(View + FRotator(0.0, 3.0, 0.0).Vector() * 1000.0 - FVector(0.0, 0.0, 0.45 * Target->BaseEyeHeight));

	UQIRNHudLibrary::IsUsingGamepad();
	// Moving the mouse makes mouse and keyboard the last device used, although the target would
	// otherwise qualify.
	FSlateApplication::Get().ProcessMouseMoveEvent(FPointerEvent(FVector2D(50.0, 50.0), FVector2D(40.0, 40.0), FKey()));
	FQIRNWeaponInput::ApplyAimAssist(Controller(), 0.1f);
	EXPECT_NEAR(Controller()->GetControlRotation().Yaw, Facing.Yaw, 1e-9) << "mouse and keyboard";

	FSlateApplication::Get().ProcessAnalogInputEvent(FAnalogInputEvent(EKeys::Gamepad_RightX, 0.0f));
	KeyDown(EKeys::Gamepad_DPad_Up);
	KeyUp(EKeys::Gamepad_DPad_Up);
	ASSERT_TRUE(UQIRNHudLibrary::IsUsingGamepad());
	FQIRNWeaponInput::ApplyAimAssist(Controller(), 0.1f);
	EXPECT_NEAR(Controller()->GetControlRotation().Yaw, Facing.Yaw, 1e-9) << "the stick at rest and both standing still";

	// Snap: aiming within 0.25 s of the left trigger going down pulls without the stick, and at
	// 0.5 s a frame lands on the target.
	Member<bool>(Pawn, TEXT("bAiming")) = true;
	KeyDown(EKeys::Gamepad_LeftTrigger);
	FQIRNWeaponInput::ApplyAimAssist(Controller(), 0.5f);
	// At 14 per second a frame of 0.5 s would give a factor of 7. The step is limited to the whole
	// way, so the view stops on the target at 3 degrees and does not overshoot.
	EXPECT_NEAR(Controller()->GetControlRotation().Yaw, Facing.Yaw + 3.0, 1e-3);

	// Behind the pillar at (800, -300), 3 degrees off a view that faces past the pillar; the same
	// offset beside it is pulled.
	const FVector ToPillar = (FVector(800.0, -300.0, View.Z) - View).GetSafeNormal2D();
	const FRotator PastPillar(0.0, ToPillar.Rotation().Yaw - 3.0, 0.0);
	for (const auto& [Location, bPulled] : {std::pair{View + ToPillar * 1500.0, false}, std::pair{View + PastPillar.Vector() * 1500.0 + FVector(0.0, 0.0, 0.0), true}})
	{
		Target->SetActorLocation(Location - FVector(0.0, 0.0, 0.45 * Target->BaseEyeHeight));
		// In both rounds the target is 3 degrees to the same side of the view at a distance of
		// 1500. The pillar in between is the only difference.
		Controller()->SetControlRotation(bPulled ? FRotator(0.0, PastPillar.Yaw - 3.0, 0.0) : PastPillar);
		const FRotator Before = Controller()->GetControlRotation();
		FQIRNWeaponInput::ApplyAimAssist(Controller(), 0.1f);
		// The clock has not been advanced since the left trigger went down, so the snap is still
		// open and the visible target is pulled with the stick at rest.
		EXPECT_EQ(Controller()->GetControlRotation().Equals(Before, 1e-9), !bPulled) << (bPulled ? "a visible target" : "a hidden target is not chosen");
	}
}

TEST_F(WeaponInput, AimAssistTakesTheTargetNearestTheLineOfSightAmongTheModesTargets)
{
	UQIRNHudLibrary::IsUsingGamepad();
	KeyDown(EKeys::Gamepad_DPad_Up);
	KeyUp(EKeys::Gamepad_DPad_Up);
	Member<bool>(Pawn, TEXT("bAiming")) = true;
	FVector View;
	FRotator Facing;
	Controller()->GetPlayerViewPoint(View, Facing);
	// Puts the aim point 1000 units from the eye at the given yaw, whatever the class, so that the
	// candidates differ only in angle.
	const auto Place = [&](UClass* Class, double Yaw) {
		ACharacter* Target = Game.World()->SpawnActor<ACharacter>(Class, FVector::ZeroVector, FRotator::ZeroRotator);
		Target->SetActorLocation(View + FRotator(0.0, Yaw, 0.0).Vector() * 1000.0 - FVector(0.0, 0.0, 0.45 * Target->BaseEyeHeight));
		return Target;
	};
	// Either order of the world's characters: the one at 3 degrees wins over the one at 5.
	for (const bool bNearFirst : {true, false})
	{
		// The elements of a braced list are evaluated from left to right, so swapping the two yaws
		// also swaps which of them is spawned first.
		TArray<ACharacter*> Targets = {Place(TargetClass(), bNearFirst ? 3.0 : 5.0), Place(TargetClass(), bNearFirst ? 5.0 : 3.0)};
		// Another player's pawn, nearer the line of sight, is no target in co-op.
		APawn* Player = Place(PawnClass(), 1.0);
		// The pawn has no controller of its own, so it borrows the local player's state to be
		// recognised as a player's pawn.
		Player->SetPlayerState(Controller()->PlayerState);
		Controller()->SetControlRotation(Facing);
		// Moves well past the snap window of the previous round, so this round depends on its own
		// trigger press.
		Clock.Advance(1.0);
		KeyDown(EKeys::Gamepad_LeftTrigger);
		KeyUp(EKeys::Gamepad_LeftTrigger);
		// Snap with a half-second frame lands on the target.
		FQIRNWeaponInput::ApplyAimAssist(Controller(), 0.5f);
		// The snap lands fully on its target, so the yaw tells which one was chosen: 1 would be
		// the player, 5 the farther target and 3 the right one.
		EXPECT_NEAR(Controller()->GetControlRotation().Yaw, Facing.Yaw + 3.0, 1e-3) << bNearFirst;
		// The borrowed state is taken off before the pawn is destroyed, because it still belongs
		// to the local controller.
		Player->SetPlayerState(nullptr);
		// All three are removed, so the next round chooses among its own characters only. The
		// casts give the braced list the single element type it needs.
		for (AActor* Actor : {static_cast<AActor*>(Targets[0]), static_cast<AActor*>(Targets[1]), static_cast<AActor*>(Player)})
		{
			Actor->Destroy();
		}
	}
}

TEST_F(WeaponInput, AimAssistSnapsOnlyWithinAQuarterSecondOfTheLeftTrigger)
{
	UQIRNHudLibrary::IsUsingGamepad();
	KeyDown(EKeys::Gamepad_DPad_Up);
	KeyUp(EKeys::Gamepad_DPad_Up);
	ASSERT_TRUE(UQIRNHudLibrary::IsUsingGamepad());
	Member<bool>(Pawn, TEXT("bAiming")) = true;
	FVector View;
	FRotator Facing;
	Controller()->GetPlayerViewPoint(View, Facing);
	ACharacter* Target = Game.World()->SpawnActor<ACharacter>(TargetClass(), FVector::ZeroVector, FRotator::ZeroRotator);
	ASSERT_NE(Target, nullptr);
	const auto PlaceAt = [&](double Yaw) { Target->SetActorLocation(View + FRotator(0.0, Yaw, 0.0).Vector() * 1000.0 - FVector(0.0, 0.0, 0.45 * Target->BaseEyeHeight)); };
	// The yaw after one frame of DeltaSeconds from the facing.
	const auto Pulled = [&](float DeltaSeconds) {
		// Every measurement starts from the same facing, so the results do not add up and each one
		// can be checked alone.
		Controller()->SetControlRotation(Facing);
		FQIRNWeaponInput::ApplyAimAssist(Controller(), DeltaSeconds);
		return Controller()->GetControlRotation().Yaw - Facing.Yaw;
	};

	// The stick at rest and both standing still: only the snap pulls, at 14 per second.
	PlaceAt(3.0);
	KeyDown(EKeys::Gamepad_LeftTrigger);
	KeyUp(EKeys::Gamepad_LeftTrigger);
	Clock.Advance(0.125);
	// The factor is 14 x 0.05 = 0.7, and 0.7 of 3 degrees is 2.1. The trigger is already up again,
	// so the snap depends on when it went down and not on its being held.
	EXPECT_NEAR(Pulled(0.05f), 2.1, 1e-3);
	Clock.Advance(0.125);
	// The two steps of 0.125 s are exact in binary, so the clock is at exactly 0.25 s and the
	// limit itself is already outside the window.
	EXPECT_NEAR(Pulled(0.05f), 0.0, 1e-9) << "the window is over at 0.25 s";

	// With the stick deflected the aiming assist takes over: 5.5 per second in a 9 degree cone.
	FSlateApplication::Get().ProcessAnalogInputEvent(FAnalogInputEvent(EKeys::Gamepad_RightX, 0.2f));
	// The factor is 5.5 x 0.1 = 0.55, and 0.55 of 3 degrees is 1.65.
	EXPECT_NEAR(Pulled(0.1f), 1.65, 1e-3);
	PlaceAt(12.0);
	EXPECT_NEAR(Pulled(0.1f), 0.0, 1e-9) << "outside the aiming cone";
	KeyDown(EKeys::Gamepad_LeftTrigger);
	// A new press opens the window again. The same target at 12 degrees, just refused by the 9
	// degree cone, is now pulled by 0.7 x 12 = 8.4 degrees.
	EXPECT_NEAR(Pulled(0.05f), 8.4, 1e-3) << "inside the snap cone of 14 degrees";
}

namespace
{
	struct FWrapCase
	{
		const char* Name;
		// The yaw the view starts from, deliberately also given outside -180 to 180.
		double LookYaw;
		// The direction of the target seen from the eye, as an absolute yaw and not relative to
		// the view.
		double TargetYaw;
		// The view's yaw after the frame, in (-180, 180].
		double Expected;
	};
	// In each row the short way is 10 degrees and the frame covers 7 of them. From 355 the view
	// reaches 362, which is 2. Without wrapping, the difference to 5 would be -350 and the view
	// would swing to 110 instead.
	const FWrapCase WrapCases[] = {
		{"AcrossZeroUpwards", 355.0, 5.0, 2.0},
		{"AcrossZeroDownwards", -355.0, -5.0, -2.0},
		{"AcrossTheBack", 175.0, -175.0, -178.0},
		{"AcrossTheBackDownwards", -175.0, 175.0, 178.0},
	};

	class AimAssistWrap : public WeaponInput, public ::testing::WithParamInterface<FWrapCase>
	{
	};
}

TEST_P(AimAssistWrap, TheViewTurnsTheShortWayRoundToATarget)
{
	const FWrapCase& Case = GetParam();
	UQIRNHudLibrary::IsUsingGamepad();
	KeyDown(EKeys::Gamepad_DPad_Up);
	KeyUp(EKeys::Gamepad_DPad_Up);
	Member<bool>(Pawn, TEXT("bAiming")) = true;
	// Set before the view point is read, so the eye position used to place the target belongs to
	// the view being tested.
	Controller()->SetControlRotation(FRotator(0.0, Case.LookYaw, 0.0));
	FVector View;
	FRotator Facing;
	Controller()->GetPlayerViewPoint(View, Facing);
	ACharacter* Target = Game.World()->SpawnActor<ACharacter>(TargetClass(), FVector::ZeroVector, FRotator::ZeroRotator);
	ASSERT_NE(Target, nullptr);
	Target->SetActorLocation(View + FRotator(0.0, Case.TargetYaw, 0.0).Vector() * 1000.0 - FVector(0.0, 0.0, 0.45 * Target->BaseEyeHeight));

	// Snap: 0.7 of the 10 degrees in a frame of 0.05 s.
	KeyDown(EKeys::Gamepad_LeftTrigger);
	FQIRNWeaponInput::ApplyAimAssist(Controller(), 0.05f);
	// The control rotation may hold the same direction as 362 or as 2. Normalizing brings it into
	// the range in which Expected is given.
	EXPECT_NEAR(FRotator::NormalizeAxis(Controller()->GetControlRotation().Yaw), Case.Expected, 1e-3);
	// The aim point is level with the eye, so turning across the wrap must not tip the view up or
	// down.
	EXPECT_NEAR(Controller()->GetControlRotation().Pitch, 0.0, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(Cases, AimAssistWrap, ::testing::ValuesIn(WrapCases), [](const ::testing::TestParamInfo<FWrapCase>& Info) { return std::string(Info.param.Name); });
