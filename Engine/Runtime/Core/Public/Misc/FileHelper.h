#pragma once

#include "CoreTypes.h"
#include "Containers/Array.h"
#include "Containers/UnrealString.h"

// Whole-file reads and writes. Reads take UTF-8 (with or without a byte order mark) and UTF-16
// with a byte order mark; malformed text becomes U+FFFD, never a failure. Writes go through a
// temporary file and a rename, so a failed write leaves the earlier file as it was; the folder is
// made when missing.
struct FFileHelper
{
	enum class EEncodingOptions
	{
		// UTF-8 without a byte order mark (the same as ForceUTF8WithoutBOM).
		AutoDetect,
		// One byte a character; characters outside ASCII are written as '?'.
		ForceAnsi,
		// UTF-16 little endian with a byte order mark.
		ForceUnicode,
		// UTF-8 with a byte order mark.
		ForceUTF8,
		ForceUTF8WithoutBOM,
	};

	// False, leaving Result as it was, when the file cannot be read.
	static bool LoadFileToArray(TArray<uint8>& Result, const TCHAR* Filename);
	static bool LoadFileToString(FString& Result, const TCHAR* Filename);
	// The file's lines without their ends ("\n", "\r\n" or "\r"); empty lines are kept, and a final
	// line end starts no further line.
	static bool LoadFileToStringArray(TArray<FString>& Result, const TCHAR* Filename);

	// Decodes file bytes as LoadFileToString does, replacing Result.
	static void BufferToString(FString& Result, const uint8* Buffer, int32 Size);

	static bool SaveArrayToFile(const TArray<uint8>& Array, const TCHAR* Filename);
	static bool SaveStringToFile(const FString& String, const TCHAR* Filename,
		EEncodingOptions EncodingOptions = EEncodingOptions::AutoDetect);
};
