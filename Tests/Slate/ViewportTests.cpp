// The viewport's widget layers in the engine loop: construct and destruct, z-order, tick and
// paint each frame, the mouse from the top, and the pictures -Screenshot asks for.

#include "Blueprint/GameViewportWidgets.h"
#include "Framework/Application/SlateApplication.h"
#include "Engine/GameInstance.h"
#include "Engine/GameViewportClient.h"
#include "Engine/Texture2D.h"
#include "GameFramework/PlayerController.h"
#include "HAL/FileManager.h"
#include "ImageUtils.h"
#include "Kismet/GameplayStatics.h"
#include "ScopedTempDir.h"
#include "TestPrinting.h"
#include "TestWidget.h"
#include "WorldHarness.h"

#include <gtest/gtest.h>

namespace
{
	// The widget belongs to the first local player and is not on screen yet; the caller adds it to
	// the viewport.
	UTestWidget* MakeWidget(FWorldHarness& Harness)
	{
		APlayerController* Player = Harness.GameInstance()->GetFirstLocalPlayerController(Harness.World());
		return CreateWidget<UTestWidget>(Player, UTestWidget::StaticClass());
	}
}

TEST(ViewportWidgetsTest, WidgetsAreConstructedTickedAndPaintedInZOrder)
{
	FWorldHarness Harness({{TEXT("L_Test"), FWorldHarness::SimpleMap()}});
	ASSERT_TRUE(Harness.IsOpen());
	UTestWidget* Top = MakeWidget(Harness);
	UTestWidget* Bottom = MakeWidget(Harness);
	ASSERT_NE(Top, nullptr);
	// The upper widget is added first, so painting in the order of adding would fail the checks
	// below.
	Top->AddToViewport(5);
	Bottom->AddToViewport(1);
	EXPECT_TRUE(Top->IsInViewport());
	Harness.Tick(1);

	EXPECT_EQ(Bottom->Calls, (TArray<FString>{TEXT("Construct"), TEXT("Tick 1920x1080"), TEXT("Paint 0")}));
	// Above everything the lower widget painted.
	EXPECT_EQ(Top->Calls, (TArray<FString>{TEXT("Construct"), TEXT("Tick 1920x1080"), TEXT("Paint 3")}));
	const TArray<FSlateDrawElement>& Elements = FGameViewportWidgets::Get().GetFrameElements().GetDrawElements();
	ASSERT_EQ(Elements.Num(), 2);
	// Top was handed layer 3 and paints two above it: 3 + 2 = 5. This is not the z-order 5 passed
	// to AddToViewport.
	EXPECT_EQ(Elements[1].Layer, 5);
	EXPECT_EQ(Elements[1].Size, FVector2D(1920.0, 1080.0));

	// Hidden widgets are neither ticked nor painted; removed ones are destructed, and built again when re-added.
	Bottom->SetVisibility(ESlateVisibility::Collapsed);
	Top->RemoveFromParent();
	Harness.Tick(1);
	// Still the three entries of the first frame: collapsing a widget adds neither a tick nor a
	// paint, and no "Destruct" either.
	EXPECT_EQ(Bottom->Calls.Num(), 3);
	EXPECT_EQ(Top->Calls.Last(), TEXT("Destruct"));
	// The draw list is built anew for each frame, so nothing of the earlier two boxes may remain.
	EXPECT_EQ(FGameViewportWidgets::Get().GetFrameElements().GetDrawElements().Num(), 0);
	Top->AddToViewport(5);
	// No tick lies between adding and this check, so construction happens inside AddToViewport.
	EXPECT_EQ(Top->Calls.Last(), TEXT("Construct"));
	Top->RemoveFromParent();
	Bottom->RemoveFromParent();
}

