/*
 * Sends made-up keyboard, mouse, pad and wheel events through Slate and checks what the
 * walkthrough's key input does with them: which it swallows, which toggle the walkthrough, and how
 * a capture picks a new quick-hide key. An event goes from Send into the application's
 * pre-processors; a log registered behind the walkthrough's input sees just what that input let
 * through, and PassesOn turns this into a yes or no. The tests share the application, the settings
 * held in GConfig and the walkthrough's on/off and capture state, so each one sets up what it
 * relies on. The last test needs no game and checks the key rules and labels as a plain table.
 */
#include "TourFixture.h"

#include "Framework/Application/SlateApplication.h"
#include "Misc/ConfigCacheIni.h"
#include "Misc/FileHelper.h"

#include <string>
#include <vector>

namespace
{
	// Every event that reaches it, as "<kind> <key>".
	class FEventLog : public IInputProcessor
	{
	public:
		void Tick(const float DeltaTime, FSlateApplication& SlateApp, TSharedRef<ICursor> Cursor) override {}
		bool HandleKeyDownEvent(FSlateApplication& SlateApp, const FKeyEvent& InKeyEvent) override { return Log(TEXT("down"), InKeyEvent.GetKey()); }
		bool HandleKeyUpEvent(FSlateApplication& SlateApp, const FKeyEvent& InKeyEvent) override { return Log(TEXT("up"), InKeyEvent.GetKey()); }
		bool HandleAnalogInputEvent(FSlateApplication& SlateApp, const FAnalogInputEvent& InAnalogInputEvent) override
		{
			return Log(TEXT("analog"), InAnalogInputEvent.GetKey());
		}
		bool HandleMouseButtonDownEvent(FSlateApplication& SlateApp, const FPointerEvent& MouseEvent) override
		{
			return Log(TEXT("down"), MouseEvent.GetEffectingButton());
		}
		bool HandleMouseButtonUpEvent(FSlateApplication& SlateApp, const FPointerEvent& MouseEvent) override
		{
			return Log(TEXT("up"), MouseEvent.GetEffectingButton());
		}
		bool HandleMouseWheelOrGestureEvent(FSlateApplication& SlateApp, const FPointerEvent& InWheelEvent, const FPointerEvent* InGestureEvent) override
		{
			// A wheel event carries no button, so an empty key is logged; the entry alone is
			// enough for PassesOn.
			return Log(TEXT("wheel"), FKey());
		}

		// PassesOn empties this before every event it sends, so afterwards it holds only what that
		// one event left.
		TArray<FString> Events;

	private:
		// Returning false for every kind keeps the log an observer: it never uses an event up, so
		// adding it does not change what the application does with the event.
		bool Log(const TCHAR* Kind, const FKey& Key)
		{
			Events.Add(FString(Kind) + TEXT(" ") + Key.ToString());
			return false;
		}
	};

	// The ways an event can enter Slate. Repeat is a key-down with the repeat flag set, as a held
	// key sends.
	enum class EInput
	{
		Down,
		Repeat,
		Up,
		MouseDown,
		MouseUp,
		Analog,
		Wheel,
	};

	void Send(EInput Input, const FKey& Key)
	{
		FSlateApplication& App = FSlateApplication::Get();
		const FVector2D At(400.0, 300.0);
		switch (Input)
		{
		case EInput::Down:
		case EInput::Repeat:
			// Both cases share this call; the last argument is true for Repeat alone.
			App.ProcessKeyDownEvent(FKeyEvent(Key, 0, Input == EInput::Repeat));
			break;
		case EInput::Up:
			App.ProcessKeyUpEvent(FKeyEvent(Key));
			break;
		case EInput::MouseDown:
			App.ProcessMouseButtonDownEvent(FPointerEvent(At, Key));
			break;
		case EInput::MouseUp:
			App.ProcessMouseButtonUpEvent(FPointerEvent(At, Key));
			break;
		case EInput::Analog:
			App.ProcessAnalogInputEvent(FAnalogInputEvent(Key, 0.8f));
			break;
		case EInput::Wheel:
			// The position is passed twice so that the pointer has not moved, and there is no
			// gesture, which leaves the wheel step as the whole event.
			App.ProcessMouseWheelOrGestureEvent(FPointerEvent(At, At, FKey(), 1.0f), nullptr);
			break;
		}
	}

