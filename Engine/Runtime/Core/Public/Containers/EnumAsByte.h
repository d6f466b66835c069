/*
 * Converts freely from and to TEnum, so a wrapped value can stand where the enumeration is
 * expected, while raw integers must be converted explicitly. Equality and hashing work on the
 * stored byte.
 */
#pragma once

#include "CoreTypes.h"
#include "Templates/TypeHash.h"

// An enumeration stored in one byte, as reflected structures and parameter records keep
// namespaced enumerations.
template<class TEnum>
class TEnumAsByte
{
public:
	using EnumType = TEnum;

	constexpr TEnumAsByte() = default;
	constexpr TEnumAsByte(TEnum InValue) : Value(static_cast<uint8>(InValue)) {}
	// The cast keeps only the low eight bits, so 300 is stored as 44.
	explicit constexpr TEnumAsByte(int32 InValue) : Value(static_cast<uint8>(InValue)) {}
	explicit constexpr TEnumAsByte(uint8 InValue) : Value(InValue) {}

	constexpr bool operator==(TEnum InValue) const { return static_cast<TEnum>(Value) == InValue; }
	constexpr bool operator==(TEnumAsByte InValue) const { return Value == InValue.Value; }
	constexpr operator TEnum() const { return static_cast<TEnum>(Value); }
	constexpr TEnum GetValue() const { return static_cast<TEnum>(Value); }
	constexpr uint8 GetIntValue() const { return Value; }

	friend uint32 GetTypeHash(const TEnumAsByte& Enum) { return GetTypeHash(Enum.Value); }

private:
	uint8 Value = 0;
};
