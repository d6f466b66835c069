#include "LwsWebSocket.h"

#include "HAL/PlatformTime.h"
#include "HostLookup.h"

#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace
{
	// A message longer than this is refused: the connection closes with 1009 (message too big).
	constexpr size_t MaxMessageBytes = 16u * 1024u * 1024u;
	// Service passes per tick while data keeps moving, so a large message need not wait a frame
	// per buffer.
	constexpr int MaxServicePasses = 64;
	// A close frame carries at most 125 bytes: the two-byte code and the reason.
	constexpr size_t MaxCloseReasonBytes = 123;

	const char* const LocalProtocolName = "qirn-websocket";
	// Engine-clock seconds from Connect to an open socket (look-up, TCP, TLS and upgrade), and
	// from sending a close frame to the peer's close frame.
	constexpr double HandshakeTimeoutSeconds = 15.0;
	constexpr double CloseTimeoutSeconds = 5.0;
	// lws_write's close opcode: libwebsockets 4 keeps it out of its public enum, since
	// lws_close_reason is meant to send the close frame; that path does not tell the peer's
	// answer from a dropped connection, so the frame goes out as a frame of its own.
	const lws_write_protocol WriteClose = static_cast<lws_write_protocol>(4);
	// libwebsockets' own connection limit stays out of the way of the handshake time-out.
	constexpr unsigned int LwsConnectTimeoutSeconds = 60;

	bool IsTokenChar(char C)
	{
		const unsigned char Byte = static_cast<unsigned char>(C);
		return Byte > 0x20 && Byte < 0x7f && !std::strchr("()<>@,;:\\\"/[]?={}", C);
	}

	std::string ToUtf8(const FString& Text)
	{
		const FTCHARToUTF8 Converted(*Text, Text.Len());
		return std::string(Converted.Get(), static_cast<size_t>(Converted.Length()));
	}

	FString FromUtf8(const char* Data, size_t Len)
	{
		const FUTF8ToTCHAR Converted(Data, static_cast<int32>(Len));
		return FString(Converted.Length(), Converted.Get());
	}

	// Codes a client may send; others become 1000 (normal closure).
	int32 SendableCloseCode(int32 Code)
	{
		const bool bStandard = Code >= 1000 && Code <= 1014 && Code != 1004 && Code != 1005 && Code != 1006;
		const bool bRegistered = Code >= 3000 && Code <= 4999;
		return bStandard || bRegistered ? Code : 1000;
	}
}

FLwsWebSocket::FLwsWebSocket(const FString& InUrl, const FString& InProtocol, const TMap<FString, FString>& InUpgradeHeaders, const std::string& InCACertificatePem, const std::string& InSystemCAFile)
	: Url(InUrl)
	, Protocol(ToUtf8(InProtocol))
	, CACertificatePem(InCACertificatePem)
	, SystemCAFile(InSystemCAFile)
{
	for (const auto& Header : InUpgradeHeaders)
	{
		UpgradeHeaders.emplace_back(ToUtf8(Header.Key), ToUtf8(Header.Value));
	}
}

FLwsWebSocket::~FLwsWebSocket()
{
	DestroyContext();
}

