/*
 * Checks the engine's string class, its C-string and character helpers, and the UTF-8/UTF-16
 * converters, using Google Test. Most tests build a local table of inputs with expected results,
 * loop over it and push each row through several overloads or variants that must agree. Results
 * are mostly turned into UTF-8 std::string before comparison, so a fault in the converters can
 * show up as failures across the string tests too; the conversion tests at the end check that
 * layer on its own. The tests share no state, so they can run alone or in any order.
 */
#include "Containers/StringConv.h"
#include "Containers/UnrealString.h"
#include "Misc/CString.h"
#include "Misc/Char.h"
#include "StdStringConversion.h"
#include "TestPrinting.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <string>
#include <unordered_map>
#include <vector>

namespace
{
	// Converts a whole array so that it can be compared with a std::vector of expected strings in
	// one check.
	std::vector<std::string> Utf8(const TArray<FString>& Items)
	{
		std::vector<std::string> Result;
		for (const FString& Item : Items)
		{
			// The leading :: names the single-string overload outside this namespace, which this
			// function's own name would otherwise hide from ordinary lookup.
			Result.push_back(::Utf8(Item));
		}
		return Result;
	}

	// Adapts GetTypeHash to the hasher std::unordered_map calls. The map still compares keys with
	// operator==, so the two must agree: keys that compare equal have to hash equal, or lookups
	// miss entries.
	struct FStringKeyHash
	{
		size_t operator()(const FString& S) const { return GetTypeHash(S); }
	};
}

TEST(FStringTest, EqualityAndHashIgnoreAsciiCaseOnly)
{
	struct FCase
	{
		const TCHAR* A;
		const TCHAR* B;
		// Also the expected result of plain == and !=, which ignore ASCII case; an exact match has
		// to be asked for with Equals and CaseSensitive.
		bool bEqualIgnoringCase;
		bool bEqualExactly;
	};
	const FCase Cases[] = {
		{TEXT("Player"), TEXT("player"), true, false},
		{TEXT("PLAYER_1"), TEXT("player_1"), true, false},
		{TEXT("Player"), TEXT("Player"), true, true},
		{TEXT(""), TEXT(""), true, true},
		{TEXT("Player"), TEXT("Players"), false, false},
		{TEXT("a"), TEXT(""), false, false},
		{TEXT("[a]"), TEXT("{a}"), false, false}, // '[' and '{' differ by the case bit but are not letters
		{TEXT("\u00e9t\u00e9"), TEXT("\u00c9T\u00c9"), false, false}, // non-ASCII letters keep their case
	};
	for (const FCase& Case : Cases)
	{
		const FString A(Case.A);
		const FString B(Case.B);
		SCOPED_TRACE(Utf8(A) + " vs " + Utf8(B));
		EXPECT_EQ(A == B, Case.bEqualIgnoringCase);
		EXPECT_EQ(A != B, !Case.bEqualIgnoringCase);
		// A raw literal on either side of == must give the same answer as two FString operands.
		EXPECT_EQ(A == Case.B, Case.bEqualIgnoringCase);
		EXPECT_EQ(Case.A == B, Case.bEqualIgnoringCase);
		EXPECT_EQ(A.Equals(B, ESearchCase::CaseSensitive), Case.bEqualExactly);
		EXPECT_EQ(A.Compare(B, ESearchCase::IgnoreCase) == 0, Case.bEqualIgnoringCase);
		// Hashes are compared only for equal pairs, because unequal strings are allowed to
		// collide.
		if (Case.bEqualIgnoringCase)
		{
			EXPECT_EQ(GetTypeHash(A), GetTypeHash(B));
		}
	}
	// No hash promises this for every pair; this one pair guards against a hash that ignores the
	// last character or the length.
	EXPECT_NE(GetTypeHash(FString(TEXT("Player"))), GetTypeHash(FString(TEXT("Players"))));
}

TEST(FStringTest, KeysOfAHashMapIgnoreCase)
{
	std::unordered_map<FString, int32, FStringKeyHash> Map;
	Map[FString(TEXT("MasterVolume"))] = 1;
	// Finds the entry made by the line above and overwrites its value, but the map keeps the key
	// it first stored. So the value becomes 2 while the key still reads "MasterVolume", and two
	// entries remain after "MusicVolume" is added.
	Map[FString(TEXT("MASTERVOLUME"))] = 2;
	Map[FString(TEXT("MusicVolume"))] = 3;
	EXPECT_EQ(Map.size(), 2u);
	EXPECT_EQ(Map[FString(TEXT("mastervolume"))], 2);
	EXPECT_EQ(Utf8(Map.find(FString(TEXT("mastervolume")))->first), "MasterVolume");
}

TEST(FStringTest, CompareOrdersWithAndWithoutCase)
{
	struct FCase
	{
		const TCHAR* A;
		const TCHAR* B;
		int32 SignSensitive;
		// Also decides operator<, which ignores case just as == does. "ABC" against "abc" is -1 by
		// code unit (65 < 97) but 0 here, so neither string is less than the other.
		int32 SignIgnoring;
	};
	const FCase Cases[] = {
		{TEXT("abc"), TEXT("abd"), -1, -1},
		{TEXT("abc"), TEXT("ab"), 1, 1},
		{TEXT("ABC"), TEXT("abc"), -1, 0},
		{TEXT("b"), TEXT("A"), 1, 1},
		{TEXT(""), TEXT("a"), -1, -1},
	};
	// Reduces a result to -1, 0 or 1, since only the sign of Compare is relied on and its size may
	// vary.
	auto Sign = [](int32 Value) { return Value < 0 ? -1 : (Value > 0 ? 1 : 0); };
	for (const FCase& Case : Cases)
	{
		const FString A(Case.A);
		const FString B(Case.B);
		SCOPED_TRACE(Utf8(A) + " vs " + Utf8(B));
		// Compare without a second argument is case-sensitive, unlike the operators, so swapping
		// one for the other changes results.
		EXPECT_EQ(Sign(A.Compare(B)), Case.SignSensitive);
		EXPECT_EQ(Sign(A.Compare(B, ESearchCase::IgnoreCase)), Case.SignIgnoring);
		EXPECT_EQ(A < B, Case.SignIgnoring < 0);
	}
}

