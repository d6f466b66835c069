/*
 * Wraps a class pointer and tests it against T when it is read, not when it is stored. The
 * conversion and the operators go through Get, so they give null for a class outside T.
 */
#pragma once

#include "UObject/Class.h"

#include <cstddef>

// A class reference restricted to T and its subclasses; a class that is not one reads as null.
template<class T>
class TSubclassOf
{
public:
	TSubclassOf() = default;
	TSubclassOf(std::nullptr_t) {}
	TSubclassOf(UClass* InClass) : Class(InClass) {}
	template<class U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
	TSubclassOf(const TSubclassOf<U>& Other) : Class(Other.Get())
	{
	}

	UClass* Get() const { return Class && Class->IsChildOf(T::StaticClass()) ? Class : nullptr; }
	operator UClass*() const { return Get(); }
	UClass* operator*() const { return Get(); }
	UClass* operator->() const { return Get(); }
	T* GetDefaultObject() const
	{
		UClass* Resolved = Get();
		return Resolved ? static_cast<T*>(Resolved->GetDefaultObject()) : nullptr;
	}

	// Compares the stored pointers, as the hash does, so two different classes outside T are
	// unequal though both read as null.
	bool operator==(const TSubclassOf& Other) const { return Class == Other.Class; }
	friend uint32 GetTypeHash(const TSubclassOf& In) { return GetTypeHash(static_cast<const void*>(In.Class)); }

private:
	UClass* Class = nullptr;
};
