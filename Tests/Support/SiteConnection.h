#pragma once

#include "HttpRequestParser.h"
#include "SiteExchange.h"
#include "SiteStream.h"
#include "WebSocketFrames.h"

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

// One client connection of the stand-in site: HTTP/1.1 requests with keep-alive, each answered
// as the host decides, and after an accepted upgrade the websocket's frames. Runs on the
// site's thread only.
class SiteConnection
{
public:
	using FClock = std::chrono::steady_clock;

	struct FSettings
	{
		HttpRequestParser::FLimits Limits;
		// A peer that starts a request (or the TLS handshake) and stalls this long is cut off.
		std::chrono::milliseconds StallTimeout{5000};
		// A kept-alive connection without a request for this long is closed.
		std::chrono::milliseconds IdleTimeout{15000};
		// Time given to the peer to finish a closing handshake.
		std::chrono::milliseconds CloseTimeout{2000};
		size_t MaxMessageBytes = 1024 * 1024;
		// Answer a client's close frame with the site's own; false: record it and keep the
		// connection open, as a peer that never finishes the closing handshake.
		bool bAnswerCloseFrames = true;
	};

	// What the connection reports to the site.
	class IHost
	{
	public:
		virtual ~IHost() = default;
		// A whole request arrived; answers how to reply (status 101 accepts a websocket upgrade).
		virtual SiteReply OnRequest(const SiteRequest& Request) = 0;
		virtual void OnSocketOpened(uint64_t Connection) = 0;
		virtual void OnSocketMessage(uint64_t Connection, std::string Text) = 0;
		// Once per websocket: the client's close frame (bByClient), or how the site ended it
		// (its close code, a protocol-error code, or 1006 when the connection just ended).
		virtual void OnSocketEnded(uint64_t Connection, uint16_t Code, std::string Reason, bool bByClient) = 0;
	};

	SiteConnection(uint64_t InId, int Fd, SSL_CTX* Tls, const FSettings& InSettings, IHost& InHost, FClock::time_point Now);
	~SiteConnection();
	SiteConnection(const SiteConnection&) = delete;
	SiteConnection& operator=(const SiteConnection&) = delete;

	// Does the I/O the socket allows and acts on due time-outs and delayed replies.
	void Service(FClock::time_point Now);

	uint64_t GetId() const { return Id; }
	int GetFd() const { return Stream.GetFd(); }
	short PollEvents() const;
	bool IsDone() const { return State == EState::Done; }
	bool IsSocketOpen() const { return State == EState::Socket; }
	// When Service() must run again without socket activity.
	FClock::time_point NextDeadline() const;

	// Websocket actions; ignored unless the socket is open.
	void SendText(std::string_view Text, size_t FragmentBytes);
	void CloseSocket(uint16_t Code, std::string_view Reason, FClock::time_point Now);
	// Resets the TCP connection without a closing handshake.
	void Drop();

private:
	enum class EState : uint8_t
	{
		Reading,         // waiting for (the rest of) a request
		Waiting,         // a reply is held back until ReplyAt
		Socket,          // websocket open
		SocketClosing,   // the site sent its close frame; waiting for the client's
		Lingering,       // sending side finished; draining until the peer closes
		Done,
	};

	void ReadRequests(FClock::time_point Now);
	void Act(const SiteRequest& Request, const SiteReply& Reply, FClock::time_point Now);
	void Answer(const SiteReply& Reply, bool bClose, FClock::time_point Now);
	bool Upgrade(const SiteRequest& Request, const SiteReply& Reply);
	void ReadFrames(FClock::time_point Now);
	void HandleFrame(const WebSocketFrames::FFrame& Frame, FClock::time_point Now);
	void FailSocket(uint16_t Code, FClock::time_point Now);
	void Linger(FClock::time_point Now);
	void EndSocket(uint16_t Code, std::string Reason, bool bByClient);

	uint64_t Id;
	FSettings Settings;
	IHost& Host;
	SiteStream Stream;
	HttpRequestParser Parser;
	EState State = EState::Reading;
	std::string In;
	FClock::time_point LastProgress;
	FClock::time_point ReplyAt;
	FClock::time_point CloseBy;
	SiteRequest HeldRequest;
	SiteReply HeldReply;
	std::string Message;      // text of a fragmented message so far
	bool bInMessage = false;
	bool bSocketEnded = false;
	bool bContinueSent = false;  // "100 Continue" went out for the request being read
};
