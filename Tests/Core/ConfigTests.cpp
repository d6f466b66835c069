/*
 * Checks that settings survive the trip from a config cache to an INI file and back. Most tests
 * change or read values through one cache, flush it, and then compare the exact file text or read
 * the file with a second cache, because the first would answer from memory. Sets stay in memory
 * until a flush, and a loaded file is not read again until it is reloaded or dropped. The
 * remaining tests cover hand-written and damaged input, refused names and the start-up of the
 * global config.
 */
#include "Containers/StringConv.h"
#include "Misc/ConfigCacheIni.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "ScopedTempDir.h"
#include "StdStringConversion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace
{
	// Config is the cache under test, and Fresh is a second one without its memory. Both work on
	// the file at Ini, which does not exist until a test writes or flushes it.
	class ConfigTest : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			// A fatal failure in SetUp keeps the test body from running, so no test works on a
			// path without a temporary folder in front.
			ASSERT_FALSE(Temp.Get().IsEmpty());
			Ini = Temp / TEXT("Saved/Config/GameUserSettings.ini");
		}

		// The marker tells a file that was not written from one that is empty.
		std::string FileText() const
		{
			FString Text;
			return FFileHelper::LoadFileToString(Text, *Ini) ? Utf8(Text) : "<missing>";
		}

		// Goes straight to the disk, past Config. A cache that already holds the file does not
		// notice until it is reloaded or dropped.
		void WriteFile(const char* Text) const
		{
			ASSERT_TRUE(FFileHelper::SaveStringToFile(FString(UTF8_TO_TCHAR(Text)), *Ini));
		}

		// What a fresh cache reads from the file.
		FConfigCacheIni& Reloaded()
		{
			// Replaces the previous cache, so a reference from an earlier call is dead after the
			// next one.
			Fresh = MakeUnique<FConfigCacheIni>();
			return *Fresh;
		}

		FScopedTempDir Temp;
		FString Ini;
		FConfigCacheIni Config;
		TUniquePtr<FConfigCacheIni> Fresh;
	};
}

TEST_F(ConfigTest, EveryTypeRoundTripsThroughTheFile)
{
	// The values are picked to strain the number text: fractions without an exact binary form,
	// very small and very large magnitudes, and negatives. They are later compared for equality,
	// not closeness.
	const float Floats[] = {0.385f, 0.1f, 1.0f / 3.0f, 1e-7f, 123456.79f, -2.5f, 3.4e38f};
	const double Doubles[] = {0.1, 1.0 / 3.0, 1e300, -1e-300, 2.0};
	for (int32 Index = 0; Index < 7; ++Index)
	{
		Config.SetFloat(TEXT("QIRN"), *FString::Printf(TEXT("F%d"), Index), Floats[Index], Ini);
	}
	for (int32 Index = 0; Index < 5; ++Index)
	{
		Config.SetDouble(TEXT("QIRN"), *FString::Printf(TEXT("D%d"), Index), Doubles[Index], Ini);
	}
	// The smallest int32 is written as a subtraction because 2147483648 on its own does not fit an
	// int.
	Config.SetInt(TEXT("QIRN"), TEXT("GraphicsLevel"), -2147483647 - 1, Ini);
	Config.SetBool(TEXT("QIRN"), TEXT("bOn"), true, Ini);
	Config.SetBool(TEXT("QIRN"), TEXT("bOff"), false, Ini);
	// The value holds an equals sign and a semicolon: the line must split at the first "=" and the
	// rest must not be taken for a comment.
	Config.SetString(TEXT("Other"), TEXT("Name"), TEXT("Caf\u00E9 = ok; not a comment"), Ini);
	Config.Flush(false, Ini);

	const std::string Text = FileText();
	// Floats are written in short form: 0.385 and not the longer expansion of the stored binary
	// value.
	EXPECT_NE(Text.find("[QIRN]\nF0=0.385\n"), std::string::npos) << Text;
	EXPECT_NE(Text.find("bOn=True\nbOff=False\n"), std::string::npos) << Text;
	// A blank line separates sections, and the accented letter is written as the two UTF-8 bytes
	// C3 A9.
	EXPECT_NE(Text.find("\n\n[Other]\nName=Caf\xC3\xA9 = ok; not a comment\n"), std::string::npos) << Text;

	FConfigCacheIni& Read = Reloaded();
	for (int32 Index = 0; Index < 7; ++Index)
	{
		float Value = 0.0f;
		EXPECT_TRUE(Read.GetFloat(TEXT("QIRN"), *FString::Printf(TEXT("F%d"), Index), Value, Ini));
		EXPECT_EQ(Value, Floats[Index]);
	}
	for (int32 Index = 0; Index < 5; ++Index)
	{
		double Value = 0.0;
		EXPECT_TRUE(Read.GetDouble(TEXT("QIRN"), *FString::Printf(TEXT("D%d"), Index), Value, Ini));
		EXPECT_EQ(Value, Doubles[Index]);
	}
	int32 Level = 0;
	bool bOn = false;
	// Starts as the opposite of the stored value, so a getter that reported success without
	// writing would be caught.
	bool bOff = true;
	FString Name;
	EXPECT_TRUE(Read.GetInt(TEXT("qirn"), TEXT("graphicslevel"), Level, Ini)) << "names ignore case";
	EXPECT_EQ(Level, -2147483647 - 1);
	EXPECT_TRUE(Read.GetBool(TEXT("QIRN"), TEXT("bOn"), bOn, Ini));
	EXPECT_TRUE(Read.GetBool(TEXT("QIRN"), TEXT("bOff"), bOff, Ini));
	EXPECT_TRUE(bOn);
	EXPECT_FALSE(bOff);
	EXPECT_TRUE(Read.GetString(TEXT("Other"), TEXT("Name"), Name, Ini));
	EXPECT_EQ(Utf8(Name), "Caf\xC3\xA9 = ok; not a comment");
}

