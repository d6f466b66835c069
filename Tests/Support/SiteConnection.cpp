/*
 * Drives one client connection as a state machine that a poll loop steps. Service() pulls bytes
 * from the stream into In, lets the current state consume them, flushes what was queued, and
 * finally looks at a closed peer and at the deadline. Requests go from the parser to the host,
 * whose reply is sent at once or held until ReplyAt. A 101 reply switches the same buffer over to
 * websocket frames. Endings pass through EndSocket(), so the host hears of a websocket's end once,
 * and mostly through Linger(), which lets queued output leave before the connection counts as
 * done.
 */
#include "SiteConnection.h"

#include <algorithm>
#include <cctype>
#include <poll.h>

namespace
{
	// True when the comma-separated header value lists Token (ignoring case).
	bool ListsToken(std::string_view Value, std::string_view Token)
	{
		while (!Value.empty())
		{
			const size_t Comma = Value.find(',');
			std::string_view Item = Value.substr(0, Comma);
			while (!Item.empty() && (Item.front() == ' ' || Item.front() == '\t'))
			{
				Item.remove_prefix(1);
			}
			while (!Item.empty() && (Item.back() == ' ' || Item.back() == '\t'))
			{
				Item.remove_suffix(1);
			}
			if (EqualsIgnoreCase(Item, Token))
			{
				return true;
			}
			if (Comma == std::string_view::npos)
			{
				break;
			}
			Value.remove_prefix(Comma + 1);
		}
		return false;
	}

	// A Sec-WebSocket-Key: base64 of 16 bytes.
	bool IsWebSocketKey(std::string_view Key)
	{
		// 16 bytes encode to 22 significant characters plus "==", 24 in total.
		if (Key.size() != 24 || Key.substr(22) != "==")
		{
			return false;
		}
		return std::all_of(Key.begin(), Key.begin() + 22, [](char C)
		{
			return std::isalnum(static_cast<unsigned char>(C)) || C == '+' || C == '/';
		});
	}

	bool HasLineBreak(std::string_view Text)
	{
		return Text.find_first_of("\r\n") != std::string_view::npos;
	}

	// Leaves out a header whose name is empty or which contains a line break, since a CR or LF
	// inside it would start another header line or end the header block.
	void AppendHeader(std::string& Out, std::string_view Name, std::string_view Value)
	{
		if (Name.empty() || HasLineBreak(Name) || HasLineBreak(Value))
		{
			return;
		}
		Out.append(Name).append(": ").append(Value).append("\r\n");
	}

	// Text goes into the JSON unescaped, so it must hold no quotes, backslashes or control
	// characters.
	SiteReply ErrorReply(int Status, std::string_view Text)
	{
		return SiteReply::Json(Status, std::string(R"({"error":")").append(Text).append(R"("})"));
	}
}

// InHost is kept by reference and may be called from the destructor, so it must outlive the
// connection. Starting LastProgress at Now makes the stall timer cover a peer that connects and
// sends nothing.
SiteConnection::SiteConnection(uint64_t InId, int Fd, SSL_CTX* Tls, const FSettings& InSettings, IHost& InHost, FClock::time_point Now)
	: Id(InId)
	, Settings(InSettings)
	, Host(InHost)
	, Stream(Fd, Tls)
	, Parser(InSettings.Limits)
	, LastProgress(Now)
{
}

// An open websocket is still reported as ended (1006) when the connection is destroyed. In
// SocketClosing the report was already made by CloseSocket().
SiteConnection::~SiteConnection()
{
	if (State == EState::Socket)
	{
		EndSocket(1006, std::string(), false);
	}
}

short SiteConnection::PollEvents() const
{
	return State == EState::Done ? 0 : Stream.PollEvents();
}

