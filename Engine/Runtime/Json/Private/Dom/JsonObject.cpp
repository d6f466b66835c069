/*
 * Reads and writes the named fields of a JSON object. The typed getters go through FieldOrNull,
 * which puts a shared null value in place of a missing field, so the value classes' own
 * conversions decide the result and a missing field reads like an explicit null. The typed setters
 * wrap their argument in the matching value class and store it under the name.
 */
#include "Dom/JsonObject.h"

#include <cmath>

const FJsonValue* FJsonObject::FindValue(const FString& FieldName) const
{
	const TSharedPtr<FJsonValue>* Field = Values.Find(FieldName);
	// An absent field and a field that stores an empty pointer both come back as null.
	return Field ? Field->Get() : nullptr;
}

const FJsonValue& FJsonObject::FieldOrNull(const FString& FieldName) const
{
	// Static because callers get a reference, and some getters pass on references obtained from
	// it, which must outlive this call.
	static const FJsonValueNull Missing;
	const FJsonValue* Value = FindValue(FieldName);
	return Value ? *Value : Missing;
}

TSharedPtr<FJsonValue> FJsonObject::GetField(const FString& FieldName, EJson JsonType) const
{
	const TSharedPtr<FJsonValue>* Field = Values.Find(FieldName);
	// EJson::None accepts a value of whatever type. A missing field or another type yields a new
	// null value, so the returned pointer is never empty.
	if (Field && Field->IsValid() && (JsonType == EJson::None || (*Field)->Type == JsonType))
	{
		return *Field;
	}
	return MakeShared<FJsonValueNull>();
}

TSharedPtr<FJsonValue> FJsonObject::TryGetField(const FString& FieldName) const
{
	const TSharedPtr<FJsonValue>* Field = Values.Find(FieldName);
	// Unlike GetField, this gives an empty pointer for a missing field, so the caller has to check
	// it.
	return Field ? *Field : TSharedPtr<FJsonValue>();
}

bool FJsonObject::HasField(const FString& FieldName) const
{
	// A field that holds a JSON null value still counts as present.
	return FindValue(FieldName) != nullptr;
}

bool FJsonObject::HasTypedField(const FString& FieldName, EJson JsonType) const
{
	const FJsonValue* Value = FindValue(FieldName);
	return Value && Value->Type == JsonType;
}

void FJsonObject::SetField(const FString& FieldName, const TSharedPtr<FJsonValue>& Value)
{
	Values.Add(FieldName, Value);
}

void FJsonObject::RemoveField(const FString& FieldName)
{
	Values.Remove(FieldName);
}

double FJsonObject::GetNumberField(const FString& FieldName) const
{
	return FieldOrNull(FieldName).AsNumber();
}

int32 FJsonObject::GetIntegerField(const FString& FieldName) const
{
	// Truncation drops the fraction toward zero, so 2.9 gives 2 and -2.9 gives -2.
	const double Number = std::trunc(GetNumberField(FieldName));
	// Casting a double outside the int32 range is undefined in C++, so such a number gives 0
	// instead, as 3000000000 does. NaN fails both comparisons and gives 0 too.
	return Number >= -2147483648.0 && Number <= 2147483647.0 ? static_cast<int32>(Number) : 0;
}

bool FJsonObject::TryGetNumberField(const FString& FieldName, double& OutNumber) const
{
	return FieldOrNull(FieldName).TryGetNumber(OutNumber);
}

bool FJsonObject::TryGetNumberField(const FString& FieldName, float& OutNumber) const
{
	return FieldOrNull(FieldName).TryGetNumber(OutNumber);
}

bool FJsonObject::TryGetNumberField(const FString& FieldName, int32& OutNumber) const
{
	return FieldOrNull(FieldName).TryGetNumber(OutNumber);
}

bool FJsonObject::TryGetNumberField(const FString& FieldName, uint32& OutNumber) const
{
	return FieldOrNull(FieldName).TryGetNumber(OutNumber);
}

bool FJsonObject::TryGetNumberField(const FString& FieldName, int64& OutNumber) const
{
	return FieldOrNull(FieldName).TryGetNumber(OutNumber);
}

void FJsonObject::SetNumberField(const FString& FieldName, double Number)
{
	Values.Add(FieldName, MakeShared<FJsonValueNumber>(Number));
}

FString FJsonObject::GetStringField(const FString& FieldName) const
{
	return FieldOrNull(FieldName).AsString();
}

bool FJsonObject::TryGetStringField(const FString& FieldName, FString& OutString) const
{
	return FieldOrNull(FieldName).TryGetString(OutString);
}

bool FJsonObject::TryGetStringArrayField(const FString& FieldName, TArray<FString>& OutArray) const
{
	const TArray<TSharedPtr<FJsonValue>>* Array = nullptr;
	if (!TryGetArrayField(FieldName, Array))
	{
		return false;
	}
	// The strings are gathered in a local array, so a failure partway leaves the caller's OutArray
	// untouched.
	TArray<FString> Strings;
	Strings.Reserve(Array->Num());
	for (const TSharedPtr<FJsonValue>& Element : *Array)
	{
		FString String;
		// A single element that is empty or gives no string fails the whole call; no partial list
		// is returned.
		if (!Element.IsValid() || !Element->TryGetString(String))
		{
			return false;
		}
		Strings.Add(MoveTemp(String));
	}
	OutArray = MoveTemp(Strings);
	return true;
}

void FJsonObject::SetStringField(const FString& FieldName, const FString& StringValue)
{
	Values.Add(FieldName, MakeShared<FJsonValueString>(StringValue));
}

bool FJsonObject::GetBoolField(const FString& FieldName) const
{
	return FieldOrNull(FieldName).AsBool();
}

bool FJsonObject::TryGetBoolField(const FString& FieldName, bool& OutBool) const
{
	return FieldOrNull(FieldName).TryGetBool(OutBool);
}

void FJsonObject::SetBoolField(const FString& FieldName, bool InValue)
{
	Values.Add(FieldName, MakeShared<FJsonValueBoolean>(InValue));
}

const TArray<TSharedPtr<FJsonValue>>& FJsonObject::GetArrayField(const FString& FieldName) const
{
	return FieldOrNull(FieldName).AsArray();
}

bool FJsonObject::TryGetArrayField(const FString& FieldName, const TArray<TSharedPtr<FJsonValue>>*& OutArray) const
{
	return FieldOrNull(FieldName).TryGetArray(OutArray);
}

void FJsonObject::SetArrayField(const FString& FieldName, const TArray<TSharedPtr<FJsonValue>>& Array)
{
	Values.Add(FieldName, MakeShared<FJsonValueArray>(Array));
}

const TSharedPtr<FJsonObject>& FJsonObject::GetObjectField(const FString& FieldName) const
{
	return FieldOrNull(FieldName).AsObject();
}

bool FJsonObject::TryGetObjectField(const FString& FieldName, const TSharedPtr<FJsonObject>*& OutObject) const
{
	return FieldOrNull(FieldName).TryGetObject(OutObject);
}

void FJsonObject::SetObjectField(const FString& FieldName, const TSharedPtr<FJsonObject>& JsonObject)
{
	if (JsonObject.IsValid())
	{
		Values.Add(FieldName, MakeShared<FJsonValueObject>(JsonObject));
	}
	else
	{
		// An empty pointer is stored as a JSON null, so the field exists afterwards and HasField
		// reports it.
		Values.Add(FieldName, MakeShared<FJsonValueNull>());
	}
}
