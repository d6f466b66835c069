/*
 * Checks FPlainName::IsValid against a table of names, length limits and extra allowed characters,
 * then against a string with a NUL inside it. The rows show that an empty name is refused even
 * with extras, and that letters outside ASCII are refused too.
 */
#include "Containers/StringConv.h"
#include "Containers/UnrealString.h"
#include "Misc/PlainName.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
	TEST(PlainName, LettersDigitsUnderscoreAndTheCallersExtrasWithinTheLength)
	{
		const struct
		{
			const TCHAR* Name;
			// The limit is inclusive: "azAZ09_" has seven characters and passes with 7, while "ab"
			// fails with 1.
			int32 MaxLength;
			const TCHAR* AlsoAllowed;
			bool bValid;
		} Rows[] = {
			{TEXT("SFX_Step_01"), 64, TEXT(""), true},
			{TEXT("azAZ09_"), 7, TEXT(""), true},
			{TEXT("_"), 1, TEXT(""), true},
			{TEXT("ab"), 1, TEXT(""), false},
			{TEXT("a"), 0, TEXT(""), false},
			{TEXT(""), 64, TEXT(""), false},
			{TEXT(""), 64, TEXT("-"), false},
			{TEXT("Two Words"), 64, TEXT(""), false},
			{TEXT("../Secret"), 64, TEXT(""), false},
			{TEXT("a/b"), 64, TEXT(""), false},
			{TEXT("a\\b"), 64, TEXT(""), false},
			{TEXT("a.b"), 64, TEXT(""), false},
			{TEXT("a:b"), 64, TEXT(""), false},
			{TEXT("L_QIRN-2"), 64, TEXT("-"), true},
			{TEXT("L_QIRN-2"), 64, TEXT(""), false},
			{TEXT("sign.in-token"), 64, TEXT(".-"), true},
			{TEXT("sign.in/token"), 64, TEXT(".-"), false},
			{TEXT("caf\u00e9"), 64, TEXT(""), false},
			{TEXT("\u0410"), 64, TEXT(""), false},
			{TEXT("tab\there"), 64, TEXT(""), false},
		};
		for (const auto& Row : Rows)
		{
			EXPECT_EQ(FPlainName::IsValid(Row.Name, Row.MaxLength, Row.AlsoAllowed), Row.bValid)
				<< TCHAR_TO_UTF8(Row.Name) << " up to " << Row.MaxLength << " with \"" << TCHAR_TO_UTF8(Row.AlsoAllowed) << "\"";
		}
		EXPECT_TRUE(FPlainName::IsValid(TEXT("Default_extras"), 64));
		EXPECT_FALSE(FPlainName::IsValid(TEXT("no-extras"), 64));
	}

	TEST(PlainName, AnEmbeddedNulIsNoPlainCharacter)
	{
		// Overwriting the second character leaves the string's length at two, so the check has to
		// look at the NUL itself instead of stopping after a valid "a".
		FString Name = TEXT("ab");
		Name[1] = TEXT('\0');
		EXPECT_FALSE(FPlainName::IsValid(Name, 64));
		EXPECT_FALSE(FPlainName::IsValid(Name, 64, TEXT("-")));
	}
}
