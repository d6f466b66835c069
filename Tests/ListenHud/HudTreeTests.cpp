// The HUD's tree and where its parts sit, the per-world set-up that puts it on screen, its 0.2 s
// refresh, the hiding of the template's own widgets, the fade while the template's menu is open,
// and a picture of a co-op HUD.
#include "Blueprint/GameViewportWidgets.h"
#include "Blueprint/WidgetTree.h"
#include "Components/Border.h"
#include "Components/CanvasPanel.h"
#include "Components/CanvasPanelSlot.h"
#include "Components/Image.h"
#include "Components/Overlay.h"
#include "Components/SizeBox.h"
#include "Components/VerticalBox.h"
#include "GameFramework/HUD.h"
#include "GoldenPicture.h"
#include "ListenHudFixture.h"
#include "ScriptMembers.h"
#include "UObject/UnrealType.h"

namespace
{
	// Gives null both for a null widget and for one whose slot belongs to some other kind of
	// panel, so a non-null result also proves that the widget sits directly on a canvas.
	UCanvasPanelSlot* CanvasSlotOf(const UWidget* Widget) { return Widget ? Cast<UCanvasPanelSlot>(Widget->Slot) : nullptr; }
}

TEST_F(ListenHudTest, TreeHoldsEveryPartWithTheNoticesCollapsed)
{
	// The fixture's set-up has already run one 0.1 s frame at 100 of 100 health, so the values
	// below are those of a HUD that has ticked, not of one just built.
	UQIRNHudWidget* HudWidget = Hud();
	EXPECT_EQ(HudWidget->GetVisibility(), ESlateVisibility::HitTestInvisible);
	EXPECT_FALSE(HudWidget->bFadeIn);
	EXPECT_EQ(HudWidget->WidgetTree->RootWidget, ObjectMember<UWidget>(HudWidget, TEXT("HudRoot")));
	int32 References = 0;
	// Walks the object references the HUD class itself declares. ExcludeSuper leaves out those of
	// UUserWidget, and the CrossBars array is no FObjectProperty, which is why it gets its own
	// check.
	for (TFieldIterator<FObjectProperty> It(UQIRNHudWidget::StaticClass(), EFieldIteratorFlags::ExcludeSuper); It; ++It)
	{
		EXPECT_NE(It->GetObjectPropertyValue_InContainer(HudWidget), nullptr) << TCHAR_TO_UTF8(*It->GetName());
		++References;
	}
	// Keeps the loop from passing over an empty set. A new object property in the HUD class
	// changes this count and has to be entered here.
	EXPECT_EQ(References, 31);
	const FArrayProperty* Bars = CastField<FArrayProperty>(UQIRNHudWidget::StaticClass()->FindPropertyByName(TEXT("CrossBars")));
	ASSERT_NE(Bars, nullptr);
	EXPECT_EQ(FScriptArrayHelper(Bars, Bars->ContainerPtrToValuePtr<void>(HudWidget)).Num(), 5);

	EXPECT_EQ(ObjectMember<UWidget>(HudWidget, TEXT("DownPanel"))->GetVisibility(), ESlateVisibility::Collapsed);
	EXPECT_EQ(ObjectMember<UWidget>(HudWidget, TEXT("EndPanel"))->GetVisibility(), ESlateVisibility::Collapsed);
	// The hit marker and the vignette rest by being transparent, not by being collapsed like the
	// two panels above. The vignette keeps its red and only its alpha is 0 at full health.
	EXPECT_EQ(ObjectMember<UImage>(HudWidget, TEXT("HitMarker"))->GetRenderOpacity(), 0.0f);
	EXPECT_EQ(ObjectMember<UImage>(HudWidget, TEXT("Vignette"))->GetColorAndOpacity(), FLinearColor(0.75f, 0.02f, 0.02f, 0.0f));
	EXPECT_EQ(ObjectMember<UWidget>(HudWidget, TEXT("CrossRoot"))->GetRenderOpacity(), 1.0f);
	EXPECT_EQ(TextOf(ObjectMember<UTextBlock>(HudWidget, TEXT("EndKicker"))), TEXT("MATCH OVER"));

	// The root's children in drawing order, and where each sits.
	const UCanvasPanel* Root = Cast<UCanvasPanel>(ObjectMember<UWidget>(HudWidget, TEXT("HudRoot")));
	ASSERT_NE(Root, nullptr);
	ASSERT_EQ(Root->GetChildrenCount(), 11);
	// Each row holds the slot values of one direct child of the root. Anchors are fractions of the
	// root, and the alignment picks the point of the widget that Position places. For the prompt
	// box, anchor and alignment (1, 1) with position (-28, -154) put its bottom right corner 28
	// left of and 154 above the root's, which is 126 above the bottom edge of the weapon panel at
	// -28.
	const struct
	{
		// The child of the root itself. Where the HUD's member lies deeper, the row climbs from it
		// with GetParent to the container that owns the canvas slot.
		const UWidget* Widget;
		FVector2D AnchorMin;
		FVector2D AnchorMax;
		FVector2D Alignment;
		FVector2D Position;
		// Not used for layout when bAutoSize is set, as the content then decides. On the rows
		// anchored from (0, 0) to (1, 1), position and size act as margins, so zeros make the
		// widget fill the root.
		FVector2D Size;
		bool bAutoSize;
	} Placements[] = {
		{ObjectMember<UImage>(HudWidget, TEXT("Vignette")), {0.0, 0.0}, {1.0, 1.0}, {0.0, 0.0}, {0.0, 0.0}, {0.0, 0.0}, false},
		{ObjectMember<UTextBlock>(HudWidget, TEXT("ObjKicker"))->GetParent()->GetParent(), {0.5, 0.0}, {0.5, 0.0}, {0.5, 0.0}, {0.0, 22.0}, {0.0, 0.0}, true},
		{ObjectMember<UWidget>(HudWidget, TEXT("NetChipBox"))->GetParent(), {0.0, 0.0}, {0.0, 0.0}, {0.0, 0.0}, {32.0, 28.0}, {0.0, 0.0}, true},
		{Root->GetChildAt(3), {1.0, 0.0}, {1.0, 0.0}, {1.0, 0.0}, {-32.0, 30.0}, {0.0, 0.0}, true},
		{ObjectMember<UTextBlock>(HudWidget, TEXT("HpName"))->GetParent()->GetParent(), {0.0, 1.0}, {0.0, 1.0}, {0.0, 1.0}, {28.0, -28.0}, {0.0, 0.0}, true},
		{ObjectMember<UWidget>(HudWidget, TEXT("WeaponPanel")), {1.0, 1.0}, {1.0, 1.0}, {1.0, 1.0}, {-28.0, -28.0}, {0.0, 0.0}, true},
		{ObjectMember<UVerticalBox>(HudWidget, TEXT("PromptBox"))->GetParent(), {1.0, 1.0}, {1.0, 1.0}, {1.0, 1.0}, {-28.0, -154.0}, {0.0, 0.0}, true},
		{ObjectMember<UWidget>(HudWidget, TEXT("CrossRoot")), {0.5, 0.5}, {0.5, 0.5}, {0.5, 0.5}, {0.0, 0.0}, {80.0, 80.0}, false},
		{ObjectMember<UImage>(HudWidget, TEXT("HitMarker")), {0.5, 0.5}, {0.5, 0.5}, {0.5, 0.5}, {0.0, 0.0}, {64.0, 64.0}, false},
		{ObjectMember<UWidget>(HudWidget, TEXT("DownPanel")), {0.5, 0.62f}, {0.5, 0.62f}, {0.5, 0.5}, {0.0, 0.0}, {0.0, 0.0}, true},
		{ObjectMember<UWidget>(HudWidget, TEXT("EndPanel")), {0.0, 0.0}, {1.0, 1.0}, {0.0, 0.0}, {0.0, 0.0}, {0.0, 0.0}, false},
	};
	for (int32 Index = 0; Index < 11; ++Index)
	{
		SCOPED_TRACE(Index);
		const auto& Want = Placements[Index];
		EXPECT_EQ(Root->GetChildAt(Index), Want.Widget);
		const UCanvasPanelSlot* Placed = CanvasSlotOf(Root->GetChildAt(Index));
		ASSERT_NE(Placed, nullptr);
		// These comparisons are exact. The table writes 0.62f because a float 0.62 widened to
		// double is not the double 0.62, while 0.5 is the same in both.
		EXPECT_EQ(Placed->GetAnchors().Minimum, Want.AnchorMin);
		EXPECT_EQ(Placed->GetAnchors().Maximum, Want.AnchorMax);
		EXPECT_EQ(Placed->GetAlignment(), Want.Alignment);
		EXPECT_EQ(Placed->GetPosition(), Want.Position);
		EXPECT_EQ(Placed->GetSize(), Want.Size);
		EXPECT_EQ(Placed->GetAutoSize(), Want.bAutoSize);
	}
	// Row 3 takes its widget from the root by index, so this text is what tells which widget it
	// is.
	EXPECT_EQ(TextOf(Cast<UTextBlock>(Root->GetChildAt(3))), TEXT("QIRN  //  VANTOREL"));

	// The crosshair's pieces: two vertical bars, two horizontal ones and the dot.
	const UCanvasPanel* Cross = Cast<UCanvasPanel>(ObjectMember<UWidget>(HudWidget, TEXT("CrossRoot")));
	ASSERT_NE(Cross, nullptr);
	ASSERT_EQ(Cross->GetChildrenCount(), 5);
	const FVector2D PieceSizes[] = {{4.0, 15.0}, {4.0, 15.0}, {15.0, 4.0}, {15.0, 4.0}, {5.0, 5.0}};
	for (int32 Index = 0; Index < 5; ++Index)
	{
		EXPECT_EQ(CanvasSlotOf(Cross->GetChildAt(Index))->GetSize(), PieceSizes[Index]) << Index;
		EXPECT_NE(Cast<UBorder>(Cross->GetChildAt(Index)), nullptr) << Index;
	}

	// The health bar lies over its trail in the track; the objective bar in its own track.
	const UOverlay* Track = Cast<UOverlay>(ObjectMember<USizeBox>(HudWidget, TEXT("HpBar"))->GetParent());
	ASSERT_NE(Track, nullptr);
	// An overlay draws later children over earlier ones, so index 2 puts the bar above the trail
	// at 1, and both lie above the child at 0.
	EXPECT_EQ(Track->GetChildIndex(ObjectMember<USizeBox>(HudWidget, TEXT("HpTrail"))), 1);
	EXPECT_EQ(Track->GetChildIndex(ObjectMember<USizeBox>(HudWidget, TEXT("HpBar"))), 2);
	// The fixed widths sit on size boxes around the tracks, one level above the health track and
	// two levels above the objective bar.
	EXPECT_EQ(Cast<USizeBox>(Track->GetParent())->WidthOverride, 300.0f);
	EXPECT_EQ(Cast<USizeBox>(ObjectMember<USizeBox>(HudWidget, TEXT("ObjBar"))->GetParent()->GetParent())->WidthOverride, 380.0f);
}

