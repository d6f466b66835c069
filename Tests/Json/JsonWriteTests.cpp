/*
 * Checks the exact text the JSON writer produces and that reading it back gives the same values.
 * Small helpers serialize one string, number or object; the tables compare the result, and the
 * round-trip tests feed it to the reader and write it again. Where a test drives a TJsonWriter
 * directly, the calls must form a complete document, and the answer of Close() tells whether they
 * did.
 */
#include "JsonTestHelpers.h"

#include "Policies/PrettyJsonPrintPolicy.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace
{
	std::string WriteString(const FString& Value)
	{
		FString Out;
		FJsonSerializer::Serialize(MakeShared<FJsonValueString>(Value), FString(), TJsonWriterFactory<TCHAR, TCondensedJsonPrintPolicy<TCHAR>>::Create(&Out));
		return Utf8(Out);
	}

	std::string WriteNumber(double Value)
	{
		FString Out;
		FJsonSerializer::Serialize(MakeShared<FJsonValueNumber>(Value), FString(), TJsonWriterFactory<TCHAR, TCondensedJsonPrintPolicy<TCHAR>>::Create(&Out));
		return Utf8(Out);
	}

	// Its three arrays get three pretty layouts: p holds only numbers and stays on one line, tags
	// holds other types and takes a line for each item, and none is empty and is written as [].
	TSharedRef<FJsonObject> MakeSmallObject()
	{
		const TSharedRef<FJsonObject> Object = MakeShared<FJsonObject>();
		Object->SetStringField(TEXT("t"), TEXT("class"));
		Object->SetNumberField(TEXT("id"), 7.0);
		TArray<TSharedPtr<FJsonValue>> Position;
		Position.Add(MakeShared<FJsonValueNumber>(1.5));
		Position.Add(MakeShared<FJsonValueNumber>(-2.0));
		Object->SetArrayField(TEXT("p"), Position);
		const TSharedRef<FJsonObject> Class = MakeShared<FJsonObject>();
		Class->SetStringField(TEXT("primary"), TEXT("warden"));
		Class->SetField(TEXT("secondary"), MakeShared<FJsonValueNull>());
		Object->SetObjectField(TEXT("c"), Class);
		TArray<TSharedPtr<FJsonValue>> Tags;
		Tags.Add(MakeShared<FJsonValueString>(TEXT("a")));
		Tags.Add(MakeShared<FJsonValueBoolean>(true));
		Object->SetArrayField(TEXT("tags"), Tags);
		Object->SetArrayField(TEXT("none"), TArray<TSharedPtr<FJsonValue>>());
		return Object;
	}
}

TEST(JsonWrite, CondensedAndPrettyLayouts)
{
	const TSharedRef<FJsonObject> Object = MakeSmallObject();
	EXPECT_EQ(Utf8(WriteCondensed(Object)),
		"{\"t\":\"class\",\"id\":7,\"p\":[1.5,-2],\"c\":{\"primary\":\"warden\",\"secondary\":null},\"tags\":[\"a\",true],\"none\":[]}");

	FString Pretty;
	ASSERT_TRUE(FJsonSerializer::Serialize(Object, TJsonWriterFactory<>::Create(&Pretty)));
	EXPECT_EQ(Utf8(Pretty),
		"{\n"
		"\t\"t\": \"class\",\n"
		"\t\"id\": 7,\n"
		"\t\"p\": [ 1.5, -2 ],\n"
		"\t\"c\":\n"
		"\t{\n"
		"\t\t\"primary\": \"warden\",\n"
		"\t\t\"secondary\": null\n"
		"\t},\n"
		"\t\"tags\": [\n"
		"\t\t\"a\",\n"
		"\t\ttrue\n"
		"\t],\n"
		"\t\"none\": []\n"
		"}");
}

TEST(JsonWrite, KeepsInsertionOrderAndSpellingOfNames)
{
	const FString Text = TEXT("{\"zeta\":1,\"Alpha\":{\"y\":[],\"X\":{}},\"mid\":\"v\",\"a\":[true,false,null]}");
	const TSharedPtr<FJsonObject> Object = ParseObject(Text);
	ASSERT_TRUE(Object.IsValid());
	EXPECT_EQ(Utf8(WriteCondensed(Object)), Utf8(Text));
}

