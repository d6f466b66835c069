/*
 * Checks the shipped rules.json in two ways: through the QIRNRules accessors, and through the
 * fixture's own parse of the same file, kept in File. Tests compare the two value by value, and
 * also check the sections' key sets, value types and the ids that one section uses to name entries
 * of another. SetUp has to run before the first accessor call, because the process's rules are
 * read once and then kept, whatever the project folder becomes later. The helpers turn engine
 * strings into std::string, so that comparisons are exact and failures print readably.
 */
#include "RulesTestSupport.h"

#include "JsonTestHelpers.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "QIRNJson.h"

#include <cmath>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

namespace
{
	// The shipped rules file, read as the process's rules by the accessors and, independently, as a
	// JSON object whose own values each accessor must give back. Every suite of this program that
	// reads the process's rules points the project folder here first.
	class SampleRulesTest : public ::testing::Test
	{
	protected:
		// A fatal failure here makes gtest skip the test body, so the tests use File without
		// checking it again.
		void SetUp() override
		{
			const char* Root = std::getenv("QIRN_ROOT");
			ASSERT_NE(Root, nullptr);
			// Has to precede the first accessor call in the process. Rules first read from another
			// folder would stay in place for the tests that follow.
			FPaths::SetProjectDir(UTF8_TO_TCHAR(Root));
			FString Text;
			ASSERT_TRUE(FFileHelper::LoadFileToString(Text, *(FPaths::ProjectContentDir() + TEXT("QIRN/Data/rules.json"))));
			File = ParseObject(Text);
			ASSERT_TRUE(File.IsValid());
		}

		void TearDown() override
		{
			// Runs after each test, also one that moved the project folder itself, so no test
			// inherits the folder of the one before.
			FPaths::SetProjectDir(FString());
		}

		// A missing section is recorded as a failure and replaced by an empty object, so callers
		// can loop over the result without a null check. EXPECT is used because ASSERT can't stand
		// in a function that returns a value.
		TSharedPtr<FJsonObject> Section(const TCHAR* Key) const
		{
			const TSharedPtr<FJsonObject> Object = File->GetObjectField(Key);
			EXPECT_TRUE(Object.IsValid()) << Utf8(Key);
			return Object.IsValid() ? Object : MakeShared<FJsonObject>();
		}

		// Returns a reference into File, not a copy, so it stays good only while the fixture holds
		// the parsed object.
		const TArray<TSharedPtr<FJsonValue>>& Array(const TCHAR* Key) const
		{
			EXPECT_TRUE(File->HasTypedField(Key, EJson::Array)) << Utf8(Key);
			return File->GetArrayField(Key);
		}

		// Parsed again for each test, since gtest builds a new fixture object every time.
		TSharedPtr<FJsonObject> File;
	};

	// Every key of Object is one of Known, in the same spelling.
	void ExpectKnownKeys(const TSharedPtr<FJsonObject>& Object, const std::set<std::string>& Known, const std::string& Where)
	{
		for (const auto& Pair : Object->Values)
		{
			// The lookup is on std::string and so byte for byte: a key that differs only in case
			// is reported too.
			EXPECT_TRUE(Known.count(Utf8(Pair.Key))) << Where << " has the unknown key " << Utf8(Pair.Key);
		}
	}

	// The other half of ExpectKnownKeys. Called with the same set, the two together pin the keys
	// exactly; ExpectKnownKeys alone lets an entry leave out optional keys.
	void ExpectAllKeys(const TSharedPtr<FJsonObject>& Object, const std::set<std::string>& Keys, const std::string& Where)
	{
		for (const std::string& Key : Keys)
		{
			EXPECT_TRUE(Object->HasField(FromUtf8(Key))) << Where << " lacks " << Key;
		}
	}

	// Keeps order and duplicates, so comparing two results also compares the sequence.
	std::vector<std::string> Texts(const TArray<FString>& Strings)
	{
		std::vector<std::string> Result;
		for (const FString& Text : Strings)
		{
			Result.push_back(Utf8(Text));
		}
		return Result;
	}

	// Gives the file's own array in the same form as Texts, ready for a direct comparison with
	// what an accessor returned.
	std::vector<std::string> FileTexts(const TArray<TSharedPtr<FJsonValue>>& Array)
	{
		std::vector<std::string> Result;
		for (const TSharedPtr<FJsonValue>& Element : Array)
		{
			// The type is checked apart from the text, so an element that isn't a string fails
			// even if AsString can make a text of it.
			EXPECT_EQ(Element->Type, EJson::String);
			Result.push_back(Utf8(Element->AsString()));
		}
		return Result;
	}

