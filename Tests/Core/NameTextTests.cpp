/*
 * Checks names, which ignore case and may carry a number, and texts, which wrap a display string
 * and compare exactly. Results are turned into UTF-8 strings before they are compared with plain
 * literals. The first spelling made of a name is the one printed from then on, for the whole
 * process, so the order in which spellings are made matters and a new test should use texts that
 * no other test has made.
 */
#include "Containers/StringConv.h"
#include "Internationalization/Text.h"
#include "StdStringConversion.h"
#include "UObject/NameTypes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
	// Made during static initialisation, before main and before any other name is used.
	const FName GStaticName(TEXT("StaticInitName"));
	// Objects in one source file are initialised in the order they are defined, so GStaticName has
	// already fixed the spelling and this upper-case form prints as "StaticInitName".
	const FString GStaticNameText = FName(TEXT("STATICINITNAME")).ToString();
}

TEST(FNameTest, MadeDuringStaticInitialisation)
{
	EXPECT_EQ(GStaticName, FName(TEXT("staticinitname")));
	EXPECT_EQ(Utf8(GStaticNameText), "StaticInitName");
}

TEST(FNameTest, KeepsTheFirstSpellingAndIgnoresCase)
{
	const FName First(TEXT("MulticastDeath_FirstSpelling"));
	const FName Second(TEXT("multicastdeath_firstspelling"));
	const FName Third(FString(TEXT("MULTICASTDEATH_FIRSTSPELLING")));
	const FName Ansi("MulticastDeath_FirstSpelling");
	// Covers a wide literal, an FString and a narrow literal. Equal names must also hash alike, or
	// hashed containers would miss them.
	for (const FName& Name : {Second, Third, Ansi})
	{
		EXPECT_EQ(Name, First);
		EXPECT_FALSE(Name != First);
		EXPECT_EQ(GetTypeHash(Name), GetTypeHash(First));
		EXPECT_EQ(Utf8(Name.ToString()), "MulticastDeath_FirstSpelling");
	}
	FString Out(TEXT("old"));
	// The old content has to be replaced, not appended to.
	Second.ToString(Out);
	EXPECT_EQ(Utf8(Out), "MulticastDeath_FirstSpelling");

	EXPECT_NE(First, FName(TEXT("MulticastDeath_FirstSpelling2")));
	EXPECT_NE(FName(TEXT("a_b")), FName(TEXT("a-b")));
	// The bytes c3 a9 are the UTF-8 form of U+00E9, the lower-case partner of U+00C9, so the two
	// differ only in the case of a letter outside ASCII.
	EXPECT_NE(FName("caf\xc3\xa9"), FName(TEXT("CAF\u00c9"))); // only ASCII letters fold
}

TEST(FNameTest, ComparesWithText)
{
	const FName Name(TEXT("QIRNPuppet"));
	EXPECT_TRUE(Name == TEXT("qirnpuppet"));
	EXPECT_TRUE(TEXT("QIRNPUPPET") == Name);
	EXPECT_TRUE(Name != TEXT("QIRNPuppets"));
	// Empty text stands for the none name in a comparison, so it differs from an ordinary name but
	// equals FName().
	EXPECT_FALSE(Name == TEXT(""));
	EXPECT_FALSE(Name == static_cast<const TCHAR*>(nullptr));
	EXPECT_TRUE(FName() == TEXT(""));
	EXPECT_TRUE(FName() == TEXT("none"));
}

TEST(FNameTest, None)
{
	struct FCase
	{
		FName Name;
		bool bNone;
	};
	// Empty, null and "None" in any case all give the none name; a single space or a longer word
	// that begins with it does not.
	const FCase Cases[] = {
		{FName(), true},
		{FName(NAME_None), true},
		{FName(TEXT("")), true},
		{FName(static_cast<const TCHAR*>(nullptr)), true},
		{FName(static_cast<const ANSICHAR*>(nullptr)), true},
		{FName(FString()), true},
		{FName(TEXT("None")), true},
		{FName(TEXT("NONE")), true},
		{FName(TEXT("Nonesuch")), false},
		{FName(TEXT(" ")), false},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Utf8(Case.Name.ToString()));
		EXPECT_EQ(Case.Name.IsNone(), Case.bNone);
		EXPECT_EQ(Case.Name == NAME_None, Case.bNone);
		EXPECT_EQ(NAME_None == Case.Name, Case.bNone);
	}
	EXPECT_EQ(Utf8(FName().ToString()), "None");
}

