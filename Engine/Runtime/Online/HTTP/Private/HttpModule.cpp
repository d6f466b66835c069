/*
 * Ties the HTTP manager's life to the module's. Startup sets up curl, makes the manager and has
 * the core ticker pump it; shutdown stops the ticker and then pumps the manager itself through
 * Flush. The manager stays allocated after shutdown and goes with the module object.
 */
#include "HttpModule.h"

#include "CurlHttpRequest.h"
#include "HttpManager.h"
#include "Misc/NetworkUrl.h"
#include "Modules/ModuleManager.h"

#include <curl/curl.h>

#include <cstdlib>

namespace
{
	// Real time given to requests still running when the module shuts down.
	constexpr double ShutdownFlushSeconds = 2.0;

	// A variable that is set but empty counts as not set.
	bool IsSetInEnvironment(const char* Name)
	{
		const char* Value = std::getenv(Name);
		return Value && Value[0] != '\0';
	}
}

IMPLEMENT_MODULE(FHttpModule, HTTP)

FHttpModule::FHttpModule() = default;

// Defaulted here because TUniquePtr needs the complete FHttpManager type to delete it.
FHttpModule::~FHttpModule() = default;

FHttpModule& FHttpModule::Get()
{
	return FModuleManager::LoadModuleChecked<FHttpModule>(TEXT("HTTP"));
}

void FHttpModule::StartupModule()
{
	// Must come before the manager, whose constructor already calls into curl.
	curl_global_init(CURL_GLOBAL_DEFAULT);
	HttpManager = MakeUnique<FHttpManager>();
	TickerHandle = FTSTicker::GetCoreTicker().AddTicker(TEXT("HTTP"), 0.0f, [this](float DeltaSeconds)
	{
		return HttpManager->Tick(DeltaSeconds);
	});
}

void FHttpModule::ShutdownModule()
{
	// The ticker's lambda holds a bare this, so it must not stay registered beyond the module.
	FTSTicker::RemoveTicker(TickerHandle);
	TickerHandle.Reset();
	if (HttpManager)
	{
		HttpManager->Flush(ShutdownFlushSeconds);
	}
}

TSharedRef<IHttpRequest, ESPMode::ThreadSafe> FHttpModule::CreateRequest()
{
	return MakeShared<FCurlHttpRequest, ESPMode::ThreadSafe>();
}

// An address that doesn't parse gives true. With only http_proxy set, an https address gives false
// and an http one true. Upper-case HTTP_PROXY is left out because libcurl ignores it.
bool FHttpModule::MayUseProxy(const FString& URL) const
{
	FNetworkUrl Address;
	if (!FNetworkUrl::Parse(URL, Address))
	{
		return true;
	}
	if (Address.IsLoopback())
	{
		return false;
	}
	// The variables libcurl reads; a host listed in no_proxy may still go direct.
	const bool bSchemeProxy = Address.IsSecure()
		? IsSetInEnvironment("https_proxy") || IsSetInEnvironment("HTTPS_PROXY")
		: IsSetInEnvironment("http_proxy");
	return bSchemeProxy || IsSetInEnvironment("all_proxy") || IsSetInEnvironment("ALL_PROXY");
}

void FHttpModule::SetCACertificatePem(const FString& Pem)
{
	const FTCHARToUTF8 Text(*Pem, Pem.Len());
	CACertificatePem.assign(Text.Get(), static_cast<size_t>(Text.Length()));
}

FHttpManager& FHttpModule::GetHttpManager()
{
	return *HttpManager;
}
