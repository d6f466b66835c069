/*
 * Answers what is known about an input key from one constant table of names, display names and
 * flags. A key carries just a name, so each query on it looks that name up through FindDetails,
 * and a name without a row counts as an invalid key with no properties. The flag queries share
 * HasFlag, while GetDisplayName reads the row itself. The EKeys constants are made from their own
 * identifiers by a macro, separately from the table, so the spelling of an identifier and of its
 * row's name have to agree. Adding a key therefore takes a row here, a constant below and its
 * declaration in the header.
 */
#include "InputCoreTypes.h"

namespace
{
// Each property has its own bit, so a row can combine several: Gamepad | Axis1D is 1 + 8 = 9. The
// values must fit in the uint8 that stores them, which leaves room for two more flags after
// Modifier. The enum is unscoped so that rows can join flags with a plain | and no casts.
enum EKeyFlags : uint8
{
	// A key with no flags is still a valid key; it just answers false to every property query
	// below.
	NoFlags = 0,
	// Set on the buttons and also on the axes of a gamepad, so IsGamepadKey alone does not tell a
	// button from an axis.
	Gamepad = 1 << 0,
	// The wheel keys MouseScrollUp and MouseScrollDown do not carry this flag, nor do the mouse
	// axes, so IsMouseButton is false for them.
	MouseButton = 1 << 1,
	Touch = 1 << 2,
	// Marks a key with a single axis value, such as MouseX or a trigger axis. The triggers have
	// two rows each: Gamepad_LeftTriggerAxis has this flag, Gamepad_LeftTrigger does not.
	Axis1D = 1 << 3,
	// Marks a key that pairs two axes, such as Mouse2D. No row sets both this and Axis1D, so a 2D
	// key answers false to IsAxis1D.
	Axis2D = 1 << 4,
	// Left and right variants are separate rows, and each carries the flag.
	Modifier = 1 << 5,
};

// One row of the table. It holds only literals and a number, so the whole table can be constexpr
// and is ready before any code runs, including the start-up code that constructs the EKeys
// constants.
struct FKeyDetails
{
	// The identity of the key: lookups go by this name, and it must be spelled like the matching
	// EKeys constant.
	const TCHAR* Name;
	// Required in every row, since GetDisplayName falls back to it without a check for null.
	const TCHAR* LongName;
	const TCHAR* ShortName; // null: the long name serves
	// A combination of EKeyFlags bits.
	uint8 Flags;
};

// The table, in the order GetAllKeys lists it.
constexpr FKeyDetails KeyTable[] = {
	{TEXT("A"), TEXT("A"), nullptr, NoFlags}, {TEXT("B"), TEXT("B"), nullptr, NoFlags},
	{TEXT("C"), TEXT("C"), nullptr, NoFlags}, {TEXT("D"), TEXT("D"), nullptr, NoFlags},
	{TEXT("E"), TEXT("E"), nullptr, NoFlags}, {TEXT("F"), TEXT("F"), nullptr, NoFlags},
	{TEXT("G"), TEXT("G"), nullptr, NoFlags}, {TEXT("H"), TEXT("H"), nullptr, NoFlags},
	{TEXT("I"), TEXT("I"), nullptr, NoFlags}, {TEXT("J"), TEXT("J"), nullptr, NoFlags},
	{TEXT("K"), TEXT("K"), nullptr, NoFlags}, {TEXT("L"), TEXT("L"), nullptr, NoFlags},
	{TEXT("M"), TEXT("M"), nullptr, NoFlags}, {TEXT("N"), TEXT("N"), nullptr, NoFlags},
	{TEXT("O"), TEXT("O"), nullptr, NoFlags}, {TEXT("P"), TEXT("P"), nullptr, NoFlags},
	{TEXT("Q"), TEXT("Q"), nullptr, NoFlags}, {TEXT("R"), TEXT("R"), nullptr, NoFlags},
	{TEXT("S"), TEXT("S"), nullptr, NoFlags}, {TEXT("T"), TEXT("T"), nullptr, NoFlags},
	{TEXT("U"), TEXT("U"), nullptr, NoFlags}, {TEXT("V"), TEXT("V"), nullptr, NoFlags},
	{TEXT("W"), TEXT("W"), nullptr, NoFlags}, {TEXT("X"), TEXT("X"), nullptr, NoFlags},
	{TEXT("Y"), TEXT("Y"), nullptr, NoFlags}, {TEXT("Z"), TEXT("Z"), nullptr, NoFlags},
	{TEXT("Zero"), TEXT("0"), nullptr, NoFlags}, {TEXT("One"), TEXT("1"), nullptr, NoFlags},
	{TEXT("Two"), TEXT("2"), nullptr, NoFlags}, {TEXT("Three"), TEXT("3"), nullptr, NoFlags},
	{TEXT("Four"), TEXT("4"), nullptr, NoFlags}, {TEXT("Five"), TEXT("5"), nullptr, NoFlags},
	{TEXT("Six"), TEXT("6"), nullptr, NoFlags}, {TEXT("Seven"), TEXT("7"), nullptr, NoFlags},
	{TEXT("Eight"), TEXT("8"), nullptr, NoFlags}, {TEXT("Nine"), TEXT("9"), nullptr, NoFlags},
	{TEXT("F1"), TEXT("F1"), nullptr, NoFlags}, {TEXT("F2"), TEXT("F2"), nullptr, NoFlags},
	{TEXT("F3"), TEXT("F3"), nullptr, NoFlags}, {TEXT("F4"), TEXT("F4"), nullptr, NoFlags},
	{TEXT("F5"), TEXT("F5"), nullptr, NoFlags}, {TEXT("F6"), TEXT("F6"), nullptr, NoFlags},
	{TEXT("F7"), TEXT("F7"), nullptr, NoFlags}, {TEXT("F8"), TEXT("F8"), nullptr, NoFlags},
	{TEXT("F9"), TEXT("F9"), nullptr, NoFlags}, {TEXT("F10"), TEXT("F10"), nullptr, NoFlags},
	{TEXT("F11"), TEXT("F11"), nullptr, NoFlags}, {TEXT("F12"), TEXT("F12"), nullptr, NoFlags},
	{TEXT("SpaceBar"), TEXT("Space Bar"), TEXT("Space"), NoFlags},
	{TEXT("Tab"), TEXT("Tab"), nullptr, NoFlags},
	{TEXT("Escape"), TEXT("Escape"), TEXT("Esc"), NoFlags},
	{TEXT("Enter"), TEXT("Enter"), nullptr, NoFlags},
	{TEXT("BackSpace"), TEXT("Backspace"), nullptr, NoFlags},
	{TEXT("Delete"), TEXT("Delete"), TEXT("Del"), NoFlags},
	{TEXT("Insert"), TEXT("Insert"), TEXT("Ins"), NoFlags},
	{TEXT("Home"), TEXT("Home"), nullptr, NoFlags},
	{TEXT("End"), TEXT("End"), nullptr, NoFlags},
	{TEXT("PageUp"), TEXT("Page Up"), TEXT("PgUp"), NoFlags},
	{TEXT("PageDown"), TEXT("Page Down"), TEXT("PgDn"), NoFlags},
	{TEXT("CapsLock"), TEXT("Caps Lock"), TEXT("Caps"), NoFlags},
	{TEXT("Pause"), TEXT("Pause"), nullptr, NoFlags},
	{TEXT("Tilde"), TEXT("`"), nullptr, NoFlags},
	{TEXT("Hyphen"), TEXT("-"), nullptr, NoFlags},
	{TEXT("Equals"), TEXT("="), nullptr, NoFlags},
	{TEXT("LeftBracket"), TEXT("["), nullptr, NoFlags},
	{TEXT("RightBracket"), TEXT("]"), nullptr, NoFlags},
	{TEXT("Backslash"), TEXT("\\"), nullptr, NoFlags},
	{TEXT("Semicolon"), TEXT(";"), nullptr, NoFlags},
	{TEXT("Apostrophe"), TEXT("'"), nullptr, NoFlags},
	{TEXT("Comma"), TEXT(","), nullptr, NoFlags},
	{TEXT("Period"), TEXT("."), nullptr, NoFlags},
	{TEXT("Slash"), TEXT("/"), nullptr, NoFlags},
	{TEXT("Up"), TEXT("Up"), nullptr, NoFlags}, {TEXT("Down"), TEXT("Down"), nullptr, NoFlags},
	{TEXT("Left"), TEXT("Left"), nullptr, NoFlags}, {TEXT("Right"), TEXT("Right"), nullptr, NoFlags},
	{TEXT("LeftShift"), TEXT("Left Shift"), TEXT("Shift"), Modifier},
	{TEXT("RightShift"), TEXT("Right Shift"), TEXT("Shift"), Modifier},
	{TEXT("LeftControl"), TEXT("Left Ctrl"), TEXT("Ctrl"), Modifier},
	{TEXT("RightControl"), TEXT("Right Ctrl"), TEXT("Ctrl"), Modifier},
	{TEXT("LeftAlt"), TEXT("Left Alt"), TEXT("Alt"), Modifier},
	{TEXT("RightAlt"), TEXT("Right Alt"), TEXT("Alt"), Modifier},
	{TEXT("LeftCommand"), TEXT("Left Cmd"), TEXT("Cmd"), Modifier},
	{TEXT("RightCommand"), TEXT("Right Cmd"), TEXT("Cmd"), Modifier},
	{TEXT("LeftMouseButton"), TEXT("Left Mouse Button"), TEXT("LMB"), MouseButton},
	{TEXT("RightMouseButton"), TEXT("Right Mouse Button"), TEXT("RMB"), MouseButton},
	{TEXT("MiddleMouseButton"), TEXT("Middle Mouse Button"), TEXT("MMB"), MouseButton},
	{TEXT("ThumbMouseButton"), TEXT("Thumb Mouse Button"), TEXT("Mouse 4"), MouseButton},
	{TEXT("ThumbMouseButton2"), TEXT("Thumb Mouse Button 2"), TEXT("Mouse 5"), MouseButton},
	{TEXT("MouseScrollUp"), TEXT("Mouse Wheel Up"), TEXT("Wheel Up"), NoFlags},
	{TEXT("MouseScrollDown"), TEXT("Mouse Wheel Down"), TEXT("Wheel Down"), NoFlags},
	{TEXT("MouseWheelAxis"), TEXT("Mouse Wheel Axis"), nullptr, Axis1D},
	{TEXT("MouseX"), TEXT("Mouse X"), nullptr, Axis1D},
	{TEXT("MouseY"), TEXT("Mouse Y"), nullptr, Axis1D},
	{TEXT("Mouse2D"), TEXT("Mouse XY 2D-Axis"), nullptr, Axis2D},
	{TEXT("Gamepad_Left2D"), TEXT("Gamepad Left Thumbstick 2D-Axis"), nullptr, Gamepad | Axis2D},
	{TEXT("Gamepad_LeftX"), TEXT("Gamepad Left Thumbstick X-Axis"), TEXT("Left Stick X"), Gamepad | Axis1D},
	{TEXT("Gamepad_LeftY"), TEXT("Gamepad Left Thumbstick Y-Axis"), TEXT("Left Stick Y"), Gamepad | Axis1D},
	{TEXT("Gamepad_Right2D"), TEXT("Gamepad Right Thumbstick 2D-Axis"), nullptr, Gamepad | Axis2D},
	{TEXT("Gamepad_RightX"), TEXT("Gamepad Right Thumbstick X-Axis"), TEXT("Right Stick X"), Gamepad | Axis1D},
	{TEXT("Gamepad_RightY"), TEXT("Gamepad Right Thumbstick Y-Axis"), TEXT("Right Stick Y"), Gamepad | Axis1D},
	{TEXT("Gamepad_LeftTriggerAxis"), TEXT("Gamepad Left Trigger Axis"), TEXT("Left Trigger Axis"), Gamepad | Axis1D},
	{TEXT("Gamepad_RightTriggerAxis"), TEXT("Gamepad Right Trigger Axis"), TEXT("Right Trigger Axis"), Gamepad | Axis1D},
	{TEXT("Gamepad_LeftTrigger"), TEXT("Gamepad Left Trigger"), TEXT("Left Trigger"), Gamepad},
	{TEXT("Gamepad_RightTrigger"), TEXT("Gamepad Right Trigger"), TEXT("Right Trigger"), Gamepad},
	{TEXT("Gamepad_FaceButton_Bottom"), TEXT("Gamepad Face Button Bottom"), TEXT("Face Bottom"), Gamepad},
	{TEXT("Gamepad_FaceButton_Right"), TEXT("Gamepad Face Button Right"), TEXT("Face Right"), Gamepad},
	{TEXT("Gamepad_FaceButton_Left"), TEXT("Gamepad Face Button Left"), TEXT("Face Left"), Gamepad},
	{TEXT("Gamepad_FaceButton_Top"), TEXT("Gamepad Face Button Top"), TEXT("Face Top"), Gamepad},
	{TEXT("Gamepad_LeftShoulder"), TEXT("Gamepad Left Shoulder"), TEXT("Left Shoulder"), Gamepad},
	{TEXT("Gamepad_RightShoulder"), TEXT("Gamepad Right Shoulder"), TEXT("Right Shoulder"), Gamepad},
	{TEXT("Gamepad_LeftThumbstick"), TEXT("Gamepad Left Thumbstick Button"), TEXT("Left Stick"), Gamepad},
	{TEXT("Gamepad_RightThumbstick"), TEXT("Gamepad Right Thumbstick Button"), TEXT("Right Stick"), Gamepad},
	{TEXT("Gamepad_Special_Left"), TEXT("Gamepad Special Left"), TEXT("Special Left"), Gamepad},
	{TEXT("Gamepad_Special_Right"), TEXT("Gamepad Special Right"), TEXT("Special Right"), Gamepad},
	{TEXT("Gamepad_DPad_Up"), TEXT("Gamepad D-pad Up"), TEXT("D-pad Up"), Gamepad},
	{TEXT("Gamepad_DPad_Down"), TEXT("Gamepad D-pad Down"), TEXT("D-pad Down"), Gamepad},
	{TEXT("Gamepad_DPad_Left"), TEXT("Gamepad D-pad Left"), TEXT("D-pad Left"), Gamepad},
	{TEXT("Gamepad_DPad_Right"), TEXT("Gamepad D-pad Right"), TEXT("D-pad Right"), Gamepad},
	{TEXT("Gamepad_LeftStick_Up"), TEXT("Gamepad Left Thumbstick Up"), TEXT("Left Stick Up"), Gamepad},
	{TEXT("Gamepad_LeftStick_Down"), TEXT("Gamepad Left Thumbstick Down"), TEXT("Left Stick Down"), Gamepad},
	{TEXT("Gamepad_LeftStick_Left"), TEXT("Gamepad Left Thumbstick Left"), TEXT("Left Stick Left"), Gamepad},
	{TEXT("Gamepad_LeftStick_Right"), TEXT("Gamepad Left Thumbstick Right"), TEXT("Left Stick Right"), Gamepad},
	{TEXT("Gamepad_RightStick_Up"), TEXT("Gamepad Right Thumbstick Up"), TEXT("Right Stick Up"), Gamepad},
	{TEXT("Gamepad_RightStick_Down"), TEXT("Gamepad Right Thumbstick Down"), TEXT("Right Stick Down"), Gamepad},
	{TEXT("Gamepad_RightStick_Left"), TEXT("Gamepad Right Thumbstick Left"), TEXT("Right Stick Left"), Gamepad},
	{TEXT("Gamepad_RightStick_Right"), TEXT("Gamepad Right Thumbstick Right"), TEXT("Right Stick Right"), Gamepad},
	{TEXT("Touch1"), TEXT("Touch 1"), nullptr, Touch},
	{TEXT("Touch2"), TEXT("Touch 2"), nullptr, Touch},
};

// Gives the row for a key name, or null when the table has none. The other functions here that
// take a key's name build on this, so null is their single sign of an unknown key. The pointer
// leads into the constant table and stays valid for the life of the program.
const FKeyDetails* FindDetails(const FName Name)
{
	// The index is built on the first call and kept, so later calls cost one map lookup instead of
	// a walk through the table. Initialising a function's static is thread-safe in C++, so two
	// first callers cannot both build it.
	static const TMap<FName, const FKeyDetails*> ByName = [] {
		TMap<FName, const FKeyDetails*> Map;
		for (const FKeyDetails& Details : KeyTable)
		{
			// Names must be unique in the table: with two rows of one name the later would replace
			// the earlier in this map, while GetAllKeys would still list both.
			Map.Add(FName(Details.Name), &Details);
		}
		return Map;
	}();
	// A default-constructed key, such as EKeys::Invalid, has no name and ends here, before the map
	// is consulted.
	if (Name.IsNone())
	{
		return nullptr;
	}
	// The map's values are themselves pointers, so Find gives a pointer to a pointer, or null for
	// a name without a row. It has to be checked before it is followed.
	const FKeyDetails* const* Found = ByName.Find(Name);
	return Found ? *Found : nullptr;
}

bool HasFlag(const FName Name, uint8 Flag)
{
	const FKeyDetails* Details = FindDetails(Name);
	// An unknown key has no row and so has none of the flags. For Gamepad_LeftX the flags are 9,
	// so a test for Axis1D gives 9 & 8 = 8 and is true, while one for MouseButton gives 9 & 2 = 0
	// and is false.
	return Details && (Details->Flags & Flag) != 0;
}
} // namespace

