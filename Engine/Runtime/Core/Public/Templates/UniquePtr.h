/*
 * Owns one heap object through a raw pointer and deletes it on destruction, on Reset or when
 * another pointer is assigned. Moves go through Release, which empties the source first, so the
 * two sides do not both delete the object.
 */
#pragma once

#include "CoreTypes.h"
#include "Templates/UnrealTemplate.h"
#include "Templates/TypeHash.h"

#include <type_traits>

// Sole owner of a heap object; move-only.
template<typename T>
class TUniquePtr
{
public:
	TUniquePtr() = default;
	TUniquePtr(std::nullptr_t) {}
	explicit TUniquePtr(T* InPtr) : Ptr(InPtr) {}

	// Allows a derived-to-base move. The object is later deleted as a T, so T needs a virtual
	// destructor when OtherT is a class derived from it.
	template<typename OtherT, typename = std::enable_if_t<std::is_convertible_v<OtherT*, T*>>>
	TUniquePtr(TUniquePtr<OtherT>&& Other) : Ptr(Other.Release()) {}

	TUniquePtr(TUniquePtr&& Other) noexcept : Ptr(Other.Release()) {}
	TUniquePtr(const TUniquePtr&) = delete;
	TUniquePtr& operator=(const TUniquePtr&) = delete;

	TUniquePtr& operator=(TUniquePtr&& Other) noexcept
	{
		if (this != &Other)
		{
			Reset(Other.Release());
		}
		return *this;
	}

	template<typename OtherT, typename = std::enable_if_t<std::is_convertible_v<OtherT*, T*>>>
	TUniquePtr& operator=(TUniquePtr<OtherT>&& Other)
	{
		Reset(Other.Release());
		return *this;
	}

	TUniquePtr& operator=(std::nullptr_t)
	{
		Reset();
		return *this;
	}

	~TUniquePtr() { delete Ptr; }

	bool IsValid() const { return Ptr != nullptr; }
	explicit operator bool() const { return Ptr != nullptr; }
	T* Get() const { return Ptr; }
	T* operator->() const { check(Ptr); return Ptr; }
	T& operator*() const { check(Ptr); return *Ptr; }

	// Gives up ownership without deleting.
	T* Release()
	{
		T* Old = Ptr;
		Ptr = nullptr;
		return Old;
	}

	void Reset(T* InPtr = nullptr)
	{
		// The new pointer is stored before the old object is deleted, so a destructor that looks
		// back at this owner finds the new value. InPtr must not be the object already held.
		T* Old = Ptr;
		Ptr = InPtr;
		delete Old;
	}

	template<typename OtherT>
	bool operator==(const TUniquePtr<OtherT>& Other) const { return Ptr == Other.Get(); }
	bool operator==(std::nullptr_t) const { return Ptr == nullptr; }

	friend uint32 GetTypeHash(const TUniquePtr& UniquePtr) { return GetTypeHash(UniquePtr.Ptr); }

private:
	T* Ptr = nullptr;
};

template<typename T, typename... ArgsType>
TUniquePtr<T> MakeUnique(ArgsType&&... Args)
{
	return TUniquePtr<T>(new T(Forward<ArgsType>(Args)...));
}
