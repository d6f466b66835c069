/*
 * Declares a reflected class inside a namespace, not at global scope.
 */
#pragma once
#include "ReflectedTypeInNamespace.generated.h"

namespace Game
{
UCLASS()
class UInside : public UObject
{
	GENERATED_BODY()
};
}