TEST(FStringTest, ConstructionAndAccess)
{
	const FString Empty;
	// Stops the test on failure, because the next line reads through this pointer. An empty string
	// must still give a readable, zero-terminated buffer.
	ASSERT_NE(*Empty, nullptr);
	EXPECT_EQ((*Empty)[0], 0);
	EXPECT_TRUE(Empty.IsEmpty());
	// The casts choose between the wide and the narrow constructor; both must take null as empty
	// text.
	EXPECT_EQ(FString(static_cast<const TCHAR*>(nullptr)).Len(), 0);
	EXPECT_EQ(FString(static_cast<const ANSICHAR*>(nullptr)).Len(), 0);

	// Len counts UTF-16 code units: the clef takes two.
	const FString Clef(TEXT("a\U0001D11Eb"));
	EXPECT_EQ(Clef.Len(), 4);
	EXPECT_EQ(FString("caf\xc3\xa9").Len(), 4); // ANSI text is UTF-8
	// Five bytes give four units: C3 A9 decodes to the single unit 0xE9 at index 3.
	EXPECT_EQ(FString("caf\xc3\xa9")[3], TCHAR(0xE9));
	EXPECT_EQ(Utf8(FString(3, TEXT("abcdef"))), "abc");
	// The view ends before 'z' with no terminator there, so the constructor has to go by the
	// view's length and not scan for zero.
	EXPECT_EQ(Utf8(FString(std::u16string_view(u"xyz", 2))), "xy");

	FString Text(TEXT("abc"));
	Text[1] = 'X';
	EXPECT_EQ(Utf8(Text), "aXc");
	EXPECT_TRUE(Text.IsValidIndex(2));
	// An index equal to Len is already out of range, even though *Text is zero-terminated.
	EXPECT_FALSE(Text.IsValidIndex(3));
	EXPECT_FALSE(Text.IsValidIndex(-1));
	// Collects what range-for yields. If iteration ran on to the terminator, Seen would hold four
	// units and the comparison below would fail.
	std::u16string Seen;
	for (TCHAR Char : Text)
	{
		Seen.push_back(Char);
	}
	EXPECT_TRUE(Seen == u"aXc");

	Text.Reset(64);
	EXPECT_TRUE(Text.IsEmpty());
	// Appending right after Reset shows that the emptied string is still usable.
	Text += TEXT("x");
	Text.Empty();
	EXPECT_EQ(Text.Len(), 0);
	EXPECT_STREQ(TCHAR_TO_UTF8(*Text), "");
}

TEST(FStringTest, AppendingAndConcatenation)
{
	FString Text(TEXT("Score"));
	Text += TEXT(": ");
	Text += FString(TEXT("12"));
	Text += TCHAR('!');
	// AppendChar hands back the string, so calls chain. The count of 1 takes just 'a' from "ab".
	Text.AppendChar('?').Append(TEXT("ab"), 1);
	EXPECT_EQ(Utf8(Text), "Score: 12!?a");
	// Source and destination are one buffer that grows during the call. The 12 characters present
	// at the start must be added once, giving 24, even if the buffer moves.
	Text += Text; // appending itself
	EXPECT_EQ(Utf8(Text), "Score: 12!?aScore: 12!?a");

	EXPECT_EQ(Utf8(FString(TEXT("a")) + TEXT("b") + FString(TEXT("c")) + TCHAR('d')), "abcd");
	EXPECT_EQ(Utf8(TEXT("x") + FString(TEXT("y"))), "xy");
	EXPECT_EQ(Utf8(FString::Chr('Q')), "Q");
	EXPECT_EQ(Utf8(FString::FromInt(-42)), "-42");

	TArray<FString> Parts;
	EXPECT_EQ(Utf8(FString::Join(Parts, TEXT(", "))), "");
	Parts.Add(TEXT("a"));
	EXPECT_EQ(Utf8(FString::Join(Parts, TEXT(", "))), "a");
	Parts.Add(TEXT("b"));
	Parts.Add(TEXT(""));
	// Separators go between items whether or not an item is empty: three items get two separators,
	// so the empty last one leaves a trailing ", ".
	EXPECT_EQ(Utf8(FString::Join(Parts, TEXT(", "))), "a, b, ");
}

TEST(FStringTest, PathJoinUsesOneSlash)
{
	struct FCase
	{
		const TCHAR* A;
		const TCHAR* B;
		const char* Expected;
	};
	// Slashes that meet at the join collapse to one, however many the right side starts with. An
	// empty left side adds no slash, so "QIRN" stays relative, while an empty right side still
	// leaves "Content/".
	const FCase Cases[] = {
		{TEXT("Content"), TEXT("QIRN"), "Content/QIRN"},
		{TEXT("Content/"), TEXT("QIRN"), "Content/QIRN"},
		{TEXT("Content"), TEXT("/QIRN"), "Content/QIRN"},
		{TEXT("Content/"), TEXT("//QIRN"), "Content/QIRN"},
		{TEXT(""), TEXT("QIRN"), "QIRN"},
		{TEXT("Content"), TEXT(""), "Content/"},
		{TEXT("/"), TEXT("etc"), "/etc"},
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_EQ(Utf8(FString(Case.A) / Case.B), Case.Expected);
		EXPECT_EQ(Utf8(FString(Case.A) / FString(Case.B)), Case.Expected);
	}
	FString Path(TEXT("Saved"));
	Path /= TEXT("Config");
	// An alias of Path, so the right operand of the next /= is the string being changed. Its old
	// text must be appended after the slash, not a half-changed version.
	const FString& Same = Path;
	Path /= Same;
	EXPECT_EQ(Utf8(Path), "Saved/Config/Saved/Config");
}