TEST_F(ConfigTest, GetsLeaveTheOutputAloneWhenMissingOrUnreadable)
{
	// Each bad value fails one way: digits followed by letters, a word for a number, an unknown
	// truth word, nothing at all, and infinity, which is refused although number parsers often
	// accept it.
	WriteFile("[S]\nInt=12abc\nFloat=fast\nBool=maybe\nEmpty=\nInf=inf\nSpaced = 7 \n");
	int32 Int = 5;
	float Float = 5.0f;
	double Double = 5.0;
	bool bBool = true;
	FString String(TEXT("keep"));
	TArray<FString> Array;
	Array.Add(TEXT("keep"));
	EXPECT_FALSE(Config.GetInt(TEXT("S"), TEXT("Int"), Int, Ini));
	EXPECT_FALSE(Config.GetInt(TEXT("S"), TEXT("Empty"), Int, Ini));
	EXPECT_FALSE(Config.GetFloat(TEXT("S"), TEXT("Float"), Float, Ini));
	EXPECT_FALSE(Config.GetDouble(TEXT("S"), TEXT("Inf"), Double, Ini));
	EXPECT_FALSE(Config.GetBool(TEXT("S"), TEXT("Bool"), bBool, Ini));
	EXPECT_FALSE(Config.GetString(TEXT("S"), TEXT("Nope"), String, Ini));
	EXPECT_FALSE(Config.GetString(TEXT("Nope"), TEXT("Int"), String, Ini));
	// An empty file name is a plain failure as well, and the output keeps its value.
	EXPECT_FALSE(Config.GetString(TEXT("S"), TEXT("Int"), String, FString()));
	EXPECT_EQ(Config.GetArray(TEXT("S"), TEXT("Nope"), Array, Ini), 0);
	EXPECT_EQ(Int, 5);
	EXPECT_EQ(Float, 5.0f);
	EXPECT_EQ(Double, 5.0);
	EXPECT_TRUE(bBool);
	EXPECT_EQ(Utf8(String), "keep");
	// GetArray returns 0 for a missing key but does not clear the array, so callers must go by the
	// count.
	ASSERT_EQ(Array.Num(), 1);

	// An empty value is present, so it reads as an empty string; the same key failed above as an
	// integer.
	EXPECT_TRUE(Config.GetString(TEXT("S"), TEXT("Empty"), String, Ini));
	EXPECT_EQ(Utf8(String), "");
	EXPECT_TRUE(Config.GetInt(TEXT("S"), TEXT("Spaced"), Int, Ini));
	EXPECT_EQ(Int, 7);
}

