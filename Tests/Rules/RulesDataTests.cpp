/*
 * Loads rules files of many shapes and checks what the QIRNRules accessors answer, from missing or
 * broken files to single odd values. A test writes JSON to the fixture's path, constructs
 * FQIRNRulesData from it and passes that object to the accessors. The broken files share one long
 * list of expected defaults, while later tests take one rule at a time, such as rounding, letter
 * case or fallback names. The last tests need no file: they cover the level curve, wire vectors
 * and string arrays.
 */
#include "RulesTestSupport.h"

#include "JsonTestHelpers.h"
#include "QIRNRules.h"

#include <cmath>
#include <limits>

namespace
{
	// The last broken file gives some of these a wrong type or a number beyond int32, and the rest
	// are absent. Both cases must read as 0.
	const TCHAR* const FlagNames[] = {TEXT("aim"), TEXT("air"), TEXT("crouch"), TEXT("dead"), TEXT("dive"), TEXT("firing"), TEXT("ghost"),
		TEXT("hidden"), TEXT("melee"), TEXT("reload"), TEXT("roll"), TEXT("slide"), TEXT("sprint")};

	// Every accessor asked about the ids the broken files name.
	void ExpectEveryDefault(const FQIRNRulesData& Rules)
	{
		// The broken files give these two as 5, [] or null, or leave them out, and none of those
		// is an object.
		EXPECT_FALSE(QIRNRules::GetSection(TEXT("melee"), Rules).IsValid());
		EXPECT_FALSE(QIRNRules::GetSection(TEXT("markers"), Rules).IsValid());
		// Entries the broken files give as other values than objects.
		for (const TCHAR* Section : {TEXT("guns"), TEXT("attachments"), TEXT("lethals"), TEXT("tacticals"), TEXT("streaks")})
		{
			for (const TCHAR* Id : {TEXT("warden"), TEXT("sidearm"), TEXT("extmag"), TEXT("frag"), TEXT("stun"), TEXT("sweep")})
			{
				EXPECT_FALSE(QIRNRules::GetEntry(Section, Id, Rules).IsValid()) << Utf8(Section) << "." << Utf8(Id);
			}
		}
		// A default-constructed tuning is the expected value, so the built-in numbers are not
		// repeated here.
		ExpectMoveTuning(FQIRNMoveTuning(), QIRNRules::GetMoveTuning(Rules));
		EXPECT_EQ(QIRNRules::GetGunKeys(Rules).Num(), 0);
		for (const TCHAR* Flag : FlagNames)
		{
			EXPECT_EQ(QIRNRules::GetFlag(Flag, Rules), 0) << Utf8(Flag);
		}

		// Asking for the same key with both defaults shows that the answer is the caller's value
		// and not a fixed one.
		EXPECT_TRUE(QIRNRules::GetModeBool(TEXT("tdm"), TEXT("loadouts"), true, Rules));
		EXPECT_FALSE(QIRNRules::GetModeBool(TEXT("tdm"), TEXT("loadouts"), false, Rules));
		EXPECT_FALSE(QIRNRules::GetModeBool(TEXT("tdm"), TEXT("classic"), false, Rules));
		EXPECT_EQ(QIRNRules::GetModeNumber(TEXT("tdm"), TEXT("scoreLimit"), 75.0, Rules), 75.0);
		EXPECT_EQ(QIRNRules::GetModeNumber(TEXT("tdm"), TEXT("timeLimit"), 0.0, Rules), 0.0);
		EXPECT_EQ(Utf8(QIRNRules::GetModeKind(TEXT("tdm"), Rules)), "team");
		// Without a usable name the mode id comes back in upper case, as with streaks and weapons.
		// Maps and medals give an empty text instead.
		EXPECT_EQ(Utf8(QIRNRules::GetModeName(TEXT("tdm"), Rules)), "TDM");
		EXPECT_EQ(Utf8(QIRNRules::GetMapName(TEXT("dinowing"), Rules)), "");
		EXPECT_EQ(Utf8(QIRNRules::GetMedalName(TEXT("headshot"), Rules)), "");
		EXPECT_EQ(QIRNRules::GetMedalXp(TEXT("headshot"), Rules), 0);
		// With no entry object the count is 99, and hardline does not lower it. An entry that
		// merely lacks "kills" behaves differently, as the streak test below shows.
		EXPECT_EQ(QIRNRules::GetStreakKills(TEXT("sweep"), {}, Rules), 99);
		EXPECT_EQ(QIRNRules::GetStreakKills(TEXT("sweep"), Strings({TEXT("hardline")}), Rules), 99);
		EXPECT_EQ(Utf8(QIRNRules::GetStreakName(TEXT("sweep"), Rules)), "SWEEP");
		// Team 0 has its own fallback; other numbers, even 7, share the second one.
		EXPECT_EQ(Utf8(QIRNRules::GetTeamName(0, false, Rules)), "WATCH");
		EXPECT_EQ(Utf8(QIRNRules::GetTeamName(0, true, Rules)), "WATCH");
		EXPECT_EQ(Utf8(QIRNRules::GetTeamName(1, false, Rules)), "RAIDERS");
		EXPECT_EQ(Utf8(QIRNRules::GetTeamName(7, true, Rules)), "RAIDERS");

		// No gun can be resolved here, so the result is a plain default gun: the id is empty, and
		// the requested attachment is not recorded.
		const FQIRNGun Gun = QIRNRules::ResolveGun(TEXT("warden"), Strings({TEXT("extmag")}), Strings({TEXT("quickhands")}), Rules);
		EXPECT_EQ(Utf8(Gun.Id), "");
		EXPECT_EQ(Gun.Mag, 10);
		EXPECT_EQ(Gun.ReloadPartial, 1.5f);
		EXPECT_EQ(Gun.Attachments.Num(), 0);
		EXPECT_EQ(Gun.ShotInterval, 0.1f);
		EXPECT_FALSE(QIRNRules::HasGun(TEXT("warden"), Rules));
		EXPECT_EQ(Utf8(QIRNRules::ResolveGunId(TEXT("m4"), Rules)), "");
		// The fallback kind depends on the id: "knife" gives "pistol" where "sidearm" gives
		// "rifle".
		EXPECT_EQ(Utf8(QIRNRules::GetGunKind(TEXT("sidearm"), Rules)), "rifle");
		EXPECT_EQ(Utf8(QIRNRules::GetGunKind(TEXT("knife"), Rules)), "pistol");
		EXPECT_EQ(Utf8(QIRNRules::GetWeaponDisplayName(TEXT("warden"), Rules)), "WARDEN");
		// The attachment id is returned unchanged, not in upper case like the weapon name above.
		EXPECT_EQ(Utf8(QIRNRules::GetAttachmentName(TEXT("extmag"), Rules)), "extmag");
		EXPECT_EQ(QIRNRules::GetDefaultClasses(Rules).Num(), 0);
		EXPECT_EQ(QIRNRules::GetDefaultStreaks(Rules).Num(), 0);
	}

