#pragma once

#include "CoreMinimal.h"

class UObjectBase;
class UObject;
class UClass;

// Objects by name, for finding an object by its outer and name.
namespace UE::CoreUObject::Private
{
void HashObject(UObjectBase* Object);
void UnhashObject(UObjectBase* Object);
// The first live (not garbage, not unreachable) object of the name inside Outer whose class is
// Class (or a subclass unless bExactClass).
UObject* FindObjectInOuter(FName Name, const UObject* Outer, const UClass* Class, bool bExactClass);
}
