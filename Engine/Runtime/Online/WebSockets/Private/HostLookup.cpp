/*
 * Resolves a host name on a detached thread and publishes the outcome under a mutex. Start hands
 * back the shared object at once; the caller polls IsDone and then reads GetAddress. An empty
 * address after completion means the look-up failed.
 */
#include "HostLookup.h"

#include "CoreMinimal.h"
#include "TestHostResolver.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <sys/socket.h>

#include <cstring>
#include <thread>

namespace
{
	// Takes only the first address the resolver returns, IPv4 or IPv6. AI_ADDRCONFIG leaves out
	// families this machine has no address for.
	std::string SystemLookup(const std::string& HostName)
	{
		addrinfo Hints;
		std::memset(&Hints, 0, sizeof(Hints));
		Hints.ai_family = AF_UNSPEC;
		Hints.ai_socktype = SOCK_STREAM;
		Hints.ai_flags = AI_ADDRCONFIG;
		addrinfo* Found = nullptr;
		if (getaddrinfo(HostName.c_str(), nullptr, &Hints, &Found) != 0 || !Found)
		{
			return std::string();
		}
		char Text[INET6_ADDRSTRLEN] = {};
		bool bWritten = false;
		if (Found->ai_family == AF_INET)
		{
			bWritten = inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(Found->ai_addr)->sin_addr, Text, sizeof(Text)) != nullptr;
		}
		else if (Found->ai_family == AF_INET6)
		{
			bWritten = inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6*>(Found->ai_addr)->sin6_addr, Text, sizeof(Text)) != nullptr;
		}
		freeaddrinfo(Found);
		return bWritten ? std::string(Text) : std::string();
	}
}

std::shared_ptr<FHostLookup> FHostLookup::Start(const std::string& HostName)
{
	std::shared_ptr<FHostLookup> Lookup = std::make_shared<FHostLookup>();
	// Fetched on the calling thread, so a look-up keeps the resolver it started with.
	FTestHostResolver::FResolve TestResolve = FTestHostResolver::Current();
	// The thread holds its own reference, so Finish has a live object even when the caller has let
	// go.
	std::thread([Lookup, HostName, TestResolve]()
	{
		if (TestResolve)
		{
			const FString Answer = TestResolve(FString(UTF8_TO_TCHAR(HostName.c_str())));
			const std::string Address = TCHAR_TO_UTF8(*Answer);
			// A test answer that isn't a numeric address counts as not found.
			Lookup->Finish(IsNumericAddress(Address) ? Address : std::string());
		}
		else
		{
			Lookup->Finish(SystemLookup(HostName));
		}
	}).detach();
	return Lookup;
}

bool FHostLookup::IsDone() const
{
	const std::lock_guard<std::mutex> Lock(Mutex);
	return bDone;
}

std::string FHostLookup::GetAddress() const
{
	const std::lock_guard<std::mutex> Lock(Mutex);
	return Address;
}

bool FHostLookup::IsNumericAddress(const std::string& Host)
{
	unsigned char Bytes[sizeof(in6_addr)];
	return inet_pton(AF_INET, Host.c_str(), Bytes) == 1 || inet_pton(AF_INET6, Host.c_str(), Bytes) == 1;
}

void FHostLookup::Finish(std::string InAddress)
{
	// One lock covers both fields, so whoever sees bDone also gets the address.
	const std::lock_guard<std::mutex> Lock(Mutex);
	Address = MoveTemp(InAddress);
	bDone = true;
}