	// Wide, so that a value beyond int32 in the file shows as itself.
	int64 RoundHalfUp(double Number)
	{
		// Halves go up, also below zero: 2.5 gives floor(3.0) = 3, and -2.5 gives floor(-2.0) =
		// -2.
		return static_cast<int64>(std::floor(Number + 0.5));
	}

	TEST_F(SampleRulesTest, HasEverySectionAndNoOther)
	{
		const std::set<std::string> Sections = {"move", "gunKeys", "guns", "legacyGun", "attachments", "defaultClasses", "defaultStreaks",
			"streaks", "modes", "maps", "medals", "teams", "flags", "lethals", "tacticals", "melee", "markers"};
		ExpectKnownKeys(File, Sections, "rules");
		ExpectAllKeys(File, Sections, "rules");
		// The checks above see only the fixture's parse; this one shows that the process's rules
		// have a document as well.
		EXPECT_TRUE(FQIRNRulesData::Get().GetDocument().IsValid());
	}

	TEST_F(SampleRulesTest, MoveHasEveryTuningKeyAsANumber)
	{
		const std::set<std::string> Keys = {"walk", "ads", "crouch", "sprint", "tacSprint", "tacTime", "tacRecharge", "accelGround",
			"accelAir", "friction", "jump", "slideSpeed", "slideTime", "rollSpeed", "rollTime", "diveSpeed", "diveUp", "diveTime", "standH",
			"crouchH", "eye", "crouchDrop", "fov", "adsFov", "sprintFov"};
		const TSharedPtr<FJsonObject> Move = Section(TEXT("move"));
		ExpectKnownKeys(Move, Keys, "move");
		ExpectAllKeys(Move, Keys, "move");
		// The key set is already pinned at this point, so walking the entries found checks the
		// type of each listed key.
		for (const auto& Pair : Move->Values)
		{
			EXPECT_EQ(Pair.Value->Type, EJson::Number) << Utf8(Pair.Key);
		}
	}

	TEST_F(SampleRulesTest, TheProcessRulesAreKeptOnceRead)
	{
		const int32 Aim = QIRNRules::GetFlag(TEXT("aim"));
		// A positive value is needed first. Otherwise the comparison after the folder change could
		// pass with two equal results for a flag that wasn't found.
		ASSERT_GT(Aim, 0);
		FScopedTempDir Elsewhere;
		// Points the project at a temporary folder instead of the shipped one, so an accessor that
		// read the file again would no longer find these rules.
		FPaths::SetProjectDir(Elsewhere.Get());
		EXPECT_EQ(QIRNRules::GetFlag(TEXT("aim")), Aim);
		// Compares addresses, not values: both calls must hand out the same tuning object.
		EXPECT_EQ(&QIRNRules::GetMoveTuning(), &FQIRNRulesData::Get().GetMoveTuning());
	}

	TEST_F(SampleRulesTest, GunKeysNameEveryGunOnce)
	{
		const std::vector<std::string> Keys = Texts(QIRNRules::GetGunKeys());
		EXPECT_EQ(Keys, FileTexts(Array(TEXT("gunKeys"))));
		// A set drops repeats, so equal sizes mean that no key occurs twice. With keys a, b, a the
		// set would hold 2 and the list 3.
		EXPECT_EQ(std::set<std::string>(Keys.begin(), Keys.end()).size(), Keys.size());
		std::set<std::string> Guns;
		for (const auto& Pair : Section(TEXT("guns"))->Values)
		{
			Guns.insert(Utf8(Pair.Key));
			EXPECT_TRUE(QIRNRules::HasGun(Pair.Key)) << Utf8(Pair.Key);
		}
		// Equality works in both directions: no listed key without a gun entry, and no gun entry
		// missing from the list.
		EXPECT_EQ(std::set<std::string>(Keys.begin(), Keys.end()), Guns);
		for (const char* Required : {"sidearm", "launcher", "warden", "viper"})
		{
			EXPECT_TRUE(Guns.count(Required)) << Required;
		}
	}

