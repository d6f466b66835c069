/*
 * Caches parsed ini files by full path and serves typed reads and writes of their keys. A lookup
 * goes through FindFile, which reads a file the first time it is asked for, and then to the
 * section and entry; typed getters convert the string found there, and typed setters format a
 * string and store it. Writes change memory only and set the file's dirty flag, which Flush uses
 * to decide what to save. InitializeConfigSystem creates the global cache and its paths, so it has
 * to run before GConfig is used.
 */
#include "Misc/ConfigCacheIni.h"
#include "Misc/ConfigFile.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "Misc/StrictParse.h"

FConfigCacheIni* GConfig = nullptr;
FString GEngineIni;
FString GGameIni;
FString GGameUserSettingsIni;

namespace
{
	// Relative and absolute spellings of one path have to reach the same cache entry.
	FString CacheKey(const FString& Filename)
	{
		return FPaths::ConvertRelativePathToFull(Filename);
	}

	bool SameValues(const TArray<FString>& A, const TArray<FString>& B)
	{
		if (A.Num() != B.Num())
		{
			return false;
		}
		for (int32 Index = 0; Index < A.Num(); ++Index)
		{
			// Case counts, so changing only True to true still marks the file dirty.
			if (!A[Index].Equals(B[Index], ESearchCase::CaseSensitive))
			{
				return false;
			}
		}
		return true;
	}

	// The key's values, or null when the file, section or key is missing.
	const TArray<FString>* FindValues(FConfigFile& File, const TCHAR* Section, const TCHAR* Key)
	{
		FConfigFile::FSection* Found = File.FindSection(FString(Section));
		const FConfigFile::FEntry* Entry = Found ? Found->Find(FString(Key)) : nullptr;
		// An entry without values counts as missing, which lets callers read element 0 unchecked.
		return Entry && !Entry->Values.IsEmpty() ? &Entry->Values : nullptr;
	}

	// Replaces the key's values, marking the file changed when they differ.
	void StoreValues(FConfigFile& File, const TCHAR* Section, const TCHAR* Key, const TArray<FString>& Values, bool bArray)
	{
		const FString SectionName(Section);
		const FString KeyName(Key);
		// Names that the text format could not read back are dropped silently.
		if (!FConfigFile::IsValidSectionName(SectionName) || !FConfigFile::IsValidKeyName(KeyName))
		{
			return;
		}
		FConfigFile::FSection& Target = File.FindOrAddSection(SectionName);
		FConfigFile::FEntry* Entry = Target.Find(KeyName);
		// An empty array removes the key, since an entry with no values writes no line and would
		// not survive a reload.
		if (Values.IsEmpty())
		{
			if (Entry)
			{
				Target.Entries.RemoveAll([&KeyName](const FConfigFile::FEntry& Each) { return Each.Key == KeyName; });
				File.bDirty = true;
			}
			return;
		}
		if (!Entry)
		{
			// Added with no values, so the comparison below is sure to differ and set the dirty
			// flag.
			Entry = &Target.Entries.Add_GetRef(FConfigFile::FEntry{KeyName, {}, false});
		}
		// bArray is compared too because it changes the written form: Key=Value against
		// +Key=Value.
		if (!SameValues(Entry->Values, Values) || Entry->bArray != bArray)
		{
			Entry->Values = Values;
			Entry->bArray = bArray;
			File.bDirty = true;
		}
	}

	// Fetches the first value as text, then applies Convert; false means that the key was absent
	// or its text did not convert.
	template<typename T>
	bool GetTyped(FConfigCacheIni& Cache, const TCHAR* Section, const TCHAR* Key, T& Value, const FString& Filename,
		bool (*Convert)(const FString&, T&))
	{
		FString Text;
		return Cache.GetString(Section, Key, Text, Filename) && Convert(Text, Value);
	}
}

FConfigCacheIni::FConfigCacheIni() = default;
FConfigCacheIni::~FConfigCacheIni() = default;

void FConfigCacheIni::InitializeConfigSystem()
{
	// Never deleted at exit, so code running in other static destructors can still read it.
	delete GConfig;
	GConfig = new FConfigCacheIni();
	GEngineIni = FPaths::ProjectConfigDir() + TEXT("DefaultEngine.ini");
	GGameIni = FPaths::ProjectConfigDir() + TEXT("DefaultGame.ini");
	GGameUserSettingsIni = FPaths::ProjectSavedDir() + TEXT("Config/GameUserSettings.ini");
	// The results are ignored because a file that cannot be read still gets an empty entry.
	GConfig->LoadFile(GEngineIni);
	GConfig->LoadFile(GGameIni);
	GConfig->LoadFile(GGameUserSettingsIni);
}

