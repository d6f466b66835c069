/*
 * Checks the parsing of command lines and option strings: finding a key and reading its value as
 * text, a number, a bool or a name, spotting a bare switch, and splitting a line into tokens. Most
 * tests walk a table of cases and trace the input so that a failure names its row. Output
 * variables start with a value the row does not expect, which shows both that success writes them
 * and that failure leaves them alone.
 */
#include "Containers/StringConv.h"
#include "Misc/Parse.h"
#include "UObject/NameTypes.h"
#include "StdStringConversion.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace
{
	// Null in the Expected column means that no match is found, which differs from TEXT(""), a key
	// that is present with an empty value.
	const TCHAR* const Missing = nullptr;
}

TEST(ParseTest, ValueFindsTheMatchAndEndsTheValueAsTheEngineDoes)
{
	struct FCase
	{
		const TCHAR* Stream;
		const TCHAR* Match;
		bool bStopOnSeparator;
		const TCHAR* Expected;
	};
	// A key is skipped when a letter runs into it, as in "-MyQIRNUser=x", or when it lies inside
	// quotes, but an underscore before it is accepted; the first valid match wins. An unquoted
	// value ends at white space, and also at a comma or closing bracket if bStopOnSeparator is
	// set: "Mode=pvp,Map=x" gives "pvp" with it and "pvp,Map=x" without. A quoted value runs to
	// the closing quote, or to the end of the stream if there is none.
	const FCase Cases[] = {
		{TEXT("-QIRNSite=http://127.0.0.1:8080/ -Unpaced"), TEXT("QIRNSite="), true, TEXT("http://127.0.0.1:8080/")},
		{TEXT("-qirnsite=abc"), TEXT("QIRNSite="), true, TEXT("abc")},
		{TEXT("-QIRNName=\"Night Owl\" -X=1"), TEXT("QIRNName="), true, TEXT("Night Owl")},
		{TEXT("-QIRNName=\"a, b) c"), TEXT("QIRNName="), true, TEXT("a, b) c")},
		{TEXT("Mode=pvp,Map=L_QIRN_FPS"), TEXT("Mode="), true, TEXT("pvp")},
		{TEXT("Mode=pvp,Map=L_QIRN_FPS"), TEXT("Map="), true, TEXT("L_QIRN_FPS")},
		{TEXT("(Name=Bob)"), TEXT("Name="), true, TEXT("Bob")},
		{TEXT("Mode=pvp,Map=x"), TEXT("Mode="), false, TEXT("pvp,Map=x")},
		{TEXT("Name=a\tb"), TEXT("Name="), false, TEXT("a")},
		{TEXT("-QIRNPass= -QIRNUser=bob"), TEXT("QIRNPass="), true, TEXT("")},
		{TEXT("-QIRNPass="), TEXT("QIRNPass="), true, TEXT("")},
		{TEXT("-QIRNPass=\"\""), TEXT("QIRNPass="), true, TEXT("")},
		{TEXT("-MyQIRNUser=x -QIRNUser=y"), TEXT("QIRNUser="), true, TEXT("y")},
		{TEXT("-QIRNUser2=x -QIRNUser=y"), TEXT("QIRNUser="), true, TEXT("y")},
		{TEXT("-A_QIRNUser=x"), TEXT("QIRNUser="), true, TEXT("x")},
		{TEXT("-Title=\"QIRNUser=fake\" -QIRNUser=real"), TEXT("QIRNUser="), true, TEXT("real")},
		{TEXT("-QIRNUser=first -QIRNUser=second"), TEXT("QIRNUser="), true, TEXT("first")},
		{TEXT("-MyQIRNUser=x"), TEXT("QIRNUser="), true, Missing},
		{TEXT("-Title=\"QIRNUser=fake\""), TEXT("QIRNUser="), true, Missing},
		{TEXT(""), TEXT("QIRNUser="), true, Missing},
		{TEXT("-QIRNUser=x"), TEXT(""), true, Missing},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Utf8(Case.Stream) + " / " + Utf8(Case.Match));
		FString Value(TEXT("untouched"));
		const bool bFound = FParse::Value(Case.Stream, Case.Match, Value, Case.bStopOnSeparator);
		EXPECT_EQ(bFound, Case.Expected != Missing);
		EXPECT_EQ(Utf8(Value), Case.Expected ? Utf8(Case.Expected) : "untouched");
	}
	FString Value(TEXT("untouched"));
	EXPECT_FALSE(FParse::Value(nullptr, TEXT("A="), Value));
	EXPECT_EQ(Utf8(Value), "untouched");
}