	class TourKeyTest : public TourTest
	{
	protected:
		// The base set-up has to run first, as a pawn cannot be possessed before there is a game
		// with a player.
		void SetUp() override
		{
			TourTest::SetUp();
			PossessCharacter();
			Behind = MakeShared<FEventLog>();
			// Without an index the log goes to the end of the list. It must come after the
			// walkthrough's input: in front of it, it would see swallowed events too and PassesOn
			// would always be true.
			ASSERT_TRUE(FSlateApplication::Get().RegisterInputPreProcessor(Behind));
		}

		// True when the event got past the walkthrough's key input.
		bool PassesOn(EInput Input, const FKey& Key)
		{
			// Without the reset, an earlier event that passed would make a swallowed one look as
			// if it had passed.
			Behind->Events.Reset();
			Send(Input, Key);
			return !Behind->Events.IsEmpty();
		}

		TSharedPtr<FEventLog> Behind;
	};

	// What a capture's callback was told. Calls tells silence from a refusal, since both leave bOk
	// false; bOk and Message keep the latest call only.
	struct FCapture
	{
		int32 Calls = 0;
		bool bOk = false;
		FString Message;
	};

	// The callback holds a reference, so the FCapture has to outlive the capture it is given to.
	TFunction<void(bool, const FString&)> Record(FCapture& Capture)
	{
		return [&Capture](bool bOk, const FString& Message)
		{
			++Capture.Calls;
			Capture.bOk = bOk;
			Capture.Message = Message;
		};
	}
}

