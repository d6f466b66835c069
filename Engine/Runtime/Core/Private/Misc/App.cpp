/*
 * Holds the process-wide project name in a fixed buffer and copies a replacement into it.
 */
#include "Misc/App.h"

TCHAR GInternalProjectName[64] = TEXT("UnrealGame");

void FApp::SetProjectName(const TCHAR* InProjectName)
{
	if (!InProjectName)
	{
		return;
	}
	constexpr int32 Capacity = sizeof(GInternalProjectName) / sizeof(GInternalProjectName[0]);
	int32 Index = 0;
	// Stops at 63 characters, leaving room for the terminator.
	for (; Index < Capacity - 1 && InProjectName[Index]; ++Index)
	{
		GInternalProjectName[Index] = InProjectName[Index];
	}
	GInternalProjectName[Index] = 0;
}
