#include "StandInRoom.h"

#include <simdjson.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace
{
	constexpr StandInRoom::FDuration SnapshotPeriod{50};
	constexpr StandInRoom::FDuration RespawnDelay{2000};
	constexpr int FirstBotId = 100;
	constexpr int DeadBit = 8;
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

	// The fields of a client's "hit" the room acts on.
	struct FHit
	{
		std::string Kind;
		int64_t Id = 0;
		double Damage = 0.0;
		bool bHeadshot = false;
		std::string Weapon;
	};

	bool ParseHit(const std::string& Text, FHit& Out)
	{
		simdjson::dom::parser Parser;
		simdjson::dom::object Object;
		if (Parser.parse(Text).get(Object) != simdjson::SUCCESS)
		{
			return false;
		}
		std::string_view Kind;
		std::string_view Weapon;
		double Headshot = 0.0;
		if (Object["k"].get(Kind) != simdjson::SUCCESS || Object["id"].get(Out.Id) != simdjson::SUCCESS
			|| Object["dmg"].get(Out.Damage) != simdjson::SUCCESS)
		{
			return false;
		}
		Out.Kind = Kind;
		Out.bHeadshot = Object["hs"].get(Headshot) == simdjson::SUCCESS && Headshot != 0.0;
		Out.Weapon = Object["w"].get(Weapon) == simdjson::SUCCESS ? std::string(Weapon) : std::string();
		return true;
	}

	// The class object of a client's "class", as it came; "null" without one.
	std::string ClassOf(const std::string& Text)
	{
		simdjson::dom::parser Parser;
		simdjson::dom::object Object;
		simdjson::dom::object Class;
		if (Parser.parse(Text).get(Object) != simdjson::SUCCESS || Object["c"].get(Class) != simdjson::SUCCESS)
		{
			return "null";
		}
		return simdjson::minify(Class);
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
	Health[Options.PlayerId] = 100;
	for (int Bot = 0; Bot < Options.Bots; ++Bot)
	{
		Health[FirstBotId + Bot] = 100;
	}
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

std::vector<std::string> StandInRoom::ClientTexts(const std::string& Type) const
{
	const std::lock_guard Lock(Mutex);
	std::vector<std::string> Matching;
	for (size_t Index = 0; Index < Types.size(); ++Index)
	{
		if (Types[Index] == Type)
		{
			Matching.push_back(Texts[Index]);
		}
	}
	return Matching;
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

std::vector<std::string> StandInRoom::Record() const
{
	const std::lock_guard Lock(Mutex);
	return Events;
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
		if (Options.bTimeline && !bTimelineStarted && Options.Bots >= 2)
		{
			// Hurt, a kill by the player, a death of the player, another kill, then the end.
			bTimelineStarted = true;
			const int Me = Options.PlayerId;
			const FClock::time_point Now = FClock::now();
			const auto At = [Now](int Milliseconds) { return Now + FDuration(Milliseconds); };
			Steps.push_back({At(1000), FStep::EKind::Damage, Me, FirstBotId, 30});
			Steps.push_back({At(1800), FStep::EKind::Kill, FirstBotId, Me, 0});
			Steps.push_back({At(2600), FStep::EKind::Damage, Me, FirstBotId + 1, 45});
			Steps.push_back({At(3200), FStep::EKind::Damage, Me, FirstBotId + 1, 40});
			Steps.push_back({At(5600), FStep::EKind::Kill, FirstBotId + 1, Me, 0});
			Steps.push_back({At(6500), FStep::EKind::Over, 0, 0, 0});
		}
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
		Texts.push_back(Text);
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
			Health[Options.PlayerId] = 100;
			Replies.push_back(Spawn(Options.PlayerId, ClassOf(Text)));
		}
		else if (FHit Hit; Type == "hit" && ParseHit(Text, Hit) && Hit.Kind == "p" && Hit.Id != Options.PlayerId && Health.count(static_cast<int>(Hit.Id)))
		{
			const std::vector<std::string> Texts = Damage(static_cast<int>(Hit.Id), Options.PlayerId,
				static_cast<int>(std::floor(Hit.Damage + 0.5)), Hit.Weapon, Hit.bHeadshot);
			Replies.insert(Replies.end(), Texts.begin(), Texts.end());
		}
		else if (Type == "restart" && bOver)
		{
			bOver = false;
			Kills.clear();
			Deaths.clear();
			TeamScores[0] = TeamScores[1] = 0;
			for (auto& Entry : Health)
			{
				Entry.second = 100;
			}
			Events.push_back("restart");
			Replies.push_back("{\"t\":\"restart\",\"state\":\"live\",\"secs\":0}");
			Replies.push_back(Scores());
			Replies.push_back(Spawn(Options.PlayerId, "null"));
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

int StandInRoom::TeamOf(int Id) const
{
	return Id == Options.PlayerId ? 0 : 1;
}

std::string StandInRoom::Spawn(int Id, const std::string& Class) const
{
	std::string Text = "{\"t\":\"spawn\",\"id\":" + std::to_string(Id) + ",\"team\":" + std::to_string(TeamOf(Id));
	if (Class != "null")
	{
		Text += ",\"c\":" + Class;
	}
	return Text + ",\"p\":[0,0.2,0],\"yaw\":0}";
}

std::string StandInRoom::Scores() const
{
	std::string Text = "{\"t\":\"score\",\"s\":[";
	bool bFirst = true;
	for (const auto& [Id, Hp] : Health)
	{
		const auto KillsOf = Kills.find(Id);
		const auto DeathsOf = Deaths.find(Id);
		const int K = KillsOf == Kills.end() ? 0 : KillsOf->second;
		const int D = DeathsOf == Deaths.end() ? 0 : DeathsOf->second;
		Text += (bFirst ? "[" : ",[") + std::to_string(Id) + "," + std::to_string(K) + "," + std::to_string(D) + ",0," + std::to_string(K * 100) + ",0,0]";
		bFirst = false;
	}
	return Text + "],\"ts\":[" + std::to_string(TeamScores[0]) + "," + std::to_string(TeamScores[1]) + "]}";
}

std::vector<std::string> StandInRoom::Damage(int Target, int Source, int Amount, const std::string& Weapon, bool bHeadshot)
{
	std::vector<std::string> Texts;
	int& Hp = Health[Target];
	if (bOver || Hp <= 0 || Amount <= 0)
	{
		return Texts;
	}
	Hp = std::max(Hp - Amount, 0);
	Texts.push_back("{\"t\":\"dmg\",\"id\":" + std::to_string(Target) + ",\"hp\":" + std::to_string(Hp) + ",\"dir\":[1,0,0]}");
	if (Hp == 0)
	{
		const std::vector<std::string> Death = Kill(Source, Target, Weapon.empty() ? "warden" : Weapon, bHeadshot);
		Texts.insert(Texts.end(), Death.begin(), Death.end());
	}
	return Texts;
}

std::vector<std::string> StandInRoom::Kill(int Killer, int Victim, const std::string& Weapon, bool bHeadshot)
{
	Health[Victim] = 0;
	++Kills[Killer];
	++Deaths[Victim];
	if (TeamOf(Killer) != TeamOf(Victim))
	{
		++TeamScores[TeamOf(Killer)];
	}
	Events.push_back("kill " + std::to_string(Killer) + " " + std::to_string(Victim) + " " + Weapon);
	Steps.push_back({FClock::now() + RespawnDelay, FStep::EKind::Spawn, Victim, 0, 0});
	std::string Text = "{\"t\":\"kill\",\"killer\":" + std::to_string(Killer) + ",\"victim\":" + std::to_string(Victim)
		+ ",\"hs\":" + (bHeadshot ? "1" : "0") + ",\"w\":" + Quoted(Weapon);
	if (Victim == Options.PlayerId)
	{
		Text += ",\"rs\":2";
	}
	return {Text + "}", Scores()};
}

std::vector<std::string> StandInRoom::Apply(const FStep& Step)
{
	switch (Step.Kind)
	{
	case FStep::EKind::Damage:
		return Damage(Step.Target, Step.Source, Step.Amount, "warden", false);
	case FStep::EKind::Kill:
		return bOver || Health[Step.Target] <= 0 ? std::vector<std::string>() : Kill(Step.Source, Step.Target, "warden", false);
	case FStep::EKind::Spawn:
		if (bOver)
		{
			return {};
		}
		Health[Step.Target] = 100;
		return {Spawn(Step.Target, "null")};
	case FStep::EKind::Over:
	{
		bOver = true;
		const bool bWon = TeamScores[0] >= TeamScores[1];
		const std::string Score = std::to_string(TeamScores[0]) + "-" + std::to_string(TeamScores[1]);
		Events.push_back(std::string("over won ") + (bWon ? "1 " : "0 ") + Score);
		return {std::string("{\"t\":\"over\",\"won\":") + (bWon ? "1" : "0") + ",\"team\":" + (bWon ? "0" : "1") + ",\"ts\":["
			+ std::to_string(TeamScores[0]) + "," + std::to_string(TeamScores[1]) + "],\"time\":6.5}"};
	}
	}
	return {};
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
		Text += ",{\"id\":" + std::to_string(FirstBotId + Bot) + ",\"name\":\"Bot " + std::to_string(Bot + 1) + "\",\"platform\":\"web\",\"team\":1,\"alive\":1,\"bot\":1}";
	}
	return Text + "]}";
}

std::string StandInRoom::Snapshot() const
{
	const double Now = NowMs();
	char Row[160];
	const auto HealthOf = [this](int Id)
	{
		const auto Found = Health.find(Id);
		return Found == Health.end() ? 100 : Found->second;
	};
	std::snprintf(Row, sizeof(Row), "{\"t\":\"snap\",\"tm\":%.0f,\"p\":[[%d,0,0,0,0,0,0,%d,0,%d,0]", Now, Options.PlayerId,
		HealthOf(Options.PlayerId) > 0 ? 0 : DeadBit, HealthOf(Options.PlayerId));
	std::string Text = Row;
	for (int Bot = 0; Bot < Options.Bots; ++Bot)
	{
		// Each bot walks a circle of 5 m around its own corner of the room, once every 8 s.
		const double Angle = Now / 8000.0 * 2.0 * M_PI + Bot;
		const int Id = FirstBotId + Bot;
		std::snprintf(Row, sizeof(Row), ",[%d,0,%.3f,0,%.3f,%.3f,0,%d,0,%d,1]", Id, 10.0 * Bot + 5.0 * std::cos(Angle), 5.0 * std::sin(Angle),
			Angle + M_PI / 2.0, HealthOf(Id) > 0 ? 0 : DeadBit, HealthOf(Id));
		Text += Row;
	}
	return Text + "],\"e\":[],\"x\":[],\"f\":[]}";
}

void StandInRoom::Run()
{
	FClock::time_point NextSnapshot = FClock::now() + SnapshotPeriod;
	std::unique_lock Lock(Mutex);
	while (!bStopping)
	{
		FClock::time_point WakeAt = NextSnapshot;
		for (const auto& Each : Later)
		{
			WakeAt = std::min(WakeAt, Each.first);
		}
		for (const FStep& Step : Steps)
		{
			WakeAt = std::min(WakeAt, Step.At);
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
		std::vector<FStep> DueSteps;
		for (auto Each = Steps.begin(); Each != Steps.end();)
		{
			if (Each->At <= Now)
			{
				DueSteps.push_back(*Each);
				Each = Steps.erase(Each);
			}
			else
			{
				++Each;
			}
		}
		for (const FStep& Step : DueSteps)
		{
			const std::vector<std::string> Texts = Apply(Step);
			Due.insert(Due.end(), Texts.begin(), Texts.end());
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
