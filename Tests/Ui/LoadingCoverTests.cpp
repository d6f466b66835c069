// The loading cover: its readiness rules in order, the input hold, the clicks it takes, the fade
// and removal, the sweeping bar, its layout and picture, and the per-world set-up that adds it (or,
// on the menu map, the menu built in code).
#include "UiTestSupport.h"
#include "ScriptMembers.h"

#include "Components/Button.h"
#include "Components/Overlay.h"
#include "Components/SizeBox.h"
#include "Components/TextBlock.h"
#include "ContentStreaming.h"
#include "Engine/Level.h"
#include "Engine/LevelStreaming.h"
#include "GameFramework/Pawn.h"
#include "GoldenPicture.h"
#include "QIRNHudWidget.h"
#include "QIRNLoadingCover.h"
#include "QIRNMenuWidget.h"
#include "QIRNOverlayWidget.h"
#include "UObject/ScriptClass.h"
#include "UObject/UObjectIterator.h"

#include <cstdlib>

namespace
{
	// A game map: its set-up puts up the cover (and no menu).
	const TCHAR* const GameMap = TEXT("L_Test");

	// The owner is the harness's local player, whose move and look input the cover then holds.
	// Z-order 100 puts it over the test screens added at 20 to 51. The result is null if the
	// widget could not be created.
	UQIRNLoadingCover* MakeCover(const FWorldHarness& Harness)
	{
		UQIRNLoadingCover* Cover = CreateWidget<UQIRNLoadingCover>(LocalPlayer(Harness), UQIRNLoadingCover::StaticClass());
		if (Cover)
		{
			Cover->AddToViewport(100);
		}
		return Cover;
	}

	// Goes through the live covers of the whole process, whatever world they belong to, so a cover
	// left on screen by an earlier map would be counted too. Covers that exist but are off screen
	// are skipped.
	TArray<UQIRNLoadingCover*> CoversOnScreen()
	{
		TArray<UQIRNLoadingCover*> Covers;
		for (TObjectIterator<UQIRNLoadingCover> It; It; ++It)
		{
			if (It->IsInViewport())
			{
				Covers.Add(*It);
			}
		}
		return Covers;
	}

	// Works like CoversOnScreen: a menu that was removed but not yet collected is still iterated,
	// and only the viewport check leaves it out.
	TArray<UQIRNMenuWidget*> MenusOnScreen()
	{
		TArray<UQIRNMenuWidget*> Menus;
		for (TObjectIterator<UQIRNMenuWidget> It; It; ++It)
		{
			if (It->IsInViewport())
			{
				Menus.Add(*It);
			}
		}
		return Menus;
	}

	// Reads the text block by its member name. A missing block gives an empty string, so a
	// comparison fails instead of dereferencing null.
	FString StatusOf(const UQIRNLoadingCover* Cover) { return ObjectMember<UTextBlock>(Cover, TEXT("Status")) ? ObjectMember<UTextBlock>(Cover, TEXT("Status"))->GetText().ToString() : FString(); }

	// A pawn class of the content with the template's weapon slot.
	UClass* ArmedPawnClass()
	{
		// Built on the first call and shared by later ones, so the class is not built a second
		// time under the same path.
		static UClass* Class = nullptr;
		if (!Class)
		{
			FScriptClassBuilder Builder(TEXT("/Game/Tests/BP_CoverTestPawn"), TEXT("BP_CoverTestPawn_C"), APawn::StaticClass());
			// The slot exists but starts null, so a freshly spawned pawn counts as one still
			// waiting for its weapon.
			Builder.AddProperty<TObjectPtr<UObject>>(TEXT("Current Weapon"), nullptr, {UObject::StaticClass()});
			Class = Builder.Build();
		}
		return Class;
	}

	// The streaming manager is shared by the whole process. Resetting it in a destructor also
	// covers a test that returns early from a failed ASSERT, so the next test does not start with
	// resources still wanted.
	struct FStreamingReset
	{
		~FStreamingReset() { IStreamingManager::Get().SetNumWantingResources(0); }
	};
}

