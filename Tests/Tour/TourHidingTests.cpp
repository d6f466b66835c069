#include "TourFixture.h"

#include "Animation/SkeletalMeshActor.h"
#include "Framework/Application/SlateApplication.h"
#include "QIRNLoadingCover.h"

#include <functional>
#include <string>
#include <vector>

namespace
{
	// The keys of the key-downs that reach it.
	class FKeyLog : public IInputProcessor
	{
	public:
		void Tick(const float DeltaTime, FSlateApplication& SlateApp, TSharedRef<ICursor> Cursor) override {}
		bool HandleKeyDownEvent(FSlateApplication& SlateApp, const FKeyEvent& InKeyEvent) override
		{
			Keys.Add(InKeyEvent.GetKey());
			return false;
		}

		TArray<FKey> Keys;
	};

	std::string StateOf(const AActor* Actor)
	{
		if (!Actor)
		{
			return "gone";
		}
		std::string State = Actor->IsHidden() ? "hidden" : "shown";
		if (Actor->CustomTimeDilation != 1.0f)
		{
			State += " x" + std::to_string(Actor->CustomTimeDilation).substr(0, 3);
		}
		return State;
	}

	std::string StateOf(const USceneComponent* Component) { return Component->bHiddenInGame ? "hidden" : "shown"; }

	std::string StateOf(const UUserWidget* Widget)
	{
		switch (Widget->GetVisibility())
		{
		case ESlateVisibility::Visible:
			return "visible";
		case ESlateVisibility::Collapsed:
			return "collapsed";
		case ESlateVisibility::Hidden:
			return "hidden";
		case ESlateVisibility::HitTestInvisible:
			return "hit-test invisible";
		case ESlateVisibility::SelfHitTestInvisible:
			return "self hit-test invisible";
		}
		return "?";
	}

	struct FRow
	{
		const char* What;
		std::function<std::string()> State;
		const char* Before;
		const char* During;
		const char* After;
	};

	void ExpectStates(const std::vector<FRow>& Rows, const char* FRow::*Column, const char* Phase)
	{
		for (const FRow& Row : Rows)
		{
			EXPECT_EQ(Row.State(), Row.*Column) << Row.What << " " << Phase;
		}
	}
}