SiteConnection::FClock::time_point SiteConnection::NextDeadline() const
{
	switch (State)
	{
	case EState::Reading:
		// The longer idle time applies only between requests: no partial request in In, handshake
		// complete, nothing left to send. With the defaults, half a request header gets 5 s and a
		// quiet kept-alive connection 15 s.
		return LastProgress + ((In.empty() && Stream.IsEstablished() && !Stream.HasPendingOutput())
			? Settings.IdleTimeout : Settings.StallTimeout);
	case EState::Waiting:
		return ReplyAt;
	case EState::Socket:
		// An open websocket may stay silent forever; it has a deadline only while the peer fails
		// to take pending output.
		return Stream.HasPendingOutput() ? LastProgress + Settings.StallTimeout : FClock::time_point::max();
	case EState::SocketClosing:
	case EState::Lingering:
		return CloseBy;
	case EState::Done:
		break;
	}
	return FClock::time_point::max();
}

void SiteConnection::Service(FClock::time_point Now)
{
	if (State == EState::Done)
	{
		return;
	}
	const EState Entered = State;
	const size_t Before = In.size();
	const bool bHadOutput = Stream.HasPendingOutput();
	// The 16 extra bytes leave room for a frame's header around a payload of the largest size: a
	// client frame's header takes at most 14 bytes (2, plus 8 of extended length, plus 4 of mask).
	const size_t ReadLimit = State == EState::Socket || State == EState::SocketClosing
		? Settings.MaxMessageBytes + 16
		: Settings.Limits.MaxHeaderBytes + Settings.Limits.MaxBodyBytes;
	if (!Stream.Service(In, ReadLimit))
	{
		Drop();
		return;
	}
	// Output counts as progress when it has drained completely; a partly sent reply does not renew
	// the stall timer.
	if (In.size() != Before || (bHadOutput && !Stream.HasPendingOutput()))
	{
		LastProgress = Now;
	}
	if (In.size() > 2 * ReadLimit)
	{
		// Bytes piling up unread (a flood while a reply is held back).
		Drop();
		return;
	}

	switch (State)
	{
	case EState::Reading:
		ReadRequests(Now);
		break;
	case EState::Waiting:
		if (Now >= ReplyAt)
		{
			const SiteRequest Request = std::move(HeldRequest);
			const SiteReply Reply = std::move(HeldReply);
			Act(Request, Reply, Now);
			// Requests that arrived during the wait already sit in In, and no new socket activity
			// would announce them, so they are read now.
			if (State == EState::Reading)
			{
				ReadRequests(Now);
			}
		}
		break;
	case EState::Socket:
	case EState::SocketClosing:
		ReadFrames(Now);
		break;
	case EState::Lingering:
	case EState::Done:
		break;
	}
	// A connection that entered as Socket has already had its frames read above; this is for one
	// that became a websocket during this call.
	if (Entered != EState::Socket && State == EState::Socket && !In.empty())
	{
		// Frames that came with the upgrade request.
		ReadFrames(Now);
	}

	if (State != EState::Done && !Stream.Flush())
	{
		Drop();
		return;
	}

	if (State == EState::Lingering)
	{
		// Input no longer matters while lingering, but it must still be taken off the socket so
		// that the peer's close is noticed.
		In.clear();
		if (Stream.PeerClosed() && !Stream.HasPendingOutput())
		{
			State = EState::Done;
		}
	}
	else if (State != EState::Done && State != EState::Waiting && Stream.PeerClosed())
	{
		// The peer is gone: whatever was asked of it is moot.
		if (State == EState::Socket)
		{
			EndSocket(1006, std::string(), false);
		}
		// Linger() tries to flush, so what is left afterwards decides whether the connection is
		// finished. Waiting is exempt from this branch: a client that closed its sending side
		// still gets its held reply, and Act() then closes the connection.
		Linger(Now);
		State = Stream.HasPendingOutput() ? EState::Lingering : EState::Done;
	}
	if (State != EState::Done && Now >= NextDeadline())
	{
		// An idle kept-alive connection ends with an ordinary close, while a stalled request,
		// handshake or websocket is reset. Lingering and SocketClosing simply run out of time.
		if (State == EState::Reading && In.empty() && Stream.IsEstablished() && !Stream.HasPendingOutput())
		{
			State = EState::Done;
		}
		else if (State == EState::Socket || State == EState::Reading)
		{
			Drop();
		}
		else
		{
			State = EState::Done;
		}
	}
}

