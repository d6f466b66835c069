#pragma once

#include "UObject/Object.h"
#include "UObject/UObjectArray.h"

// Every live object of class T (and, by default, its subclasses); class default objects and
// objects with any of the exclusion flags are skipped, as are garbage and unreachable objects.
template<class T>
class TObjectIterator
{
public:
	explicit TObjectIterator(EObjectFlags AdditionalExclusionFlags = RF_ClassDefaultObject, bool bIncludeDerivedClasses = true)
		: ExclusionFlags(AdditionalExclusionFlags), bIncludeDerived(bIncludeDerivedClasses)
	{
		Advance();
	}

	explicit operator bool() const { return Current != nullptr; }
	bool operator!() const { return Current == nullptr; }
	TObjectIterator& operator++()
	{
		Advance();
		return *this;
	}
	T* operator*() const { return Current; }
	T* operator->() const { return Current; }

private:
	void Advance()
	{
		Current = nullptr;
		FUObjectArray& Array = FUObjectArray::Get();
		const UClass* Wanted = T::StaticClass();
		while (++Index < Array.GetObjectArrayNum())
		{
			const FUObjectItem* Item = Array.IndexToObject(Index);
			if (!Item->Object || Item->HasAnyFlags(EInternalObjectFlags::Garbage | EInternalObjectFlags::Unreachable))
			{
				continue;
			}
			UObject* Object = static_cast<UObject*>(Item->Object);
			if (Object->HasAnyFlags(ExclusionFlags))
			{
				continue;
			}
			if (bIncludeDerived ? Object->IsA(Wanted) : Object->GetClass() == Wanted)
			{
				Current = static_cast<T*>(Object);
				return;
			}
		}
	}

	EObjectFlags ExclusionFlags;
	bool bIncludeDerived;
	int32 Index = -1;
	T* Current = nullptr;
};
