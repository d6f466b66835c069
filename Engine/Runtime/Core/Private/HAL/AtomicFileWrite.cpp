/*
 * Creates a hidden temporary beside the target, fills and flushes it, then renames it into place.
 * Staying in one folder keeps both names on one file system, which rename needs. A failure after
 * the temporary is created removes it again.
 */
#include "HAL/AtomicFileWrite.h"
#include "HAL/FileManager.h"
#include "Containers/StringConv.h"
#include "Misc/Paths.h"

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
	bool WriteAll(int Descriptor, const uint8* Bytes, int64 Size)
	{
		while (Size > 0)
		{
			// A write may take fewer bytes than asked or be interrupted by a signal, so the loop
			// continues from where it stopped.
			const ssize_t Written = write(Descriptor, Bytes, static_cast<size_t>(Size));
			if (Written < 0 && errno == EINTR)
			{
				continue;
			}
			if (Written <= 0)
			{
				return false;
			}
			Bytes += Written;
			Size -= Written;
		}
		return true;
	}
}

bool WriteFileAtomically(const TCHAR* Filename, const void* Data, int64 Size)
{
	if (!Filename || !*Filename || Size < 0 || (Size > 0 && !Data))
	{
		return false;
	}
	const FString Target(Filename);
	const FString Folder = FPaths::GetPath(Target);
	if (!Folder.IsEmpty() && !IFileManager::Get().MakeDirectory(*Folder, true))
	{
		return false;
	}

	static std::atomic<uint32> Counter{0};
	const std::string TargetUtf8 = FTCHARToUTF8(Filename).Get();
	// Without a slash, npos + 1 wraps to 0, so the whole string is the name.
	const size_t NameStart = TargetUtf8.rfind('/') + 1;
	// The process id and counter keep concurrent writers apart: "d/a" becomes "d/.a.tmp42-0".
	const std::string TempUtf8 = TargetUtf8.substr(0, NameStart) + "." + TargetUtf8.substr(NameStart) + ".tmp" +
		std::to_string(getpid()) + "-" + std::to_string(Counter.fetch_add(1));

	const int Descriptor = open(TempUtf8.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
	if (Descriptor < 0)
	{
		return false;
	}
	struct stat Existing;
	bool bOk = true;
	if (stat(TargetUtf8.c_str(), &Existing) == 0 && S_ISREG(Existing.st_mode))
	{
		bOk = fchmod(Descriptor, Existing.st_mode & 07777) == 0;
	}
	// Flushed before the rename, so the new name cannot reach the disk ahead of its contents.
	bOk = bOk && WriteAll(Descriptor, static_cast<const uint8*>(Data), Size) && fsync(Descriptor) == 0;
	// Close comes first in the expression so that it runs even after a failure.
	bOk = (close(Descriptor) == 0) && bOk;
	bOk = bOk && rename(TempUtf8.c_str(), TargetUtf8.c_str()) == 0;
	if (!bOk)
	{
		unlink(TempUtf8.c_str());
	}
	return bOk;
}
