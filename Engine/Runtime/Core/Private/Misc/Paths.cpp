/*
 * Finds the project's folders and takes paths apart, rewrites and compares them as text. The
 * folder getters try an override first, then outside settings, then a fallback, and return full
 * paths ending in '/'. Most of that work funnels into ConvertRelativePathToFull, which unifies
 * separators, puts a base in front of relative paths and folds "." and "..". The disk is consulted
 * just for existence checks and the search above the executable, so symbolic links are not
 * resolved. The two overrides are shared between threads behind one mutex.
 */
#include "Misc/Paths.h"
#include "HAL/FileManager.h"
#include "HAL/PlatformMisc.h"
#include "HAL/PlatformProcess.h"
#include "Containers/StringConv.h"
#include "Misc/App.h"
#include "Misc/CommandLine.h"
#include "Misc/Parse.h"

#include <mutex>
#include <pwd.h>
#include <unistd.h>
#include <vector>

namespace
{
	std::mutex OverrideMutex;
	FString ProjectDirOverride;
	FString SavedDirOverride;

	// Both slashes count, so the query methods also work on paths that have not been normalised.
	bool IsSeparator(TCHAR Char) { return Char == TEXT('/') || Char == TEXT('\\'); }

	// For "a/b\c" this gives 3. Without a separator it gives INDEX_NONE, which is -1, so adding 1
	// yields the start of the file name in both cases.
	int32 LastSeparator(const FString& Path)
	{
		for (int32 Index = Path.Len() - 1; Index >= 0; --Index)
		{
			if (IsSeparator(Path[Index]))
			{
				return Index;
			}
		}
		return INDEX_NONE;
	}

	// A full, normalised folder path ending with '/'.
	FString AsDirectory(const FString& Path)
	{
		// An empty path counts as relative, so it resolves against the working directory.
		FString Result = FPaths::ConvertRelativePathToFull(Path);
		if (!Result.EndsWith(TEXT("/")))
		{
			Result.AppendChar(TEXT('/'));
		}
		return Result;
	}

	// Value refers to one of the guarded strings; the copy is made while the lock is still held,
	// so a concurrent setter cannot change it halfway.
	FString ReadOverride(const FString& Value)
	{
		std::lock_guard<std::mutex> Lock(OverrideMutex);
		return Value;
	}

	// The segments between '/' characters, empty ones left out.
	std::vector<FString> SplitSegments(const FString& Path)
	{
		// "/a//b/" gives "a" and "b"; whether the path was rooted or ended in '/' is lost, so
		// callers must check that themselves.
		std::vector<FString> Segments;
		FString Current;
		for (const TCHAR Char : Path)
		{
			if (Char == TEXT('/'))
			{
				if (!Current.IsEmpty())
				{
					Segments.push_back(Current);
					Current.Reset();
				}
			}
			else
			{
				Current.AppendChar(Char);
			}
		}
		if (!Current.IsEmpty())
		{
			Segments.push_back(Current);
		}
		return Segments;
	}

	FString HomeDir()
	{
		// The environment wins over the user database. The result stays empty when neither has a
		// home, which callers must handle.
		FString Home = FPlatformMisc::GetEnvironmentVariable(TEXT("HOME"));
		if (Home.IsEmpty())
		{
			if (const passwd* Entry = getpwuid(geteuid()); Entry && Entry->pw_dir)
			{
				Home = FString(FUTF8ToTCHAR(Entry->pw_dir).Get());
			}
		}
		return Home;
	}
}

namespace
{
	bool HoldsProject(const FString& Dir)
	{
		return FPaths::DirectoryExists(FPaths::Combine(Dir, TEXT("Content"))) && FPaths::DirectoryExists(FPaths::Combine(Dir, TEXT("Config")));
	}