TEST(ListenHudWorldTest, EachGameMapGetsOneHudAndTheMenuMapNone)
{
	FWorldHarness::FOptions Options = HudContent::GameOptions();
	FWorldHarness Harness({{TEXT("L_HudGame"), HudContent::GameMap}, {TEXT("L_HudOther"), HudContent::GameMap}, {TEXT("L_QIRN_Menu"), FWorldHarness::SimpleMap()}},
		TEXT("L_HudGame"), FString(), Options);
	ASSERT_TRUE(Harness.IsOpen());
	Harness.Tick(20, 0.05f);
	// HudOf gives null for two HUDs as well as for none, so a non-null result means exactly one is
	// on screen in this world.
	UQIRNHudWidget* First = HudOf(Harness.World());
	ASSERT_NE(First, nullptr);
	EXPECT_EQ(First->GetOwningPlayer(), Harness.World()->GetFirstPlayerController());

	ASSERT_TRUE(Harness.OpenMap(TEXT("L_HudOther")));
	Harness.Tick(20, 0.05f);
	UQIRNHudWidget* Second = HudOf(Harness.World());
	ASSERT_NE(Second, nullptr);
	// The second map gets a widget of its own, and the first one has left the viewport with its
	// world.
	EXPECT_NE(Second, First);
	EXPECT_FALSE(First->IsInViewport());

	ASSERT_TRUE(Harness.OpenMap(TEXT("L_QIRN_Menu")));
	Harness.Tick(5, 0.05f);
	// A null from HudOf could also mean several HUDs, so here every HUD object still in memory is
	// checked, whichever world it came from.
	for (TObjectIterator<UQIRNHudWidget> It; It; ++It)
	{
		EXPECT_FALSE(It->IsInViewport());
	}
}