	TEST_F(SampleRulesTest, EveryGunEntryHasTheGunKeysOfTheirTypes)
	{
		// These keys are optional: their type is checked only where an entry has them. The pairs,
		// the texts, the recoil object and its four keys are required of every gun.
		const std::set<std::string> Numbers = {"head", "rpm", "ads", "adsFov", "move", "sprintOut", "sway", "scope", "speed", "gravity",
			"fuse", "radius", "minDamage", "arm", "mag", "reserve", "pellets"};
		const std::set<std::string> Pairs = {"damage", "range", "reload", "spread"};
		const std::set<std::string> TextKeys = {"name", "class", "fire", "model"};
		const std::set<std::string> Recoil = {"up", "side", "recover", "kick"};
		// Becomes the union of all the groups, so a key added to the file has to be entered in one
		// of them or the test fails.
		std::set<std::string> Known = {"projectile", "slots", "recoil"};
		Known.insert(Numbers.begin(), Numbers.end());
		Known.insert(Pairs.begin(), Pairs.end());
		Known.insert(TextKeys.begin(), TextKeys.end());

		for (const auto& Gun : Section(TEXT("guns"))->Values)
		{
			const std::string Id = Utf8(Gun.Key);
			const TSharedPtr<FJsonObject> Entry = Gun.Value->AsObject();
			ASSERT_TRUE(Entry.IsValid()) << Id;
			ExpectKnownKeys(Entry, Known, Id);
			for (const auto& Pair : Entry->Values)
			{
				const std::string Key = Utf8(Pair.Key);
				if (Numbers.count(Key))
				{
					EXPECT_EQ(Pair.Value->Type, EJson::Number) << Id << "." << Key;
				}
			}
			for (const std::string& Key : Pairs)
			{
				const TArray<TSharedPtr<FJsonValue>>& Values = Entry->GetArrayField(FromUtf8(Key));
				// Fatal on purpose: the next two lines index both elements.
				ASSERT_EQ(Values.Num(), 2) << Id << "." << Key;
				EXPECT_EQ(Values[0]->Type, EJson::Number) << Id << "." << Key;
				EXPECT_EQ(Values[1]->Type, EJson::Number) << Id << "." << Key;
			}
			for (const std::string& Key : TextKeys)
			{
				EXPECT_TRUE(Entry->HasTypedField(FromUtf8(Key), EJson::String)) << Id << "." << Key;
			}
			const TSharedPtr<FJsonObject> RecoilEntry = Entry->GetObjectField(TEXT("recoil"));
			ASSERT_TRUE(RecoilEntry.IsValid()) << Id;
			ExpectKnownKeys(RecoilEntry, Recoil, Id + ".recoil");
			ExpectAllKeys(RecoilEntry, Recoil, Id + ".recoil");
			// Passes when the key is absent; when present it must be a real boolean, not a number
			// or a text.
			EXPECT_TRUE(!Entry->HasField(TEXT("projectile")) || Entry->HasTypedField(TEXT("projectile"), EJson::Boolean)) << Id;

			// Resolved without attachments or perks, so the slots can be compared directly with
			// those of the file, in the same order.
			const FQIRNGun Resolved = QIRNRules::ResolveGun(Gun.Key, {}, {});
			EXPECT_EQ(Utf8(Resolved.Id), Id);
			EXPECT_EQ(Texts(Resolved.Slots), FileTexts(Entry->GetArrayField(TEXT("slots")))) << Id;
		}
	}

	TEST_F(SampleRulesTest, LegacyIdsNameCurrentGuns)
	{
		for (const auto& Pair : Section(TEXT("legacyGun"))->Values)
		{
			const FString Current = Pair.Value->AsString();
			// HasGun must refuse the old id, which shows that it doesn't look through the legacy
			// table. Only ResolveGunId and ResolveGun translate.
			EXPECT_FALSE(QIRNRules::HasGun(Pair.Key)) << Utf8(Pair.Key);
			// The target has to be a gun itself, so one lookup is enough and legacy ids never form
			// a chain.
			EXPECT_TRUE(QIRNRules::HasGun(Current)) << Utf8(Current);
			EXPECT_EQ(Utf8(QIRNRules::ResolveGunId(Pair.Key)), Utf8(Current));
			EXPECT_EQ(Utf8(QIRNRules::ResolveGun(Pair.Key, {}, {}).Id), Utf8(Current));
		}
	}

