/*
 * Gives a scoped enumeration the bit operations the language withholds from it, by casting to the
 * underlying integer type and back. The macro defines free functions, so it is expanded after the
 * enumeration's declaration, in the same namespace for argument lookup to find them. The two
 * templates cast for themselves and work without the macro.
 */
#pragma once

#include <type_traits>

// Bitwise operators for a flags enumeration, and EnumHasAnyFlags/EnumHasAllFlags.
#define ENUM_CLASS_FLAGS(Enum) \
	inline constexpr Enum& operator|=(Enum& Lhs, Enum Rhs) { return Lhs = (Enum)((std::underlying_type_t<Enum>)Lhs | (std::underlying_type_t<Enum>)Rhs); } \
	inline constexpr Enum& operator&=(Enum& Lhs, Enum Rhs) { return Lhs = (Enum)((std::underlying_type_t<Enum>)Lhs & (std::underlying_type_t<Enum>)Rhs); } \
	inline constexpr Enum& operator^=(Enum& Lhs, Enum Rhs) { return Lhs = (Enum)((std::underlying_type_t<Enum>)Lhs ^ (std::underlying_type_t<Enum>)Rhs); } \
	inline constexpr Enum operator|(Enum Lhs, Enum Rhs) { return (Enum)((std::underlying_type_t<Enum>)Lhs | (std::underlying_type_t<Enum>)Rhs); } \
	inline constexpr Enum operator&(Enum Lhs, Enum Rhs) { return (Enum)((std::underlying_type_t<Enum>)Lhs & (std::underlying_type_t<Enum>)Rhs); } \
	inline constexpr Enum operator^(Enum Lhs, Enum Rhs) { return (Enum)((std::underlying_type_t<Enum>)Lhs ^ (std::underlying_type_t<Enum>)Rhs); } \
	inline constexpr bool operator!(Enum E) { return !(std::underlying_type_t<Enum>)E; } \
	inline constexpr Enum operator~(Enum E) { return (Enum) ~(std::underlying_type_t<Enum>)E; }

template<typename Enum>
constexpr bool EnumHasAllFlags(Enum Flags, Enum Contains)
{
	using T = std::underlying_type_t<Enum>;
	// Flags 5 and Contains 6 share only 4, which is not 6, so false; a Contains of 0 gives true.
	return ((T)Flags & (T)Contains) == (T)Contains;
}

template<typename Enum>
constexpr bool EnumHasAnyFlags(Enum Flags, Enum Contains)
{
	using T = std::underlying_type_t<Enum>;
	// One shared bit is enough: 5 and 6 share 4, so true. A Contains of 0 gives false.
	return ((T)Flags & (T)Contains) != 0;
}
