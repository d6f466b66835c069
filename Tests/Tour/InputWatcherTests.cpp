/*
 * Tests how UQIRNHudLibrary::IsUsingGamepad follows input events sent straight into the Slate
 * application. The call both answers and, on first use with the application running, installs the
 * watcher, so the place of that call among the registrations decides who sees an event first.
 * Counting processors stand in front of the watcher to hide keys from it, or behind it to show
 * that it lets events through. Each test starts its own harness, which brings the application up.
 */
#include "QIRNHudLibrary.h"

#include "Framework/Application/SlateApplication.h"
#include "StdStringConversion.h"
#include "TestPrinting.h"
#include "WorldHarness.h"

#include <gtest/gtest.h>

namespace
{
	// Counts the events that reach it and consumes the keys it is given.
	class FCountingProcessor : public IInputProcessor
	{
	public:
		explicit FCountingProcessor(TArray<FKey> InConsumed = {}) : Consumed(MoveTemp(InConsumed)) {}

		void Tick(const float DeltaTime, FSlateApplication& SlateApp, TSharedRef<ICursor> Cursor) override {}
		bool HandleKeyDownEvent(FSlateApplication& SlateApp, const FKeyEvent& InKeyEvent) override { return See(InKeyEvent.GetKey()); }
		bool HandleKeyUpEvent(FSlateApplication& SlateApp, const FKeyEvent& InKeyEvent) override { return See(InKeyEvent.GetKey()); }
		bool HandleAnalogInputEvent(FSlateApplication& SlateApp, const FAnalogInputEvent& InAnalogInputEvent) override { return See(InAnalogInputEvent.GetKey()); }
		// A move has no key, so an empty one is looked up; it is still counted.
		bool HandleMouseMoveEvent(FSlateApplication& SlateApp, const FPointerEvent& MouseEvent) override { return See(FKey()); }
		bool HandleMouseButtonDownEvent(FSlateApplication& SlateApp, const FPointerEvent& MouseEvent) override { return See(MouseEvent.GetEffectingButton()); }
		bool HandleMouseButtonUpEvent(FSlateApplication& SlateApp, const FPointerEvent& MouseEvent) override { return See(MouseEvent.GetEffectingButton()); }

		int32 Seen = 0;

	private:
		bool See(const FKey& Key)
		{
			// Counted before the lookup, so consumed events are included in Seen.
			++Seen;
			return Consumed.Contains(Key);
		}

		TArray<FKey> Consumed;
	};

	FPointerEvent MouseMove(double Dx, double Dy)
	{
		// The second position is the previous one, so the event's cursor delta is exactly (Dx,
		// Dy).
		return FPointerEvent(FVector2D(100.0 + Dx, 100.0 + Dy), FVector2D(100.0, 100.0), FKey());
	}

	FPointerEvent MouseButton(const FKey& Button) { return FPointerEvent(FVector2D(10.0, 10.0), Button); }
}

// Before the UI application runs nothing is installed; the first call afterwards puts the watcher
// behind the pre-processors already there, so what they consume it never sees.
TEST(InputWatcherTest, InstalledOnFirstUseBehindEarlierPreProcessors)
{
	// Holds only while no harness is running, so this check has to come before the one below is
	// made.
	ASSERT_FALSE(FSlateApplication::IsInitialized());
	EXPECT_FALSE(UQIRNHudLibrary::IsUsingGamepad());

	FWorldHarness Harness({{TEXT("L_Test"), FWorldHarness::SimpleMap()}});
	ASSERT_TRUE(Harness.IsOpen());
	FSlateApplication& App = FSlateApplication::Get();
	const TSharedPtr<FCountingProcessor> Front = MakeShared<FCountingProcessor>(TArray<FKey>{EKeys::Gamepad_FaceButton_Top});
	// Registered before the first IsUsingGamepad call made with the application up, which puts it
	// ahead of the watcher.
	ASSERT_TRUE(App.RegisterInputPreProcessor(Front));
	// Unseen: the watcher does not exist yet.
	App.ProcessKeyDownEvent(FKeyEvent(EKeys::Gamepad_FaceButton_Bottom));
	// The first call installs the watcher and the second asks the installed one; the press sent
	// above reaches neither answer.
	EXPECT_FALSE(UQIRNHudLibrary::IsUsingGamepad());
	EXPECT_FALSE(UQIRNHudLibrary::IsUsingGamepad());

	// Consumed in front of the watcher: unseen.
	App.ProcessKeyDownEvent(FKeyEvent(EKeys::Gamepad_FaceButton_Top));
	EXPECT_FALSE(UQIRNHudLibrary::IsUsingGamepad());
	// Front does not list this button, so the press passes on to the watcher and flips the answer.
	App.ProcessKeyDownEvent(FKeyEvent(EKeys::Gamepad_FaceButton_Left));
	EXPECT_TRUE(UQIRNHudLibrary::IsUsingGamepad());
}