// What the key input swallows and what it lets through, and when the quick-hide key toggles, per
// screen, cursor and state.
TEST_F(TourKeyTest, WhatIsSwallowedAndWhatToggles)
{
	QIRNTour::SaveQuickHideKey(EKeys::Tilde);
	// NoPlayer still has a controller, which the loop below uses; it is the dedicated-server net
	// mode that leaves the walkthrough without a local player.
	enum class EScreen
	{
		Game,
		GameWithCursor,
		Menu,
		NoPlayer,
	};
	// bOnBefore is set just before the event and bOnAfter checked just after; bPasses says whether
	// the event reaches the log behind.
	struct FCase
	{
		const char* What;
		EScreen Screen;
		bool bOnBefore;
		EInput Input;
		FKey Key;
		bool bPasses;
		bool bOnAfter;
	};
	// Swallowing and toggling are separate: without a player the quick-hide key is swallowed but
	// toggles nothing. The cursor matters by kind of input as well: it lets a fire click and the
	// wheel through, while a trigger axis is still swallowed and passes only on the menu or while
	// off.
	const FCase Cases[] = {
		{"quick-hide key toggles on", EScreen::Game, false, EInput::Down, EKeys::Tilde, false, true},
		{"its repeats are swallowed", EScreen::Game, true, EInput::Repeat, EKeys::Tilde, false, true},
		{"its key-up is swallowed", EScreen::Game, true, EInput::Up, EKeys::Tilde, false, true},
		{"quick-hide key toggles off", EScreen::Game, true, EInput::Down, EKeys::Tilde, false, false},
		{"quick-hide key with the cursor", EScreen::GameWithCursor, false, EInput::Down, EKeys::Tilde, false, true},
		{"quick-hide key on the menu", EScreen::Menu, false, EInput::Down, EKeys::Tilde, false, true},
		{"quick-hide key without a player", EScreen::NoPlayer, false, EInput::Down, EKeys::Tilde, false, false},
		{"fire in a game", EScreen::Game, true, EInput::MouseDown, EKeys::LeftMouseButton, false, true},
		{"fire released", EScreen::Game, true, EInput::MouseUp, EKeys::LeftMouseButton, false, true},
		{"fire with the cursor", EScreen::GameWithCursor, true, EInput::MouseDown, EKeys::LeftMouseButton, true, true},
		{"fire on the menu", EScreen::Menu, true, EInput::MouseDown, EKeys::LeftMouseButton, true, true},
		{"fire without a player", EScreen::NoPlayer, true, EInput::MouseDown, EKeys::LeftMouseButton, true, true},
		{"fire while off", EScreen::Game, false, EInput::MouseDown, EKeys::LeftMouseButton, true, false},
		{"swap held", EScreen::Game, true, EInput::Repeat, EKeys::Q, false, true},
		{"pad trigger button", EScreen::Game, true, EInput::Down, EKeys::Gamepad_RightTrigger, false, true},
		{"pad trigger button while off", EScreen::Game, false, EInput::Down, EKeys::Gamepad_RightTrigger, true, false},
		{"escape", EScreen::Game, true, EInput::Down, EKeys::Escape, true, true},
		{"walking", EScreen::Game, true, EInput::Down, EKeys::W, true, true},
		{"jumping", EScreen::Game, true, EInput::Down, EKeys::SpaceBar, true, true},
		{"trigger axis with the cursor", EScreen::GameWithCursor, true, EInput::Analog, EKeys::Gamepad_LeftTriggerAxis, false, true},
		{"trigger axis on the menu", EScreen::Menu, true, EInput::Analog, EKeys::Gamepad_RightTriggerAxis, true, true},
		{"trigger axis while off", EScreen::Game, false, EInput::Analog, EKeys::Gamepad_RightTriggerAxis, true, false},
		{"stick", EScreen::Game, true, EInput::Analog, EKeys::Gamepad_LeftX, true, true},
		{"wheel in a game", EScreen::Game, true, EInput::Wheel, FKey(), false, true},
		{"wheel with the cursor", EScreen::GameWithCursor, true, EInput::Wheel, FKey(), true, true},
		{"wheel on the menu", EScreen::Menu, true, EInput::Wheel, FKey(), true, true},
		{"wheel while off", EScreen::Game, false, EInput::Wheel, FKey(), true, false},
	};
	// The menu comes last because opening its map replaces the world the other three passes run
	// in.
	for (const EScreen Screen : {EScreen::Game, EScreen::GameWithCursor, EScreen::NoPlayer, EScreen::Menu})
	{
		if (Screen == EScreen::Menu)
		{
			ASSERT_TRUE(Game->OpenMap(TEXT("L_QIRN_Menu")));
			ASSERT_NE(Player(), nullptr);
		}
		// World and player are asked for anew in each pass, as the menu's map brings its own. Net
		// mode and cursor are both set every time, so nothing carries over from the pass before.
		World()->SetNetMode(Screen == EScreen::NoPlayer ? NM_DedicatedServer : NM_Standalone);
		Player()->SetShowMouseCursor(Screen == EScreen::GameWithCursor);
		for (const FCase& Case : Cases)
		{
			if (Case.Screen != Screen)
			{
				continue;
			}
			SCOPED_TRACE(Case.What);
			// Setting the state directly makes each row independent of the one before, such as a
			// row that has just toggled the walkthrough off.
			QIRNTour::SetActive(Case.bOnBefore);
			EXPECT_EQ(PassesOn(Case.Input, Case.Key), Case.bPasses);
			EXPECT_EQ(QIRNTour::IsActive(), Case.bOnAfter);
		}
		// Switched off while this pass's world and net mode still stand, so that the next pass
		// does not change them under an active walkthrough.
		QIRNTour::SetActive(false);
	}
}