void FLwsWebSocket::Connect()
{
	if (State != EState::Idle && State != EState::Closed)
	{
		return;
	}
	DestroyContext();
	Lookup.reset();
	Outgoing.clear();
	Incoming.clear();
	bIncomingStarted = false;
	bLocalClose = false;
	bCloseSent = false;
	bPeerClosed = false;
	State = EState::Connecting;
	ConnectStartSeconds = FPlatformTime::Seconds();

	if (!FNetworkUrl::Parse(Url, Address) || (Address.Scheme != TEXT("ws") && Address.Scheme != TEXT("wss")))
	{
		QueueConnectionError(TEXT("Invalid websocket address"));
		return;
	}
	for (const auto& Header : UpgradeHeaders)
	{
		const bool bNameOk = !Header.first.empty() && std::all_of(Header.first.begin(), Header.first.end(), IsTokenChar);
		const bool bValueOk = Header.second.find_first_of(std::string("\r\n\0", 3)) == std::string::npos;
		if (!bNameOk || !bValueOk)
		{
			QueueConnectionError(TEXT("Invalid upgrade header"));
			return;
		}
	}
	for (const char C : Protocol)
	{
		if (!IsTokenChar(C) && C != ',' && C != ' ')
		{
			QueueConnectionError(TEXT("Invalid websocket protocol"));
			return;
		}
	}
	if (Address.IsSecure() && CACertificatePem.empty() && SystemCAFile.empty())
	{
		QueueConnectionError(TEXT("No system certificates to check the server with"));
		return;
	}
	HostName = ToUtf8(Address.Host);
	HostHeader = ToUtf8(Address.HostHeader());
	Path = ToUtf8(Address.PathAndQuery);
	if (!ReadProxy())
	{
		QueueConnectionError(TEXT("Invalid proxy in http_proxy"));
		return;
	}
	// Through a proxy only the proxy is looked up here; the proxy finds the host.
	const std::string& LookupName = ProxyHost.empty() ? HostName : ProxyHost;
	if (FHostLookup::IsNumericAddress(LookupName))
	{
		ConnectTo(LookupName);
		return;
	}
	State = EState::Resolving;
	Lookup = FHostLookup::Start(LookupName);
}

bool FLwsWebSocket::ReadProxy()
{
	ProxyHost.clear();
	ProxyPort = 0;
	// This machine is always reached directly.
	const char* Variable = Address.IsLoopback() ? nullptr : std::getenv("http_proxy");
	if (!Variable || !Variable[0])
	{
		return true;
	}
	const FString Text = FromUtf8(Variable, std::strlen(Variable));
	FNetworkUrl Proxy;
	if (!FNetworkUrl::Parse(Text.Contains(TEXT("://")) ? Text : TEXT("http://") + Text, Proxy) || Proxy.Scheme != TEXT("http") || Proxy.bIPv6Host)
	{
		return false;
	}
	ProxyHost = ToUtf8(Proxy.Host);
	ProxyPort = Proxy.Port;
	return true;
}

void FLwsWebSocket::ConnectTo(const std::string& NumericAddress)
{
	State = EState::Connecting;
	// libwebsockets reads an IPv6 proxy address wrongly.
	if (!ProxyHost.empty() && NumericAddress.find(':') != std::string::npos)
	{
		QueueConnectionError(TEXT("The proxy in http_proxy has only an IPv6 address"));
		return;
	}
	if (!OpenContext(ProxyHost.empty() ? std::string() : NumericAddress))
	{
		QueueConnectionError(TEXT("Could not set up the websocket connection"));
		return;
	}

	lws_client_connect_info Info;
	std::memset(&Info, 0, sizeof(Info));
	Info.context = Context;
	// Through a proxy, the proxy is asked for the host by name.
	Info.address = ProxyHost.empty() ? NumericAddress.c_str() : HostName.c_str();
	Info.port = Address.Port;
	Info.path = Path.c_str();
	Info.host = HostHeader.c_str();
	Info.protocol = Protocol.empty() ? nullptr : Protocol.c_str();
	Info.local_protocol_name = LocalProtocolName;
	Info.ietf_version_or_minus_one = -1;
	// The certificate is checked against the host by CertificateMatchesHost, which also reads
	// an IPv6 address right.
	Info.ssl_connection = Address.IsSecure() ? LCCSCF_USE_SSL | LCCSCF_SKIP_SERVER_CERT_HOSTNAME_CHECK : 0;
	Info.alpn = "http/1.1";
	Info.pwsi = &Wsi;
	// A failure found at once is reported through the connection-error callback, queued.
	if (!lws_client_connect_via_info(&Info) && IsConnecting())
	{
		QueueConnectionError(TEXT("Could not connect"));
	}
}

