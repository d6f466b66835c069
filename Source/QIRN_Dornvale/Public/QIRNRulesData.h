#pragma once

#include "CoreMinimal.h"
#include "Dom/JsonObject.h"
#include "QIRNMoveTuning.h"

// The game's rules data as read from one rules file: the parsed document, the movement tuning of
// its "move" object and the gun ids of its "gunKeys". A file that is missing, unreadable or whose
// root is no JSON object gives empty rules, on which every accessor answers its default. The
// QIRNRules accessors read the process's rules unless they are given others.
class FQIRNRulesData
{
public:
	// Reads and parses the file at Path at once.
	explicit FQIRNRulesData(const FString& Path);

	// The process's rules: QIRN/Data/rules.json under the project content directory, read on the
	// first call and kept for the rest of the process, also after a failed read. Game thread only.
	static const FQIRNRulesData& Get();

	// The parsed document; null for empty rules.
	const TSharedPtr<FJsonObject>& GetDocument() const { return Document; }
	const FQIRNMoveTuning& GetMoveTuning() const { return Move; }
	// Gun ids in file order: a gun's position is its index in the room's snapshots.
	const TArray<FString>& GetGunKeys() const { return GunKeys; }

private:
	TSharedPtr<FJsonObject> Document;
	FQIRNMoveTuning Move;
	TArray<FString> GunKeys;
};