// The refresh group runs on the very first tick, then once each time 0.2 s have run down; the
// template's HUD widgets lose their visibility there, and only there.
TEST_F(ListenHudTest, TemplateWidgetsAreHiddenAtEachRefresh)
{
	// The first two names differ in letter case and ending, yet both count as the template's HUD.
	// The third is hidden as a shooter widget, and WBP_Scope is the control that has to stay as it
	// was.
	UClass* const Classes[] = {HudContent::TemplateWidget(TEXT("WBP_QIRN_HUD")), HudContent::TemplateWidget(TEXT("wbp_qirn_hud_Alt")),
		HudContent::TemplateWidget(TEXT("UI_Shooter_Ammo")), HudContent::TemplateWidget(TEXT("WBP_Scope"))};
	TArray<UUserWidget*> Widgets;
	for (UClass* Class : Classes)
	{
		ASSERT_NE(Class, nullptr);
		Widgets.Add(CreateWidget<UUserWidget>(Player(), Class));
		Widgets.Last()->AddToViewport(5);
	}
	// Raised by hand so that the later check sees the refresh clear it, not a flag that was
	// already down.
	Player()->GetHUD()->bShowHUD = true;

	// A new HUD in place of the one the set-up made: its first tick refreshes at once.
	Hud()->RemoveFromParent();
	// The old HUD is off the viewport first, because with two on screen Hud() would give null.
	UQIRNHudWidget* Fresh = CreateWidget<UQIRNHudWidget>(Player(), UQIRNHudWidget::StaticClass());
	Fresh->AddToViewport(30);
	Frame(0.1f);
	for (UUserWidget* Widget : {Widgets[0], Widgets[1], Widgets[2]})
	{
		EXPECT_EQ(Widget->GetVisibility(), ESlateVisibility::Collapsed) << TCHAR_TO_UTF8(*Widget->GetClass()->GetName());
	}
	EXPECT_EQ(Widgets[3]->GetVisibility(), ESlateVisibility::SelfHitTestInvisible);
	// The HUD is a user widget in the viewport too, so this shows that the scan passes over it.
	EXPECT_EQ(Fresh->GetVisibility(), ESlateVisibility::HitTestInvisible);
	EXPECT_EQ(Hud(), Fresh);
	EXPECT_EQ(TextOf(ObjectMember<UTextBlock>(Fresh, TEXT("ObjKicker"))), TEXT("SECURE THE MUSEUM"));
	EXPECT_FALSE(Player()->GetHUD()->bShowHUD);
	// The last template HUD met in the scan; a shooter widget never is one.
	EXPECT_TRUE(Fresh->TemplateHud.Get() == Widgets[0] || Fresh->TemplateHud.Get() == Widgets[1]);

	// Shown again: hidden at the next refresh, 0.2 s after the last one.
	Widgets[2]->SetVisibility(ESlateVisibility::Visible);
	Player()->GetHUD()->bShowHUD = true;
	// The refresh set the timer to 0.2 s. This frame leaves 0.1 s to run, so nothing is hidden
	// yet; the next one uses it up and the group runs again.
	Frame(0.1f);
	EXPECT_EQ(Widgets[2]->GetVisibility(), ESlateVisibility::Visible);
	EXPECT_TRUE(Player()->GetHUD()->bShowHUD);
	Frame(0.1f);
	EXPECT_EQ(Widgets[2]->GetVisibility(), ESlateVisibility::Collapsed);
	EXPECT_FALSE(Player()->GetHUD()->bShowHUD);
	Fresh->RemoveFromParent();
	for (UUserWidget* Widget : Widgets)
	{
		Widget->RemoveFromParent();
	}
}