TEST(LoadingCoverTest, ReadinessFollowsItsRulesInOrder)
{
	FWorldHarness Harness({{UiMap, FWorldHarness::SimpleMap()}}, UiMap, FString(), UiGameOptions());
	FStreamingReset Reset;
	UQIRNLoadingCover* Cover = MakeCover(Harness);
	ASSERT_NE(Cover, nullptr);
	APlayerController* Player = LocalPlayer(Harness);
	UWorld* World = Harness.World();
	ASSERT_NE(Player->GetPawn(), nullptr);
	// Kept so that each case can possess it again after an earlier one unpossessed it or took over
	// the other pawn.
	APawn* OwnPawn = Player->GetPawn();
	ULevelStreaming* Room = NewObject<ULevelStreaming>(World);
	// Not wanted at first, so the added level holds nothing up until a case asks for it.
	Room->SetShouldBeLoaded(false);
	World->AddStreamingLevel(Room);
	APawn* Armed = Cast<APawn>(World->SpawnActor(ArmedPawnClass()));
	ASSERT_NE(Armed, nullptr);

	struct FCase
	{
		const char* Name;
		TFunction<void()> Arrange;
		// Pairs of elapsed seconds and the answer expected at that moment, checked in order.
		TArray<TPair<float, bool>> ReadyAt;
	};
	// Nothing is ready before 2.5 s. After that each unmet condition has its own limit: wanted
	// streaming resources hold until 7 s, an empty weapon slot until 10 s, a missing pawn or an
	// unfinished room until 20 s. With 3 resources wanted, 7.0 s still gives false and 7.01 s
	// gives true. A room that is loaded but hidden counts as unfinished.
	const FCase Cases[] = {
		{"ready world", []() {}, {{0.0f, false}, {2.49f, false}, {2.5f, true}, {30.0f, true}}},
		{"streaming never settles", []() { IStreamingManager::Get().SetNumWantingResources(3); }, {{2.5f, false}, {7.0f, false}, {7.01f, true}}},
		{"a room still loading", [Room]() { Room->SetShouldBeLoaded(true); }, {{2.5f, false}, {19.9f, false}, {20.01f, true}}},
		{"the room shown", [Room, World]() { Room->SetShouldBeLoaded(true); Room->SetLoadedLevel(World->GetCurrentLevel()); Room->SetShouldBeVisible(true); },
			{{2.5f, true}}},
		{"the room loaded but hidden", [Room, World]() { Room->SetShouldBeLoaded(true); Room->SetLoadedLevel(World->GetCurrentLevel()); Room->SetShouldBeVisible(false); },
			{{2.5f, false}, {20.01f, true}}},
		{"no pawn", [Player]() { Player->UnPossess(); }, {{2.5f, false}, {19.0f, false}, {20.01f, true}}},
		{"a pawn without its weapon", [Player, Armed]() { Player->Possess(Armed); }, {{2.5f, false}, {9.99f, false}, {10.01f, true}}},
		{"a pawn with its weapon", [Player, Armed, World]() {
			 Player->Possess(Armed);
			 SetMember<TObjectPtr<UObject>>(Armed, TEXT("Current Weapon"), TObjectPtr<UObject>(static_cast<UObject*>(World->GetCurrentLevel())));
		 }, {{2.5f, true}}},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		// Streaming, room and possession go back to the ready state before each case, so a case
		// arranges only the one thing it is about.
		IStreamingManager::Get().SetNumWantingResources(0);
		Room->SetShouldBeLoaded(false);
		Room->SetLoadedLevel(nullptr);
		Player->Possess(OwnPawn);
		Case.Arrange();
		for (const TPair<float, bool>& Step : Case.ReadyAt)
		{
			// The clock is set directly and no frame runs, so the rule is asked at exact times
			// while the world stays as arranged.
			Cover->Elapsed = Step.Key;
			EXPECT_EQ(Cover->IsWorldReady(), Step.Value) << "at " << Step.Key << " s";
		}
	}
}

