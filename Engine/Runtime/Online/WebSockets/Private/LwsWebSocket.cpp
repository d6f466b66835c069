#include "LwsWebSocket.h"

#include "WebSocketUrl.h"

#include <algorithm>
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

FLwsWebSocket::FLwsWebSocket(const FString& InUrl, const FString& InProtocol, const TMap<FString, FString>& InUpgradeHeaders, const std::string& InCACertificatePem)
	: Url(InUrl)
	, Protocol(ToUtf8(InProtocol))
	, CACertificatePem(InCACertificatePem)
{
	for (const auto& Header : InUpgradeHeaders)
	{
		UpgradeHeaders.emplace_back(ToUtf8(Header.Key), ToUtf8(Header.Value));
	}
}

FLwsWebSocket::~FLwsWebSocket()
{
	bDestroying = true;
	DestroyContext();
}

void FLwsWebSocket::Connect()
{
	if (State != EState::Idle && State != EState::Closed)
	{
		return;
	}
	DestroyContext();
	Outgoing.clear();
	Incoming.clear();
	bIncomingStarted = false;
	bLocalClose = false;
	bPeerClosed = false;
	State = EState::Connecting;

	FWebSocketUrl Address;
	if (!FWebSocketUrl::Parse(ToUtf8(Url), Address))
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
	if (!OpenContext())
	{
		QueueConnectionError(TEXT("Could not set up the websocket connection"));
		return;
	}

	lws_client_connect_info Info;
	std::memset(&Info, 0, sizeof(Info));
	Info.context = Context;
	Info.address = Address.Host.c_str();
	Info.port = Address.Port;
	Info.path = Address.Path.c_str();
	Info.host = Address.HostHeader.c_str();
	Info.protocol = Protocol.empty() ? nullptr : Protocol.c_str();
	Info.local_protocol_name = LocalProtocolName;
	Info.ietf_version_or_minus_one = -1;
	Info.ssl_connection = Address.bSecure ? LCCSCF_USE_SSL : 0;
	Info.alpn = "http/1.1";
	Info.pwsi = &Wsi;
	// A failure found at once is reported through the connection-error callback, queued.
	if (!lws_client_connect_via_info(&Info) && State == EState::Connecting)
	{
		QueueConnectionError(TEXT("Could not connect"));
	}
}

void FLwsWebSocket::Close(int32 Code, const FString& Reason)
{
	if (State == EState::Connecting)
	{
		// Nothing was opened yet: abort, and report nothing more.
		State = EState::Closed;
		bDestroying = true;
		DestroyContext();
		bDestroying = false;
		Events.clear();
		return;
	}
	if (State != EState::Open)
	{
		return;
	}
	State = EState::Closing;
	bLocalClose = true;
	LocalCloseCode = SendableCloseCode(Code);
	LocalCloseReason = ToUtf8(Reason);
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

bool FLwsWebSocket::OpenContext()
{
	static const lws_protocols Protocols[] = {
		{LocalProtocolName, &FLwsWebSocket::ServiceCallback, 0, 0, 0, nullptr, 0},
		{nullptr, nullptr, 0, 0, 0, nullptr, 0},
	};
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
	if (!CACertificatePem.empty())
	{
		Info.client_ssl_ca_mem = CACertificatePem.data();
		Info.client_ssl_ca_mem_len = static_cast<unsigned int>(CACertificatePem.size());
	}
	Context = lws_create_context(&Info);
	return Context != nullptr;
}

void FLwsWebSocket::DestroyContext()
{
	if (Context)
	{
		lws_context* Destroyed = Context;
		Context = nullptr;
		lws_context_destroy(Destroyed);
	}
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
	return Socket->HandleCallback(InWsi, Reason, In, Len);
}

int FLwsWebSocket::HandleCallback(lws* InWsi, lws_callback_reasons Reason, void* In, size_t Len)
{
	switch (Reason)
	{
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
		if (State == EState::Connecting)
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
		return 0;
	}
	case LWS_CALLBACK_CLIENT_CLOSED:
		bActivity = true;
		Wsi = nullptr;
		if (State == EState::Closing)
		{
			// This side closed: as asked, or because a message was too big.
			QueueClosed(LocalCloseCode, FromUtf8(LocalCloseReason.data(), LocalCloseReason.size()), bLocalClose);
		}
		else if (State == EState::Open)
		{
			QueueClosed(bPeerClosed ? PeerCloseCode : 1006, bPeerClosed ? PeerCloseReason : FString(), bPeerClosed);
		}
		return 0;
	case LWS_CALLBACK_WSI_DESTROY:
		if (InWsi == Wsi)
		{
			Wsi = nullptr;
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
		lws_close_reason(InWsi, static_cast<lws_close_status>(LocalCloseCode), reinterpret_cast<unsigned char*>(LocalCloseReason.data()), LocalCloseReason.size());
		return -1;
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