TEST_F(ConfigTest, BoolsReadEveryWordPair)
{
	WriteFile("[B]\na=true\nb=FALSE\nc=Yes\nd=no\ne=ON\nf=off\ng=1\nh=0\n");
	const struct
	{
		const TCHAR* Key;
		bool bValue;
	} Cases[] = {{TEXT("a"), true}, {TEXT("b"), false}, {TEXT("c"), true}, {TEXT("d"), false},
	             {TEXT("e"), true}, {TEXT("f"), false}, {TEXT("g"), true}, {TEXT("h"), false}};
	for (const auto& Case : Cases)
	{
		// Starting from the opposite value proves that the getter wrote its output.
		bool bValue = !Case.bValue;
		EXPECT_TRUE(Config.GetBool(TEXT("B"), Case.Key, bValue, Ini)) << Utf8(Case.Key);
		EXPECT_EQ(bValue, Case.bValue) << Utf8(Case.Key);
	}
}

TEST_F(ConfigTest, ArraysKeepOrderAndRepeatsThroughTheFile)
{
	// Chosen to tempt a careless writer: a repeat, outer spaces, and "B", which differs from "b"
	// in case alone.
	TArray<FString> Values = {TEXT("b"), TEXT("a"), TEXT("b"), TEXT(" padded "), TEXT("B")};
	Config.SetArray(TEXT("/Script/Engine.Game"), TEXT("Maps"), Values, Ini);
	Config.SetString(TEXT("/Script/Engine.Game"), TEXT("After"), TEXT("x"), Ini);
	Config.Flush(false, Ini);
	// "+" adds a value unless the array already has it, and "." adds it regardless. The second "b"
	// therefore needs ".", or reading would drop it; "B" counts as new. Quotes protect the outer
	// spaces.
	EXPECT_EQ(FileText(), "[/Script/Engine.Game]\n+Maps=b\n+Maps=a\n.Maps=b\n+Maps=\" padded \"\n+Maps=B\nAfter=x\n");

	TArray<FString> Read;
	ASSERT_EQ(Reloaded().GetArray(TEXT("/Script/Engine.Game"), TEXT("maps"), Read, Ini), 5);
	for (int32 Index = 0; Index < 5; ++Index)
	{
		// Plain FString equality ignores case and would let "b" pass for "B".
		EXPECT_TRUE(Read[Index].Equals(Values[Index], ESearchCase::CaseSensitive)) << Index;
	}
	FString First;
	// Asking for an array key as a single string gives its first element.
	EXPECT_TRUE(Fresh->GetString(TEXT("/Script/Engine.Game"), TEXT("Maps"), First, Ini));
	EXPECT_EQ(Utf8(First), "b");

	Config.SetArray(TEXT("/Script/Engine.Game"), TEXT("Maps"), TArray<FString>(), Ini);
	EXPECT_EQ(Config.GetArray(TEXT("/Script/Engine.Game"), TEXT("Maps"), Read, Ini), 0);
}

