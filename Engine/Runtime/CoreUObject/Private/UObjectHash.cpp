/*
 * Finds objects by name through a process-wide map from each name to the objects that bear it.
 * UObjectBase adds and removes the entries; a search scans one name's bucket for a live object
 * with the right outer and class.
 */
#include "UObjectHash.h"

#include "UObject/Class.h"
#include "UObject/UObjectBase.h"

namespace UE::CoreUObject::Private
{
namespace
{
TMap<FName, TArray<UObjectBase*>>& NameHash()
{
	static TMap<FName, TArray<UObjectBase*>>* Hash = new TMap<FName, TArray<UObjectBase*>>();
	return *Hash;
}
}

void HashObject(UObjectBase* Object) { NameHash().FindOrAdd(Object->GetFName()).Add(Object); }

void UnhashObject(UObjectBase* Object)
{
	if (TArray<UObjectBase*>* Bucket = NameHash().Find(Object->GetFName()))
	{
		Bucket->Remove(Object);
		if (Bucket->Num() == 0)
		{
			// Bucket points into the map, so it must not be used after this.
			NameHash().Remove(Object->GetFName());
		}
	}
}

UObject* FindObjectInOuter(FName Name, const UObject* Outer, const UClass* Class, bool bExactClass)
{
	const TArray<UObjectBase*>* Bucket = NameHash().Find(Name);
	if (!Bucket)
	{
		return nullptr;
	}
	for (UObjectBase* Base : *Bucket)
	{
		UObject* Object = static_cast<UObject*>(Base);
		// Only the immediate outer is compared, so a null Outer finds top-level objects alone.
		if (Object->GetOuter() != Outer || Object->HasAnyInternalFlags(EInternalObjectFlags::Garbage | EInternalObjectFlags::Unreachable))
		{
			continue;
		}
		if (Class && (bExactClass ? Object->GetClass() != Class : !Object->IsA(Class)))
		{
			continue;
		}
		return Object;
	}
	return nullptr;
}
}