TEST(FNameTest, SortsAlphabeticallyIgnoringCase)
{
	// A case-sensitive sort would put "SORT_ALPHA2" first, because 'O' comes before 'o' in ASCII.
	// With case ignored, "Sort_Alpha" leads as the shorter prefix.
	std::vector<FName> Names = {FName(TEXT("Sort_charlie")), FName(TEXT("Sort_Alpha")), FName(TEXT("Sort_bravo")), FName(TEXT("SORT_ALPHA2"))};
	std::sort(Names.begin(), Names.end());
	std::vector<std::string> Sorted;
	for (const FName& Name : Names)
	{
		Sorted.push_back(Utf8(Name.ToString()));
	}
	EXPECT_EQ(Sorted, (std::vector<std::string>{"Sort_Alpha", "SORT_ALPHA2", "Sort_bravo", "Sort_charlie"}));
	// Names that differ only in case are equal, so neither may be less than the other; std::sort
	// needs such a strict order.
	EXPECT_FALSE(FName(TEXT("Sort_Alpha")).LexicalLess(FName(TEXT("sort_alpha"))));
}

// A trailing "_<number>" stays beside the table entry, so numbered names share their text's entry
// and its first spelling.
TEST(FNameTest, KeepsTheNumberOutsideTheText)
{
	struct FCase
	{
		const TCHAR* Text;
		const char* WithSeven; // the name with 7 in place of its number
	};
	// A suffix counts as a number only with text before the underscore, no leading zero and a
	// value up to 2147483646. Otherwise the whole text is the stem and the 7 is added after it:
	// "Numbered_12" becomes "Numbered_7", but "Numbered_007" becomes "Numbered_007_7". Just the
	// last suffix is split off, so "Numbered_1_2" becomes "Numbered_1_7".
	const FCase Cases[] = {
		{TEXT("Numbered_12"), "Numbered_7"},
		{TEXT("Numbered_0"), "Numbered_7"},
		{TEXT("Numbered_2147483646"), "Numbered_7"},
		{TEXT("Numbered_1_2"), "Numbered_1_7"},
		{TEXT("Numbered_007"), "Numbered_007_7"},
		{TEXT("Numbered_00"), "Numbered_00_7"},
		{TEXT("Numbered_2147483647"), "Numbered_2147483647_7"},
		{TEXT("Numbered_99999999999"), "Numbered_99999999999_7"},
		{TEXT("Numbered_"), "Numbered__7"},
		{TEXT("Numbered5"), "Numbered5_7"},
		{TEXT("_5"), "_5_7"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Utf8(Case.Text));
		const FName Name(Case.Text);
		const FName Seven(Name, 7);
		EXPECT_EQ(Utf8(Name.ToString()), Utf8(Case.Text));
		EXPECT_TRUE(Name == Case.Text);
		EXPECT_FALSE(Name.IsNone());
		EXPECT_EQ(Utf8(Seven.ToString()), Case.WithSeven);
		// A name read from text must match one built from a stem and a number, in both equality
		// and hash.
		EXPECT_EQ(FName(UTF8_TO_TCHAR(Case.WithSeven)), Seven);
		EXPECT_EQ(GetTypeHash(FName(UTF8_TO_TCHAR(Case.WithSeven))), GetTypeHash(Seven));
		EXPECT_NE(Seven, FName(Name, 8));
	}

	// Made before the upper-case form below, so that its spelling is the one "SHAREDSTEM_4" prints
	// with.
	const FName Stem(TEXT("SharedStem"));
	EXPECT_EQ(Utf8(FName(TEXT("SHAREDSTEM_4")).ToString()), "SharedStem_4");
	EXPECT_EQ(Utf8(FName(Stem, 31).ToString()), "SharedStem_31");
	EXPECT_NE(FName(TEXT("SharedStem_4")), FName(TEXT("SharedStem_5")));
	EXPECT_NE(FName(TEXT("SharedStem_4")), Stem);
	EXPECT_TRUE(FName(TEXT("SharedStem_4")) != TEXT("SharedStem"));
	// A number makes even the none text a real name.
	EXPECT_FALSE(FName(TEXT("None_0")).IsNone());
	EXPECT_EQ(Utf8(FName(TEXT("None_0")).ToString()), "None_0");
	// Numbers are ordered by value once the stems match: 9 comes before 10, although "10" sorts
	// before "9" as text.
	EXPECT_TRUE(FName(TEXT("Sort_9")) < FName(TEXT("sort_10")));
	EXPECT_FALSE(FName(TEXT("Sort_10")) < FName(TEXT("Sort_9")));
}

