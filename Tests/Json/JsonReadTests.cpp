/*
 * Checks the JSON reader from both of its sources, UTF-8 bytes and FString, through the object,
 * value and array overloads of Deserialize. Malformed input goes through one shared helper that
 * expects refusal and emptied outputs, while good input is read into a tree and compared by field
 * or by its condensed written form. Writing the tree back makes results from the two sources
 * comparable and lets randomly damaged text be tested without knowing its expected content. The
 * tests share no state, so they can run in any order.
 */
#include "JsonTestHelpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace
{
	// The innermost array is empty: Nested(2, true) gives "[[]]" and Nested(2, false) gives "[[".
	std::string Nested(int32 Depth, bool bClosed)
	{
		std::string Text(static_cast<size_t>(Depth), '[');
		if (bClosed)
		{
			Text.append(static_cast<size_t>(Depth), ']');
		}
		return Text;
	}

	// Text is a std::string so that a row can hold either a literal or the built result of Nested.
	// A literal is copied up to its first zero byte, so a raw zero byte cannot be put in a row
	// this way.
	struct FBadInput
	{
		const char* Name;
		std::string Text;
	};

	// Every overload must answer false and leave its output empty; the text goes in both as UTF-8
	// bytes and as the FString that decoding them gives.
	void ExpectRefused(const FBadInput& Input, bool bAlsoAsFString)
	{
		SCOPED_TRACE(Input.Name);
		// The outputs start out filled, so the emptiness checks below prove that a failed read
		// clears them and not merely that it leaves them alone.
		TSharedPtr<FJsonObject> Object = MakeShared<FJsonObject>();
		TSharedPtr<FJsonValue> Value = MakeShared<FJsonValueNull>();
		TArray<TSharedPtr<FJsonValue>> Array;
		Array.Add(MakeShared<FJsonValueNull>());

		EXPECT_FALSE(FJsonSerializer::Deserialize(TJsonReaderFactory<UTF8CHAR>::CreateFromView(Input.Text), Object));
		// This overload accepts any kind of root, so its refusal shows that the text itself is
		// bad. The other two would also refuse a well-formed text whose root is of the wrong kind.
		EXPECT_FALSE(FJsonSerializer::Deserialize(TJsonReaderFactory<UTF8CHAR>::CreateFromView(Input.Text), Value));
		EXPECT_FALSE(FJsonSerializer::Deserialize(TJsonReaderFactory<UTF8CHAR>::CreateFromView(Input.Text), Array));
		EXPECT_FALSE(Object.IsValid());
		EXPECT_FALSE(Value.IsValid());
		EXPECT_EQ(Array.Num(), 0);

		// Object and Value are already null here, so this part tests only the returned answer.
		// Callers pass false when decoding would replace the bad bytes and could thereby turn the
		// text into valid JSON.
		if (bAlsoAsFString)
		{
			const FString Text = FromUtf8(Input.Text);
			EXPECT_FALSE(FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(Text), Object));
			EXPECT_FALSE(FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(Text), Value));
		}
	}
}

