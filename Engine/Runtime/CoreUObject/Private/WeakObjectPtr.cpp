/*
 * Refers to an object by its table slot and that slot's serial number, so a pointer that outlives
 * its object reads as null, even when another object has taken the slot.
 */
#include "UObject/WeakObjectPtr.h"

#include "UObject/Object.h"
#include "UObject/UObjectArray.h"

FWeakObjectPtr& FWeakObjectPtr::operator=(const UObject* Object)
{
	const FUObjectItem* Item = FUObjectArray::Get().ObjectToObjectItem(Object);
	if (Item)
	{
		ObjectIndex = Object->GetUniqueID();
		ObjectSerialNumber = Item->SerialNumber;
	}
	else
	{
		Reset();
	}
	return *this;
}

UObject* FWeakObjectPtr::Get() const
{
	// A serial number of 0 marks a pointer that refers to nothing.
	if (ObjectSerialNumber == 0)
	{
		return nullptr;
	}
	const FUObjectItem* Item = FUObjectArray::Get().IndexToObject(ObjectIndex);
	if (!Item || Item->SerialNumber != ObjectSerialNumber || !Item->Object ||
		Item->HasAnyFlags(EInternalObjectFlags::Garbage | EInternalObjectFlags::Unreachable))
	{
		return nullptr;
	}
	return static_cast<UObject*>(Item->Object);
}

// True only for a pointer that was set and no longer resolves; an unset one is not stale.
bool FWeakObjectPtr::IsStale() const { return ObjectSerialNumber != 0 && Get() == nullptr; }
