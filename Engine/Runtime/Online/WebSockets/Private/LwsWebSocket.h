#pragma once

#include "IWebSocket.h"

#include <libwebsockets.h>

#include <string>
#include <utility>
#include <vector>

// A websocket client over libwebsockets. Each socket has its own libwebsockets context, which
// Tick services without blocking; what happened is queued while libwebsockets runs and
// delivered after it returns, so events never arrive inside a call on the socket.
class FLwsWebSocket : public IWebSocket
{
public:
	FLwsWebSocket(const FString& InUrl, const FString& InProtocol, const TMap<FString, FString>& InUpgradeHeaders, const std::string& InCACertificatePem);
	~FLwsWebSocket() override;

	FLwsWebSocket(const FLwsWebSocket&) = delete;
	FLwsWebSocket& operator=(const FLwsWebSocket&) = delete;

	void Connect() override;
	void Close(int32 Code = 1000, const FString& Reason = FString()) override;
	bool IsConnected() override;
	void Send(const FString& Data) override;

	FWebSocketConnectedEvent& OnConnected() override { return ConnectedEvent; }
	FWebSocketConnectionErrorEvent& OnConnectionError() override { return ConnectionErrorEvent; }
	FWebSocketClosedEvent& OnClosed() override { return ClosedEvent; }
	FWebSocketMessageEvent& OnMessage() override { return MessageEvent; }

	// Services the connection and delivers its events; the module calls it every tick.
	void Tick();

private:
	enum class EState : uint8
	{
		Idle,
		Connecting,
		Open,
		Closing,
		Closed,
	};

	struct FEvent
	{
		enum class EKind : uint8
		{
			Connected,
			ConnectionError,
			Closed,
			Message,
		};

		EKind Kind = EKind::Connected;
		FString Text;
		int32 Code = 0;
		bool bWasClean = false;
	};

	static int ServiceCallback(lws* Wsi, lws_callback_reasons Reason, void* User, void* In, size_t Len);
	int HandleCallback(lws* Wsi, lws_callback_reasons Reason, void* In, size_t Len);
	void ReceiveFragment(lws* Wsi, const void* In, size_t Len);
	int WriteNext(lws* Wsi);
	bool OpenContext();
	void DestroyContext();
	void QueueConnectionError(const FString& Error);
	void QueueClosed(int32 Code, const FString& Reason, bool bWasClean);

	FString Url;
	std::string Protocol;
	std::vector<std::pair<std::string, std::string>> UpgradeHeaders;
	std::string CACertificatePem;

	EState State = EState::Idle;
	lws_context* Context = nullptr;
	lws* Wsi = nullptr;
	bool bActivity = false;
	bool bDestroying = false;

	std::vector<std::string> Outgoing;
	std::string Incoming;
	bool bIncomingStarted = false;
	bool bIncomingBinary = false;

	bool bLocalClose = false;
	int32 LocalCloseCode = 1000;
	std::string LocalCloseReason;
	bool bPeerClosed = false;
	int32 PeerCloseCode = 0;
	FString PeerCloseReason;

	std::vector<FEvent> Events;

	FWebSocketConnectedEvent ConnectedEvent;
	FWebSocketConnectionErrorEvent ConnectionErrorEvent;
	FWebSocketClosedEvent ClosedEvent;
	FWebSocketMessageEvent MessageEvent;
};
