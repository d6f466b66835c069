/*
 * Builds one in-memory JSON message holding a value of every kind and reads it through the
 * QIRNJson getters. The tests mostly run as tables of key and expected result. A getter is given a
 * fallback that no readable entry produces, so a row shows whether the stored value or the
 * fallback came back. A null message is tried with a key that does exist, which separates a
 * missing object from a missing key.
 */
#include "QIRNJson.h"

#include "JsonTestHelpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
	// A room message with a value of every kind, and the two numbers that text cannot carry.
	TSharedPtr<FJsonObject> MakeMessage()
	{
		const TSharedPtr<FJsonObject> Message = ParseObjectUtf8(R"({"half": 2.5, "minusHalf": -2.5, "near": 2.4999, "big": 1e12,
			"small": -1e12, "max": 2147483647, "min": -2147483648, "text": "7", "yes": true, "no": false, "zero": 0, "tiny": -0.1,
			"nothing": null, "pos": [1, 2, 3], "short": [1, 2], "obj": {"a": 1}})");
		// JSON text has no spelling for infinity or NaN, so both are set on the parsed object.
		Message->SetNumberField(TEXT("inf"), std::numeric_limits<double>::infinity());
		Message->SetNumberField(TEXT("nan"), std::nan(""));
		// The key exists but its value pointer is null. That differs from "nothing", which holds a
		// JSON null value, and from a key that is absent.
		Message->SetField(TEXT("nullPointer"), TSharedPtr<FJsonValue>());
		return Message;
	}

	TEST(QIRNJsonReaders, IntegersRoundHalfUpOrGiveTheDefault)
	{
		// Halves go upward, also below zero: 2.5 gives 3, -2.5 gives -2 and -0.1 gives 0. Numbers
		// outside int32, such as 1e12, are expected to give the default and not a clamped value.
		// The text "7" is not converted.
		const TSharedPtr<FJsonObject> Message = MakeMessage();
		const struct
		{
			const TCHAR* Key;
			int32 Expected;
		} Rows[] = {
			{TEXT("half"), 3}, {TEXT("minusHalf"), -2}, {TEXT("near"), 2}, {TEXT("HALF"), 3}, {TEXT("zero"), 0}, {TEXT("tiny"), 0},
			{TEXT("max"), 2147483647}, {TEXT("min"), std::numeric_limits<int32>::min()},
			{TEXT("big"), -7}, {TEXT("small"), -7}, {TEXT("inf"), -7}, {TEXT("nan"), -7}, {TEXT("text"), -7}, {TEXT("yes"), -7},
			{TEXT("nothing"), -7}, {TEXT("nullPointer"), -7}, {TEXT("pos"), -7}, {TEXT("obj"), -7}, {TEXT("missing"), -7},
		};
		for (const auto& Row : Rows)
		{
			EXPECT_EQ(QIRNJson::GetInt(Message, Row.Key, -7), Row.Expected) << Utf8(Row.Key);
		}
		EXPECT_EQ(QIRNJson::GetInt(nullptr, TEXT("half"), -7), -7);
	}

	TEST(QIRNJsonReaders, NumbersAreFiniteJsonNumbersOnly)
	{
		// 0.75 occurs nowhere in the message, so it can only be the default. Exact comparison
		// works because the values pass through without arithmetic.
		const TSharedPtr<FJsonObject> Message = MakeMessage();
		const struct
		{
			const TCHAR* Key;
			double Expected;
		} Rows[] = {
			{TEXT("half"), 2.5}, {TEXT("big"), 1e12}, {TEXT("tiny"), -0.1}, {TEXT("Zero"), 0.0},
			{TEXT("inf"), 0.75}, {TEXT("nan"), 0.75}, {TEXT("text"), 0.75}, {TEXT("yes"), 0.75}, {TEXT("nothing"), 0.75},
			{TEXT("nullPointer"), 0.75}, {TEXT("pos"), 0.75}, {TEXT("missing"), 0.75},
		};
		for (const auto& Row : Rows)
		{
			EXPECT_EQ(QIRNJson::GetNumber(Message, Row.Key, 0.75), Row.Expected) << Utf8(Row.Key);
		}
		EXPECT_EQ(QIRNJson::GetNumber(nullptr, TEXT("half"), 0.75), 0.75);
	}

	TEST(QIRNJsonReaders, BooleansAcceptNonZeroNumbers)
	{
		// Infinity and NaN count as false although they are not zero, and so does text. A fraction
		// such as -0.1 is true, so the number must not be rounded before the test.
		const TSharedPtr<FJsonObject> Message = MakeMessage();
		const struct
		{
			const TCHAR* Key;
			bool bExpected;
		} Rows[] = {
			{TEXT("yes"), true}, {TEXT("YES"), true}, {TEXT("no"), false}, {TEXT("half"), true}, {TEXT("tiny"), true}, {TEXT("zero"), false},
			{TEXT("inf"), false}, {TEXT("nan"), false}, {TEXT("text"), false}, {TEXT("nothing"), false}, {TEXT("nullPointer"), false},
			{TEXT("pos"), false}, {TEXT("obj"), false}, {TEXT("missing"), false},
		};
		for (const auto& Row : Rows)
		{
			EXPECT_EQ(QIRNJson::GetBool(Message, Row.Key), Row.bExpected) << Utf8(Row.Key);
		}
		EXPECT_FALSE(QIRNJson::GetBool(nullptr, TEXT("yes")));
	}

	TEST(QIRNJsonReaders, StringsAreJsonStringsOnly)
	{
		const TSharedPtr<FJsonObject> Message = MakeMessage();
		EXPECT_EQ(Utf8(QIRNJson::GetString(Message, TEXT("text"), TEXT("d"))), "7");
		EXPECT_EQ(Utf8(QIRNJson::GetString(Message, TEXT("TEXT"), TEXT("d"))), "7");
		for (const TCHAR* Key : {TEXT("half"), TEXT("yes"), TEXT("nothing"), TEXT("nullPointer"), TEXT("pos"), TEXT("obj"), TEXT("missing")})
		{
			EXPECT_EQ(Utf8(QIRNJson::GetString(Message, Key, TEXT("d"))), "d") << Utf8(Key);
		}
		EXPECT_EQ(Utf8(QIRNJson::GetString(nullptr, TEXT("text"), TEXT("d"))), "d");
	}

	TEST(QIRNJsonReaders, VectorsAreWireVectorsFromTheFirstElement)
	{
		const TSharedPtr<FJsonObject> Message = MakeMessage();
		// The wire order is x, height, y in metres: [1, 2, 3] becomes X 100, Y 300, Z 200 in
		// centimetres.
		EXPECT_EQ(QIRNJson::GetVector(Message, TEXT("pos")), FVector(100.0, 300.0, 200.0));
		for (const TCHAR* Key : {TEXT("short"), TEXT("obj"), TEXT("text"), TEXT("nothing"), TEXT("nullPointer"), TEXT("missing")})
		{
			EXPECT_EQ(QIRNJson::GetVector(Message, Key), FVector::ZeroVector) << Utf8(Key);
		}
		EXPECT_EQ(QIRNJson::GetVector(nullptr, TEXT("pos")), FVector::ZeroVector);
	}

	TEST(QIRNJsonReaders, ObjectsAndArraysOfTheirOwnTypeOnly)
	{
		const TSharedPtr<FJsonObject> Message = MakeMessage();
		EXPECT_TRUE(QIRNJson::GetObject(Message, TEXT("obj")).IsValid());
		EXPECT_FALSE(QIRNJson::GetObject(Message, TEXT("pos")).IsValid());
		EXPECT_FALSE(QIRNJson::GetObject(Message, TEXT("nothing")).IsValid());
		// A fatal check, because the next line dereferences the returned pointer.
		ASSERT_NE(QIRNJson::GetArray(Message, TEXT("pos")), nullptr);
		EXPECT_EQ(QIRNJson::GetArray(Message, TEXT("pos"))->Num(), 3);
		EXPECT_EQ(QIRNJson::GetArray(Message, TEXT("obj")), nullptr);
		EXPECT_EQ(QIRNJson::GetArray(Message, TEXT("nullPointer")), nullptr);
		EXPECT_EQ(QIRNJson::GetArray(nullptr, TEXT("pos")), nullptr);
	}
}
