/*
 * Stores a fixed list of values of mixed types: the general form wraps a std::tuple, and the
 * two-value form keeps plain Key and Value members. Both offer the same indexed access,
 * comparison, hashing and calls that spread the values into an argument list, so generic code can
 * treat them alike. The std specializations and lower-case get functions at the end let either
 * form be unpacked by a structured binding.
 */
#pragma once

#include "CoreTypes.h"
#include "Templates/UnrealTemplate.h"
#include "Templates/TypeHash.h"

#include <tuple>
#include <type_traits>
#include <utility>

// Declared ahead so that the trait below can name it.
template<typename... Types> struct TTuple;

namespace UE::Core::Private
{
template<typename T> struct TIsTuple : std::false_type {};
template<typename... Types> struct TIsTuple<TTuple<Types...>> : std::true_type {};

// True when a constructor's arguments are one tuple of the same kind (copy/move, not forwarding).
template<typename TupleType, typename... ArgTypes>
inline constexpr bool TIsSelf = sizeof...(ArgTypes) == 1 && (std::is_same_v<std::decay_t<ArgTypes>, TupleType> && ...);
}

// A fixed list of values of the given types.
template<typename... Types>
struct TTuple
{
	TTuple() = default;
	TTuple(const TTuple&) = default;
	TTuple(TTuple&&) = default;
	TTuple& operator=(const TTuple&) = default;
	TTuple& operator=(TTuple&&) = default;

	// Takes part only when there is one argument per element. The self check matters for a
	// one-element tuple: copying a non-const TTuple<int32> would otherwise match ArgTypes&& better
	// than the copy constructor and try to build the int32 from a tuple. That form is also
	// explicit, so a bare value does not silently become a tuple.
	template<typename... ArgTypes, typename = std::enable_if_t<sizeof...(ArgTypes) == sizeof...(Types) && !UE::Core::Private::TIsSelf<TTuple, ArgTypes...>>>
	explicit(sizeof...(Types) == 1) TTuple(ArgTypes&&... Args) : Elements(Forward<ArgTypes>(Args)...)
	{
	}

	template<int32 Index> auto& Get() & { return std::get<Index>(Elements); }
	template<int32 Index> const auto& Get() const& { return std::get<Index>(Elements); }
	template<int32 Index> auto&& Get() && { return std::get<Index>(MoveTemp(Elements)); }

	// Calls Func with Args followed by the tuple's values.
	template<typename FuncType, typename... ArgTypes>
	decltype(auto) ApplyAfter(FuncType&& Func, ArgTypes&&... Args) const
	{
		// Capturing by reference is enough because std::apply runs the lambda before it returns;
		// decltype(auto) keeps a reference result a reference.
		return std::apply([&](const Types&... Values) -> decltype(auto) { return Forward<FuncType>(Func)(Forward<ArgTypes>(Args)..., Values...); }, Elements);
	}

	// Calls Func with the tuple's values followed by Args.
	template<typename FuncType, typename... ArgTypes>
	decltype(auto) ApplyBefore(FuncType&& Func, ArgTypes&&... Args) const
	{
		return std::apply([&](const Types&... Values) -> decltype(auto) { return Forward<FuncType>(Func)(Values..., Forward<ArgTypes>(Args)...); }, Elements);
	}

	friend bool operator==(const TTuple& A, const TTuple& B) { return A.Elements == B.Elements; }
	friend bool operator!=(const TTuple& A, const TTuple& B) { return !(A.Elements == B.Elements); }
	friend bool operator<(const TTuple& A, const TTuple& B) { return A.Elements < B.Elements; }

	friend uint32 GetTypeHash(const TTuple& Tuple)
	{
		uint32 Hash = 0;
		// The fold runs left to right and feeds each result into the next mix, so the order of the
		// values matters. An empty tuple hashes to 0.
		std::apply([&Hash](const Types&... Values) { ((Hash = HashCombine(Hash, GetTypeHash(Values))), ...); }, Tuple.Elements);
		return Hash;
	}

private:
	std::tuple<Types...> Elements;
};

// The two-value tuple names its members Key and Value.
template<typename KeyType, typename ValueType>
struct TTuple<KeyType, ValueType>
{
	KeyType Key;
	ValueType Value;