TEST(JsonRead, RefusesMalformedText)
{
	// The number rows sit just outside the accepted range: 18446744073709551616 is 2^64, and
	// -9223372036854775809 is one below -2^63. The control character row splits its literal after
	// \x01 because a hex escape would otherwise take in the "b" that follows. Refusing 513 levels
	// holds only while JsonMaxNestingDepth is at most 512, so raising that limit means changing
	// this row.
	const FBadInput Inputs[] = {
		{"empty", ""},
		{"white space only", " \n\t "},
		{"open object", "{"},
		{"open array", "[1"},
		{"trailing comma in array", "[1,]"},
		{"trailing comma in object", "{\"a\":1,}"},
		{"field without value", "{\"a\":}"},
		{"field without colon", "{\"a\" 1}"},
		{"name not a string", "{a:1}"},
		{"single quotes", "{'a':1}"},
		{"missing comma", "[1 2]"},
		{"double comma", "[1,,2]"},
		{"unclosed string", "\"abc"},
		{"bad escape", "[\"a\\x\"]"},
		{"short unicode escape", "[\"\\u12\"]"},
		{"trailing text", "{\"a\":1} x"},
		{"second value", "{} {}"},
		{"extra close", "{\"a\":1}}"},
		{"close alone", "]"},
		{"number too large", "1e400"},
		{"negative number too large", "-1e400"},
		{"large number in object", "{\"a\":1e400}"},
		{"integer past 64 bits", "[18446744073709551616]"},
		{"negative integer past 64 bits", "[-9223372036854775809]"},
		{"nan", "nan"},
		{"NaN in array", "[NaN]"},
		{"Infinity", "[Infinity]"},
		{"leading zero", "[01]"},
		{"bare minus", "[-]"},
		{"point without digits", "[1.]"},
		{"exponent without digits", "[1e]"},
		{"misspelt literal", "[nul]"},
		{"literal with tail", "[truex]"},
		{"lone high surrogate", "\"\\ud800\""},
		{"lone low surrogate", "\"\\udc00\""},
		{"high surrogate before a letter", "\"\\ud800\\u0041\""},
		{"control character in string", "[\"a\x01" "b\"]"},
		{"tab in string", "[\"a\tb\"]"},
		{"new line in string", "{\"a\":\"x\ny\"}"},
		{"nesting 513 deep", Nested(513, true)},
		{"nesting 100000 deep", Nested(100000, true)},
		{"unclosed nesting 100000 deep", Nested(100000, false)},
	};
	for (const FBadInput& Input : Inputs)
	{
		ExpectRefused(Input, true);
	}
}

// The rows break different rules of UTF-8. For example, C3 needs a continuation byte but meets
// "(", ED A0 80 would decode to the surrogate U+D800, and F4 90 80 80 would decode to U+110000,
// one past the last code point.
TEST(JsonRead, RefusesTextThatIsNotUnicode)
{
	// UTF-8 bytes that decoding to an FString would have replaced: only the UTF-8 reader sees them.
	const FBadInput Inputs[] = {
		{"truncated sequence", "[\"\xc3(\"]"},
		{"stray continuation byte", "[\"\x80\"]"},
		{"byte never used", "[\"\xff\"]"},
		{"overlong slash", "[\"\xc0\xaf\"]"},
		{"encoded surrogate", "[\"\xed\xa0\x80\"]"},
		{"past U+10FFFF", "[\"\xf4\x90\x80\x80\"]"},
		{"invalid byte outside strings", "[1]\xff"},
	};
	for (const FBadInput& Input : Inputs)
	{
		ExpectRefused(Input, false);
	}

	// An FString holding an unpaired surrogate is not Unicode text either.
	FString Text = TEXT("{\"a\":\"xy\"}");
	// Index 7 is the "y", so the high surrogate is followed directly by the closing quote and has
	// no low half.
	Text[7] = TCHAR(0xD800);
	TSharedPtr<FJsonObject> Object;
	EXPECT_FALSE(FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(Text), Object));
	EXPECT_FALSE(Object.IsValid());
}

TEST(JsonRead, EachOverloadTakesOnlyItsKindOfRoot)
{
	// Filled beforehand, so that the check for null shows that a wrong root clears the output.
	TSharedPtr<FJsonObject> Object = MakeShared<FJsonObject>();
	EXPECT_FALSE(FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(TEXT("[1,2]")), Object));
	EXPECT_FALSE(Object.IsValid());
	EXPECT_FALSE(FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(TEXT("\"text\"")), Object));

	TArray<TSharedPtr<FJsonValue>> Array;
	EXPECT_FALSE(FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(TEXT("{\"a\":1}")), Array));
	ASSERT_TRUE(FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(TEXT(" [1, \"b\", null] ")), Array));
	ASSERT_EQ(Array.Num(), 3);
	EXPECT_EQ(Array[0]->AsNumber(), 1.0);
	EXPECT_EQ(Utf8(Array[1]->AsString()), "b");
	EXPECT_EQ(Array[2]->Type, EJson::Null);

	// The value overload takes any root, scalars too.
	TSharedPtr<FJsonValue> Value;
	ASSERT_TRUE(FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(TEXT("-2.5")), Value));
	EXPECT_EQ(Value->Type, EJson::Number);
	EXPECT_EQ(Value->AsNumber(), -2.5);
	ASSERT_TRUE(FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(TEXT("null")), Value));
	EXPECT_EQ(Value->Type, EJson::Null);
	ASSERT_TRUE(FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(TEXT("{}")), Value));
	EXPECT_EQ(Value->Type, EJson::Object);
}