TEST(ParseTest, ValueIntoABufferTruncates)
{
	// Filled with 'x' so that a missing terminator would show. Six elements hold five characters
	// and the terminator, so "abcdefgh" is cut to "abcde" and the call still succeeds.
	TCHAR Buffer[6] = {'x', 'x', 'x', 'x', 'x', 'x'};
	EXPECT_TRUE(FParse::Value(TEXT("-Key=abcdefgh"), TEXT("Key="), Buffer, 6));
	EXPECT_EQ(Utf8(Buffer), "abcde");
	EXPECT_TRUE(FParse::Value(TEXT("-Key=ab,cd"), TEXT("Key="), Buffer, 6));
	EXPECT_EQ(Utf8(Buffer), "ab");
	// A buffer of length zero has no room even for a terminator, so the call fails. Neither this
	// nor the missing key below may disturb the earlier "ab".
	EXPECT_FALSE(FParse::Value(TEXT("-Key=ab"), TEXT("Key="), Buffer, 0));
	EXPECT_FALSE(FParse::Value(TEXT("-Other=ab"), TEXT("Key="), Buffer, 6));
	EXPECT_EQ(Utf8(Buffer), "ab");
}

TEST(ParseTest, NumbersMustBeWholeAndInRange)
{
	struct FCase
	{
		const TCHAR* Text;
		bool bInt32;
		int32 Int32Value;
		bool bUInt32;
		bool bInt64;
		int64 Int64Value;
		bool bReal;
		double RealValue;
	};
	// The rows sit on the type limits: 2147483648 is one too many for int32 but fits uint32,
	// 4294967296 is one too many for uint32, and 9223372036854775808 is one too many for int64 yet
	// is still read as a double. Integers refuse "1e3" although its value is whole, and trailing
	// characters spoil the entire number, so "12abc" does not give 12.
	const FCase Cases[] = {
		{TEXT("120"), true, 120, true, true, 120, true, 120.0},
		{TEXT("+7"), true, 7, true, true, 7, true, 7.0},
		{TEXT("-5"), true, -5, false, true, -5, true, -5.0},
		{TEXT("0"), true, 0, true, true, 0, true, 0.0},
		{TEXT("2147483647"), true, INT32_MAX, true, true, INT32_MAX, true, 2147483647.0},
		{TEXT("2147483648"), false, 0, true, true, 2147483648LL, true, 2147483648.0},
		{TEXT("4294967296"), false, 0, false, true, 4294967296LL, true, 4294967296.0},
		{TEXT("-9223372036854775808"), false, 0, false, true, INT64_MIN, true, -9223372036854775808.0},
		{TEXT("9223372036854775808"), false, 0, false, false, 0, true, 9223372036854775808.0},
		{TEXT("2.5"), false, 0, false, false, 0, true, 2.5},
		{TEXT("1e3"), false, 0, false, false, 0, true, 1000.0},
		{TEXT("-0.125"), false, 0, false, false, 0, true, -0.125},
		{TEXT("12abc"), false, 0, false, false, 0, false, 0.0},
		{TEXT("abc"), false, 0, false, false, 0, false, 0.0},
		{TEXT("0x10"), false, 0, false, false, 0, false, 0.0},
		{TEXT("inf"), false, 0, false, false, 0, false, 0.0},
		{TEXT("nan"), false, 0, false, false, 0, false, 0.0},
		{TEXT("1e999"), false, 0, false, false, 0, false, 0.0},
		{TEXT("+-1"), false, 0, false, false, 0, false, 0.0},
		{TEXT(""), false, 0, false, false, 0, false, 0.0},
	};
	for (const FCase& Case : Cases)
	{
		// The switch after the number makes the parser cut the value at white space before judging
		// it; the empty row becomes "-Frames= -Other" and must not read on into the next word.
		const FString Stream = FString(TEXT("-Frames=")) + Case.Text + TEXT(" -Other");
		SCOPED_TRACE(Utf8(Stream));
		// No row expects 42, so finding it afterwards means the variable was not written.
		int32 Int32Value = 42;
		uint32 UInt32Value = 42;
		int64 Int64Value = 42;
		double DoubleValue = 42.0;
		float FloatValue = 42.0f;
		EXPECT_EQ(FParse::Value(*Stream, TEXT("Frames="), Int32Value), Case.bInt32);
		EXPECT_EQ(FParse::Value(*Stream, TEXT("Frames="), UInt32Value), Case.bUInt32);
		EXPECT_EQ(FParse::Value(*Stream, TEXT("Frames="), Int64Value), Case.bInt64);
		EXPECT_EQ(FParse::Value(*Stream, TEXT("Frames="), DoubleValue), Case.bReal);
		FParse::Value(*Stream, TEXT("Frames="), FloatValue);
		EXPECT_EQ(Int32Value, Case.bInt32 ? Case.Int32Value : 42);
		EXPECT_EQ(Int64Value, Case.bInt64 ? Case.Int64Value : 42);
		EXPECT_EQ(DoubleValue, Case.bReal ? Case.RealValue : 42.0);
		if (!Case.bUInt32)
		{
			EXPECT_EQ(UInt32Value, 42u);
		}
		if (!Case.bReal)
		{
			EXPECT_EQ(FloatValue, 42.0f);
		}
	}
	float Small = 0.0f;
	EXPECT_TRUE(FParse::Value(TEXT("Scale=0.1"), TEXT("Scale="), Small));
	// Exact equality is intended: the result has to be the same float as the literal 0.1f.
	EXPECT_EQ(Small, 0.1f);
	// 1e39 is finite as a double but above the largest float, about 3.4e38, so it must be refused
	// instead of becoming infinity.
	EXPECT_FALSE(FParse::Value(TEXT("Scale=1e39"), TEXT("Scale="), Small)) << "beyond float";
	// Hides the null pointer of the same name declared at the top; here it is a plain int that
	// must keep its 3.
	int32 Missing = 3;
	EXPECT_FALSE(FParse::Value(TEXT("-Other=1"), TEXT("Frames="), Missing));
	EXPECT_EQ(Missing, 3);
}

