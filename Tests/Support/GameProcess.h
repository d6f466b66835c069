#pragma once

// The game executable (QIRN_GAME_EXE, defined by the suite) run as a process of its own, with its
// own user data folder; its output is read line by line as it comes.
#include <chrono>
#include <csignal>
#include <string>
#include <vector>

#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

// A game process whose output is read line by line as it comes.
class FGameProcess
{
public:
	FGameProcess(const std::vector<std::string>& Arguments, const std::string& UserData)
	{
		int Pipe[2];
		if (pipe(Pipe) != 0)
		{
			return;
		}
		posix_spawn_file_actions_t Actions;
		posix_spawn_file_actions_init(&Actions);
		posix_spawn_file_actions_adddup2(&Actions, Pipe[1], STDOUT_FILENO);
		posix_spawn_file_actions_adddup2(&Actions, Pipe[1], STDERR_FILENO);
		posix_spawn_file_actions_addclose(&Actions, Pipe[0]);
		std::vector<std::string> Environment = {"XDG_DATA_HOME=" + UserData};
		for (char** Entry = environ; *Entry; ++Entry)
		{
			if (std::string(*Entry).rfind("XDG_DATA_HOME=", 0) != 0)
			{
				Environment.push_back(*Entry);
			}
		}
		std::vector<char*> Argv = {const_cast<char*>(QIRN_GAME_EXE)};
		for (const std::string& Argument : Arguments)
		{
			Argv.push_back(const_cast<char*>(Argument.c_str()));
		}
		Argv.push_back(nullptr);
		std::vector<char*> Envp;
		for (std::string& Entry : Environment)
		{
			Envp.push_back(Entry.data());
		}
		Envp.push_back(nullptr);
		if (posix_spawn(&Pid, QIRN_GAME_EXE, &Actions, nullptr, Argv.data(), Envp.data()) != 0)
		{
			Pid = -1;
		}
		posix_spawn_file_actions_destroy(&Actions);
		close(Pipe[1]);
		Output = Pipe[0];
	}

	~FGameProcess()
	{
		if (Pid > 0 && !bExited)
		{
			kill(Pid, SIGKILL);
			waitpid(Pid, nullptr, 0);
		}
		if (Output >= 0)
		{
			close(Output);
		}
	}

	bool IsRunning() const { return Pid > 0; }

	// Reads until a line holds Text or the process ends or Seconds pass; whether it was seen.
	bool WaitFor(const std::string& Text, double Seconds)
	{
		const auto Deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(static_cast<int>(Seconds * 1000));
		while (Lines.find(Text) == std::string::npos)
		{
			const auto Left = std::chrono::duration_cast<std::chrono::milliseconds>(Deadline - std::chrono::steady_clock::now()).count();
			if (Left <= 0 || !ReadSome(static_cast<int>(Left)))
			{
				return Lines.find(Text) != std::string::npos;
			}
		}
		return true;
	}

	// Waits (at most Seconds) for the process to end by itself; its exit code, or -1.
	int WaitForExit(double Seconds)
	{
		const auto Deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(static_cast<int>(Seconds * 1000));
		while (Pid > 0 && std::chrono::steady_clock::now() < Deadline)
		{
			// Reading waits a little; once the output has ended, a short pause keeps the loop from spinning.
			if (!ReadSome(20))
			{
				usleep(10000);
			}
			int Status = 0;
			if (waitpid(Pid, &Status, WNOHANG) == Pid)
			{
				bExited = true;
				while (ReadSome(0))
				{
				}
				return WIFEXITED(Status) ? WEXITSTATUS(Status) : -1;
			}
		}
		return -1;
	}

	const std::string& GetOutput() const { return Lines; }

private:
	bool ReadSome(int Milliseconds)
	{
		pollfd Poll{Output, POLLIN, 0};
		if (poll(&Poll, 1, Milliseconds) <= 0)
		{
			return false;
		}
		char Buffer[512];
		const ssize_t Read = read(Output, Buffer, sizeof(Buffer));
		if (Read <= 0)
		{
			return false;
		}
		Lines.append(Buffer, static_cast<size_t>(Read));
		return true;
	}

	pid_t Pid = -1;
	int Output = -1;
	bool bExited = false;
	std::string Lines;
};
