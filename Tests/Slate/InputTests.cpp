/*
 * Feeds key, mouse, wheel and analog events to the Slate application by hand and checks where they
 * end up: in the registered pre-processors, in the player controller's key state, or nowhere. The
 * recording processors append to one log owned by the test, so a single array shows the order
 * across several of them. What reaches the game is read from the controller after a harness tick.
 * The application object can be fetched without a harness, but it takes events to a game just
 * while one is open. The last test needs no game and checks the key table.
 */
#include "Engine/GameInstance.h"
#include "Framework/Application/SlateApplication.h"
#include "GameFramework/PlayerController.h"
#include "StdStringConversion.h"
#include "TestPrinting.h"
#include "WorldHarness.h"
#include <gtest/gtest.h>

namespace
{
// Records what it sees as "<name>:<event> <key>" into a shared log and consumes the keys it is given.
class FRecordingProcessor : public IInputProcessor
{
public:
	// The log is kept by reference, so the array must outlive the processor. With the default
	// empty key list the processor sees events and stops none.
	FRecordingProcessor(const TCHAR* InName, TArray<FString>& InLog, TArray<FKey> InConsumed = {})
		: Name(InName), Log(InLog), Consumed(MoveTemp(InConsumed)) {}

	void Tick(const float DeltaTime, FSlateApplication& SlateApp, TSharedRef<ICursor> Cursor) override
	{
		// The position is logged without decimals, which lets a tick entry show where the last
		// mouse event left the cursor, as in "back:tick 5,6".
		const FVector2D At = Cursor->GetPosition();
		Log.Add(FString::Printf(TEXT("%s:tick %.0f,%.0f"), *Name, At.X, At.Y));
	}
	bool HandleKeyDownEvent(FSlateApplication& SlateApp, const FKeyEvent& InKeyEvent) override
	{
		return Record(TEXT("down"), InKeyEvent.GetKey());
	}
	bool HandleMouseButtonDownEvent(FSlateApplication& SlateApp, const FPointerEvent& MouseEvent) override
	{
		return Record(TEXT("mouse"), MouseEvent.GetEffectingButton());
	}
	const TCHAR* GetDebugName() const override { return *Name; }

private:
	// The entry is written before the key is looked up, so a processor that consumes an event
	// still shows up in the log. A result of true is what keeps the event from the processors
	// behind it.
	bool Record(const TCHAR* Event, const FKey& Key)
	{
		Log.Add(FString::Printf(TEXT("%s:%s %s"), *Name, Event, *Key.ToString()));
		return Consumed.Contains(Key);
	}

	FString Name;
	// Shared by the processors of a test; their entries interleave in the order in which the
	// application calls them.
	TArray<FString>& Log;
	TArray<FKey> Consumed;
};

// Looks the controller up again on each call. The harness must be open, since its game instance is
// dereferenced here.
APlayerController* Player(FWorldHarness& Harness) { return Harness.GameInstance()->GetFirstLocalPlayerController(Harness.World()); }
} // namespace

