/*
 * Reads object and bool members by name through the engine's reflection. A null object, an unknown
 * name or a member of another kind gives null or false instead of failing.
 */
#include "QIRNMembers.h"

#include "UObject/Class.h"
#include "UObject/UnrealType.h"

UObject* QIRNMembers::GetObject(const UObject* Object, FName Member)
{
	const FObjectPropertyBase* Property = Object ? CastField<FObjectPropertyBase>(Object->GetClass()->FindPropertyByName(Member)) : nullptr;
	return Property ? Property->GetObjectPropertyValue_InContainer(Object) : nullptr;
}

bool QIRNMembers::GetBool(const UObject* Object, FName Member)
{
	const FBoolProperty* Property = Object ? CastField<FBoolProperty>(Object->GetClass()->FindPropertyByName(Member)) : nullptr;
	return Property && Property->GetPropertyValue_InContainer(Object);
}
