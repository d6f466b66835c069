/*
 * Pins down what JSON values and objects answer when read as their own type, as another type or
 * under a name that is absent. Two tests run tables of values through the reads; the object tests
 * parse or build a small object and query it by name. Many out parameters start at a marker value,
 * so a refused Try read must both return false and leave the variable alone, while the matching
 * plain read falls back to a default.
 */
#include "JsonTestHelpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>

namespace
{
	// The single element makes a real array read, with a count of 1, differ from the empty array
	// that other types give.
	TSharedPtr<FJsonValue> MakeArrayValue()
	{
		TArray<TSharedPtr<FJsonValue>> Items;
		Items.Add(MakeShared<FJsonValueNumber>(1.0));
		return MakeShared<FJsonValueArray>(MoveTemp(Items));
	}

	// What each read gives; nullopt where the read answers false.
	struct FConversion
	{
		const char* Name;
		TSharedPtr<FJsonValue> Value;
		// Each optional sets two expectations: with a value, the Try read and the As read both
		// give it; with nullopt, the Try read fails and the As read gives 0, an empty string or
		// false.
		std::optional<double> Number;
		std::optional<std::string> String;
		std::optional<bool> Bool;
	};
}

TEST(JsonValue, ConvertsBetweenTypesAsTheEngine)
{
	// Numbers and booleans convert to number, string and bool alike; strings convert by their
	// content. "12.5" reads as a number but not as a bool, "FALSE" as a bool but not as a number.
	// Exponents and leading spaces are refused in numerals, so "1e5" and " 5" stay plain text.
	const FConversion Conversions[] = {
		{"number", MakeShared<FJsonValueNumber>(3.0), 3.0, "3", true},
		{"fraction", MakeShared<FJsonValueNumber>(-0.05), -0.05, "-0.05", true},
		{"zero", MakeShared<FJsonValueNumber>(0.0), 0.0, "0", false},
		{"true", MakeShared<FJsonValueBoolean>(true), 1.0, "true", true},
		{"false", MakeShared<FJsonValueBoolean>(false), 0.0, "false", false},
		{"numeric string", MakeShared<FJsonValueString>(TEXT("12.5")), 12.5, "12.5", std::nullopt},
		{"signed numeric string", MakeShared<FJsonValueString>(TEXT("-7")), -7.0, "-7", std::nullopt},
		{"string true", MakeShared<FJsonValueString>(TEXT("true")), std::nullopt, "true", true},
		{"string FALSE", MakeShared<FJsonValueString>(TEXT("FALSE")), std::nullopt, "FALSE", false},
		{"string 1", MakeShared<FJsonValueString>(TEXT("1")), 1.0, "1", std::nullopt},
		{"string yes", MakeShared<FJsonValueString>(TEXT("yes")), std::nullopt, "yes", std::nullopt},
		{"exponent string", MakeShared<FJsonValueString>(TEXT("1e5")), std::nullopt, "1e5", std::nullopt},
		{"padded numeral", MakeShared<FJsonValueString>(TEXT(" 5")), std::nullopt, " 5", std::nullopt},
		{"empty string", MakeShared<FJsonValueString>(TEXT("")), std::nullopt, "", std::nullopt},
		{"null", MakeShared<FJsonValueNull>(), std::nullopt, std::nullopt, std::nullopt},
		{"array", MakeArrayValue(), std::nullopt, std::nullopt, std::nullopt},
		{"object", MakeShared<FJsonValueObject>(MakeShared<FJsonObject>()), std::nullopt, std::nullopt, std::nullopt},
	};
	for (const FConversion& Conversion : Conversions)
	{
		SCOPED_TRACE(Conversion.Name);
		const FJsonValue& Value = *Conversion.Value;

		// No row expects -99, which separates a stored zero from a refused read: the zero row
		// overwrites the marker with 0, the null row leaves it, and AsNumber gives 0 for both.
		double Number = -99.0;
		EXPECT_EQ(Value.TryGetNumber(Number), Conversion.Number.has_value());
		EXPECT_EQ(Number, Conversion.Number.value_or(-99.0));
		EXPECT_EQ(Value.AsNumber(), Conversion.Number.value_or(0.0));

		FString String = TEXT("untouched");
		EXPECT_EQ(Value.TryGetString(String), Conversion.String.has_value());
		EXPECT_EQ(Utf8(String), Conversion.String.value_or("untouched"));
		EXPECT_EQ(Utf8(Value.AsString()), Conversion.String.value_or(""));

		// Starting from true makes the fallbacks differ: a refused TryGetBool leaves true, whereas
		// AsBool gives false.
		bool bValue = true;
		EXPECT_EQ(Value.TryGetBool(bValue), Conversion.Bool.has_value());
		EXPECT_EQ(bValue, Conversion.Bool.value_or(true));
		EXPECT_EQ(Value.AsBool(), Conversion.Bool.value_or(false));

		const bool bIsArray = Value.Type == EJson::Array;
		const TArray<TSharedPtr<FJsonValue>>* Array = nullptr;
		EXPECT_EQ(Value.TryGetArray(Array), bIsArray);
		EXPECT_EQ(Value.AsArray().Num(), bIsArray ? 1 : 0);

		const bool bIsObject = Value.Type == EJson::Object;
		const TSharedPtr<FJsonObject>* Object = nullptr;
		EXPECT_EQ(Value.TryGetObject(Object), bIsObject);
		EXPECT_EQ(Value.AsObject().IsValid(), bIsObject);

		EXPECT_EQ(Value.IsNull(), Value.Type == EJson::Null);
	}
}

