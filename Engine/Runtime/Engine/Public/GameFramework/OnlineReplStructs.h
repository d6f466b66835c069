#pragma once

#include "CoreMinimal.h"

// A player's online identity; local players have none.
struct FUniqueNetIdRepl
{
	FUniqueNetIdRepl() = default;
	explicit FUniqueNetIdRepl(const FString& InId) : Id(InId) {}

	bool IsValid() const { return !Id.IsEmpty(); }
	FString ToString() const { return Id; }

private:
	FString Id;
};
