#pragma once

#include "CoreTypes.h"

#include <cstring>
#include <type_traits>

// Mixes two hashes into one (a reversible 32-bit mix, so no information is lost).
FORCEINLINE constexpr uint32 HashCombine(uint32 A, uint32 C)
{
	uint32 B = 0x9e3779b9u;
	A += B;
	A -= B; A -= C; A ^= (C >> 13);
	B -= C; B -= A; B ^= (A << 8);
	C -= A; C -= B; C ^= (B >> 13);
	A -= B; A -= C; A ^= (C >> 12);
	B -= C; B -= A; B ^= (A << 16);
	C -= A; C -= B; C ^= (B >> 5);
	A -= B; A -= C; A ^= (C >> 3);
	B -= C; B -= A; B ^= (A << 10);
	C -= A; C -= B; C ^= (B >> 15);
	return C;
}

// A cheaper mix for hashes that are already well distributed.
FORCEINLINE constexpr uint32 HashCombineFast(uint32 A, uint32 B)
{
	return A ^ (B + 0x9e3779b9u + (A << 6) + (A >> 2));
}

template<typename T>
FORCEINLINE constexpr std::enable_if_t<std::is_integral_v<T>, uint32> GetTypeHash(T Value)
{
	if constexpr (sizeof(T) <= 4)
	{
		return static_cast<uint32>(Value);
	}
	else
	{
		const uint64 Wide = static_cast<uint64>(Value);
		return static_cast<uint32>(Wide) + static_cast<uint32>(Wide >> 32) * 23u;
	}
}

template<typename T>
FORCEINLINE constexpr std::enable_if_t<std::is_enum_v<T>, uint32> GetTypeHash(T Value)
{
	return GetTypeHash(static_cast<std::underlying_type_t<T>>(Value));
}

FORCEINLINE uint32 GetTypeHash(float Value)
{
	if (Value == 0.0f)
	{
		Value = 0.0f; // -0 and +0 are equal, so they hash alike
	}
	uint32 Bits;
	std::memcpy(&Bits, &Value, sizeof(Bits));
	return Bits;
}

FORCEINLINE uint32 GetTypeHash(double Value)
{
	if (Value == 0.0)
	{
		Value = 0.0;
	}
	uint64 Bits;
	std::memcpy(&Bits, &Value, sizeof(Bits));
	return GetTypeHash(Bits);
}

FORCEINLINE uint32 GetTypeHash(const void* Ptr)
{
	// Low bits of an address are mostly alignment; drop them.
	const UPTRINT Address = reinterpret_cast<UPTRINT>(Ptr) >> 4;
	return GetTypeHash(static_cast<uint64>(Address));
}

FORCEINLINE uint32 GetTypeHash(void* Ptr)
{
	return GetTypeHash(static_cast<const void*>(Ptr));
}

template<typename T>
FORCEINLINE std::enable_if_t<!std::is_void_v<T>, uint32> GetTypeHash(T* Ptr)
{
	return GetTypeHash(static_cast<const void*>(Ptr));
}
