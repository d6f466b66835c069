/*
 * Checks how console variables are registered, looked up, converted from text, ranked by who set
 * them, unregistered and recorded. The tests share the one manager behind IConsoleManager::Get(),
 * so a variable stays registered after its test unless it is unregistered, and distinct names keep
 * the tests apart. Values mostly go in as text through Set and come back through the typed
 * getters. Text that does not suit the type, or a source that ranks too low, leaves the old value
 * in place, and recorders list just the sets that took effect.
 */
#include "Containers/StringConv.h"
#include "HAL/ConsoleVariableRecorder.h"
#include "HAL/IConsoleManager.h"
#include "StdStringConversion.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
	// Registered during static initialisation, as the game's own variables are.
	TAutoConsoleVariable<int32> CVarStaticLevel(TEXT("qirn.Test.StaticLevel"), 3, TEXT("A variable made before main()."));
}

TEST(ConsoleVariableTest, StaticVariablesAreRegisteredBeforeMainAndFoundIgnoringCase)
{
	IConsoleVariable* Found = IConsoleManager::Get().FindConsoleVariable(TEXT("QIRN.test.staticlevel"));
	ASSERT_NE(Found, nullptr);
	EXPECT_EQ(Found, CVarStaticLevel.AsVariable());
	EXPECT_EQ(CVarStaticLevel.GetValueOnGameThread(), 3);
	EXPECT_EQ(Utf8(Found->GetHelp()), "A variable made before main().");
	// Writes through the variable and reads through the wrapper, so both must share one value.
	CVarStaticLevel->Set(TEXT("4"));
	EXPECT_EQ(CVarStaticLevel.GetValueOnGameThread(), 4);
	EXPECT_EQ(IConsoleManager::Get().FindConsoleVariable(TEXT("qirn.Test.Missing")), nullptr);
	EXPECT_EQ(IConsoleManager::Get().FindConsoleVariable(TEXT("")), nullptr);
	EXPECT_EQ(IConsoleManager::Get().FindConsoleVariable(nullptr), nullptr);
}

TEST(ConsoleVariableTest, SetConvertsTextToTheVariablesTypeOrKeepsTheValue)
{
	IConsoleManager& Manager = IConsoleManager::Get();
	IConsoleVariable* Int = Manager.RegisterConsoleVariable(TEXT("qirn.Test.Int"), 5, TEXT(""));
	IConsoleVariable* Float = Manager.RegisterConsoleVariable(TEXT("qirn.Test.Float"), 0.5f, TEXT(""));
	IConsoleVariable* Bool = Manager.RegisterConsoleVariable(TEXT("qirn.Test.Bool"), false, TEXT(""));
	IConsoleVariable* String = Manager.RegisterConsoleVariable(TEXT("qirn.Test.String"), TEXT("low"), TEXT(""));
	ASSERT_TRUE(Int && Float && Bool && String);

	struct FCase
	{
		IConsoleVariable* Variable;
		const TCHAR* Text;
		int32 Int;
		float Float;
		bool bBool;
		const char* String;
	};
	// Rows run in order on four shared variables, so a rejected text is expected to show the value
	// left by the row before: "2.5" and "abc" leave Int at -7, and "nan" leaves Float at 3. Moving
	// a row can therefore change what later rows must expect.
	const FCase Cases[] = {
		{Int, TEXT("1"), 1, 1.0f, true, "1"},
		{Int, TEXT("-7"), -7, -7.0f, true, "-7"},
		{Int, TEXT("2.5"), -7, -7.0f, true, "-7"},
		{Int, TEXT("abc"), -7, -7.0f, true, "-7"},
		{Int, TEXT("false"), 0, 0.0f, false, "0"},
		{Float, TEXT("0.25"), 0, 0.25f, true, "0.25"},
		{Float, TEXT("3"), 3, 3.0f, true, "3"},
		{Float, TEXT("nan"), 3, 3.0f, true, "3"},
		{Float, TEXT("-1e10"), -2147483647 - 1, -1e10f, true, "-1e+10"},
		{Bool, TEXT("true"), 1, 1.0f, true, "true"},
		{Bool, TEXT("0"), 0, 0.0f, false, "false"},
		{Bool, TEXT("2"), 1, 1.0f, true, "true"},
		{Bool, TEXT("perhaps"), 1, 1.0f, true, "true"},
		{String, TEXT("12"), 12, 12.0f, true, "12"},
		{String, TEXT("off"), 0, 0.0f, false, "off"},
		{String, TEXT("high quality"), 0, 0.0f, false, "high quality"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Utf8(Case.Text));
		Case.Variable->Set(Case.Text);
		EXPECT_EQ(Case.Variable->GetInt(), Case.Int);
		EXPECT_EQ(Case.Variable->GetFloat(), Case.Float);
		EXPECT_EQ(Case.Variable->GetBool(), Case.bBool);
		EXPECT_EQ(Utf8(Case.Variable->GetString()), Case.String);
	}

	Int->Set(9);
	EXPECT_EQ(Int->GetInt(), 9);
	Int->Set(true);
	EXPECT_EQ(Int->GetInt(), 1);
	// 0.1 has no exact binary form, so this exact comparison shows that no precision is lost
	// between Set and GetFloat.
	Float->Set(0.1f);
	EXPECT_EQ(Float->GetFloat(), 0.1f);
	String->Set(FString(TEXT("text")));
	EXPECT_EQ(Utf8(String->GetString()), "text");
}