TEST(JsonRead, FStringReaderKeepsItsOwnCopy)
{
	// The text is a temporary, gone before the reader reads.
	TSharedRef<TJsonReader<>> Reader = TJsonReaderFactory<>::Create(FString(TEXT("{\"key\":\"a longer value than fits inline\"}")));
	TSharedPtr<FJsonObject> Object;
	ASSERT_TRUE(FJsonSerializer::Deserialize(Reader, Object));
	// The lookup uses another letter case than the text, since names are matched without regard to
	// case.
	EXPECT_EQ(Utf8(Object->GetStringField(TEXT("KEY"))), "a longer value than fits inline");
	// A reader can be read again.
	ASSERT_TRUE(FJsonSerializer::Deserialize(Reader, Object));
	EXPECT_EQ(Object->Values.Num(), 1);
}

TEST(JsonRead, NestingUpToTheLimit)
{
	TArray<TSharedPtr<FJsonValue>> Array;
	// The temporary string lives until the end of the full expression, so the view stays valid for
	// the whole read.
	ASSERT_TRUE(FJsonSerializer::Deserialize(TJsonReaderFactory<UTF8CHAR>::CreateFromView(Nested(JsonMaxNestingDepth, true)), Array));
	// The root counts as level 1 and each array with a single element leads one level down, until
	// the empty innermost one ends the loop. "[[[]]]" would give 3.
	int32 Depth = 1;
	const TArray<TSharedPtr<FJsonValue>>* Level = &Array;
	while (Level->Num() == 1)
	{
		// Level points into the tree that Array owns, so Array must not change during the walk.
		Level = &(*Level)[0]->AsArray();
		++Depth;
	}
	EXPECT_EQ(Depth, JsonMaxNestingDepth);
}

TEST(JsonRead, GoodTextsReadToTheirCondensedForm)
{
	struct FGoodInput
	{
		const char* Text;
		const char* Condensed;
	};
	// Condensing drops spaces and normalises numbers: 1.50 becomes 1.5, 1E2 becomes 100, and
	// -0.0e0 keeps its sign as -0. Escaped letters come out as plain characters, while the tab
	// stays escaped. The last row shows that fields keep their order and the letter case of their
	// names.
	const FGoodInput Inputs[] = {
		{"{}", "{}"},
		{" \r\n\t{ \"a\" : [ 1 , 2 ] , \"b\" : { } } \n", "{\"a\":[1,2],\"b\":{}}"},
		{"{\"n\":[1.50,1E2,-0.0e0,2e-3,123456789012]}", "{\"n\":[1.5,100,-0,0.002,123456789012]}"},
		{"{\"s\":\"\\u0041\\u00DF\\u20AC\\uD834\\uDD1E\\t\"}", "{\"s\":\"A\xc3\x9f\xe2\x82\xac\xf0\x9d\x84\x9e\\t\"}"},
		{"{\"\":\"\",\"z\":[null,true,false,[],[{}]]}", "{\"\":\"\",\"z\":[null,true,false,[],[{}]]}"},
		{"{\"Case\":1,\"order\":2,\"B\":3,\"a\":4}", "{\"Case\":1,\"order\":2,\"B\":3,\"a\":4}"},
	};
	for (const FGoodInput& Input : Inputs)
	{
		SCOPED_TRACE(Input.Text);
		const TSharedPtr<FJsonObject> FromBytes = ParseObjectUtf8(Input.Text);
		const TSharedPtr<FJsonObject> FromString = ParseObject(FromUtf8(Input.Text));
		ASSERT_TRUE(FromBytes.IsValid());
		ASSERT_TRUE(FromString.IsValid());
		EXPECT_EQ(Utf8(WriteCondensed(FromBytes)), Input.Condensed);
		EXPECT_EQ(Utf8(WriteCondensed(FromString)), Input.Condensed);
	}
}

