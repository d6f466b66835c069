/*
 * Checks how a loadout is written to JSON and read back, and how default classes and streaks come
 * out of a rules file. Loadouts are built with MakeLoadout, turned into JSON or parsed from it,
 * and then flattened by Describe into plain standard strings. Comparing those flattened forms
 * makes the checks exact and gives readable failures.
 */
#include "RulesTestSupport.h"

#include "JsonTestHelpers.h"
#include "QIRNLoadout.h"

#include <string>
#include <vector>

namespace
{
	// A loadout as exact texts, so that letter case counts.
	struct FLoadoutText
	{
		// The initialisers in this file are positional, so this order, with the two lists last,
		// has to match Describe and the expected rows.
		std::string Name, Primary, Secondary, Lethal, Tactical;
		std::vector<std::string> Attachments, Perks;

		// Compares member by member with std::string, which is exact, whereas the == of FString
		// ignores case.
		bool operator==(const FLoadoutText&) const = default;
	};

	// Keeps order and empty elements, so a dropped or moved element shows up as a difference.
	std::vector<std::string> Texts(const TArray<FString>& Strings)
	{
		std::vector<std::string> Result;
		for (const FString& Text : Strings)
		{
			Result.push_back(Utf8(Text));
		}
		return Result;
	}

	FLoadoutText Describe(const FQIRNLoadout& Loadout)
	{
		return {Utf8(Loadout.Name), Utf8(Loadout.Primary), Utf8(Loadout.Secondary), Utf8(Loadout.Lethal), Utf8(Loadout.Tactical),
			Texts(Loadout.Attachments), Texts(Loadout.Perks)};
	}

	// GoogleTest finds this operator by argument lookup and uses it in failure messages. Lists
	// appear as counts, so the checks on parsed text also print the JSON.
	std::ostream& operator<<(std::ostream& Out, const FLoadoutText& Loadout)
	{
		return Out << Loadout.Name << "/" << Loadout.Primary << "+" << Loadout.Attachments.size() << "/" << Loadout.Secondary << "/"
				   << Loadout.Lethal << "/" << Loadout.Tactical << "/" << Loadout.Perks.size();
	}

	// The lists are taken by value and moved in, so callers can pass temporaries or {}.
	FQIRNLoadout MakeLoadout(const TCHAR* Name, const TCHAR* Primary, TArray<FString> Attachments, const TCHAR* Secondary,
		const TCHAR* Lethal, const TCHAR* Tactical, TArray<FString> Perks)
	{
		FQIRNLoadout Loadout;
		Loadout.Name = Name;
		Loadout.Primary = Primary;
		Loadout.Attachments = MoveTemp(Attachments);
		Loadout.Secondary = Secondary;
		Loadout.Lethal = Lethal;
		Loadout.Tactical = Tactical;
		Loadout.Perks = MoveTemp(Perks);
		return Loadout;
	}

	TEST(LoadoutJson, WritesTheKeysInOrderWithANullPrimaryAndOptionalEquipment)
	{
		// A fresh loadout already has "sidearm" as its secondary. An empty primary becomes null,
		// while empty lethal and tactical leave their keys out.
		EXPECT_EQ(Utf8(WriteCondensed(FQIRNLoadout().ToJson())), R"({"name":"","primary":null,"att":[],"secondary":"sidearm","perks":[]})");

		const FQIRNLoadout Full = MakeLoadout(TEXT("Night Guard"), TEXT("warden"), Strings({TEXT("reddot"), TEXT("grip")}), TEXT("Magnum"),
			TEXT("frag"), TEXT("stun"), Strings({TEXT("quickhands"), TEXT("hardline")}));
		EXPECT_EQ(Utf8(WriteCondensed(Full.ToJson())),
			R"({"name":"Night Guard","primary":"warden","att":["reddot","grip"],"secondary":"Magnum","lethal":"frag","tactical":"stun","perks":["quickhands","hardline"]})");

		// An empty secondary is still written as "". If the key were left out, reading would bring
		// back "sidearm".
		const FQIRNLoadout NoSecondary = MakeLoadout(TEXT("Heavy"), TEXT(""), {}, TEXT(""), TEXT(""), TEXT("stun"), {});
		EXPECT_EQ(Utf8(WriteCondensed(NoSecondary.ToJson())), R"({"name":"Heavy","primary":null,"att":[],"secondary":"","tactical":"stun","perks":[]})");
	}