// The refresh group runs before the per-frame readouts of the same tick: a new HUD at a match's
// end shows the end panel, never the down notice under it.
TEST_F(ListenHudTest, FirstTickRefreshesBeforeTheReadouts)
{
	Hud()->RemoveFromParent();
	// Zero health alone would bring up the down notice. Both conditions are in place before the
	// new HUD exists, so its very first tick has to choose between them.
	SetHealth(0.0);
	State()->bMatchOver = true;
	UQIRNHudWidget* Fresh = CreateWidget<UQIRNHudWidget>(Player(), UQIRNHudWidget::StaticClass());
	Fresh->AddToViewport(30);
	Frame(0.01f);
	EXPECT_EQ(ObjectMember<UWidget>(Fresh, TEXT("EndPanel"))->GetVisibility(), ESlateVisibility::HitTestInvisible);
	EXPECT_EQ(ObjectMember<UWidget>(Fresh, TEXT("DownPanel"))->GetVisibility(), ESlateVisibility::Collapsed);
	// The alpha is already 0.85 after a single tick of 0.01 s, so a player at zero health sees no
	// slow build-up from 0.
	EXPECT_EQ(ObjectMember<UImage>(Fresh, TEXT("Vignette"))->GetColorAndOpacity().A, 0.85f);
	Fresh->RemoveFromParent();
}

