#pragma once

#include "CoreMinimal.h"
#include "Containers/Ticker.h"
#include "HttpFwd.h"
#include "Modules/ModuleInterface.h"

#include <string>

class FHttpManager;

// The HTTP module: makes requests and runs them over libcurl, pumped by the core ticker.
class FHttpModule : public IModuleInterface
{
public:
	FHttpModule();
	~FHttpModule() override;

	// The module, loaded through the module manager as "HTTP" on first use.
	static FHttpModule& Get();

	void StartupModule() override;
	// Gives requests still running a short while to go out, then fails the rest.
	void ShutdownModule() override;

	TSharedRef<IHttpRequest, ESPMode::ThreadSafe> CreateRequest();
	// Limit in seconds for a request that sets none.
	float GetHttpTimeout() const { return HttpTimeout; }

	// False when a request to URL goes direct, never through a proxy: always for this machine
	// (127.0.0.1, ::1, localhost), and for other hosts when the environment names no proxy.
	bool MayUseProxy(const FString& URL) const;

	// Test hook: https trusts only the certificates in Pem instead of the system's; an empty
	// text restores the system's.
	void SetCACertificatePem(const FString& Pem);
	const std::string& GetCACertificatePem() const { return CACertificatePem; }

	FHttpManager& GetHttpManager();

private:
	TUniquePtr<FHttpManager> HttpManager;
	FTSTicker::FDelegateHandle TickerHandle;
	float HttpTimeout = 180.0f;
	std::string CACertificatePem;
};