TEST(SlateInputTest, PreProcessorsRunInOrderAndTheFirstToConsumeEndsTheEvent)
{
	FWorldHarness Harness({{TEXT("L_Test"), FWorldHarness::SimpleMap()}});
	ASSERT_TRUE(Harness.IsOpen());
	FSlateApplication& App = FSlateApplication::Get();
	ASSERT_TRUE(FSlateApplication::IsInitialized());
	TArray<FString> Log;
	const TSharedPtr<IInputProcessor> Back = MakeShared<FRecordingProcessor>(TEXT("back"), Log);
	const TSharedPtr<IInputProcessor> Middle = MakeShared<FRecordingProcessor>(TEXT("middle"), Log, TArray<FKey>{EKeys::F1});
	const TSharedPtr<IInputProcessor> Front = MakeShared<FRecordingProcessor>(TEXT("front"), Log, TArray<FKey>{EKeys::ThumbMouseButton});

	// The order of registration differs from the order of running. Middle goes in without an
	// index, 7 lies past the end and puts Back last, and 0 puts Front ahead, which gives 0, 1, 2
	// for Front, Middle, Back.
	EXPECT_TRUE(App.RegisterInputPreProcessor(Middle));
	EXPECT_TRUE(App.RegisterInputPreProcessor(Back, 7));
	EXPECT_TRUE(App.RegisterInputPreProcessor(Front, 0));
	// Refused registrations must leave the list alone: Middle is already there, so asking for
	// index 0 does not move it, and null is turned down. The indices below are read after both
	// attempts.
	EXPECT_FALSE(App.RegisterInputPreProcessor(Middle, 0));
	EXPECT_FALSE(App.RegisterInputPreProcessor(nullptr));
	EXPECT_EQ(App.FindInputPreProcessor(Front), 0);
	EXPECT_EQ(App.FindInputPreProcessor(Middle), 1);
	EXPECT_EQ(App.FindInputPreProcessor(Back), 2);

	// F1 passes Front, whose list holds just the thumb button, and stops at Middle, so Back logs
	// nothing. The thumb button stops at Front. That makes two entries and then one.
	EXPECT_TRUE(App.ProcessKeyDownEvent(FKeyEvent(EKeys::F1)));
	EXPECT_TRUE(App.ProcessMouseButtonDownEvent(FPointerEvent(FVector2D(5.0, 6.0), EKeys::ThumbMouseButton)));
	EXPECT_EQ(Log, (TArray<FString>{TEXT("front:down F1"), TEXT("middle:down F1"), TEXT("front:mouse ThumbMouseButton")}));

	// Consumed events never reach the game; the others do, after every pre-processor saw them.
	Log.Reset();
	// None of the three consumes F2, so true here means that the game took the key.
	EXPECT_TRUE(App.ProcessKeyDownEvent(FKeyEvent(EKeys::F2)));
	EXPECT_EQ(Log, (TArray<FString>{TEXT("front:down F2"), TEXT("middle:down F2"), TEXT("back:down F2")}));
	Harness.Tick(1);
	EXPECT_TRUE(Player(Harness)->IsInputKeyDown(EKeys::F2));
	EXPECT_FALSE(Player(Harness)->IsInputKeyDown(EKeys::F1));
	EXPECT_FALSE(Player(Harness)->IsInputKeyDown(EKeys::ThumbMouseButton));

	// The engine loop ticks them every frame with the cursor where the last mouse event left it.
	Log.Reset();
	// Removing Middle closes the gap in the list: Back moves from index 2 to 1.
	App.UnregisterInputPreProcessor(Middle);
	EXPECT_EQ(App.FindInputPreProcessor(Middle), INDEX_NONE);
	EXPECT_EQ(App.FindInputPreProcessor(Back), 1);
	Harness.Tick(1);
	// 5,6 is the position of the thumb button press above. Front consumed that event, yet it still
	// moved the cursor.
	EXPECT_EQ(Log, (TArray<FString>{TEXT("front:tick 5,6"), TEXT("back:tick 5,6")}));
	// Log is destroyed before Harness, which was declared earlier, so the processors that write to
	// it leave the application first.
	App.UnregisterInputPreProcessor(Front);
	App.UnregisterInputPreProcessor(Back);
}

TEST(SlateInputTest, UnconsumedInputBecomesThePlayersKeysAndAxes)
{
	FWorldHarness Harness({{TEXT("L_Test"), FWorldHarness::SimpleMap()}});
	ASSERT_TRUE(Harness.IsOpen());
	FSlateApplication& App = FSlateApplication::Get();
	APlayerController* Controller = Player(Harness);
	ASSERT_NE(Controller, nullptr);

	// The four events go in before a single tick, so the player sees them in the same frame and
	// the just-pressed checks below can cover both the key and the wheel.
	App.ProcessKeyDownEvent(FKeyEvent(EKeys::W));
	App.ProcessAnalogInputEvent(FAnalogInputEvent(EKeys::Gamepad_LeftY, -0.5f));
	// The new position comes first and the previous one second: X moves 110 - 100 = 10, and Y
	// moves 190 - 200 = -10 on the screen, which the game reads as +10.
	App.ProcessMouseMoveEvent(FPointerEvent(FVector2D(110.0, 190.0), FVector2D(100.0, 200.0), FKey()));
	// Both positions are equal, so the wheel event adds nothing to the mouse axes. Its positive
	// delta selects the scroll-up key.
	App.ProcessMouseWheelOrGestureEvent(FPointerEvent(FVector2D(110.0, 190.0), FVector2D(110.0, 190.0), FKey(), 1.0f), nullptr);
	Harness.Tick(1);
	EXPECT_TRUE(Controller->WasInputKeyJustPressed(EKeys::W));
	EXPECT_FLOAT_EQ(Controller->GetInputAnalogKeyState(EKeys::Gamepad_LeftY), -0.5f);
	// Screen Y grows downwards; the game's mouse Y is positive upwards.
	EXPECT_FLOAT_EQ(Controller->GetInputAnalogKeyState(EKeys::MouseX), 10.0f);
	EXPECT_FLOAT_EQ(Controller->GetInputAnalogKeyState(EKeys::MouseY), 10.0f);
	// The wheel presses and releases its key within the frame.
	EXPECT_TRUE(Controller->WasInputKeyJustPressed(EKeys::MouseScrollUp));
	EXPECT_FALSE(Controller->IsInputKeyDown(EKeys::MouseScrollUp));

	// A repeat is not a new press; the key stays down until released.
	App.ProcessKeyDownEvent(FKeyEvent(EKeys::W, 0, true));
	Harness.Tick(1);
	EXPECT_TRUE(Controller->IsInputKeyDown(EKeys::W));
	EXPECT_FALSE(Controller->WasInputKeyJustPressed(EKeys::W));
	App.ProcessKeyUpEvent(FKeyEvent(EKeys::W));
	// No plain button press comes before the double click; it has to count as a press by itself,
	// or the button would never go down here.
	App.ProcessMouseButtonDoubleClickEvent(FPointerEvent(FVector2D(1.0, 1.0), EKeys::LeftMouseButton));
	Harness.Tick(1);
	EXPECT_FALSE(Controller->IsInputKeyDown(EKeys::W));
	EXPECT_TRUE(Controller->WasInputKeyJustPressed(EKeys::LeftMouseButton));
	App.ProcessMouseButtonUpEvent(FPointerEvent(FVector2D(1.0, 1.0), EKeys::LeftMouseButton));
	Harness.Tick(1);
	EXPECT_FALSE(Controller->IsInputKeyDown(EKeys::LeftMouseButton));

	// A name outside the key table is no key and reaches nothing.
	EXPECT_FALSE(App.ProcessKeyDownEvent(FKeyEvent(FKey(TEXT("NotAKey")))));
}