TEST(FTextTest, WrapsAString)
{
	const FText Empty;
	EXPECT_TRUE(Empty.IsEmpty());
	EXPECT_TRUE(FText::GetEmpty().IsEmpty());
	EXPECT_TRUE(FText::GetEmpty().EqualTo(Empty));
	EXPECT_EQ(Utf8(Empty.ToString()), "");

	const FText Text = FText::FromString(TEXT("Night Strike"));
	EXPECT_FALSE(Text.IsEmpty());
	EXPECT_EQ(Utf8(Text.ToString()), "Night Strike");
	EXPECT_TRUE(Text.EqualTo(FText::FromString(FString(TEXT("Night Strike")))));
	EXPECT_FALSE(Text.EqualTo(FText::FromString(TEXT("NIGHT STRIKE"))));
	EXPECT_TRUE(FText::FromString(FString()).IsEmpty());

	// Assigning to the copy must leave the text it was copied from unchanged.
	FText Copy = Text;
	Copy = FText::FromString(TEXT("changed"));
	EXPECT_EQ(Utf8(Text.ToString()), "Night Strike");

	const FName Name(TEXT("Text_FromName"));
	// The text takes the name's printed form, so the upper-case request yields the spelling that
	// Name set just above.
	EXPECT_EQ(Utf8(FText::FromName(FName(TEXT("TEXT_FROMNAME"))).ToString()), "Text_FromName");
	EXPECT_TRUE(FText::FromName(Name).EqualTo(FText::FromString(TEXT("Text_FromName"))));
	EXPECT_TRUE(FText::FromName(NAME_None).EqualTo(FText::FromString(TEXT("None"))));
}

TEST(FTextTest, LiteralMacros)
{
// LOCTEXT picks up this macro where it is expanded, so it is defined around the one use and
// removed straight after.
#define LOCTEXT_NAMESPACE "QIRNTests"
	EXPECT_EQ(Utf8(LOCTEXT("Key", "Play").ToString()), "Play");
#undef LOCTEXT_NAMESPACE
	EXPECT_EQ(Utf8(NSLOCTEXT("Menu", "Quit", "Quit Game").ToString()), "Quit Game");
	EXPECT_EQ(Utf8(INVTEXT("caf\u00e9").ToString()), "caf\xc3\xa9");
	EXPECT_TRUE(INVTEXT("").IsEmpty());
}

TEST(FTextTest, AsNumber)
{
	struct FCase
	{
		FText Text;
		const char* Expected;
	};
	// Digits are grouped in threes, and fractions are rounded to at most three places without
	// trailing zeros: 3.14159 gives "3.142" and 2.0f gives "2". A value that rounds to zero loses
	// its minus sign. The lowest int32 is written as a subtraction because 2147483648 does not fit
	// an int, so negating it would give a wider type.
	const FCase Cases[] = {
		{FText::AsNumber(0), "0"},
		{FText::AsNumber(999), "999"},
		{FText::AsNumber(1000), "1,000"},
		{FText::AsNumber(-1234567), "-1,234,567"},
		{FText::AsNumber(int64(9000000000)), "9,000,000,000"},
		{FText::AsNumber(2147483647), "2,147,483,647"},
		{FText::AsNumber(-2147483647 - 1), "-2,147,483,648"},
		{FText::AsNumber(1.5f), "1.5"},
		{FText::AsNumber(2.0f), "2"},
		{FText::AsNumber(3.14159), "3.142"},
		{FText::AsNumber(1234.5), "1,234.5"},
		{FText::AsNumber(-0.25), "-0.25"},
		{FText::AsNumber(-0.0001), "0"},
		{FText::AsNumber(100.0), "100"},
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_EQ(Utf8(Case.Text.ToString()), Case.Expected);
	}
}