// Values that differ only where the file cannot tell them apart (an unpaired surrogate and
// U+FFFD are both written as EF BF BD) still come back as two values.
TEST_F(ConfigTest, ArrayValuesTheFileWritesAlikeAreKeptApart)
{
	// A lone high surrogate after x, the replacement character after x, and a lone low surrogate:
	// three different strings in memory.
	const TArray<FString> Values = {FString(std::u16string(u"x\xd800")), FString(std::u16string(u"x\ufffd")), FString(std::u16string(u"\xdc00"))};
	Config.SetArray(TEXT("A"), TEXT("K"), Values, Ini);
	Config.Flush(false, Ini);
	// Repeats are judged by the text as written: the second line equals the first and gets ".",
	// while the third lacks the x and keeps "+".
	EXPECT_EQ(FileText(), "[A]\n+K=x\xef\xbf\xbd\n.K=x\xef\xbf\xbd\n+K=\xef\xbf\xbd\n");

	TArray<FString> Read;
	ASSERT_EQ(Reloaded().GetArray(TEXT("A"), TEXT("K"), Read, Ini), 3);
	// The lone surrogates come back as replacement characters, so the count and order survive, not
	// the original units.
	EXPECT_EQ(Utf8(Read[0]), "x\xef\xbf\xbd");
	EXPECT_EQ(Utf8(Read[1]), "x\xef\xbf\xbd");
	EXPECT_EQ(Utf8(Read[2]), "\xef\xbf\xbd");
}

TEST_F(ConfigTest, ArrayLineFormsAsWrittenByHand)
{
	// For K, the second "+K=one" is dropped as a repeat and ".K=one" gives one, two, one; "-K=two"
	// then leaves one, one. Plain starts with a bare value and grows by "+". Gone is cleared, gets
	// x, and is cleared again.
	WriteFile("[A]\n+K=one\n+K=two\n+K=one\n.K=one\n-K=two\nPlain=first\n+Plain=second\n!Gone=ClearArray\n+Gone=x\n!Gone=\n");
	TArray<FString> Values;
	ASSERT_EQ(Config.GetArray(TEXT("A"), TEXT("K"), Values, Ini), 2);
	EXPECT_EQ(Utf8(Values[0]), "one");
	EXPECT_EQ(Utf8(Values[1]), "one");
	ASSERT_EQ(Config.GetArray(TEXT("A"), TEXT("Plain"), Values, Ini), 2);
	EXPECT_EQ(Utf8(Values[1]), "second");
	EXPECT_EQ(Config.GetArray(TEXT("A"), TEXT("Gone"), Values, Ini), 0);
}

TEST_F(ConfigTest, AwkwardValuesReadBackExactlyAndMakeNoKeysOrSections)
{
	// Taken raw, these would break the line format: line breaks, a fake section with a key,
	// quotes, backslashes that look like escapes, and outer white space that trimming would eat.
	const TCHAR* Values[] = {
		TEXT("line\nbreak"),
		TEXT("cr\r\nlf"),
		TEXT("x\n[Evil]\nInjected=1"),
		TEXT("[NotASection]"),
		TEXT("\"quoted\""),
		TEXT("back\\slash\\"),
		TEXT("C:\\Temp\\n"),
		TEXT("  spaced  "),
		TEXT("\ttab"),
		TEXT("semi;colon"),
		TEXT("\\\""),
		TEXT("\""),
		TEXT("="),
		TEXT("\u00A0nbsp"),
	};
	const int32 Count = static_cast<int32>(sizeof(Values) / sizeof(Values[0]));
	for (int32 Index = 0; Index < Count; ++Index)
	{
		Config.SetString(TEXT("QIRN"), *FString::Printf(TEXT("V%d"), Index), Values[Index], Ini);
	}
	Config.Flush(false, Ini);

	FConfigCacheIni& Read = Reloaded();
	TArray<FString> Sections;
	ASSERT_TRUE(Read.GetSectionNames(Ini, Sections));
	// The value with "[Evil]" on a line of its own would open a second section if its line break
	// reached the file unescaped.
	ASSERT_EQ(Sections.Num(), 1) << FileText();
	TArray<FString> Pairs;
	ASSERT_TRUE(Read.GetSection(TEXT("QIRN"), Pairs, Ini));
	// One pair for each value: "Injected=1" did not become a key and no value was lost.
	EXPECT_EQ(Pairs.Num(), Count) << FileText();
	for (int32 Index = 0; Index < Count; ++Index)
	{
		FString Value;
		EXPECT_TRUE(Read.GetString(TEXT("QIRN"), *FString::Printf(TEXT("V%d"), Index), Value, Ini));
		EXPECT_TRUE(Value.Equals(FString(Values[Index]), ESearchCase::CaseSensitive)) << Index << ": " << Utf8(Value);
	}
	EXPECT_FALSE(Read.DoesSectionExist(TEXT("Evil"), Ini));
}

