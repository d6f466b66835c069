#pragma once

#include "CoreTypes.h"
#include "Containers/UnrealString.h"

// The project's folders and operations on path text. Separators are '/', and '\\' is read as one.
// Directory functions return paths that end with '/'.
class FPaths
{
public:
	// The project root, holding Content/ and Config/: the folder given to SetProjectDir, else the
	// command line's -project=<folder>, else the nearest folder above the executable that holds
	// Content/ and Config/, else the current directory.
	static FString ProjectDir();
	static FString ProjectContentDir();
	static FString ProjectConfigDir();
	// The per-user folder: $XDG_DATA_HOME (or ~/.local/share) + the project's name
	// (FApp::GetProjectName()) + "/"; without a home folder, ProjectDir() + "User/".
	static FString ProjectUserDir();
	// The folder given to SetProjectSavedDir, else ProjectUserDir() + "Saved/".
	static FString ProjectSavedDir();

	// An empty path restores the default. Relative paths are made full against the current directory.
	static void SetProjectDir(const FString& InProjectDir);
	static void SetProjectSavedDir(const FString& InSavedDir);

	static bool FileExists(const FString& InPath);
	static bool DirectoryExists(const FString& InPath);

	// True unless the path starts at the root ('/' or '\\').
	static bool IsRelative(const FString& InPath);

	// The file name with its extension, without the folder.
	static FString GetCleanFilename(const FString& InPath);
	// The file name without its extension; with bRemovePath false the folder is kept.
	static FString GetBaseFilename(const FString& InPath, bool bRemovePath = true);
	// The text after the file name's last '.', or "" when it has none.
	static FString GetExtension(const FString& InPath, bool bIncludeDot = false);
	// The folder part, without the trailing separator ("" for a bare file name).
	static FString GetPath(const FString& InPath);
	// Replaces the existing extension (the new one with or without '.'); a path without one is
	// returned unchanged.
	static FString ChangeExtension(const FString& InPath, const FString& InNewExtension);

	// '\\' becomes '/'.
	static void NormalizeFilename(FString& InPath);
	// As NormalizeFilename, and drops a trailing '/' (except from the root "/").
	static void NormalizeDirectoryName(FString& InPath);
	// Removes "." segments and "name/.." pairs. False, leaving the path as it was, when a ".." would
	// climb above the start of the path.
	static bool CollapseRelativeDirectories(FString& InPath);

	// The full form of a path: relative paths are taken from BasePath (by default the current
	// directory), then normalised and collapsed.
	static FString ConvertRelativePathToFull(const FString& InPath);
	static FString ConvertRelativePathToFull(const FString& BasePath, const FString& InPath);

	// Rewrites InPath relative to InRelativeTo: a folder when it ends with '/', else the folder of
	// that file. Names compare with case, as the file system does.
	static bool MakePathRelativeTo(FString& InPath, const TCHAR* InRelativeTo);

	// Whether both name the same place once made full (case-sensitive; a trailing '/' is ignored).
	static bool IsSamePath(const FString& PathA, const FString& PathB);

	// Joins the parts with one '/' between each two; empty parts are skipped.
	template<typename... PathTypes>
	static FString Combine(const FString& First, const FString& Second, const PathTypes&... Rest)
	{
		const FString Parts[] = {First, Second, FString(Rest)...};
		return CombineParts(Parts, static_cast<int32>(sizeof(Parts) / sizeof(Parts[0])));
	}

private:
	static FString CombineParts(const FString* Parts, int32 NumParts);
};