// Validity means having a row, whatever its flags. A key can be constructed from any name, so a
// misspelled one is noticed only when this is asked.
bool FKey::IsValid() const { return FindDetails(KeyName) != nullptr; }
bool FKey::IsGamepadKey() const { return HasFlag(KeyName, Gamepad); }
bool FKey::IsMouseButton() const { return HasFlag(KeyName, MouseButton); }
bool FKey::IsTouch() const { return HasFlag(KeyName, Touch); }
bool FKey::IsAxis1D() const { return HasFlag(KeyName, Axis1D); }
bool FKey::IsAxis2D() const { return HasFlag(KeyName, Axis2D); }
// No flag stands for three axes and no key in the table has them, so the answer is the same for
// every key.
bool FKey::IsAxis3D() const { return false; }
bool FKey::IsModifierKey() const { return HasFlag(KeyName, Modifier); }

// Works for keys without a row too, so a caller need not test IsValid first.
FText FKey::GetDisplayName(bool bLongDisplayName) const
{
	const FKeyDetails* Details = FindDetails(KeyName);
	if (!Details)
	{
		// An unnamed key shows as empty text, because the text form of an unset FName would be the
		// word "None". A named key without a row shows that name unchanged.
		return FText::FromString(KeyName.IsNone() ? FString() : KeyName.ToString());
	}
	// The short form is used only when it is asked for and the row has one. LeftShift gives "Left
	// Shift" or "Shift", while Tab gives "Tab" both ways. Short forms can repeat, as RightShift is
	// "Shift" too, so they cannot serve to identify a key.
	return FText::FromString(!bLongDisplayName && Details->ShortName ? Details->ShortName : Details->LongName);
}