TEST(ConsoleVariableTest, LowerSourcesAndConsoleWritesToReadOnlyVariablesAreIgnored)
{
	IConsoleManager& Manager = IConsoleManager::Get();
	IConsoleVariable* Ranked = Manager.RegisterConsoleVariable(TEXT("qirn.Test.Ranked"), 0, TEXT(""));
	Ranked->Set(TEXT("1"), ECVF_SetByCommandline);
	// Scalability ranks below the command line, so 2 is dropped and both the value 1 and its
	// recorded source stay.
	Ranked->Set(TEXT("2"), ECVF_SetByScalability);
	EXPECT_EQ(Ranked->GetInt(), 1);
	// The source of the last accepted set is kept in some of the flag bits, so the mask is needed
	// to leave out the others.
	EXPECT_EQ(Ranked->GetFlags() & ECVF_SetByMask, uint32(ECVF_SetByCommandline));
	// A Set without a source counts as ECVF_SetByCode, which outranks the command line.
	Ranked->Set(TEXT("3"));
	EXPECT_EQ(Ranked->GetInt(), 3);
	EXPECT_EQ(Ranked->GetFlags() & ECVF_SetByMask, uint32(ECVF_SetByCode));

	IConsoleVariable* Fixed = Manager.RegisterConsoleVariable(TEXT("qirn.Test.Fixed"), 5, TEXT(""), ECVF_ReadOnly);
	Fixed->Set(TEXT("6"), ECVF_SetByConsole);
	EXPECT_EQ(Fixed->GetInt(), 5);
	// ECVF_ReadOnly blocks the console but not code, and the flag survives the accepted write.
	Fixed->Set(TEXT("7"));
	EXPECT_EQ(Fixed->GetInt(), 7);
	EXPECT_TRUE(Fixed->TestFlags(ECVF_ReadOnly));
}