TEST(FStringTest, PrintfFormats)
{
	const int32 MinusOne = -1;
	// Needs more than 32 bits, so it shows that %ld prints a full 64-bit value here, whatever the
	// size of the platform's long.
	const int64 Big = 9000000000LL;
	// Beyond the int32 range: %d reads the same 32 bits as signed, 3000000000 - 4294967296 =
	// -1294967296. MinusOne goes the other way and prints as 4294967295 with %u.
	const uint32 Large = 3000000000u;
	// A scoped enum does not convert to an integer by itself, so Printf has to take its underlying
	// value; B prints as 1.
	enum class EMode : uint8 { A, B };
	const TCHAR* NullText = nullptr;
	struct FCase
	{
		FString Actual;
		const char* Expected;
	};
	// Conversions follow C printf where the arguments fit: ties round to even, so 2.5 gives "2"
	// and 3.5 gives "4", and a negative '*' width means left alignment, so -3 pads "1" to "1  ".
	// Arguments carry their types, so a mismatch prints nothing instead of misreading memory. A
	// mismatched argument is still used up: with 2.0 and 7, the first %d prints nothing and the
	// second prints 7. An integer given to %f counts as a mismatch and is not converted.
	const FCase Cases[] = {
		{FString::Printf(TEXT("%s%s.%s"), TEXT("/Game/"), TEXT("Gun"), TEXT("Gun_C")), "/Game/Gun.Gun_C"},
		{FString::Printf(TEXT("%s_%02d"), TEXT("Bot"), 7), "Bot_07"},
		{FString::Printf(TEXT("Guard%03d"), 42), "Guard042"},
		{FString::Printf(TEXT("%-16s|"), TEXT("Name")), "Name            |"},
		{FString::Printf(TEXT("%16s|"), TEXT("Name")), "            Name|"},
		{FString::Printf(TEXT("%5.1f"), 3.14159), "  3.1"},
		{FString::Printf(TEXT("%.0f"), 2.5f), "2"},
		{FString::Printf(TEXT("%.0f"), 3.5), "4"},
		{FString::Printf(TEXT("%f"), 1.5f), "1.500000"},
		{FString::Printf(TEXT("%.2f%%"), 99.556), "99.56%"},
		{FString::Printf(TEXT("%x"), 255), "ff"},
		{FString::Printf(TEXT("%X"), 0xBEEFu), "BEEF"},
		{FString::Printf(TEXT("%08x"), 0x1234), "00001234"},
		{FString::Printf(TEXT("%x"), MinusOne), "ffffffff"},
		{FString::Printf(TEXT("%u"), MinusOne), "4294967295"},
		{FString::Printf(TEXT("%d"), Large), "-1294967296"},
		{FString::Printf(TEXT("%lld|%llu|%ld|%lu|%hd|%i"), Big, uint64(Big), Big, 5ul, int16(-3), 9), "9000000000|9000000000|9000000000|5|-3|9"},
		{FString::Printf(TEXT("%+d % d %-4d|"), 5, 5, 5), "+5  5 5   |"},
		{FString::Printf(TEXT("%*d|%-*d|"), 4, 1, 4, 2), "   1|2   |"},
		{FString::Printf(TEXT("%*d|"), -3, 1), "1  |"},
		{FString::Printf(TEXT("%.*f"), 2, 1.0 / 3.0), "0.33"},
		{FString::Printf(TEXT("%e"), 12345.678), "1.234568e+04"},
		{FString::Printf(TEXT("%g|%g"), 0.0001, 100000.0), "0.0001|100000"},
		{FString::Printf(TEXT("%c%c%3c|%-3c|"), TCHAR('a'), 'b', TCHAR('c'), 100), "ab  c|d  |"},
		{FString::Printf(TEXT("%c"), TCHAR(0xE9)), "\xc3\xa9"},
		{FString::Printf(TEXT("100%%")), "100%"},
		{FString::Printf(TEXT("%.3s|%5s|%-5s|"), TEXT("abcdef"), TEXT("ab"), TEXT("ab")), "abc|   ab|ab   |"},
		{FString::Printf(TEXT("%s and %s"), "caf\xc3\xa9", TEXT("th\u00e9")), "caf\xc3\xa9 and th\xc3\xa9"},
		{FString::Printf(TEXT("[%s]"), NullText), "[(null)]"},
		{FString::Printf(TEXT("%d %d"), true, EMode::B), "1 1"},
		{FString::Printf(TEXT("%p"), nullptr), "(nil)"},
		{FString::Printf(TEXT("no args")), "no args"},
		// Mismatched or missing arguments print nothing for their conversion.
		{FString::Printf(TEXT("[%d]"), TEXT("text")), "[]"},
		{FString::Printf(TEXT("[%s]"), 5), "[]"},
		{FString::Printf(TEXT("[%f]"), 5), "[]"},
		{FString::Printf(TEXT("[%d][%d]"), 1), "[1][]"},
		{FString::Printf(TEXT("[%s]")), "[]"},
		{FString::Printf(TEXT("[%*d]"), 1.5, 3), "[]"},
		{FString::Printf(TEXT("[%d] [%d]"), 2.0, 7), "[] [7]"},
		{FString::Printf(TEXT("end%")), "end"},
		{FString::Printf(TEXT("%5")), ""},
		{FString::Printf(TEXT("[%k]"), 3), "[]"},
		{FString::Printf(nullptr), ""},
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_EQ(Utf8(Case.Actual), Case.Expected);
	}

	// A huge width is bounded rather than allocated.
	const FString Wide = FString::Printf(TEXT("%999999999999d"), 1);
	// Only a range is asked for here; the table below pins the limit at 65536. The width does not
	// fit in 32 bits, so it must be bounded before it is narrowed.
	EXPECT_GT(Wide.Len(), 1000);
	EXPECT_LE(Wide.Len(), 1 << 16);
	EXPECT_EQ(Wide[Wide.Len() - 1], '1');

	// The widest '*' widths, the lowest int64 and 2^63 among them, are bounded the same way.
	struct FWidthCase
	{
		FString Actual;
		// A negative '*' width left-aligns, so the digit comes first and the padding after it.
		bool bLeftAligned;
	};
	// The lowest int64 cannot be negated within int64, so turning it into a positive width needs
	// care; one above it can. The value 2^63 has the same bits as the lowest int64 and is read as
	// negative too, hence left-aligned. In the last row the 22 digits after '*' would overflow
	// int64, so the running width must be limited while digits are still being read.
	const FWidthCase Widths[] = {
		{FString::Printf(TEXT("%*d"), std::numeric_limits<int64>::min(), 1), true},
		{FString::Printf(TEXT("%*d"), uint64(1) << 63, 1), true},
		{FString::Printf(TEXT("%*d"), std::numeric_limits<int64>::min() + 1, 1), true},
		{FString::Printf(TEXT("%*d"), std::numeric_limits<int64>::max(), 1), false},
		// Digits after '*' go on from its value, and stay bounded after a negative precision.
		{FString::Printf(TEXT("%*5555555555555555555555d"), 3, 1), false},
	};
	for (const FWidthCase& Case : Widths)
	{
		// Must hold before the next lines index the string; an ASSERT leaves the test at once if
		// it does not.
		ASSERT_EQ(Case.Actual.Len(), 1 << 16);
		EXPECT_EQ(Case.Actual[Case.bLeftAligned ? 0 : Case.Actual.Len() - 1], '1');
		EXPECT_EQ(Case.Actual[Case.bLeftAligned ? Case.Actual.Len() - 1 : 0], ' ');
	}
	// The precision is capped like a width: 65536 digits with zeros in front of the 7, plus the
	// two brackets, make 65538 characters.
	const FString Precise = FString::Printf(TEXT("[%.*5555555555555555555555u]"), -1, 7u);
	ASSERT_EQ(Precise.Len(), (1 << 16) + 2);
	EXPECT_EQ(Utf8(Precise.Left(3)), "[00");
	EXPECT_EQ(Utf8(Precise.Right(3)), "07]");
}

TEST(FStringTest, AppendfAddsToTheEnd)
{
	FString Text(TEXT("HP="));
	// The second call must act on Text itself. If Appendf returned a copy, " ok" would be lost.
	Text.Appendf(TEXT("%d/%d"), 75, 100).Appendf(TEXT(" %s"), TEXT("ok"));
	EXPECT_EQ(Utf8(Text), "HP=75/100 ok");
}

TEST(FStringTest, Substrings)
{
	const FString Text(TEXT("Dornvale"));
	struct FCase
	{
		FString Actual;
		const char* Expected;
	};
	// Counts are clamped, not rejected. Left and Right say how much to keep, LeftChop how much to
	// drop from the end, and RightChop how much to drop from the front. Mid takes its end from the
	// start as given: Mid(-2, 4) ends at -2 + 4 = 2 and so yields "Do", not four characters.
	const FCase Cases[] = {
		{Text.Left(4), "Dorn"},
		{Text.Left(-1), ""},
		{Text.Left(99), "Dornvale"},
		{Text.Right(4), "vale"},
		{Text.Right(99), "Dornvale"},
		{Text.Right(-2), ""},
		{Text.LeftChop(4), "Dorn"},
		{Text.LeftChop(99), ""},
		{Text.RightChop(4), "vale"},
		{Text.RightChop(99), ""},
		{Text.RightChop(-1), "Dornvale"},
		{Text.Mid(2, 3), "rnv"},
		{Text.Mid(4), "vale"},
		{Text.Mid(6, 99), "le"},
		{Text.Mid(99, 2), ""},
		{Text.Mid(-2, 4), "Do"},
		{Text.Mid(2, -1), ""},
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_EQ(Utf8(Case.Actual), Case.Expected);
	}

	FString Inline(Text);
	// Each inline call works on what the one before left, so the order of these steps matters:
	// "Dornva", "ornva", "ornv", "nv", "v".
	Inline.LeftInline(6);
	EXPECT_EQ(Utf8(Inline), "Dornva");
	Inline.RightChopInline(1);
	EXPECT_EQ(Utf8(Inline), "ornva");
	Inline.LeftChopInline(1);
	EXPECT_EQ(Utf8(Inline), "ornv");
	Inline.RightInline(2);
	EXPECT_EQ(Utf8(Inline), "nv");
	// Asks for five characters where one is left; the count is cut to the end of the string.
	Inline.MidInline(1, 5);
	EXPECT_EQ(Utf8(Inline), "v");
}

