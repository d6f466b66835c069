/*
 * Wraps an FWeakObjectPtr so that typed code can hold and compare weak references without casts of
 * its own. Each typed constructor and assignment checks at compile time that the source pointer
 * converts to T*, and that is what lets Get cast the stored UObject back to T. Validity queries,
 * the hash and comparisons are passed on to the wrapped pointer.
 */
#pragma once

#include "UObject/ObjectPtr.h"
#include "UObject/WeakObjectPtr.h"
#include "UObject/WeakObjectPtrFwd.h"

#include <cstddef>
#include <type_traits>

// A typed weak object pointer: null once its object is destroyed, collected or marked as
// garbage. Its hash and equality stay fixed after the object dies.
template<class T>
struct TWeakObjectPtr
{
	TWeakObjectPtr() = default;
	TWeakObjectPtr(std::nullptr_t) {}
	// The cast goes through T and then to UObject, so T must be a complete type derived from
	// UObject where this is instantiated.
	template<typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
	TWeakObjectPtr(U* Object) : WeakPtr(static_cast<const UObject*>(static_cast<const T*>(Object)))
	{
	}
	template<typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
	TWeakObjectPtr(const TObjectPtr<U>& Object) : TWeakObjectPtr(Object.Get())
	{
	}
	template<typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
	TWeakObjectPtr(const TWeakObjectPtr<U>& Other) : WeakPtr(Other.GetWeakPtr())
	{
	}

	template<typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
	TWeakObjectPtr& operator=(U* Object)
	{
		WeakPtr = static_cast<const UObject*>(static_cast<const T*>(Object));
		return *this;
	}
	TWeakObjectPtr& operator=(std::nullptr_t)
	{
		WeakPtr.Reset();
		return *this;
	}

	T* Get() const { return static_cast<T*>(WeakPtr.Get()); }
	bool IsValid() const { return WeakPtr.IsValid(); }
	bool IsStale() const { return WeakPtr.IsStale(); }
	bool IsExplicitlyNull() const { return WeakPtr.IsExplicitlyNull(); }
	void Reset() { WeakPtr.Reset(); }

	explicit operator bool() const { return IsValid(); }
	// Get can return null, so test the pointer before using this operator or the dereference
	// below.
	T* operator->() const { return Get(); }
	T& operator*() const { return *Get(); }

	template<typename U>
	bool operator==(const TWeakObjectPtr<U>& Other) const
	{
		return WeakPtr == Other.GetWeakPtr();
	}
	template<typename U>
	bool operator!=(const TWeakObjectPtr<U>& Other) const
	{
		return !(*this == Other);
	}
	template<typename U>
	bool operator==(const U* Other) const
	{
		return WeakPtr == FWeakObjectPtr(static_cast<const UObject*>(static_cast<const T*>(Other)));
	}
	// True for a stale pointer as well as for one that was never set, because it tests validity.
	bool operator==(std::nullptr_t) const { return !IsValid(); }

	const FWeakObjectPtr& GetWeakPtr() const { return WeakPtr; }

	friend uint32 GetTypeHash(const TWeakObjectPtr& Ptr) { return GetTypeHash(Ptr.WeakPtr); }

private:
	FWeakObjectPtr WeakPtr;
};