TEST(JsonValue, IntegerReadsRoundAndRefuseWhatDoesNotFit)
{
	struct FIntegerCase
	{
		double Number;
		std::optional<int32> Int32;
		std::optional<uint32> UInt32;
		std::optional<int64> Int64;
	};
	constexpr double Infinity = std::numeric_limits<double>::infinity();
	// Halves round away from zero, 2.5 to 3 and -2.5 to -3, and the range is checked after
	// rounding. So 2147483647.4 becomes 2147483647 and fits int32, while 2147483647.5 becomes
	// 2147483648, which uint32 and int64 hold but int32 does not. -0.4 rounds to 0 and is
	// therefore accepted as unsigned. At the int64 edge, 2^63 is refused but -2^63 fits.
	const FIntegerCase Cases[] = {
		{2.5, 3, 3u, 3},
		{-2.5, -3, std::nullopt, -3},
		{2.4999, 2, 2u, 2},
		{-0.4, 0, 0u, 0},
		{2147483647.0, 2147483647, 2147483647u, 2147483647LL},
		{2147483647.4, 2147483647, 2147483647u, 2147483647LL},
		{2147483647.5, std::nullopt, 2147483648u, 2147483648LL},
		{-2147483648.0, -2147483647 - 1, std::nullopt, -2147483648LL},
		{-2147483648.6, std::nullopt, std::nullopt, -2147483649LL},
		{4294967295.0, std::nullopt, 4294967295u, 4294967295LL},
		{4294967296.0, std::nullopt, std::nullopt, 4294967296LL},
		{-1.0, -1, std::nullopt, -1},
		{9223372036854775808.0, std::nullopt, std::nullopt, std::nullopt},
		{-9223372036854775808.0, std::nullopt, std::nullopt, std::numeric_limits<int64>::min()},
		{1e300, std::nullopt, std::nullopt, std::nullopt},
		{Infinity, std::nullopt, std::nullopt, std::nullopt},
		{-Infinity, std::nullopt, std::nullopt, std::nullopt},
		{std::nan(""), std::nullopt, std::nullopt, std::nullopt},
	};
	for (const FIntegerCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Number);
		const FJsonValueNumber Value(Case.Number);

		int32 Int32 = 77;
		EXPECT_EQ(Value.TryGetNumber(Int32), Case.Int32.has_value());
		EXPECT_EQ(Int32, Case.Int32.value_or(77));

		uint32 UInt32 = 77;
		EXPECT_EQ(Value.TryGetNumber(UInt32), Case.UInt32.has_value());
		EXPECT_EQ(UInt32, Case.UInt32.value_or(77));

		int64 Int64 = 77;
		EXPECT_EQ(Value.TryGetNumber(Int64), Case.Int64.has_value());
		EXPECT_EQ(Int64, Case.Int64.value_or(77));
	}

	float Float = 5.0f;
	EXPECT_TRUE(FJsonValueNumber(0.25).TryGetNumber(Float));
	EXPECT_EQ(Float, 0.25f);
	// 1e39 is past the largest float, about 3.4e38. It is refused rather than turned into
	// infinity, and infinity itself is refused too, so Float keeps 0.25.
	EXPECT_FALSE(FJsonValueNumber(1e39).TryGetNumber(Float));
	EXPECT_FALSE(FJsonValueNumber(Infinity).TryGetNumber(Float));
	EXPECT_EQ(Float, 0.25f);
}