TEST(LoadingCoverTest, HoldsMoveAndLookUntilReadyThenFadesOutAndLeaves)
{
	FWorldHarness Harness({{UiMap, FWorldHarness::SimpleMap()}}, UiMap, FString(), UiGameOptions());
	// Passed before the cover is made, so the frames it takes do not count towards the cover's 2.5
	// s.
	ASSERT_TRUE(PassMapLoadScreen(Harness));
	UQIRNLoadingCover* Cover = MakeCover(Harness);
	APlayerController* Player = LocalPlayer(Harness);
	EXPECT_FLOAT_EQ(Cover->GetRenderOpacity(), 1.0f);
	EXPECT_EQ(Cover->GetVisibility(), ESlateVisibility::Visible);
	EXPECT_EQ(StatusOf(Cover), TEXT("GETTING THE MUSEUM READY"));

	// Nine frames of 0.25 s make 2.25 s, the last step below the 2.5 s minimum. Quarters are exact
	// in binary floating point, so the tenth frame lands on exactly 2.5.
	for (int32 Frame = 1; Frame <= 9; ++Frame)
	{
		Harness.Tick(1, 0.25f);
		EXPECT_TRUE(Player->IsMoveInputIgnored()) << Frame;
		EXPECT_TRUE(Player->IsLookInputIgnored()) << Frame;
		EXPECT_EQ(StatusOf(Cover), TEXT("GETTING THE MUSEUM READY")) << Frame;
	}
	const double Yaw = Player->GetControlRotation().Yaw;
	Player->AddYawInput(10.0f);
	// Exact equality is meant here: ignored look input must leave the rotation untouched, not
	// merely change it a little.
	EXPECT_EQ(Player->GetControlRotation().Yaw, Yaw);

	// At 2.5 s: ready, input free at once, the fade from the next frame.
	Harness.Tick(1, 0.25f);
	EXPECT_EQ(StatusOf(Cover), TEXT("READY"));
	EXPECT_FALSE(Player->IsMoveInputIgnored());
	EXPECT_FALSE(Player->IsLookInputIgnored());
	EXPECT_FLOAT_EQ(Cover->GetRenderOpacity(), 1.0f);
	Player->AddYawInput(10.0f);
	EXPECT_NE(Player->GetControlRotation().Yaw, Yaw);
	Harness.Tick(1, 0.25f);
	// The fade lasts 0.7 s and is linear: 0.25 s in, the opacity is 1 - 0.25 / 0.7, about 0.643,
	// and one frame later about 0.286.
	EXPECT_NEAR(Cover->GetRenderOpacity(), 1.0f - 0.25f / 0.7f, 1e-5f);
	Harness.Tick(1, 0.25f);
	EXPECT_NEAR(Cover->GetRenderOpacity(), 1.0f - 0.5f / 0.7f, 1e-5f);
	EXPECT_TRUE(Cover->IsInViewport());
	EXPECT_FALSE(Player->IsMoveInputIgnored());
	// The third fade frame brings the fade to 0.75 s, past its 0.7 s, and that takes the cover off
	// the screen.
	Harness.Tick(1, 0.25f);
	EXPECT_FALSE(Cover->IsInViewport());
	EXPECT_FALSE(Player->IsMoveInputIgnored());
}

