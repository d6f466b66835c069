/*
 * Implements file operations on POSIX calls, converting TCHAR paths to UTF-8 on the way. Existence
 * and size queries follow symbolic links through stat, while deletion and overwrite checks use
 * lstat and so see the link itself. Move tries rename first and falls back to Copy plus Delete;
 * Copy holds the whole source in memory before handing it to an atomic writer.
 */
#include "HAL/FileManager.h"
#include "HAL/AtomicFileWrite.h"
#include "Containers/StringConv.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <ftw.h>
#include <stdio.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
	std::string ToUtf8(const TCHAR* Path)
	{
		return FTCHARToUTF8(Path).Get();
	}

	bool StatPath(const TCHAR* Path, struct stat& Out)
	{
		return Path && *Path && stat(ToUtf8(Path).c_str(), &Out) == 0;
	}

	// lstat makes a dangling link count as existing, so a move or copy without Replace won't
	// overwrite one.
	bool PathExists(const std::string& Path)
	{
		struct stat Info;
		return lstat(Path.c_str(), &Info) == 0;
	}

	int RemoveEntry(const char* Path, const struct stat*, int, FTW*)
	{
		return remove(Path);
	}
}

IFileManager& IFileManager::Get()
{
	static IFileManager Instance;
	return Instance;
}

bool IFileManager::FileExists(const TCHAR* Filename) const
{
	struct stat Info;
	return StatPath(Filename, Info) && S_ISREG(Info.st_mode);
}

bool IFileManager::DirectoryExists(const TCHAR* Directory) const
{
	struct stat Info;
	return StatPath(Directory, Info) && S_ISDIR(Info.st_mode);
}

bool IFileManager::MakeDirectory(const TCHAR* Path, bool Tree) const
{
	if (!Path || !*Path)
	{
		return false;
	}
	if (DirectoryExists(Path))
	{
		return true;
	}
	FString Normal(Path);
	FPaths::NormalizeDirectoryName(Normal);
	if (Tree)
	{
		// Parents come first: "a/b/c" makes "a", then "a/b". The recursion stops at a folder that
		// exists or at an empty parent.
		const FString Parent = FPaths::GetPath(Normal);
		if (!Parent.IsEmpty() && !MakeDirectory(*Parent, true))
		{
			return false;
		}
	}
	// Another thread or process may create the folder after the check above, so EEXIST is success
	// if a directory is there, but not if a file holds the name.
	return mkdir(ToUtf8(*Normal).c_str(), 0777) == 0 || (errno == EEXIST && DirectoryExists(*Normal));
}

bool IFileManager::Delete(const TCHAR* Filename, bool RequireExists) const
{
	if (!Filename || !*Filename)
	{
		return false;
	}
	const std::string Path = ToUtf8(Filename);
	struct stat Info;
	if (lstat(Path.c_str(), &Info) != 0)
	{
		return !RequireExists;
	}
	// unlink on a symbolic link removes the link and leaves its target.
	return !S_ISDIR(Info.st_mode) && unlink(Path.c_str()) == 0;
}

bool IFileManager::DeleteDirectory(const TCHAR* Path, bool RequireExists, bool Tree) const
{
	if (!Path || !*Path)
	{
		return false;
	}
	FString Normal(Path);
	FPaths::NormalizeDirectoryName(Normal);
	const std::string Dir = ToUtf8(*Normal);
	struct stat Info;
	if (lstat(Dir.c_str(), &Info) != 0)
	{
		return !RequireExists;
	}
	if (!S_ISDIR(Info.st_mode))
	{
		return false;
	}
	if (Tree)
	{
		// Depth first, without following links: a link inside is removed, not what it points to.
		nftw(Dir.c_str(), RemoveEntry, 16, FTW_DEPTH | FTW_PHYS);
	}
	else
	{
		rmdir(Dir.c_str());
	}
	// The results of nftw and rmdir are not consulted: success means the directory is gone, so a
	// non-empty one without Tree returns false.
	return !PathExists(Dir);
}

bool IFileManager::Move(const TCHAR* Dest, const TCHAR* Src, bool Replace) const
{
	if (!Dest || !*Dest || !Src || !*Src)
	{
		return false;
	}
	const std::string From = ToUtf8(Src);
	const std::string To = ToUtf8(Dest);
	if (!PathExists(From) || (!Replace && PathExists(To)))
	{
		return false;
	}
	const FString Folder = FPaths::GetPath(FString(Dest));
	if (!Folder.IsEmpty() && !MakeDirectory(*Folder, true))
	{
		return false;
	}
	if (rename(From.c_str(), To.c_str()) == 0)
	{
		return true;
	}
	// rename can't cross file systems and reports EXDEV. The fallback handles regular files only,
	// since Copy rejects directories, and the source is deleted only after the copy has succeeded.
	return errno == EXDEV && Copy(Dest, Src, Replace) == COPY_OK && Delete(Src);
}

uint32 IFileManager::Copy(const TCHAR* Dest, const TCHAR* Src, bool Replace) const
{
	if (!Dest || !*Dest || !FileExists(Src) || (!Replace && PathExists(ToUtf8(Dest))))
	{
		return COPY_Fail;
	}
	TArray<uint8> Bytes;
	if (!FFileHelper::LoadFileToArray(Bytes, Src))
	{
		return COPY_Fail;
	}
	return WriteFileAtomically(Dest, Bytes.GetData(), Bytes.Num()) ? COPY_OK : COPY_Fail;
}

int64 IFileManager::FileSize(const TCHAR* Filename) const
{
	struct stat Info;
	return StatPath(Filename, Info) && S_ISREG(Info.st_mode) ? static_cast<int64>(Info.st_size) : -1;
}

void IFileManager::FindFiles(TArray<FString>& FoundFiles, const TCHAR* Directory, const TCHAR* Extension) const
{
	if (!Directory || !*Directory)
	{
		return;
	}
	FString Suffix(Extension ? Extension : TEXT(""));
	// "txt" becomes ".txt", so that a file named "mytxt" doesn't match.
	if (!Suffix.IsEmpty() && Suffix[0] != TEXT('.'))
	{
		Suffix = FString(TEXT(".")) + Suffix;
	}
	const FString Folder = FString(Directory) / FString();
	DIR* Handle = opendir(ToUtf8(*Folder).c_str());
	if (!Handle)
	{
		return;
	}
	TArray<FString> Names;
	while (const dirent* Entry = readdir(Handle))
	{
		const FString Name(FUTF8ToTCHAR(Entry->d_name).Get());
		if ((Suffix.IsEmpty() || Name.EndsWith(Suffix)) && FileExists(*(Folder + Name)))
		{
			Names.Add(Name);
		}
	}
	closedir(Handle);
	// readdir gives no fixed order, so the new names are sorted before being appended; what
	// FoundFiles already held stays in front.
	std::sort(Names.GetData(), Names.GetData() + Names.Num(),
		[](const FString& A, const FString& B) { return A.Compare(B, ESearchCase::CaseSensitive) < 0; });
	FoundFiles.Append(Names);
}
