/*
 * Answers HTTP requests and websockets from one poll loop on its own thread, while test threads
 * script the replies and read what arrived. Start opens the listener and launches Run, which
 * accepts connections and services them; they report back through OnRequest and the OnSocket
 * methods. ScriptMutex guards routes, hooks and settings, RecordMutex the records, and
 * CommandMutex the queued work. The connection list has no lock, so other threads reach it through
 * RunOnLoop, which queues work and waits for its result. Callbacks are copied under a lock but
 * called after its release, so they can call back into the site.
 */
#include "StandInSite.h"

#include "TestCertificate.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <fstream>
#include <sstream>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

namespace
{
	constexpr size_t MaxConnections = 64;
	// Commands from test threads wait at most this long for the site's thread.
	constexpr std::chrono::milliseconds CommandTimeout{5000};

	bool PathMatches(const std::string& Pattern, const std::string& Path)
	{
		if (!Pattern.empty() && Pattern.back() == '*')
		{
			return Path.compare(0, Pattern.size() - 1, Pattern, 0, Pattern.size() - 1) == 0;
		}
		return Pattern == Path;
	}

	// GET /play/<name>: the site's own page files, by plain file name only.
	std::optional<SiteReply> PageFile(const SiteRequest& Request)
	{
		static const std::string Prefix = "/play/";
		const std::string Path = Request.Path();
		if (Request.Method != "GET" || Path.compare(0, Prefix.size(), Prefix) != 0)
		{
			return std::nullopt;
		}
		const std::string Name = Path.substr(Prefix.size());
		// The name may hold no slash and may not start with a dot, so neither a subdirectory nor
		// ".." can be named. A refused name ends like a missing file: the open fails and the
		// caller falls through to the 404.
		const bool bPlain = !Name.empty() && Name[0] != '.' && std::all_of(Name.begin(), Name.end(), [](char Char)
		{
			return (Char >= 'a' && Char <= 'z') || (Char >= 'A' && Char <= 'Z') || (Char >= '0' && Char <= '9') || Char == '.' || Char == '-' || Char == '_';
		});
		std::ifstream File(bPlain ? std::string(QIRN_SITE_PAGES_DIR) + "/" + Name : std::string(), std::ios::binary);
		if (!File)
		{
			return std::nullopt;
		}
		std::ostringstream Body;
		Body << File.rdbuf();
		// The size check comes first because the subtraction is unsigned and would wrap for names
		// shorter than five characters.
		const bool bHtml = Name.size() > 5 && Name.compare(Name.size() - 5, 5, ".html") == 0;
		SiteReply Reply;
		Reply.Body = Body.str();
		return Reply.WithHeader("Content-Type", bHtml ? "text/html; charset=utf-8" : "text/plain; charset=utf-8");
	}
}

StandInSite::StandInSite() = default;

StandInSite::~StandInSite()
{
	Stop();
}

const std::string& StandInSite::TrustedCertificatePem()
{
	return TestCertificate::Trusted().CertificatePem;
}

void StandInSite::SetConnectionSettings(const SiteConnection::FSettings& InSettings)
{
	const std::lock_guard Lock(ScriptMutex);
	Settings = InSettings;
}