// The saved key is read at every event: another writer's key counts at once, a name that is no key
// means there is none.
TEST_F(TourKeyTest, TheSavedKeyIsReadAtEveryEvent)
{
	EXPECT_FALSE(QIRNTour::HasQuickHideKey());
	// The tilde is only the recommended key; until it is saved it is let through like any other.
	EXPECT_TRUE(PassesOn(EInput::Down, EKeys::Tilde));
	// Written straight to the config, past SaveQuickHideKey, as another writer would. The
	// lower-case name still finds the key because key names are FNames, which compare without
	// regard to case.
	GConfig->SetString(TEXT("QIRN"), TEXT("QuickHideKey"), TEXT("thumbmousebutton"), GGameUserSettingsIni);
	EXPECT_FALSE(PassesOn(EInput::MouseDown, EKeys::ThumbMouseButton));
	EXPECT_TRUE(QIRNTour::IsActive());
	EXPECT_EQ(QIRNTour::GetKeyLabel(QIRNTour::GetQuickHideKey()), TEXT("MOUSE 4"));
	for (const TCHAR* Name : {TEXT("Foo"), TEXT("")})
	{
		GConfig->SetString(TEXT("QIRN"), TEXT("QuickHideKey"), Name, GGameUserSettingsIni);
		EXPECT_FALSE(QIRNTour::GetQuickHideKey().IsValid()) << Utf8(FString(Name));
		EXPECT_EQ(QIRNTour::GetKeyLabel(QIRNTour::GetQuickHideKey()), TEXT("NOT SET"));
	}
	// The same button was swallowed a moment ago as the quick-hide key. The walkthrough is still
	// on, so it passes now only because no key is set.
	EXPECT_TRUE(PassesOn(EInput::MouseDown, EKeys::ThumbMouseButton));
	EXPECT_EQ(QIRNTour::GetRecommendedKey(), EKeys::Tilde);
}

// A capture lets the keys that click and navigate through, refuses keys the game uses (the crossplay
// soldier's too) and keeps going, and takes the first free key into the settings file.
TEST_F(TourKeyTest, ACaptureRefusesKeysInUseAndTakesAFreeOne)
{
	FCapture Capture;
	QIRNTour::BeginKeyCapture(Record(Capture));
	ASSERT_TRUE(QIRNTour::IsCapturing());
	// These are let through before any validation: ValidateKey refuses Enter and D-pad up, yet
	// here neither brings a call.
	for (const FKey& Key : {EKeys::Enter, EKeys::Tab, EKeys::Down, EKeys::Gamepad_DPad_Up, EKeys::Gamepad_LeftX})
	{
		EXPECT_TRUE(PassesOn(EInput::Down, Key)) << Utf8(Key.ToString());
		EXPECT_TRUE(PassesOn(EInput::Up, Key)) << Utf8(Key.ToString());
	}
	EXPECT_TRUE(PassesOn(EInput::MouseDown, EKeys::LeftMouseButton));
	EXPECT_TRUE(PassesOn(EInput::Analog, EKeys::MouseX));
	EXPECT_EQ(Capture.Calls, 0);

	struct FRefusal
	{
		EInput Input;
		FKey Key;
		const TCHAR* Message;
	};
	// The texts start with the key's label, so RightMouseButton reads "RMB". The Repeat row shows
	// that a held key counts as a press during a capture, and the last row is a key refused for
	// its kind, not for a use in the game.
	const FRefusal Refusals[] = {
		{EInput::Down, EKeys::W, TEXT("W is already used for moving - pick another key.")},
		{EInput::MouseDown, EKeys::RightMouseButton, TEXT("RMB is already used for aiming - pick another key.")},
		{EInput::Repeat, EKeys::LeftAlt, TEXT("ALT is already used for rolling - pick another key.")},
		{EInput::Down, EKeys::E, TEXT("E is already used for the tactical gadget - pick another key.")},
		{EInput::Down, EKeys::Two, TEXT("2 is already used for picking a weapon - pick another key.")},
		{EInput::Down, EKeys::Gamepad_DPad_Left, TEXT("D-PAD LEFT is already used for rolling - pick another key.")},
		{EInput::MouseDown, EKeys::MiddleMouseButton, TEXT("MIDDLE CLICK is already used for melee - pick another key.")},
		{EInput::Down, EKeys::LeftCommand, TEXT("That one can't be used - press a keyboard key or a mouse side button.")},
	};
	int32 Calls = 0;
	for (const FRefusal& Refusal : Refusals)
	{
		SCOPED_TRACE(Utf8(Refusal.Key.ToString()));
		EXPECT_FALSE(PassesOn(Refusal.Input, Refusal.Key));
		// Exactly one call per refused press: 1 after the first row, 8 after the last.
		EXPECT_EQ(Capture.Calls, ++Calls);
		EXPECT_FALSE(Capture.bOk);
		EXPECT_EQ(Capture.Message, Refusal.Message);
		EXPECT_TRUE(QIRNTour::IsCapturing());
		// The release matches the press: a mouse button gets a mouse-up, a key or a repeat a
		// key-up. It is swallowed too, but must not be reported as a second refusal.
		EXPECT_FALSE(PassesOn(Refusal.Input == EInput::MouseDown ? EInput::MouseUp : EInput::Up, Refusal.Key));
		EXPECT_EQ(Capture.Calls, Calls);
	}
	EXPECT_FALSE(QIRNTour::HasQuickHideKey());

	EXPECT_FALSE(PassesOn(EInput::Down, EKeys::F5));
	EXPECT_EQ(Capture.Calls, Calls + 1);
	EXPECT_TRUE(Capture.bOk);
	EXPECT_EQ(Capture.Message, TEXT(""));
	EXPECT_FALSE(QIRNTour::IsCapturing());
	FString Saved;
	// Read from the disk and not through GConfig, which would also return a value that had never
	// been written out.
	ASSERT_TRUE(FFileHelper::LoadFileToString(Saved, *GGameUserSettingsIni));
	EXPECT_TRUE(Saved.Contains(TEXT("QuickHideKey=F5"))) << Utf8(Saved);
	// Its key-up comes to the quick-hide key: swallowed, nothing toggled.
	EXPECT_FALSE(PassesOn(EInput::Up, EKeys::F5));
	// This covers the key-down as well: the press that chose F5 must not also act as the
	// quick-hide key.
	EXPECT_FALSE(QIRNTour::IsActive());
	EXPECT_EQ(QIRNTour::GetKeyLabel(QIRNTour::GetQuickHideKey()), TEXT("F5"));
}