	// Tries each attachment alone on every gun whose slots include the attachment's slot, and
	// requires the resolved gun to carry it.
	TEST_F(SampleRulesTest, EveryAttachmentIsNamedAndFitsAGunWithItsSlot)
	{
		const std::set<std::string> Known = {"name", "slot", "ads", "move", "fov", "adsFov", "range", "recoil", "hip", "mag", "reload", "quiet"};
		const TSharedPtr<FJsonObject> Guns = Section(TEXT("guns"));
		for (const auto& Attachment : Section(TEXT("attachments"))->Values)
		{
			const std::string Id = Utf8(Attachment.Key);
			const TSharedPtr<FJsonObject> Entry = Attachment.Value->AsObject();
			ASSERT_TRUE(Entry.IsValid()) << Id;
			ExpectKnownKeys(Entry, Known, Id);
			EXPECT_EQ(Utf8(QIRNRules::GetAttachmentName(Attachment.Key)), Utf8(Entry->GetStringField(TEXT("name")))) << Id;

			int32 Fits = 0;
			for (const auto& Gun : Guns->Values)
			{
				TArray<FString> Slots;
				Gun.Value->AsObject()->TryGetStringArrayField(TEXT("slots"), Slots);
				if (!Slots.Contains(Entry->GetStringField(TEXT("slot"))))
				{
					continue;
				}
				++Fits;
				const FQIRNGun Fitted = QIRNRules::ResolveGun(Gun.Key, Strings({*Attachment.Key}), {});
				// The list must hold exactly this one id, so an attachment that was dropped or
				// added twice fails.
				EXPECT_EQ(Texts(Fitted.Attachments), std::vector<std::string>{Id}) << Id << " on " << Utf8(Gun.Key);
				EXPECT_EQ(Fitted.bQuiet, Entry->GetBoolField(TEXT("quiet"))) << Id << " on " << Utf8(Gun.Key);
			}
			// Without this count, an attachment whose slot no gun offers would pass, as the loop
			// would have checked nothing.
			EXPECT_GT(Fits, 0) << Id;
		}
	}

	TEST_F(SampleRulesTest, DefaultClassesAreTheFilesAndUseKnownEquipment)
	{
		// Perk names are listed here and not taken from the file, so a class with a new perk fails
		// until the name is added.
		const std::set<std::string> TestedPerks = {"quickhands", "steadyaim", "lightweight", "hardline", "scavenger", "marathon", "deadsilence", "toughness"};
		const TArray<TSharedPtr<FJsonValue>>& Elements = Array(TEXT("defaultClasses"));
		const TArray<FQIRNLoadout> Classes = QIRNRules::GetDefaultClasses();
		// Both lists are read with the same index below, so their lengths must agree first; their
		// order must agree too.
		ASSERT_EQ(Classes.Num(), Elements.Num());
		ASSERT_GT(Classes.Num(), 0);
		for (int32 Index = 0; Index < Classes.Num(); ++Index)
		{
			const FQIRNLoadout& Class = Classes[Index];
			const TSharedPtr<FJsonObject> Entry = Elements[Index]->AsObject();
			ASSERT_TRUE(Entry.IsValid()) << Index;
			ExpectKnownKeys(Entry, {"name", "primary", "att", "secondary", "lethal", "tactical", "perks"}, Utf8(Class.Name));
			EXPECT_EQ(Utf8(Class.Name), Utf8(Entry->GetStringField(TEXT("name"))));
			EXPECT_EQ(Utf8(Class.Primary), Utf8(Entry->GetStringField(TEXT("primary"))));
			EXPECT_EQ(Utf8(Class.Secondary), Utf8(Entry->GetStringField(TEXT("secondary"))));
			EXPECT_EQ(Utf8(Class.Lethal), Utf8(Entry->GetStringField(TEXT("lethal"))));
			EXPECT_EQ(Utf8(Class.Tactical), Utf8(Entry->GetStringField(TEXT("tactical"))));
			EXPECT_EQ(Texts(Class.Attachments), FileTexts(Entry->GetArrayField(TEXT("att"))));
			EXPECT_EQ(Texts(Class.Perks), FileTexts(Entry->GetArrayField(TEXT("perks"))));

			EXPECT_TRUE(QIRNRules::HasGun(Class.Primary)) << Utf8(Class.Name);
			// A class may go without a secondary, a lethal or a tactical, shown by an empty id,
			// but it always needs a primary that exists.
			EXPECT_TRUE(Class.Secondary.IsEmpty() || QIRNRules::HasGun(Class.Secondary)) << Utf8(Class.Name);
			// The resolved gun must give back the class's whole attachment list in order, so one
			// that the resolver left out for this gun shows up here.
			EXPECT_EQ(Texts(QIRNRules::ResolveGun(Class.Primary, Class.Attachments, Class.Perks).Attachments), Texts(Class.Attachments)) << Utf8(Class.Name);
			EXPECT_TRUE(Class.Lethal.IsEmpty() || QIRNRules::GetEntry(TEXT("lethals"), Class.Lethal).IsValid()) << Utf8(Class.Name);
			EXPECT_TRUE(Class.Tactical.IsEmpty() || QIRNRules::GetEntry(TEXT("tacticals"), Class.Tactical).IsValid()) << Utf8(Class.Name);
			for (const std::string& Perk : Texts(Class.Perks))
			{
				EXPECT_TRUE(TestedPerks.count(Perk)) << Utf8(Class.Name) << " has the unknown perk " << Perk;
			}
		}
	}