TEST(JsonWrite, EscapesStrings)
{
	struct FEscape
	{
		std::u16string Value;
		std::string Json;
	};
	const FEscape Escapes[] = {
		{u"plain", "\"plain\""},
		{u"say \"hi\"", "\"say \\\"hi\\\"\""},
		{u"back\\slash", "\"back\\\\slash\""},
		{u"\b\f\n\r\t", "\"\\b\\f\\n\\r\\t\""},
		{std::u16string(u"\x01\x1f\0x", 4), "\"\\u0001\\u001f\\u0000x\""},
		{u"a/b \x7f", "\"a/b \x7f\""},
		{u"caf\u00e9 \u4e2d \U0001F600", "\"caf\xc3\xa9 \xe4\xb8\xad \xf0\x9f\x98\x80\""},
	};
	for (const FEscape& Escape : Escapes)
	{
		SCOPED_TRACE(Escape.Json);
		EXPECT_EQ(WriteString(FString(Escape.Value)), Escape.Json);
	}

	// An unpaired surrogate cannot be written as Unicode text.
	FString Out;
	// The literal is split because \xd800b would be read as one longer hex escape.
	FJsonSerializer::Serialize(MakeShared<FJsonValueString>(FString(std::u16string(u"a\xd800" "b"))), FString(),
		TJsonWriterFactory<TCHAR, TCondensedJsonPrintPolicy<TCHAR>>::Create(&Out));
	// Units compares the UTF-16 as written. Through Utf8, a surrogate left in place could be
	// replaced by the conversion, which would hide the difference.
	EXPECT_EQ(Units(Out), u"\"a\ufffdb\"");
}

TEST(JsonWrite, NumbersAreShortestAndReadBack)
{
	struct FNumberText
	{
		double Number;
		const char* Json;
	};
	// Large values are spelled out below 1e18 and small ones down to 0.000001; beyond that the
	// exponent form takes over, as 1e18 and 1e-7 show. 0.1 + 0.2 needs 17 digits to read back as
	// the same double and gets them. 9007199254740993.0 is 2^53 + 1, which a double cannot hold,
	// so the literal itself is already 9007199254740992.
	const FNumberText Numbers[] = {
		{3.0, "3"},
		{-12.0, "-12"},
		{0.05, "0.05"},
		{0.1 + 0.2, "0.30000000000000004"},
		{123456.789, "123456.789"},
		{1e17, "100000000000000000"},
		{-999999999999999900.0, "-999999999999999900"},
		{1e18, "1e+18"},
		{-9223372036854775808.0, "-9.223372036854776e+18"},
		{1e21, "1e+21"},
		{-1.5e300, "-1.5e+300"},
		{0.000001, "0.000001"},
		{1e-7, "1e-7"},
		{2.5e-10, "2.5e-10"},
		{5e-324, "5e-324"},
		{1.7976931348623157e308, "1.7976931348623157e+308"},
		{9007199254740993.0, "9007199254740992"},
	};
	for (const FNumberText& Case : Numbers)
	{
		SCOPED_TRACE(Case.Json);
		EXPECT_EQ(WriteNumber(Case.Number), Case.Json);
		TSharedPtr<FJsonValue> Back;
		ASSERT_TRUE(FJsonSerializer::Deserialize(TJsonReaderFactory<UTF8CHAR>::CreateFromView(Case.Json), Back));
		EXPECT_EQ(Back->AsNumber(), Case.Number);
	}

	// JSON holds no NaN or infinity: they are written as null.
	EXPECT_EQ(WriteNumber(std::numeric_limits<double>::infinity()), "null");
	EXPECT_EQ(WriteNumber(-std::numeric_limits<double>::infinity()), "null");
	EXPECT_EQ(WriteNumber(std::nan("")), "null");

	// Integers written through the writer stay exact past 2^53.
	FString Out;
	const TSharedRef<TJsonWriter<TCHAR, TCondensedJsonPrintPolicy<TCHAR>>> Writer = TJsonWriterFactory<TCHAR, TCondensedJsonPrintPolicy<TCHAR>>::Create(&Out);
	Writer->WriteArrayStart();
	// The cast selects the integer overload, which keeps this value; as a double it would be
	// written as 9007199254740992.
	Writer->WriteValue(int64(9007199254740993));
	Writer->WriteValue(uint32(4000000000u));
	Writer->WriteValue(-5);
	Writer->WriteValue(0.5f);
	Writer->WriteArrayEnd();
	EXPECT_TRUE(Writer->Close());
	EXPECT_EQ(Utf8(Out), "[9007199254740993,4000000000,-5,0.5]");
}