// A capture ends by Escape or the pad's back button with an empty refusal, by a cancel without a
// call, or is replaced by a new one whose callback alone is heard; a callback may start the next
// capture.
TEST_F(TourKeyTest, ACaptureIsCancelledOrReplaced)
{
	for (const FKey& Cancel : {EKeys::Escape, EKeys::Gamepad_FaceButton_Right})
	{
		FCapture Capture;
		QIRNTour::BeginKeyCapture(Record(Capture));
		EXPECT_FALSE(PassesOn(EInput::Down, Cancel));
		EXPECT_EQ(Capture.Calls, 1);
		EXPECT_FALSE(Capture.bOk);
		EXPECT_EQ(Capture.Message, TEXT(""));
		EXPECT_FALSE(QIRNTour::IsCapturing());
		// The same key passes once the capture is over, so it was the capture alone that swallowed
		// it.
		EXPECT_TRUE(PassesOn(EInput::Down, Cancel));
	}

	FCapture First;
	FCapture Second;
	QIRNTour::BeginKeyCapture(Record(First));
	QIRNTour::BeginKeyCapture(Record(Second));
	QIRNTour::CancelKeyCapture();
	EXPECT_FALSE(QIRNTour::IsCapturing());
	EXPECT_TRUE(PassesOn(EInput::Down, EKeys::Escape));
	// Neither being replaced nor being cancelled calls back, so both counts stay at 0.
	EXPECT_EQ(First.Calls + Second.Calls, 0);

	QIRNTour::BeginKeyCapture(Record(First));
	// Replaces the capture just begun for First, whose callback is therefore not heard until this
	// one hands over to it.
	QIRNTour::BeginKeyCapture([&](bool bOk, const FString& Message)
		{
			++Second.Calls;
			// As the menu does: a cancelled capture starts over.
			QIRNTour::BeginKeyCapture(Record(First));
		});
	EXPECT_FALSE(PassesOn(EInput::Down, EKeys::Escape));
	EXPECT_EQ(Second.Calls, 1);
	// The old capture has to be closed before its callback runs; clearing it afterwards would wipe
	// out the one the callback began.
	EXPECT_TRUE(QIRNTour::IsCapturing());
	EXPECT_FALSE(PassesOn(EInput::MouseDown, EKeys::ThumbMouseButton2));
	// This one call comes from the side button, through the capture begun inside the callback.
	EXPECT_EQ(First.Calls, 1);
	EXPECT_TRUE(First.bOk);
	EXPECT_EQ(QIRNTour::GetKeyLabel(QIRNTour::GetQuickHideKey()), TEXT("MOUSE 5"));
}