// A game played alone with one of each kind: the pass hides, freezes and collapses what belongs to a
// fight, leaves the player and everything the game had hidden itself alone, and switching off gives
// back exactly what it changed: the game's own hidden parts stay hidden, a slowed actor its speed.
TEST_F(TourTest, HidingAGameAloneAndRestoringExactlyWhatChanged)
{
	ACharacter* Pawn = PossessCharacter();
	SetMember<bool>(Pawn, TEXT("bAiming"), true);
	APlayerController* Controller = Player();
	AActor* Npc = Spawn(ACharacter::StaticClass());
	AActor* MyRifle = Spawn(RifleClass, Pawn);
	AActor* NpcRifle = Spawn(RifleClass, Npc);
	AActor* OldShot = Spawn(ProjectileClass);
	OldShot->SetActorHiddenInGame(true);
	AActor* Blast = Spawn(ExplosionClass);
	Blast->CustomTimeDilation = 0.5f;
	AActor* Bench = Spawn(BenchClass);
	UParticleSystemComponent* SettingsFx = AddFreeComponent<UParticleSystemComponent>(true);
	UParticleSystemComponent* LooseFx = AddFreeComponent<UParticleSystemComponent>(false);
	UParticleSystemComponent* NpcFx = AddComponent<UParticleSystemComponent>(Npc, TEXT("Npc Fx"), Npc->GetRootComponent());
	UDecalComponent* SettingsDecal = AddFreeComponent<UDecalComponent>(true);
	UDecalComponent* LooseDecal = AddFreeComponent<UDecalComponent>(false);
	UUserWidget* Hud = AddWidget(HudClass, ESlateVisibility::Visible);
	UUserWidget* Panel = AddWidget(PanelClass, ESlateVisibility::SelfHitTestInvisible);
	UUserWidget* ClosedPanel = AddWidget(PanelClass, ESlateVisibility::Collapsed);
	UUserWidget* HiddenPanel = AddWidget(PanelClass, ESlateVisibility::Hidden);
	UUserWidget* OffScreen = AddWidget(PanelClass, ESlateVisibility::Visible, false);
	UUserWidget* Cover = AddWidget(UQIRNLoadingCover::StaticClass(), ESlateVisibility::Visible);
	UPrimitiveComponent* Body = Pawn->GetMesh();
	ASSERT_EQ(Body->GetName(), TEXT("CharacterMesh0"));

	const std::vector<FRow> Rows = {
		{"player's pawn", [&] { return StateOf(Pawn); }, "shown", "shown", "shown"},
		{"player's controller (hidden as controllers are)", [&] { return StateOf(Controller); }, "hidden", "hidden", "hidden"},
		{"other pawn", [&] { return StateOf(Npc); }, "shown", "hidden x0.0", "shown"},
		{"player's rifle", [&] { return StateOf(MyRifle); }, "shown", "hidden", "shown"},
		{"other pawn's rifle", [&] { return StateOf(NpcRifle); }, "shown", "hidden x0.0", "shown"},
		{"projectile the game hid", [&] { return StateOf(OldShot); }, "hidden", "hidden x0.0", "hidden"},
		{"slowed explosion", [&] { return StateOf(Blast); }, "shown x0.5", "hidden x0.0", "shown x0.5"},
		{"bench", [&] { return StateOf(Bench); }, "shown", "shown", "shown"},
		{"arms", [&] { return StateOf(Arms); }, "shown", "hidden", "shown"},
		{"gun on the arms", [&] { return StateOf(ArmsGun); }, "shown", "hidden", "shown"},
		{"flash the game hid on the arms", [&] { return StateOf(ArmsFlash); }, "hidden", "hidden", "hidden"},
		{"body's shadow", [&] { return std::string(Body->CastShadow ? "on" : "off"); }, "on", "off", "on"},
		{"body", [&] { return StateOf(Body); }, "shown", "shown", "shown"},
		{"player's damage", [&] { return std::string(Pawn->CanBeDamaged() ? "on" : "off"); }, "on", "off", "on"},
		{"effect of the world's settings", [&] { return StateOf(SettingsFx); }, "shown", "hidden", "shown"},
		{"effect of nobody", [&] { return StateOf(LooseFx); }, "shown", "hidden", "shown"},
		{"effect of the other pawn", [&] { return StateOf(NpcFx); }, "shown", "shown", "shown"},
		{"decal of the world's settings", [&] { return StateOf(SettingsDecal); }, "shown", "hidden", "shown"},
		{"decal of nobody", [&] { return StateOf(LooseDecal); }, "shown", "shown", "shown"},
		{"HUD", [&] { return StateOf(Hud); }, "visible", "collapsed", "visible"},
		{"HUD's pause flag", [&] { return std::string(*FindMember<bool>(Hud, TEXT("MenuOpen")) ? "open" : "closed"); }, "open", "closed", "closed"},
		{"panel", [&] { return StateOf(Panel); }, "self hit-test invisible", "collapsed", "self hit-test invisible"},
		{"closed panel", [&] { return StateOf(ClosedPanel); }, "collapsed", "collapsed", "collapsed"},
		{"hidden panel", [&] { return StateOf(HiddenPanel); }, "hidden", "hidden", "hidden"},
		{"panel off screen", [&] { return StateOf(OffScreen); }, "visible", "visible", "visible"},
		{"loading cover (it goes by itself; collapsed it would never tick)", [&] { return StateOf(Cover); }, "visible", "visible", "visible"},
	};
	ExpectStates(Rows, &FRow::Before, "before");

	QIRNTour::SetActive(true);
	EXPECT_TRUE(QIRNTour::IsActive());
	EXPECT_EQ(AimReleases, 1);
	ExpectStates(Rows, &FRow::During, "during");
	// Switching on again, and the passes of later frames, change and record nothing more.
	QIRNTour::SetActive(true);
	Game->Tick(3);
	EXPECT_EQ(AimReleases, 1);
	ExpectStates(Rows, &FRow::During, "a few frames later");

	QIRNTour::SetActive(false);
	EXPECT_FALSE(QIRNTour::IsActive());
	ExpectStates(Rows, &FRow::After, "after");
	QIRNTour::SetActive(false);
	ExpectStates(Rows, &FRow::After, "after switching off twice");
}