// -0.0 is written "-0", so the integer "-0" reads as -0.0 and a written tree reads back the same.
TEST(JsonWrite, NegativeZeroKeepsItsSign)
{
	EXPECT_EQ(WriteNumber(-0.0), "-0");
	struct FSignedZeros
	{
		const char* Json;
		// One flag for each number equal to zero, in the order Visit meets them. In the fourth
		// case -10 and -1e-0, which is -1, are skipped; the first -0, the 0 in the field named -0,
		// the nested -0 and the last -0 give true, false, true, true.
		std::vector<bool> Negative;
	};
	const FSignedZeros Cases[] = {
		{"[-0]", {true}},
		{"[0,-0,-0.0,0.0,-0e0]", {false, true, true, false, true}},
		{"[\"-0\",\"\\\"-0\",-0,1,-0]", {true, true}},
		{"[-10,-0,{\"-0\":0,\"a\":[-0]},-1e-0,-0]", {true, false, true, true}},
	};
	for (const FSignedZeros& Case : Cases)
	{
		SCOPED_TRACE(Case.Json);
		TSharedPtr<FJsonValue> Back;
		ASSERT_TRUE(FJsonSerializer::Deserialize(TJsonReaderFactory<UTF8CHAR>::CreateFromView(Case.Json), Back));
		std::vector<bool> Negative;
		// Visit is a std::function captured by reference so that the lambda can call itself for
		// nested arrays and objects.
		const std::function<void(const TSharedPtr<FJsonValue>&)> Visit = [&](const TSharedPtr<FJsonValue>& Value)
		{
			// -0.0 == 0.0 holds, so this finds both zeros and signbit tells them apart. The type
			// test keeps strings out, since AsNumber converts numerals in them too.
			if (Value->Type == EJson::Number && Value->AsNumber() == 0.0)
			{
				Negative.push_back(std::signbit(Value->AsNumber()));
			}
			else if (Value->Type == EJson::Array)
			{
				for (const TSharedPtr<FJsonValue>& Item : Value->AsArray())
				{
					Visit(Item);
				}
			}
			else if (Value->Type == EJson::Object)
			{
				for (const auto& Field : Value->AsObject()->Values)
				{
					Visit(Field.Value);
				}
			}
		};
		Visit(Back);
		EXPECT_EQ(Negative, Case.Negative);
	}

	// The written form of a tree holding -0.0 is a fixed point.
	const TSharedPtr<FJsonObject> Object = ParseObjectUtf8("{\"z\":[-0.0,0]}");
	ASSERT_TRUE(Object.IsValid());
	const FString Written = WriteCondensed(Object);
	EXPECT_EQ(Utf8(Written), "{\"z\":[-0,0]}");
	EXPECT_EQ(Utf8(WriteCondensed(ParseObject(Written))), "{\"z\":[-0,0]}");
}

