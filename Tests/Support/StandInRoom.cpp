#include "StandInRoom.h"

#include <simdjson.h>

#include <cmath>
#include <cstdio>

namespace
{
	constexpr StandInRoom::FDuration SnapshotPeriod{50};
	// The room's clock starts well away from the client's, as a real room's does.
	constexpr double ClockStartMs = 5000000.0;

	// The "t" of a client message; "?" when the text is no JSON object, "" without "t".
	std::string TypeOf(const std::string& Text)
	{
		simdjson::dom::parser Parser;
		simdjson::dom::object Object;
		if (Parser.parse(Text).get(Object) != simdjson::SUCCESS)
		{
			return "?";
		}
		std::string_view Type;
		return Object["t"].get(Type) == simdjson::SUCCESS ? std::string(Type) : std::string();
	}

	// The code of "/api/room/<code>/ws", as the client put it in the path.
	std::string RoomCode(const SiteRequest& Upgrade)
	{
		const std::string Path = Upgrade.Path();
		const std::string Prefix = "/api/room/";
		const size_t End = Path.rfind("/ws");
		return Path.rfind(Prefix, 0) == 0 && End != std::string::npos && End >= Prefix.size()
			? Path.substr(Prefix.size(), End - Prefix.size()) : std::string();
	}

	// A JSON string of plain text (the codes and names here need no more than quote escapes).
	std::string Quoted(const std::string& Text)
	{
		std::string Out = "\"";
		for (const char Char : Text)
		{
			if (Char == '"' || Char == '\\')
			{
				Out += '\\';
			}
			if (static_cast<unsigned char>(Char) >= 0x20)
			{
				Out += Char;
			}
		}
		return Out + "\"";
	}
}

StandInRoom::StandInRoom(StandInSite& InSite)
	: StandInRoom(InSite, FOptions())
{
}

StandInRoom::StandInRoom(StandInSite& InSite, FOptions InOptions)
	: Site(InSite)
	, Options(std::move(InOptions))
{
	StandInSite::FSocketHooks Hooks;
	Hooks.Opened = [this](uint64_t Connection, const SiteRequest& Upgrade) { OnOpened(Connection, Upgrade); };
	Hooks.Text = [this](uint64_t Connection, const std::string& Text) { OnText(Connection, Text); };
	Hooks.Ended = [this](uint64_t Connection) { OnEnded(Connection); };
	Site.SetSocketHooks(std::move(Hooks));
	Loop = std::thread([this] { Run(); });
}

StandInRoom::~StandInRoom()
{
	Site.SetSocketHooks({});
	// A call that runs on the site's thread returns only after any hook already running there.
	Site.SendTextTo(0, std::string());
	{
		const std::lock_guard Lock(Mutex);
		bStopping = true;
	}
	Wake.notify_all();
	Loop.join();
}

void StandInRoom::SendLater(std::string Text, FDuration After)
{
	{
		const std::lock_guard Lock(Mutex);
		Later.emplace_back(std::chrono::steady_clock::now() + After, std::move(Text));
	}
	Wake.notify_all();
}

void StandInRoom::AnswerWith(const std::string& Type, std::string Text)
{
	const std::lock_guard Lock(Mutex);
	Answers.emplace(Type, std::move(Text));
}

void StandInRoom::SetSilent(bool bInSilent)
{
	const std::lock_guard Lock(Mutex);
	bSilent = bInSilent;
}

std::vector<std::string> StandInRoom::ClientTypes() const
{
	const std::lock_guard Lock(Mutex);
	return Types;
}

std::vector<SiteRequest> StandInRoom::Upgrades() const
{
	const std::lock_guard Lock(Mutex);
	return Opened;
}

size_t StandInRoom::SnapshotsSent() const
{
	const std::lock_guard Lock(Mutex);
	return Snapshots;
}

double StandInRoom::NowMs() const
{
	return ClockStartMs + std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - Start).count();
}

void StandInRoom::OnOpened(uint64_t Connection, const SiteRequest& Upgrade)
{
	bool bSend = false;
	{
		const std::lock_guard Lock(Mutex);
		Open.insert(Connection);
		Opened.push_back(Upgrade);
		bSend = Options.bWelcome && !bSilent;
	}
	if (bSend)
	{
		Site.SendTextTo(Connection, Welcome(RoomCode(Upgrade)));
	}
}

