// The widget base on screen: the fade and slide-in, the focus highlight and its sound under
// keyboard, gamepad and mouse, and clicks reaching the bound action.
#include "UiTestSupport.h"

#include "Components/Button.h"
#include "Components/SizeBox.h"
#include "Components/TextBlock.h"
#include "Components/VerticalBox.h"

namespace
{
	// Title colours are compared with these by plain equality, without a tolerance, so the digits
	// must match those used by the widget base exactly.
	const FLinearColor Accent(0.9131f, 0.5210f, 0.0953f, 1.0f);
	const FLinearColor TextColor(0.8550f, 0.8714f, 0.9047f, 1.0f);
	const FLinearColor Bad(1.0f, 0.1559f, 0.1274f, 1.0f);

	// Gives the centre in the coordinates that pointer events use: a widget at (100, 200) of size
	// (200, 50) gives (200, 225). The geometry is the one from the last paint, so the widget must
	// be on screen and a frame must have run.
	FVector2D CentreOf(const UWidget* Widget)
	{
		const FGeometry& Geometry = Widget->GetCachedWidget()->GetPaintSpaceGeometry();
		return Geometry.GetAbsolutePosition() + Geometry.GetAbsoluteSize() * 0.5;
	}

	// Sends the key down and up through Slate's normal routing, as a real key would go. Both
	// halves are sent together so that no key is still held when the next one is pressed.
	void Press(const FKey& Key)
	{
		FSlateApplication::Get().ProcessKeyDownEvent(FKeyEvent(Key));
		FSlateApplication::Get().ProcessKeyUpEvent(FKeyEvent(Key));
	}

	// Passes the present cursor position along with the new one, so that Slate receives a move
	// between two points.
	void MoveMouse(const FVector2D& To)
	{
		FSlateApplication& App = FSlateApplication::Get();
		App.ProcessMouseMoveEvent(FPointerEvent(To, App.GetCursorPos(), FKey()));
	}

	// A screen with two plain buttons above a big button and a danger big button, on screen.
	struct FMenu
	{
		// The fade is turned off before the screen is shown, because the slide-in would move the
		// buttons while CentreOf is reading their places. The closing frame gives them their first
		// geometry. The callables capture this, so a menu must stay where it was built and outlive
		// its clicks.
		explicit FMenu(FWorldHarness& Harness) : Screen(MakeScreen(Harness))
		{
			Screen->bFadeIn = false;
			UVerticalBox* Column = Screen->WidgetTree->ConstructWidget<UVerticalBox>();
			Screen->WidgetTree->RootWidget = Column;
			First = Screen->MakeButton(TEXT("FIRST"), EQIRNButtonStyle::Normal, [this]() { Fired.Add(TEXT("first")); });
			Second = Screen->MakeButton(TEXT("SECOND"), EQIRNButtonStyle::Primary, [this]() { Fired.Add(TEXT("second")); });
			Big = Screen->MakeBigButton(TEXT("PLAY"), TEXT("Solo"), [this]() { Fired.Add(TEXT("big")); }, 26, false);
			Danger = Screen->MakeBigButton(TEXT("QUIT"), FString(), [this]() { Fired.Add(TEXT("danger")); }, 26, true);
			// This order runs from top to bottom on the screen, and the navigation tests count on
			// it: down goes from First to Second, Big and Danger.
			for (UWidget* Each : {static_cast<UWidget*>(First), static_cast<UWidget*>(Second), static_cast<UWidget*>(Big), static_cast<UWidget*>(Danger)})
			{
				UQIRNUiBase::AddToBox(Column, Each, 10.0f, false);
			}
			Screen->AddToViewport(50);
			Harness.Tick(1);
		}

		UTestUiWidget* Screen;
		UButton* First = nullptr;
		UButton* Second = nullptr;
		UButton* Big = nullptr;
		UButton* Danger = nullptr;
		// The names of the clicked buttons in order, so one comparison shows which actions ran,
		// how often and in what sequence.
		TArray<FString> Fired;
	};
}