	// Value-initializes both members, so a default pair of numbers or pointers starts at zero or
	// null.
	TTuple() : Key(), Value() {}
	TTuple(const TTuple&) = default;
	TTuple(TTuple&&) = default;
	TTuple& operator=(const TTuple&) = default;
	TTuple& operator=(TTuple&&) = default;

	template<typename K, typename V>
	TTuple(K&& InKey, V&& InValue) : Key(Forward<K>(InKey)), Value(Forward<V>(InValue))
	{
	}

	// Converts from a pair of other types by copying each member, for example int32 members into
	// int64 ones. The same-type case is left to the copy constructor.
	template<typename K, typename V, typename = std::enable_if_t<!std::is_same_v<TTuple<K, V>, TTuple>>>
	TTuple(const TTuple<K, V>& Other) : Key(Other.Key), Value(Other.Value)
	{
	}

	template<int32 Index> auto& Get() &
	{
		// Without this check an index such as 2 would fall into the else branch and return Value.
		static_assert(Index == 0 || Index == 1, "Index out of range");
		if constexpr (Index == 0) { return Key; } else { return Value; }
	}

	template<int32 Index> const auto& Get() const&
	{
		static_assert(Index == 0 || Index == 1, "Index out of range");
		if constexpr (Index == 0) { return Key; } else { return Value; }
	}

	template<int32 Index> auto&& Get() &&
	{
		static_assert(Index == 0 || Index == 1, "Index out of range");
		if constexpr (Index == 0) { return MoveTemp(Key); } else { return MoveTemp(Value); }
	}

	template<typename FuncType, typename... ArgTypes>
	decltype(auto) ApplyAfter(FuncType&& Func, ArgTypes&&... Args) const
	{
		return Forward<FuncType>(Func)(Forward<ArgTypes>(Args)..., Key, Value);
	}

	template<typename FuncType, typename... ArgTypes>
	decltype(auto) ApplyBefore(FuncType&& Func, ArgTypes&&... Args) const
	{
		return Forward<FuncType>(Func)(Key, Value, Forward<ArgTypes>(Args)...);
	}

	friend bool operator==(const TTuple& A, const TTuple& B) { return A.Key == B.Key && A.Value == B.Value; }
	friend bool operator!=(const TTuple& A, const TTuple& B) { return !(A == B); }
	// Orders by Key, then by Value when neither key is less, using only operator<. (1, 9) comes
	// before (2, 0) by key, and (1, 3) before (1, 9) by value.
	friend bool operator<(const TTuple& A, const TTuple& B) { return A.Key < B.Key || (!(B.Key < A.Key) && A.Value < B.Value); }

	friend uint32 GetTypeHash(const TTuple& Tuple) { return HashCombine(GetTypeHash(Tuple.Key), GetTypeHash(Tuple.Value)); }
};

template<typename KeyType, typename ValueType>
using TPair = TTuple<KeyType, ValueType>;

// Decay drops references and turns arrays into pointers, so MakeTuple(5, TEXT("a")) holds an int
// and a const TCHAR* rather than references to the arguments.
template<typename... Types>
TTuple<std::decay_t<Types>...> MakeTuple(Types&&... Args)
{
	return TTuple<std::decay_t<Types>...>(Forward<Types>(Args)...);
}

template<int32 Index, typename... Types>
auto& Get(TTuple<Types...>& Tuple) { return Tuple.template Get<Index>(); }

template<int32 Index, typename... Types>
const auto& Get(const TTuple<Types...>& Tuple) { return Tuple.template Get<Index>(); }

// Structured bindings: auto& [Key, Value] = Pair;
template<typename... Types>
struct std::tuple_size<TTuple<Types...>> : std::integral_constant<std::size_t, sizeof...(Types)>
{
};

template<std::size_t Index, typename... Types>
struct std::tuple_element<Index, TTuple<Types...>>
{
	using type = std::tuple_element_t<Index, std::tuple<Types...>>;
};

template<std::size_t Index, typename... Types>
decltype(auto) get(TTuple<Types...>& Tuple) { return Tuple.template Get<Index>(); }

template<std::size_t Index, typename... Types>
decltype(auto) get(const TTuple<Types...>& Tuple) { return Tuple.template Get<Index>(); }

// The named parameter is an lvalue, so it must be moved again to reach the rvalue Get. A binding
// declared with plain auto uses this overload on its hidden copy.
template<std::size_t Index, typename... Types>
decltype(auto) get(TTuple<Types...>&& Tuple) { return MoveTemp(Tuple).template Get<Index>(); }