// Answers pipelined requests in order. The loop stops as soon as a reply is delayed, closes the
// connection or upgrades it, because State then leaves Reading.
void SiteConnection::ReadRequests(FClock::time_point Now)
{
	while (State == EState::Reading && !In.empty())
	{
		HttpRequestParser::FResult Parsed = Parser.Parse(In);
		if (Parsed.State == HttpRequestParser::EState::NeedMore)
		{
			// The parser runs again from the start of In whenever more bytes come, so the flag
			// keeps the interim reply to one per request.
			if (Parsed.bExpectsContinue && !bContinueSent)
			{
				Stream.Send("HTTP/1.1 100 Continue\r\n\r\n");
				bContinueSent = true;
			}
			return;
		}
		if (Parsed.State == HttpRequestParser::EState::Invalid)
		{
			// After a malformed request the start of the next one can't be found, so the
			// connection closes after the error.
			Answer(ErrorReply(Parsed.ErrorStatus, HttpReasonPhrase(Parsed.ErrorStatus)), true, Now);
			return;
		}
		In.erase(0, Parsed.Consumed);
		bContinueSent = false;
		Parsed.Request.Connection = Id;
		SiteReply Reply = Host.OnRequest(Parsed.Request);
		if (Reply.Delay.count() > 0)
		{
			State = EState::Waiting;
			ReplyAt = Now + Reply.Delay;
			HeldRequest = std::move(Parsed.Request);
			HeldReply = std::move(Reply);
			return;
		}
		Act(Parsed.Request, Reply, Now);
	}
}

void SiteConnection::Act(const SiteRequest& Request, const SiteReply& Reply, FClock::time_point Now)
{
	State = EState::Reading;
	// Restarts the timers after a held reply. Without it, a reply delayed by 20 s would leave
	// LastProgress older than the 15 s idle time, and the connection would be closed right after
	// answering.
	LastProgress = Now;
	switch (Reply.Action)
	{
	case SiteReply::EAction::Drop:
		State = EState::Done;
		return;
	case SiteReply::EAction::Garbage:
		Stream.Send(Reply.Body);
		Linger(Now);
		return;
	case SiteReply::EAction::Answer:
		break;
	}
	if (Reply.Status == 101)
	{
		if (!Upgrade(Request, Reply))
		{
			Answer(ErrorReply(400, "expected a websocket upgrade"), true, Now);
		}
		return;
	}
	// Connections persist only for HTTP/1.1; any other version is closed after the reply, whatever
	// its Connection header says.
	const std::optional<std::string> ConnectionHeader = Request.Header("Connection");
	const bool bClose = Request.Version != "HTTP/1.1" || (ConnectionHeader && ListsToken(*ConnectionHeader, "close"))
		|| Stream.PeerClosed();
	Answer(Reply, bClose, Now);
}

void SiteConnection::Answer(const SiteReply& Reply, bool bClose, FClock::time_point Now)
{
	std::string Out = "HTTP/1.1 " + std::to_string(Reply.Status) + " ";
	Out.append(HttpReasonPhrase(Reply.Status)).append("\r\n");
	const bool bOwnType = std::any_of(Reply.Headers.begin(), Reply.Headers.end(),
		[](const SiteHeader& Each) { return EqualsIgnoreCase(Each.first, "Content-Type"); });
	if (!bOwnType)
	{
		AppendHeader(Out, "Content-Type", "application/json");
	}
	AppendHeader(Out, "Content-Length", std::to_string(Reply.Body.size()));
	if (bClose)
	{
		AppendHeader(Out, "Connection", "close");
	}
	for (const SiteHeader& Each : Reply.Headers)
	{
		AppendHeader(Out, Each.first, Each.second);
	}
	Out.append("\r\n").append(Reply.Body);
	Stream.Send(Out);
	if (bClose)
	{
		Linger(Now);
	}
}

