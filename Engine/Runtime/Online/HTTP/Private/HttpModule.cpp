#include "HttpModule.h"

#include "CurlHttpRequest.h"
#include "HttpManager.h"
#include "Modules/ModuleManager.h"

#include <curl/curl.h>

namespace
{
	// Real time given to requests still running when the module shuts down.
	constexpr double ShutdownFlushSeconds = 2.0;
}

IMPLEMENT_MODULE(FHttpModule, HTTP)

FHttpModule::FHttpModule() = default;

FHttpModule::~FHttpModule() = default;

FHttpModule& FHttpModule::Get()
{
	return FModuleManager::LoadModuleChecked<FHttpModule>(TEXT("HTTP"));
}

void FHttpModule::StartupModule()
{
	curl_global_init(CURL_GLOBAL_DEFAULT);
	HttpManager = MakeUnique<FHttpManager>();
	TickerHandle = FTSTicker::GetCoreTicker().AddTicker(TEXT("HTTP"), 0.0f, [this](float DeltaSeconds)
	{
		return HttpManager->Tick(DeltaSeconds);
	});
}

void FHttpModule::ShutdownModule()
{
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

void FHttpModule::SetCACertificatePem(const FString& Pem)
{
	const FTCHARToUTF8 Text(*Pem, Pem.Len());
	CACertificatePem.assign(Text.Get(), static_cast<size_t>(Text.Length()));
}

FHttpManager& FHttpModule::GetHttpManager()
{
	return *HttpManager;
}
