/*
 * Runs a child browser with one socket pair for each direction and turns its byte stream into JSON
 * messages. Send numbers a command and writes it on the caller's thread; ReadLoop splits the
 * answers on its own thread and leaves them in Inbox, guarded by InboxMutex, until Pump takes
 * them. The atomic bEnded is how either side reports that the connection is over, after which Send
 * refuses. Start and the destructor both go through Stop, whose order matters: end the process,
 * wake and join the reader, close the descriptors, then delete the profile folder.
 */
#include "ChromiumProcess.h"

#include "Containers/StringConv.h"
#include "Policies/CondensedJsonPrintPolicy.h"
#include "Serialization/JsonReader.h"
#include "Serialization/JsonSerializer.h"
#include "Serialization/JsonWriter.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace
{
	// How long a closing browser may take before it is killed, in real time.
	constexpr std::chrono::milliseconds CloseTime{2000};
	// The reader's limit for one message: a full-size frame is far below it.
	constexpr size_t MaxMessageBytes = 256u << 20;

	std::string ToUtf8(const FString& Text)
	{
		const FTCHARToUTF8 Utf8(*Text, Text.Len());
		return std::string(Utf8.Get(), static_cast<size_t>(Utf8.Length()));
	}

	FString FromUtf8(const std::string& Text)
	{
		const FUTF8ToTCHAR Converted(Text.data(), static_cast<int32>(Text.size()));
		return FString(Converted.Length(), Converted.Get());
	}

	bool IsExecutableFile(const std::string& Path)
	{
		// Directories also pass the X_OK test when they can be searched, so the regular-file test
		// is needed to reject them.
		return !Path.empty() && access(Path.c_str(), X_OK) == 0 && std::filesystem::is_regular_file(Path);
	}

	std::string FindOnPath(const char* Name)
	{
		const char* Path = std::getenv("PATH");
		std::string Folders = Path ? Path : "/usr/bin:/bin";
		size_t Start = 0;
		// Empty entries are skipped, not taken as the current folder: "/a::/b" gives "/a" from
		// Start 0, an empty entry from Start 3 and "/b" from Start 4.
		while (Start <= Folders.size())
		{
			const size_t End = Folders.find(':', Start);
			const std::string Folder = Folders.substr(Start, End == std::string::npos ? std::string::npos : End - Start);
			if (!Folder.empty() && IsExecutableFile(Folder + "/" + Name))
			{
				return Folder + "/" + Name;
			}
			if (End == std::string::npos)
			{
				break;
			}
			Start = End + 1;
		}
		return std::string();
	}
}

FChromiumProcess::~FChromiumProcess()
{
	Stop();
}

FString FChromiumProcess::FindExecutable(const FString& Configured)
{
	if (!Configured.IsEmpty())
	{
		const std::string Path = ToUtf8(Configured);
		// A configured path that fails the test gives an empty result; PATH is not tried in its
		// place.
		return IsExecutableFile(Path) ? Configured : FString();
	}
	for (const char* Name : {"chromium-headless-shell", "chromium"})
	{
		const std::string Found = FindOnPath(Name);
		if (!Found.empty())
		{
			return FromUtf8(Found);
		}
	}
	return FString();
}

