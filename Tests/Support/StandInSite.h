#pragma once

#include "SiteAccounts.h"
#include "SiteConnection.h"
#include "SiteExchange.h"
#include "TlsServerContext.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

enum class ESiteTls : uint8_t
{
	Off,        // plain HTTP and ws://
	Trusted,    // TLS with TestCertificate::Trusted(), the certificate client tests trust
	Untrusted,  // TLS with a fresh self-signed certificate nobody trusts
};

// A text message a websocket client sent (fragments joined).
struct SiteSocketMessage
{
	uint64_t Connection = 0;
	std::string Text;
};

// How a websocket ended: the client's close frame (bByClient), or the site's own close code
// (CloseSockets, or 1002/1003/1007/1009 for a faulty client), or 1006 when the TCP connection
// ended without a close frame (a vanished client, DropSockets, the site stopping).
struct SiteSocketEnd
{
	uint64_t Connection = 0;
	uint16_t Code = 0;
	std::string Reason;
	bool bByClient = false;
};

// The stand-in site for tests and the demo: one server on 127.0.0.1 that speaks the account
// service's JSON over HTTP/1.1 under /api/ and the room websocket under /api/room/<code>/ws on
// the same port, optionally over TLS. It runs its own thread; every method is thread-safe, and
// the destructor stops it (closing every connection and joining the thread).
//
// Each request is recorded, then answered by the first of:
//  1. a scripted route matching method and path (query ignored; a path ending in "*" matches
//     every path with that prefix; exact paths before prefixes, longer prefixes first). Within
//     a route: the next queued reply, else its handler, else its fixed reply;
//  2. the built-in account service (SiteAccounts), unless switched off;
//  3. the site's own page files for GET /play/<name> (Tests/Support/SitePages), unless the
//     built-in service is switched off;
//  4. SiteReply::NotFound(): 404 {"error":"not found"}.
// A reply with status 101 accepts a websocket upgrade (the built-in service gives it for
// GET /api/room/<code>/ws); scripting that path with another status refuses the upgrade.
// The answer observer, when set, then sees each request with the reply chosen for it.
// Handlers and the observer run on the site's thread; they may call any method but Start()
// and Stop().
class StandInSite : private SiteConnection::IHost
{
public:
	using FHandler = std::function<SiteReply(const SiteRequest&)>;
	using FAnswerObserver = std::function<void(const SiteRequest&, const SiteReply&)>;
	using FDuration = std::chrono::milliseconds;
	// What a room behind the site hears of its websockets, on the site's thread: Opened with the
	// upgrade request, Text with each whole text message, Ended when the socket has gone.
	struct FSocketHooks
	{
		std::function<void(uint64_t Connection, const SiteRequest& Upgrade)> Opened;
		std::function<void(uint64_t Connection, const std::string& Text)> Text;
		std::function<void(uint64_t Connection)> Ended;
	};

	StandInSite();
	~StandInSite() override;
	StandInSite(const StandInSite&) = delete;
	StandInSite& operator=(const StandInSite&) = delete;

	// Listens on 127.0.0.1, or ::1 with bIPv6 (Port 0: an ephemeral one), and starts the thread.
	// Returns the port, 0 when the socket or the TLS set-up fails. A running site answers its
	// current port.
	uint16_t Start(ESiteTls Tls = ESiteTls::Off, uint16_t Port = 0, bool bIPv6 = false);
	// Closes every connection and the listener, then joins the thread. Records stay readable.
	void Stop();

	uint16_t GetPort() const { return Port; }
	// "http://127.0.0.1:<port>" or "https://127.0.0.1:<port>" ("[::1]" on IPv6); the websocket
	// base follows from it.
	std::string Url() const;
	// PEM of the certificate that clients under test trust (served with ESiteTls::Trusted).
	static const std::string& TrustedCertificatePem();
	// Limits and time-outs of connections; takes effect at the next Start().
	void SetConnectionSettings(const SiteConnection::FSettings& Settings);

	// Built-in account service.
	void AddAccount(const std::string& Name, const std::string& Password);
	std::string IssueToken(const std::string& Name);
	void SetBuiltIn(bool bEnabled);