TEST(JsonObject, ReadsGiveDefaultsForMissingAndMistypedFields)
{
	const TSharedPtr<FJsonObject> Object = ParseObject(TEXT("{\"n\":2.7,\"neg\":-2.7,\"big\":1e10,\"s\":\"word\",\"nul\":null,\"o\":{},\"a\":[\"x\",2,true]}"));
	ASSERT_TRUE(Object.IsValid());

	EXPECT_EQ(Object->GetNumberField(TEXT("missing")), 0.0);
	EXPECT_EQ(Object->GetIntegerField(TEXT("missing")), 0);
	EXPECT_EQ(Utf8(Object->GetStringField(TEXT("missing"))), "");
	EXPECT_FALSE(Object->GetBoolField(TEXT("missing")));
	EXPECT_EQ(Object->GetArrayField(TEXT("missing")).Num(), 0);
	EXPECT_FALSE(Object->GetObjectField(TEXT("missing")).IsValid());
	// TryGetField signals absence with an invalid pointer; GetField hands back a null-typed value
	// instead, so the result can still be dereferenced.
	EXPECT_FALSE(Object->TryGetField(TEXT("missing")).IsValid());
	EXPECT_TRUE(Object->GetField<EJson::None>(TEXT("missing"))->IsNull());

	// Mistyped: a string that is no numeral, an object read as an array.
	EXPECT_EQ(Object->GetNumberField(TEXT("s")), 0.0);
	double Number = 4.0;
	EXPECT_FALSE(Object->TryGetNumberField(TEXT("s"), Number));
	EXPECT_FALSE(Object->TryGetNumberField(TEXT("nul"), Number));
	EXPECT_EQ(Number, 4.0);
	EXPECT_EQ(Object->GetArrayField(TEXT("o")).Num(), 0);
	EXPECT_FALSE(Object->GetObjectField(TEXT("a")).IsValid());
	// GetField matches the stored type exactly: n would convert to text, yet asking for a String
	// gives a null value. Names ignore case, so N finds n.
	EXPECT_TRUE(Object->GetField<EJson::String>(TEXT("n"))->IsNull());
	EXPECT_EQ(Object->GetField<EJson::Number>(TEXT("N"))->AsNumber(), 2.7);

	// GetIntegerField truncates as a cast would; what no int32 holds gives 0.
	EXPECT_EQ(Object->GetIntegerField(TEXT("n")), 2);
	EXPECT_EQ(Object->GetIntegerField(TEXT("neg")), -2);
	EXPECT_EQ(Object->GetIntegerField(TEXT("big")), 0);
	// The typed integer reads round.
	int32 Int32 = 0;
	// The same 2.7 is 3 here but 2 through GetIntegerField, so swapping one read for the other
	// changes results.
	EXPECT_TRUE(Object->TryGetNumberField(TEXT("n"), Int32));
	EXPECT_EQ(Int32, 3);
	EXPECT_FALSE(Object->TryGetNumberField(TEXT("big"), Int32));
	int64 Int64 = 0;
	EXPECT_TRUE(Object->TryGetNumberField(TEXT("big"), Int64));
	EXPECT_EQ(Int64, 10000000000LL);
	uint32 UInt32 = 9;
	EXPECT_FALSE(Object->TryGetNumberField(TEXT("neg"), UInt32));
	EXPECT_EQ(UInt32, 9u);

	// A null parsed from text counts as present, unlike the null pointer stored under "gone" in
	// SettingKeepsPlaceAndNullsCountAsMissing.
	EXPECT_TRUE(Object->HasField(TEXT("NUL")));
	EXPECT_TRUE(Object->HasTypedField<EJson::Object>(TEXT("o")));
	EXPECT_FALSE(Object->HasTypedField<EJson::Array>(TEXT("o")));
	EXPECT_FALSE(Object->HasTypedField<EJson::Number>(TEXT("missing")));
}