// A file that cannot be read is cached as empty, so later lookups do not go back to the disk and a
// setter can start a new file. Each file sits behind a pointer, so the reference survives growth
// of the map but not removal of its entry.
FConfigFile& FConfigCacheIni::FindFile(const FString& Filename)
{
	const FString Key = CacheKey(Filename);
	if (TUniquePtr<FConfigFile>* Found = Files.Find(Key))
	{
		return **Found;
	}
	TUniquePtr<FConfigFile>& Added = Files.Add(Key, MakeUnique<FConfigFile>());
	FString Text;
	if (FFileHelper::LoadFileToString(Text, *Key))
	{
		Added->Parse(Text);
	}
	return *Added;
}

bool FConfigCacheIni::GetString(const TCHAR* Section, const TCHAR* Key, FString& Value, const FString& Filename)
{
	// An empty name is refused before FindFile, which would otherwise cache an entry for it.
	if (Filename.IsEmpty())
	{
		return false;
	}
	const TArray<FString>* Values = FindValues(FindFile(Filename), Section, Key);
	if (!Values)
	{
		return false;
	}
	Value = (*Values)[0];
	return true;
}

bool FConfigCacheIni::GetInt(const TCHAR* Section, const TCHAR* Key, int32& Value, const FString& Filename)
{
	return GetTyped<int32>(*this, Section, Key, Value, Filename, &StrictParse::WholeNumber);
}

bool FConfigCacheIni::GetFloat(const TCHAR* Section, const TCHAR* Key, float& Value, const FString& Filename)
{
	return GetTyped<float>(*this, Section, Key, Value, Filename, &StrictParse::RealNumber);
}

bool FConfigCacheIni::GetDouble(const TCHAR* Section, const TCHAR* Key, double& Value, const FString& Filename)
{
	return GetTyped<double>(*this, Section, Key, Value, Filename, &StrictParse::RealNumber);
}

bool FConfigCacheIni::GetBool(const TCHAR* Section, const TCHAR* Key, bool& Value, const FString& Filename)
{
	return GetTyped<bool>(*this, Section, Key, Value, Filename, &StrictParse::BoolWord);
}

// A return of 0 leaves the caller's array as it was, not emptied.
int32 FConfigCacheIni::GetArray(const TCHAR* Section, const TCHAR* Key, TArray<FString>& Value, const FString& Filename)
{
	if (Filename.IsEmpty())
	{
		return 0;
	}
	const TArray<FString>* Values = FindValues(FindFile(Filename), Section, Key);
	if (!Values)
	{
		return 0;
	}
	Value = *Values;
	return Value.Num();
}

void FConfigCacheIni::SetString(const TCHAR* Section, const TCHAR* Key, const TCHAR* Value, const FString& Filename)
{
	if (!Filename.IsEmpty())
	{
		// Setting a string over an array key replaces the whole array with one plain value.
		StoreValues(FindFile(Filename), Section, Key, TArray<FString>{FString(Value)}, false);
	}
}

void FConfigCacheIni::SetInt(const TCHAR* Section, const TCHAR* Key, int32 Value, const FString& Filename)
{
	SetString(Section, Key, *FString::Printf(TEXT("%d"), Value), Filename);
}

void FConfigCacheIni::SetFloat(const TCHAR* Section, const TCHAR* Key, float Value, const FString& Filename)
{
	SetString(Section, Key, *StrictParse::FormatReal(Value), Filename);
}

void FConfigCacheIni::SetDouble(const TCHAR* Section, const TCHAR* Key, double Value, const FString& Filename)
{
	SetString(Section, Key, *StrictParse::FormatReal(Value), Filename);
}

void FConfigCacheIni::SetBool(const TCHAR* Section, const TCHAR* Key, bool Value, const FString& Filename)
{
	SetString(Section, Key, Value ? TEXT("True") : TEXT("False"), Filename);
}

void FConfigCacheIni::SetArray(const TCHAR* Section, const TCHAR* Key, const TArray<FString>& Value, const FString& Filename)
{
	if (!Filename.IsEmpty())
	{
		StoreValues(FindFile(Filename), Section, Key, Value, true);
	}
}