uint16_t StandInSite::Start(ESiteTls TlsMode, uint16_t WantedPort, bool bIPv6)
{
	if (Loop.joinable())
	{
		return Port;
	}
	if (TlsMode != ESiteTls::Off)
	{
		// Fresh is filled only for Untrusted, with a new certificate at each start; Trusted serves
		// the shared one, and Fresh then stays empty. A failure here returns before any descriptor
		// is open.
		const TestCertificate Fresh = TlsMode == ESiteTls::Untrusted ? TestCertificate::Make() : TestCertificate();
		const TestCertificate& Served = TlsMode == ESiteTls::Untrusted ? Fresh : TestCertificate::Trusted();
		if (!Served.IsValid() || !Tls.Load(Served.CertificatePem, Served.PrivateKeyPem))
		{
			return 0;
		}
	}
	bTls = TlsMode != ESiteTls::Off;

	Listener = socket(bIPv6 ? AF_INET6 : AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
	WakeFd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
	const int Yes = 1;
	sockaddr_storage Address{};
	socklen_t Length = 0;
	if (bIPv6)
	{
		sockaddr_in6& Address6 = reinterpret_cast<sockaddr_in6&>(Address);
		Address6.sin6_family = AF_INET6;
		Address6.sin6_port = htons(WantedPort);
		Address6.sin6_addr = in6addr_loopback;
		Length = sizeof(sockaddr_in6);
	}
	else
	{
		sockaddr_in& Address4 = reinterpret_cast<sockaddr_in&>(Address);
		Address4.sin_family = AF_INET;
		Address4.sin_port = htons(WantedPort);
		Address4.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
		Length = sizeof(sockaddr_in);
	}
	const socklen_t BoundLength = Length;
	// The chain stops at the first failure, and the branch closes whichever of the two descriptors
	// did open. SO_REUSEADDR has to be set before bind, so that a fixed port can be taken again
	// while old connections linger in TIME_WAIT.
	if (Listener < 0 || WakeFd < 0
		|| setsockopt(Listener, SOL_SOCKET, SO_REUSEADDR, &Yes, sizeof(Yes)) != 0
		|| bind(Listener, reinterpret_cast<const sockaddr*>(&Address), BoundLength) != 0
		|| listen(Listener, 64) != 0
		|| getsockname(Listener, reinterpret_cast<sockaddr*>(&Address), &Length) != 0)
	{
		if (Listener >= 0)
		{
			close(Listener);
		}
		if (WakeFd >= 0)
		{
			close(WakeFd);
		}
		Listener = WakeFd = -1;
		return 0;
	}
	// getsockname has overwritten Address with what was really bound, so this is the kernel's
	// choice when WantedPort was 0.
	Port = ntohs(bIPv6 ? reinterpret_cast<const sockaddr_in6&>(Address).sin6_port : reinterpret_cast<const sockaddr_in&>(Address).sin_port);
	bListensOnIPv6 = bIPv6;
	{
		// The thread reads LoopSettings without a lock, so the copy is made before it starts and
		// stays untouched while it runs.
		const std::lock_guard Lock(ScriptMutex);
		LoopSettings = Settings;
	}
	bStopping = false;
	// Started last: the descriptors, TLS context, flags and settings that Run reads must all be in
	// place by now.
	Loop = std::thread([this] { Run(); });
	return Port;
}

void StandInSite::Stop()
{
	if (!Loop.joinable())
	{
		return;
	}
	{
		// RunOnLoop checks bStopping under the same mutex, so a command is either queued before
		// the flag is set, and answered by Run's last RunCommands, or refused.
		const std::lock_guard Lock(CommandMutex);
		bStopping = true;
	}
	Wake();
	Loop.join();
	// The loop polls both descriptors until it ends, so they may be closed only after the join.
	close(Listener);
	close(WakeFd);
	Listener = WakeFd = -1;
}

std::string StandInSite::Url() const
{
	return std::string(bTls ? "https" : "http") + (bListensOnIPv6 ? "://[::1]:" : "://127.0.0.1:") + std::to_string(Port);
}

void StandInSite::AddAccount(const std::string& Name, const std::string& Password)
{
	Accounts.AddAccount(Name, Password);
}

std::string StandInSite::IssueToken(const std::string& Name)
{
	return Accounts.IssueToken(Name);
}

void StandInSite::SetBuiltIn(bool bEnabled)
{
	bBuiltIn = bEnabled;
}

void StandInSite::Script(const std::string& Method, const std::string& Path, SiteReply Reply)
{
	const std::lock_guard Lock(ScriptMutex);
	// Replaces just the fixed reply. Queued replies and a handler on the same key stay and still
	// go first.
	Routes[{Method, Path}].Fixed = std::move(Reply);
}

void StandInSite::Enqueue(const std::string& Method, const std::string& Path, SiteReply Reply)
{
	const std::lock_guard Lock(ScriptMutex);
	Routes[{Method, Path}].Queue.push_back(std::move(Reply));
}

void StandInSite::Handle(const std::string& Method, const std::string& Path, FHandler Handler)
{
	const std::lock_guard Lock(ScriptMutex);
	Routes[{Method, Path}].Handler = std::move(Handler);
}

void StandInSite::ClearScripts()
{
	const std::lock_guard Lock(ScriptMutex);
	Routes.clear();
}

void StandInSite::SetAnswerObserver(FAnswerObserver Observer)
{
	const std::lock_guard Lock(ScriptMutex);
	AnswerObserver = std::move(Observer);
}

// Chooses the reply but records nothing. Scripted routes are searched under ScriptMutex; the
// handler, the account service and the page files run after it is released.
SiteReply StandInSite::Route(const SiteRequest& Request)
{
	FHandler Handler;
	{
		const std::lock_guard Lock(ScriptMutex);
		const std::string Path = Request.Path();
		// These pointers lead into Routes and hold only while the lock is held, which is why
		// replies and handlers leave this block by move or copy.
		std::vector<std::pair<const std::string*, FRoute*>> Matches;
		for (auto& [Key, Route] : Routes)
		{
			if (Key.first == Request.Method && PathMatches(Key.second, Path))
			{
				Matches.emplace_back(&Key.second, &Route);
			}
		}
		// Exact paths first, then longer prefixes before shorter ones.
		std::sort(Matches.begin(), Matches.end(), [](const auto& A, const auto& B)
		{
			const bool bExactA = A.first->empty() || A.first->back() != '*';
			const bool bExactB = B.first->empty() || B.first->back() != '*';
			return bExactA != bExactB ? bExactA : A.first->size() > B.first->size();
		});
		// A route with a drained queue, no handler and no fixed reply does not end the search; the
		// next, less specific match gets its turn.
		for (const auto& [Pattern, Route] : Matches)
		{
			if (!Route->Queue.empty())
			{
				SiteReply Next = std::move(Route->Queue.front());
				Route->Queue.pop_front();
				return Next;
			}
			if (Route->Handler)
			{
				// Copied so that it can run unlocked: a handler that calls Script or Enqueue would
				// otherwise lock ScriptMutex twice, and ClearScripts could destroy it in mid-call.
				Handler = Route->Handler;
				break;
			}
			if (Route->Fixed)
			{
				return *Route->Fixed;
			}
		}
	}
	if (Handler)
	{
		return Handler(Request);
	}
	if (bBuiltIn)
	{
		if (std::optional<SiteReply> Reply = Accounts.Answer(Request))
		{
			return std::move(*Reply);
		}
		if (std::optional<SiteReply> Page = PageFile(Request))
		{
			return std::move(*Page);
		}
	}
	return SiteReply::NotFound();
}

SiteReply StandInSite::OnRequest(const SiteRequest& Request)
{
	{
		const std::lock_guard Lock(RecordMutex);
		// Recorded before the reply is chosen, so a test woken by WaitForRequests may run before
		// the handler has been called or the reply sent.
		Received.push_back(Request);
	}
	RecordChanged.notify_all();
	SiteReply Reply = Route(Request);
	FAnswerObserver Observer;
	{
		const std::lock_guard Lock(ScriptMutex);
		Observer = AnswerObserver;
	}
	if (Observer)
	{
		Observer(Request, Reply);
	}
	return Reply;
}

void StandInSite::OnSocketOpened(uint64_t Connection)
{
	std::optional<SiteRequest> Upgrade;
	{
		const std::lock_guard Lock(RecordMutex);
		++SocketsOpened;
		++SocketsOpen;
		// Searched from the newest entry because one connection can carry several requests, and
		// the last one recorded is the upgrade.
		for (auto Each = Received.rbegin(); Each != Received.rend(); ++Each)
		{
			if (Each->Connection == Connection)
			{
				Upgrade = *Each;
				break;
			}
		}
	}
	RecordChanged.notify_all();
	FSocketHooks Hooks;
	{
		const std::lock_guard Lock(ScriptMutex);
		Hooks = SocketHooks;
	}
	if (Hooks.Opened && Upgrade)
	{
		Hooks.Opened(Connection, *Upgrade);
	}
}

void StandInSite::OnSocketMessage(uint64_t Connection, std::string Text)
{
	{
		const std::lock_guard Lock(RecordMutex);
		// Text is copied, not moved, as the hook below still needs it.
		Messages.push_back({Connection, Text});
	}
	RecordChanged.notify_all();
	FSocketHooks Hooks;
	{
		const std::lock_guard Lock(ScriptMutex);
		Hooks = SocketHooks;
	}
	if (Hooks.Text)
	{
		Hooks.Text(Connection, Text);
	}
}

void StandInSite::OnSocketEnded(uint64_t Connection, uint16_t Code, std::string Reason, bool bByClient)
{
	{
		const std::lock_guard Lock(RecordMutex);
		Ends.push_back({Connection, Code, std::move(Reason), bByClient});
		// The count is unsigned, so each end must follow an OnSocketOpened for the same socket; an
		// unpaired end would wrap it.
		--SocketsOpen;
	}
	RecordChanged.notify_all();
	FSocketHooks Hooks;
	{
		const std::lock_guard Lock(ScriptMutex);
		Hooks = SocketHooks;
	}
	if (Hooks.Ended)
	{
		Hooks.Ended(Connection);
	}
}

void StandInSite::SetSocketHooks(FSocketHooks Hooks)
{
	const std::lock_guard Lock(ScriptMutex);
	SocketHooks = std::move(Hooks);
}

size_t StandInSite::SendTextTo(uint64_t Connection, const std::string& Text)
{
	// Connection and Text are captured by value because RunOnLoop can time out and return while
	// the work is still waiting to run.
	return RunOnLoop([this, Connection, Text]
		{
			for (const std::unique_ptr<SiteConnection>& Each : Connections)
			{
				if (Each->GetId() == Connection && Each->IsSocketOpen())
				{
					Each->SendText(Text, 0);
					return size_t(1);
				}
			}
			return size_t(0);
		});
}

// The predicate is called with RecordMutex held, so it must read the records directly; calling
// Requests() or a similar getter inside it would lock the mutex again. It is checked before the
// first wait, so records already present return at once.
template<typename TPredicate>
bool StandInSite::WaitFor(FDuration Timeout, TPredicate Predicate) const
{
	std::unique_lock Lock(RecordMutex);
	return RecordChanged.wait_for(Lock, Timeout, Predicate);
}

std::vector<SiteRequest> StandInSite::Requests() const
{
	const std::lock_guard Lock(RecordMutex);
	return Received;
}

bool StandInSite::WaitForRequests(size_t Count, FDuration Timeout) const
{
	return WaitFor(Timeout, [&] { return Received.size() >= Count; });
}

size_t StandInSite::OpenSocketCount() const
{
	const std::lock_guard Lock(RecordMutex);
	return SocketsOpen;
}

bool StandInSite::WaitForSockets(size_t Count, FDuration Timeout) const
{
	return WaitFor(Timeout, [&] { return SocketsOpened >= Count; });
}

std::vector<SiteSocketMessage> StandInSite::SocketMessages() const
{
	const std::lock_guard Lock(RecordMutex);
	return Messages;
}

bool StandInSite::WaitForSocketMessages(size_t Count, FDuration Timeout) const
{
	return WaitFor(Timeout, [&] { return Messages.size() >= Count; });
}

std::vector<SiteSocketEnd> StandInSite::SocketEnds() const
{
	const std::lock_guard Lock(RecordMutex);
	return Ends;
}

bool StandInSite::WaitForSocketEnds(size_t Count, FDuration Timeout) const
{
	return WaitFor(Timeout, [&] { return Ends.size() >= Count; });
}

size_t StandInSite::SendText(const std::string& Text, size_t FragmentBytes)
{
	return RunOnLoop([this, Text, FragmentBytes]
	{
		size_t Reached = 0;
		// Runs on the site's thread, the one that changes the list, so no connection can come or
		// go during the walk.
		for (const std::unique_ptr<SiteConnection>& Each : Connections)
		{
			if (Each->IsSocketOpen())
			{
				Each->SendText(Text, FragmentBytes);
				++Reached;
			}
		}
		return Reached;
	});
}

size_t StandInSite::CloseSockets(uint16_t Code, const std::string& Reason)
{
	return RunOnLoop([this, Code, Reason]
	{
		size_t Reached = 0;
		const SiteConnection::FClock::time_point Now = SiteConnection::FClock::now();
		for (const std::unique_ptr<SiteConnection>& Each : Connections)
		{
			if (Each->IsSocketOpen())
			{
				Each->CloseSocket(Code, Reason, Now);
				++Reached;
			}
		}
		return Reached;
	});
}

size_t StandInSite::DropSockets()
{
	return RunOnLoop([this]
	{
		size_t Reached = 0;
		for (const std::unique_ptr<SiteConnection>& Each : Connections)
		{
			if (Each->IsSocketOpen())
			{
				Each->Drop();
				++Reached;
			}
		}
		return Reached;
	});
}

void StandInSite::Wake()
{
	const uint64_t One = 1;
	// The write adds to the eventfd's counter, so several wakes before a read merge into one. It
	// could be refused only with the counter full, and then the descriptor is readable anyway.
	const ssize_t Ignored = write(WakeFd, &One, sizeof(One));
	(void)Ignored;
}

size_t StandInSite::RunOnLoop(std::function<size_t()> Work)
{
	// A handler or hook is already on the site's thread. Queuing there would wait for a loop that
	// cannot go on until the handler returns.
	if (Loop.joinable() && std::this_thread::get_id() == Loop.get_id())
	{
		return Work();
	}
	std::unique_lock Lock(CommandMutex);
	// Checked under the lock so that nothing is queued after Stop has set the flag, when no one
	// might be left to answer it.
	if (!Loop.joinable() || bStopping)
	{
		return 0;
	}
	const uint64_t Ticket = NextTicket++;
	Commands.emplace_back(Ticket, std::move(Work));
	Wake();
	// Waiting releases CommandMutex, which lets RunCommands take the work and post the result. A 0
	// after the time-out means no answer came in time; the work may still run later.
	if (!CommandDone.wait_for(Lock, CommandTimeout, [&] { return Results.count(Ticket) != 0; }))
	{
		return 0;
	}
	const size_t Result = Results[Ticket];
	Results.erase(Ticket);
	return Result;
}

void StandInSite::RunCommands()
{
	std::vector<std::pair<uint64_t, std::function<size_t()>>> Taken;
	{
		const std::lock_guard Lock(CommandMutex);
		// The swap keeps the lock short: work then runs unlocked, and commands queued meanwhile
		// wait for the next round.
		Taken.swap(Commands);
	}
	std::vector<std::pair<uint64_t, size_t>> Done;
	for (auto& [Ticket, Work] : Taken)
	{
		// Once stopping, work is skipped but its ticket still gets a 0, so the waiting caller
		// returns at once instead of sitting out CommandTimeout.
		Done.emplace_back(Ticket, bStopping ? 0 : Work());
	}
	{
		const std::lock_guard Lock(CommandMutex);
		for (const auto& [Ticket, Result] : Done)
		{
			Results[Ticket] = Result;
		}
	}
	// All waiters are woken because each looks for its own ticket, and a single wake could reach
	// the wrong one.
	CommandDone.notify_all();
}

void StandInSite::AcceptAll(SiteConnection::FClock::time_point Now)
{
	for (;;)
	{
		const int Fd = accept4(Listener, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
		if (Fd < 0)
		{
			// These two errors concern one attempt, so accepting goes on. Any other, such as
			// EAGAIN on an empty backlog, ends the round.
			if (errno == EINTR || errno == ECONNABORTED)
			{
				continue;
			}
			return;
		}
		// Accepted and closed at once: left in the backlog, the surplus connection would keep the
		// listener readable and poll would return without pause.
		if (Connections.size() >= MaxConnections)
		{
			close(Fd);
			continue;
		}
		const int Yes = 1;
		// Turns off Nagle's algorithm, so small replies and frames go out without waiting for
		// earlier data to be acknowledged.
		setsockopt(Fd, IPPROTO_TCP, TCP_NODELAY, &Yes, sizeof(Yes));
		// The base is private, so the conversion has to happen here, inside the class; make_unique
		// could not do it from *this.
		SiteConnection::IHost& Host = *this;
		Connections.push_back(std::make_unique<SiteConnection>(NextConnection++, Fd, bTls ? Tls.Get() : nullptr, LoopSettings, Host, Now));
	}
}

void StandInSite::Run()
{
	using FClock = SiteConnection::FClock;
	std::vector<pollfd> Polled;
	while (!bStopping)
	{
		FClock::time_point Now = FClock::now();
		FClock::time_point Next = Now + std::chrono::seconds(1);
		Polled.assign({pollfd{WakeFd, POLLIN, 0}, pollfd{Listener, POLLIN, 0}});
		for (const std::unique_ptr<SiteConnection>& Each : Connections)
		{
			// A connection that waits for nothing is left out, so a reset peer's POLLHUP cannot spin the loop.
			const short Events = Each->PollEvents();
			// poll ignores a negative descriptor and reports no events for it. The entry is kept
			// so that Connections[i] always pairs with Polled[i + 2].
			Polled.push_back(pollfd{Events != 0 ? Each->GetFd() : -1, Events, 0});
			Next = std::min(Next, Each->NextDeadline());
		}
		// Rounded up, since 0.4 ms cut to 0 would make poll return at once, over and over, until
		// the deadline. The floor of zero matters because poll takes a negative time-out as
		// waiting forever.
		const auto Wait = std::chrono::ceil<std::chrono::milliseconds>(std::max(Next - Now, FClock::duration::zero()));
		if (poll(Polled.data(), Polled.size(), static_cast<int>(Wait.count())) < 0 && errno != EINTR)
		{
			break;
		}
		Now = FClock::now();
		// The counter is reset before RunCommands takes the queue. In the reverse order, a command
		// queued in between would lose its wake and wait for the next poll to end.
		if (Polled[0].revents != 0)
		{
			uint64_t Count = 0;
			const ssize_t Ignored = read(WakeFd, &Count, sizeof(Count));
			(void)Ignored;
		}
		RunCommands();
		// Connections polled this round come first in the list; those accepted below start unpolled.
		const size_t PolledConnections = Polled.size() - 2;
		if (Polled[1].revents != 0)
		{
			AcceptAll(Now);
		}
		for (size_t i = 0; i < Connections.size(); ++i)
		{
			// The index test comes first because connections accepted this round have no entry in
			// Polled; they are serviced once straight away.
			const bool bActive = i >= PolledConnections || Polled[i + 2].revents != 0;
			if (bActive || Now >= Connections[i]->NextDeadline())
			{
				Connections[i]->Service(Now);
			}
		}
		// Erased only after the loop, because removing one earlier would shift the rest away from
		// their poll entries.
		std::erase_if(Connections, [](const std::unique_ptr<SiteConnection>& Each) { return Each->IsDone(); });
	}
	Connections.clear();
	// Answers commands that arrived after the last round, so their callers do not wait for the
	// time-out.
	RunCommands();
}