TEST(LoadingCoverTest, RemovedEarlyItGivesBackOnlyItsOwnHold)
{
	FWorldHarness Harness({{UiMap, FWorldHarness::SimpleMap()}}, UiMap, FString(), UiGameOptions());
	APlayerController* Player = LocalPlayer(Harness);
	// Someone else holds the move input too.
	Player->SetIgnoreMoveInput(true);
	UQIRNLoadingCover* Cover = MakeCover(Harness);
	// At 0.2 s the cover is far from ready, so it must still be holding the input when it is
	// removed below.
	Harness.Tick(2, 0.1f);
	EXPECT_TRUE(Cover->bInputBlocked);
	EXPECT_TRUE(Player->IsLookInputIgnored());
	Cover->RemoveFromParent();
	EXPECT_FALSE(Cover->bInputBlocked);
	EXPECT_FALSE(Player->IsLookInputIgnored());
	// Ignore requests are counted by the controller, not kept as a flag. The cover gives back its
	// one, and the request made at the start of the test remains.
	EXPECT_TRUE(Player->IsMoveInputIgnored());
	// A second removal, or one after the fade freed the input, gives nothing back twice.
	Cover->AddToViewport(100);
	Cover->RemoveFromParent();
	// One release by the other holder is enough to free the input, which shows that the cover left
	// no hold of its own behind.
	Player->SetIgnoreMoveInput(false);
	EXPECT_FALSE(Player->IsMoveInputIgnored());

	// Without a player nothing is held and the cover waits for its limit.
	UQIRNLoadingCover* Orphan = MakeCover(Harness);
	Orphan->SetOwningPlayer(nullptr);
	Orphan->SetInputBlocked(true);
	EXPECT_FALSE(Orphan->bInputBlocked);
	// With no owning player there is no pawn to find, so the 20 s limit applies and 19 s is still
	// inside it.
	Orphan->Elapsed = 19.0f;
	EXPECT_FALSE(Orphan->IsWorldReady());
}

TEST(LoadingCoverTest, ClicksStopAtTheCoverUntilItHasGone)
{
	FWorldHarness Harness({{GameMap, FWorldHarness::SimpleMap()}}, GameMap, FString(), UiGameOptions());
	ASSERT_TRUE(PassMapLoadScreen(Harness));
	// The cover the game map's set-up put up, still holding (a ready world keeps it 2.5 s).
	const TArray<UQIRNLoadingCover*> Covers = CoversOnScreen();
	ASSERT_EQ(Covers.Num(), 1);
	UQIRNLoadingCover* Cover = Covers[0];
	UTestUiWidget* Below = MakeScreen(Harness);
	Below->bFadeIn = false;
	int32 Clicks = 0;
	UButton* Button = Below->MakeButton(TEXT("RESUME"), EQIRNButtonStyle::Primary, [&Clicks]() { ++Clicks; });
	// As the root widget the button fills the screen, so a click at the centre, (960, 540) of 1920
	// by 1080, lands on it once nothing lies above.
	Below->WidgetTree->RootWidget = Button;
	Below->AddToViewport(40);
	// One frame lays the new screen out. It is kept short so the cover stays within its hold.
	Harness.Tick(1, 0.1f);
	ASSERT_TRUE(Cover->IsInViewport());

	FSlateApplication& App = FSlateApplication::Get();
	// A press and a release at the same point, since a button's default click needs both.
	auto Click = [&App]()
	{
		App.ProcessMouseButtonDownEvent(FPointerEvent(FVector2D(960.0, 540.0), EKeys::LeftMouseButton));
		App.ProcessMouseButtonUpEvent(FPointerEvent(FVector2D(960.0, 540.0), EKeys::LeftMouseButton));
	};
	Click();
	EXPECT_EQ(Clicks, 0);
	EXPECT_FALSE(Button->IsHovered());
	Cover->RemoveFromParent();
	// The removal shows in hit testing only after a new frame has been laid out, so the second
	// click waits for one.
	Harness.Tick(1, 0.1f);
	Click();
	EXPECT_EQ(Clicks, 1);
}

