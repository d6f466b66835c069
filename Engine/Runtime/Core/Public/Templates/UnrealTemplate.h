#pragma once

#include "CoreTypes.h"

#include <type_traits>
#include <utility>

// Reference and value helpers in the engine's spelling.
template<typename T> struct TRemoveReference { typedef T Type; };
template<typename T> struct TRemoveReference<T&> { typedef T Type; };
template<typename T> struct TRemoveReference<T&&> { typedef T Type; };

// Casts to an rvalue; refuses const objects, whose move would silently copy.
template<typename T>
FORCEINLINE typename TRemoveReference<T>::Type&& MoveTemp(T&& Obj)
{
	typedef typename TRemoveReference<T>::Type CastType;
	static_assert(std::is_lvalue_reference_v<T>, "MoveTemp called on an rvalue");
	static_assert(!std::is_const_v<CastType>, "MoveTemp called on a const object");
	return static_cast<CastType&&>(Obj);
}

// Like MoveTemp, but accepts const objects and rvalues (a copy then happens).
template<typename T>
FORCEINLINE typename TRemoveReference<T>::Type&& MoveTempIfPossible(T&& Obj)
{
	return static_cast<typename TRemoveReference<T>::Type&&>(Obj);
}

template<typename T>
FORCEINLINE T&& Forward(typename TRemoveReference<T>::Type& Obj)
{
	return static_cast<T&&>(Obj);
}

template<typename T>
FORCEINLINE T&& Forward(typename TRemoveReference<T>::Type&& Obj)
{
	return static_cast<T&&>(Obj);
}

// A copy of an lvalue as a temporary; rvalues pass through.
template<typename T>
FORCEINLINE std::decay_t<T> CopyTemp(T& Val)
{
	return const_cast<const T&>(Val);
}

template<typename T>
FORCEINLINE T&& CopyTemp(T&& Val)
{
	return MoveTempIfPossible(Val);
}

template<typename T>
FORCEINLINE void Swap(T& A, T& B)
{
	T Temp = MoveTemp(A);
	A = MoveTemp(B);
	B = MoveTemp(Temp);
}

// Stores NewValue in Value and returns the old value.
template<typename T, typename U = T>
FORCEINLINE T Exchange(T& Value, U&& NewValue)
{
	T Old = MoveTemp(Value);
	Value = Forward<U>(NewValue);
	return Old;
}

template<typename T, std::size_t N>
char (&UE_ArrayCountHelper(const T (&)[N]))[N];

#define UE_ARRAY_COUNT(Array) (sizeof(UE_ArrayCountHelper(Array)) + 0)
#define ARRAY_COUNT(Array) UE_ARRAY_COUNT(Array)
