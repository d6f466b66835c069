#pragma once

#include "CoreMinimal.h"
#include "Misc/PlainName.h"

// A folder of the content directory as the configuration names one: plain names joined by single
// '/', relative, so that it never leads outside the content directory.
inline bool IsContentFolder(const FString& Folder)
{
	constexpr int32 MaxContentFolderLength = 512;
	return FPlainName::IsValid(Folder, MaxContentFolderLength, TEXT("/")) && !Folder.StartsWith(TEXT("/")) && !Folder.EndsWith(TEXT("/")) &&
		   !Folder.Contains(TEXT("//"));
}