// Shows the same screen twice, since the fade has to start again after the screen was removed. In
// each round the frames add up to 0.11, 0.30, 0.60 and 0.70 seconds since it was shown.
TEST(UiFadeTest, FadesAndSlidesInEachTimeItComesOnScreen)
{
	FWorldHarness Harness({{TEXT("L_Test"), FWorldHarness::SimpleMap()}}, TEXT("L_Test"), FString(), UiGameOptions());
	UTestUiWidget* Screen = MakeScreen(Harness);
	ASSERT_NE(Screen, nullptr);
	EXPECT_TRUE(Screen->bFadeIn);
	for (int32 Showing = 0; Showing < 2; ++Showing)
	{
		SCOPED_TRACE(Showing);
		Screen->AddToViewport(0);
		// Checked before any frame has run: the screen must be transparent as soon as it is added,
		// or it would flash at full opacity before fading in.
		EXPECT_FLOAT_EQ(Screen->GetRenderOpacity(), 0.0f);
		Harness.Tick(1, 0.11f);
		EXPECT_NEAR(Screen->GetRenderOpacity(), 0.5f, 1e-4f);
		EXPECT_NEAR(Screen->GetRenderTransform().Translation.Y, 3.5, 1e-3);
		Harness.Tick(1, 0.19f);
		EXPECT_FLOAT_EQ(Screen->GetRenderOpacity(), 1.0f);
		EXPECT_EQ(Screen->GetRenderTransform().Translation, FVector2D::ZeroVector);
		// After half a second the tick leaves both alone.
		Harness.Tick(1, 0.3f);
		// An opacity set by hand shows whether the tick still writes to it. At 0.6 seconds the
		// fade is over, so the value must survive the next frame.
		Screen->SetRenderOpacity(0.25f);
		Harness.Tick(1, 0.1f);
		EXPECT_FLOAT_EQ(Screen->GetRenderOpacity(), 0.25f);
		Screen->RemoveFromParent();
	}
}

// One slow frame can jump over the whole fade. The first frame here lasts 0.5 seconds, the point
// where the tick stops touching the screen, or longer; it must still write the final opacity and
// position, or the screen would stay transparent.
TEST(UiFadeTest, ALongFirstTickStillEndsTheFadeInFullView)
{
	FWorldHarness Harness({{TEXT("L_Test"), FWorldHarness::SimpleMap()}}, TEXT("L_Test"), FString(), UiGameOptions());
	for (float FirstTick : {0.5f, 0.75f, 3.0f})
	{
		SCOPED_TRACE(FirstTick);
		UTestUiWidget* Screen = MakeScreen(Harness);
		Screen->AddToViewport(0);
		Harness.Tick(1, FirstTick);
		EXPECT_FLOAT_EQ(Screen->GetRenderOpacity(), 1.0f);
		EXPECT_EQ(Screen->GetRenderTransform().Translation, FVector2D::ZeroVector);
		Screen->RemoveFromParent();
	}
	// A screen that shows at once is never made transparent.
	UTestUiWidget* AtOnce = MakeScreen(Harness);
	// Has to be set before the screen is added, because adding it is what sets the opacity to 0.
	// The short frame afterwards would fall in the middle of a fade if one were running.
	AtOnce->bFadeIn = false;
	AtOnce->AddToViewport(0);
	EXPECT_FLOAT_EQ(AtOnce->GetRenderOpacity(), 1.0f);
	Harness.Tick(1, 0.05f);
	EXPECT_FLOAT_EQ(AtOnce->GetRenderOpacity(), 1.0f);
	AtOnce->RemoveFromParent();
}

