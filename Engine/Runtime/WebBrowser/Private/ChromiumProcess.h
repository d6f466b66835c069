#pragma once

#include "CoreMinimal.h"
#include "Dom/JsonObject.h"

#include <sys/types.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// One headless Chromium process driven through its DevTools protocol over a pipe: commands go in
// as NUL-terminated JSON texts, answers and events come back the same way. A reader thread
// collects whole messages; Pump hands them out on the game thread. The process gets SIGKILL when
// this process dies (also when it is killed), and Stop ends it. Message texts are never logged:
// pages receive and send the player's token.
class FChromiumProcess
{
public:
	// Called on the game thread with each answer or event; the session id is empty for the
	// browser's own messages.
	typedef TFunction<void(const FString& SessionId, const TSharedPtr<FJsonObject>& Message)> FMessageHandler;

	FChromiumProcess() = default;
	~FChromiumProcess();

	FChromiumProcess(const FChromiumProcess&) = delete;
	FChromiumProcess& operator=(const FChromiumProcess&) = delete;

	// Starts the program; false, with nothing left running, when it cannot be started. A program
	// that ends early shows as not running.
	bool Start(const FString& Executable);
	// Closes the browser and waits a short while for it, then kills it.
	void Stop();
	bool IsRunning() const { return Pid > 0 && !bEnded.load(); }
	pid_t GetPid() const { return Pid; }

	// Sends a command; answers the id its answer will carry, 0 when the process is gone.
	int32 Send(const FString& SessionId, const FString& Method, const TSharedPtr<FJsonObject>& Params = nullptr);
	void SetHandler(FMessageHandler InHandler) { Handler = MoveTemp(InHandler); }
	// Hands every whole message received so far to the handler.
	void Pump();

	// The executable to use: the one given, else chromium-headless-shell or chromium on PATH;
	// empty when none is found.
	static FString FindExecutable(const FString& Configured);

private:
	void ReadLoop();
	bool WriteAll(const std::string& Text);

	pid_t Pid = -1;
	int CommandFd = -1;
	int ReplyFd = -1;
	FString UserDataDir;
	std::thread Reader;
	std::atomic<bool> bEnded{false};
	std::mutex InboxMutex;
	std::vector<std::string> Inbox;
	int32 NextId = 1;
	FMessageHandler Handler;
};