void FLwsWebSocket::Close(int32 Code, const FString& Reason)
{
	if (IsConnecting())
	{
		// Nothing was opened yet: abort, and report nothing more.
		State = EState::Closed;
		Lookup.reset();
		DestroyContext();
		Events.clear();
		return;
	}
	if (State != EState::Open)
	{
		return;
	}
	State = EState::Closing;
	// Held until closed; a close the peer began finishes by itself, as it would have anyway.
	if (OnClosing && !bPeerClosed)
	{
		OnClosing(AsShared());
	}
	bLocalClose = true;
	LocalCloseCode = SendableCloseCode(Code);
	LocalCloseReason = ToUtf8(Reason);
	CloseStartSeconds = FPlatformTime::Seconds();
	if (LocalCloseReason.size() > MaxCloseReasonBytes)
	{
		size_t Cut = MaxCloseReasonBytes;
		while (Cut > 0 && (static_cast<unsigned char>(LocalCloseReason[Cut]) & 0xC0) == 0x80)
		{
			--Cut;
		}
		LocalCloseReason.resize(Cut);
	}
	if (Wsi)
	{
		lws_callback_on_writable(Wsi);
	}
}

bool FLwsWebSocket::IsConnected()
{
	return State == EState::Open;
}

void FLwsWebSocket::Send(const FString& Data)
{
	if (State != EState::Open || !Wsi)
	{
		return;
	}
	Outgoing.push_back(ToUtf8(Data));
	lws_callback_on_writable(Wsi);
}

void FLwsWebSocket::Tick()
{
	if (State == EState::Resolving && Lookup && Lookup->IsDone())
	{
		const std::string Found = Lookup->GetAddress();
		Lookup.reset();
		if (Found.empty())
		{
			QueueConnectionError(TEXT("Could not find the websocket host"));
		}
		else
		{
			ConnectTo(Found);
		}
	}
	if (Context)
	{
		for (int Pass = 0; Pass < MaxServicePasses; ++Pass)
		{
			bActivity = false;
			// A negative time-out polls without waiting.
			if (lws_service(Context, -1) < 0 || !bActivity)
			{
				break;
			}
		}
	}
	CheckTimeLimits();
	std::vector<FEvent> Ready;
	Ready.swap(Events);
	for (const FEvent& Event : Ready)
	{
		switch (Event.Kind)
		{
		case FEvent::EKind::Connected:
			ConnectedEvent.Broadcast();
			break;
		case FEvent::EKind::ConnectionError:
			ConnectionErrorEvent.Broadcast(Event.Text);
			break;
		case FEvent::EKind::Closed:
			ClosedEvent.Broadcast(Event.Code, Event.Text, Event.bWasClean);
			break;
		case FEvent::EKind::Message:
			// Messages that arrived after this side asked to close are not delivered.
			if (!bLocalClose)
			{
				MessageEvent.Broadcast(Event.Text);
			}
			break;
		}
	}
}

void FLwsWebSocket::CheckTimeLimits()
{
	const double Now = FPlatformTime::Seconds();
	if (IsConnecting() && Now - ConnectStartSeconds >= HandshakeTimeoutSeconds)
	{
		Lookup.reset();
		DestroyContext();
		QueueConnectionError(TEXT("The websocket connection timed out"));
	}
	else if (State == EState::Closing && Now - CloseStartSeconds >= CloseTimeoutSeconds)
	{
		// The peer never answered the close frame.
		DestroyContext();
		QueueClosed(LocalCloseCode, FromUtf8(LocalCloseReason.data(), LocalCloseReason.size()), false);
	}
}

bool FLwsWebSocket::CertificateMatchesHost(X509_STORE_CTX* Store) const
{
	X509* Certificate = X509_STORE_CTX_get_current_cert(Store);
	if (!Certificate)
	{
		return false;
	}
	if (FHostLookup::IsNumericAddress(HostName))
	{
		return X509_check_ip_asc(Certificate, HostName.c_str(), 0) == 1;
	}
	return X509_check_host(Certificate, HostName.data(), HostName.size(), X509_CHECK_FLAG_NO_PARTIAL_WILDCARDS, nullptr) == 1;
}