TEST(JsonWrite, RoundTripsUnicodeText)
{
	// The input is already in the writer's own form, without spaces between tokens and with
	// numbers such as 1e+21, so the output can be compared with it byte for byte.
	const std::string Text =
		"{\"name\":\"J\xc3\xbcrgen \xe2\x80\x94 \xf0\x9f\x8e\xae\",\"chat\":[\"\xe4\xbd\xa0\xe5\xa5\xbd\",\"\xf0\x9d\x84\x9e\\n\\\"q\\\"\"],"
		"\"nums\":[0,-1,2.5,1e+21,0.001,1e+19],\"deep\":{\"\xc3\xa9t\xc3\xa9\":{\"x\":[[[]]]}}}";
	const TSharedPtr<FJsonObject> Object = ParseObjectUtf8(Text);
	ASSERT_TRUE(Object.IsValid());
	const FString Written = WriteCondensed(Object);
	EXPECT_EQ(Utf8(Written), Text);
	EXPECT_EQ(Units(Object->GetArrayField(TEXT("chat"))[1]->AsString()), u"\U0001D11E\n\"q\"");

	// Written text reads back to the same text again, through the FString reader.
	const TSharedPtr<FJsonObject> Again = ParseObject(Written);
	ASSERT_TRUE(Again.IsValid());
	EXPECT_EQ(Utf8(WriteCondensed(Again)), Text);
}

TEST(JsonWrite, MisuseAndSelfContainingTreesFail)
{
	// A value without an identifier inside an object.
	FString Out;
	TSharedRef<TJsonWriter<TCHAR, TCondensedJsonPrintPolicy<TCHAR>>> Writer = TJsonWriterFactory<TCHAR, TCondensedJsonPrintPolicy<TCHAR>>::Create(&Out);
	Writer->WriteObjectStart();
	// The write calls are not checked one by one: the error is kept and Close() reports it, even
	// though the braces balance.
	Writer->WriteValue(1.0);
	Writer->WriteObjectEnd();
	EXPECT_FALSE(Writer->Close());

	// An object left open, and an identifier inside an array.
	Writer = TJsonWriterFactory<TCHAR, TCondensedJsonPrintPolicy<TCHAR>>::Create(&Out);
	Writer->WriteObjectStart();
	EXPECT_FALSE(Writer->Close());
	Writer = TJsonWriterFactory<TCHAR, TCondensedJsonPrintPolicy<TCHAR>>::Create(&Out);
	Writer->WriteArrayStart();
	Writer->WriteValue(TEXT("k"), 1.0);
	Writer->WriteArrayEnd();
	EXPECT_FALSE(Writer->Close());

	// A field written by hand with an identifier prefix, then a value by the serializer.
	Writer = TJsonWriterFactory<TCHAR, TCondensedJsonPrintPolicy<TCHAR>>::Create(&Out);
	Writer->WriteObjectStart();
	Writer->WriteIdentifierPrefix(TEXT("a"));
	Writer->WriteNull();
	// The last argument keeps the writer open; the object is still unfinished here, and
	// WriteObjectEnd and Close have yet to run.
	EXPECT_TRUE(FJsonSerializer::Serialize(MakeShared<FJsonValueBoolean>(false), TEXT("b"), Writer, false));
	Writer->WriteObjectEnd();
	EXPECT_TRUE(Writer->Close());
	// The earlier writers shared Out, so this match also shows that a new writer starts from empty
	// text.
	EXPECT_EQ(Utf8(Out), "{\"a\":null,\"b\":false}");

	// A tree that contains itself stops at the nesting limit instead of recursing for ever.
	const TSharedRef<FJsonObject> Loop = MakeShared<FJsonObject>();
	Loop->SetObjectField(TEXT("self"), Loop);
	EXPECT_FALSE(FJsonSerializer::Serialize(Loop, TJsonWriterFactory<TCHAR, TCondensedJsonPrintPolicy<TCHAR>>::Create(&Out)));
	// Loop holds a shared reference to itself. Without this removal its count would not reach zero
	// and the object would leak.
	Loop->RemoveField(TEXT("self"));

	// At the top a null object is an error rather than the text null.
	EXPECT_FALSE(FJsonSerializer::Serialize(TSharedPtr<FJsonObject>(), TJsonWriterFactory<>::Create(&Out)));

	// Null pointers in arrays are written as null.
	TArray<TSharedPtr<FJsonValue>> Array;
	Array.Add(nullptr);
	Array.Add(MakeShared<FJsonValueNumber>(1.0));
	ASSERT_TRUE(FJsonSerializer::Serialize(Array, TJsonWriterFactory<TCHAR, TCondensedJsonPrintPolicy<TCHAR>>::Create(&Out)));
	EXPECT_EQ(Utf8(Out), "[null,1]");
}