	TEST_F(SampleRulesTest, StreaksAreTheFilesAndThreeAreChosenByDefault)
	{
		const std::vector<std::string> Chosen = Texts(QIRNRules::GetDefaultStreaks());
		EXPECT_EQ(Chosen, FileTexts(Array(TEXT("defaultStreaks"))));
		EXPECT_EQ(Chosen.size(), 3u);
		for (const std::string& Streak : Chosen)
		{
			EXPECT_TRUE(QIRNRules::GetEntry(TEXT("streaks"), FromUtf8(Streak)).IsValid()) << Streak;
		}
		for (const auto& Streak : Section(TEXT("streaks"))->Values)
		{
			const TSharedPtr<FJsonObject> Entry = Streak.Value->AsObject();
			ASSERT_TRUE(Entry.IsValid()) << Utf8(Streak.Key);
			ExpectKnownKeys(Entry, {"kills", "name"}, Utf8(Streak.Key));
			// The accessor is held to half-up rounding: 4.5 in the file must give 5 kills, and 4
			// with hardline.
			const int64 Kills = RoundHalfUp(Entry->GetNumberField(TEXT("kills")));
			// The smallest need that passes is 3, which hardline must bring down to 2.
			ASSERT_GT(Kills, 2) << Utf8(Streak.Key);
			EXPECT_EQ(QIRNRules::GetStreakKills(Streak.Key, {}), Kills) << Utf8(Streak.Key);
			EXPECT_EQ(QIRNRules::GetStreakKills(Streak.Key, Strings({TEXT("hardline")})), Kills - 1) << Utf8(Streak.Key);
			EXPECT_EQ(Utf8(QIRNRules::GetStreakName(Streak.Key)), Utf8(Entry->GetStringField(TEXT("name"))));
		}
	}

	TEST_F(SampleRulesTest, ModesAreTheFilesAndCoverTheRoomModes)
	{
		const std::set<std::string> Keys = {"kind", "name", "classic", "loadouts", "map", "streaks", "scoreLimit", "timeLimit"};
		const TSharedPtr<FJsonObject> Modes = Section(TEXT("modes"));
		for (const char* Required : {"tdm", "dm", "coop", "dom"})
		{
			EXPECT_TRUE(Modes->HasField(FromUtf8(Required))) << Required;
		}
		for (const auto& Mode : Modes->Values)
		{
			const std::string Id = Utf8(Mode.Key);
			const TSharedPtr<FJsonObject> Entry = Mode.Value->AsObject();
			ASSERT_TRUE(Entry.IsValid()) << Id;
			ExpectKnownKeys(Entry, Keys, Id);
			ExpectAllKeys(Entry, Keys, Id);
			// The kind must match the file and also be one of three values, so a new kind in the
			// file fails here even when the accessor returns it faithfully.
			const std::string Kind = Utf8(QIRNRules::GetModeKind(Mode.Key));
			EXPECT_EQ(Kind, Utf8(Entry->GetStringField(TEXT("kind")))) << Id;
			EXPECT_TRUE(Kind == "team" || Kind == "ffa" || Kind == "pve") << Id;
			EXPECT_EQ(Utf8(QIRNRules::GetModeName(Mode.Key)), Utf8(Entry->GetStringField(TEXT("name")))) << Id;
			for (const TCHAR* Flag : {TEXT("classic"), TEXT("loadouts"), TEXT("map"), TEXT("streaks")})
			{
				// The raw type is checked before the value, so that a number or text can't pass by
				// being converted to a boolean.
				ASSERT_EQ(Entry->GetField(Flag, EJson::None)->Type, EJson::Boolean) << Id << "." << Utf8(Flag);
				// Asked once with each fallback: an accessor that returned its fallback instead of
				// the file's value would fail one of the two, whichever value the file holds.
				EXPECT_EQ(QIRNRules::GetModeBool(Mode.Key, Flag, true), Entry->GetBoolField(Flag)) << Id << "." << Utf8(Flag);
				EXPECT_EQ(QIRNRules::GetModeBool(Mode.Key, Flag, false), Entry->GetBoolField(Flag)) << Id << "." << Utf8(Flag);
			}
			for (const TCHAR* Number : {TEXT("scoreLimit"), TEXT("timeLimit")})
			{
				// No rounding here: the number must come back exactly as the file has it.
				EXPECT_EQ(QIRNRules::GetModeNumber(Mode.Key, Number, -1.0), Entry->GetNumberField(Number)) << Id << "." << Utf8(Number);
			}
		}
	}