TEST(FStringTest, FindWithCaseDirectionAndStart)
{
	struct FCase
	{
		const TCHAR* Text;
		const TCHAR* Sub;
		ESearchCase::Type SearchCase;
		ESearchDir::Type SearchDir;
		// INDEX_NONE searches the whole text. From the start, it is the first index tried. From
		// the end, it is an exclusive limit the match has to fit under: "ONE" fills 8 to 10 of
		// "one.two.ONE", so 11 finds it and 10 falls back to index 0.
		int32 Start;
		int32 Expected;
	};
	// Matches may overlap in a backward search: in "aaa" the last "aa" starts at 1. A start past
	// the end, or a search text longer than the text, finds nothing.
	const FCase Cases[] = {
		{TEXT("one.two.ONE"), TEXT("one"), ESearchCase::IgnoreCase, ESearchDir::FromStart, INDEX_NONE, 0},
		{TEXT("one.two.ONE"), TEXT("one"), ESearchCase::IgnoreCase, ESearchDir::FromEnd, INDEX_NONE, 8},
		{TEXT("one.two.ONE"), TEXT("ONE"), ESearchCase::CaseSensitive, ESearchDir::FromStart, INDEX_NONE, 8},
		{TEXT("one.two.ONE"), TEXT("one"), ESearchCase::CaseSensitive, ESearchDir::FromEnd, INDEX_NONE, 0},
		{TEXT("one.two.ONE"), TEXT("one"), ESearchCase::IgnoreCase, ESearchDir::FromStart, 1, 8},
		{TEXT("one.two.ONE"), TEXT("one"), ESearchCase::IgnoreCase, ESearchDir::FromEnd, 10, 0},
		{TEXT("one.two.ONE"), TEXT("one"), ESearchCase::IgnoreCase, ESearchDir::FromEnd, 11, 8},
		{TEXT("one.two.ONE"), TEXT("three"), ESearchCase::IgnoreCase, ESearchDir::FromStart, INDEX_NONE, INDEX_NONE},
		{TEXT("one.two.ONE"), TEXT("three"), ESearchCase::IgnoreCase, ESearchDir::FromEnd, INDEX_NONE, INDEX_NONE},
		{TEXT("one"), TEXT("one"), ESearchCase::IgnoreCase, ESearchDir::FromStart, 50, INDEX_NONE},
		{TEXT("ab"), TEXT("abc"), ESearchCase::IgnoreCase, ESearchDir::FromStart, INDEX_NONE, INDEX_NONE},
		{TEXT(""), TEXT("a"), ESearchCase::IgnoreCase, ESearchDir::FromEnd, INDEX_NONE, INDEX_NONE},
		{TEXT("aaa"), TEXT("aa"), ESearchCase::IgnoreCase, ESearchDir::FromEnd, INDEX_NONE, 1},
	};
	for (const FCase& Case : Cases)
	{
		const FString Text(Case.Text);
		SCOPED_TRACE(Utf8(Text) + " / " + Utf8(FString(Case.Sub)));
		EXPECT_EQ(Text.Find(Case.Sub, Case.SearchCase, Case.SearchDir, Case.Start), Case.Expected);
		// The FString overload must agree with the raw pointer overload above.
		EXPECT_EQ(Text.Find(FString(Case.Sub), Case.SearchCase, Case.SearchDir, Case.Start), Case.Expected);
	}
	EXPECT_EQ(FString(TEXT("abc")).Find(static_cast<const TCHAR*>(nullptr)), INDEX_NONE);

	const FString Text(TEXT("Hello World"));
	EXPECT_TRUE(Text.Contains(TEXT("WORLD")));
	EXPECT_FALSE(Text.Contains(TEXT("WORLD"), ESearchCase::CaseSensitive));
	EXPECT_TRUE(Text.Contains(FString(TEXT("lo w"))));
	int32 Index = 0;
	EXPECT_TRUE(Text.FindChar('o', Index));
	EXPECT_EQ(Index, 4);
	EXPECT_TRUE(Text.FindLastChar('o', Index));
	EXPECT_EQ(Index, 7);
	// A miss overwrites the output with INDEX_NONE instead of leaving the 7 from the search
	// before, so callers cannot keep an old index by accident.
	EXPECT_FALSE(Text.FindChar('z', Index));
	EXPECT_EQ(Index, INDEX_NONE);
	EXPECT_FALSE(Text.FindLastChar('z', Index));
	EXPECT_EQ(Index, INDEX_NONE);
}

TEST(FStringTest, StartsWithAndEndsWith)
{
	struct FCase
	{
		const TCHAR* Affix;
		ESearchCase::Type SearchCase;
		bool bStarts;
		bool bEnds;
	};
	const FString Text(TEXT("BP_ShooterNPC_C"));
	// The whole text counts as its own prefix and suffix, and an affix longer than the text never
	// matches. An empty affix matches neither end, unlike std::string_view::starts_with, which
	// accepts it.
	const FCase Cases[] = {
		{TEXT("bp_"), ESearchCase::IgnoreCase, true, false},
		{TEXT("bp_"), ESearchCase::CaseSensitive, false, false},
		{TEXT("_c"), ESearchCase::IgnoreCase, false, true},
		{TEXT("_C"), ESearchCase::CaseSensitive, false, true},
		{TEXT("BP_ShooterNPC_C"), ESearchCase::CaseSensitive, true, true},
		{TEXT("XBP_ShooterNPC_C"), ESearchCase::IgnoreCase, false, false},
		{TEXT(""), ESearchCase::IgnoreCase, false, false},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Utf8(FString(Case.Affix)));
		EXPECT_EQ(Text.StartsWith(Case.Affix, Case.SearchCase), Case.bStarts);
		EXPECT_EQ(Text.StartsWith(FString(Case.Affix), Case.SearchCase), Case.bStarts);
		EXPECT_EQ(Text.EndsWith(Case.Affix, Case.SearchCase), Case.bEnds);
		EXPECT_EQ(Text.EndsWith(FString(Case.Affix), Case.SearchCase), Case.bEnds);
	}
}