TEST(JsonRead, DamagedTextNeverCrashesAndReadsConsistently)
{
	// Bytes changed, dropped and repeated at random (fixed seed) in a real message: each result
	// is either refused or a tree whose written form reads back to itself.
	const std::string Original =
		"{\"t\":\"welcome\",\"id\":3,\"players\":[{\"id\":3,\"name\":\"J\xc3\xbcrgen\",\"bot\":false}],"
		"\"flags\":[{\"key\":\"a\",\"pos\":[1.5,0,-2.25],\"owner\":-1}],\"tm\":1734567890123,\"note\":\"\\u00e9\\n\"}";
	uint32 Seed = 12345;
	// Gives a number from 0 to Bound - 1, so Bound must not be zero. The unsigned arithmetic wraps
	// at 32 bits by definition, which makes the sequence the same on every platform. The low 8
	// bits are shifted out because they repeat with short periods in a generator of this kind.
	const auto Next = [&Seed](uint32 Bound) {
		Seed = Seed * 1103515245u + 12345u;
		return (Seed >> 8) % Bound;
	};
	// Mixes JSON punctuation, digits and letters of the literals with the two bytes of a valid
	// UTF-8 character, a byte that UTF-8 never uses and a control character.
	const char Alphabet[] = "{}[]\":,.-+eE0123456789 \\u\xc3\xbc\xff\x01ntrfals";
	int32 Accepted = 0;
	for (int32 Round = 0; Round < 3000; ++Round)
	{
		std::string Text = Original;
		const uint32 Edits = 1 + Next(4);
		// Erasing can use up the text, and an empty one would make the bound of the next draw
		// zero.
		for (uint32 Edit = 0; Edit < Edits && !Text.empty(); ++Edit)
		{
			const size_t At = Next(static_cast<uint32>(Text.size()));
			switch (Next(3))
			{
			// The - 1 leaves out the literal's terminating zero.
			case 0: Text[At] = Alphabet[Next(sizeof(Alphabet) - 1)]; break;
			// Both erase and substr stop at the end of the text, so a count reaching past it is
			// harmless. substr makes a copy, so inserting it into the same string is well defined.
			case 1: Text.erase(At, 1 + Next(3)); break;
			default: Text.insert(At, Text.substr(At, 1 + Next(6))); break;
			}
		}
		TSharedPtr<FJsonValue> Value;
		if (!FJsonSerializer::Deserialize(TJsonReaderFactory<UTF8CHAR>::CreateFromView(Text), Value))
		{
			EXPECT_FALSE(Value.IsValid());
			continue;
		}
		++Accepted;
		FString Written;
		ASSERT_TRUE(FJsonSerializer::Serialize(Value, FString(), TJsonWriterFactory<TCHAR, TCondensedJsonPrintPolicy<TCHAR>>::Create(&Written))) << Text;
		TSharedPtr<FJsonValue> Again;
		ASSERT_TRUE(FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(Written), Again)) << Text;
		FString Rewritten;
		FJsonSerializer::Serialize(Again, FString(), TJsonWriterFactory<TCHAR, TCondensedJsonPrintPolicy<TCHAR>>::Create(&Rewritten));
		// The comparison is between the two written forms and not with Text, whose spacing,
		// escapes and number spelling may differ from the condensed form.
		EXPECT_EQ(Utf8(Rewritten), Utf8(Written)) << Text;
	}
	// Some damage leaves valid JSON (a digit for a digit, a repeated array element).
	EXPECT_GT(Accepted, 0);
}

