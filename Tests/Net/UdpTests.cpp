// Replication over real UDP sockets on loopback: a server and a client in one process through the
// UDP driver, and the game executable run twice, as a listen server and as a client joining it.

#include "GameProcess.h"
#include "NetSession.h"
#include "NetTestActor.h"
#include "ScopedTempDir.h"
#include "TestPrinting.h"
#include "UnusedLoopbackPort.h"

#include "GameFramework/Pawn.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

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

// A server whose port is taken listens on a later one.
TEST_F(UdpSession, AServerWhosePortIsTakenListensOnALaterOne)
{
	ASSERT_NE(Port, 0);
	const int Taken = socket(AF_INET, SOCK_DGRAM, 0);
	sockaddr_in Address{};
	Address.sin_family = AF_INET;
	Address.sin_addr.s_addr = htonl(INADDR_ANY);
	Address.sin_port = htons(static_cast<uint16_t>(Port));
	ASSERT_EQ(bind(Taken, reinterpret_cast<sockaddr*>(&Address), sizeof(Address)), 0);
	Host();
	const int32 Listening = Server()->GetNetDriver()->GetListenPort();
	close(Taken);
	EXPECT_GT(Listening, Port);
	EXPECT_LT(Listening, Port + 512);
}

namespace
{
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
