/*
 * Reads whole files as bytes, strings or lines, and writes bytes or encoded strings through
 * WriteFileAtomically. String loading reads all the bytes first, then picks the decoding from a
 * leading byte order mark: UTF-16 in either byte order, otherwise UTF-8. A result reaches the
 * caller only once the read has succeeded, so a failed load leaves the caller's variable as it
 * was.
 */
#include "Misc/FileHelper.h"
#include "HAL/AtomicFileWrite.h"
#include "Containers/StringConv.h"

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
	constexpr TCHAR ReplacementChar = 0xFFFD;

	bool IsHighSurrogate(TCHAR Char) { return Char >= 0xD800 && Char <= 0xDBFF; }
	bool IsLowSurrogate(TCHAR Char) { return Char >= 0xDC00 && Char <= 0xDFFF; }

	// An unpaired surrogate becomes U+FFFD, as a malformed UTF-8 sequence does, so the text read
	// is the text a UTF-8 file would hold.
	FString DecodeUtf16(const uint8* Bytes, int32 Size, bool bBigEndian)
	{
		std::u16string Text;
		Text.reserve(static_cast<size_t>(Size / 2));
		// An odd last byte is left out here and becomes a replacement character below.
		for (int32 Index = 0; Index + 1 < Size; Index += 2)
		{
			const uint16 First = Bytes[Index];
			const uint16 Second = Bytes[Index + 1];
			// The bytes 41 00 give 0x0041 when little-endian and 0x4100 when big-endian.
			Text.push_back(static_cast<TCHAR>(bBigEndian ? (First << 8) | Second : (Second << 8) | First));
		}
		for (size_t Index = 0; Index < Text.size(); ++Index)
		{
			// A valid pair is stepped over whole, so its low half is not then taken for a stray
			// one.
			if (IsHighSurrogate(Text[Index]) && Index + 1 < Text.size() && IsLowSurrogate(Text[Index + 1]))
			{
				++Index;
			}
			else if (IsHighSurrogate(Text[Index]) || IsLowSurrogate(Text[Index]))
			{
				Text[Index] = ReplacementChar;
			}
		}
		if (Size % 2 != 0)
		{
			Text.push_back(ReplacementChar);
		}
		return FString(std::u16string_view(Text));
	}

	std::string Encode(const FString& String, FFileHelper::EEncodingOptions Options)
	{
		using EEncodingOptions = FFileHelper::EEncodingOptions;
		std::string Bytes;
		switch (Options)
		{
		case EEncodingOptions::ForceAnsi:
			for (int32 Index = 0; Index < String.Len(); ++Index)
			{
				const TCHAR Char = String[Index];
				Bytes.push_back(Char < 0x80 ? static_cast<char>(Char) : '?');
				// A surrogate pair is one character, so it gives one ? and not two.
				if (IsHighSurrogate(Char) && Index + 1 < String.Len() && IsLowSurrogate(String[Index + 1]))
				{
					++Index;
				}
			}
			return Bytes;
		case EEncodingOptions::ForceUnicode:
			Bytes.reserve(2 + 2 * static_cast<size_t>(String.Len()));
			Bytes.push_back(static_cast<char>(0xFF));
			Bytes.push_back(static_cast<char>(0xFE));
			for (const TCHAR Char : String)
			{
				// Low byte first, to agree with the FF FE mark above.
				Bytes.push_back(static_cast<char>(Char & 0xFF));
				Bytes.push_back(static_cast<char>(Char >> 8));
			}
			return Bytes;
		case EEncodingOptions::ForceUTF8:
			Bytes = "\xEF\xBB\xBF";
			break;
		// Both write UTF-8 without a mark, which is what BufferToString assumes when it finds
		// none.
		case EEncodingOptions::AutoDetect:
		case EEncodingOptions::ForceUTF8WithoutBOM:
			break;
		}
		const FTCHARToUTF8 Utf8(*String, String.Len());
		Bytes.append(Utf8.Get(), static_cast<size_t>(Utf8.Length()));
		return Bytes;
	}
}