	// One parameter of the suite below; the name also becomes part of the test name.
	struct FBrokenFile
	{
		const char* Name;
		// Null: no file at all.
		const char* Text;
	};

	// Most of the malformed texts contain "aim": 1, so a loader that accepted part of them would
	// answer 1 instead of 0. "NotJson" lacks its last brace, and "TrailingText" has a complete
	// object followed by more text. The last two entries are valid objects whose errors sit one
	// level deeper each: first in the type of the sections, then in the entries and values inside
	// them.
	const FBrokenFile BrokenFiles[] = {
		{"Missing", nullptr},
		{"Empty", ""},
		{"WhiteSpace", " \n\t "},
		{"NotJson", "{\"flags\": {\"aim\": 1}"},
		{"TrailingText", "{\"flags\": {\"aim\": 1}} x"},
		{"Array", "[{\"flags\": {\"aim\": 1}}]"},
		{"Number", "42"},
		{"String", "\"rules\""},
		{"Null", "null"},
		{"SectionsOfOtherTypes",
			R"({"move": [6, 3], "gunKeys": {"0": "warden"}, "guns": ["warden"], "legacyGun": ["m4"], "attachments": 5,
			"defaultClasses": {"name": "Night Guard"}, "defaultStreaks": "sweep", "streaks": [4], "modes": "tdm", "maps": true,
			"medals": 3, "teams": {"0": {"name": "Night Watch"}}, "flags": [1, 2], "lethals": [], "tacticals": "stun",
			"melee": 5, "markers": null})"},
		{"EntriesAndKeysOfOtherTypes",
			R"({"move": {"walk": "7", "ads": true, "crouch": null, "sprint": [9], "fov": 1e39, "eye": {}},
			"gunKeys": [1, null, {}, true, ["warden"]],
			"guns": {"warden": "Warden", "sidearm": [1]}, "legacyGun": {"m4": 5},
			"attachments": {"extmag": "Extended Mag"}, "defaultClasses": "Night Guard", "defaultStreaks": [1, null, {}, false],
			"streaks": {"sweep": 4},
			"modes": {"tdm": {"kind": 5, "name": ["Team"], "loadouts": "false", "classic": "true", "scoreLimit": "10", "timeLimit": true}},
			"maps": {"dinowing": {"name": 5}}, "medals": {"headshot": {"name": null, "xp": "25"}},
			"teams": [5, {"name": 7, "short": false}],
			"flags": {"aim": "1", "air": true, "crouch": null, "dead": [8], "dive": {}, "firing": 1e10, "ghost": -1e300},
			"lethals": {"frag": 1}, "tacticals": {"stun": [2]}, "melee": [], "markers": 5})"},
	};

	// GoogleTest calls this to print the parameter, so a failure shows the short name instead of
	// the whole struct.
	void PrintTo(const FBrokenFile& File, std::ostream* Out)
	{
		*Out << File.Name;
	}

	// The file fixture is a test class already, so the parameter comes in through
	// WithParamInterface and not through a second test base.
	class BrokenRulesTest : public FRulesFileTest, public ::testing::WithParamInterface<FBrokenFile>
	{
	};

	TEST_P(BrokenRulesTest, EveryAccessorAnswersItsDefault)
	{
		// A null text writes nothing, so the path has no file, whereas "" writes an empty one.
		// Both must load as rules without content.
		if (GetParam().Text)
		{
			WriteRules(GetParam().Text);
		}
		ExpectEveryDefault(FQIRNRulesData(RulesPath()));
	}

	// GoogleTest requires these suffixes to be unique and made of letters, digits and underscores,
	// so names in BrokenFiles must keep to that.
	INSTANTIATE_TEST_SUITE_P(Files, BrokenRulesTest, ::testing::ValuesIn(BrokenFiles),
		[](const ::testing::TestParamInfo<FBrokenFile>& Info) { return std::string(Info.param.Name); });

	using RulesLoadTest = FRulesFileTest;

	TEST_F(RulesLoadTest, RulesKeepWhatTheyReadWhenTheFileChanges)
	{
		WriteRules(R"({"flags": {"aim": 1}, "move": {"walk": 7}, "gunKeys": ["warden"]})");
		const FQIRNRulesData First(RulesPath());
		// The file is replaced while First is alive. First must go on answering 1, 7 and "warden",
		// so its accessors may not go back to the disk.
		WriteRules(R"({"flags": {"aim": 2}})");
		EXPECT_EQ(QIRNRules::GetFlag(TEXT("aim"), First), 1);
		EXPECT_EQ(QIRNRules::GetMoveTuning(First).Walk, 7.0f);
		ASSERT_EQ(QIRNRules::GetGunKeys(First).Num(), 1);
		EXPECT_EQ(Utf8(QIRNRules::GetGunKeys(First)[0]), "warden");

		// A new object sees the new text. Nothing carries over from First: walk returns to the
		// built-in 6 and the gun keys are gone.
		const FQIRNRulesData Second(RulesPath());
		EXPECT_EQ(QIRNRules::GetFlag(TEXT("aim"), Second), 2);
		EXPECT_EQ(QIRNRules::GetMoveTuning(Second).Walk, 6.0f);
		EXPECT_EQ(QIRNRules::GetGunKeys(Second).Num(), 0);
	}

	TEST_F(RulesLoadTest, MoveKeysOverrideTheBuiltInTuningOneByOne)
	{
		// "Eye" matches despite its capital. The text "9" is no number and 1e39 is beyond the
		// range of float, so both keys keep their built-in values.
		const FQIRNRulesData Rules = LoadRules(R"({"move": {"walk": 7, "Eye": 1.7, "sprintFov": "9", "jump": 1e39}})");
		// Starts from the built-in tuning, so the comparison also proves that the untouched fields
		// did not change.
		FQIRNMoveTuning Expected;
		Expected.Walk = 7.0f;
		Expected.Eye = 1.7f;
		ExpectMoveTuning(Expected, QIRNRules::GetMoveTuning(Rules));
	}

	TEST_F(RulesLoadTest, AMoveOfAnotherTypeLeavesTheRestOfTheFileInUse)
	{
		// A bad section is ignored alone and does not reject the file. In the gun keys, 3 and null
		// are dropped without leaving gaps, so "Kodiak" lands at index 1.
		const FQIRNRulesData Rules = LoadRules(R"({"move": 5, "flags": {"aim": 2}, "gunKeys": ["warden", 3, null, "Kodiak"]})");
		ExpectMoveTuning(FQIRNMoveTuning(), QIRNRules::GetMoveTuning(Rules));
		EXPECT_EQ(QIRNRules::GetFlag(TEXT("aim"), Rules), 2);
		const TArray<FString>& Keys = QIRNRules::GetGunKeys(Rules);
		ASSERT_EQ(Keys.Num(), 2);
		EXPECT_EQ(Utf8(Keys[0]), "warden");
		EXPECT_EQ(Utf8(Keys[1]), "Kodiak");
	}

	TEST_F(RulesLoadTest, IntegersRoundHalfUpAndNumbersOutsideInt32CountAsMissing)
	{
		// The range is checked after rounding. -2147483648.4 rounds to the lowest int32 and is
		// kept, while -2147483648.6 rounds to one below it and reads as 0. At the top,
		// 2147483647.5 rounds to 2147483648 and is out as well.
		const FQIRNRulesData Rules = LoadRules(R"({"flags": {"a": 4.5, "b": 4.4, "c": 2.5, "d": -2.5, "e": -2.6, "f": 1e12, "g": -1e12,
			"h": 2147483647, "i": 2147483647.5, "j": -2147483648.4, "k": -2147483648.6, "l": 1e308, "CASE": 9}})");
		const struct
		{
			const TCHAR* Flag;
			int32 Expected;
		} Rows[] = {
			{TEXT("a"), 5}, {TEXT("b"), 4}, {TEXT("c"), 3}, {TEXT("d"), -2}, {TEXT("e"), -3}, {TEXT("f"), 0}, {TEXT("g"), 0},
			{TEXT("h"), 2147483647}, {TEXT("i"), 0}, {TEXT("j"), std::numeric_limits<int32>::min()}, {TEXT("k"), 0}, {TEXT("l"), 0},
			{TEXT("case"), 9}, {TEXT("missing"), 0},
		};
		for (const auto& Row : Rows)
		{
			EXPECT_EQ(QIRNRules::GetFlag(Row.Flag, Rules), Row.Expected) << Utf8(Row.Flag);
		}
	}

	TEST_F(RulesLoadTest, SectionsKeysAndIdsIgnoreLetterCase)
	{
		// The case differs at every level: the section "Modes", the id "TDM" and the keys "NAME"
		// and "scorelimit".
		const FQIRNRulesData Rules = LoadRules(R"({"Modes": {"TDM": {"Kind": "ffa", "NAME": "Team Deathmatch", "scorelimit": 50}}, "MAPS": {"DinoWing": {"name": "Dinosaur Wing"}}})");
		EXPECT_EQ(Utf8(QIRNRules::GetModeKind(TEXT("tdm"), Rules)), "ffa");
		EXPECT_EQ(Utf8(QIRNRules::GetModeName(TEXT("Tdm"), Rules)), "Team Deathmatch");
		EXPECT_EQ(QIRNRules::GetModeNumber(TEXT("tdm"), TEXT("scoreLimit"), 75.0, Rules), 50.0);
		EXPECT_EQ(Utf8(QIRNRules::GetMapName(TEXT("dinowing"), Rules)), "Dinosaur Wing");
	}

	TEST_F(RulesLoadTest, EntriesAreObjectsUnderANonEmptyId)
	{
		// The entry under the empty id is a proper object, so its refusal comes from the id alone.
		// "bad" is the reverse, a good id with a value that is no object.
		const FQIRNRulesData Rules = LoadRules(R"({"guns": {"": {"name": "Blank"}, "warden": {"name": "Warden"}, "bad": 5}, "melee": {"time": 0.5}})");
		EXPECT_FALSE(QIRNRules::GetEntry(TEXT("guns"), TEXT(""), Rules).IsValid());
		EXPECT_TRUE(QIRNRules::GetEntry(TEXT("guns"), TEXT("warden"), Rules).IsValid());
		EXPECT_FALSE(QIRNRules::GetEntry(TEXT("guns"), TEXT("bad"), Rules).IsValid());
		EXPECT_FALSE(QIRNRules::GetEntry(TEXT("nothing"), TEXT("warden"), Rules).IsValid());
		EXPECT_TRUE(QIRNRules::GetSection(TEXT("melee"), Rules).IsValid());
		EXPECT_FALSE(QIRNRules::GetSection(TEXT("nothing"), Rules).IsValid());
	}

	TEST_F(RulesLoadTest, ModeMapAndMedalAccessors)
	{
		const FQIRNRulesData Rules = LoadRules(R"({"modes": {"tdm": {"kind": "team", "name": "Team Deathmatch", "loadouts": false, "streaks": 0, "classic": 1,
			"map": true, "scoreLimit": 100, "timeLimit": 600.5}},
			"maps": {"dinowing": {"name": "Dinosaur Wing"}},
			"medals": {"headshot": {"name": "Headshot", "xp": 24.5}, "bare": {}}})");
		// The defaults asked for here are the opposite of what the file says, so a fallback would
		// fail the check. The numbers 0 and 1 serve as false and true.
		EXPECT_FALSE(QIRNRules::GetModeBool(TEXT("tdm"), TEXT("loadouts"), true, Rules));
		EXPECT_FALSE(QIRNRules::GetModeBool(TEXT("tdm"), TEXT("streaks"), true, Rules));
		EXPECT_TRUE(QIRNRules::GetModeBool(TEXT("tdm"), TEXT("classic"), false, Rules));
		EXPECT_TRUE(QIRNRules::GetModeBool(TEXT("tdm"), TEXT("map"), false, Rules));
		EXPECT_EQ(QIRNRules::GetModeNumber(TEXT("tdm"), TEXT("scoreLimit"), 75.0, Rules), 100.0);
		EXPECT_EQ(QIRNRules::GetModeNumber(TEXT("tdm"), TEXT("timeLimit"), 0.0, Rules), 600.5);
		// "dm" is not in the file, so its name is the id in upper case and its kind is "team". An
		// empty id has nothing to convert and stays empty.
		EXPECT_EQ(Utf8(QIRNRules::GetModeName(TEXT("dm"), Rules)), "DM");
		EXPECT_EQ(Utf8(QIRNRules::GetModeKind(TEXT("dm"), Rules)), "team");
		EXPECT_EQ(Utf8(QIRNRules::GetModeName(TEXT(""), Rules)), "");
		EXPECT_EQ(Utf8(QIRNRules::GetMapName(TEXT("dinowing"), Rules)), "Dinosaur Wing");
		EXPECT_EQ(Utf8(QIRNRules::GetMapName(TEXT("terminal"), Rules)), "");
		EXPECT_EQ(Utf8(QIRNRules::GetMedalName(TEXT("headshot"), Rules)), "Headshot");
		// 24.5 rounds up to 25.
		EXPECT_EQ(QIRNRules::GetMedalXp(TEXT("headshot"), Rules), 25);
		// An entry without keys answers like a medal that does not exist.
		EXPECT_EQ(Utf8(QIRNRules::GetMedalName(TEXT("bare"), Rules)), "");
		EXPECT_EQ(QIRNRules::GetMedalXp(TEXT("bare"), Rules), 0);
	}

	TEST_F(RulesLoadTest, StreakKillsWithHardlineAndTheFloorOfTwo)
	{
		// The expected count is the rounded "kills", or 99 if the entry has none, less 1 with
		// hardline, and at least 2. So "three" gives 2 with hardline, "two" stays at 2 and "none"
		// gives 98. An id without an entry stays at 99 even with hardline. "lowest" is the
		// smallest int32, where a plain subtraction of 1 would overflow; 2 is expected.
		const FQIRNRulesData Rules = LoadRules(R"({"streaks": {"three": {"kills": 3}, "two": {"kills": 2}, "none": {"name": "No Count"}, "one": {"kills": 1},
			"lowest": {"kills": -2147483648}, "half": {"kills": 4.5}, "named": {"kills": 5, "name": "Radar Sweep"}}})");
		const TArray<FString> NoPerks;
		// The perk is matched without regard to case and need not come first.
		const TArray<FString> Hardline = Strings({TEXT("quickhands"), TEXT("HardLine")});
		const TArray<FString> HardlineTwice = Strings({TEXT("hardline"), TEXT("hardline")});
		const struct
		{
			const TCHAR* Streak;
			// A reference to one of the lists above, which therefore have to outlive the table.
			const TArray<FString>& Perks;
			int32 Expected;
		} Rows[] = {
			{TEXT("three"), NoPerks, 3}, {TEXT("three"), Hardline, 2}, {TEXT("three"), HardlineTwice, 2},
			{TEXT("two"), Hardline, 2}, {TEXT("one"), NoPerks, 2},
			{TEXT("none"), NoPerks, 99}, {TEXT("none"), Hardline, 98},
			{TEXT("missing"), NoPerks, 99}, {TEXT("missing"), Hardline, 99}, {TEXT(""), Hardline, 99},
			{TEXT("lowest"), Hardline, 2}, {TEXT("half"), NoPerks, 5}, {TEXT("NAMED"), NoPerks, 5},
		};
		for (const auto& Row : Rows)
		{
			EXPECT_EQ(QIRNRules::GetStreakKills(Row.Streak, Row.Perks, Rules), Row.Expected) << Utf8(Row.Streak) << " with " << Row.Perks.Num() << " perks";
		}
		EXPECT_EQ(Utf8(QIRNRules::GetStreakName(TEXT("named"), Rules)), "Radar Sweep");
		EXPECT_EQ(Utf8(QIRNRules::GetStreakName(TEXT("none"), Rules)), "No Count");
		EXPECT_EQ(Utf8(QIRNRules::GetStreakName(TEXT("three"), Rules)), "THREE");
		EXPECT_EQ(Utf8(QIRNRules::GetStreakName(TEXT("nightStrike"), Rules)), "NIGHTSTRIKE");
	}

	TEST_F(RulesLoadTest, TeamNamesFallBackPerTeamAndPerKey)
	{
		// The position in the array is the team number, so the 5 still takes up number 2 and the
		// last object is team 3. The full and the short name fall back separately: team 1 has only
		// a name, so its short form is the built-in "RAIDERS", not "Raiders". Negative and very
		// large numbers must not index the array.
		const FQIRNRulesData Rules = LoadRules(R"({"teams": [{"name": "Night Watch", "short": "NW"}, {"name": "Raiders"}, 5, {"short": "GH"}]})");
		const struct
		{
			int32 Team;
			bool bShort;
			const char* Expected;
		} Rows[] = {
			{0, false, "Night Watch"}, {0, true, "NW"}, {1, false, "Raiders"}, {1, true, "RAIDERS"}, {2, false, "RAIDERS"},
			{3, true, "GH"}, {3, false, "RAIDERS"}, {4, false, "RAIDERS"}, {-1, false, "RAIDERS"},
			{std::numeric_limits<int32>::min(), true, "RAIDERS"}, {std::numeric_limits<int32>::max(), true, "RAIDERS"},
		};
		for (const auto& Row : Rows)
		{
			EXPECT_EQ(Utf8(QIRNRules::GetTeamName(Row.Team, Row.bShort, Rules)), Row.Expected) << Row.Team << (Row.bShort ? " short" : " full");
		}
	}

	TEST(RulesLevelCurve, CornersOfTheCurve)
	{
		// The first step costs 800 and each later one 60 more, so level 2 starts at 800 and level
		// 3 at 800 + 860 = 1660. The step from 54 to 55 costs 800 + 53 * 60 = 3980 and ends at
		// 129060. From there on the level stays 55 with a progress of 1. Negative experience
		// counts as the start of level 1.
		const struct
		{
			int64 Xp;
			int32 Level;
			float Progress;
		} Rows[] = {
			{0, 1, 0.0f},
			{799, 1, static_cast<float>(799.0 / 800.0)},
			{800, 2, 0.0f},
			{1659, 2, static_cast<float>(859.0 / 860.0)},
			{1660, 3, 0.0f},
			{129059, 54, static_cast<float>(3979.0 / 3980.0)},
			{129060, 55, 1.0f},
			{129061, 55, 1.0f},
			{std::numeric_limits<int64>::max(), 55, 1.0f},
			{-5, 1, 0.0f},
			{std::numeric_limits<int64>::min(), 1, 0.0f},
		};
		for (const auto& Row : Rows)
		{
			// -1 lies outside the expected range of 0 to 1, so a call that leaves the value
			// unwritten is noticed.
			float Progress = -1.0f;
			EXPECT_EQ(QIRNRules::LevelFromXp(Row.Xp, &Progress), Row.Level) << Row.Xp;
			EXPECT_EQ(Progress, Row.Progress) << Row.Xp;
			// The progress pointer is optional, and leaving it out must not change the level.
			EXPECT_EQ(QIRNRules::LevelFromXp(Row.Xp), Row.Level) << Row.Xp;
		}
	}

	TArray<TSharedPtr<FJsonValue>> ParseArray(std::string_view Text)
	{
		TArray<TSharedPtr<FJsonValue>> Array;
		// A fatal assertion cannot be used in a function that returns a value, so a parse error is
		// reported here and the array is returned anyway.
		EXPECT_TRUE(FJsonSerializer::Deserialize(TJsonReaderFactory<UTF8CHAR>::CreateFromView(Text), Array)) << Text;
		return Array;
	}

	TEST(RulesWireVectors, FromJsonSwapsTheVerticalAxisAndScalesToCentimetres)
	{
		// Three elements must exist from the first index on, otherwise the whole vector is zero;
		// the int32 limits check that finding the last index does not overflow. Within a complete
		// triple, a bad element zeroes only its own component: ["1", null, 3] gives Y 300. Scaling
		// can overflow too: 1e307 * 100 exceeds double and becomes 0, while 1e306 * 100 still fits
		// and is kept.
		const struct
		{
			const char* Array;
			int32 FirstIndex;
			FVector Expected;
		} Rows[] = {
			{"[1, 2, 3]", 0, FVector(100.0, 300.0, 200.0)},
			{"[9, 1, 2, 3]", 1, FVector(100.0, 300.0, 200.0)},
			{"[1, 2, 3, 4]", 0, FVector(100.0, 300.0, 200.0)},
			{"[-0.5, 0.25, 1e3]", 0, FVector(-50.0, 100000.0, 25.0)},
			{"[1, 2]", 0, FVector::ZeroVector},
			{"[]", 0, FVector::ZeroVector},
			{"[1, 2, 3]", 1, FVector::ZeroVector},
			{"[1, 2, 3]", -1, FVector::ZeroVector},
			{"[1, 2, 3]", std::numeric_limits<int32>::max(), FVector::ZeroVector},
			{"[1, 2, 3]", std::numeric_limits<int32>::min(), FVector::ZeroVector},
			{"[\"1\", null, 3]", 0, FVector(0.0, 300.0, 0.0)},
			{"[true, [2], {}]", 0, FVector::ZeroVector},
			{"[1e307, 2, -1e307]", 0, FVector(0.0, 0.0, 200.0)},
			{"[1e306, 5, -1e306]", 0, FVector(1e306 * 100.0, -1e306 * 100.0, 500.0)},
		};
		for (const auto& Row : Rows)
		{
			EXPECT_EQ(QIRNRules::VectorFromJson(ParseArray(Row.Array), Row.FirstIndex), Row.Expected) << Row.Array << " from " << Row.FirstIndex;
		}

		TArray<TSharedPtr<FJsonValue>> WithNull = ParseArray("[1, 2, 3]");
		// A null pointer in the array, unlike a JSON null, cannot come from parsing and is made by
		// hand. As the second element it zeroes Z.
		WithNull[1].Reset();
		EXPECT_EQ(QIRNRules::VectorFromJson(WithNull, 0), FVector(100.0, 300.0, 0.0));
	}

	std::string WriteArray(const TArray<TSharedPtr<FJsonValue>>& Array)
	{
		FString Out;
		FJsonSerializer::Serialize(Array, TJsonWriterFactory<TCHAR, TCondensedJsonPrintPolicy<TCHAR>>::Create(&Out));
		return Utf8(Out);
	}

	TEST(RulesWireVectors, ToJsonWritesWholeCentimetresInMetres)
	{
		// Components are rounded to whole centimetres with halves upward, then divided by 100 and
		// written as X, Z, Y. For the first row 123.4 gives 1.23, 567.5 gives 5.68 and -0.5 gives
		// 0. In the third row, -150.5 becomes -150 and so -1.5. Values that are not finite are
		// written as 0.
		const double Inf = std::numeric_limits<double>::infinity();
		const struct
		{
			FVector Vector;
			const char* Expected;
		} Rows[] = {
			{FVector(123.4, -0.5, 567.5), "[1.23,5.68,0]"},
			{FVector(57.0, 29.0, 7.0), "[0.57,0.07,0.29]"},
			{FVector(-0.6, -150.5, 0.49), "[-0.01,0,-1.5]"},
			{FVector(1e12, 0.0, 0.0), "[10000000000,0,0]"},
			{FVector(Inf, -Inf, std::nan("")), "[0,0,0]"},
		};
		for (const auto& Row : Rows)
		{
			EXPECT_EQ(WriteArray(QIRNRules::VectorToJson(Row.Vector)), Row.Expected);
		}
		// A round trip restores the axes but not the fractions, so 123.4 comes back as 123.
		EXPECT_EQ(QIRNRules::VectorFromJson(QIRNRules::VectorToJson(FVector(123.4, -0.5, 567.5)), 0), FVector(123.0, 0.0, 568.0));
	}

	TEST(RulesStringArrays, KeepTextElementsInOrder)
	{
		// An empty string is still a string and is kept, so three of the eight elements remain.
		const TSharedPtr<FJsonObject> Object = ParseObjectUtf8(R"({"list": ["x", 1, null, "Y", {}, true, [], ""], "text": "x"})");
		const TArray<FString> List = QIRNRules::GetStringArray(Object, TEXT("LIST"));
		ASSERT_EQ(List.Num(), 3);
		EXPECT_EQ(Utf8(List[0]), "x");
		EXPECT_EQ(Utf8(List[1]), "Y");
		EXPECT_EQ(Utf8(List[2]), "");
		EXPECT_EQ(QIRNRules::GetStringArray(Object, TEXT("text")).Num(), 0);
		EXPECT_EQ(QIRNRules::GetStringArray(Object, TEXT("missing")).Num(), 0);
		EXPECT_EQ(QIRNRules::GetStringArray(nullptr, TEXT("list")).Num(), 0);

		// Writing keeps empty strings as well, matching the reader above.
		EXPECT_EQ(WriteArray(QIRNRules::MakeJsonStringArray(Strings({TEXT("a"), TEXT("B c"), TEXT("")}))), R"(["a","B c",""])");
		EXPECT_EQ(WriteArray(QIRNRules::MakeJsonStringArray({})), "[]");
	}
}