void StandInRoom::OnText(uint64_t Connection, const std::string& Text)
{
	const std::string Type = TypeOf(Text);
	std::vector<std::string> Replies;
	{
		const std::lock_guard Lock(Mutex);
		Types.push_back(Type);
		if (bSilent)
		{
			return;
		}
		if (Type == "ping")
		{
			char Pong[64];
			std::snprintf(Pong, sizeof(Pong), "{\"t\":\"pong\",\"tm\":%.0f}", NowMs());
			Replies.emplace_back(Pong);
		}
		else if (Type == "class")
		{
			Replies.push_back("{\"t\":\"spawn\",\"id\":" + std::to_string(Options.PlayerId) + ",\"team\":0,\"p\":[0,0.2,0],\"yaw\":0}");
		}
		const auto [First, Last] = Answers.equal_range(Type);
		for (auto Each = First; Each != Last; ++Each)
		{
			Replies.push_back(Each->second);
		}
	}
	for (const std::string& Reply : Replies)
	{
		Site.SendTextTo(Connection, Reply);
	}
}

void StandInRoom::OnEnded(uint64_t Connection)
{
	const std::lock_guard Lock(Mutex);
	Open.erase(Connection);
}

void StandInRoom::SendAll(const std::string& Text)
{
	std::set<uint64_t> Targets;
	{
		const std::lock_guard Lock(Mutex);
		Targets = Open;
	}
	for (const uint64_t Connection : Targets)
	{
		Site.SendTextTo(Connection, Text);
	}
}

std::string StandInRoom::Welcome(const std::string& Code) const
{
	char Time[32];
	std::snprintf(Time, sizeof(Time), "%.0f", NowMs());
	const std::string Id = std::to_string(Options.PlayerId);
	std::string Text = "{\"t\":\"welcome\",\"id\":" + Id + ",\"mode\":" + Quoted(Options.Mode);
	if (!Options.Map.empty())
	{
		Text += ",\"map\":" + Quoted(Options.Map);
	}
	Text += ",\"host\":" + Id + ",\"code\":" + Quoted(Code) + ",\"team\":0,\"state\":\"live\",\"secs\":0,\"teams\":[0,0],\"tm\":" + Time
		+ ",\"players\":[{\"id\":" + Id + ",\"name\":\"you\",\"platform\":\"app\",\"team\":0,\"alive\":1}";
	for (int Bot = 0; Bot < Options.Bots; ++Bot)
	{
		Text += ",{\"id\":" + std::to_string(100 + Bot) + ",\"name\":\"Bot " + std::to_string(Bot + 1) + "\",\"platform\":\"web\",\"team\":1,\"alive\":1,\"bot\":1}";
	}
	return Text + "]}";
}

std::string StandInRoom::Snapshot() const
{
	const double Now = NowMs();
	char Row[160];
	std::snprintf(Row, sizeof(Row), "{\"t\":\"snap\",\"tm\":%.0f,\"p\":[[%d,0,0,0,0,0,0,0,0,100,0]", Now, Options.PlayerId);
	std::string Text = Row;
	for (int Bot = 0; Bot < Options.Bots; ++Bot)
	{
		// Each bot walks a circle of 5 m around its own corner of the room, once every 8 s.
		const double Angle = Now / 8000.0 * 2.0 * M_PI + Bot;
		std::snprintf(Row, sizeof(Row), ",[%d,0,%.3f,0,%.3f,%.3f,0,0,0,100,1]", 100 + Bot, 10.0 * Bot + 5.0 * std::cos(Angle),
			5.0 * std::sin(Angle), Angle + M_PI / 2.0);
		Text += Row;
	}
	return Text + "],\"e\":[],\"x\":[],\"f\":[]}";
}

void StandInRoom::Run()
{
	using FClock = std::chrono::steady_clock;
	FClock::time_point NextSnapshot = FClock::now() + SnapshotPeriod;
	std::unique_lock Lock(Mutex);
	while (!bStopping)
	{
		FClock::time_point WakeAt = NextSnapshot;
		for (const auto& Each : Later)
		{
			WakeAt = std::min(WakeAt, Each.first);
		}
		Wake.wait_until(Lock, WakeAt, [this] { return bStopping; });
		if (bStopping)
		{
			break;
		}
		const FClock::time_point Now = FClock::now();
		std::vector<std::string> Due;
		for (auto Each = Later.begin(); Each != Later.end();)
		{
			if (Each->first <= Now)
			{
				Due.push_back(std::move(Each->second));
				Each = Later.erase(Each);
			}
			else
			{
				++Each;
			}
		}
		bool bSnapshot = false;
		if (Now >= NextSnapshot)
		{
			NextSnapshot = Now + SnapshotPeriod;
			bSnapshot = Options.bSnapshots && !bSilent && !Open.empty();
			Snapshots += bSnapshot ? 1 : 0;
		}
		const bool bQuiet = bSilent;
		Lock.unlock();
		if (!bQuiet)
		{
			for (const std::string& Text : Due)
			{
				SendAll(Text);
			}
		}
		if (bSnapshot)
		{
			SendAll(Snapshot());
		}
		Lock.lock();
	}
}
