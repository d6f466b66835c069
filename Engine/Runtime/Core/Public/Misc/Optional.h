/*
 * Keeps an optional value in raw aligned bytes inside the object, without a heap allocation of its
 * own. bIsSet tells whether those bytes hold a live object, and copying, comparison and
 * destruction consult it before touching them. New values go in through Emplace, which first ends
 * the old one's lifetime through Reset.
 */
#pragma once

#include "CoreTypes.h"
#include "Templates/UnrealTemplate.h"

#include <new>

struct FNullOpt
{
	// The int parameter leaves no default constructor, so empty braces cannot become an FNullOpt.
	explicit constexpr FNullOpt(int) {}
};
inline constexpr FNullOpt NullOpt{0};

// A value that may be absent.
template<typename OptionalType>
class TOptional
{
public:
	TOptional() = default;
	TOptional(FNullOpt) {}
	TOptional(const OptionalType& InValue) { Emplace(InValue); }
	TOptional(OptionalType&& InValue) { Emplace(MoveTemp(InValue)); }

	TOptional(const TOptional& Other)
	{
		if (Other.bIsSet)
		{
			Emplace(*Other.GetPtr());
		}
	}

	// The source stays set, holding its moved-from value, until it is reset, assigned or
	// destroyed.
	TOptional(TOptional&& Other)
	{
		if (Other.bIsSet)
		{
			Emplace(MoveTemp(*Other.GetPtr()));
		}
	}

	~TOptional() { Reset(); }

	TOptional& operator=(const TOptional& Other)
	{
		if (this != &Other)
		{
			if (Other.bIsSet)
			{
				Emplace(*Other.GetPtr());
			}
			else
			{
				Reset();
			}
		}
		return *this;
	}

	TOptional& operator=(TOptional&& Other)
	{
		if (this != &Other)
		{
			if (Other.bIsSet)
			{
				Emplace(MoveTemp(*Other.GetPtr()));
			}
			else
			{
				Reset();
			}
		}
		return *this;
	}

	TOptional& operator=(const OptionalType& InValue)
	{
		// Assigning the held value to its own optional (A = *A) must do nothing, because Emplace
		// would destroy the value before reading it.
		if (&InValue != GetPtrOrNull())
		{
			Emplace(InValue);
		}
		return *this;
	}

	TOptional& operator=(OptionalType&& InValue)
	{
		if (&InValue != GetPtrOrNull())
		{
			Emplace(MoveTemp(InValue));
		}
		return *this;
	}

	// Replaces any value with one built from Args.
	template<typename... ArgTypes>
	OptionalType& Emplace(ArgTypes&&... Args)
	{
		Reset();
		OptionalType* Value = new (Storage) OptionalType(Forward<ArgTypes>(Args)...);
		// Set only after construction, so a constructor that throws leaves the optional empty.
		bIsSet = true;
		return *Value;
	}

	void Reset()
	{
		if (bIsSet)
		{
			// Cleared before the destructor runs, so a nested Reset from there does not destroy
			// the value twice.
			bIsSet = false;
			GetPtr()->~OptionalType();
		}
	}

	bool IsSet() const { return bIsSet; }
	explicit operator bool() const { return bIsSet; }

	OptionalType& GetValue() { check(bIsSet); return *GetPtr(); }
	const OptionalType& GetValue() const { check(bIsSet); return *GetPtr(); }

	// The value, or DefaultValue when there is none.
	const OptionalType& Get(const OptionalType& DefaultValue) const { return bIsSet ? *GetPtr() : DefaultValue; }

	OptionalType* GetPtrOrNull() { return bIsSet ? GetPtr() : nullptr; }
	const OptionalType* GetPtrOrNull() const { return bIsSet ? GetPtr() : nullptr; }

	OptionalType& operator*() { return GetValue(); }
	const OptionalType& operator*() const { return GetValue(); }
	OptionalType* operator->() { return &GetValue(); }
	const OptionalType* operator->() const { return &GetValue(); }

	friend bool operator==(const TOptional& A, const TOptional& B)
	{
		if (A.bIsSet != B.bIsSet)
		{
			return false;
		}
		// Both flags agree here: two empty optionals are equal, and two set ones compare their
		// values.
		return !A.bIsSet || *A.GetPtr() == *B.GetPtr();
	}

	friend bool operator!=(const TOptional& A, const TOptional& B) { return !(A == B); }

private:
	// Usable only while bIsSet is true; launder turns the byte address into a pointer to the
	// object built there.
	OptionalType* GetPtr() { return std::launder(reinterpret_cast<OptionalType*>(Storage)); }
	const OptionalType* GetPtr() const { return std::launder(reinterpret_cast<const OptionalType*>(Storage)); }

	alignas(OptionalType) unsigned char Storage[sizeof(OptionalType)];
	bool bIsSet = false;
};