bool FLwsWebSocket::OpenContext(const std::string& ProxyAddress)
{
	static const lws_protocols Protocols[] = {
		{LocalProtocolName, &FLwsWebSocket::ServiceCallback, 0, 0, 0, nullptr, 0},
		{nullptr, nullptr, 0, 0, 0, nullptr, 0},
	};
	ClientTls = NewClientTls();
	if (!ClientTls)
	{
		return false;
	}
	lws_context_creation_info Info;
	std::memset(&Info, 0, sizeof(Info));
	Info.port = CONTEXT_PORT_NO_LISTEN;
	Info.protocols = Protocols;
	Info.gid = -1;
	Info.uid = -1;
	Info.user = this;
	Info.options = LWS_SERVER_OPTION_DO_SSL_GLOBAL_INIT;
	Info.fd_limit_per_thread = 8;
	Info.pt_serv_buf_size = 64 * 1024;
	Info.connect_timeout_secs = LwsConnectTimeoutSeconds;
	// The proxy read by ReadProxy, at its numeric address, or none: an empty address keeps
	// libwebsockets from reading the http_proxy variable itself.
	Info.http_proxy_address = ProxyAddress.c_str();
	Info.http_proxy_port = ProxyAddress.empty() ? 0 : static_cast<unsigned int>(ProxyPort);
	Info.provided_client_ssl_ctx = ClientTls;
	Context = lws_create_context(&Info);
	if (!Context)
	{
		SSL_CTX_free(ClientTls);
		ClientTls = nullptr;
	}
	return Context != nullptr;
}

SSL_CTX* FLwsWebSocket::NewClientTls() const
{
	SSL_CTX* Tls = SSL_CTX_new(TLS_client_method());
	if (!Tls)
	{
		return nullptr;
	}
	SSL_CTX_set_options(Tls, SSL_OP_NO_COMPRESSION);
	SSL_CTX_set_mode(Tls, SSL_MODE_ACCEPT_MOVING_WRITE_BUFFER | SSL_MODE_RELEASE_BUFFERS);
	if (!Address.IsSecure())
	{
		return Tls;
	}
	// Only these certificates are trusted: not the library's default paths, nor a folder
	// relative to the working folder. A certificate that cannot be read is not trusted, and the
	// handshake then fails.
	if (CACertificatePem.empty())
	{
		SSL_CTX_load_verify_locations(Tls, SystemCAFile.c_str(), nullptr);
		return Tls;
	}
	BIO* Pem = BIO_new_mem_buf(CACertificatePem.data(), static_cast<int>(CACertificatePem.size()));
	X509_STORE* Store = SSL_CTX_get_cert_store(Tls);
	while (X509* Certificate = Pem ? PEM_read_bio_X509(Pem, nullptr, nullptr, nullptr) : nullptr)
	{
		X509_STORE_add_cert(Store, Certificate);
		X509_free(Certificate);
	}
	BIO_free(Pem);
	// The end of the text shows as a read error; it is no news.
	ERR_clear_error();
	return Tls;
}

void FLwsWebSocket::DestroyContext()
{
	if (Context)
	{
		// What libwebsockets reports while the context goes is not this socket's news.
		const bool bWasDestroying = bDestroying;
		bDestroying = true;
		lws_context* Destroyed = Context;
		Context = nullptr;
		lws_context_destroy(Destroyed);
		bDestroying = bWasDestroying;
	}
	SSL_CTX_free(ClientTls);
	ClientTls = nullptr;
	Wsi = nullptr;
}

void FLwsWebSocket::QueueConnectionError(const FString& Error)
{
	State = EState::Closed;
	FEvent Event;
	Event.Kind = FEvent::EKind::ConnectionError;
	Event.Text = Error;
	Events.push_back(MoveTemp(Event));
}