bool FChromiumProcess::Start(const FString& Executable)
{
	// A restart must end the earlier browser first: assigning to Reader while its old thread is
	// still joinable would terminate the program.
	Stop();
	const std::string Program = ToUtf8(Executable);
	if (!IsExecutableFile(Program))
	{
		return false;
	}
	std::string Temp = std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp";
	std::string Template = Temp + "/qirn-browser-XXXXXX";
	// mkdtemp replaces the X characters in place, so Template holds the real folder name from here
	// on.
	if (!mkdtemp(Template.data()))
	{
		return false;
	}
	// Stored before the steps that can still fail, so that the next Stop removes the folder in
	// those cases too.
	UserDataDir = FromUtf8(Template);

	// Commands: the browser reads fd 3; answers: it writes fd 4. Sockets rather than pipes, so
	// that a write to a browser that has gone fails instead of raising SIGPIPE.
	int Commands[2];
	int Replies[2];
	if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, Commands) != 0)
	{
		return false;
	}
	if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, Replies) != 0)
	{
		close(Commands[0]);
		close(Commands[1]);
		return false;
	}

	std::vector<std::string> Arguments = {
		Program,
		"--headless",
		"--remote-debugging-pipe",
		"--user-data-dir=" + Template,
		"--no-first-run",
		"--no-default-browser-check",
		"--disable-gpu",
		"--disable-extensions",
		"--disable-background-networking",
		"--disable-sync",
		"--disable-dev-shm-usage",
		"--hide-scrollbars",
		"--mute-audio",
	};
	// Chromium's sandbox refuses to run as root; elsewhere it stays on.
	if (geteuid() == 0)
	{
		Arguments.push_back("--no-sandbox");
	}
	Arguments.push_back("about:blank");
	// Argv points into the strings of Arguments, which must not change after this. Both are built
	// before the fork because allocating memory is not async-signal-safe in the child.
	std::vector<char*> Argv;
	for (std::string& Argument : Arguments)
	{
		Argv.push_back(Argument.data());
	}
	Argv.push_back(nullptr);

	const pid_t Parent = getpid();
	// On Linux the death signal set in the child follows the thread that forked, so the thread
	// calling Start has to outlive the browser.
	const pid_t Child = fork();
	if (Child == 0)
	{
		// Only async-signal-safe calls from here on.
		prctl(PR_SET_PDEATHSIG, SIGKILL);
		// If the parent died before prctl took effect, no signal would come; a changed parent id
		// reveals that case.
		if (getppid() != Parent)
		{
			_exit(127);
		}
		// The child leads a group of its own, so Stop can signal the whole group without hitting
		// this process.
		setpgid(0, 0);
		const int Null = open("/dev/null", O_RDWR);
		// A socket end may already have number 3. Without these copies, putting the command end on
		// 3 could overwrite the reply end before it reached 4.
		const int In = dup(Commands[1]);
		const int Out = dup(Replies[1]);
		if (Null < 0 || In < 0 || Out < 0 || dup2(Null, 0) < 0 || dup2(Null, 1) < 0 || dup2(Null, 2) < 0 || dup2(In, 3) < 0 || dup2(Out, 4) < 0)
		{
			_exit(127);
		}
		// Closes everything from 5 up, including the copies just made. Descriptors 3 and 4 survive
		// execv because dup2 leaves close-on-exec unset on its target.
		syscall(SYS_close_range, 5u, ~0u, 0u);
		execv(Argv[0], Argv.data());
		_exit(127);
	}
	// The parent drops the child's ends; if it kept the reply end open, the reader would not see
	// end of file when the browser exits.
	close(Commands[1]);
	close(Replies[1]);
	if (Child < 0)
	{
		close(Commands[0]);
		close(Replies[0]);
		return false;
	}
	Pid = Child;
	CommandFd = Commands[0];
	ReplyFd = Replies[0];
	// Cleared before the thread starts, or a reader that finishes at once would have its result
	// overwritten. That happens when execv fails: Start still returns true and bEnded turns true
	// soon after.
	bEnded = false;
	Reader = std::thread([this] { ReadLoop(); });
	return true;
}

void FChromiumProcess::Stop()
{
	if (Pid > 0)
	{
		if (!bEnded.load())
		{
			Send(FString(), TEXT("Browser.close"));
		}
		const auto Deadline = std::chrono::steady_clock::now() + CloseTime;
		int Status = 0;
		bool bReaped = false;
		while (!bReaped && std::chrono::steady_clock::now() < Deadline)
		{
			// WNOHANG returns 0 while the child still runs, so this polls about every 10 ms, some
			// 200 times at most within CloseTime.
			bReaped = waitpid(Pid, &Status, WNOHANG) == Pid;
			if (!bReaped)
			{
				usleep(10000);
			}
		}
		// The browser's helpers share its process group.
		kill(-Pid, SIGKILL);
		if (!bReaped)
		{
			kill(Pid, SIGKILL);
			waitpid(Pid, &Status, 0);
		}
		Pid = -1;
	}
	if (CommandFd >= 0)
	{
		// Shutting down wakes a reader blocked in read. The descriptors are closed only after the
		// join, so their numbers cannot be reused while the thread still reads from them.
		shutdown(CommandFd, SHUT_RDWR);
	}
	if (ReplyFd >= 0)
	{
		shutdown(ReplyFd, SHUT_RDWR);
	}
	if (Reader.joinable())
	{
		Reader.join();
	}
	if (CommandFd >= 0)
	{
		close(CommandFd);
		CommandFd = -1;
	}
	if (ReplyFd >= 0)
	{
		close(ReplyFd);
		ReplyFd = -1;
	}
	bEnded = true;
	{
		// Drops messages not yet pumped, so that a later browser's handler calls do not start with
		// answers from this one.
		std::lock_guard<std::mutex> Lock(InboxMutex);
		Inbox.clear();
	}
	if (!UserDataDir.IsEmpty())
	{
		std::error_code Ignored;
		std::filesystem::remove_all(ToUtf8(UserDataDir), Ignored);
		UserDataDir.Empty();
	}
}

