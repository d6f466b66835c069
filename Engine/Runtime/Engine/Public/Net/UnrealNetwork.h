#pragma once

#include "CoreMinimal.h"
#include "UObject/Class.h"
#include "UObject/UnrealType.h"

// One property an actor class replicates for its whole life, to every client without condition.
struct FLifetimeProperty
{
	FLifetimeProperty() = default;
	explicit FLifetimeProperty(FProperty* InProperty) : Property(InProperty) {}

	FProperty* Property = nullptr;

	bool operator==(const FLifetimeProperty& Other) const { return Property == Other.Property; }
};

// Lists member v of class c as replicated; the member is found by its reflected name.
#define DOREPLIFETIME(c, v)                                                                                  \
	do                                                                                                       \
	{                                                                                                        \
		static_assert(sizeof(decltype(c::v)) > 0, "replicated member");                                      \
		if (FProperty* ReplicatedProperty = c::StaticClass()->FindPropertyByName(FName(TEXT(#v))))           \
		{                                                                                                    \
			OutLifetimeProps.AddUnique(FLifetimeProperty(ReplicatedProperty));                               \
		}                                                                                                    \
	} while (0)