// What may become the quick-hide key, and how keys are shown.
TEST(TourKeyTableTest, ValidationAndLabels)
{
	struct FCase
	{
		FKey Key;
		bool bRefused;
		const TCHAR* Message;
		const TCHAR* Label;
	};
	// Labels drop the side of a modifier: RightControl reads "CTRL" and RightAlt "ALT". An empty
	// key is not refused and reads "NOT SET". A null label means the label is not checked.
	const FCase Cases[] = {
		{EKeys::Tilde, false, TEXT("untouched"), TEXT("~")},
		{EKeys::ThumbMouseButton, false, TEXT("untouched"), TEXT("MOUSE 4")},
		{EKeys::RightControl, false, TEXT("untouched"), TEXT("CTRL")},
		{EKeys::F5, false, TEXT("untouched"), TEXT("F5")},
		{EKeys::K, false, TEXT("untouched"), TEXT("K")},
		{EKeys::SpaceBar, true, TEXT("SPACE is already used for jumping - pick another key."), TEXT("SPACE")},
		{EKeys::Enter, true, TEXT("ENTER is already used for restarting - pick another key."), TEXT("ENTER")},
		{EKeys::F1, true, TEXT("F1 is already used for joining invites - pick another key."), TEXT("F1")},
		{EKeys::Gamepad_DPad_Up, true, TEXT("D-PAD UP is already used for joining invites - pick another key."), TEXT("D-PAD UP")},
		{EKeys::Gamepad_DPad_Right, true, TEXT("D-PAD RIGHT is already used for killstreaks - pick another key."), TEXT("D-PAD RIGHT")},
		{EKeys::RightAlt, true, TEXT("ALT is already used for rolling - pick another key."), TEXT("ALT")},
		{EKeys::Gamepad_Special_Right, true, TEXT("SPECIAL RIGHT is already used for the menu - pick another key."), nullptr},
		{EKeys::Gamepad_Left2D, true, TEXT("That one can't be used - press a keyboard key or a mouse side button."), nullptr},
		{EKeys::Gamepad_RightTriggerAxis, true, TEXT("That one can't be used - press a keyboard key or a mouse side button."), nullptr},
		{EKeys::RightCommand, true, TEXT("That one can't be used - press a keyboard key or a mouse side button."), nullptr},
		{EKeys::Touch1, true, TEXT("That one can't be used - press a keyboard key or a mouse side button."), nullptr},
		{FKey(), false, TEXT("untouched"), TEXT("NOT SET")},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Utf8(Case.Key.ToString()));
		// A marker text: an accepted key must leave the message as it was, a refused one must
		// replace it.
		FString Message = TEXT("untouched");
		EXPECT_EQ(QIRNTour::ValidateKey(Case.Key, &Message), Case.bRefused);
		EXPECT_EQ(Message, Case.Message);
		// The verdict has to be the same when the caller asks for no message.
		EXPECT_EQ(QIRNTour::ValidateKey(Case.Key), Case.bRefused);
		if (Case.Label)
		{
			EXPECT_EQ(QIRNTour::GetKeyLabel(Case.Key), Case.Label);
		}
	}
	// Matches the swallowing test above, where a trigger axis is kept from the game and Escape
	// gets through.
	EXPECT_TRUE(QIRNTour::IsBlockedKey(EKeys::Gamepad_LeftTriggerAxis));
	EXPECT_FALSE(QIRNTour::IsBlockedKey(EKeys::Escape));
}