// What spawns while the walkthrough is on is hidden by the next frame's pass and shown again at the
// end; what was destroyed meanwhile is skipped.
TEST_F(TourTest, TheFramePassCatchesNewActorsAndSkipsDestroyedOnes)
{
	PossessCharacter();
	AActor* Doomed = Spawn(ProjectileClass);
	QIRNTour::SetActive(true);
	ASSERT_TRUE(Doomed->IsHidden());
	Doomed->Destroy();

	AActor* Shot = Spawn(ProjectileClass);
	AActor* Npc = Spawn(ACharacter::StaticClass());
	EXPECT_EQ(StateOf(Shot), "shown");
	Game->Tick(1);
	EXPECT_EQ(StateOf(Shot), "hidden x0.0");
	EXPECT_EQ(StateOf(Npc), "hidden x0.0");
	Game->Tick(1);
	QIRNTour::SetActive(false);
	EXPECT_EQ(StateOf(Shot), "shown");
	EXPECT_EQ(StateOf(Npc), "shown");
}

// Hiding is the same in every game; only a game played alone freezes and makes the player
// undamageable, and only the menu map hides the backdrop's figures.
TEST_F(TourTest, FreezingOnlyAloneAndFiguresOnlyOnTheMenuMap)
{
	struct FCase
	{
		const TCHAR* Map;
		ENetMode NetMode;
		const char* Other;
		const char* Figure;
		const char* Damage;
	};
	const FCase Cases[] = {
		{TEXT("L_Test"), NM_Standalone, "hidden x0.0", "shown", "off"},
		{TEXT("L_Other"), NM_ListenServer, "hidden", "shown", "on"},
		{TEXT("L_Test"), NM_Client, "hidden", "shown", "on"},
		{TEXT("L_QIRN_Menu"), NM_Standalone, "hidden", "hidden", "on"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Utf8(FString(Case.Map)) + " net mode " + std::to_string(Case.NetMode));
		ASSERT_TRUE(Game->OpenMap(Case.Map));
		World()->SetNetMode(Case.NetMode);
		ASSERT_NE(Player(), nullptr);
		ACharacter* Pawn = PossessCharacter();
		AActor* Other = Spawn(ACharacter::StaticClass());
		AActor* Figure = Spawn(ASkeletalMeshActor::StaticClass());
		AActor* Rifle = Spawn(RifleClass, Other);

		QIRNTour::SetActive(true);
		EXPECT_EQ(StateOf(Other), Case.Other);
		EXPECT_EQ(StateOf(Rifle), Case.Other);
		EXPECT_EQ(StateOf(Figure), Case.Figure);
		EXPECT_EQ(Pawn->CanBeDamaged() ? "on" : "off", std::string(Case.Damage));
		EXPECT_TRUE(Arms->bHiddenInGame);
		QIRNTour::SetActive(false);
		EXPECT_EQ(StateOf(Other), "shown");
		EXPECT_EQ(StateOf(Figure), "shown");
		EXPECT_TRUE(Pawn->CanBeDamaged());
	}
}

// The walkthrough stays on across a change of map: the old world's records are dropped with it,
// the new world is hidden on its first frame.
TEST_F(TourTest, AChangeOfMapHidesTheNewWorld)
{
	PossessCharacter();
	AActor* OldShot = Spawn(ProjectileClass);
	const TWeakObjectPtr<AActor> OldWeak(OldShot);
	QIRNTour::SetActive(true);
	ASSERT_TRUE(OldShot->IsHidden());

	ASSERT_TRUE(Game->OpenMap(TEXT("L_Other")));
	ACharacter* Pawn = PossessCharacter();
	AActor* Shot = Spawn(ProjectileClass);
	Game->Tick(1);
	EXPECT_TRUE(QIRNTour::IsActive());
	EXPECT_FALSE(OldWeak.IsValid() && !OldWeak->IsHidden());
	EXPECT_EQ(StateOf(Shot), "hidden x0.0");
	EXPECT_TRUE(Arms->bHiddenInGame);
	EXPECT_FALSE(Pawn->CanBeDamaged());

	QIRNTour::SetActive(false);
	EXPECT_EQ(StateOf(Shot), "shown");
	EXPECT_TRUE(Pawn->CanBeDamaged());
}