// Sends nothing when the handshake is unacceptable and returns false, leaving Act() to answer 400.
// An absent version header also fails, since an empty optional differs from "13".
bool SiteConnection::Upgrade(const SiteRequest& Request, const SiteReply& Reply)
{
	const std::optional<std::string> UpgradeHeader = Request.Header("Upgrade");
	const std::optional<std::string> ConnectionHeader = Request.Header("Connection");
	const std::optional<std::string> Version = Request.Header("Sec-WebSocket-Version");
	const std::optional<std::string> Key = Request.Header("Sec-WebSocket-Key");
	if (Request.Method != "GET" || Request.Version != "HTTP/1.1" || !UpgradeHeader || !ListsToken(*UpgradeHeader, "websocket")
		|| !ConnectionHeader || !ListsToken(*ConnectionHeader, "upgrade") || Version != "13" || !Key || !IsWebSocketKey(*Key))
	{
		return false;
	}
	std::string Out = "HTTP/1.1 101 Switching Protocols\r\n";
	AppendHeader(Out, "Upgrade", "websocket");
	AppendHeader(Out, "Connection", "Upgrade");
	AppendHeader(Out, "Sec-WebSocket-Accept", WebSocketFrames::AcceptKey(*Key));
	for (const SiteHeader& Each : Reply.Headers)
	{
		AppendHeader(Out, Each.first, Each.second);
	}
	Out.append("\r\n");
	Stream.Send(Out);
	// The 101 reply is queued and State set before the host is told, so the host may call
	// SendText() from the callback: it is ignored in other states, and its frame must follow the
	// reply.
	State = EState::Socket;
	Host.OnSocketOpened(Id);
	return true;
}

void SiteConnection::ReadFrames(FClock::time_point Now)
{
	// Frames the client sent before seeing the site's close frame are still parsed in
	// SocketClosing, to reach its answering close behind them.
	while ((State == EState::Socket || State == EState::SocketClosing) && !In.empty())
	{
		WebSocketFrames::FParseResult Parsed = WebSocketFrames::ParseClientFrame(In, Settings.MaxMessageBytes);
		if (Parsed.State == WebSocketFrames::EParse::NeedMore)
		{
			return;
		}
		if (Parsed.State == WebSocketFrames::EParse::Invalid)
		{
			FailSocket(Parsed.CloseCode, Now);
			return;
		}
		In.erase(0, Parsed.Consumed);
		HandleFrame(Parsed.Frame, Now);
	}
}

void SiteConnection::HandleFrame(const WebSocketFrames::FFrame& Frame, FClock::time_point Now)
{
	using namespace WebSocketFrames;
	if (State == EState::SocketClosing)
	{
		// Only the client's answering close frame matters now.
		if (Frame.Opcode == Close)
		{
			Linger(Now);
		}
		return;
	}
	switch (Frame.Opcode)
	{
	case Text:
	case Continuation:
		// Rejects both wrong orders: a new Text frame inside an unfinished message (true == true)
		// and a Continuation with no message begun (false == false).
		if ((Frame.Opcode == Text) == bInMessage)
		{
			FailSocket(CloseProtocolError, Now);
			return;
		}
		// Bounds the sum of the fragments: with the default limit of 1048576, fragments of 700000
		// and 400000 bytes are refused at the second.
		if (Message.size() + Frame.Payload.size() > Settings.MaxMessageBytes)
		{
			FailSocket(CloseTooBig, Now);
			return;
		}
		Message += Frame.Payload;
		bInMessage = !Frame.bFinal;
		if (Frame.bFinal)
		{
			// Checked on the whole message, because a character may be split between two
			// fragments.
			if (!IsValidUtf8(Message))
			{
				FailSocket(CloseInvalidText, Now);
				return;
			}
			Host.OnSocketMessage(Id, std::move(Message));
			Message.clear();
		}
		return;
	case Binary:
		FailSocket(CloseUnsupportedData, Now);
		return;
	case Ping:
		// Control frames may come between fragments, so Message and bInMessage stay untouched
		// here.
		Stream.Send(Encode(Pong, Frame.Payload));
		return;
	case Pong:
		return;
	case Close:
	{
		// A close payload is empty or starts with a two-byte code; one byte is half a code.
		if (Frame.Payload.size() == 1)
		{
			FailSocket(CloseProtocolError, Now);
			return;
		}
		// The code is in network byte order: bytes 0x03 0xE8 give 3 * 256 + 232 = 1000.
		const uint16_t Code = Frame.Payload.empty() ? CloseNoStatus
			: static_cast<uint16_t>((static_cast<unsigned char>(Frame.Payload[0]) << 8) | static_cast<unsigned char>(Frame.Payload[1]));
		std::string Reason = Frame.Payload.size() > 2 ? Frame.Payload.substr(2) : std::string();
		if (!Frame.Payload.empty() && !IsSendableCloseCode(Code))
		{
			FailSocket(CloseProtocolError, Now);
			return;
		}
		if (!IsValidUtf8(Reason))
		{
			FailSocket(CloseInvalidText, Now);
			return;
		}
		EndSocket(Code, std::move(Reason), true);
		// State stays Socket here; bSocketEnded keeps a later disconnect from being reported as a
		// second end.
		if (!Settings.bAnswerCloseFrames)
		{
			return;
		}
		Stream.Send(Code == CloseNoStatus ? Encode(Close, std::string_view()) : EncodeClose(Code, std::string_view()));
		Linger(Now);
		return;
	}
	default:
		FailSocket(CloseProtocolError, Now);
		return;
	}
}