TEST(FStringTest, Split)
{
	struct FCase
	{
		const TCHAR* Text;
		const TCHAR* Separator;
		ESearchCase::Type SearchCase;
		ESearchDir::Type SearchDir;
		bool bFound;
		const char* Left;
		const char* Right;
	};
	// The separator goes into neither half, and just one occurrence is used: the first from the
	// start, the last from the end. The rest stay in the text, as in "Value=More".
	const FCase Cases[] = {
		{TEXT("Key=Value=More"), TEXT("="), ESearchCase::IgnoreCase, ESearchDir::FromStart, true, "Key", "Value=More"},
		{TEXT("Key=Value=More"), TEXT("="), ESearchCase::IgnoreCase, ESearchDir::FromEnd, true, "Key=Value", "More"},
		{TEXT("aXbxc"), TEXT("x"), ESearchCase::CaseSensitive, ESearchDir::FromStart, true, "aXb", "c"},
		{TEXT("aXbxc"), TEXT("x"), ESearchCase::IgnoreCase, ESearchDir::FromStart, true, "a", "bxc"},
		{TEXT("a::b"), TEXT("::"), ESearchCase::IgnoreCase, ESearchDir::FromStart, true, "a", "b"},
		{TEXT("=x"), TEXT("="), ESearchCase::IgnoreCase, ESearchDir::FromStart, true, "", "x"},
		{TEXT("NoSeparator"), TEXT("="), ESearchCase::IgnoreCase, ESearchDir::FromStart, false, "keep", "keep"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Utf8(FString(Case.Text)));
		// Known contents beforehand show that a failed split leaves both outputs untouched; the
		// "NoSeparator" row expects "keep" back.
		FString Left(TEXT("keep"));
		FString Right(TEXT("keep"));
		EXPECT_EQ(FString(Case.Text).Split(FString(Case.Separator), &Left, &Right, Case.SearchCase, Case.SearchDir), Case.bFound);
		EXPECT_EQ(Utf8(Left), Case.Left);
		EXPECT_EQ(Utf8(Right), Case.Right);
	}

	// Outputs may be null or the string itself.
	FString Text(TEXT("head.tail"));
	FString Tail;
	// A null output means that half is not wanted; the split still succeeds.
	EXPECT_TRUE(Text.Split(TEXT("."), nullptr, &Tail));
	EXPECT_EQ(Utf8(Tail), "tail");
	// The left half is written into the string being split, so the pieces have to be worked out
	// before the source is overwritten.
	EXPECT_TRUE(Text.Split(TEXT("."), &Text, nullptr));
	EXPECT_EQ(Utf8(Text), "head");
}

TEST(FStringTest, ParseIntoArray)
{
	struct FCase
	{
		const TCHAR* Text;
		const TCHAR* Delim;
		bool bCullEmpty;
		std::vector<std::string> Expected;
	};
	// Four commas in ",a,,b," make five pieces, three of them empty, and culling leaves two. Empty
	// text gives no pieces even without culling, and an empty delimiter gives the whole text as
	// one piece. The delimiter is matched with case: 'x' does not split at 'X'.
	const FCase Cases[] = {
		{TEXT("a,b,c"), TEXT(","), true, {"a", "b", "c"}},
		{TEXT(",a,,b,"), TEXT(","), true, {"a", "b"}},
		{TEXT(",a,,b,"), TEXT(","), false, {"", "a", "", "b", ""}},
		{TEXT("a::b::"), TEXT("::"), true, {"a", "b"}},
		{TEXT("aXbxc"), TEXT("x"), true, {"aXb", "c"}},
		{TEXT("single"), TEXT(","), true, {"single"}},
		{TEXT(",,,"), TEXT(","), true, {}},
		{TEXT(""), TEXT(","), false, {}},
		{TEXT("whole"), TEXT(""), true, {"whole"}},
		{TEXT("one two  three"), TEXT(" "), true, {"one", "two", "three"}},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Utf8(FString(Case.Text)));
		TArray<FString> Out;
		// The call must replace the array's contents. If it appended, this entry would spoil both
		// the count and the comparison.
		Out.Add(TEXT("stale"));
		EXPECT_EQ(FString(Case.Text).ParseIntoArray(Out, Case.Delim, Case.bCullEmpty), static_cast<int32>(Case.Expected.size()));
		EXPECT_EQ(Utf8(Out), Case.Expected);
	}
}

TEST(FStringTest, Replace)
{
	struct FCase
	{
		const TCHAR* Text;
		const TCHAR* From;
		const TCHAR* To;
		ESearchCase::Type SearchCase;
		const char* Expected;
		int32 Count;
	};
	// The search goes on after the inserted text and never rescans it. "aaaa" with "aa" to "a"
	// matches at 0 and 2 and gives "aa", not "a"; for the same reason "b" to "bbb" ends after one
	// replacement. An empty search text matches nothing.
	const FCase Cases[] = {
		{TEXT("a-b-c"), TEXT("-"), TEXT("+"), ESearchCase::IgnoreCase, "a+b+c", 2},
		{TEXT("Cat cat CAT"), TEXT("cat"), TEXT("dog"), ESearchCase::IgnoreCase, "dog dog dog", 3},
		{TEXT("Cat cat CAT"), TEXT("cat"), TEXT("dog"), ESearchCase::CaseSensitive, "Cat dog CAT", 1},
		{TEXT("aaaa"), TEXT("aa"), TEXT("a"), ESearchCase::IgnoreCase, "aa", 2},
		{TEXT("abc"), TEXT("b"), TEXT(""), ESearchCase::IgnoreCase, "ac", 1},
		{TEXT("abc"), TEXT("b"), TEXT("bbb"), ESearchCase::IgnoreCase, "abbbc", 1},
		{TEXT("abc"), TEXT(""), TEXT("x"), ESearchCase::IgnoreCase, "abc", 0},
		{TEXT("abc"), TEXT("z"), TEXT("x"), ESearchCase::IgnoreCase, "abc", 0},
		{TEXT(""), TEXT("a"), TEXT("x"), ESearchCase::IgnoreCase, "", 0},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Utf8(FString(Case.Text)));
		const FString Text(Case.Text);
		EXPECT_EQ(Utf8(Text.Replace(Case.From, Case.To, Case.SearchCase)), Case.Expected);
		// Starts from the same text, so the in-place version must reach the result Replace
		// returned, and also report how many matches it changed.
		FString Inline(Text);
		EXPECT_EQ(Inline.ReplaceInline(Case.From, Case.To, Case.SearchCase), Case.Count);
		EXPECT_EQ(Utf8(Inline), Case.Expected);
	}

	// The search text may come from the string being changed.
	FString Self(TEXT("xyx"));
	// The temporary from Left(1) lives until the full expression ends, so the pointer stays valid
	// while Self is rewritten and grows from 3 to 5 characters.
	EXPECT_EQ(Self.ReplaceInline(*Self.Left(1), TEXT("--")), 2);
	EXPECT_EQ(Utf8(Self), "--y--");
}

