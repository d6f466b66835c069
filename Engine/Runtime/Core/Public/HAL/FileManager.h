#pragma once

#include "CoreTypes.h"
#include "Containers/Array.h"
#include "Containers/UnrealString.h"

enum ECopyResult
{
	COPY_OK = 0,
	COPY_Fail = 1,
	COPY_Canceled = 2,
};

// Files and folders on the local disk. Paths are UTF-8 on the disk; '/' separates folders.
class IFileManager
{
public:
	static IFileManager& Get();

	// A regular file (not a folder).
	bool FileExists(const TCHAR* Filename) const;
	bool DirectoryExists(const TCHAR* Directory) const;

	// True when the folder exists afterwards; with Tree the missing parents are made too.
	bool MakeDirectory(const TCHAR* Path, bool Tree = false) const;

	// Deletes a file (never a folder). True when it is gone afterwards; with RequireExists a
	// missing file is a failure.
	bool Delete(const TCHAR* Filename, bool RequireExists = false) const;

	// Deletes an empty folder, or with Tree the folder and everything in it (links are removed,
	// never followed). True when it is gone afterwards; with RequireExists a missing folder fails.
	bool DeleteDirectory(const TCHAR* Path, bool RequireExists = false, bool Tree = false) const;

	// Renames Src to Dest, making Dest's folder; across file systems the file is copied and the
	// source deleted. Without Replace an existing Dest is a failure.
	bool Move(const TCHAR* Dest, const TCHAR* Src, bool Replace = true) const;

	// Copies a file; Dest appears whole or not at all.
	uint32 Copy(const TCHAR* Dest, const TCHAR* Src, bool Replace = true) const;

	// The size in bytes, or -1 when the file is missing or is a folder.
	int64 FileSize(const TCHAR* Filename) const;

	// Appends the names (without folder) of the files directly in Directory whose names end with
	// Extension ("ini" or ".ini", ignoring case; null or "" for all), sorted.
	void FindFiles(TArray<FString>& FoundFiles, const TCHAR* Directory, const TCHAR* Extension = nullptr) const;
};