TEST(LoadingCoverTest, TheBarSweepsAlongTheClippedTrack)
{
	FWorldHarness Harness({{UiMap, FWorldHarness::SimpleMap()}}, UiMap, FString(), UiGameOptions());
	UQIRNLoadingCover* Cover = MakeCover(Harness);
	ASSERT_NE(ObjectMember<UWidget>(Cover, TEXT("Bar")), nullptr);
	const USizeBox* Bar = CastChecked<USizeBox>(ObjectMember<UWidget>(Cover, TEXT("Bar")));
	EXPECT_FLOAT_EQ(Bar->WidthOverride, 140.0f);
	EXPECT_FLOAT_EQ(Bar->HeightOverride, 3.0f);
	// The bar travels beyond both ends of the track, so its parent has to cut it off there.
	EXPECT_EQ(CastChecked<UOverlay>(Bar->GetParent())->GetClipping(), EWidgetClipping::ClipToBounds);
	// A quarter sweep is 1 / 0.55 / 4 s: smooth-step positions -52.5, 140, 332.5 and back to -140.
	const float Quarter = 1.0f / 0.55f / 4.0f;
	for (const double Expected : {-52.5, 140.0, 332.5, -140.0})
	{
		Harness.Tick(1, Quarter);
		EXPECT_NEAR(ObjectMember<UWidget>(Cover, TEXT("Bar"))->GetRenderTransform().Translation.X, Expected, 0.05) << Cover->Elapsed;
		EXPECT_EQ(ObjectMember<UWidget>(Cover, TEXT("Bar"))->GetRenderTransform().Translation.Y, 0.0);
	}
}

TEST(LoadingCoverTest, APictureOfAGameMapsFirstSecondShowsTheCover)
{
	FWorldHarness::FOptions Options = UiGameOptions();
	Options.CommandLine = TEXT("-ResX=800 -ResY=450");
	// The earlier hook is copied into the lambda before the member is overwritten, so the support
	// code's set-up still runs. The fixed seed makes random choices repeat, which a comparison
	// with a stored picture needs.
	Options.BeforeInit = [Previous = Options.BeforeInit]()
	{
		Previous();
		std::srand(3);
	};
	FWorldHarness Harness({{GameMap, FWorldHarness::SimpleMap()}}, GameMap, FString(), Options);
	ASSERT_TRUE(Harness.IsOpen());
	// The map-load screen first, then the cover beneath it shows.
	ASSERT_TRUE(PassMapLoadScreen(Harness));
	const TArray<UQIRNLoadingCover*> Covers = CoversOnScreen();
	ASSERT_EQ(Covers.Num(), 1);
	EXPECT_LT(Covers[0]->Elapsed, 1.0f);
	EXPECT_TRUE(MatchesGoldenPicture(FGameViewportWidgets::Get().GetFrameElements(), 800, 450, TEXT("Ui/Golden/LoadingCover.png")));
}

