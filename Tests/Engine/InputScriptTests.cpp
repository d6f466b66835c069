// Input played from a script file: its lines, and the keys reaching the player at their frames.

#include "TestPrinting.h"
#include "WorldHarness.h"

#include "GameFramework/PlayerController.h"
#include "InputScript.h"
#include "Misc/FileHelper.h"

#include <gtest/gtest.h>

namespace
{
// Turning a step into text lets a whole script be compared with a list of strings, and a failure
// prints readable steps. Times and values get three decimals, so 2.5 reads as 2.500.
FString Describe(const FInputScript::FStep& Step)
{
	switch (Step.Action)
	{
	case FInputScript::EAction::Down:
		return FString::Printf(TEXT("%.3f down %s"), Step.Seconds, *Step.Key.ToString());
	case FInputScript::EAction::Up:
		return FString::Printf(TEXT("%.3f up %s"), Step.Seconds, *Step.Key.ToString());
	case FInputScript::EAction::Axis:
		return FString::Printf(TEXT("%.3f axis %s %.3f"), Step.Seconds, *Step.Key.ToString(), Step.Value);
	}
	// Reached only if Action holds none of the three values above; an empty text then fails the
	// comparison.
	return FString();
}

// Keeps the order of GetSteps, so that comparing the result also checks how the script sorted its
// steps.
TArray<FString> Describe(const FInputScript& Script)
{
	TArray<FString> Out;
	for (const FInputScript::FStep& Step : Script.GetSteps())
	{
		Out.Add(Describe(Step));
	}
	return Out;
}
} // namespace

TEST(InputScriptTest, GoodLinesBecomeStepsInTimeOrderAndEachFaultyLineIsNamedAndLeftOut)
{
	FInputScript Script;
	Script.Parse(TEXT("# hold the scoreboard, then fire\n"
					  "2.5 down Tab\n"
					  "\t1   down   LeftMouseButton   # a comment after a step\r\n"
					  "\n"
					  "4 up Tab\n"
					  "1 axis Gamepad_LeftX -0.75\n"
					  "1.5 up LeftMouseButton\n"
					  "1 down W\n"
					  "-1 down W\n"
					  "soon down W\n"
					  "1e3 down W\n"
					  "2 press W\n"
					  "2 down\n"
					  "2 down W S\n"
					  "2 down Wobble\n"
					  "2 down MouseX\n"
					  "2 axis W 1\n"
					  "2 axis Gamepad_LeftX\n"
					  "2 axis Gamepad_LeftX full\n"
					  "2 axis Gamepad_Left2D 1\n"
					  "3\n"));
	// Three steps share the time of 1 second and must keep the order of their lines (3, 6, 8), so
	// the sort has to be stable.
	EXPECT_EQ(Describe(Script), (TArray<FString>{TEXT("1.000 down LeftMouseButton"), TEXT("1.000 axis Gamepad_LeftX -0.750"), TEXT("1.000 down W"),
									TEXT("1.500 up LeftMouseButton"), TEXT("2.500 down Tab"), TEXT("4.000 up Tab")}));
	// Each faulty line gives one problem, in line order, and does not stop the lines after it. An
	// exponent such as 1e3 is refused as a time even though it is a number.
	EXPECT_EQ(Script.GetProblems(), (TArray<FString>{
										TEXT("line 9: \"-1\" is not a time in seconds"),
										TEXT("line 10: \"soon\" is not a time in seconds"),
										TEXT("line 11: \"1e3\" is not a time in seconds"),
										TEXT("line 12: unknown action \"press\" (down, up or axis)"),
										TEXT("line 13: down takes one key"),
										TEXT("line 14: down takes one key"),
										TEXT("line 15: unknown key \"Wobble\""),
										TEXT("line 16: MouseX is an axis: use axis"),
										TEXT("line 17: W is no axis: use down or up"),
										TEXT("line 18: axis takes a key and a number"),
										TEXT("line 19: axis takes a key and a number"),
										TEXT("line 20: Gamepad_Left2D is a 2D axis: use its X and Y keys"),
										TEXT("line 21: no action after the time"),
									}));

	// Parsing again starts over.
	Script.Parse(TEXT("0 down E\n"));
	EXPECT_EQ(Describe(Script), (TArray<FString>{TEXT("0.000 down E")}));
	EXPECT_TRUE(Script.GetProblems().IsEmpty());
}