	// The nearest folder above the executable that holds Content/ and Config/, looked up once;
	// empty when there is none.
	const FString& ProjectDirAboveExecutable()
	{
		// The static's initialiser runs once even with several threads, so folders created later
		// are not noticed.
		static const FString Found = []() {
			FString Dir = FPlatformProcess::BaseDir();
			// With the trailing '/' left on, the first step up would merely drop the slash and
			// test the same folder again.
			FPaths::NormalizeDirectoryName(Dir);
			while (!Dir.IsEmpty() && !HoldsProject(Dir))
			{
				const FString Parent = FPaths::GetPath(Dir);
				// GetPath shortens the path at each step, for example "/opt/game" to "/opt" and
				// then to empty, which ends the loop.
				Dir = Parent == Dir ? FString() : Parent;
			}
			return Dir;
		}();
		return Found;
	}
}

FString FPaths::ProjectDir()
{
	// The order is override, command line, then the folder search. If all three are empty,
	// AsDirectory turns the empty text into the working directory.
	FString Dir = ReadOverride(ProjectDirOverride);
	if (Dir.IsEmpty())
	{
		FParse::Value(FCommandLine::Get(), TEXT("-project="), Dir);
	}
	if (Dir.IsEmpty())
	{
		Dir = ProjectDirAboveExecutable();
	}
	return AsDirectory(Dir);
}

FString FPaths::ProjectContentDir()
{
	return ProjectDir() + TEXT("Content/");
}

FString FPaths::ProjectConfigDir()
{
	return ProjectDir() + TEXT("Config/");
}

// With XDG_DATA_HOME set to "/data" and a project called Game the result is "/data/Game/". Without
// it the folder lies under the home's .local/share, and without an absolute home it lies inside
// the project.
FString FPaths::ProjectUserDir()
{
	FString DataHome = FPlatformMisc::GetEnvironmentVariable(TEXT("XDG_DATA_HOME"));
	// Relative values are invalid by the XDG rules and ignored.
	if (DataHome.IsEmpty() || IsRelative(DataHome))
	{
		const FString Home = HomeDir();
		if (Home.IsEmpty() || IsRelative(Home))
		{
			return ProjectDir() + TEXT("User/");
		}
		DataHome = Home / TEXT(".local/share");
	}
	return AsDirectory(DataHome / FApp::GetProjectName());
}

FString FPaths::ProjectSavedDir()
{
	const FString Dir = ReadOverride(SavedDirOverride);
	return Dir.IsEmpty() ? ProjectUserDir() + TEXT("Saved/") : AsDirectory(Dir);
}

// An empty argument clears the override and brings the normal lookup back. A relative one is fixed
// against the working directory of this moment, so later directory changes do not move it.
void FPaths::SetProjectDir(const FString& InProjectDir)
{
	// The full path is worked out before locking, so the mutex covers just the assignment.
	const FString Full = InProjectDir.IsEmpty() ? FString() : AsDirectory(InProjectDir);
	std::lock_guard<std::mutex> Lock(OverrideMutex);
	ProjectDirOverride = Full;
}

void FPaths::SetProjectSavedDir(const FString& InSavedDir)
{
	const FString Full = InSavedDir.IsEmpty() ? FString() : AsDirectory(InSavedDir);
	std::lock_guard<std::mutex> Lock(OverrideMutex);
	SavedDirOverride = Full;
}

bool FPaths::FileExists(const FString& InPath)
{
	return IFileManager::Get().FileExists(*InPath);
}

bool FPaths::DirectoryExists(const FString& InPath)
{
	return IFileManager::Get().DirectoryExists(*InPath);
}

// Only a leading separator makes a path absolute: "C:/x" and the empty path are both relative
// here.
bool FPaths::IsRelative(const FString& InPath)
{
	return InPath.IsEmpty() || !IsSeparator(InPath[0]);
}

// A path ending in a separator has an empty file name: "a/b/" gives "".
FString FPaths::GetCleanFilename(const FString& InPath)
{
	return InPath.Mid(LastSeparator(InPath) + 1);
}

