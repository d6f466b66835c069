#pragma once

#include "CoreTypes.h"
#include "Containers/Array.h"
#include "Containers/Map.h"
#include "Containers/UnrealString.h"
#include "Templates/UniquePtr.h"

class FConfigFile;

// The ini files of the game, read once into memory and written back by Flush.
//
// Files: "[Section]" lines, then "Key=Value" lines; ';' starts a comment line. Array keys are
// written "+Key=Value" (".Key=Value" for a repeated value) and read from "+Key" (added unless
// present), ".Key" (always added), "-Key" (removed) and "!Key" (cleared). Values with a line end,
// a '"', a '\\', white space at either end or a leading '[' are written in quotes with \n, \r, \t,
// \" and \\ escapes. Unknown or damaged lines are skipped. Sections and keys compare ignoring case.
//
// Each Get takes the section, key, output and file name; it returns false, leaving the output as
// it was, when the key is missing or its text is not of the type (see Misc/Parse.h for numbers;
// bools read true/false, yes/no, on/off, 1/0). A file not yet in the cache is read from the disk
// on first use (or starts empty); file names are made full and, being FString keys, compare
// ignoring case. Sets change the cache only; Flush writes the changed files.
//
// A name that is empty, holds a line end, '=' or ']', or starts or ends with white space is
// refused, as is a key starting with '+', '.', '-', '!', ';' or '[': the Set changes nothing.
class FConfigCacheIni
{
public:
	FConfigCacheIni();
	~FConfigCacheIni();

	FConfigCacheIni(const FConfigCacheIni&) = delete;
	FConfigCacheIni& operator=(const FConfigCacheIni&) = delete;

	// (Re)creates GConfig, sets GEngineIni, GGameIni and GGameUserSettingsIni from the current
	// FPaths folders and reads those files.
	static void InitializeConfigSystem();

	bool GetString(const TCHAR* Section, const TCHAR* Key, FString& Value, const FString& Filename);
	bool GetInt(const TCHAR* Section, const TCHAR* Key, int32& Value, const FString& Filename);
	bool GetFloat(const TCHAR* Section, const TCHAR* Key, float& Value, const FString& Filename);
	bool GetDouble(const TCHAR* Section, const TCHAR* Key, double& Value, const FString& Filename);
	bool GetBool(const TCHAR* Section, const TCHAR* Key, bool& Value, const FString& Filename);
	// Replaces Value with every value of the key; returns their number (0 leaves Value as it was).
	int32 GetArray(const TCHAR* Section, const TCHAR* Key, TArray<FString>& Value, const FString& Filename);

	void SetString(const TCHAR* Section, const TCHAR* Key, const TCHAR* Value, const FString& Filename);
	void SetInt(const TCHAR* Section, const TCHAR* Key, int32 Value, const FString& Filename);
	// Written with as many digits as reading the same value back needs.
	void SetFloat(const TCHAR* Section, const TCHAR* Key, float Value, const FString& Filename);
	void SetDouble(const TCHAR* Section, const TCHAR* Key, double Value, const FString& Filename);
	// Written "True" or "False".
	void SetBool(const TCHAR* Section, const TCHAR* Key, bool Value, const FString& Filename);
	// An empty array removes the key.
	void SetArray(const TCHAR* Section, const TCHAR* Key, const TArray<FString>& Value, const FString& Filename);

	// True when the key was there.
	bool RemoveKey(const TCHAR* Section, const TCHAR* Key, const FString& Filename);
	// Removes the section's keys; the section stays.
	void EmptySection(const TCHAR* Section, const FString& Filename);
	bool DoesSectionExist(const TCHAR* Section, const FString& Filename);
	// Replaces the output with the file's section names in file order; false when there are none.
	bool GetSectionNames(const FString& Filename, TArray<FString>& OutSectionNames);
	// Replaces Result with the section's "Key=Value" pairs (one a value); false without the section.
	bool GetSection(const TCHAR* Section, TArray<FString>& Result, const FString& Filename);

	// Writes the changed files (or only Filename) to the disk, each through a temporary file and a
	// rename; with bRemoveFromCache they are then dropped from the cache.
	void Flush(bool bRemoveFromCache, const FString& Filename = FString());

	// Reads the file from the disk into the cache, replacing what the cache held; false when it
	// cannot be read (the cache then holds it empty).
	bool LoadFile(const FString& Filename);
	// Drops the file from the cache without writing it.
	void UnloadFile(const FString& Filename);

private:
	FConfigFile& FindFile(const FString& Filename);

	TMap<FString, TUniquePtr<FConfigFile>> Files;
};

extern FConfigCacheIni* GConfig;
// <ProjectConfigDir>/DefaultEngine.ini
extern FString GEngineIni;
// <ProjectConfigDir>/DefaultGame.ini
extern FString GGameIni;
// <ProjectSavedDir>/Config/GameUserSettings.ini, the player's settings.
extern FString GGameUserSettingsIni;