TEST(FStringTest, Trim)
{
	struct FCase
	{
		const TCHAR* Text;
		const char* Start;
		const char* End;
		const char* Both;
	};
	// Unicode spaces are trimmed as well: U+00A0 and U+3000 in front and U+2003 behind. Spaces
	// between words stay.
	const FCase Cases[] = {
		{TEXT("  a b  "), "a b  ", "  a b", "a b"},
		{TEXT("\t\r\n a \n"), "a \n", "\t\r\n a", "a"},
		{TEXT("\u00a0\u3000x\u2003"), "x\xe2\x80\x83", "\xc2\xa0\xe3\x80\x80x", "x"},
		{TEXT("   "), "", "", ""},
		{TEXT(""), "", "", ""},
		{TEXT("none"), "none", "none", "none"},
	};
	for (const FCase& Case : Cases)
	{
		const FString Text(Case.Text);
		EXPECT_EQ(Utf8(Text.TrimStart()), Case.Start);
		EXPECT_EQ(Utf8(Text.TrimEnd()), Case.End);
		EXPECT_EQ(Utf8(Text.TrimStartAndEnd()), Case.Both);
		// Three copies, because each inline call changes its string.
		FString Start(Text), End(Text), Both(Text);
		Start.TrimStartInline();
		End.TrimEndInline();
		Both.TrimStartAndEndInline();
		EXPECT_EQ(Utf8(Start), Case.Start);
		EXPECT_EQ(Utf8(End), Case.End);
		EXPECT_EQ(Utf8(Both), Case.Both);
	}
}

TEST(FStringTest, CaseMappingChangesAsciiLettersOnly)
{
	const FString Text(TEXT("Stra\u00dfe \u00e9\u00c9 a1_z[{"));
	// The literal is split because a hex escape takes in every hex digit that follows, and 'E'
	// would become part of \x9f. The non-ASCII letters come through unchanged.
	EXPECT_EQ(Utf8(Text.ToUpper()), "STRA\xc3\x9f" "E \xc3\xa9\xc3\x89 A1_Z[{");
	EXPECT_EQ(Utf8(Text.ToLower()), "stra\xc3\x9f" "e \xc3\xa9\xc3\x89 a1_z[{");
	FString Inline(Text);
	Inline.ToUpperInline();
	EXPECT_EQ(Utf8(Inline), Utf8(Text.ToUpper()));
	// Starts from the upper-cased text and still matches lowering the original, since only ASCII
	// letters were changed and each has one counterpart.
	Inline.ToLowerInline();
	EXPECT_EQ(Utf8(Inline), Utf8(Text.ToLower()));
	EXPECT_EQ(FChar::ToUpper(TCHAR(0xE9)), TCHAR(0xE9));
}

TEST(FStringTest, PadAndReverse)
{
	const FString Text(TEXT("ab"));
	EXPECT_EQ(Utf8(Text.LeftPad(5)), "   ab");
	EXPECT_EQ(Utf8(Text.RightPad(5)), "ab   ");
	// Padding never shortens: a target below the current length, even a negative one, leaves the
	// text as it is.
	EXPECT_EQ(Utf8(Text.LeftPad(1)), "ab");
	EXPECT_EQ(Utf8(Text.RightPad(-3)), "ab");
	EXPECT_EQ(Utf8(FString(TEXT("abc")).Reverse()), "cba");
	FString Inline(TEXT("xyz"));
	Inline.ReverseString();
	EXPECT_EQ(Utf8(Inline), "zyx");
}

TEST(FStringTest, SanitizeFloat)
{
	struct FCase
	{
		double Value;
		// The fewest digits kept after the point. Trailing zeros are cut down to this number, or
		// added to reach it.
		int32 MinDigits;
		const char* Expected;
	};
	// Values are rounded to six decimals before the zeros go, so 0.1f, slightly above 0.1 as a
	// double, still prints "0.1". Anything that rounds to zero loses its minus sign, as -0.0000001
	// does. A minimum of 0 drops the point too, 8 pads past the six decimals, and 1e20 is written
	// out without an exponent.
	const FCase Cases[] = {
		{1.0, 1, "1.0"},
		{0.5, 1, "0.5"},
		{-2.25, 1, "-2.25"},
		{100.0, 1, "100.0"},
		{0.1f, 1, "0.1"},
		{1.0 / 3.0, 1, "0.333333"},
		{0.0, 1, "0.0"},
		{-0.0, 1, "0.0"},
		{-0.0000001, 1, "0.0"},
		{2.0, 0, "2"},
		{2.5, 0, "2.5"},
		{2.5, 3, "2.500"},
		{2.0, 8, "2.00000000"},
		{1e20, 1, "100000000000000000000.0"},
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_EQ(Utf8(FString::SanitizeFloat(Case.Value, Case.MinDigits)), Case.Expected) << Case.Value;
	}
	EXPECT_EQ(Utf8(FString::SanitizeFloat(3.0)), "3.0");
	// Infinity gets no ".0" added.
	EXPECT_EQ(Utf8(FString::SanitizeFloat(INFINITY)), "inf");
}

TEST(FStringTest, IsNumeric)
{
	struct FCase
	{
		const TCHAR* Text;
		bool bNumeric;
	};
	// Accepts one optional sign, at most one point and at least one digit on either side of it.
	// Exponents, hex prefixes, surrounding spaces and digits of other scripts are refused, so this
	// is stricter than the number readers tested below, which skip leading spaces and stop at the
	// first bad character.
	const FCase Cases[] = {
		{TEXT("0"), true},     {TEXT("123"), true},    {TEXT("-12"), true},  {TEXT("+7"), true},
		{TEXT("1.5"), true},   {TEXT(".5"), true},     {TEXT("5."), true},   {TEXT("-0.25"), true},
		{TEXT(""), false},     {TEXT("-"), false},     {TEXT("."), false},   {TEXT("1.2.3"), false},
		{TEXT("1e5"), false},  {TEXT(" 1"), false},    {TEXT("1 "), false},  {TEXT("--1"), false},
		{TEXT("0x10"), false}, {TEXT("\u0663"), false},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Utf8(FString(Case.Text)));
		EXPECT_EQ(FString(Case.Text).IsNumeric(), Case.bNumeric);
		EXPECT_EQ(FCString::IsNumeric(Case.Text), Case.bNumeric);
	}
	EXPECT_FALSE(FCString::IsNumeric(static_cast<const TCHAR*>(nullptr)));
}

TEST(FCStringTest, NumberParsing)
{
	struct FCase
	{
		const TCHAR* Text;
		int32 Int;
		int64 Int64;
		double Double;
	};
	// Reading skips leading spaces and stops at the first character that does not fit, giving 0 if
	// nothing was read. "1e3" is 1 to the integer readers but 1000 to the floating ones. Values
	// outside int32 stick at its limits instead of wrapping, as both 9000000000 rows show.
	const FCase Cases[] = {
		{TEXT("42"), 42, 42, 42.0},
		{TEXT("  -17xyz"), -17, -17, -17.0},
		{TEXT("+3.75"), 3, 3, 3.75},
		{TEXT("1e3"), 1, 1, 1000.0},
		{TEXT(".5"), 0, 0, 0.5},
		{TEXT("abc"), 0, 0, 0.0},
		{TEXT(""), 0, 0, 0.0},
		{TEXT("9000000000"), 2147483647, 9000000000LL, 9000000000.0},
		{TEXT("-9000000000"), -2147483647 - 1, -9000000000LL, -9000000000.0},
		{TEXT("12\u00e934"), 12, 12, 12.0},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Utf8(FString(Case.Text)));
		EXPECT_EQ(FCString::Atoi(Case.Text), Case.Int);
		EXPECT_EQ(FCString::Atoi64(Case.Text), Case.Int64);
		EXPECT_DOUBLE_EQ(FCString::Atod(Case.Text), Case.Double);
		EXPECT_FLOAT_EQ(FCString::Atof(Case.Text), static_cast<float>(Case.Double));
	}
	EXPECT_EQ(FCString::Atoi(static_cast<const TCHAR*>(nullptr)), 0);
	EXPECT_EQ(FCStringAnsi::Atoi("77"), 77);

	const TCHAR* Hex = TEXT("ff rest");
	TCHAR* End = nullptr;
	EXPECT_EQ(FCString::Strtoi(Hex, &End, 16), 255);
	// End points at the first character not read, here the space after "ff".
	EXPECT_EQ(End, Hex + 2);
	// The largest uint64, which a reader going through a signed 64-bit value could not return.
	EXPECT_EQ(FCString::Strtoui64(TEXT("18446744073709551615"), nullptr, 10), 18446744073709551615ull);
	// Base 0 takes the base from the prefix, so "0x1A" is 16 + 10 = 26.
	EXPECT_EQ(FCString::Strtoi(TEXT("0x1A"), nullptr, 0), 26);
	EXPECT_EQ(FCString::Strtoi(TEXT("12"), &End, 99), 0); // bad base: nothing read
}