	TEST_F(SampleRulesTest, MapsMedalsTeamsAndFlagsAreTheFiles)
	{
		const TSharedPtr<FJsonObject> Maps = Section(TEXT("maps"));
		for (const char* Required : {"dinowing", "terminal"})
		{
			EXPECT_TRUE(Maps->HasField(FromUtf8(Required))) << Required;
		}
		for (const auto& Map : Maps->Values)
		{
			EXPECT_EQ(Utf8(QIRNRules::GetMapName(Map.Key)), Utf8(Map.Value->AsObject()->GetStringField(TEXT("name"))));
		}
		for (const auto& Medal : Section(TEXT("medals"))->Values)
		{
			const TSharedPtr<FJsonObject> Entry = Medal.Value->AsObject();
			ASSERT_TRUE(Entry.IsValid()) << Utf8(Medal.Key);
			EXPECT_EQ(Utf8(QIRNRules::GetMedalName(Medal.Key)), Utf8(Entry->GetStringField(TEXT("name"))));
			EXPECT_EQ(QIRNRules::GetMedalXp(Medal.Key), RoundHalfUp(Entry->GetNumberField(TEXT("xp")))) << Utf8(Medal.Key);
		}

		const TArray<TSharedPtr<FJsonValue>>& Teams = Array(TEXT("teams"));
		// The team number is the index in this array, so the accessor is asked for 0 and 1. False
		// selects the full name, true the short one.
		ASSERT_EQ(Teams.Num(), 2);
		for (int32 Team = 0; Team < Teams.Num(); ++Team)
		{
			EXPECT_EQ(Utf8(QIRNRules::GetTeamName(Team, false)), Utf8(Teams[Team]->AsObject()->GetStringField(TEXT("name"))));
			EXPECT_EQ(Utf8(QIRNRules::GetTeamName(Team, true)), Utf8(Teams[Team]->AsObject()->GetStringField(TEXT("short"))));
		}

		const TSharedPtr<FJsonObject> Flags = Section(TEXT("flags"));
		const std::set<std::string> Names = {"aim", "air", "crouch", "dead", "dive", "firing", "ghost", "hidden", "melee", "reload", "roll", "slide", "sprint"};
		ExpectKnownKeys(Flags, Names, "flags");
		ExpectAllKeys(Flags, Names, "flags");
		int32 Seen = 0;
		for (const auto& Flag : Flags->Values)
		{
			const int32 Bit = QIRNRules::GetFlag(Flag.Key);
			EXPECT_EQ(Bit, RoundHalfUp(Flag.Value->AsNumber())) << Utf8(Flag.Key);
			// A single bit has no bit in common with the number below it: 4 & 3 is 0, while 6 & 5
			// is 4, so 6 fails. Seen holds the bits of the flags already visited, so two flags
			// with the same value fail as well.
			EXPECT_TRUE(Bit > 0 && (Bit & (Bit - 1)) == 0 && (Seen & Bit) == 0) << Utf8(Flag.Key) << " is not a bit of its own";
			Seen |= Bit;
		}
	}