TEST(InputScriptTest, AFileThatCannotBeReadGivesNoStepsAndSaysSo)
{
	FScopedTempDir Dir;
	ASSERT_FALSE(Dir.Get().IsEmpty());
	FString Huge;
	for (int32 Line = 0; Line < 90000; ++Line)
	{
		// Each line is 13 characters, so 90000 of them make 1,170,000 bytes, just over the
		// 1,048,576 of 1 MiB.
		Huge += TEXT("0.000 down W\n");
	}
	ASSERT_TRUE(FFileHelper::SaveStringToFile(Huge, *(Dir / TEXT("huge.txt"))));
	const struct
	{
		const TCHAR* Name;
		const TCHAR* Problem;
	} Cases[] = {
		{TEXT("missing.txt"), TEXT("cannot be read")},
		{TEXT(""), TEXT("cannot be read")},
		{TEXT("huge.txt"), TEXT("larger than 1 MiB")},
	};
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(Case.Name));
		FInputScript Script;
		// Gives the script a step first, so that the empty step list below shows that a failed
		// Load drops what was there before.
		Script.Parse(TEXT("0 down W\n"));
		EXPECT_FALSE(Script.Load(Dir / Case.Name));
		EXPECT_TRUE(Script.GetSteps().IsEmpty());
		EXPECT_EQ(Script.GetProblems(), (TArray<FString>{Case.Problem}));
	}
}

TEST(InputScriptTest, TheEngineLoopPlaysTheCommandLinesScriptAtItsFrameTimes)
{
	FScopedTempDir Dir;
	ASSERT_FALSE(Dir.Get().IsEmpty());
	const FString Path = Dir / TEXT("input.txt");
	ASSERT_TRUE(FFileHelper::SaveStringToFile(TEXT("0.25 down LeftMouseButton\n"
												   "0.5 down W\n"
												   "0.5 down Wobble\n"
												   "0.5 axis Gamepad_LeftX 0.5\n"
												   "0.75 up LeftMouseButton\n"
												   "1 up W\n"
												   "1 axis Gamepad_LeftX 0\n"),
		*Path));
	FWorldHarness::FOptions Options;
	// The quotes keep the path in one piece if the temporary directory has spaces in its name.
	Options.CommandLine = TEXT("-InputScript=\"") + Path + TEXT("\"");
	FWorldHarness Harness({{TEXT("L_Test"), FWorldHarness::SimpleMap()}}, TEXT("L_Test"), FString(), Options);
	ASSERT_TRUE(Harness.IsOpen());
	APlayerController* Controller = Harness.GameInstance()->GetFirstLocalPlayerController(Harness.World());
	ASSERT_NE(Controller, nullptr);

	// Frames of a quarter second: the steps of 0.25 s play in the first, those of 1 s in the fourth.
	const struct
	{
		// One row holds the state expected after one tick: the mouse button, the W key and the
		// stick's X value.
		bool bFire;
		bool bForward;
		float Stick;
	} Frames[] = {
		{true, false, 0.0f},
		{true, true, 0.5f},
		{false, true, 0.5f},
		{false, false, 0.0f},
		{false, false, 0.0f},
	};
	// Row n is checked at n quarter seconds. At 0.5 s W goes down and the stick moves while the
	// button stays held; at 0.75 s only the button changes; at 1 s W and the stick are released.
	// The fifth row has no steps and shows that the state stays as it was. The line with the
	// unknown key is left out without stopping the rest.
	for (int32 Frame = 0; Frame < static_cast<int32>(UE_ARRAY_COUNT(Frames)); ++Frame)
	{
		SCOPED_TRACE(Frame + 1);
		// A quarter second is exact in binary, so the summed frame times meet the script's times
		// without rounding error.
		Harness.Tick(1, 0.25f);
		EXPECT_EQ(Controller->IsInputKeyDown(EKeys::LeftMouseButton), Frames[Frame].bFire);
		EXPECT_EQ(Controller->IsInputKeyDown(EKeys::W), Frames[Frame].bForward);
		// An axis keeps its last value until another step sets it: the third frame still reads 0.5
		// although no axis step falls on it.
		EXPECT_FLOAT_EQ(Controller->GetInputAnalogKeyState(EKeys::Gamepad_LeftX), Frames[Frame].Stick);
	}
}
