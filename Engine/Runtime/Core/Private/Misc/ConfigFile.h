#pragma once

#include "CoreTypes.h"
#include "Containers/Array.h"
#include "Containers/UnrealString.h"

// One ini file in memory, in file order: sections holding keys with one value or an array of
// values. The text format is described in Misc/ConfigCacheIni.h.
class FConfigFile
{
public:
	struct FEntry
	{
		FString Key;
		TArray<FString> Values;
		bool bArray = false;
	};

	struct FSection
	{
		FString Name;
		TArray<FEntry> Entries;

		FEntry* Find(const FString& Key);
	};

	// Replaces the contents with the text's.
	void Parse(const FString& Text);
	FString Write() const;

	FSection* FindSection(const FString& Name);
	FSection& FindOrAddSection(const FString& Name);
	const TArray<FSection>& GetSections() const { return Sections; }

	static bool IsValidSectionName(const FString& Name);
	static bool IsValidKeyName(const FString& Key);

	bool bDirty = false;

private:
	TArray<FSection> Sections;
};
