#pragma once

#include "CoreMinimal.h"
#include "IPAddress.h"
#include "Sockets.h"
#include "Templates/SharedPointer.h"

// The platform's sockets and network adapters. This machine's subsystem answers to the platform
// names the game asks for.
class ISocketSubsystem
{
public:
	virtual ~ISocketSubsystem() = default;

	// The subsystem of that name ("WINDOWS", "LINUX", none for the default), or null.
	static ISocketSubsystem* Get(const FName& SubsystemName = NAME_None);

	virtual TSharedRef<FInternetAddr> CreateInternetAddr() = 0;
	// A non-blocking UDP socket; null when the platform refuses.
	virtual FSocket* CreateSocket(const FName& SocketType, const FString& SocketDescription) = 0;
	virtual void DestroySocket(FSocket* Socket) = 0;
	// The addresses of the local network adapters; false when they cannot be read.
	virtual bool GetLocalAdapterAddresses(TArray<TSharedPtr<FInternetAddr>>& OutAddresses) = 0;
	// The address other machines reach this host at (the adapter of the default route); invalid
	// when there is none. bCanBindAll says whether a socket may bind every adapter.
	virtual TSharedRef<FInternetAddr> GetLocalHostAddr(bool& bCanBindAll) = 0;
};

// Stands in for the machine's adapters while it lives: the local adapter addresses and the host
// address the socket subsystem reports, as "a.b.c.d" texts.
class FScopedLocalAdapters
{
public:
	FScopedLocalAdapters(const TArray<FString>& AdapterAddresses, const FString& HostAddress);
	~FScopedLocalAdapters();
	FScopedLocalAdapters(const FScopedLocalAdapters&) = delete;
	FScopedLocalAdapters& operator=(const FScopedLocalAdapters&) = delete;
};