TEST(UiFocusTest, KeyboardAndGamepadMoveTheHighlightAndItsSoundBetweenButtons)
{
	FWorldHarness Harness({{TEXT("L_Test"), FWorldHarness::SimpleMap()}}, TEXT("L_Test"), FString(), UiGameOptions());
	FMenu Menu(Harness);
	// Parks the mouse far from the buttons, as hovering has a sound of its own and would change
	// the counts. The log is cleared after the move, so only what follows is counted.
	MoveMouse(FVector2D(1900.0, 1070.0));
	FAudioLog::Clear();

	// The first focus the screen gets is silent.
	Menu.First->SetKeyboardFocus();
	Harness.Tick(1);
	EXPECT_EQ(UiSoundsPlayed(TEXT("UI_Hover")), 0);
	EXPECT_EQ(Menu.First->GetRenderTransform().Scale, FVector2D(1.035, 1.035));
	// The background colour multiplies the style's brush, so values above 1 brighten the focused
	// button; white leaves it as styled.
	EXPECT_EQ(Menu.First->GetBackgroundColor(), FLinearColor(1.9f, 1.7f, 1.2f, 1.0f));
	EXPECT_EQ(Menu.Second->GetRenderTransform().Scale, FVector2D(1.0, 1.0));

	// Down arrow, then the D-pad, then the stick: one sound for each move between live buttons.
	Press(EKeys::Down);
	Harness.Tick(1);
	EXPECT_TRUE(Menu.Second->HasKeyboardFocus());
	EXPECT_EQ(UiSoundsPlayed(TEXT("UI_Hover")), 1);
	EXPECT_EQ(Menu.First->GetRenderTransform().Scale, FVector2D(1.0, 1.0));
	EXPECT_EQ(Menu.First->GetBackgroundColor(), FLinearColor::White);
	EXPECT_EQ(Menu.Second->GetRenderTransform().Scale, FVector2D(1.035, 1.035));

	Press(EKeys::Gamepad_DPad_Down);
	Harness.Tick(1);
	// The stick moves below start from this button, so the test stops here if the focus is
	// elsewhere.
	ASSERT_TRUE(Menu.Big->HasKeyboardFocus());
	EXPECT_EQ(UiSoundsPlayed(TEXT("UI_Hover")), 2);
	EXPECT_EQ(Menu.Second->GetRenderTransform().Scale, FVector2D(1.0, 1.0));

	FSlateApplication::Get().ProcessAnalogInputEvent(FAnalogInputEvent(EKeys::Gamepad_LeftY, -0.9f));
	// Held past half-way the stick moves once.
	FSlateApplication::Get().ProcessAnalogInputEvent(FAnalogInputEvent(EKeys::Gamepad_LeftY, -1.0f));
	Harness.Tick(1);
	EXPECT_TRUE(Menu.Danger->HasKeyboardFocus());
	EXPECT_EQ(UiSoundsPlayed(TEXT("UI_Hover")), 3);
	// Back at the centre the stick is ready to move the focus again, and the push the other way
	// then takes it up by one button.
	FSlateApplication::Get().ProcessAnalogInputEvent(FAnalogInputEvent(EKeys::Gamepad_LeftY, 0.0f));
	FSlateApplication::Get().ProcessAnalogInputEvent(FAnalogInputEvent(EKeys::Gamepad_LeftY, 0.8f));
	Harness.Tick(1);
	EXPECT_TRUE(Menu.Big->HasKeyboardFocus());
	EXPECT_EQ(UiSoundsPlayed(TEXT("UI_Hover")), 4);

	// Focusing the button the mouse is over is left to the style's own hover sound.
	MoveMouse(CentreOf(Menu.Second));
	Harness.Tick(1);
	// Moving the mouse onto the button may already have played the hover sound, so the log is
	// emptied before the key is pressed. Up then goes from Big to Second, the button under the
	// mouse.
	FAudioLog::Clear();
	Press(EKeys::Up);
	Harness.Tick(1);
	EXPECT_TRUE(Menu.Second->HasKeyboardFocus());
	EXPECT_EQ(UiSoundsPlayed(TEXT("UI_Hover")), 0);
	Menu.Screen->RemoveFromParent();
}