TEST(FCStringTest, ComparisonAndSearch)
{
	EXPECT_EQ(FCString::Strlen(TEXT("abc")), 3);
	EXPECT_EQ(FCString::Strlen(static_cast<const TCHAR*>(nullptr)), 0);
	EXPECT_EQ(FCString::Strcmp(TEXT("abc"), TEXT("abc")), 0);
	EXPECT_LT(FCString::Strcmp(TEXT("ABC"), TEXT("abc")), 0);
	EXPECT_GT(FCString::Strcmp(TEXT("abcd"), TEXT("abc")), 0);
	// Null is accepted and sorts before non-empty text.
	EXPECT_LT(FCString::Strcmp(nullptr, TEXT("a")), 0);
	EXPECT_EQ(FCString::Stricmp(TEXT("ABC"), TEXT("abc")), 0);
	EXPECT_LT(FCString::Stricmp(TEXT("abc"), TEXT("ABD")), 0);
	EXPECT_GT(FCString::Strcmp(TEXT("\u00e9"), TEXT("z")), 0); // code units compare unsigned
	EXPECT_EQ(FCString::Strncmp(TEXT("abcX"), TEXT("abcY"), 3), 0);
	EXPECT_NE(FCString::Strncmp(TEXT("abcX"), TEXT("abcY"), 4), 0);
	EXPECT_EQ(FCString::Strnicmp(TEXT("ABCx"), TEXT("abcy"), 3), 0);
	// The limit exceeds both strings, so the comparison has to stop at the terminators and not
	// read on to ten characters.
	EXPECT_EQ(FCString::Strncmp(TEXT("ab"), TEXT("ab"), 10), 0);

	// Kept in one variable because the checks compare addresses, and two equal literals need not
	// share one.
	const TCHAR* Text = TEXT("Hello World");
	EXPECT_EQ(FCString::Strstr(Text, TEXT("World")), Text + 6);
	EXPECT_EQ(FCString::Strstr(Text, TEXT("world")), nullptr);
	EXPECT_EQ(FCString::Stristr(Text, TEXT("WORLD")), Text + 6);
	// An empty search text is found at the start here, whereas FString's StartsWith refuses an
	// empty prefix.
	EXPECT_EQ(FCString::Stristr(Text, TEXT("")), Text);
	// "World" matches up to the terminator, but a partial match at the end of the text must not
	// count.
	EXPECT_EQ(FCString::Stristr(Text, TEXT("Worlds")), nullptr);
	EXPECT_EQ(FCString::Strstr(static_cast<const TCHAR*>(nullptr), TEXT("a")), nullptr);
}

TEST(FCharTest, Classification)
{
	EXPECT_TRUE(FChar::IsAlpha('q') && FChar::IsAlpha('Q'));
	EXPECT_FALSE(FChar::IsAlpha('1') || FChar::IsAlpha('_'));
	EXPECT_TRUE(FChar::IsDigit('0') && FChar::IsDigit('9'));
	EXPECT_FALSE(FChar::IsDigit('a') || FChar::IsDigit(TCHAR(0x0663)));
	EXPECT_TRUE(FChar::IsAlnum('z') && FChar::IsAlnum('5'));
	EXPECT_FALSE(FChar::IsAlnum('-'));
	EXPECT_TRUE(FChar::IsUpper('A') && !FChar::IsUpper('a'));
	EXPECT_TRUE(FChar::IsLower('a') && !FChar::IsLower('A'));
	EXPECT_TRUE(FChar::IsPunct('!') && FChar::IsPunct('~') && FChar::IsPunct('['));
	EXPECT_FALSE(FChar::IsPunct('a') || FChar::IsPunct(' '));
	EXPECT_TRUE(FChar::IsWhitespace(' ') && FChar::IsWhitespace('\t') && FChar::IsWhitespace(TCHAR(0x3000)));
	// Zero is not whitespace, so a loop that skips whitespace halts at the terminator.
	EXPECT_FALSE(FChar::IsWhitespace('x') || FChar::IsWhitespace(0));
	// The same value is trimmed as a space in wide text, but as a narrow character it is just one
	// byte of a UTF-8 sequence.
	EXPECT_FALSE(FCharAnsi::IsWhitespace(static_cast<ANSICHAR>(0xA0)));
	EXPECT_EQ(FChar::ToLower('Z'), 'z');
	EXPECT_EQ(FChar::ToUpper('@'), '@');
}

// Letters of every script are letters; signs, spaces, surrogate halves and digits other than 0
// to 9 are not, and only 0 to 9 are digits.
TEST(FCharTest, WideLettersOfEveryScriptAndOnlyAsciiDigits)
{
	// The signs at 0xD7 and 0xF7 lie among the Latin letters around them, so a plain range test
	// over that block would wrongly accept them.
	const struct
	{
		uint32 Code;
		bool bAlpha;
		bool bDigit;
	} Rows[] = {
		{'a', true, false},
		{'Z', true, false},
		{'7', false, true},
		{'_', false, false},
		{' ', false, false},
		{'@', false, false},
		{0xC5, true, false},   // Å
		{0xE9, true, false},   // é
		{0xF6, true, false},   // ö
		{0xDF, true, false},   // ß
		{0x3A9, true, false},  // Ω
		{0x416, true, false},  // Ж
		{0x5D0, true, false},  // א
		{0x4E2D, true, false}, // 中
		{0xAC00, true, false}, // 가
		{0xD7, false, false},  // ×
		{0xF7, false, false},  // ÷
		{0xA0, false, false},  // no-break space
		{0x2028, false, false},
		{0x20AC, false, false}, // €
		{0xD83D, false, false}, // a high surrogate
		{0xFFFF, false, false},
	};
	for (const auto& Row : Rows)
	{
		// Codes are stored as 32-bit so they print as numbers on failure; all of them fit in one
		// 16-bit unit.
		const TCHAR C = static_cast<TCHAR>(Row.Code);
		EXPECT_EQ(FChar::IsAlpha(C), Row.bAlpha) << std::hex << Row.Code;
		EXPECT_EQ(FChar::IsDigit(C), Row.bDigit) << std::hex << Row.Code;
		EXPECT_EQ(FChar::IsAlnum(C), Row.bAlpha || Row.bDigit) << std::hex << Row.Code;
	}
	// Other scripts' digits are no digits: the number readers take 0 to 9 only.
	EXPECT_FALSE(FChar::IsDigit(TCHAR(0xFF11)));
}

