/*
 * Keeps the process-wide table of objects, where an object is known by its slot index. Freed slots
 * are reused, and each allocation takes a new serial number, by which a weak pointer tells the
 * present occupant from an earlier one.
 */
#include "UObject/UObjectArray.h"

#include "UObject/UObjectBase.h"

FUObjectArray& FUObjectArray::Get()
{
	// Never destroyed: objects may outlive static destruction at exit.
	static FUObjectArray* Array = new FUObjectArray();
	return *Array;
}

FUObjectItem* FUObjectArray::IndexToObject(int32 Index) { return Objects.IsValidIndex(Index) ? &Objects[Index] : nullptr; }

const FUObjectItem* FUObjectArray::IndexToObject(int32 Index) const { return Objects.IsValidIndex(Index) ? &Objects[Index] : nullptr; }

FUObjectItem* FUObjectArray::ObjectToObjectItem(const UObjectBase* Object)
{
	if (!Object)
	{
		return nullptr;
	}
	FUObjectItem* Item = IndexToObject(Object->GetUniqueID());
	return Item && Item->Object == Object ? Item : nullptr;
}

int32 FUObjectArray::AllocateSerialIndex(UObjectBase* Object, int32 Alignment)
{
	int32 Index;
	if (FreeList.Num() > 0)
	{
		// The slot freed last is reused first: after freeing 5 and then 9, the next object gets 9.
		Index = FreeList.Pop();
	}
	else
	{
		Index = Objects.AddDefaulted();
	}
	FUObjectItem& Item = Objects[Index];
	Item.Object = Object;
	Item.Flags = EInternalObjectFlags::None;
	Item.SerialNumber = NextSerialNumber++;
	Item.Alignment = Alignment;
	return Index;
}

void FUObjectArray::FreeIndex(int32 Index)
{
	if (FUObjectItem* Item = IndexToObject(Index))
	{
		*Item = FUObjectItem();
		// The slot is emptied but not removed, so the indices of other objects stay valid.
		FreeList.Add(Index);
	}
}