TEST_F(ConfigTest, NamesThatCannotBeWrittenAreRefused)
{
	// Names are not escaped as values are, so a name that would read back differently is refused:
	// "=" would split it early, outer spaces would be trimmed, and a leading "+", "-", "." or "!"
	// would act as an array operator, ";" as a comment and "[" as a section.
	const TCHAR* BadKeys[] = {TEXT(""), TEXT("a=b"), TEXT("line\nbreak"), TEXT("cr\r"), TEXT("a]"), TEXT(" lead"),
	                          TEXT("trail "), TEXT("+Plus"), TEXT(";Comment"), TEXT("[Bracket"), TEXT("!Bang"), TEXT(".Dot"), TEXT("-Dash")};
	for (const TCHAR* Key : BadKeys)
	{
		Config.SetString(TEXT("QIRN"), Key, TEXT("v"), Ini);
		Config.SetInt(TEXT("QIRN"), Key, 1, Ini);
	}
	const TCHAR* BadSections[] = {TEXT(""), TEXT("a]b"), TEXT("x\n[y"), TEXT("a=b"), TEXT(" s")};
	for (const TCHAR* Section : BadSections)
	{
		Config.SetString(Section, TEXT("Key"), TEXT("v"), Ini);
	}
	TArray<FString> Sections;
	// A refused key does not leave an empty QIRN section behind either.
	EXPECT_FALSE(Config.GetSectionNames(Ini, Sections));
	Config.Flush(false, Ini);
	EXPECT_EQ(FileText(), "<missing>") << "nothing changed, nothing written";

	// Slashes, dots and underscores inside a name are fine; a dot is refused just at the start of
	// a key.
	Config.SetString(TEXT("/Script/Engine.GameUserSettings"), TEXT("Some.Key_1"), TEXT("v"), Ini);
	EXPECT_TRUE(Config.GetSectionNames(Ini, Sections));
	EXPECT_EQ(Utf8(Sections[0]), "/Script/Engine.GameUserSettings");
}

TEST_F(ConfigTest, DamagedLinesAreSkipped)
{
	// A broken header closes the current section, so B and C are dropped instead of landing in
	// Good. The second [Good] continues the first, and the stray bytes, the line without "=" and
	// the one without a key are skipped.
	WriteFile("Orphan=before any section\n[Good]\nA=1\nno equals sign\n=no key\n[Broken\nB=2\n[]\nC=3\n\xFF\xFE\n[Good]\n  D = 4  \r\nE=\"unterminated\n; F=5\n");
	TArray<FString> Sections;
	ASSERT_TRUE(Config.GetSectionNames(Ini, Sections));
	ASSERT_EQ(Sections.Num(), 1);
	TArray<FString> Pairs;
	ASSERT_TRUE(Config.GetSection(TEXT("Good"), Pairs, Ini));
	ASSERT_EQ(Pairs.Num(), 3);
	EXPECT_EQ(Utf8(Pairs[0]), "A=1");
	// The spaces around the key and value and the carriage return were trimmed away.
	EXPECT_EQ(Utf8(Pairs[1]), "D=4");
	// An opening quote without its partner is kept as part of the text.
	EXPECT_EQ(Utf8(Pairs[2]), "E=\"unterminated");
}