	// Scripts. Method is "GET", "POST", ...; Path e.g. "/api/me" or "/api/room/*".
	void Script(const std::string& Method, const std::string& Path, SiteReply Reply);
	void Enqueue(const std::string& Method, const std::string& Path, SiteReply Reply);
	void Handle(const std::string& Method, const std::string& Path, FHandler Handler);
	void ClearScripts();
	// Called with every request and its reply before the reply goes out; empty: none.
	void SetAnswerObserver(FAnswerObserver Observer);

	// What arrived, in order.
	std::vector<SiteRequest> Requests() const;
	// Waits until at least Count requests arrived; false after Timeout.
	bool WaitForRequests(size_t Count, FDuration Timeout = FDuration(5000)) const;

	// Websockets. The actions apply to every open socket and answer how many they reached.
	size_t OpenSocketCount() const;
	// Waits until at least Count websockets were opened in all.
	bool WaitForSockets(size_t Count, FDuration Timeout = FDuration(5000)) const;
	// Sends one text message; FragmentBytes > 0 splits it into frames of that many bytes.
	size_t SendText(const std::string& Text, size_t FragmentBytes = 0);
	size_t CloseSockets(uint16_t Code, const std::string& Reason);
	// Resets the TCP connections without a close frame (the client sees 1006).
	size_t DropSockets();
	// Sends to the one socket of that connection; 1 when it was open, else 0.
	size_t SendTextTo(uint64_t Connection, const std::string& Text);
	// Replaces the socket hooks; empty members hear nothing.
	void SetSocketHooks(FSocketHooks Hooks);
	std::vector<SiteSocketMessage> SocketMessages() const;
	bool WaitForSocketMessages(size_t Count, FDuration Timeout = FDuration(5000)) const;
	std::vector<SiteSocketEnd> SocketEnds() const;
	bool WaitForSocketEnds(size_t Count, FDuration Timeout = FDuration(5000)) const;

private:
	struct FRoute
	{
		std::deque<SiteReply> Queue;
		FHandler Handler;
		std::optional<SiteReply> Fixed;
	};

	SiteReply OnRequest(const SiteRequest& Request) override;
	void OnSocketOpened(uint64_t Connection) override;
	void OnSocketMessage(uint64_t Connection, std::string Text) override;
	void OnSocketEnded(uint64_t Connection, uint16_t Code, std::string Reason, bool bByClient) override;

	SiteReply Route(const SiteRequest& Request);
	void Run();
	void AcceptAll(SiteConnection::FClock::time_point Now);
	// Runs Work on the site's thread and answers its result (0 when the site is not running).
	size_t RunOnLoop(std::function<size_t()> Work);
	void RunCommands();
	void Wake();
	template<typename TPredicate>
	bool WaitFor(FDuration Timeout, TPredicate Predicate) const;

	// Owned by the site's thread while it runs.
	std::vector<std::unique_ptr<SiteConnection>> Connections;
	TlsServerContext Tls;
	uint64_t NextConnection = 1;

	int Listener = -1;
	int WakeFd = -1;
	uint16_t Port = 0;
	bool bTls = false;
	bool bListensOnIPv6 = false;
	std::thread Loop;
	std::atomic<bool> bStopping{false};
	SiteConnection::FSettings Settings;      // as set by the test
	SiteConnection::FSettings LoopSettings;  // copied at Start() for the thread

	SiteAccounts Accounts;
	std::atomic<bool> bBuiltIn{true};

	mutable std::mutex ScriptMutex;
	std::map<std::pair<std::string, std::string>, FRoute> Routes;
	FAnswerObserver AnswerObserver;
	FSocketHooks SocketHooks;

	mutable std::mutex RecordMutex;
	mutable std::condition_variable RecordChanged;
	std::vector<SiteRequest> Received;
	std::vector<SiteSocketMessage> Messages;
	std::vector<SiteSocketEnd> Ends;
	size_t SocketsOpened = 0;
	size_t SocketsOpen = 0;

	std::mutex CommandMutex;
	std::condition_variable CommandDone;
	std::vector<std::pair<uint64_t, std::function<size_t()>>> Commands;
	std::map<uint64_t, size_t> Results;
	uint64_t NextTicket = 1;
};