void EKeys::GetAllKeys(TArray<FKey>& OutKeys)
{
	// The caller's array is replaced, not extended, so the result is the same whatever it held
	// before.
	OutKeys.Reset();
	for (const FKeyDetails& Details : KeyTable)
	{
		// The key is made from the row's name rather than taken from EKeys, so a new row is listed
		// here even before it has a constant.
		OutKeys.Add(FKey(Details.Name));
	}
}

// The identifier serves both as the member and, through #Name, as the key's name:
// QIRN_DEFINE_KEY(Tab) defines EKeys::Tab with the name "Tab". Nothing checks that name against
// the table at compile time, so a constant without a matching row compiles and then fails IsValid.
#define QIRN_DEFINE_KEY(Name) const FKey EKeys::Name(FName(TEXT(#Name)));
// These constants are constructed at program start, and C++ sets no order between source files for
// that. A static initialiser in another file must not count on them being ready. Within this file
// they are built in the order written.
QIRN_DEFINE_KEY(A) QIRN_DEFINE_KEY(B) QIRN_DEFINE_KEY(C) QIRN_DEFINE_KEY(D) QIRN_DEFINE_KEY(E)
QIRN_DEFINE_KEY(F) QIRN_DEFINE_KEY(G) QIRN_DEFINE_KEY(H) QIRN_DEFINE_KEY(I) QIRN_DEFINE_KEY(J)
QIRN_DEFINE_KEY(K) QIRN_DEFINE_KEY(L) QIRN_DEFINE_KEY(M) QIRN_DEFINE_KEY(N) QIRN_DEFINE_KEY(O)
QIRN_DEFINE_KEY(P) QIRN_DEFINE_KEY(Q) QIRN_DEFINE_KEY(R) QIRN_DEFINE_KEY(S) QIRN_DEFINE_KEY(T)
QIRN_DEFINE_KEY(U) QIRN_DEFINE_KEY(V) QIRN_DEFINE_KEY(W) QIRN_DEFINE_KEY(X) QIRN_DEFINE_KEY(Y)
QIRN_DEFINE_KEY(Z)
QIRN_DEFINE_KEY(Zero) QIRN_DEFINE_KEY(One) QIRN_DEFINE_KEY(Two) QIRN_DEFINE_KEY(Three) QIRN_DEFINE_KEY(Four)
QIRN_DEFINE_KEY(Five) QIRN_DEFINE_KEY(Six) QIRN_DEFINE_KEY(Seven) QIRN_DEFINE_KEY(Eight) QIRN_DEFINE_KEY(Nine)
QIRN_DEFINE_KEY(F1) QIRN_DEFINE_KEY(F2) QIRN_DEFINE_KEY(F3) QIRN_DEFINE_KEY(F4) QIRN_DEFINE_KEY(F5)
QIRN_DEFINE_KEY(F6) QIRN_DEFINE_KEY(F7) QIRN_DEFINE_KEY(F8) QIRN_DEFINE_KEY(F9) QIRN_DEFINE_KEY(F10)
QIRN_DEFINE_KEY(F11) QIRN_DEFINE_KEY(F12)
QIRN_DEFINE_KEY(SpaceBar) QIRN_DEFINE_KEY(Tab) QIRN_DEFINE_KEY(Escape) QIRN_DEFINE_KEY(Enter)
QIRN_DEFINE_KEY(BackSpace) QIRN_DEFINE_KEY(Delete) QIRN_DEFINE_KEY(Insert) QIRN_DEFINE_KEY(Home)
QIRN_DEFINE_KEY(End) QIRN_DEFINE_KEY(PageUp) QIRN_DEFINE_KEY(PageDown)
QIRN_DEFINE_KEY(CapsLock) QIRN_DEFINE_KEY(Pause) QIRN_DEFINE_KEY(Tilde) QIRN_DEFINE_KEY(Hyphen)
QIRN_DEFINE_KEY(Equals) QIRN_DEFINE_KEY(LeftBracket) QIRN_DEFINE_KEY(RightBracket) QIRN_DEFINE_KEY(Backslash)
QIRN_DEFINE_KEY(Semicolon) QIRN_DEFINE_KEY(Apostrophe) QIRN_DEFINE_KEY(Comma) QIRN_DEFINE_KEY(Period)
QIRN_DEFINE_KEY(Slash)
QIRN_DEFINE_KEY(Up) QIRN_DEFINE_KEY(Down) QIRN_DEFINE_KEY(Left) QIRN_DEFINE_KEY(Right)
QIRN_DEFINE_KEY(LeftShift) QIRN_DEFINE_KEY(RightShift) QIRN_DEFINE_KEY(LeftControl) QIRN_DEFINE_KEY(RightControl)
QIRN_DEFINE_KEY(LeftAlt) QIRN_DEFINE_KEY(RightAlt) QIRN_DEFINE_KEY(LeftCommand) QIRN_DEFINE_KEY(RightCommand)
QIRN_DEFINE_KEY(LeftMouseButton) QIRN_DEFINE_KEY(RightMouseButton) QIRN_DEFINE_KEY(MiddleMouseButton)
QIRN_DEFINE_KEY(ThumbMouseButton) QIRN_DEFINE_KEY(ThumbMouseButton2)
QIRN_DEFINE_KEY(MouseScrollUp) QIRN_DEFINE_KEY(MouseScrollDown) QIRN_DEFINE_KEY(MouseWheelAxis)
QIRN_DEFINE_KEY(MouseX) QIRN_DEFINE_KEY(MouseY) QIRN_DEFINE_KEY(Mouse2D)
QIRN_DEFINE_KEY(Gamepad_Left2D) QIRN_DEFINE_KEY(Gamepad_LeftX) QIRN_DEFINE_KEY(Gamepad_LeftY)
QIRN_DEFINE_KEY(Gamepad_Right2D) QIRN_DEFINE_KEY(Gamepad_RightX) QIRN_DEFINE_KEY(Gamepad_RightY)
QIRN_DEFINE_KEY(Gamepad_LeftTriggerAxis) QIRN_DEFINE_KEY(Gamepad_RightTriggerAxis)
QIRN_DEFINE_KEY(Gamepad_LeftTrigger) QIRN_DEFINE_KEY(Gamepad_RightTrigger)
QIRN_DEFINE_KEY(Gamepad_FaceButton_Bottom) QIRN_DEFINE_KEY(Gamepad_FaceButton_Right)
QIRN_DEFINE_KEY(Gamepad_FaceButton_Left) QIRN_DEFINE_KEY(Gamepad_FaceButton_Top)
QIRN_DEFINE_KEY(Gamepad_LeftShoulder) QIRN_DEFINE_KEY(Gamepad_RightShoulder)
QIRN_DEFINE_KEY(Gamepad_LeftThumbstick) QIRN_DEFINE_KEY(Gamepad_RightThumbstick)
QIRN_DEFINE_KEY(Gamepad_Special_Left) QIRN_DEFINE_KEY(Gamepad_Special_Right)
QIRN_DEFINE_KEY(Gamepad_DPad_Up) QIRN_DEFINE_KEY(Gamepad_DPad_Down)
QIRN_DEFINE_KEY(Gamepad_DPad_Left) QIRN_DEFINE_KEY(Gamepad_DPad_Right)
QIRN_DEFINE_KEY(Gamepad_LeftStick_Up) QIRN_DEFINE_KEY(Gamepad_LeftStick_Down)
QIRN_DEFINE_KEY(Gamepad_LeftStick_Left) QIRN_DEFINE_KEY(Gamepad_LeftStick_Right)
QIRN_DEFINE_KEY(Gamepad_RightStick_Up) QIRN_DEFINE_KEY(Gamepad_RightStick_Down)
QIRN_DEFINE_KEY(Gamepad_RightStick_Left) QIRN_DEFINE_KEY(Gamepad_RightStick_Right)
QIRN_DEFINE_KEY(Touch1) QIRN_DEFINE_KEY(Touch2)
#undef QIRN_DEFINE_KEY
const FKey EKeys::Invalid;