TEST_F(ConfigTest, FlushKeepsWhatTheFileHadAndWritesOnlyChanges)
{
	WriteFile("; the player's settings\n[/Script/Engine.GameUserSettings]\nResolutionSizeX=1920\n+Recent=a\n\n[QIRN]\nMusicVolume=0.7\nGraphicsLevel=2\n");
	FString Before = UTF8_TO_TCHAR(FileText().c_str());

	float Volume = 0.0f;
	ASSERT_TRUE(Config.GetFloat(TEXT("QIRN"), TEXT("MusicVolume"), Volume, Ini));
	EXPECT_EQ(Volume, 0.7f);
	// Setting the value already held does not mark the file as changed, so the flush leaves even
	// the player's comment in place.
	Config.SetFloat(TEXT("QIRN"), TEXT("MusicVolume"), 0.7f, Ini);
	Config.Flush(false, Ini);
	EXPECT_EQ(FileText(), Utf8(Before)) << "an unchanged value writes nothing";

	Config.SetFloat(TEXT("QIRN"), TEXT("MusicVolume"), 1.0f, Ini);
	Config.SetInt(TEXT("QIRN"), TEXT("MasterVolumeX"), 3, Ini);
	EXPECT_EQ(FileText(), Utf8(Before)) << "sets stay in the cache until Flush";
	Config.Flush(false, Ini);
	// A real change rewrites the file from the cache. Sections and keys keep their order and the
	// new key goes last, but the comment line is lost; 1.0 is written as "1".
	EXPECT_EQ(FileText(),
		"[/Script/Engine.GameUserSettings]\nResolutionSizeX=1920\n+Recent=a\n\n[QIRN]\nMusicVolume=1\nGraphicsLevel=2\nMasterVolumeX=3\n");

	EXPECT_TRUE(Config.RemoveKey(TEXT("QIRN"), TEXT("MasterVolumeX"), Ini));
	// The second removal returns false because the key is already gone.
	EXPECT_FALSE(Config.RemoveKey(TEXT("QIRN"), TEXT("MasterVolumeX"), Ini));
	// Emptying drops the keys but keeps the section, so its bare header is still written.
	Config.EmptySection(TEXT("/Script/Engine.GameUserSettings"), Ini);
	EXPECT_TRUE(Config.DoesSectionExist(TEXT("/Script/Engine.GameUserSettings"), Ini));
	// Passing true also drops the file from the cache after writing, which the next read depends
	// on.
	Config.Flush(true, Ini);
	EXPECT_EQ(FileText(), "[/Script/Engine.GameUserSettings]\n\n[QIRN]\nMusicVolume=1\nGraphicsLevel=2\n");

	// Dropped from the cache: the next read comes from the disk again.
	WriteFile("[QIRN]\nGraphicsLevel=0\n");
	int32 Level = -1;
	ASSERT_TRUE(Config.GetInt(TEXT("QIRN"), TEXT("GraphicsLevel"), Level, Ini));
	EXPECT_EQ(Level, 0);
}

TEST_F(ConfigTest, LoadAndUnloadFiles)
{
	EXPECT_FALSE(Config.LoadFile(Ini));
	// This set creates a cached entry for a file that does not exist yet, so the disk text written
	// next goes unseen.
	Config.SetString(TEXT("S"), TEXT("K"), TEXT("cached"), Ini);
	WriteFile("[S]\nK=disk\n");
	FString Value;
	ASSERT_TRUE(Config.GetString(TEXT("S"), TEXT("K"), Value, Ini));
	EXPECT_EQ(Utf8(Value), "cached");
	// An explicit load replaces the cached entry, including edits that were not flushed.
	EXPECT_TRUE(Config.LoadFile(Ini));
	ASSERT_TRUE(Config.GetString(TEXT("S"), TEXT("K"), Value, Ini));
	EXPECT_EQ(Utf8(Value), "disk");
	Config.SetString(TEXT("S"), TEXT("K"), TEXT("unsaved"), Ini);
	// Unloading discards the pending edit without saving it, so the flush of the remaining files
	// has nothing to write here.
	Config.UnloadFile(Ini);
	Config.Flush(false);
	EXPECT_EQ(FileText(), "[S]\nK=disk\n");

	// The same file by another spelling of its path is the same cache entry.
	Config.SetString(TEXT("S"), TEXT("K"), TEXT("via relative"), Temp / TEXT("Saved/Config/../Config/GameUserSettings.ini"));
	// Reading by the first spelling sees the value set through the second, so the two paths share
	// one entry instead of overwriting each other at a flush.
	ASSERT_TRUE(Config.GetString(TEXT("S"), TEXT("K"), Value, Ini));
	EXPECT_EQ(Utf8(Value), "via relative");

	// ForceUnicode writes UTF-16, so the load has to recognise the encoding instead of assuming
	// UTF-8.
	ASSERT_TRUE(FFileHelper::SaveStringToFile(TEXT("[W]\nWide=\u00E9t\u00E9\n"), *Ini, FFileHelper::EEncodingOptions::ForceUnicode));
	ASSERT_TRUE(Config.LoadFile(Ini));
	ASSERT_TRUE(Config.GetString(TEXT("W"), TEXT("Wide"), Value, Ini));
	EXPECT_TRUE(Value.Equals(TEXT("\u00E9t\u00E9"), ESearchCase::CaseSensitive));
}

