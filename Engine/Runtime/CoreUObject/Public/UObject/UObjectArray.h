#pragma once

#include "CoreTypes.h"
#include "Containers/Array.h"
#include "UObject/ObjectMacros.h"

class UObjectBase;

// One slot of the object array. A slot's serial number changes whenever it is given to a new
// object, so weak pointers to the object it held before read as stale.
struct FUObjectItem
{
	UObjectBase* Object = nullptr;
	EInternalObjectFlags Flags = EInternalObjectFlags::None;
	int32 SerialNumber = 0;
	// The alignment the object's memory was allocated with.
	int32 Alignment = 0;

	bool HasAnyFlags(EInternalObjectFlags InFlags) const { return EnumHasAnyFlags(Flags, InFlags); }
};

// Every live object, by index.
class FUObjectArray
{
public:
	static FUObjectArray& Get();

	int32 GetObjectArrayNum() const { return Objects.Num(); }
	FUObjectItem* IndexToObject(int32 Index);
	const FUObjectItem* IndexToObject(int32 Index) const;
	// The slot of an object that is in the array, else null.
	FUObjectItem* ObjectToObjectItem(const UObjectBase* Object);

	int32 AllocateSerialIndex(UObjectBase* Object, int32 Alignment);
	void FreeIndex(int32 Index);

private:
	TArray<FUObjectItem> Objects;
	TArray<int32> FreeList;
	int32 NextSerialNumber = 1;
};