TEST_F(ListenHudTest, WholeHudFadesWhileTheTemplatesMenuIsOpen)
{
	UClass* TemplateClass = HudContent::TemplateWidget(TEXT("WBP_QIRN_HUD_Menu"));
	ASSERT_NE(TemplateClass, nullptr);
	UUserWidget* Template = CreateWidget<UUserWidget>(Player(), TemplateClass);
	Template->AddToViewport(5);
	// A whole 0.2 s guarantees a refresh however much of the timer was left. The fade depends on
	// it, since the refresh is what finds the template and stores it in TemplateHud.
	Frame(0.2f);
	ASSERT_EQ(Hud()->TemplateHud.Get(), Template);
	EXPECT_EQ(ObjectMember<UWidget>(Hud(), TEXT("HudRoot"))->GetRenderOpacity(), 1.0f);

	SetMember<bool>(Template, TEXT("MenuOpen"), true);
	Frame(0.05f);
	// The opacity moves by 14 times the frame time of the distance left. A 0.05 s frame covers 0.7
	// of it, so 1 becomes 0.3, and the next frame makes that 0.09.
	EXPECT_NEAR(ObjectMember<UWidget>(Hud(), TEXT("HudRoot"))->GetRenderOpacity(), 0.3f, 1e-5f);
	Frame(0.05f);
	EXPECT_NEAR(ObjectMember<UWidget>(Hud(), TEXT("HudRoot"))->GetRenderOpacity(), 0.09f, 1e-5f);
	// Within 0.0001 of the target it snaps there.
	Frame(0.05f, 6);
	// Eight frames in all give 0.3 to the eighth power, about 0.0000656. The frame before stood
	// near 0.00022, still too far to snap; from here the distance is under 0.0001 and the next
	// frame lands on 0.
	EXPECT_NEAR(ObjectMember<UWidget>(Hud(), TEXT("HudRoot"))->GetRenderOpacity(), 0.0000656f, 1e-7f);
	Frame(0.05f);
	EXPECT_EQ(ObjectMember<UWidget>(Hud(), TEXT("HudRoot"))->GetRenderOpacity(), 0.0f);

	SetMember<bool>(Template, TEXT("MenuOpen"), false);
	Frame(0.05f);
	EXPECT_NEAR(ObjectMember<UWidget>(Hud(), TEXT("HudRoot"))->GetRenderOpacity(), 0.7f, 1e-5f);
	// At 0.1 s the step would be 1.4 of the distance, so it is capped at the whole and the opacity
	// stops at 1 without overshooting.
	Frame(0.1f, 2);
	EXPECT_EQ(ObjectMember<UWidget>(Hud(), TEXT("HudRoot"))->GetRenderOpacity(), 1.0f);

	// A template HUD that has gone leaves the HUD in full view.
	SetMember<bool>(Template, TEXT("MenuOpen"), true);
	// The flag is left true on purpose: if the HUD still obeyed the departed widget, three frames
	// would bring the opacity down to 0.027.
	Template->RemoveFromParent();
	Template->MarkAsGarbage();
	CollectGarbage();
	Frame(0.05f, 3);
	EXPECT_EQ(ObjectMember<UWidget>(Hud(), TEXT("HudRoot"))->GetRenderOpacity(), 1.0f);
}