TEST(ParseTest, BoolAcceptsTheWordPairsIgnoringCase)
{
	struct FCase
	{
		const TCHAR* Text;
		bool bParses;
		bool bValue;
	};
	// The whole word has to match, so "truely" fails, and "2" is not taken as true merely for
	// being non-zero. Quotes around a word are allowed.
	const FCase Cases[] = {
		{TEXT("true"), true, true}, {TEXT("TRUE"), true, true}, {TEXT("yes"), true, true}, {TEXT("On"), true, true},
		{TEXT("1"), true, true}, {TEXT("false"), true, false}, {TEXT("No"), true, false}, {TEXT("OFF"), true, false},
		{TEXT("0"), true, false}, {TEXT("2"), false, false}, {TEXT("truely"), false, false}, {TEXT(""), false, false},
		{TEXT("\"yes\""), true, true},
	};
	for (const FCase& Case : Cases)
	{
		const FString Stream = FString(TEXT("-bFlag=")) + Case.Text;
		SCOPED_TRACE(Utf8(Stream));
		// Starting from the opposite value means a successful parse has to write its result. Rows
		// that do not parse hold false, so these start as true and must stay true.
		bool bFromBool = !Case.bValue;
		bool bFromValue = !Case.bValue;
		EXPECT_EQ(FParse::Bool(*Stream, TEXT("bFlag="), bFromBool), Case.bParses);
		EXPECT_EQ(FParse::Value(*Stream, TEXT("bFlag="), bFromValue), Case.bParses);
		if (Case.bParses)
		{
			EXPECT_EQ(bFromBool, Case.bValue);
			EXPECT_EQ(bFromValue, Case.bValue);
		}
		else
		{
			EXPECT_EQ(bFromBool, !Case.bValue) << "left as it was";
		}
	}
}