// Narrow characters are ASCII: a byte beyond it is a piece of UTF-8, never a letter.
TEST(FCharTest, NarrowLettersAreAscii)
{
	EXPECT_TRUE(FCharAnsi::IsAlpha('q'));
	EXPECT_TRUE(FCharAnsi::IsAlnum('5'));
	// 0xC5 is a letter as a wide character in the table above but must not be one here. Where char
	// is signed, the cast makes these bytes negative, so the classifier must cope with negative
	// values.
	for (const unsigned char Byte : {0x80, 0xC3, 0xC5, 0xE4, 0xFF})
	{
		EXPECT_FALSE(FCharAnsi::IsAlpha(static_cast<ANSICHAR>(Byte))) << int(Byte);
		EXPECT_FALSE(FCharAnsi::IsAlnum(static_cast<ANSICHAR>(Byte))) << int(Byte);
	}
}

TEST(StringConvTest, RoundTripsBetweenUtf8AndTchar)
{
	struct FCase
	{
		const char* Utf8;
		std::u16string Utf16;
	};
	// U+10FFFF is the highest code point and takes a surrogate pair. U+FFFD as real input must
	// survive the trip like any other character, although it also serves as the error marker.
	const FCase Cases[] = {
		{"", u""},
		{"plain", u"plain"},
		{"caf\xc3\xa9", u"caf\u00e9"},
		{"\xe2\x82\xac" "5", u"\u20ac5"},
		{"\xf0\x9d\x84\x9e", u"\U0001D11E"},         // a surrogate pair
		{"a\xf0\x9f\x98\x80" "b", u"a\U0001F600b"},
		{"\xf4\x8f\xbf\xbf", u"\U0010FFFF"},
		{"\xef\xbf\xbd", u"\uFFFD"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Utf8);
		const FUTF8ToTCHAR Decoded(Case.Utf8);
		EXPECT_TRUE(std::u16string(Decoded.Get(), static_cast<size_t>(Decoded.Length())) == Case.Utf16);
		const FTCHARToUTF8 Encoded(Case.Utf16.c_str());
		EXPECT_EQ(std::string(Encoded.Get(), static_cast<size_t>(Encoded.Length())), Case.Utf8);
		// Both pointers are used inside the expression that creates them; keeping one past the
		// statement would risk pointing at a destroyed temporary.
		EXPECT_STREQ(TCHAR_TO_UTF8(UTF8_TO_TCHAR(Case.Utf8)), Case.Utf8);
		EXPECT_EQ(Utf8(FString(Case.Utf8)), Case.Utf8);
	}
}

TEST(StringConvTest, InvalidInputBecomesReplacementCharacters)
{
	struct FCase
	{
		// A std::string, so that the size travels with the bytes and a row can contain a zero.
		std::string Utf8;
		std::u16string Expected;
	};
	// One U+FFFD stands for each longest run that could still begin a valid character. F0 9F 98 is
	// such a run and gives one. In E0 80 AF, 80 may not follow E0, so each of the three bytes is
	// replaced separately. Decoding then resumes at the next byte, which keeps the 'x' after E2
	// 82.
	const FCase Cases[] = {
		{"\xff", u"\uFFFD"},
		{"a\xc3", u"a\uFFFD"},                                  // truncated at the end
		{"\xe2\x82x", u"\uFFFDx"},                              // truncated before ASCII
		{"\xc0\xaf", u"\uFFFD\uFFFD"},                          // overlong
		{"\xe0\x80\xaf", u"\uFFFD\uFFFD\uFFFD"},                // overlong three-byte form
		{"\xed\xa0\x80", u"\uFFFD\uFFFD\uFFFD"},                // an encoded surrogate
		{"\xf4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},      // past U+10FFFF
		{"\x80\xbf", u"\uFFFD\uFFFD"},                          // stray continuation bytes
		{"\xf0\x9f\x98", u"\uFFFD"},                            // one maximal invalid subpart
		{std::string("a\0b", 3), std::u16string(u"a\0b", 3)},   // embedded NUL with a length
	};
	for (const FCase& Case : Cases)
	{
		// The explicit length lets decoding go on past an embedded zero.
		const FUTF8ToTCHAR Decoded(Case.Utf8.data(), static_cast<int32>(Case.Utf8.size()));
		EXPECT_TRUE(std::u16string(Decoded.Get(), static_cast<size_t>(Decoded.Length())) == Case.Expected)
			<< "input of " << Case.Utf8.size() << " bytes, got " << Decoded.Length() << " units";
	}

	// Unpaired surrogates encode as U+FFFD.
	const std::u16string Lone[] = {std::u16string(1, u'\xD800'), std::u16string(1, u'\xDC00'), u"\xDC00\xD800"};
	// The third input has the low half before the high half. That order forms no pair, so each
	// half is replaced on its own, giving six bytes.
	const char* LoneExpected[] = {"\xef\xbf\xbd", "\xef\xbf\xbd", "\xef\xbf\xbd\xef\xbf\xbd"};
	for (int32 Index = 0; Index < 3; ++Index)
	{
		EXPECT_STREQ(FTCHARToUTF8(Lone[Index].c_str()).Get(), LoneExpected[Index]);
	}
	EXPECT_STREQ(FTCHARToUTF8(u"x\xD83D", 2).Get(), "x\xef\xbf\xbd"); // high surrogate cut off by the length

	EXPECT_STREQ(FTCHARToUTF8(nullptr).Get(), "");
	EXPECT_EQ(FUTF8ToTCHAR(nullptr).Length(), 0);
	// A negative length counts as no input, even though the pointer is valid.
	EXPECT_EQ(FUTF8ToTCHAR("abc", -4).Length(), 0);
}

TEST(StringConvTest, StringCastAndAnsiMacros)
{
	const auto ToUtf8 = StringCast<ANSICHAR>(TEXT("\u00e9t\u00e9"));
	EXPECT_STREQ(ToUtf8.Get(), "\xc3\xa9t\xc3\xa9");
	// Length counts units of the target type: three UTF-16 units become 2 + 1 + 2 = 5 bytes.
	EXPECT_EQ(ToUtf8.Length(), 5);
	const auto ToTchar = StringCast<TCHAR>("abcdef", 3);
	EXPECT_EQ(ToTchar.Length(), 3);
	// Built without a length, so this also needs a terminator right after the three converted
	// characters.
	EXPECT_TRUE(std::u16string(ToTchar.Get()) == u"abc");
	const TCHAR* Same = TEXT("same");
	// With equal source and target types nothing is copied and Get returns the caller's own
	// pointer, so the result is valid only as long as the source text.
	EXPECT_EQ(StringCast<TCHAR>(Same).Get(), Same);
	EXPECT_EQ(StringCast<TCHAR>(Same).Length(), 4);
	EXPECT_STREQ(TCHAR_TO_ANSI(TEXT("ansi")), "ansi");
	EXPECT_TRUE(std::u16string(ANSI_TO_TCHAR("ansi")) == u"ansi");
}