TEST(JsonObject, StringArrayFieldNeedsTextFromEveryElement)
{
	const TSharedPtr<FJsonObject> Object = ParseObject(TEXT("{\"ok\":[\"a\",2,false],\"bad\":[\"a\",null],\"no\":\"a\"}"));
	ASSERT_TRUE(Object.IsValid());

	TArray<FString> Strings;
	ASSERT_TRUE(Object->TryGetStringArrayField(TEXT("ok"), Strings));
	ASSERT_EQ(Strings.Num(), 3);
	EXPECT_EQ(Utf8(Strings[0]), "a");
	EXPECT_EQ(Utf8(Strings[1]), "2");
	EXPECT_EQ(Utf8(Strings[2]), "false");

	// The read of bad fails at its second element, since null has no text, although the "a" before
	// it converts. The failed reads leave the three earlier strings in place, so no partial result
	// reaches the caller's array.
	EXPECT_FALSE(Object->TryGetStringArrayField(TEXT("bad"), Strings));
	EXPECT_FALSE(Object->TryGetStringArrayField(TEXT("no"), Strings));
	EXPECT_FALSE(Object->TryGetStringArrayField(TEXT("missing"), Strings));
	EXPECT_EQ(Strings.Num(), 3);
}

TEST(JsonObject, SettingKeepsPlaceAndNullsCountAsMissing)
{
	const TSharedRef<FJsonObject> Object = MakeShared<FJsonObject>();
	Object->SetStringField(TEXT("first"), TEXT("1"));
	Object->SetNumberField(TEXT("second"), 2.0);
	Object->SetBoolField(TEXT("third"), true);
	// FIRST matches first without regard to case: the value and the spelling of the name are
	// replaced, but the field keeps its position ahead of second.
	Object->SetNumberField(TEXT("FIRST"), 10.0);
	EXPECT_EQ(Utf8(WriteCondensed(Object)), "{\"FIRST\":10,\"second\":2,\"third\":true}");

	Object->RemoveField(TEXT("Second"));
	// The two nulls behave differently. SetObjectField with nullptr leaves a null-typed value,
	// SetField with nullptr a field without a value; both are written as null, but HasField is
	// false for the second.
	Object->SetObjectField(TEXT("empty"), nullptr);
	Object->SetField(TEXT("gone"), nullptr);
	EXPECT_EQ(Utf8(WriteCondensed(Object)), "{\"FIRST\":10,\"third\":true,\"empty\":null,\"gone\":null}");

	EXPECT_TRUE(Object->HasTypedField<EJson::Null>(TEXT("empty")));
	EXPECT_FALSE(Object->HasField(TEXT("gone")));
	EXPECT_TRUE(Object->GetField<EJson::None>(TEXT("gone"))->IsNull());
	EXPECT_EQ(Object->GetNumberField(TEXT("gone")), 0.0);

	// An object value without an object gives none.
	Object->SetField(TEXT("hollow"), MakeShared<FJsonValueObject>(nullptr));
	const TSharedPtr<FJsonObject>* Inner = nullptr;
	EXPECT_FALSE(Object->TryGetObjectField(TEXT("hollow"), Inner));
	EXPECT_FALSE(Object->GetObjectField(TEXT("hollow")).IsValid());
}
