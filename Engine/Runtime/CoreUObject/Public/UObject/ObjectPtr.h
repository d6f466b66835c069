/*
 * Wraps one raw pointer and converts to and from it implicitly, so it can replace a pointer member
 * without changes to its users. It owns nothing, and a default-constructed one is null.
 */
#pragma once

#include "CoreTypes.h"
#include "Templates/TypeHash.h"

#include <cstddef>
#include <type_traits>

// A reflected object reference: a raw pointer with the engine's member type, laid out as one.
template<typename T>
struct TObjectPtr
{
	TObjectPtr() = default;
	TObjectPtr(std::nullptr_t) {}
	TObjectPtr(T* InObject) : Object(InObject) {}
	// The constraint leaves U equal to T to the plain constructors and allows only implicit
	// pointer conversions: derived to base compiles, base to derived does not.
	template<typename U, typename = std::enable_if_t<!std::is_same_v<U, T> && std::is_convertible_v<U*, T*>>>
	TObjectPtr(U* InObject) : Object(InObject)
	{
	}
	template<typename U, typename = std::enable_if_t<!std::is_same_v<U, T> && std::is_convertible_v<U*, T*>>>
	TObjectPtr(const TObjectPtr<U>& Other) : Object(Other.Get())
	{
	}

	T* Get() const { return Object; }
	operator T*() const { return Object; }
	T* operator->() const { return Object; }
	T& operator*() const { return *Object; }
	explicit operator bool() const { return Object != nullptr; }

	bool operator==(const TObjectPtr& Other) const { return Object == Other.Object; }
	bool operator==(std::nullptr_t) const { return Object == nullptr; }
	template<typename U>
	bool operator==(U* Other) const
	{
		return Object == Other;
	}

	friend uint32 GetTypeHash(const TObjectPtr& Ptr) { return GetTypeHash(static_cast<const void*>(Ptr.Object)); }

private:
	T* Object = nullptr;
};

// Property code handles such a member as a T*, which requires equal size.
static_assert(sizeof(TObjectPtr<int>) == sizeof(void*), "TObjectPtr must be laid out as a raw pointer");
