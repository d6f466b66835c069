#pragma once

#include "CoreTypes.h"
#include "Containers/Array.h"
#include "Containers/UnrealString.h"
#include "Templates/SharedPointer.h"
#include "Serialization/JsonTypes.h"

class FJsonObject;

// One JSON value. The typed reads convert between types where the engine does:
// - a Number gives its text (FString::SanitizeFloat with no forced fraction: "3", "0.05") and a
//   bool (true when not 0);
// - a Boolean gives the number 1 or 0 and the text "true" or "false";
// - a String gives a number when it is a decimal numeral (FString::IsNumeric: a sign, digits and
//   at most one '.', no exponent) and a bool when it is "true" or "false" in any letter case;
//   "1", "0", "yes" and the like give no bool; a numeral too large for a double gives no number;
// - Null gives nothing.
// An integer read answers false when the number is not finite or lies outside the type's range,
// and otherwise rounds half away from zero, as the engine's integer reads do; a float read answers
// false outside the float range. Try* answer false where no conversion exists and leave their
// output alone; As* answer 0, "", false, an empty array or a null object instead.
class FJsonValue
{
public:
	virtual ~FJsonValue() = default;

	double AsNumber() const;
	FString AsString() const;
	bool AsBool() const;
	virtual const TArray<TSharedPtr<FJsonValue>>& AsArray() const;
	virtual const TSharedPtr<FJsonObject>& AsObject() const;

	virtual bool TryGetNumber(double& OutNumber) const;
	bool TryGetNumber(float& OutNumber) const;
	bool TryGetNumber(int32& OutNumber) const;
	bool TryGetNumber(uint32& OutNumber) const;
	bool TryGetNumber(int64& OutNumber) const;
	virtual bool TryGetString(FString& OutString) const;
	virtual bool TryGetBool(bool& OutBool) const;
	virtual bool TryGetArray(const TArray<TSharedPtr<FJsonValue>>*& OutArray) const;
	virtual bool TryGetObject(const TSharedPtr<FJsonObject>*& OutObject) const;

	bool IsNull() const { return Type == EJson::Null || Type == EJson::None; }

	EJson Type = EJson::None;

protected:
	FJsonValue() = default;
	explicit FJsonValue(EJson InType) : Type(InType) {}
};

class FJsonValueNull : public FJsonValue
{
public:
	FJsonValueNull() : FJsonValue(EJson::Null) {}
};

class FJsonValueBoolean : public FJsonValue
{
public:
	explicit FJsonValueBoolean(bool InValue) : FJsonValue(EJson::Boolean), Value(InValue) {}

	using FJsonValue::TryGetNumber;
	virtual bool TryGetNumber(double& OutNumber) const override;
	virtual bool TryGetString(FString& OutString) const override;
	virtual bool TryGetBool(bool& OutBool) const override;

protected:
	bool Value;
};

class FJsonValueNumber : public FJsonValue
{
public:
	explicit FJsonValueNumber(double InValue) : FJsonValue(EJson::Number), Value(InValue) {}

	using FJsonValue::TryGetNumber;
	virtual bool TryGetNumber(double& OutNumber) const override;
	virtual bool TryGetString(FString& OutString) const override;
	virtual bool TryGetBool(bool& OutBool) const override;

protected:
	double Value;
};

class FJsonValueString : public FJsonValue
{
public:
	explicit FJsonValueString(const FString& InValue) : FJsonValue(EJson::String), Value(InValue) {}
	explicit FJsonValueString(FString&& InValue) : FJsonValue(EJson::String), Value(MoveTemp(InValue)) {}

	using FJsonValue::TryGetNumber;
	virtual bool TryGetNumber(double& OutNumber) const override;
	virtual bool TryGetString(FString& OutString) const override;
	virtual bool TryGetBool(bool& OutBool) const override;

protected:
	FString Value;
};

class FJsonValueArray : public FJsonValue
{
public:
	explicit FJsonValueArray(const TArray<TSharedPtr<FJsonValue>>& InValue) : FJsonValue(EJson::Array), Value(InValue) {}
	explicit FJsonValueArray(TArray<TSharedPtr<FJsonValue>>&& InValue) : FJsonValue(EJson::Array), Value(MoveTemp(InValue)) {}

	virtual const TArray<TSharedPtr<FJsonValue>>& AsArray() const override { return Value; }
	virtual bool TryGetArray(const TArray<TSharedPtr<FJsonValue>>*& OutArray) const override;

protected:
	TArray<TSharedPtr<FJsonValue>> Value;
};

class FJsonValueObject : public FJsonValue
{
public:
	explicit FJsonValueObject(TSharedPtr<FJsonObject> InValue) : FJsonValue(EJson::Object), Value(MoveTemp(InValue)) {}

	virtual const TSharedPtr<FJsonObject>& AsObject() const override { return Value; }
	virtual bool TryGetObject(const TSharedPtr<FJsonObject>*& OutObject) const override;

protected:
	TSharedPtr<FJsonObject> Value;
};
