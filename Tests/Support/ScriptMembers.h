#pragma once

// Members of script and reflected objects found by name, as content finds them ("Current HP").
#include "CoreMinimal.h"
#include "UObject/Class.h"
#include "UObject/Object.h"
#include "UObject/UnrealType.h"

#include <gtest/gtest.h>

// The member's value, or null when the object has no member of that name and size.
template<typename T>
T* FindMember(UObject* Object, const TCHAR* Name)
{
	const FProperty* Property = Object ? Object->GetClass()->FindPropertyByName(FName(Name)) : nullptr;
	return Property && Property->GetSize() == sizeof(T) ? Property->ContainerPtrToValuePtr<T>(Object) : nullptr;
}

// Sets the member; a missing one fails the test.
template<typename T>
void SetMember(UObject* Object, const TCHAR* Name, const T& Value)
{
	T* Member = FindMember<T>(Object, Name);
	ASSERT_NE(Member, nullptr) << TCHAR_TO_UTF8(Name);
	*Member = Value;
}