void FChromiumProcess::ReadLoop()
{
	// Holds the unfinished tail between reads: "ab", NUL, "cd" queues "ab" and keeps "cd"; a
	// following "e", NUL then queues "cde".
	std::string Partial;
	char Buffer[65536];
	for (;;)
	{
		const ssize_t Got = read(ReplyFd, Buffer, sizeof(Buffer));
		if (Got < 0 && errno == EINTR)
		{
			continue;
		}
		if (Got <= 0)
		{
			break;
		}
		size_t Start = 0;
		for (size_t Index = 0; Index < static_cast<size_t>(Got); ++Index)
		{
			if (Buffer[Index] == '\0')
			{
				Partial.append(Buffer + Start, Index - Start);
				std::lock_guard<std::mutex> Lock(InboxMutex);
				Inbox.push_back(MoveTemp(Partial));
				Partial.clear();
				Start = Index + 1;
			}
		}
		Partial.append(Buffer + Start, static_cast<size_t>(Got) - Start);
		if (Partial.size() > MaxMessageBytes)
		{
			break;
		}
	}
	bEnded = true;
}

bool FChromiumProcess::WriteAll(const std::string& Text)
{
	// send may accept only part of the text, so Done advances by what was taken until nothing is
	// left.
	size_t Done = 0;
	while (Done < Text.size())
	{
		const ssize_t Wrote = send(CommandFd, Text.data() + Done, Text.size() - Done, MSG_NOSIGNAL);
		if (Wrote < 0 && errno == EINTR)
		{
			continue;
		}
		if (Wrote <= 0)
		{
			return false;
		}
		Done += static_cast<size_t>(Wrote);
	}
	return true;
}

int32 FChromiumProcess::Send(const FString& SessionId, const FString& Method, const TSharedPtr<FJsonObject>& Params)
{
	if (CommandFd < 0 || bEnded.load())
	{
		return 0;
	}
	// NextId starts at 1, which leaves 0 free to mean "not sent". Start does not reset it, so ids
	// go on counting across restarts.
	const int32 Id = NextId++;
	TSharedRef<FJsonObject> Message = MakeShared<FJsonObject>();
	Message->SetNumberField(TEXT("id"), Id);
	Message->SetStringField(TEXT("method"), Method);
	Message->SetObjectField(TEXT("params"), Params.IsValid() ? Params : MakeShared<FJsonObject>());
	if (!SessionId.IsEmpty())
	{
		Message->SetStringField(TEXT("sessionId"), SessionId);
	}
	FString Text;
	FJsonSerializer::Serialize(Message, TJsonWriterFactory<TCHAR, TCondensedJsonPrintPolicy<TCHAR>>::Create(&Text));
	std::string Wire = ToUtf8(Text);
	Wire.push_back('\0');
	if (!WriteAll(Wire))
	{
		// After a failed write the browser may hold half a message, and anything sent next would
		// be joined to it, so the connection counts as ended.
		bEnded = true;
		return 0;
	}
	return Id;
}

void FChromiumProcess::Pump()
{
	std::vector<std::string> Taken;
	{
		std::lock_guard<std::mutex> Lock(InboxMutex);
		// Swapping keeps the lock short and lets the handler run without it, so the reader can go
		// on queueing and the handler may call Send.
		Taken.swap(Inbox);
	}
	for (const std::string& Text : Taken)
	{
		TSharedPtr<FJsonObject> Message;
		if (!FJsonSerializer::Deserialize(TJsonReaderFactory<TCHAR>::Create(FromUtf8(Text)), Message) || !Message.IsValid())
		{
			// A text that is not a JSON object is skipped, and the ones after it are still
			// delivered.
			continue;
		}
		FString SessionId;
		Message->TryGetStringField(TEXT("sessionId"), SessionId);
		if (Handler)
		{
			Handler(SessionId, Message);
		}
	}
}
