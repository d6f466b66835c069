/*
 * Reads JSON values strictly, so that a missing field or one of the wrong type never reaches the
 * caller as a converted value. The Read functions check one value and write their output only on
 * success. The Get functions look a key up through GetField, which accepts a null object, and rely
 * on that rule to return their default when the read fails.
 */
#include "QIRNJson.h"

#include "QIRNRules.h"

#include <cfloat>
#include <cmath>

namespace QIRNJson
{
	bool ReadNumber(const TSharedPtr<FJsonValue>& Value, double& OutNumber)
	{
		double Number = 0.0;
		// The type is tested first because TryGetNumber would also convert strings.
		if (!Value.IsValid() || Value->Type != EJson::Number || !Value->TryGetNumber(Number) || !std::isfinite(Number))
		{
			return false;
		}
		OutNumber = Number;
		return true;
	}

	bool ReadFloat(const TSharedPtr<FJsonValue>& Value, float& OutNumber)
	{
		double Number = 0.0;
		// A double beyond the float range is refused rather than cast; smaller digits are simply
		// lost in the cast.
		if (!ReadNumber(Value, Number) || std::fabs(Number) > FLT_MAX)
		{
			return false;
		}
		OutNumber = static_cast<float>(Number);
		return true;
	}

	bool ReadInt(const TSharedPtr<FJsonValue>& Value, int32& OutNumber)
	{
		double Number = 0.0;
		if (!ReadNumber(Value, Number))
		{
			return false;
		}
		const double Rounded = FMath::RoundToDouble(Number);
		// Tested after rounding and before the cast, which is undefined out of range: 2147483647.4
		// rounds down and passes, 2147483647.5 rounds up and fails.
		if (!(Rounded >= -2147483648.0 && Rounded <= 2147483647.0))
		{
			return false;
		}
		OutNumber = static_cast<int32>(Rounded);
		return true;
	}

	bool ReadBool(const TSharedPtr<FJsonValue>& Value, bool& bOutValue)
	{
		if (!Value.IsValid())
		{
			return false;
		}
		if (Value->Type == EJson::Boolean)
		{
			bOutValue = Value->AsBool();
			return true;
		}
		double Number = 0.0;
		if (!ReadNumber(Value, Number))
		{
			return false;
		}
		// Numbers count as flags too: 0 is false, and anything else, such as 0.5, is true.
		bOutValue = Number != 0.0;
		return true;
	}

	bool ReadString(const TSharedPtr<FJsonValue>& Value, FString& OutString)
	{
		if (!Value.IsValid() || Value->Type != EJson::String)
		{
			return false;
		}
		OutString = Value->AsString();
		return true;
	}

	TSharedPtr<FJsonValue> GetField(const TSharedPtr<FJsonObject>& Object, const FString& Key)
	{
		return Object.IsValid() ? Object->TryGetField(Key) : TSharedPtr<FJsonValue>();
	}

	TSharedPtr<FJsonObject> GetObject(const TSharedPtr<FJsonObject>& Object, const FString& Key)
	{
		const TSharedPtr<FJsonValue> Value = GetField(Object, Key);
		const TSharedPtr<FJsonObject>* Found = nullptr;
		return Value.IsValid() && Value->TryGetObject(Found) ? *Found : TSharedPtr<FJsonObject>();
	}

	const TArray<TSharedPtr<FJsonValue>>* GetArray(const TSharedPtr<FJsonObject>& Object, const FString& Key)
	{
		const TSharedPtr<FJsonValue> Value = GetField(Object, Key);
		const TArray<TSharedPtr<FJsonValue>>* Found = nullptr;
		// Points into the array held by the field's value, so it is usable only while the object
		// keeps that field.
		return Value.IsValid() && Value->TryGetArray(Found) ? Found : nullptr;
	}

	int32 GetInt(const TSharedPtr<FJsonObject>& Object, const FString& Key, int32 Default)
	{
		int32 Number = Default;
		ReadInt(GetField(Object, Key), Number);
		return Number;
	}

	double GetNumber(const TSharedPtr<FJsonObject>& Object, const FString& Key, double Default)
	{
		double Number = Default;
		ReadNumber(GetField(Object, Key), Number);
		return Number;
	}

	bool GetBool(const TSharedPtr<FJsonObject>& Object, const FString& Key)
	{
		bool bValue = false;
		ReadBool(GetField(Object, Key), bValue);
		return bValue;
	}

	FString GetString(const TSharedPtr<FJsonObject>& Object, const FString& Key, const FString& Default)
	{
		FString Text = Default;
		ReadString(GetField(Object, Key), Text);
		return Text;
	}

	FVector GetVector(const TSharedPtr<FJsonObject>& Object, const FString& Key)
	{
		const TArray<TSharedPtr<FJsonValue>>* Array = GetArray(Object, Key);
		return Array ? QIRNRules::VectorFromJson(*Array, 0) : FVector::ZeroVector;
	}
}
