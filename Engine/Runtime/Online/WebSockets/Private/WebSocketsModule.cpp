#include "WebSocketsModule.h"

#include "HAL/PlatformProcess.h"
#include "LwsWebSocket.h"
#include "Modules/ModuleManager.h"

#include <chrono>

#include <curl/curl.h>
#include <libwebsockets.h>

IMPLEMENT_MODULE(FWebSocketsModule, WebSockets)

namespace
{
	// How long sockets still closing at shutdown may take to finish, in real time.
	constexpr std::chrono::milliseconds ShutdownCloseTime{1000};
}

FWebSocketsModule::FWebSocketsModule() = default;

FWebSocketsModule::~FWebSocketsModule() = default;

FWebSocketsModule& FWebSocketsModule::Get()
{
	return FModuleManager::LoadModuleChecked<FWebSocketsModule>(TEXT("WebSockets"));
}

void FWebSocketsModule::StartupModule()
{
	// libwebsockets writes nothing: its log could carry addresses and upgrade headers.
	lws_set_log_level(0, nullptr);
	// The bundle libcurl was built to trust, an absolute path: https and wss trust the same
	// certificates.
	const curl_version_info_data* Curl = curl_version_info(CURLVERSION_NOW);
	SystemCAFile = Curl && Curl->cainfo && Curl->cainfo[0] == '/' ? Curl->cainfo : "";
	TickerHandle = FTSTicker::GetCoreTicker().AddTicker(TEXT("WebSockets"), 0.0f, [this](float DeltaSeconds)
	{
		return Tick(DeltaSeconds);
	});
}

void FWebSocketsModule::ShutdownModule()
{
	FTSTicker::RemoveTicker(TickerHandle);
	TickerHandle.Reset();
	// Sockets still closing get a short while to finish, so that their peers hear why they went.
	const auto Deadline = std::chrono::steady_clock::now() + ShutdownCloseTime;
	for (bool bClosing = true; bClosing && std::chrono::steady_clock::now() < Deadline;)
	{
		bClosing = false;
		for (const TWeakPtr<FLwsWebSocket>& Each : Sockets)
		{
			if (TSharedPtr<FLwsWebSocket> Socket = Each.Pin(); Socket.IsValid() && Socket->IsClosing())
			{
				Socket->Tick();
				bClosing = bClosing || Socket->IsClosing();
			}
		}
		if (bClosing)
		{
			FPlatformProcess::Sleep(0.002f);
		}
	}
	for (const TWeakPtr<FLwsWebSocket>& Each : Sockets)
	{
		if (TSharedPtr<FLwsWebSocket> Socket = Each.Pin())
		{
			Socket->OnClosing = nullptr;
		}
	}
	Closing.Empty();
}

TSharedRef<IWebSocket> FWebSocketsModule::CreateWebSocket(const FString& Url, const FString& Protocol, const TMap<FString, FString>& UpgradeHeaders)
{
	TSharedRef<FLwsWebSocket> Socket = MakeShared<FLwsWebSocket>(Url, Protocol, UpgradeHeaders, CACertificatePem, SystemCAFile);
	Socket->OnClosing = [this](TSharedRef<FLwsWebSocket> Closed) { Closing.AddUnique(Closed); };
	Sockets.Add(Socket);
	return Socket;
}

void FWebSocketsModule::SetCACertificatePem(const FString& Pem)
{
	const FTCHARToUTF8 Text(*Pem, Pem.Len());
	CACertificatePem.assign(Text.Get(), static_cast<size_t>(Text.Length()));
}

bool FWebSocketsModule::Tick(float DeltaSeconds)
{
	// Each live socket is held while it runs: an event handler may drop the last reference.
	for (int32 Index = 0; Index < Sockets.Num();)
	{
		if (TSharedPtr<FLwsWebSocket> Socket = Sockets[Index].Pin())
		{
			Socket->Tick();
			++Index;
		}
		else
		{
			Sockets.RemoveAt(Index);
		}
	}
	Closing.RemoveAll([](const TSharedRef<FLwsWebSocket>& Each) { return !Each->IsClosing(); });
	return true;
}