	TEST(LoadoutJson, ParsingTheWrittenTextGivesTheLoadoutBack)
	{
		// Covers what could get lost on the way: mixed case, ids that look unknown, an empty
		// attachment, a non-ASCII letter and quotes that need escaping.
		const FQIRNLoadout Loadouts[] = {
			FQIRNLoadout(),
			MakeLoadout(TEXT("Night Guard"), TEXT("warden"), Strings({TEXT("reddot"), TEXT("grip")}), TEXT("sidearm"), TEXT("frag"), TEXT("stun"),
				Strings({TEXT("quickhands"), TEXT("hardline")})),
			MakeLoadout(TEXT("Heavy"), TEXT("Bulwark"), Strings({TEXT("grip")}), TEXT(""), TEXT("frag"), TEXT(""), {}),
			MakeLoadout(TEXT("Knife Only"), TEXT(""), {}, TEXT(""), TEXT(""), TEXT(""), Strings({TEXT("marathon")})),
			MakeLoadout(TEXT("Gärtner \"7\""), TEXT("unknown gun"), Strings({TEXT("nothing"), TEXT("")}), TEXT("magnum"), TEXT(""), TEXT("flash"), {}),
		};
		for (const FQIRNLoadout& Loadout : Loadouts)
		{
			const FString Text = WriteCondensed(Loadout.ToJson());
			const TSharedPtr<FJsonObject> Parsed = ParseObject(Text);
			// Stops here when the text does not parse, since a null object would read as a default
			// loadout and blur the cause.
			ASSERT_TRUE(Parsed.IsValid()) << Utf8(Text);
			EXPECT_EQ(Describe(QIRNRules::ParseLoadout(Parsed)), Describe(Loadout)) << Utf8(Text);
		}
	}

	TEST(LoadoutJson, ReadsAnySubsetOfTheKeysOfTheirOwnTypes)
	{
		// What remains when no key is usable; only the secondary is not empty.
		const FLoadoutText Default{"", "", "sidearm", "", "", {}, {}};
		const struct
		{
			const char* Json;
			FLoadoutText Expected;
		} Rows[] = {
			{"{}", Default},
			{R"({"primary": null, "secondary": null, "att": null})", Default},
			{R"({"primary": "warden", "secondary": ""})", {"", "warden", "", "", "", {}, {}}},
			{R"({"PERKS": ["hardline"], "Name": "Night Guard", "lethal": "frag"})", {"Night Guard", "", "sidearm", "frag", "", {}, {"hardline"}}},
			{R"({"name": 5, "primary": ["warden"], "secondary": false, "tactical": {}, "att": "grip", "perks": [1, "quickhands", null, {}]})",
				{"", "", "sidearm", "", "", {}, {"quickhands"}}},
		};
		// A value of the wrong type counts as a missing key and leaves the others alone. In the
		// last row "secondary": false keeps "sidearm", the text "grip" gives no attachments, and
		// only "quickhands" survives from the four perks.
		for (const auto& Row : Rows)
		{
			EXPECT_EQ(Describe(QIRNRules::ParseLoadout(ParseObjectUtf8(Row.Json))), Row.Expected) << Row.Json;
		}
		EXPECT_EQ(Describe(QIRNRules::ParseLoadout(nullptr)), Default);
	}

	using DefaultClassesTest = FRulesFileTest;

	TEST_F(DefaultClassesTest, ElementsThatAreNoObjectsAreDefaultClasses)
	{
		// The two lists treat foreign elements differently. In the classes, 5 and null hold their
		// place as default loadouts, so "Heavy" stays at index 3. In the streaks, 3 and null are
		// dropped and the later names move up.
		const FQIRNRulesData Rules = LoadRules(R"({"defaultClasses": [{"name": "Night Guard", "primary": "warden", "perks": ["hardline"]}, 5, null, {"name": "Heavy", "secondary": ""}],
			"defaultStreaks": ["sweep", 3, null, "drone", "Nightstrike"]})");
		const TArray<FQIRNLoadout> Classes = QIRNRules::GetDefaultClasses(Rules);
		// Fatal, because the lines below index up to 3.
		ASSERT_EQ(Classes.Num(), 4);
		// The extra parentheses keep the commas inside the braces from splitting the macro
		// arguments.
		EXPECT_EQ(Describe(Classes[0]), (FLoadoutText{"Night Guard", "warden", "sidearm", "", "", {}, {"hardline"}}));
		EXPECT_EQ(Describe(Classes[1]), Describe(FQIRNLoadout()));
		EXPECT_EQ(Describe(Classes[2]), Describe(FQIRNLoadout()));
		EXPECT_EQ(Describe(Classes[3]), (FLoadoutText{"Heavy", "", "", "", "", {}, {}}));
		EXPECT_EQ(Texts(QIRNRules::GetDefaultStreaks(Rules)), (std::vector<std::string>{"sweep", "drone", "Nightstrike"}));
	}
}
