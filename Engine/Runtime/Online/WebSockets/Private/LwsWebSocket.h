#pragma once

#include "IWebSocket.h"
#include "Misc/NetworkUrl.h"

#include <libwebsockets.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

class FHostLookup;

// A websocket client over libwebsockets. Each socket has its own libwebsockets context, which
// Tick services without blocking; what happened is queued while libwebsockets runs and
// delivered after it returns, so events never arrive inside a call on the socket. A host name
// is looked up on a worker thread; the connection goes to the address found, with the name in
// the "Host" header and for the certificate check. Hosts other than this machine go through the
// proxy that http_proxy names, as libwebsockets would take it; the proxy is looked up the same
// way and finds the host itself. wss trusts CACertificatePem when given, else the system's
// certificate bundle SystemCAFile, and nothing else.
class FLwsWebSocket : public IWebSocket, public TSharedFromThis<FLwsWebSocket>
{
public:
	FLwsWebSocket(const FString& InUrl, const FString& InProtocol, const TMap<FString, FString>& InUpgradeHeaders, const std::string& InCACertificatePem, const std::string& InSystemCAFile);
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

	// Services the connection and delivers its events; the module calls it every tick, holding
	// the socket.
	void Tick();
	// A close was asked for and has not finished.
	bool IsClosing() const { return State == EState::Closing; }
	// Told when a close begins, so that the socket can be held until it has finished (its owner
	// may let go of it at once); unset: nobody is told.
	TFunction<void(TSharedRef<FLwsWebSocket>)> OnClosing;

private:
	enum class EState : uint8
	{
		Idle,
		Resolving,   // connecting: the host name is being looked up
		Connecting,  // connecting: TCP, TLS and the upgrade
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
	int HandleCallback(lws* Wsi, lws_callback_reasons Reason, void* User, void* In, size_t Len);
	bool IsConnecting() const { return State == EState::Resolving || State == EState::Connecting; }
	// Opens the connection to the numeric Address of the host.
	void ConnectTo(const std::string& Address);
	// Applies the handshake and closing time limits.
	void CheckTimeLimits();
	// The server certificate names the host of the address (as a name or an IP address).
	bool CertificateMatchesHost(X509_STORE_CTX* Store) const;
	void ReceiveFragment(lws* Wsi, const void* In, size_t Len);
	int WriteNext(lws* Wsi);
	// A context of its own, going through the proxy at the numeric ProxyAddress unless empty.
	bool OpenContext(const std::string& ProxyAddress);
	// The client TLS context the socket's context uses: trusting the certificates of
	// CACertificatePem or SystemCAFile for wss, none for ws.
	SSL_CTX* NewClientTls() const;
	// Reads the proxy of http_proxy for an address that is not this machine's; false when the
	// variable names none that can be used.
	bool ReadProxy();
	void DestroyContext();
	void QueueConnectionError(const FString& Error);
	void QueueClosed(int32 Code, const FString& Reason, bool bWasClean);

	FString Url;
	std::string Protocol;
	std::vector<std::pair<std::string, std::string>> UpgradeHeaders;
	std::string CACertificatePem;
	std::string SystemCAFile;

	EState State = EState::Idle;
	FNetworkUrl Address;
	std::string HostName;
	std::string HostHeader;
	std::string Path;
	std::shared_ptr<FHostLookup> Lookup;
	// The proxy of http_proxy, empty when the connection goes direct.
	std::string ProxyHost;
	int32 ProxyPort = 0;
	// Engine-clock seconds when Connect or the close began.
	double ConnectStartSeconds = 0.0;
	double CloseStartSeconds = 0.0;
	lws_context* Context = nullptr;
	// Owned here, not by Context: libwebsockets 4.1 gives back a client TLS context of its own
	// making only when no other context was made after it.
	SSL_CTX* ClientTls = nullptr;
	lws* Wsi = nullptr;
	bool bActivity = false;
	bool bDestroying = false;

	std::vector<std::string> Outgoing;
	std::string Incoming;
	bool bIncomingStarted = false;
	bool bIncomingBinary = false;

	bool bLocalClose = false;
	bool bCloseSent = false;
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