// The close frame has to be queued before Linger(), as the stream ignores anything sent after
// FinishSending().
void SiteConnection::FailSocket(uint16_t Code, FClock::time_point Now)
{
	EndSocket(Code, std::string(), false);
	Stream.Send(WebSocketFrames::EncodeClose(Code, std::string_view()));
	Linger(Now);
}

// Half-closes and keeps draining instead of closing at once, since closing a TCP socket with
// unread input can reset it and lose the reply on its way. CloseBy limits how long the peer may
// take.
void SiteConnection::Linger(FClock::time_point Now)
{
	Stream.FinishSending();
	State = EState::Lingering;
	CloseBy = Now + Settings.CloseTimeout;
}

// The first report wins, so callers needn't check whether the end was already reported.
void SiteConnection::EndSocket(uint16_t Code, std::string Reason, bool bByClient)
{
	if (bSocketEnded)
	{
		return;
	}
	bSocketEnded = true;
	Host.OnSocketEnded(Id, Code, std::move(Reason), bByClient);
}

void SiteConnection::SendText(std::string_view Text, size_t FragmentBytes)
{
	if (State != EState::Socket)
	{
		return;
	}
	using namespace WebSocketFrames;
	if (FragmentBytes == 0 || Text.size() <= FragmentBytes)
	{
		Stream.Send(Encode(WebSocketFrames::Text, Text));
	}
	else
	{
		// Cuts by bytes, so a character may span frames. 10 bytes with FragmentBytes 4 go out as
		// Text at offset 0, Continuation at 4 and the final Continuation at 8 (8 + 4 >= 10).
		for (size_t Offset = 0; Offset < Text.size(); Offset += FragmentBytes)
		{
			const bool bLast = Offset + FragmentBytes >= Text.size();
			Stream.Send(Encode(Offset == 0 ? WebSocketFrames::Text : Continuation, Text.substr(Offset, FragmentBytes), bLast));
		}
	}
	Stream.Flush();
}

// Reports the end immediately, without awaiting the client's answer. The sending side stays open
// until that answer arrives or CloseBy passes.
void SiteConnection::CloseSocket(uint16_t Code, std::string_view Reason, FClock::time_point Now)
{
	if (State != EState::Socket)
	{
		return;
	}
	EndSocket(Code, std::string(Reason), false);
	Stream.Send(WebSocketFrames::EncodeClose(Code, Reason));
	Stream.Flush();
	State = EState::SocketClosing;
	CloseBy = Now + Settings.CloseTimeout;
}

void SiteConnection::Drop()
{
	if (State == EState::Socket || State == EState::SocketClosing)
	{
		// Has no effect in SocketClosing, where CloseSocket() has already reported the end.
		EndSocket(1006, std::string(), false);
	}
	Stream.Abort();
	State = EState::Done;
}