TEST(JsonRead, ReadsValuesKeysAndText)
{
	const TSharedPtr<FJsonObject> Object = ParseObjectUtf8(
		"{\"t\":\"snap\",\"Tm\":184523671.5,\"ok\":true,\"no\":false,\"none\":null,"
		"\"p\":[[1,-2.25,3e2],[]],\"o\":{\"Inner\":\"x\"},"
		"\"name\":\"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80\",\"esc\":\"\\u00e9\\ud83d\\ude00\\n\\\"\\\\\\/\\u0000.\","
		"\"tiny\":1e-400,\"huge\":1.5e308,\"u64\":18446744073709551615,\"i64\":-9223372036854775808,\"big\":1e+20}");
	ASSERT_TRUE(Object.IsValid());

	// Names match in any letter case.
	EXPECT_EQ(Utf8(Object->GetStringField(TEXT("T"))), "snap");
	EXPECT_EQ(Object->GetNumberField(TEXT("tm")), 184523671.5);
	EXPECT_EQ(Object->GetNumberField(TEXT("TM")), 184523671.5);
	EXPECT_TRUE(Object->GetBoolField(TEXT("OK")));
	// The type is checked as well as the value, so that the field is known to hold a real boolean
	// and not just something that reads as false.
	EXPECT_TRUE(Object->HasTypedField<EJson::Boolean>(TEXT("no")));
	EXPECT_FALSE(Object->GetBoolField(TEXT("no")));
	EXPECT_TRUE(Object->HasTypedField<EJson::Null>(TEXT("none")));

	const TArray<TSharedPtr<FJsonValue>>* Rows = nullptr;
	// Rows is set to point at the array inside Object, not at a copy, so it is usable only while
	// Object lives.
	ASSERT_TRUE(Object->TryGetArrayField(TEXT("P"), Rows));
	ASSERT_EQ(Rows->Num(), 2);
	const TArray<TSharedPtr<FJsonValue>>& Row = (*Rows)[0]->AsArray();
	ASSERT_EQ(Row.Num(), 3);
	EXPECT_EQ(Row[0]->AsNumber(), 1.0);
	EXPECT_EQ(Row[1]->AsNumber(), -2.25);
	EXPECT_EQ(Row[2]->AsNumber(), 300.0);
	EXPECT_EQ((*Rows)[1]->AsArray().Num(), 0);

	const TSharedPtr<FJsonObject>* Inner = nullptr;
	ASSERT_TRUE(Object->TryGetObjectField(TEXT("O"), Inner));
	EXPECT_EQ(Utf8((*Inner)->GetStringField(TEXT("inner"))), "x");

	// UTF-8 and escapes become UTF-16, with surrogate pairs above U+FFFF.
	EXPECT_EQ(Units(Object->GetStringField(TEXT("name"))), u"caf\u00e9 \u20ac \U0001F600");
	// The length is given because the text contains a zero unit, at which a plain literal would be
	// cut off. The 9 units are one for the accented letter, two for the surrogate pair and one for
	// each of the six that follow.
	EXPECT_EQ(Units(Object->GetStringField(TEXT("esc"))), std::u16string(u"\u00e9\U0001F600\n\"\\/\0.", 9));

	// A number too small for a double reads as zero, whereas one too large, such as 1e400, is
	// refused.
	EXPECT_EQ(Object->GetNumberField(TEXT("tiny")), 0.0);
	EXPECT_EQ(Object->GetNumberField(TEXT("huge")), 1.5e308);
	// A double cannot hold 2^64 - 1 exactly, so both sides round to 2^64. The limit of 64 bits
	// concerns numbers written as plain integers: 1e+20 below is larger and still accepted.
	EXPECT_EQ(Object->GetNumberField(TEXT("u64")), 18446744073709551615.0);
	EXPECT_EQ(Object->GetNumberField(TEXT("i64")), -9223372036854775808.0);
	EXPECT_EQ(Object->GetNumberField(TEXT("big")), 1e20);
}

TEST(JsonRead, FStringAndUtf8ReadersAgree)
{
	// Already in condensed form, so it serves as its own expected output. Its characters take two,
	// three and four bytes in UTF-8.
	const std::string Text = "{\"k\":[\"\xc3\xa9\",\"\xf0\x9f\x98\x80\",1.25,{\"A\":null}],\"w\":\"\xe4\xb8\xad\"}";
	const TSharedPtr<FJsonObject> FromBytes = ParseObjectUtf8(Text);
	const TSharedPtr<FJsonObject> FromString = ParseObject(FromUtf8(Text));
	ASSERT_TRUE(FromBytes.IsValid());
	ASSERT_TRUE(FromString.IsValid());
	EXPECT_EQ(Utf8(WriteCondensed(FromBytes)), Text);
	EXPECT_EQ(Utf8(WriteCondensed(FromString)), Text);
}

// "a" and "A" count as the same name. The later field replaces both the value and the spelling of
// the name but keeps the earlier position, hence "A":3 ahead of "b":2.
TEST(JsonRead, DuplicateNamesKeepTheLastValueInTheFirstPlace)
{
	const TSharedPtr<FJsonObject> Object = ParseObject(TEXT("{\"a\":1,\"b\":2,\"A\":3}"));
	ASSERT_TRUE(Object.IsValid());
	EXPECT_EQ(Object->Values.Num(), 2);
	EXPECT_EQ(Object->GetNumberField(TEXT("a")), 3.0);
	EXPECT_EQ(Utf8(WriteCondensed(Object)), "{\"A\":3,\"b\":2}");
}
