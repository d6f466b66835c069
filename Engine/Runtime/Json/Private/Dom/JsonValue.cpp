/*
 * Converts JSON values between types for the typed reads. The number, text and bool As* reads and
 * the float and integer overloads know no value type: they call a virtual Try* read, which a value
 * class overrides where a conversion exists and the base answers with false. Floats and integers
 * thus arrive as a double and are range checked before the cast. Array and object reads copy
 * nothing; they hand out the value's own member or a shared empty one.
 */
#include "Dom/JsonValue.h"

#include "Dom/JsonObject.h"

#include <cfloat>
#include <cmath>
#include <limits>

namespace
{
	// The rounded number when it is finite and within IntType's range, as the engine rounds (half
	// away from zero). The range test comes first, on the unrounded value, so that every cast is
	// defined.
	template<typename IntType>
	bool ToInteger(double Number, IntType& OutNumber)
	{
		// Both bounds are exact doubles: the minimum is 0 or a negative power of two, the bound
		// above is Max + 1, a power of two.
		constexpr double Lowest = static_cast<double>(std::numeric_limits<IntType>::min());
		// Halving before adding 1 keeps the integer sum from overflowing: for int32, 1073741823 +
		// 1 is 1073741824, doubled to 2147483648.0.
		constexpr double AboveMax = static_cast<double>(std::numeric_limits<IntType>::max() / 2 + 1) * 2.0;
		const double Rounded = std::round(Number);
		// Tests the rounded number: 2147483647.5 becomes 2147483648 and is refused for int32,
		// while -0.4 becomes -0.0 and passes for uint32 as 0. NaN fails both comparisons, so the
		// negation refuses it too.
		if (!(Rounded >= Lowest && Rounded < AboveMax))
		{
			return false;
		}
		OutNumber = static_cast<IntType>(Rounded);
		return true;
	}

	const TArray<TSharedPtr<FJsonValue>>& EmptyArray()
	{
		// Static because callers get a reference, which must stay valid after the call.
		static const TArray<TSharedPtr<FJsonValue>> Empty;
		return Empty;
	}

	const TSharedPtr<FJsonObject>& NullObject()
	{
		static const TSharedPtr<FJsonObject> Null;
		return Null;
	}
}

double FJsonValue::AsNumber() const
{
	double Number = 0.0;
	return TryGetNumber(Number) ? Number : 0.0;
}

FString FJsonValue::AsString() const
{
	FString String;
	return TryGetString(String) ? String : FString();
}

bool FJsonValue::AsBool() const
{
	bool bValue = false;
	return TryGetBool(bValue) && bValue;
}

const TArray<TSharedPtr<FJsonValue>>& FJsonValue::AsArray() const
{
	return EmptyArray();
}

const TSharedPtr<FJsonObject>& FJsonValue::AsObject() const
{
	return NullObject();
}

bool FJsonValue::TryGetNumber(double& OutNumber) const
{
	return false;
}

bool FJsonValue::TryGetNumber(float& OutNumber) const
{
	double Number = 0.0;
	// Written as a negated <= so that NaN is refused along with infinities and numbers such as
	// 1e39.
	if (!TryGetNumber(Number) || !(std::fabs(Number) <= FLT_MAX))
	{
		return false;
	}
	OutNumber = static_cast<float>(Number);
	return true;
}

bool FJsonValue::TryGetNumber(int32& OutNumber) const
{
	double Number = 0.0;
	return TryGetNumber(Number) && ToInteger(Number, OutNumber);
}

bool FJsonValue::TryGetNumber(uint32& OutNumber) const
{
	double Number = 0.0;
	return TryGetNumber(Number) && ToInteger(Number, OutNumber);
}

bool FJsonValue::TryGetNumber(int64& OutNumber) const
{
	double Number = 0.0;
	return TryGetNumber(Number) && ToInteger(Number, OutNumber);
}

bool FJsonValue::TryGetString(FString& OutString) const
{
	return false;
}

bool FJsonValue::TryGetBool(bool& OutBool) const
{
	return false;
}

bool FJsonValue::TryGetArray(const TArray<TSharedPtr<FJsonValue>>*& OutArray) const
{
	return false;
}

bool FJsonValue::TryGetObject(const TSharedPtr<FJsonObject>*& OutObject) const
{
	return false;
}

bool FJsonValueBoolean::TryGetNumber(double& OutNumber) const
{
	OutNumber = Value ? 1.0 : 0.0;
	return true;
}

bool FJsonValueBoolean::TryGetString(FString& OutString) const
{
	OutString = Value ? TEXT("true") : TEXT("false");
	return true;
}

bool FJsonValueBoolean::TryGetBool(bool& OutBool) const
{
	OutBool = Value;
	return true;
}

bool FJsonValueNumber::TryGetNumber(double& OutNumber) const
{
	OutNumber = Value;
	return true;
}

bool FJsonValueNumber::TryGetString(FString& OutString) const
{
	OutString = FString::SanitizeFloat(Value, 0);
	return true;
}

bool FJsonValueNumber::TryGetBool(bool& OutBool) const
{
	// Both 0.0 and -0.0 give false; 0.5 gives true.
	OutBool = Value != 0.0;
	return true;
}

bool FJsonValueString::TryGetNumber(double& OutNumber) const
{
	// Checked first because Atod alone would read the leading 12 of "12abc" as a number.
	if (!Value.IsNumeric())
	{
		return false;
	}
	const double Number = FCString::Atod(*Value);
	// A numeral of several hundred digits passes IsNumeric yet overflows to infinity.
	if (!std::isfinite(Number))
	{
		return false;
	}
	OutNumber = Number;
	return true;
}

bool FJsonValueString::TryGetString(FString& OutString) const
{
	OutString = Value;
	return true;
}

bool FJsonValueString::TryGetBool(bool& OutBool) const
{
	if (Value.Equals(TEXT("true"), ESearchCase::IgnoreCase))
	{
		OutBool = true;
		return true;
	}
	if (Value.Equals(TEXT("false"), ESearchCase::IgnoreCase))
	{
		OutBool = false;
		return true;
	}
	return false;
}

bool FJsonValueArray::TryGetArray(const TArray<TSharedPtr<FJsonValue>>*& OutArray) const
{
	// Points into this value, so the pointer is good only while the value lives.
	OutArray = &Value;
	return true;
}

bool FJsonValueObject::TryGetObject(const TSharedPtr<FJsonObject>*& OutObject) const
{
	// An Object value can hold a null pointer; refusing it here means that true comes with an
	// object to dereference.
	if (!Value.IsValid())
	{
		return false;
	}
	OutObject = &Value;
	return true;
}
