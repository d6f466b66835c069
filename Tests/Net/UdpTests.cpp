// Replication over real UDP sockets on loopback: a server and a client in one process through the
// UDP driver, and the game executable run twice, as a listen server and as a client joining it.

#include "NetSession.h"
#include "NetTestActor.h"
#include "ScopedTempDir.h"
#include "TestPrinting.h"
#include "UnusedLoopbackPort.h"

#include "GameFramework/Pawn.h"

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace
{
class UdpSession : public NetSession
{
protected:
	UdpSession() : NetSession(TEXT("/Script/Engine.IpNetDriver"), UnusedLoopbackPort()) {}

	// Runs frames until the condition holds, at most MaxFrames; whether it held.
	bool TickUntil(TFunction<bool()> Condition, int32 MaxFrames = 600)
	{
		for (int32 Frame = 0; Frame < MaxFrames && !Condition(); ++Frame)
		{
			Harness.Tick(1);
		}
		return Condition();
	}
};
}

TEST_F(UdpSession, PropertiesAndMulticastsCrossRealSockets)
{
	ASSERT_NE(Port, 0);
	Host();
	UGameInstance* Ann = Join(TEXT("Ann"));
	ASSERT_NE(Ann->GetWorld(), nullptr);
	ASSERT_EQ(Ann->GetWorld()->GetNetMode(), NM_Client);
	ASSERT_NE(PlayerNamed(Ann->GetWorld(), TEXT("Host")), nullptr);

	ANetTestActor* Actor = Server()->SpawnActor<ANetTestActor>();
	Actor->Label = TEXT("over the wire");
	Actor->Other = PlayerNamed(Server(), TEXT("Host"))->GetPawn();
	ANetTestActor* Copy = nullptr;
	ASSERT_TRUE(TickUntil([&] { return (Copy = CopyIn<ANetTestActor>(Ann->GetWorld(), Actor, Server())) != nullptr && Copy->Label == TEXT("over the wire"); }));
	EXPECT_EQ(Copy->Other, PlayerNamed(Ann->GetWorld(), TEXT("Host"))->GetPawn());

	Actor->MulticastHit(Actor, FVector(7, 8, 9));
	ASSERT_TRUE(TickUntil([&] { return Copy->Hits == 1; }));
	EXPECT_EQ(Copy->LastVictim, Copy);
	EXPECT_EQ(Copy->LastAt, FVector(7, 8, 9));

	ASSERT_TRUE(Harness.Browse(Ann, TEXT("L_Menu")));
	EXPECT_TRUE(TickUntil([&] { return PlayerNamed(Server(), TEXT("Ann")) == nullptr; }));
}

namespace
{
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

void WriteFile(const std::string& Path, const std::string& Text)
{
	std::ofstream File(Path);
	File << Text;
}
}

TEST(TwoGameProcesses, AClientJoinsAListenServerOverUdpAndLeaves)
{
	const FScopedTempDir Project;
	const FScopedTempDir HostUser;
	const FScopedTempDir GuestUser;
	ASSERT_FALSE(Project.Path().empty());
	std::filesystem::create_directories(Project.Path() + "Config");
	std::filesystem::create_directories(Project.Path() + "Content/Maps");
	WriteFile(Project.Path() + "Config/DefaultEngine.ini", "[/Script/EngineSettings.GameMapsSettings]\nGameDefaultMap=/Game/Maps/L_Net\n");
	WriteFile(Project.Path() + "Content/Maps/L_Net.json",
		R"({"playerStarts": [{"location": [0, 0, 100], "rotation": [0, 90, 0]}, {"location": [500, 0, 100], "rotation": [0, 0, 0]}],
		    "collision": [{"name": "Floor", "center": [0, 0, -20], "extent": [2000, 2000, 20]}]})");
	const std::string ProjectOption = "-project=" + Project.Path();

	// Generous limits: each process ends by itself at its time limit in any case. A port another
	// program took meanwhile is tried again with another one.
	std::unique_ptr<FGameProcess> HostProcess;
	uint16_t Port = 0;
	for (int Attempt = 0; Attempt < 3; ++Attempt)
	{
		Port = UnusedLoopbackPort();
		ASSERT_NE(Port, 0);
		HostProcess = std::make_unique<FGameProcess>(
			std::vector<std::string>{"L_Net?listen?Port=" + std::to_string(Port) + "?Name=Host", ProjectOption, "-Seconds=60", "-NetLog"}, HostUser.Path());
		ASSERT_TRUE(HostProcess->IsRunning());
		if (!HostProcess->WaitFor("net: ", 20.0) || HostProcess->GetOutput().find("net: cannot listen") == std::string::npos)
		{
			break;
		}
	}
	FGameProcess& Host = *HostProcess;
	ASSERT_TRUE(Host.WaitFor("net: listening on port " + std::to_string(Port), 20.0)) << Host.GetOutput();

	FGameProcess Guest({"127.0.0.1:" + std::to_string(Port) + "?Name=Guest", ProjectOption, "-Seconds=3", "-NetLog"}, GuestUser.Path());
	ASSERT_TRUE(Guest.IsRunning());
	EXPECT_TRUE(Guest.WaitFor("net: joined L_Net", 20.0)) << Guest.GetOutput();
	EXPECT_TRUE(Host.WaitFor("net: Guest logged in", 20.0)) << Host.GetOutput();
	// Its own pawn to drive and the host's to watch.
	EXPECT_TRUE(Guest.WaitFor("net: opened DefaultPawn as AutonomousProxy", 20.0)) << Guest.GetOutput();
	EXPECT_TRUE(Guest.WaitFor("net: opened DefaultPawn as SimulatedProxy", 20.0)) << Guest.GetOutput();
	EXPECT_TRUE(Guest.WaitFor("net: opened PlayerController as AutonomousProxy", 20.0)) << Guest.GetOutput();

	// The guest leaves at its time limit; the server's clock kept reaching it, and the host sees it go.
	EXPECT_EQ(Guest.WaitForExit(30.0), 0) << Guest.GetOutput();
	const std::string& GuestOutput = Guest.GetOutput();
	const size_t Left = GuestOutput.find("net: left at server time ");
	ASSERT_NE(Left, std::string::npos) << GuestOutput;
	EXPECT_GT(std::stod(GuestOutput.substr(Left + 25)), 1.0) << GuestOutput;
	EXPECT_TRUE(Host.WaitFor("net: Guest left", 20.0)) << Host.GetOutput();
}