	TEST_F(SampleRulesTest, EquipmentMeleeAndMarkersAreTheFiles)
	{
		// One row for each section: its key, an item that must exist in it, and the exact keys of
		// its items.
		const struct
		{
			const TCHAR* Section;
			const TCHAR* Id;
			std::set<std::string> Keys;
		} Equipment[] = {
			{TEXT("lethals"), TEXT("frag"), {"count", "speed", "fuse", "damage", "radius", "minDamage"}},
			{TEXT("tacticals"), TEXT("stun"), {"count", "speed", "fuse", "radius"}},
		};
		for (const auto& Kind : Equipment)
		{
			for (const auto& Item : Section(Kind.Section)->Values)
			{
				// Entry comes through the accessor and Item from the fixture's own parse; the loop
				// below compares them number by number.
				const TSharedPtr<FJsonObject> Entry = QIRNRules::GetEntry(Kind.Section, Item.Key);
				ASSERT_TRUE(Entry.IsValid()) << Utf8(Item.Key);
				ExpectKnownKeys(Entry, Kind.Keys, Utf8(Item.Key));
				ExpectAllKeys(Entry, Kind.Keys, Utf8(Item.Key));
				for (const std::string& Key : Kind.Keys)
				{
					EXPECT_EQ(QIRNJson::GetNumber(Entry, FromUtf8(Key), -1.0), Item.Value->AsObject()->GetNumberField(FromUtf8(Key))) << Utf8(Item.Key) << "." << Key;
				}
			}
			// Also guards against an empty section, for which the loop above would have checked
			// nothing.
			EXPECT_TRUE(QIRNRules::GetEntry(Kind.Section, Kind.Id).IsValid()) << Utf8(Kind.Id);
		}

		const std::set<std::string> MeleeKeys = {"time", "range", "lunge", "damage"};
		const TSharedPtr<FJsonObject> Melee = QIRNRules::GetSection(TEXT("melee"));
		ASSERT_TRUE(Melee.IsValid());
		ExpectKnownKeys(Melee, MeleeKeys, "melee");
		for (const std::string& Key : MeleeKeys)
		{
			EXPECT_EQ(QIRNJson::GetNumber(Melee, FromUtf8(Key), -1.0), Section(TEXT("melee"))->GetNumberField(FromUtf8(Key))) << Key;
		}

		const TSharedPtr<FJsonObject> Markers = QIRNRules::GetSection(TEXT("markers"));
		ASSERT_TRUE(Markers.IsValid());
		ExpectKnownKeys(Markers, {"start", "pickups"}, "markers");
		const TSharedPtr<FJsonObject> Start = QIRNJson::GetObject(Markers, TEXT("start"));
		ASSERT_TRUE(Start.IsValid());
		const TArray<TSharedPtr<FJsonValue>>& StartPos = Start->GetArrayField(TEXT("pos"));
		ASSERT_EQ(StartPos.Num(), 3);
		// The file gives height second, the engine vector has it last, and each number is scaled
		// by 100: [1, 2, 3] must become (100, 300, 200).
		EXPECT_EQ(QIRNJson::GetVector(Start, TEXT("pos")), FVector(StartPos[0]->AsNumber() * 100.0, StartPos[2]->AsNumber() * 100.0, StartPos[1]->AsNumber() * 100.0));
		EXPECT_TRUE(Start->HasTypedField(TEXT("yaw"), EJson::Number));
		const TArray<TSharedPtr<FJsonValue>>* Pickups = QIRNJson::GetArray(Markers, TEXT("pickups"));
		// GetArray returns a pointer, which must be known to be set before the lines below follow
		// it.
		ASSERT_NE(Pickups, nullptr);
		EXPECT_GT(Pickups->Num(), 0);
		for (const TSharedPtr<FJsonValue>& Pickup : *Pickups)
		{
			const TSharedPtr<FJsonObject> Entry = Pickup->AsObject();
			ASSERT_TRUE(Entry.IsValid());
			ExpectKnownKeys(Entry, {"weapon", "pos"}, "pickup");
			// Ties the pickups to the guns section: renaming a gun without changing its pickups
			// fails here.
			EXPECT_TRUE(QIRNRules::HasGun(QIRNJson::GetString(Entry, TEXT("weapon"), FString()))) << Utf8(Entry->GetStringField(TEXT("weapon")));
			EXPECT_EQ(Entry->GetArrayField(TEXT("pos")).Num(), 3);
		}
	}
}
