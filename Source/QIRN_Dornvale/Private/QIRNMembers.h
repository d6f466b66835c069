#pragma once

#include "CoreMinimal.h"

class UObject;

// Members of content classes, found by their exact name (the engine's name comparison).
namespace QIRNMembers
{
	// The object an object member refers to; null without the object, the member, or a value.
	UObject* GetObject(const UObject* Object, FName Member);
	// A bool member's value; false without the object or the member.
	bool GetBool(const UObject* Object, FName Member);
}
