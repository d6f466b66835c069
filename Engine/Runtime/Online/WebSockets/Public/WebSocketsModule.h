#pragma once

#include "CoreMinimal.h"
#include "Containers/Ticker.h"
#include "Modules/ModuleInterface.h"

#include <string>

class FLwsWebSocket;
class IWebSocket;

// The websockets module: makes client sockets over libwebsockets and services them from the
// core ticker, on the game thread.
class FWebSocketsModule : public IModuleInterface
{
public:
	FWebSocketsModule();
	~FWebSocketsModule() override;

	// The module, loaded through the module manager as "WebSockets" on first use.
	static FWebSocketsModule& Get();

	void StartupModule() override;
	void ShutdownModule() override;

	// A socket for a ws:// or wss:// address; Protocol is the sub-protocol asked for (none when
	// empty); UpgradeHeaders go with the opening request. Nothing is sent before Connect.
	TSharedRef<IWebSocket> CreateWebSocket(const FString& Url, const FString& Protocol = FString(), const TMap<FString, FString>& UpgradeHeaders = {});

	// Test hook: wss trusts only the certificates in Pem instead of the system's bundle, for
	// sockets made afterwards; an empty text restores the system's.
	void SetCACertificatePem(const FString& Pem);

private:
	bool Tick(float DeltaSeconds);

	TArray<TWeakPtr<FLwsWebSocket>> Sockets;
	// Sockets closing, held until they have closed.
	TArray<TSharedRef<FLwsWebSocket>> Closing;
	FTSTicker::FDelegateHandle TickerHandle;
	std::string CACertificatePem;
	// The system's certificate bundle; empty when none is known, and wss then fails.
	std::string SystemCAFile;
};
