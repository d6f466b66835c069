// libFuzzer target: arbitrary datagrams to the net driver of a listen server and of a client
// joined to it, from a stranger's address and from the client's own. Each input is one datagram
// (its first byte picks sender and receiver) and one frame; both sides must keep running.

#include "CoreMinimal.h"
#include "Engine/GameInstance.h"
#include "Engine/InProcessNetDriver.h"
#include "Engine/NetDriver.h"
#include "Engine/World.h"
#include "WorldHarness.h"

#include <cstddef>
#include <cstdint>

namespace
{
class FFuzzSession
{
public:
	FFuzzSession()
		: Harness({{TEXT("L_Net"), FWorldHarness::SimpleMap()}, {TEXT("L_Menu"), TEXT(R"({"playerStarts": [{"location": [0, 0, 100]}]})")}},
			  TEXT("L_Menu"), TEXT("[/Script/Engine.Engine]\nNetDriverClassName=/Script/Engine.InProcessNetDriver\n"))
	{
		Harness.OpenMap(TEXT("L_Net?listen?Name=Host"));
		Client = Harness.AddGameInstance();
		Harness.Browse(Client, TEXT("127.0.0.1:7777?Name=Guest"));
		Harness.Tick(6);
	}

	void Feed(const uint8_t* Data, size_t Size)
	{
		if (Size == 0)
		{
			return;
		}
		const UNetDriver* ClientDriver = Client->GetWorld() ? Client->GetWorld()->GetNetDriver() : nullptr;
		const FString ClientAddress = ClientDriver ? Cast<UInProcessNetDriver>(ClientDriver)->GetAddress() : FString(TEXT("client0:1"));
		const TArray<uint8> Datagram(Data + 1, static_cast<int32>(Size - 1));
		switch (Data[0] % 3)
		{
		case 0:
			UInProcessNetDriver::SendDatagram(TEXT("stranger:9"), TEXT("127.0.0.1:7777"), Datagram);
			break;
		case 1:
			UInProcessNetDriver::SendDatagram(ClientAddress, TEXT("127.0.0.1:7777"), Datagram);
			break;
		default:
			UInProcessNetDriver::SendDatagram(TEXT("127.0.0.1:7777"), ClientAddress, Datagram);
			break;
		}
		Harness.Tick(1);
		// A client that lost its server joins again, so later inputs still reach a logged-in client.
		if (Client->GetWorld() && Client->GetWorld()->GetNetMode() != NM_Client && !GEngine->GetWorldContextFromGameInstance(Client)->PendingNetDriver)
		{
			Harness.Browse(Client, TEXT("127.0.0.1:7777?Name=Guest"));
		}
		if (!Harness.World() || Harness.World()->GetNetMode() != NM_ListenServer)
		{
			Harness.OpenMap(TEXT("L_Net?listen?Name=Host"));
		}
	}

private:
	FWorldHarness Harness;
	UGameInstance* Client = nullptr;
};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
	static FFuzzSession Session;
	Session.Feed(Data, Size);
	return 0;
}