TEST(ListenHudPictureTest, CoopHudOfAWoundedPlayerWithALowRifle)
{
	FWorldHarness::FOptions Options = HudContent::GameOptions();
	// The same size is handed to the picture comparison below, and the two have to agree.
	Options.CommandLine = TEXT("-ResX=1280 -ResY=720");
	FWorldHarness Harness({{TEXT("L_HudGame"), HudContent::GameMap}}, TEXT("L_HudGame"), FString(), Options);
	ASSERT_TRUE(Harness.IsOpen());
	Harness.Tick(1, 0.125f);
	// The loading cover would otherwise lie in the picture. One frame has run by now, so the game
	// has had a tick in which to put it up.
	for (TObjectIterator<UQIRNLoadingCover> It; It; ++It)
	{
		It->RemoveFromParent();
	}
	UWorld* World = Harness.World();
	APawn* Pawn = World->GetFirstPlayerController()->GetPawn();
	ASSERT_NE(Pawn, nullptr);
	World->GetFirstPlayerController()->PlayerState->SetPlayerName(TEXT("Night Guard"));
	AQIRNGameState* State = World->GetGameState<AQIRNGameState>();
	State->TotalIntruders = 12;
	State->IntrudersKilled = 5;
	SetMember<double>(Pawn, TEXT("Current HP"), 64.0);
	AActor* Rifle = World->SpawnActor<AActor>(HudContent::Rifle(), FVector::ZeroVector, FRotator::ZeroRotator);
	// 6 rounds against the default magazine of 30 is a fifth, the low rifle of the test's name.
	// The health of 64 likewise stands against the pawn's default maximum of 100.
	SetMember<int32>(Rifle, TEXT("Current Bullets"), 6);
	SetMember<TObjectPtr<UObject>>(Pawn, TEXT("Current Weapon"), TObjectPtr<UObject>(Rifle));
	// 16 frames of 0.125 s make 2 s, enough for several refreshes to pick up the values set above
	// and for running fades to move on. 0.125 is exact in binary, so the frame times add up
	// without rounding.
	Harness.Tick(16, 0.125f);
	EXPECT_TRUE(MatchesGoldenPicture(FGameViewportWidgets::Get().GetFrameElements(), 1280, 720, TEXT("ListenHud/Golden/CoopHud.png")));
}

// Every frame the HUD keeps the template pawn's first-person set-up: a newly possessed pawn looks
// level along its spawn facing from the next frame on.
TEST_F(ListenHudTest, ANewPawnIsLevelledByTheHudsFrame)
{
	SetHealth(100.0);
	// The yaw of 90 differs from the yaw of 10 set on the controller below, so the result shows
	// which of the two was used.
	APawn* Next = World()->SpawnActor<APawn>(Pawn()->GetClass(), FVector(500.0, 0.0, 100.0), FRotator(0.0, 90.0, 0.0));
	ASSERT_NE(Next, nullptr);
	SetMember<double>(Next, TEXT("Current HP"), 100.0);
	SetMember<double>(Next, TEXT("Max HP"), 100.0);
	Player()->Possess(Next);
	// Possessing a pawn already turns the controller to the pawn's facing. The view is skewed
	// afterwards so that only the HUD's frame can account for the level result.
	Player()->SetControlRotation(FRotator(25.0, 10.0, 5.0));
	Frame();
	EXPECT_TRUE(Player()->GetControlRotation().Equals(FRotator(0.0, 90.0, 0.0), 1e-4)) << TCHAR_TO_UTF8(*Player()->GetControlRotation().ToString());
	// The same skewed view a second time has to survive the frame. Levelling on every frame would
	// keep the player from ever looking up or turning.
	Player()->SetControlRotation(FRotator(25.0, 10.0, 5.0));
	Frame();
	EXPECT_TRUE(Player()->GetControlRotation().Equals(FRotator(25.0, 10.0, 5.0), 1e-4)) << "levelled once per pawn";
}
