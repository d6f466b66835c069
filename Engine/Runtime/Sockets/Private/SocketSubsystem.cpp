/*
 * Implements the socket subsystem over POSIX calls: it makes non-blocking UDP sockets and reports
 * the machine's IPv4 adapters and its outward address. One static subsystem serves every accepted
 * name. Both address queries first look at a process-wide override, which FScopedLocalAdapters
 * fills when constructed and resets when destroyed, so a test gets fixed addresses without asking
 * the system.
 */
#include "SocketSubsystem.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <ifaddrs.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace
{
// Adapters a test stands in for the machine's, while an FScopedLocalAdapters lives.
struct FAdapterOverride
{
	bool bActive = false;
	TArray<FString> Adapters;
	FString Host;
};

FAdapterOverride& AdapterOverride()
{
	static FAdapterOverride Override;
	return Override;
}

TSharedRef<FInternetAddr> AddressFromText(const FString& Text)
{
	TSharedRef<FInternetAddr> Addr = MakeShared<FInternetAddr>();
	Addr->SetIp(*Text);
	return Addr;
}

class FSocketSubsystemLinux : public ISocketSubsystem
{
public:
	TSharedRef<FInternetAddr> CreateInternetAddr() override { return MakeShared<FInternetAddr>(); }

	FSocket* CreateSocket(const FName& SocketType, const FString& SocketDescription) override
	{
		const int Descriptor = socket(AF_INET, SOCK_DGRAM, 0);
		if (Descriptor < 0)
		{
			return nullptr;
		}
		// The current flags are read first and O_NONBLOCK is added to them, so the others survive.
		fcntl(Descriptor, F_SETFL, fcntl(Descriptor, F_GETFL, 0) | O_NONBLOCK);
		return new FSocket(Descriptor);
	}

	void DestroySocket(FSocket* Socket) override { delete Socket; }

	bool GetLocalAdapterAddresses(TArray<TSharedPtr<FInternetAddr>>& OutAddresses) override
	{
		OutAddresses.Reset();
		if (AdapterOverride().bActive)
		{
			for (const FString& Text : AdapterOverride().Adapters)
			{
				OutAddresses.Add(AddressFromText(Text));
			}
			return true;
		}
		ifaddrs* List = nullptr;
		if (getifaddrs(&List) != 0)
		{
			return false;
		}
		for (ifaddrs* Entry = List; Entry; Entry = Entry->ifa_next)
		{
			// An interface without an address has a null ifa_addr, and an entry of another family
			// cannot be read as a sockaddr_in.
			if (Entry->ifa_addr && Entry->ifa_addr->sa_family == AF_INET)
			{
				const sockaddr_in* In = reinterpret_cast<const sockaddr_in*>(Entry->ifa_addr);
				OutAddresses.Add(MakeShared<FInternetAddr>(ntohl(In->sin_addr.s_addr), 0));
			}
		}
		freeifaddrs(List);
		return true;
	}

	TSharedRef<FInternetAddr> GetLocalHostAddr(bool& bCanBindAll) override
	{
		bCanBindAll = true;
		if (AdapterOverride().bActive)
		{
			return AddressFromText(AdapterOverride().Host);
		}
		// The adapter the default route leaves by: a connected UDP socket sends nothing.
		TSharedRef<FInternetAddr> Addr = MakeShared<FInternetAddr>();
		const int Descriptor = socket(AF_INET, SOCK_DGRAM, 0);
		if (Descriptor < 0)
		{
			return Addr;
		}
		sockaddr_in Remote{};
		Remote.sin_family = AF_INET;
		Remote.sin_port = htons(9);
		Remote.sin_addr.s_addr = htonl(0x08080808u);
		sockaddr_in Local{};
		socklen_t Length = sizeof(Local);
		// Connecting makes the kernel pick a route and a source address, which getsockname reads
		// back. Without a route connect fails and Addr stays invalid.
		if (connect(Descriptor, reinterpret_cast<const sockaddr*>(&Remote), sizeof(Remote)) == 0 &&
			getsockname(Descriptor, reinterpret_cast<sockaddr*>(&Local), &Length) == 0 && Local.sin_addr.s_addr != 0)
		{
			Addr->SetIp(ntohl(Local.sin_addr.s_addr));
		}
		close(Descriptor);
		return Addr;
	}
};
}

ISocketSubsystem* ISocketSubsystem::Get(const FName& SubsystemName)
{
	static FSocketSubsystemLinux Subsystem;
	static const FName Known[] = {NAME_None, FName(TEXT("WINDOWS")), FName(TEXT("LINUX"))};
	for (const FName& Name : Known)
	{
		if (SubsystemName == Name)
		{
			return &Subsystem;
		}
	}
	return nullptr;
}

FScopedLocalAdapters::FScopedLocalAdapters(const TArray<FString>& AdapterAddresses, const FString& HostAddress)
{
	// The override is replaced, not stacked: when an inner scope ends, the machine's own adapters
	// are back even if an outer scope still lives.
	AdapterOverride() = FAdapterOverride{true, AdapterAddresses, HostAddress};
}

FScopedLocalAdapters::~FScopedLocalAdapters() { AdapterOverride() = FAdapterOverride(); }