void FLwsWebSocket::QueueClosed(int32 Code, const FString& Reason, bool bWasClean)
{
	State = EState::Closed;
	FEvent Event;
	Event.Kind = FEvent::EKind::Closed;
	Event.Text = Reason;
	Event.Code = Code;
	Event.bWasClean = bWasClean;
	Events.push_back(MoveTemp(Event));
}

int FLwsWebSocket::ServiceCallback(lws* InWsi, lws_callback_reasons Reason, void* User, void* In, size_t Len)
{
	lws_context* OwnContext = lws_get_context(InWsi);
	FLwsWebSocket* Socket = OwnContext ? static_cast<FLwsWebSocket*>(lws_context_user(OwnContext)) : nullptr;
	if (!Socket || Socket->bDestroying)
	{
		return 0;
	}
	return Socket->HandleCallback(InWsi, Reason, User, In, Len);
}

int FLwsWebSocket::HandleCallback(lws* InWsi, lws_callback_reasons Reason, void* User, void* In, size_t Len)
{
	switch (Reason)
	{
	case LWS_CALLBACK_OPENSSL_PERFORM_SERVER_CERT_VERIFICATION:
	{
		// User is the verification context and Len whether the chain checked out so far; 1
		// fails the certificate, 0 leaves OpenSSL's verdict.
		X509_STORE_CTX* Store = static_cast<X509_STORE_CTX*>(User);
		if (Len && X509_STORE_CTX_get_error_depth(Store) == 0 && !CertificateMatchesHost(Store))
		{
			X509_STORE_CTX_set_error(Store, X509_V_ERR_HOSTNAME_MISMATCH);
			return 1;
		}
		return 0;
	}
	case LWS_CALLBACK_CLIENT_APPEND_HANDSHAKE_HEADER:
	{
		unsigned char** Cursor = static_cast<unsigned char**>(In);
		unsigned char* End = *Cursor + Len;
		for (const auto& Header : UpgradeHeaders)
		{
			const std::string Name = Header.first + ":";
			if (lws_add_http_header_by_name(InWsi, reinterpret_cast<const unsigned char*>(Name.c_str()),
					reinterpret_cast<const unsigned char*>(Header.second.data()), static_cast<int>(Header.second.size()), Cursor, End))
			{
				return -1;
			}
		}
		return 0;
	}
	case LWS_CALLBACK_CLIENT_ESTABLISHED:
		bActivity = true;
		if (State == EState::Connecting)
		{
			State = EState::Open;
			Events.push_back(FEvent{FEvent::EKind::Connected, FString(), 0, false});
		}
		return 0;
	case LWS_CALLBACK_CLIENT_CONNECTION_ERROR:
		bActivity = true;
		Wsi = nullptr;
		if (IsConnecting())
		{
			QueueConnectionError(In ? FromUtf8(static_cast<const char*>(In), std::strlen(static_cast<const char*>(In))) : FString(TEXT("Connection failed")));
		}
		return 0;
	case LWS_CALLBACK_CLIENT_RECEIVE:
		bActivity = true;
		ReceiveFragment(InWsi, In, Len);
		return 0;
	case LWS_CALLBACK_CLIENT_WRITEABLE:
		bActivity = true;
		return WriteNext(InWsi);
	case LWS_CALLBACK_WS_PEER_INITIATED_CLOSE:
	{
		bActivity = true;
		const unsigned char* Bytes = static_cast<const unsigned char*>(In);
		bPeerClosed = true;
		PeerCloseCode = Len >= 2 ? (Bytes[0] << 8) | Bytes[1] : 1005;
		PeerCloseReason = Len > 2 ? FromUtf8(reinterpret_cast<const char*>(Bytes + 2), Len - 2) : FString();
		// The answer to this side's close frame: the closing handshake is complete.
		return State == EState::Closing && bCloseSent ? -1 : 0;
	}
	case LWS_CALLBACK_CLIENT_CLOSED:
		bActivity = true;
		Wsi = nullptr;
		if (State == EState::Closing)
		{
			// This side closed, as asked or because a message was too big; clean only when the
			// peer answered with its close frame.
			QueueClosed(LocalCloseCode, FromUtf8(LocalCloseReason.data(), LocalCloseReason.size()), bLocalClose && bPeerClosed);
		}
		else if (State == EState::Open)
		{
			QueueClosed(bPeerClosed ? PeerCloseCode : 1006, bPeerClosed ? PeerCloseReason : FString(), bPeerClosed);
		}
		return 0;
	case LWS_CALLBACK_CLOSED_CLIENT_HTTP:
	case LWS_CALLBACK_WSI_DESTROY:
		if (InWsi == Wsi)
		{
			Wsi = nullptr;
		}
		// Every end of a connection that never opened is a connection error.
		if (State == EState::Connecting)
		{
			bActivity = true;
			QueueConnectionError(TEXT("The connection ended before the websocket opened"));
		}
		return 0;
	default:
		return 0;
	}
}