TEST(ConsoleVariableTest, UnregisteredVariablesStayValidButAreNotFound)
{
	IConsoleManager& Manager = IConsoleManager::Get();
	IConsoleVariable* Held = nullptr;
	{
		TAutoConsoleVariable<float> Scoped(TEXT("qirn.Test.Scoped"), 1.5f, TEXT("scoped"));
		Held = Scoped.AsVariable();
		EXPECT_EQ(Manager.FindConsoleVariable(TEXT("qirn.Test.Scoped")), Held);
		// The name matches in spite of its case, so the existing variable comes back and the new
		// default of 9 is ignored.
		EXPECT_EQ(Manager.RegisterConsoleVariable(TEXT("QIRN.TEST.SCOPED"), 9.0f, TEXT("again")), Held) << "an existing one is returned";
		EXPECT_EQ(Scoped.GetValueOnGameThread(), 1.5f);
	}
	EXPECT_EQ(Manager.FindConsoleVariable(TEXT("qirn.Test.Scoped")), nullptr);
	// Leaving the scope unregistered the name, but the object was not destroyed, so a held pointer
	// can still be written and read.
	Held->Set(TEXT("2"));
	EXPECT_EQ(Held->GetFloat(), 2.0f);

	// Registering the name again reuses the old object, yet takes the new type and default: it
	// held the float 2 and now holds the integer 4.
	IConsoleVariable* Revived = Manager.RegisterConsoleVariable(TEXT("qirn.Test.Scoped"), 4, TEXT("revived"));
	EXPECT_EQ(Revived, Held);
	EXPECT_EQ(Revived->GetInt(), 4);
	Revived->Set(TEXT("4.5"));
	EXPECT_EQ(Revived->GetInt(), 4) << "now an integer variable";
	Manager.UnregisterConsoleObject(TEXT("qirn.test.scoped"));
	EXPECT_EQ(Manager.FindConsoleObject(TEXT("qirn.Test.Scoped")), nullptr);
	// The cast picks the object overload rather than the one taking a name, and null must be
	// accepted.
	Manager.UnregisterConsoleObject(static_cast<IConsoleObject*>(nullptr));
}

TEST(ConsoleVariableTest, RecorderListsTheSetsThatTookEffectInOrder)
{
	IConsoleManager& Manager = IConsoleManager::Get();
	IConsoleVariable* RayTracing = Manager.RegisterConsoleVariable(TEXT("r.Lumen.HardwareRayTracing"), 0, TEXT(""));
	IConsoleVariable* Mode = Manager.RegisterConsoleVariable(TEXT("r.Lumen.HardwareRayTracing.LightingMode"), 1, TEXT(""));
	// Both recorders listen at the same time, so a set made while Inner lives lands in each of
	// them.
	FConsoleVariableRecorder Outer;
	{
		FConsoleVariableRecorder Inner;
		Manager.FindConsoleVariable(TEXT("R.LUMEN.HARDWARERAYTRACING"))->Set(TEXT("1"));
		Mode->Set(TEXT("0"));
		// This and the next set leave no entry: the first text is no integer, and scalability
		// ranks below the code that set Mode last.
		Mode->Set(TEXT("not a number"));
		Mode->Set(TEXT("5"), ECVF_SetByScalability);
		RayTracing->Set(TEXT("0"), ECVF_SetByConsole);
		ASSERT_EQ(Inner.GetEntries().Num(), 3);
		// The entry carries the registered spelling, not the upper-case one used for the lookup.
		EXPECT_EQ(Utf8(Inner.GetEntries()[0].Name), "r.Lumen.HardwareRayTracing");
		EXPECT_EQ(Utf8(Inner.GetEntries()[0].Value), "1");
		EXPECT_EQ(Inner.GetEntries()[0].SetBy, ECVF_SetByCode);
		EXPECT_EQ(Utf8(Inner.GetEntries()[1].Name), "r.Lumen.HardwareRayTracing.LightingMode");
		EXPECT_EQ(Utf8(Inner.GetEntries()[1].Value), "0");
		EXPECT_EQ(Utf8(Inner.GetEntries()[2].Value), "0");
		EXPECT_EQ(Inner.GetEntries()[2].SetBy, ECVF_SetByConsole);
		Inner.Reset();
		EXPECT_EQ(Inner.GetEntries().Num(), 0);
	}
	Mode->Set(TEXT("2"));
	// Three entries from the inner block plus the last set make four, so resetting Inner did not
	// touch Outer.
	ASSERT_EQ(Outer.GetEntries().Num(), 4);
	EXPECT_EQ(Utf8(Outer.GetEntries()[3].Value), "2");
}
