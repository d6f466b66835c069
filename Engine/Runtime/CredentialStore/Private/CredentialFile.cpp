/*
 * Stores each secret as one file, working relative to an open descriptor of the folder. Write,
 * Read and Delete all start with OpenFolder, which checks the folder's owner and mode, and then
 * use the *at calls on that descriptor, so a folder renamed or swapped meanwhile does not redirect
 * them. OpenFolder reports its reason through errno, which Delete depends on.
 */
#include "CredentialFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>

namespace
{
	// Nothing larger is read back: a secret is a token or a password.
	constexpr off_t MaxSecretBytes = 64 * 1024;

	// Only the user may have any access.
	bool IsPrivate(const struct stat& Info)
	{
		// Mode 0600 passes because it has no group or other bits; 0640 leaves 040 and is refused.
		return Info.st_uid == geteuid() && (Info.st_mode & (S_IRWXG | S_IRWXO)) == 0;
	}

	// Closes its descriptor on every return path. It cannot be copied, since two owners would
	// close the same number twice.
	class FScopedFd
	{
	public:
		explicit FScopedFd(int InFd) : Fd(InFd) {}
		~FScopedFd()
		{
			if (Fd >= 0)
			{
				close(Fd);
			}
		}
		FScopedFd(const FScopedFd&) = delete;
		FScopedFd& operator=(const FScopedFd&) = delete;
		int Get() const { return Fd; }

	private:
		int Fd;
	};

	// write may take only part of the bytes, so the loop continues from Done. A result of zero
	// counts as failure, which keeps the loop from spinning.
	bool WriteAll(int Fd, const std::string& Bytes)
	{
		size_t Done = 0;
		while (Done < Bytes.size())
		{
			const ssize_t Written = write(Fd, Bytes.data() + Done, Bytes.size() - Done);
			if (Written < 0 && errno == EINTR)
			{
				continue;
			}
			if (Written <= 0)
			{
				return false;
			}
			Done += static_cast<size_t>(Written);
		}
		return true;
	}
}

int FCredentialFile::OpenFolder(bool bCreate) const
{
	if (Folder.empty())
	{
		errno = ENOENT;
		return -1;
	}
	if (bCreate)
	{
		// Creates one level per pass: "/a/b/c" gives "/a", "/a/b", then the whole path. The search
		// starts at 1 because a leading slash would otherwise yield an empty first part.
		for (size_t Slash = Folder.find('/', 1); ; Slash = Folder.find('/', Slash + 1))
		{
			const std::string Part = Folder.substr(0, Slash);
			if (mkdir(Part.c_str(), 0700) != 0 && errno != EEXIST)
			{
				return -1;
			}
			if (Slash == std::string::npos)
			{
				break;
			}
		}
	}
	const int Fd = open(Folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
	if (Fd < 0)
	{
		return -1;
	}
	struct stat Info;
	const bool bUsable = fstat(Fd, &Info) == 0 && S_ISDIR(Info.st_mode) && Info.st_uid == geteuid() &&
		((Info.st_mode & 07777) == 0700 || fchmod(Fd, 0700) == 0);
	if (!bUsable)
	{
		close(Fd);
		// Set after close, which may change errno. Any value but ENOENT makes Delete report
		// failure for a folder that exists but is refused.
		errno = EACCES;
		return -1;
	}
	return Fd;
}

bool FCredentialFile::Write(const std::string& Key, const std::string& Secret)
{
	const FScopedFd Dir(OpenFolder(true));
	if (Dir.Get() < 0)
	{
		return false;
	}
	// Keys never start with '.', so the temporary name cannot be another key.
	static std::atomic<unsigned> Counter{0};
	const std::string Temporary = "." + Key + "." + std::to_string(getpid()) + "." + std::to_string(Counter++) + ".tmp";
	bool bWritten = false;
	{
		const FScopedFd File(openat(Dir.Get(), Temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
		// The umask can clear bits of the mode given to openat, so it is set again. The fsync
		// comes before the rename so that the key does not name incomplete data after a crash.
		bWritten = File.Get() >= 0 && fchmod(File.Get(), 0600) == 0 && WriteAll(File.Get(), Secret) && fsync(File.Get()) == 0;
	}
	if (!bWritten || renameat(Dir.Get(), Temporary.c_str(), Dir.Get(), Key.c_str()) != 0)
	{
		unlinkat(Dir.Get(), Temporary.c_str(), 0);
		return false;
	}
	fsync(Dir.Get());
	return true;
}

bool FCredentialFile::Read(const std::string& Key, std::string& OutSecret)
{
	const FScopedFd Dir(OpenFolder(false));
	if (Dir.Get() < 0)
	{
		return false;
	}
	// O_NONBLOCK keeps the open from hanging on a FIFO, which the regular file check then rejects.
	const FScopedFd File(openat(Dir.Get(), Key.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
	struct stat Info;
	if (File.Get() < 0 || fstat(File.Get(), &Info) != 0 || !S_ISREG(Info.st_mode) || !IsPrivate(Info) || Info.st_size > MaxSecretBytes)
	{
		return false;
	}
	std::string Bytes(static_cast<size_t>(Info.st_size), '\0');
	size_t Done = 0;
	while (Done < Bytes.size())
	{
		const ssize_t Got = read(File.Get(), Bytes.data() + Done, Bytes.size() - Done);
		if (Got < 0 && errno == EINTR)
		{
			continue;
		}
		if (Got <= 0)
		{
			// Reaching the end early means the file shrank after fstat; OutSecret is still
			// untouched.
			return false;
		}
		Done += static_cast<size_t>(Got);
	}
	OutSecret = std::move(Bytes);
	return true;
}

bool FCredentialFile::Delete(const std::string& Key)
{
	const FScopedFd Dir(OpenFolder(false));
	if (Dir.Get() < 0)
	{
		// A folder that does not exist holds no secret, so the key counts as deleted.
		return errno == ENOENT;
	}
	return unlinkat(Dir.Get(), Key.c_str(), 0) == 0 || errno == ENOENT;
}
