/*
 * Ties an object's lifetime to the object table and the name hash. The constructor reads the
 * object's identity from the current FObjectInitializer and registers it; the destructor undoes
 * this in reverse. Internal flags live in the table slot, not in the object.
 */
#include "UObject/UObjectBase.h"

#include "UObject/Object.h"
#include "UObject/UObjectArray.h"
#include "UObjectHash.h"

UObjectBase::UObjectBase()
{
	const FObjectInitializer& Init = FObjectInitializer::Get();
	// The initializer must have been opened for this very memory.
	check(static_cast<void*>(Init.Obj) == static_cast<void*>(this));
	ObjectFlags = Init.Flags;
	ClassPrivate = Init.Class;
	NamePrivate = Init.Name;
	OuterPrivate = Init.Outer;
	InternalIndex = FUObjectArray::Get().AllocateSerialIndex(this, Init.Alignment);
	UE::CoreUObject::Private::HashObject(this);
}

UObjectBase::~UObjectBase()
{
	// The bucket is found by name, so the name must be the one the object was hashed under.
	UE::CoreUObject::Private::UnhashObject(this);
	FUObjectArray::Get().FreeIndex(InternalIndex);
}

bool UObjectBase::HasAnyInternalFlags(EInternalObjectFlags FlagsToCheck) const
{
	const FUObjectItem* Item = FUObjectArray::Get().IndexToObject(InternalIndex);
	return Item && Item->HasAnyFlags(FlagsToCheck);
}

void UObjectBase::SetInternalFlags(EInternalObjectFlags FlagsToSet) const
{
	if (FUObjectItem* Item = FUObjectArray::Get().IndexToObject(InternalIndex))
	{
		Item->Flags |= FlagsToSet;
	}
}

void UObjectBase::ClearInternalFlags(EInternalObjectFlags FlagsToClear) const
{
	if (FUObjectItem* Item = FUObjectArray::Get().IndexToObject(InternalIndex))
	{
		Item->Flags &= ~FlagsToClear;
	}
}
