/*
 * Holds text as shared pointers to immutable strings, with default-constructed texts sharing one
 * empty string. Numbers are formatted with a point for decimals, trimmed if fractional, then
 * grouped with commas.
 */
#include "Internationalization/Text.h"

namespace
{
	// Inserts ',' between groups of three digits of the integer part of a formatted number.
	FString GroupThousands(const FString& Number)
	{
		const int32 Sign = Number.StartsWith(TEXT("-")) ? 1 : 0;
		int32 IntegerEnd = INDEX_NONE;
		if (!Number.FindChar('.', IntegerEnd))
		{
			IntegerEnd = Number.Len();
		}
		FString Result = Number.Left(Sign);
		// Counts digits back from the end of the integer part: in "-1234567.5" it ends at index 8,
		// so commas go before indices 2 and 5, giving "-1,234,567.5".
		for (int32 Index = Sign; Index < IntegerEnd; ++Index)
		{
			if (Index > Sign && (IntegerEnd - Index) % 3 == 0)
			{
				Result.AppendChar(',');
			}
			Result.AppendChar(Number[Index]);
		}
		return Result + Number.RightChop(IntegerEnd);
	}

	const std::shared_ptr<const FString>& GetEmptyString()
	{
		static const std::shared_ptr<const FString> Empty = std::make_shared<const FString>();
		return Empty;
	}
}

FText::FText()
	: Text(GetEmptyString())
{
}

FText FText::FromString(const FString& String)
{
	return FText(std::make_shared<const FString>(String));
}

FText FText::FromString(FString&& String)
{
	return FText(std::make_shared<const FString>(static_cast<FString&&>(String)));
}

const FText& FText::GetEmpty()
{
	static const FText Empty;
	return Empty;
}

FText FText::AsNumber(int64 Value)
{
	return FromString(GroupThousands(FString::Printf(TEXT("%lld"), Value)));
}

FText FText::AsNumber(double Value)
{
	FString Number = FString::Printf(TEXT("%.3f"), Value);
	int32 Dot = INDEX_NONE;
	if (Number.FindChar('.', Dot))
	{
		int32 Keep = Number.Len();
		// Strips trailing zeros, then the point itself, and stops there so that integer zeros
		// survive: "100.000" becomes "100" and "1234.500" becomes "1234.5".
		while (Keep > Dot && (Number[Keep - 1] == '0' || Keep - 1 == Dot))
		{
			--Keep;
		}
		Number.LeftInline(Keep);
		// A tiny negative such as -0.0001 prints as "-0.000" and trims to "-0"; the sign is
		// dropped.
		if (Number == TEXT("-0"))
		{
			Number.RightChopInline(1);
		}
	}
	return FromString(GroupThousands(Number));
}