TEST(SlateInputTest, WithoutAGameTheEventsGoNowhereAndShuttingDownForgetsThePreProcessors)
{
	// The reference is taken before a harness opens and is used again after it has closed.
	FSlateApplication& App = FSlateApplication::Get();
	TArray<FString> Log;
	{
		FWorldHarness Harness({{TEXT("L_Test"), FWorldHarness::SimpleMap()}});
		ASSERT_TRUE(Harness.IsOpen());
		// The processor is made in the call, so the test keeps no pointer to it and does not
		// unregister it. Closing the harness has to drop it.
		EXPECT_TRUE(App.RegisterInputPreProcessor(MakeShared<FRecordingProcessor>(TEXT("p"), Log)));
	}
	EXPECT_FALSE(FSlateApplication::IsInitialized());
	EXPECT_FALSE(App.ProcessKeyDownEvent(FKeyEvent(EKeys::A)));
	// A processor that was still registered would have written "p:down A".
	EXPECT_TRUE(Log.IsEmpty());
}

TEST(SlateInputTest, KeysKnowTheirKindsAndNames)
{
	struct FCase
	{
		// Two rows are not valid keys: a name outside the table, which still displays as that
		// name, and the invalid key, which displays as nothing.
		FKey Key;
		bool bValid, bGamepad, bMouseButton, bAxis1D;
		const TCHAR* LongName;
		// What GetDisplayName(false) returns. It drops the "Gamepad" prefix, as in "D-pad Up", and
		// equals the long name where a key has no shorter one, as for F12.
		const TCHAR* ShortName;
	};
	const FCase Cases[] = {
		{EKeys::Tilde, true, false, false, false, TEXT("`"), TEXT("`")},
		{EKeys::RightMouseButton, true, false, true, false, TEXT("Right Mouse Button"), TEXT("RMB")},
		{EKeys::ThumbMouseButton2, true, false, true, false, TEXT("Thumb Mouse Button 2"), TEXT("Mouse 5")},
		{EKeys::Gamepad_DPad_Up, true, true, false, false, TEXT("Gamepad D-pad Up"), TEXT("D-pad Up")},
		{EKeys::Gamepad_RightTriggerAxis, true, true, false, true, TEXT("Gamepad Right Trigger Axis"), TEXT("Right Trigger Axis")},
		{EKeys::MouseX, true, false, false, true, TEXT("Mouse X"), TEXT("Mouse X")},
		{EKeys::F12, true, false, false, false, TEXT("F12"), TEXT("F12")},
		{FKey(TEXT("Gamepad_Imaginary")), false, false, false, false, TEXT("Gamepad_Imaginary"), TEXT("Gamepad_Imaginary")},
		{EKeys::Invalid, false, false, false, false, TEXT(""), TEXT("")},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Utf8(Case.Key.ToString()));
		EXPECT_EQ(Case.Key.IsValid(), Case.bValid);
		EXPECT_EQ(Case.Key.IsGamepadKey(), Case.bGamepad);
		EXPECT_EQ(Case.Key.IsMouseButton(), Case.bMouseButton);
		EXPECT_EQ(Case.Key.IsAxis1D(), Case.bAxis1D);
		EXPECT_EQ(Case.Key.GetDisplayName().ToString(), FString(Case.LongName));
		EXPECT_EQ(Case.Key.GetDisplayName(false).ToString(), FString(Case.ShortName));
	}
	TArray<FKey> All;
	EKeys::GetAllKeys(All);
	EXPECT_TRUE(All.Contains(EKeys::LeftCommand));
	EXPECT_TRUE(All.Contains(EKeys::Gamepad_Special_Right));
}