FString FPaths::GetBaseFilename(const FString& InPath, bool bRemovePath)
{
	FString Result = bRemovePath ? GetCleanFilename(InPath) : InPath;
	int32 DotPos = INDEX_NONE;
	// The dot must come after the last separator, or "a.b/file" would be cut inside its folder
	// name. Only the last extension goes: "x.tar.gz" becomes "x.tar".
	if (Result.FindLastChar(TEXT('.'), DotPos) && DotPos > LastSeparator(Result))
	{
		Result.LeftInline(DotPos);
	}
	return Result;
}

FString FPaths::GetExtension(const FString& InPath, bool bIncludeDot)
{
	const FString Filename = GetCleanFilename(InPath);
	int32 DotPos = INDEX_NONE;
	if (Filename.FindLastChar(TEXT('.'), DotPos))
	{
		// "b.tar.gz" gives "gz", or ".gz" with bIncludeDot.
		return Filename.Mid(DotPos + (bIncludeDot ? 0 : 1));
	}
	return FString();
}

// The separator itself is dropped: "/a/b" gives "/a", while "/a" and "a" both give an empty path.
FString FPaths::GetPath(const FString& InPath)
{
	const int32 Pos = LastSeparator(InPath);
	return Pos == INDEX_NONE ? FString() : InPath.Left(Pos);
}

// "a/b.txt" becomes "a/b.png" for both "png" and ".png", and "a/b" for an empty extension. A path
// without an extension comes back unchanged; none is added.
FString FPaths::ChangeExtension(const FString& InPath, const FString& InNewExtension)
{
	int32 DotPos = INDEX_NONE;
	if (!InPath.FindLastChar(TEXT('.'), DotPos) || DotPos < LastSeparator(InPath))
	{
		return InPath;
	}
	FString Result = InPath.Left(DotPos);
	if (!InNewExtension.IsEmpty() && InNewExtension[0] != TEXT('.'))
	{
		Result.AppendChar(TEXT('.'));
	}
	return Result + InNewExtension;
}

void FPaths::NormalizeFilename(FString& InPath)
{
	for (TCHAR& Char : InPath)
	{
		if (Char == TEXT('\\'))
		{
			Char = TEXT('/');
		}
	}
}

void FPaths::NormalizeDirectoryName(FString& InPath)
{
	NormalizeFilename(InPath);
	// The length test keeps the root "/" from becoming an empty path. One slash is removed at
	// most.
	if (InPath.Len() > 1 && InPath.EndsWith(TEXT("/")))
	{
		InPath.LeftChopInline(1);
	}
}

// Works like a stack: names are pushed and ".." pops one, so "/a/./b/../c" becomes "/a/c". Splits
// at '/' alone, so backslashes must be normalised first. On false, when ".." has nothing to pop,
// InPath is untouched.
bool FPaths::CollapseRelativeDirectories(FString& InPath)
{
	const bool bRooted = InPath.StartsWith(TEXT("/"));
	// Empty segments ("a//b", a trailing '/') are kept as they are.
	std::vector<FString> Kept;
	FString Segment;
	auto Take = [&Kept](const FString& Part, bool bLast)
	{
		if (Part == TEXT("."))
		{
			// A final "." names a folder, so an empty segment is added to end the result in '/':
			// "/a/." becomes "/a/".
			if (bLast && !Kept.empty())
			{
				Kept.push_back(FString());
			}
			return true;
		}
		if (Part == TEXT(".."))
		{
			if (Kept.empty())
			{
				return false;
			}
			Kept.pop_back();
			return true;
		}
		Kept.push_back(Part);
		return true;
	};
	// Starting after the root slash avoids an empty first segment, which would double the slash in
	// the result.
	for (int32 Index = bRooted ? 1 : 0; Index < InPath.Len(); ++Index)
	{
		if (InPath[Index] == TEXT('/'))
		{
			if (!Take(Segment, false))
			{
				return false;
			}
			Segment.Reset();
		}
		else
		{
			Segment.AppendChar(InPath[Index]);
		}
	}
	// A path ending in '/' passes an empty last segment, which keeps its final slash.
	if ((!Segment.IsEmpty() || InPath.EndsWith(TEXT("/"))) && !Take(Segment, true))
	{
		return false;
	}

	FString Result = bRooted ? FString(TEXT("/")) : FString();
	for (size_t Index = 0; Index < Kept.size(); ++Index)
	{
		if (Index > 0)
		{
			Result.AppendChar(TEXT('/'));
		}
		Result += Kept[Index];
	}
	InPath = Result;
	return true;
}