TEST(WorldUiTest, EveryGameMapGetsOneCoverAndTheMenuMapLosesTheContentsMenus)
{
	const TCHAR* const MenuMap = TEXT("L_QIRN_Menu");
	FWorldHarness Harness({{TEXT("L_Test"), FWorldHarness::SimpleMap()}, {TEXT("L_Other"), FWorldHarness::SimpleMap()}, {MenuMap, FWorldHarness::SimpleMap()}},
		TEXT("L_Test"), FString(), UiGameOptions());
	ASSERT_TRUE(Harness.IsOpen());
	// Thirty frames make 1.5 s, longer than the map-load screen's 0.8 s minimum and shorter than
	// the cover's 2.5 s hold.
	Harness.Tick(30, 0.05f);
	TArray<UQIRNLoadingCover*> Covers = CoversOnScreen();
	ASSERT_EQ(Covers.Num(), 1);
	EXPECT_EQ(Covers[0]->GetWorld(), Harness.World());
	EXPECT_EQ(Covers[0]->GetOwningPlayer(), LocalPlayer(Harness));

	ASSERT_TRUE(Harness.OpenMap(TEXT("L_Other")));
	Harness.Tick(30, 0.05f);
	Covers = CoversOnScreen();
	ASSERT_EQ(Covers.Num(), 1);
	// A count of one could also be the previous map's cover still on screen, so its world is
	// checked as well.
	EXPECT_EQ(Covers[0]->GetWorld(), Harness.World());

	// The menu map: no cover, and a menu the content placed goes.
	ASSERT_TRUE(Harness.OpenMap(MenuMap));
	FScriptClassBuilder Builder(TEXT("/Game/Tests/WBP_QIRN_MenuMain"), TEXT("WBP_QIRN_MenuMain_C"), UUserWidget::StaticClass());
	UClass* ContentMenuClass = Builder.Build();
	ASSERT_NE(ContentMenuClass, nullptr);
	UUserWidget* ContentMenu = CreateWidget<UUserWidget>(LocalPlayer(Harness), ContentMenuClass);
	ASSERT_NE(ContentMenu, nullptr);
	ContentMenu->AddToViewport(10);
	// A screen that is not a content menu, added to show that the clean-up picks out the menu and
	// leaves other widgets alone.
	UTestUiWidget* Other = MakeScreen(Harness);
	Other->AddToViewport(20);
	Harness.Tick(3, 0.05f);
	EXPECT_EQ(CoversOnScreen().Num(), 0);
	EXPECT_FALSE(ContentMenu->IsInViewport());
	EXPECT_TRUE(Other->IsInViewport());
	Other->RemoveFromParent();
	FScriptClassBuilder::Unregister(ContentMenuClass);

	// Without the web page the menu built in code comes up, once, for the local player, with
	// interface-only input and the cursor; it lies between z-orders 49 and 51.
	const TArray<UQIRNMenuWidget*> Menus = MenusOnScreen();
	ASSERT_EQ(Menus.Num(), 1);
	EXPECT_EQ(Menus[0]->GetWorld(), Harness.World());
	EXPECT_EQ(Menus[0]->GetOwningPlayer(), LocalPlayer(Harness));
	EXPECT_EQ(LocalPlayer(Harness)->GetCurrentInputModeDebugString(), TEXT("UIOnly"));
	EXPECT_TRUE(LocalPlayer(Harness)->ShouldShowMouseCursor());
	// Marker texts just below and just above the menu. Their places in the draw list show where
	// the menu was painted.
	for (const int32 ZOrder : {49, 51})
	{
		UTestUiWidget* Screen = MakeScreen(Harness);
		Screen->WidgetTree->RootWidget = Screen->MakeText(FString::Printf(TEXT("AT %d"), ZOrder), 12, QIRNUiColors::Text, false, 0, false);
		Screen->AddToViewport(ZOrder);
	}
	Harness.Tick(1, 0.05f);
	EXPECT_EQ(MenusOnScreen().Num(), 1);
	const TArray<FSlateDrawElement>& Elements = FGameViewportWidgets::Get().GetFrameElements().GetDrawElements();
	auto PaintedAt = [&Elements](const TCHAR* Text)
	{
		// The index of the first match in paint order, so a smaller index lies further back. A
		// text that was not painted gives INDEX_NONE, which is -1.
		return Elements.IndexOfByPredicate([Text](const FSlateDrawElement& Element) { return Element.Text == Text; });
	};
	EXPECT_LT(PaintedAt(TEXT("AT 49")), PaintedAt(TEXT("VANTOREL")));
	EXPECT_LT(PaintedAt(TEXT("VANTOREL")), PaintedAt(TEXT("AT 51")));
	// Needed because -1 is less than any index: without this check, a missing lower marker would
	// pass the first comparison.
	EXPECT_NE(PaintedAt(TEXT("AT 49")), INDEX_NONE);

	ASSERT_TRUE(Harness.OpenMap(TEXT("L_Test")));
	Harness.Tick(3, 0.05f);
	EXPECT_TRUE(MenusOnScreen().IsEmpty()) << "a game map gets no menu";
}