// Switching on with no local game world only sets the flag; the first frame with one hides it.
TEST_F(TourTest, SwitchedOnWithoutAWorldTheFirstFrameWithOneHides)
{
	ACharacter* Pawn = PossessCharacter();
	AActor* Shot = Spawn(ProjectileClass);
	Player()->UnPossess();
	APawn* Owned = Pawn;
	World()->SetNetMode(NM_DedicatedServer);
	QIRNTour::SetActive(true);
	EXPECT_TRUE(QIRNTour::IsActive());
	EXPECT_EQ(StateOf(Shot), "shown");
	Game->Tick(1);
	EXPECT_EQ(StateOf(Shot), "shown");

	World()->SetNetMode(NM_Standalone);
	Player()->Possess(Owned);
	Game->Tick(1);
	EXPECT_EQ(StateOf(Shot), "hidden x0.0");
	EXPECT_EQ(AimReleases, 0);
	QIRNTour::SetActive(false);
	EXPECT_EQ(StateOf(Shot), "shown");
}

// The player changing pawns while it is on: each pawn whose damage went off gets it back.
TEST_F(TourTest, EveryPawnWhoseDamageWentOffGetsItBack)
{
	ACharacter* First = PossessCharacter();
	QIRNTour::SetActive(true);
	ASSERT_FALSE(First->CanBeDamaged());
	ACharacter* Second = PossessCharacter();
	Game->Tick(1);
	ASSERT_FALSE(Second->CanBeDamaged());
	QIRNTour::SetActive(false);
	EXPECT_TRUE(First->CanBeDamaged());
	EXPECT_TRUE(Second->CanBeDamaged());
}

// The key input goes to the front of the pre-processors, once however often it is registered, with
// the per-frame pass; unregistering removes both, ends a running capture, switches the walkthrough
// off and restores.
TEST_F(TourTest, RegisteringPutsTheKeyInputInFrontAndUnregisteringRestores)
{
	FSlateApplication& App = FSlateApplication::Get();
	QIRNTour::SaveQuickHideKey(EKeys::F9);
	PossessCharacter();
	QIRNTour::UnregisterInput();
	const TSharedPtr<FKeyLog> Front = MakeShared<FKeyLog>();
	ASSERT_TRUE(App.RegisterInputPreProcessor(Front, 0));
	QIRNTour::RegisterInput();
	QIRNTour::RegisterInput();

	App.ProcessKeyDownEvent(FKeyEvent(EKeys::F9));
	EXPECT_TRUE(QIRNTour::IsActive());
	App.ProcessKeyUpEvent(FKeyEvent(EKeys::F9));
	EXPECT_TRUE(Front->Keys.IsEmpty());
	AActor* Shot = Spawn(ProjectileClass);
	Game->Tick(1);
	ASSERT_TRUE(Shot->IsHidden());
	QIRNTour::BeginKeyCapture([](bool, const FString&) {});

	QIRNTour::UnregisterInput();
	EXPECT_FALSE(QIRNTour::IsActive());
	EXPECT_EQ(StateOf(Shot), "shown");
	EXPECT_FALSE(QIRNTour::IsCapturing());
	App.ProcessKeyDownEvent(FKeyEvent(EKeys::F9));
	EXPECT_FALSE(QIRNTour::IsActive());
	EXPECT_EQ(Front->Keys, TArray<FKey>{EKeys::F9});

	// Without the per-frame pass what spawns later stays in view.
	QIRNTour::SetActive(true);
	AActor* Later = Spawn(ProjectileClass);
	Game->Tick(1);
	EXPECT_EQ(StateOf(Later), "shown");
	QIRNTour::RegisterInput();
	Game->Tick(1);
	EXPECT_EQ(StateOf(Later), "hidden x0.0");
}