TEST(ViewportWidgetsTest, TheMouseGoesToVisibleWidgetsFromTheTop)
{
	FWorldHarness Harness({{TEXT("L_Test"), FWorldHarness::SimpleMap()}});
	ASSERT_TRUE(Harness.IsOpen());
	UTestWidget* Top = MakeWidget(Harness);
	UTestWidget* Middle = MakeWidget(Harness);
	UTestWidget* Bottom = MakeWidget(Harness);
	Top->AddToViewport(9);
	Middle->AddToViewport(5);
	Bottom->AddToViewport(1);
	// Top stays painted but cannot be hit itself, so the mouse has to pass it and find Middle, the
	// first widget below that can be.
	Top->SetVisibility(ESlateVisibility::SelfHitTestInvisible);
	Middle->bHandlesMouse = true;
	// The mouse finds what the last frame painted.
	Harness.Tick(1);
	// Drops the construct, tick and paint entries, so the logs compared below hold mouse events
	// alone.
	for (UTestWidget* Widget : {Top, Middle, Bottom})
	{
		Widget->Calls.Reset();
	}

	FSlateApplication& App = FSlateApplication::Get();
	EXPECT_TRUE(App.ProcessMouseButtonDownEvent(FPointerEvent(FVector2D(30.0, 40.0), EKeys::LeftMouseButton)));
	EXPECT_TRUE(App.ProcessMouseMoveEvent(FPointerEvent(FVector2D(31.0, 41.0))));
	EXPECT_EQ(Top->Calls, TArray<FString>());
	// The widget fills the viewport from its origin, so local and screen positions are the same
	// numbers.
	EXPECT_EQ(Middle->Calls, (TArray<FString>{TEXT("Down 30,40"), TEXT("Move 31,41")}));
	EXPECT_EQ(Bottom->Calls, TArray<FString>());

	// Takes effect without another tick: the frame already painted still serves for finding the
	// widget, and the flag is read when the event arrives.
	Middle->bHandlesMouse = false;
	// Not handled by the widget under the cursor, the press reaches the game, not the widgets below.
	EXPECT_TRUE(App.ProcessMouseButtonDownEvent(FPointerEvent(FVector2D(1.0, 2.0), EKeys::LeftMouseButton)));
	EXPECT_EQ(Middle->Calls.Last(), TEXT("Down 1,2"));
	EXPECT_EQ(Bottom->Calls, TArray<FString>());
	// Takes out the widgets still on screen and destructs them, here all three at once.
	FGameViewportWidgets::Get().Clear();
	EXPECT_EQ(Top->Calls.Last(), TEXT("Destruct"));
}

TEST(ViewportWidgetsTest, WidgetsOfAPlayerThatIsGoneLeaveTheViewport)
{
	UTestWidget* Widget = nullptr;
	{
		FWorldHarness Harness({{TEXT("L_Test"), FWorldHarness::SimpleMap()}});
		ASSERT_TRUE(Harness.IsOpen());
		Widget = MakeWidget(Harness);
		Widget->AddToViewport(0);
		// The widget is not removed by hand. It has to be out of the viewport once a frame has run
		// after its player was destroyed.
		Harness.World()->GetFirstPlayerController()->Destroy();
		Harness.Tick(1);
		EXPECT_FALSE(Widget->IsInViewport());
	}
	// Without an owning player no widget is made, whichever widget class is asked for.
	EXPECT_EQ(CreateWidget<UTestWidget>(nullptr, UTestWidget::StaticClass()), nullptr);
	EXPECT_EQ(CreateWidget<UTestWidget>(nullptr, UUserWidget::StaticClass()), nullptr);
}