void FLwsWebSocket::ReceiveFragment(lws* InWsi, const void* In, size_t Len)
{
	if (!bIncomingStarted)
	{
		Incoming.clear();
		bIncomingBinary = lws_frame_is_binary(InWsi) != 0;
		bIncomingStarted = true;
	}
	if (Incoming.size() + Len > MaxMessageBytes)
	{
		// Refuse it: close with "message too big" from the next write.
		Incoming.clear();
		bIncomingStarted = false;
		if (State == EState::Open)
		{
			State = EState::Closing;
			LocalCloseCode = 1009;
			LocalCloseReason.clear();
			CloseStartSeconds = FPlatformTime::Seconds();
			lws_callback_on_writable(InWsi);
		}
		return;
	}
	Incoming.append(static_cast<const char*>(In), Len);
	if (lws_is_final_fragment(InWsi) && lws_remaining_packet_payload(InWsi) == 0)
	{
		// Binary messages have no event of their own and are dropped.
		if (!bIncomingBinary && State == EState::Open)
		{
			Events.push_back(FEvent{FEvent::EKind::Message, FromUtf8(Incoming.data(), Incoming.size()), 0, false});
		}
		Incoming.clear();
		bIncomingStarted = false;
	}
}

int FLwsWebSocket::WriteNext(lws* InWsi)
{
	if (State == EState::Closing)
	{
		if (bCloseSent)
		{
			return 0;
		}
		// The peer's answer then arrives as its close frame, and the time limit runs until it does.
		std::vector<unsigned char> Frame(LWS_PRE + 2 + LocalCloseReason.size());
		Frame[LWS_PRE] = static_cast<unsigned char>((LocalCloseCode >> 8) & 0xff);
		Frame[LWS_PRE + 1] = static_cast<unsigned char>(LocalCloseCode & 0xff);
		std::memcpy(Frame.data() + LWS_PRE + 2, LocalCloseReason.data(), LocalCloseReason.size());
		const size_t FrameBytes = 2 + LocalCloseReason.size();
		bCloseSent = true;
		return lws_write(InWsi, Frame.data() + LWS_PRE, FrameBytes, WriteClose) < static_cast<int>(FrameBytes) ? -1 : 0;
	}
	if (State != EState::Open || Outgoing.empty())
	{
		return 0;
	}
	const std::string Message = MoveTemp(Outgoing.front());
	Outgoing.erase(Outgoing.begin());
	std::vector<unsigned char> Buffer(LWS_PRE + Message.size());
	std::memcpy(Buffer.data() + LWS_PRE, Message.data(), Message.size());
	if (lws_write(InWsi, Buffer.data() + LWS_PRE, Message.size(), LWS_WRITE_TEXT) < static_cast<int>(Message.size()))
	{
		return -1;
	}
	if (!Outgoing.empty())
	{
		lws_callback_on_writable(InWsi);
	}
	return 0;
}