TEST(ParseTest, NameValue)
{
	FName Name;
	EXPECT_TRUE(FParse::Value(TEXT("?Map=L_QIRN_FPS?Mode=pvp"), TEXT("Map="), Name));
	// A question mark does not end a value, so the name takes in the next option as well; the
	// comma in the following call does end it.
	EXPECT_TRUE(Name == TEXT("L_QIRN_FPS?Mode=pvp")) << Utf8(Name.ToString());
	EXPECT_TRUE(FParse::Value(TEXT("Map=Lobby, Mode=pvp"), TEXT("Map="), Name));
	EXPECT_EQ(Name, FName(TEXT("lobby")));
	EXPECT_FALSE(FParse::Value(TEXT("Mode=pvp"), TEXT("Map="), Name));
	// The failed lookup keeps the earlier name, which equals this one in any case.
	EXPECT_EQ(Name, FName(TEXT("Lobby")));
}

TEST(ParseTest, ParamIsAWholeSwitchWordIgnoringCase)
{
	struct FCase
	{
		const TCHAR* Stream;
		bool bFound;
	};
	// A switch starts with one '-' or '/' at the beginning or after white space, and must end at
	// white space or the end of the stream. So "--Unpaced" and "x-Unpaced" fail, "-Unpaced=1" is
	// not a bare switch, and quoted text is not searched.
	const FCase Cases[] = {
		{TEXT("-Unpaced"), true},
		{TEXT("L_QIRN_FPS -unpaced -Frames=10"), true},
		{TEXT("/UNPACED"), true},
		{TEXT("-Frames=10\t-Unpaced"), true},
		{TEXT("-UnpacedX"), false},
		{TEXT("-XUnpaced"), false},
		{TEXT("Unpaced"), false},
		{TEXT("x-Unpaced"), false},
		{TEXT("-Unpaced=1"), false},
		{TEXT("-Name=\"a -Unpaced b\""), false},
		{TEXT("--Unpaced"), false},
		{TEXT(""), false},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Utf8(Case.Stream));
		EXPECT_EQ(FParse::Param(Case.Stream, TEXT("Unpaced")), Case.bFound);
	}
	EXPECT_FALSE(FParse::Param(TEXT("-Unpaced"), TEXT("")));
	EXPECT_FALSE(FParse::Param(nullptr, TEXT("Unpaced")));
}

TEST(ParseTest, TokensSplitOnWhiteSpaceAndKeepQuotedText)
{
	// Without the C++ escapes the line ends in "esc\"aped" last. A token that opens with a quote
	// loses its quotes, while quotes further in, as in -Name="a b", are kept and only stop the
	// space from splitting it.
	const TCHAR* Stream = TEXT("  first \"two words\" -Name=\"a b\" \"esc\\\"aped\" last");
	TArray<FString> Tokens;
	FString Token;
	// Token moves Stream past what it has read, so the loop ends when nothing is left and the
	// pointer rests on the terminator, as checked below.
	while (FParse::Token(Stream, Token, true))
	{
		Tokens.Add(Token);
	}
	// Stops the test here on a wrong count, since the lines below index five elements.
	ASSERT_EQ(Tokens.Num(), 5);
	EXPECT_EQ(Utf8(Tokens[0]), "first");
	EXPECT_EQ(Utf8(Tokens[1]), "two words");
	EXPECT_EQ(Utf8(Tokens[2]), "-Name=\"a b\"");
	EXPECT_EQ(Utf8(Tokens[3]), "esc\"aped");
	EXPECT_EQ(Utf8(Tokens[4]), "last");
	EXPECT_EQ(*Stream, 0);

	// With escapes off, a backslash is an ordinary character, so the quote after it closes the
	// token and the backslash is kept.
	const TCHAR* NoEscape = TEXT("\"a\\\" b");
	ASSERT_TRUE(FParse::Token(NoEscape, Token, false));
	EXPECT_EQ(Utf8(Token), "a\\");
	// White space alone yields no token, not an empty one.
	const TCHAR* Blank = TEXT("   ");
	EXPECT_FALSE(FParse::Token(Blank, Token, false));
}