TEST(ScreenshotTest, PicturesEveryPeriodAndAtExitAtTheViewportSize)
{
	// Declared outside the block so that the folder is still there when the harness closes and
	// when the pictures are read.
	FScopedTempDir Pictures;
	{
		FWorldHarness::FOptions Options;
		// The quotes keep a path with spaces together as one option. The period is half a second
		// of game time.
		Options.CommandLine = TEXT("-ResX=320 -ResY=200 -Screenshot=\"") + Pictures.Get() + TEXT("shots\" -ScreenshotEvery=0.5");
		FWorldHarness Harness({{TEXT("L_Test"), FWorldHarness::SimpleMap()}}, TEXT("L_Test"), FString(), Options);
		ASSERT_TRUE(Harness.IsOpen());
		FVector2D Size;
		GEngine->GameViewport->GetViewportSize(Size);
		EXPECT_EQ(Size, FVector2D(320.0, 200.0));
		UTestWidget* Widget = MakeWidget(Harness);
		Widget->AddToViewport(0);
		// 64 steps of 1/64 s add up to exactly one second, since 1/64 has an exact binary value.
		// The period of 0.5 is therefore reached twice, after 32 and after 64 steps.
		Harness.Tick(64, 1.0f / 64.0f);
	}
	// Read after the block has closed the harness, because the exit picture is written on the way
	// out.
	for (const TCHAR* Name : {TEXT("shots/Screenshot00001.png"), TEXT("shots/Screenshot00002.png"), TEXT("shots/ScreenshotExit.png")})
	{
		const UTexture2D* Picture = FImageUtils::ImportFileAsTexture2D(Pictures / Name);
		ASSERT_NE(Picture, nullptr) << TCHAR_TO_UTF8(Name);
		EXPECT_EQ(Picture->GetSizeX(), 320);
		EXPECT_EQ(Picture->GetSizeY(), 200);
		// The widget's white box fills the picture.
		EXPECT_EQ(Picture->GetSourcePixels()[0], 255);
	}
	// One second holds two periods, and the exit picture has a name of its own instead of taking
	// the next number.
	EXPECT_FALSE(FPaths::FileExists(Pictures / TEXT("shots/Screenshot00003.png")));
}

TEST(ScreenshotTest, WithoutTheOptionNoPictureAndTheDefaultViewport)
{
	FWorldHarness::FOptions Options;
	// Neither a negative number nor a word is a usable size, so both sides fall back to the
	// default of 1920 x 1080.
	Options.CommandLine = TEXT("-ResX=-5 -ResY=abc");
	FWorldHarness Harness({{TEXT("L_Test"), FWorldHarness::SimpleMap()}}, TEXT("L_Test"), FString(), Options);
	ASSERT_TRUE(Harness.IsOpen());
	FVector2D Size;
	GEngine->GameViewport->GetViewportSize(Size);
	EXPECT_EQ(Size, FVector2D(1920.0, 1080.0));
	int32 Pictures = 0;
	// The lambda holds a reference to the local counter, so it has to be removed before the test
	// returns.
	const FDelegateHandle Handle = FEngineLoop::OnScreenshotStage().AddLambda([&Pictures](const FString&) { ++Pictures; });
	Harness.Tick(30);
	// Leaves the loop by hand while the counter is still attached, so a picture taken at exit
	// would be counted as well.
	Harness.EngineLoop().Exit();
	FEngineLoop::OnScreenshotStage().Remove(Handle);
	EXPECT_EQ(Pictures, 0);
}

TEST(ScreenshotTest, ProjectionUsesTheViewportSize)
{
	FWorldHarness::FOptions Options;
	Options.CommandLine = TEXT("-ResX=640 -ResY=480");
	FWorldHarness Harness({{TEXT("L_Test"), FWorldHarness::SimpleMap()}}, TEXT("L_Test"), FString(), Options);
	ASSERT_TRUE(Harness.IsOpen());
	const APlayerController* Player = Harness.World()->GetFirstPlayerController();
	ASSERT_NE(Player, nullptr);
	FVector Location;
	FRotator Rotation;
	Player->GetPlayerViewPoint(Location, Rotation);
	FVector2D Screen;
	// A point straight ahead of the view falls on the middle of the screen whatever the distance:
	// 640 / 2 = 320 and 480 / 2 = 240. With the default viewport it would be 960 and 540.
	ASSERT_TRUE(UGameplayStatics::ProjectWorldToScreen(Player, Location + Rotation.Vector() * 1000.0, Screen));
	EXPECT_NEAR(Screen.X, 320.0, 1e-6);
	EXPECT_NEAR(Screen.Y, 240.0, 1e-6);
	// The same distance behind the view must fail rather than give a mirrored position.
	EXPECT_FALSE(UGameplayStatics::ProjectWorldToScreen(Player, Location - Rotation.Vector() * 1000.0, Screen));
}