TEST_F(ConfigTest, InitializeConfigSystemReadsTheProjectAndPlayerFiles)
{
	// Both folders have to be set before InitializeConfigSystem, which derives the three global
	// file paths from them.
	FPaths::SetProjectDir(Temp / TEXT("Project"));
	FPaths::SetProjectSavedDir(Temp / TEXT("Saved"));
	ASSERT_TRUE(FFileHelper::SaveStringToFile(TEXT("[QIRN]\nSiteURL=http://127.0.0.1:9000/\n"), *(Temp / TEXT("Project/Config/DefaultGame.ini"))));
	ASSERT_TRUE(FFileHelper::SaveStringToFile(TEXT("[/Script/EngineSettings.GameMapsSettings]\nGameDefaultMap=L_QIRN_Menu\n"), *(Temp / TEXT("Project/Config/DefaultEngine.ini"))));
	// The saved folder set above makes Ini the player's settings file, so the fixture's helper can
	// write it.
	WriteFile("[QIRN]\nMasterVolume=0.4\n");

	FConfigCacheIni::InitializeConfigSystem();
	ASSERT_NE(GConfig, nullptr);
	EXPECT_EQ(Utf8(GGameIni), Utf8(Temp / TEXT("Project/Config/DefaultGame.ini")));
	EXPECT_EQ(Utf8(GEngineIni), Utf8(Temp / TEXT("Project/Config/DefaultEngine.ini")));
	EXPECT_EQ(Utf8(GGameUserSettingsIni), Utf8(Ini));
	FString Site;
	FString Map;
	float Volume = 0.0f;
	EXPECT_TRUE(GConfig->GetString(TEXT("QIRN"), TEXT("SiteURL"), Site, GGameIni));
	EXPECT_TRUE(GConfig->GetString(TEXT("/Script/EngineSettings.GameMapsSettings"), TEXT("GameDefaultMap"), Map, GEngineIni));
	EXPECT_TRUE(GConfig->GetFloat(TEXT("QIRN"), TEXT("MasterVolume"), Volume, GGameUserSettingsIni));
	EXPECT_EQ(Utf8(Site), "http://127.0.0.1:9000/");
	EXPECT_EQ(Utf8(Map), "L_QIRN_Menu");
	EXPECT_EQ(Volume, 0.4f);

	// A player without a settings file gets one, folder and all, on the first Flush.
	FPaths::SetProjectSavedDir(Temp / TEXT("Fresh"));
	// Running it again picks up the new saved folder; the paths do not follow a later change of
	// folder by themselves.
	FConfigCacheIni::InitializeConfigSystem();
	GConfig->SetInt(TEXT("QIRN"), TEXT("GraphicsLevel"), 3, GGameUserSettingsIni);
	GConfig->Flush(false, GGameUserSettingsIni);
	FString Written;
	EXPECT_TRUE(FFileHelper::LoadFileToString(Written, *(Temp / TEXT("Fresh/Config/GameUserSettings.ini"))));
	EXPECT_EQ(Utf8(Written), "[QIRN]\nGraphicsLevel=3\n");

	// The folders are static and would point later tests at this test's temporary folder.
	FPaths::SetProjectDir(FString());
	FPaths::SetProjectSavedDir(FString());
}