bool FFileHelper::LoadFileToArray(TArray<uint8>& Result, const TCHAR* Filename)
{
	if (!Filename || !*Filename)
	{
		return false;
	}
	// O_CLOEXEC keeps the descriptor from leaking into a program started by exec.
	const int Descriptor = open(FTCHARToUTF8(Filename).Get(), O_RDONLY | O_CLOEXEC);
	if (Descriptor < 0)
	{
		return false;
	}
	struct stat Info;
	std::string Bytes;
	// Directories, devices and pipes are refused; only regular files are read.
	bool bOk = fstat(Descriptor, &Info) == 0 && S_ISREG(Info.st_mode);
	char Chunk[65536];
	while (bOk)
	{
		const ssize_t Read = read(Descriptor, Chunk, sizeof(Chunk));
		// A signal interrupted the call before any data arrived, so it is simply repeated.
		if (Read < 0 && errno == EINTR)
		{
			continue;
		}
		if (Read <= 0)
		{
			// Zero is the end of the file and counts as success; a negative count is a read error.
			bOk = Read == 0;
			break;
		}
		// TArray counts with int32.
		bOk = Bytes.size() + static_cast<size_t>(Read) <= 0x7fffffffu;
		Bytes.append(Chunk, static_cast<size_t>(Read));
	}
	// Failures inside the loop leave through here too, so the descriptor is closed on every path.
	close(Descriptor);
	if (!bOk)
	{
		return false;
	}
	Result = TArray<uint8>(reinterpret_cast<const uint8*>(Bytes.data()), static_cast<int32>(Bytes.size()));
	return true;
}

void FFileHelper::BufferToString(FString& Result, const uint8* Buffer, int32 Size)
{
	if (!Buffer || Size <= 0)
	{
		Result = FString();
	}
	else if (Size >= 2 && Buffer[0] == 0xFF && Buffer[1] == 0xFE)
	{
		Result = DecodeUtf16(Buffer + 2, Size - 2, false);
	}
	else if (Size >= 2 && Buffer[0] == 0xFE && Buffer[1] == 0xFF)
	{
		Result = DecodeUtf16(Buffer + 2, Size - 2, true);
	}
	else
	{
		// The mark is not part of the text, so its three bytes are skipped before decoding.
		const int32 Skip = Size >= 3 && Buffer[0] == 0xEF && Buffer[1] == 0xBB && Buffer[2] == 0xBF ? 3 : 0;
		const FUTF8ToTCHAR Text(reinterpret_cast<const ANSICHAR*>(Buffer + Skip), Size - Skip);
		Result = FString(Text.Length(), Text.Get());
	}
}

bool FFileHelper::LoadFileToString(FString& Result, const TCHAR* Filename)
{
	TArray<uint8> Bytes;
	if (!LoadFileToArray(Bytes, Filename))
	{
		return false;
	}
	BufferToString(Result, Bytes.GetData(), Bytes.Num());
	return true;
}

bool FFileHelper::LoadFileToStringArray(TArray<FString>& Result, const TCHAR* Filename)
{
	FString Text;
	if (!LoadFileToString(Text, Filename))
	{
		return false;
	}
	TArray<FString> Lines;
	int32 LineStart = 0;
	for (int32 Index = 0; Index < Text.Len(); ++Index)
	{
		if (Text[Index] == TEXT('\r') || Text[Index] == TEXT('\n'))
		{
			Lines.Add(Text.Mid(LineStart, Index - LineStart));
			// \r\n counts as one break, while a lone \r or \n also ends a line.
			if (Text[Index] == TEXT('\r') && Index + 1 < Text.Len() && Text[Index + 1] == TEXT('\n'))
			{
				++Index;
			}
			LineStart = Index + 1;
		}
	}
	// A final break adds no empty line: "a\nb\n" gives two lines, whereas "a\n\nb" gives three.
	if (LineStart < Text.Len())
	{
		Lines.Add(Text.Mid(LineStart));
	}
	Result = MoveTemp(Lines);
	return true;
}

bool FFileHelper::SaveArrayToFile(const TArray<uint8>& Array, const TCHAR* Filename)
{
	return WriteFileAtomically(Filename, Array.GetData(), Array.Num());
}

bool FFileHelper::SaveStringToFile(const FString& String, const TCHAR* Filename, EEncodingOptions EncodingOptions)
{
	const std::string Bytes = Encode(String, EncodingOptions);
	return WriteFileAtomically(Filename, Bytes.data(), static_cast<int64>(Bytes.size()));
}