FString FPaths::ConvertRelativePathToFull(const FString& InPath)
{
	// The working directory is read only when it is needed: config lookups make full paths often.
	return ConvertRelativePathToFull(IsRelative(InPath) ? FString(FPlatformProcess::GetCurrentWorkingDirectory()) : FString(), InPath);
}

FString FPaths::ConvertRelativePathToFull(const FString& BasePath, const FString& InPath)
{
	FString Normal = InPath;
	NormalizeFilename(Normal);
	// BasePath is ignored for an absolute path. With base "/w", "../x" is joined to "/w/../x" and
	// then folded to "/x".
	FString Full = IsRelative(Normal) ? Combine(BasePath, Normal) : Normal;
	// Needed a second time because BasePath may have brought backslashes in.
	NormalizeFilename(Full);
	// A path climbing above the root keeps its ".." segments; the file system reads them as the root.
	CollapseRelativeDirectories(Full);
	// Folding "a/.." leaves nothing, so the root stands in and the result is never empty.
	return Full.IsEmpty() ? FString(TEXT("/")) : Full;
}

// "/p/Content/a.txt" relative to "/p/Config/" becomes "../Content/a.txt". Without its final slash,
// "/p/Config" is taken as a file and "/p" is the starting folder, giving "Content/a.txt". Equal
// folders give an empty path.
bool FPaths::MakePathRelativeTo(FString& InPath, const TCHAR* InRelativeTo)
{
	const FString Target = ConvertRelativePathToFull(InPath);
	FString Source = ConvertRelativePathToFull(FString(InRelativeTo));
	if (!Source.EndsWith(TEXT("/")))
	{
		Source = GetPath(Source);
	}
	const std::vector<FString> TargetSegments = SplitSegments(Target);
	const std::vector<FString> SourceSegments = SplitSegments(Source);
	size_t Common = 0;
	// Whole segments are compared, so "/ab" and "/abc" share nothing.
	while (Common < TargetSegments.size() && Common < SourceSegments.size() &&
	       TargetSegments[Common].Equals(SourceSegments[Common], ESearchCase::CaseSensitive))
	{
		++Common;
	}
	FString Result;
	for (size_t Index = Common; Index < SourceSegments.size(); ++Index)
	{
		Result += TEXT("../");
	}
	for (size_t Index = Common; Index < TargetSegments.size(); ++Index)
	{
		Result += TargetSegments[Index];
		// The last segment gets a slash only if the target had one, so folders stay recognisable.
		if (Index + 1 < TargetSegments.size() || Target.EndsWith(TEXT("/")))
		{
			Result.AppendChar(TEXT('/'));
		}
	}
	InPath = Result;
	return true;
}

bool FPaths::IsSamePath(const FString& PathA, const FString& PathB)
{
	FString FullA = ConvertRelativePathToFull(PathA);
	FString FullB = ConvertRelativePathToFull(PathB);
	// Dropping the final slash makes "/a" and "/a/" the same path.
	NormalizeDirectoryName(FullA);
	NormalizeDirectoryName(FullB);
	return FullA.Equals(FullB, ESearchCase::CaseSensitive);
}

FString FPaths::CombineParts(const FString* Parts, int32 NumParts)
{
	FString Result;
	for (int32 Index = 0; Index < NumParts; ++Index)
	{
		// Empty parts are skipped, so they cannot add a separator of their own.
		if (!Parts[Index].IsEmpty())
		{
			Result /= Parts[Index];
		}
	}
	return Result;
}
