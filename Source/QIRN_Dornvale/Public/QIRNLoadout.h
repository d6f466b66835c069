#pragma once

#include "CoreMinimal.h"
#include "Dom/JsonObject.h"
#include "QIRNRulesData.h"

// A player class: the weapons and equipment a player spawns with. Empty ids mean none.
struct FQIRNLoadout
{
	FString Name;
	FString Primary;
	// Attachment ids for the primary, in fitting order.
	TArray<FString> Attachments;
	FString Secondary = TEXT("sidearm");
	FString Lethal;
	FString Tactical;
	TArray<FString> Perks;

	// {"name", "primary" (null when empty), "att", "secondary", "lethal" and "tactical" (only when
	// set), "perks"}, in that order.
	TSharedPtr<FJsonObject> ToJson() const;
};

namespace QIRNRules
{
	// The loadout of a JSON object in the form ToJson writes; each key present replaces its field,
	// so "secondary": "" means no secondary. A null object gives the default loadout. Ids pass
	// through unchecked.
	FQIRNLoadout ParseLoadout(const TSharedPtr<FJsonObject>& Object);
	// The rules' "defaultClasses", in file order; an element that is no object is the default loadout.
	TArray<FQIRNLoadout> GetDefaultClasses(const FQIRNRulesData& Rules = FQIRNRulesData::Get());
	// The rules' "defaultStreaks", in file order.
	TArray<FString> GetDefaultStreaks(const FQIRNRulesData& Rules = FQIRNRulesData::Get());
}