bool FConfigCacheIni::RemoveKey(const TCHAR* Section, const TCHAR* Key, const FString& Filename)
{
	if (Filename.IsEmpty())
	{
		return false;
	}
	FConfigFile& File = FindFile(Filename);
	FConfigFile::FSection* Found = File.FindSection(FString(Section));
	const FString KeyName(Key);
	// The removal count tells whether anything changed, so a miss does not mark the file dirty.
	if (!Found || Found->Entries.RemoveAll([&KeyName](const FConfigFile::FEntry& Entry) { return Entry.Key == KeyName; }) == 0)
	{
		return false;
	}
	File.bDirty = true;
	return true;
}

void FConfigCacheIni::EmptySection(const TCHAR* Section, const FString& Filename)
{
	if (Filename.IsEmpty())
	{
		return;
	}
	FConfigFile& File = FindFile(Filename);
	if (FConfigFile::FSection* Found = File.FindSection(FString(Section)); Found && !Found->Entries.IsEmpty())
	{
		// The section itself stays, so its header is still written and DoesSectionExist still
		// returns true.
		Found->Entries.Empty();
		File.bDirty = true;
	}
}

// Asking can load the file into the cache, as the getters do.
bool FConfigCacheIni::DoesSectionExist(const TCHAR* Section, const FString& Filename)
{
	return !Filename.IsEmpty() && FindFile(Filename).FindSection(FString(Section)) != nullptr;
}

bool FConfigCacheIni::GetSectionNames(const FString& Filename, TArray<FString>& OutSectionNames)
{
	if (Filename.IsEmpty())
	{
		return false;
	}
	TArray<FString> Names;
	for (const FConfigFile::FSection& Section : FindFile(Filename).GetSections())
	{
		Names.Add(Section.Name);
	}
	// Replaces the caller's array even when the file has no sections; only an empty filename
	// leaves it alone.
	OutSectionNames = Names;
	return !Names.IsEmpty();
}

bool FConfigCacheIni::GetSection(const TCHAR* Section, TArray<FString>& Result, const FString& Filename)
{
	FConfigFile::FSection* Found = Filename.IsEmpty() ? nullptr : FindFile(Filename).FindSection(FString(Section));
	if (!Found)
	{
		return false;
	}
	TArray<FString> Lines;
	for (const FConfigFile::FEntry& Entry : Found->Entries)
	{
		// One line per value: an array key holding A and B yields Key=A and Key=B, without the +
		// or the quoting that FConfigFile::Write adds.
		for (const FString& Value : Entry.Values)
		{
			Lines.Add(Entry.Key + TEXT("=") + Value);
		}
	}
	Result = Lines;
	return true;
}

// An empty name means every cached file; a named file that is not cached is ignored, not loaded.
void FConfigCacheIni::Flush(bool bRemoveFromCache, const FString& Filename)
{
	// Keys are copied first because removing entries inside the loop would disturb a walk over the
	// map itself.
	TArray<FString> Keys;
	if (Filename.IsEmpty())
	{
		Files.GetKeys(Keys);
	}
	else if (Files.Find(CacheKey(Filename)))
	{
		Keys.Add(CacheKey(Filename));
	}
	for (const FString& Key : Keys)
	{
		FConfigFile& File = **Files.Find(Key);
		// A failed save leaves the flag set, so a later flush tries again while the file stays
		// cached.
		if (File.bDirty && FFileHelper::SaveStringToFile(File.Write(), *Key, FFileHelper::EEncodingOptions::ForceUTF8WithoutBOM))
		{
			File.bDirty = false;
		}
		if (bRemoveFromCache)
		{
			Files.Remove(Key);
		}
	}
}

bool FConfigCacheIni::LoadFile(const FString& Filename)
{
	if (Filename.IsEmpty())
	{
		return false;
	}
	const FString Key = CacheKey(Filename);
	// Any cached copy goes, along with its unsaved changes, so this also works as a reload.
	Files.Remove(Key);
	FString Text;
	const bool bRead = FFileHelper::LoadFileToString(Text, *Key);
	TUniquePtr<FConfigFile>& Added = Files.Add(Key, MakeUnique<FConfigFile>());
	if (bRead)
	{
		Added->Parse(Text);
	}
	return bRead;
}

// Drops the entry without saving; changes are lost unless Flush ran before.
void FConfigCacheIni::UnloadFile(const FString& Filename)
{
	if (!Filename.IsEmpty())
	{
		Files.Remove(CacheKey(Filename));
	}
}