// A world whose overlay or menu built in code has gone is set up again: a new one comes, with no
// second HUD and no second cover.
TEST(WorldUiTest, AWorldWhoseOverlayOrMenuWentIsSetUpAgain)
{
	const TCHAR* const MenuMap = TEXT("L_QIRN_Menu");
	FWorldHarness Harness({{TEXT("L_Test"), FWorldHarness::SimpleMap()}, {MenuMap, FWorldHarness::SimpleMap()}}, TEXT("L_Test"), FString(), UiGameOptions());
	ASSERT_TRUE(Harness.IsOpen());
	Harness.Tick(3, 0.05f);
	// Unlike CoversOnScreen, this counts only widgets of the current world, and IsA accepts
	// subclasses of the given class too.
	const auto OnScreen = [&Harness](UClass* Class)
	{
		TArray<UUserWidget*> Found;
		for (TObjectIterator<UUserWidget> It; It; ++It)
		{
			if (It->IsA(Class) && It->GetWorld() == Harness.World() && It->IsInViewport())
			{
				Found.Add(*It);
			}
		}
		return Found;
	};
	TArray<UUserWidget*> Overlays = OnScreen(UQIRNOverlayWidget::StaticClass());
	ASSERT_EQ(Overlays.Num(), 1);
	ASSERT_EQ(OnScreen(UQIRNHudWidget::StaticClass()).Num(), 1);
	ASSERT_EQ(CoversOnScreen().Num(), 1);
	Overlays[0]->RemoveFromParent();
	// Removal only takes the overlay off the screen; the object lives on until it is collected.
	// The local array does not keep it alive, so its pointer must not be used after this line.
	CollectGarbage();
	Harness.Tick(1, 0.05f);
	EXPECT_EQ(OnScreen(UQIRNOverlayWidget::StaticClass()).Num(), 1) << "a new overlay";
	EXPECT_EQ(OnScreen(UQIRNHudWidget::StaticClass()).Num(), 1);
	EXPECT_EQ(CoversOnScreen().Num(), 1);

	ASSERT_TRUE(Harness.OpenMap(MenuMap));
	Harness.Tick(3, 0.05f);
	ASSERT_EQ(MenusOnScreen().Num(), 1);
	MenusOnScreen()[0]->RemoveFromParent();
	// A frame before the collection, so that the set-up meets a menu that is off screen but still
	// alive.
	Harness.Tick(1, 0.05f);
	EXPECT_TRUE(MenusOnScreen().IsEmpty()) << "a menu still alive is not replaced";
	CollectGarbage();
	Harness.Tick(1, 0.05f);
	EXPECT_EQ(MenusOnScreen().Num(), 1);
}