// Which events switch between gamepad and keyboard and mouse, in one run of input; the watcher
// consumes none of them.
TEST(InputWatcherTest, SignificantInputDecidesTheDevice)
{
	FWorldHarness Harness({{TEXT("L_Test"), FWorldHarness::SimpleMap()}});
	ASSERT_TRUE(Harness.IsOpen());
	FSlateApplication& App = FSlateApplication::Get();
	// Called only to install the watcher, so that Behind, registered next, comes after it. In the
	// other order Behind would count events even if the watcher consumed them.
	UQIRNHudLibrary::IsUsingGamepad();
	const TSharedPtr<FCountingProcessor> Behind = MakeShared<FCountingProcessor>();
	ASSERT_TRUE(App.RegisterInputPreProcessor(Behind));

	// bGamepadAfter is the state after this step and all those before it, so moving, adding or
	// removing a row can change what later rows should expect.
	struct FStep
	{
		const char* What;
		TFunction<void()> Send;
		bool bGamepadAfter;
	};
	// The rows bracket the limits. A stick at 0.3 changes nothing while 0.4 switches to gamepad,
	// and -0.4 does as well, so size counts rather than sign. Moves of 3 and 4 pixels leave the
	// gamepad active, but (3, 4) has length 5 and switches back to the mouse. Key and button
	// releases change nothing, while a repeated press counts. A row expecting no change proves
	// something only when its event could have switched the state left by the row before.
	const FStep Steps[] = {
		{"mouse button down", [&] { App.ProcessMouseButtonDownEvent(MouseButton(EKeys::LeftMouseButton)); }, false},
		{"stick at 0.3", [&] { App.ProcessAnalogInputEvent(FAnalogInputEvent(EKeys::Gamepad_LeftX, 0.3f)); }, false},
		{"stick at 0.4", [&] { App.ProcessAnalogInputEvent(FAnalogInputEvent(EKeys::Gamepad_LeftX, 0.4f)); }, true},
		{"mouse jitter of 3 pixels", [&] { App.ProcessMouseMoveEvent(MouseMove(3.0, 0.0)); }, true},
		{"mouse move of 4 pixels", [&] { App.ProcessMouseMoveEvent(MouseMove(0.0, -4.0)); }, true},
		{"mouse move of 5 pixels", [&] { App.ProcessMouseMoveEvent(MouseMove(3.0, 4.0)); }, false},
		{"trigger at -0.4", [&] { App.ProcessAnalogInputEvent(FAnalogInputEvent(EKeys::Gamepad_RightY, -0.4f)); }, true},
		{"keyboard key up", [&] { App.ProcessKeyUpEvent(FKeyEvent(EKeys::W)); }, true},
		{"mouse button up", [&] { App.ProcessMouseButtonUpEvent(MouseButton(EKeys::LeftMouseButton)); }, true},
		{"other mouse button down", [&] { App.ProcessMouseButtonDownEvent(MouseButton(EKeys::RightMouseButton)); }, false},
		{"mouse axis at full", [&] { App.ProcessAnalogInputEvent(FAnalogInputEvent(EKeys::MouseX, 1.0f)); }, false},
		{"repeated gamepad button", [&] { App.ProcessKeyDownEvent(FKeyEvent(EKeys::Gamepad_DPad_Up, 0, true)); }, true},
		{"gamepad button up", [&] { App.ProcessKeyUpEvent(FKeyEvent(EKeys::Gamepad_DPad_Up)); }, true},
		{"keyboard key", [&] { App.ProcessKeyDownEvent(FKeyEvent(EKeys::W)); }, false},
		{"gamepad trigger button", [&] { App.ProcessKeyDownEvent(FKeyEvent(EKeys::Gamepad_LeftTrigger)); }, true},
		{"mouse button as a key", [&] { App.ProcessKeyDownEvent(FKeyEvent(EKeys::ThumbMouseButton)); }, false},
	};
	int32 Sent = 0;
	for (const FStep& Step : Steps)
	{
		Step.Send();
		++Sent;
		EXPECT_EQ(UQIRNHudLibrary::IsUsingGamepad(), Step.bGamepadAfter) << Step.What;
		// Each step sends one event, so Seen must keep pace with Sent; it would fall behind at the
		// first event the watcher held back.
		EXPECT_EQ(Behind->Seen, Sent) << Step.What << ": the watcher consumed it";
	}
}