TEST(UiFocusTest, BigButtonsShowTheirMarkerWhileFocusedOrHovered)
{
	FWorldHarness Harness({{TEXT("L_Test"), FWorldHarness::SimpleMap()}}, TEXT("L_Test"), FString(), UiGameOptions());
	FMenu Menu(Harness);
	struct FCase
	{
		const char* Name;
		bool bFocus;
		bool bHover;
		bool bActive;
	};
	// Each state is tried on both big buttons, six passes in all. Either focus or hover alone is
	// enough to make a button active.
	const FCase Cases[] = {{"neither", false, false, false}, {"focused", true, false, true}, {"hovered", false, true, true}};
	for (const FCase& Case : Cases)
	{
		for (UButton* Button : {Menu.Big, Menu.Danger})
		{
			const bool bDanger = Button == Menu.Danger;
			SCOPED_TRACE(std::string(Case.Name) + (bDanger ? " danger" : " normal"));
			// The passes share one menu, so focus and mouse are both reset first; what the
			// previous pass left would otherwise light up a button.
			FSlateApplication::Get().ClearKeyboardFocus();
			MoveMouse(Case.bHover ? CentreOf(Button) : FVector2D(1900.0, 1070.0));
			if (Case.bFocus)
			{
				Button->SetKeyboardFocus();
			}
			Harness.Tick(1);
			// Entries stand in the order the big buttons were made: Big at 0 and Danger at 1. The
			// two plain buttons add none.
			const FQIRNFocusMarker& Entry = Menu.Screen->FocusMarkers[bDanger ? 1 : 0];
			// Hidden keeps the marker's room in the row, so the title doesn't jump when it
			// appears. While shown it ignores the mouse, leaving hover and clicks to the button.
			EXPECT_EQ(Entry.Marker->GetVisibility(), Case.bActive ? ESlateVisibility::HitTestInvisible : ESlateVisibility::Hidden);
			// The danger title stays red in all three states, so only its marker and the shift
			// show that it is active. The normal title changes colour too.
			EXPECT_EQ(Entry.Title->GetColorAndOpacity().GetSpecifiedColor(), bDanger ? Bad : Case.bActive ? Accent : TextColor);
			// The shift of 6 to the right is a render transform, which moves the drawing without a
			// new layout.
			EXPECT_EQ(Entry.Title->GetRenderTransform().Translation, Case.bActive ? FVector2D(6.0, 0.0) : FVector2D::ZeroVector);
		}
	}
	Menu.Screen->RemoveFromParent();
}

TEST(UiFocusTest, ClicksAndTheAcceptKeysFireTheBoundAction)
{
	FWorldHarness Harness({{TEXT("L_Test"), FWorldHarness::SimpleMap()}}, TEXT("L_Test"), FString(), UiGameOptions());
	FMenu Menu(Harness);
	FSlateApplication& App = FSlateApplication::Get();
	FAudioLog::Clear();

	// Press and release over the button: the press sound, the action, and the button focused.
	const FVector2D OnSecond = CentreOf(Menu.Second);
	EXPECT_TRUE(App.ProcessMouseButtonDownEvent(FPointerEvent(OnSecond, EKeys::LeftMouseButton)));
	// The press alone must not run the action; it comes with the release.
	EXPECT_TRUE(Menu.Fired.IsEmpty());
	EXPECT_TRUE(App.ProcessMouseButtonUpEvent(FPointerEvent(OnSecond, EKeys::LeftMouseButton)));
	EXPECT_EQ(Menu.Fired, (TArray<FString>{TEXT("second")}));
	EXPECT_EQ(UiSoundsPlayed(TEXT("UI_Click")), 1);
	EXPECT_TRUE(Menu.Second->HasKeyboardFocus());

	// Released away from the button: no click.
	App.ProcessMouseButtonDownEvent(FPointerEvent(CentreOf(Menu.First), EKeys::LeftMouseButton));
	// The button was pressed but is not under the mouse at the release, so the list keeps its
	// single entry from before.
	App.ProcessMouseButtonUpEvent(FPointerEvent(FVector2D(1900.0, 1070.0), EKeys::LeftMouseButton));
	EXPECT_EQ(Menu.Fired.Num(), 1);

	Menu.Big->SetKeyboardFocus();
	Press(EKeys::Enter);
	Press(EKeys::Gamepad_FaceButton_Bottom);
	// Enter and the gamepad's bottom face button each click the focused button once, which adds
	// two entries.
	EXPECT_EQ(Menu.Fired, (TArray<FString>{TEXT("second"), TEXT("big"), TEXT("big")}));

	// A click on no button clears the focus.
	App.ProcessMouseButtonDownEvent(FPointerEvent(FVector2D(1900.0, 1070.0), EKeys::LeftMouseButton));
	EXPECT_FALSE(Menu.Big->HasKeyboardFocus());
	Menu.Screen->RemoveFromParent();
}