TEST(LoadingCoverTest, TheTitlesStatusTrackAndTipSitAtTheBottomLeft)
{
	// The cover the game map's set-up put up.
	FWorldHarness Harness({{GameMap, FWorldHarness::SimpleMap()}}, GameMap, FString(), UiGameOptions());
	ASSERT_TRUE(PassMapLoadScreen(Harness));
	ASSERT_EQ(CoversOnScreen().Num(), 1);
	// The listen-server HUD under the cover draws in the same accent colour; only the cover is read.
	for (TObjectIterator<UQIRNHudWidget> It; It; ++It)
	{
		It->RemoveFromParent();
	}
	// Rebuilds the frame's draw list without the HUD. The list fetched next still held its
	// elements until then.
	Harness.Tick(2, 0.01f);
	const TArray<FSlateDrawElement>& Elements = FGameViewportWidgets::Get().GetFrameElements().GetDrawElements();
	auto Find = [&Elements](const FString& Text, bool bShadow)
	{
		return Elements.FindByPredicate([&](const FSlateDrawElement& Element)
		{
			// Each line is drawn twice with the same words, once as a fainter shadow. An alpha
			// below 0.7 marks the shadow.
			return Element.ElementType == FSlateDrawElement::EElementType::Text && Element.Text == Text && (Element.Tint.A < 0.7f) == bShadow;
		});
	};
	struct FCase
	{
		const TCHAR* Text;
		float Size;
		int32 Spacing;
		FLinearColor Color;
	};
	const FLinearColor Accent(0.9131f, 0.5210f, 0.0953f, 1.0f);
	const FCase Cases[] = {{TEXT("GRENDALE  \u00B7  ORVANNE"), 13.0f, 300, Accent},
		{TEXT("VANTOREL"), 60.0f, 10, FLinearColor(0.8550f, 0.8714f, 0.9047f, 1.0f)}, {TEXT("GETTING THE MUSEUM READY"), 15.0f, 150, Accent}};
	double Top = 0.0;
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(Case.Text));
		const FSlateDrawElement* Text = Find(Case.Text, false);
		const FSlateDrawElement* Shadow = Find(Case.Text, true);
		ASSERT_TRUE(Text && Shadow);
		EXPECT_EQ(Text->Position.X, 90.0);
		// The cases are listed from top to bottom, and each line must start lower than the one
		// before. Top then serves as the upper bound for the track.
		EXPECT_GT(Text->Position.Y, Top);
		Top = Text->Position.Y;
		EXPECT_EQ(Text->Font.TypefaceFontName, FName(TEXT("Bold")));
		EXPECT_FLOAT_EQ(Text->Font.Size, Case.Size);
		EXPECT_EQ(Text->Font.LetterSpacing, Case.Spacing);
		EXPECT_EQ(Text->Tint, Case.Color);
		EXPECT_EQ(Shadow->Position, Text->Position + FVector2D(1.0, 1.0));
	}
	// The track, 420 by 3 under the status line, and the 140-unit bar on it.
	const FSlateDrawElement* Track = Elements.FindByPredicate([](const FSlateDrawElement& Element)
	{
		// Boxes carry no name in the draw list, so the track is recognised by its tint, white at
		// 0.12 alpha.
		return Element.ElementType == FSlateDrawElement::EElementType::Box && Element.Tint == FLinearColor(1.0f, 1.0f, 1.0f, 0.12f);
	});
	ASSERT_NE(Track, nullptr);
	EXPECT_EQ(Track->Position.X, 90.0);
	EXPECT_GT(Track->Position.Y, Top);
	EXPECT_EQ(Track->Size, FVector2D(420.0, 3.0));
	const FSlateDrawElement* Bar = Elements.FindByPredicate([&Accent](const FSlateDrawElement& Element)
	{
		return Element.ElementType == FSlateDrawElement::EElementType::Box && Element.Tint == Accent;
	});
	ASSERT_NE(Bar, nullptr);
	EXPECT_EQ(Bar->Size, FVector2D(140.0, 3.0));
	// Clipping leaves the element's own size at 140 by 3. The cut is recorded as a separate
	// rectangle, which must match the track's corners exactly.
	ASSERT_EQ(Bar->Clips.Num(), 1);
	EXPECT_EQ(Bar->Clips[0].TopLeft, Track->Position);
	EXPECT_EQ(Bar->Clips[0].BottomRight, Track->Position + Track->Size);
	// The tip: the last text, regular 17 in muted grey, ending 80 above the bottom.
	const FSlateDrawElement* Tip = nullptr;
	for (const FSlateDrawElement& Element : Elements)
	{
		if (Element.ElementType == FSlateDrawElement::EElementType::Text && Element.Tint.A > 0.7f)
		{
			// No break here: later matches overwrite earlier ones, so the last opaque text in
			// paint order remains. That finds the tip without knowing its words.
			Tip = &Element;
		}
	}
	ASSERT_NE(Tip, nullptr);
	EXPECT_EQ(Tip->Font.TypefaceFontName, FName(TEXT("Regular")));
	EXPECT_FLOAT_EQ(Tip->Font.Size, 17.0f);
	EXPECT_EQ(Tip->Tint, FLinearColor(0.3663f, 0.3968f, 0.4678f, 1.0f));
	// The screen is 1080 units high, and 1080 - 80 = 1000.
	EXPECT_NEAR(Tip->Position.Y + Tip->Size.Y, 1000.0, 0.5);
}
