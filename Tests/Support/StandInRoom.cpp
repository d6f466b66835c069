/*
 * Plays the server's end of a match over the site's sockets, keeping health, scores, phase and the
 * received messages under one mutex. Two threads drive it: the site calls the hooks set in the
 * constructor, and Run wakes for snapshots, delayed texts and timed steps. Timeline text goes
 * through ReadTimeline into Steps, ApplyDue takes out what is due, and Kill puts the victim's
 * respawn back into that list. State changes return JSON texts instead of sending them, so that
 * the mutex is released before the site is called.
 */
#include "StandInRoom.h"

#include <simdjson.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace
{
	constexpr StandInRoom::FDuration SnapshotPeriod{50};
	// Used for kills that come from damage and for kill steps that give no respawn seconds.
	constexpr StandInRoom::FDuration RespawnDelay{2000};
	// Bot ids count up from here: two bots are 100 and 101, the ids the short match names.
	constexpr int FirstBotId = 100;
	// A mask, not a bit index: it is tested with & on the client's flags and written whole into
	// snapshot rows.
	constexpr int DeadBit = 8;
	// The room's clock starts well away from the client's, as a real room's does.
	constexpr double ClockStartMs = 5000000.0;
	// A timeline runs ten minutes at most.
	constexpr long LongestTimelineMs = 600000;
	// Where a shot leaves a player and where it aims at one, above the feet (metres).
	constexpr double EyeHeight = 1.6;
	// Lower than the eyes, so a shot between players on level ground drops by 0.3 m.
	constexpr double ChestHeight = 1.3;

	// The short match: hurt, a kill by the player, a death of the player, another kill, the end.
	constexpr const char* ShortMatch =
		"1000 damage 1 100 30\n"
		"1800 kill 1 100\n"
		"2600 damage 1 101 45\n"
		"3200 damage 1 101 40\n"
		"5600 kill 1 101\n"
		"6500 over\n";

	// A whole number of Text within [Low, High].
	bool ReadNumber(const std::string& Text, long Low, long High, int& Out)
	{
		// strtol turns an empty text into 0 with End at the terminator, which would pass the check
		// below as a valid 0.
		if (Text.empty())
		{
			return false;
		}
		// strtol sets errno on overflow but does not clear it on success, so an old error would
		// otherwise reject a good number.
		errno = 0;
		char* End = nullptr;
		const long Value = std::strtol(Text.c_str(), &End, 10);
		// End must reach the terminator, so "12ms" fails. Out stays untouched on failure.
		if (errno != 0 || *End != '\0' || Value < Low || Value > High)
		{
			return false;
		}
		// The cast loses nothing, because the callers' limits all fit an int.
		Out = static_cast<int>(Value);
		return true;
	}

	// A number to a tenth, as JSON and the records show it.
	std::string Tenths(double Value)
	{
		char Text[32];
		std::snprintf(Text, sizeof(Text), "%.1f", Value);
		return Text;
	}

	// The "t" of a client message; "?" when the text is no JSON object, "" without "t".
	std::string TypeOf(const std::string& Text)
	{
		// The parser owns the memory that Object and Type point into, so the result has to be
		// copied into a string before it goes out of scope.
		simdjson::dom::parser Parser;
		simdjson::dom::object Object;
		if (Parser.parse(Text).get(Object) != simdjson::SUCCESS)
		{
			return "?";
		}
		std::string_view Type;
		// A "t" that is not a string gives "" too.
		return Object["t"].get(Type) == simdjson::SUCCESS ? std::string(Type) : std::string();
	}

	// The code of "/api/room/<code>/ws", as the client put it in the path.
	std::string RoomCode(const SiteRequest& Upgrade)
	{
		const std::string Path = Upgrade.Path();
		const std::string Prefix = "/api/room/";
		const size_t End = Path.rfind("/ws");
		// For "/api/room/ABCD/ws" the prefix takes 10 characters and End is 14, which leaves
		// "ABCD". In "/api/room/ws" the suffix starts at 9, inside the prefix, and the size test
		// keeps the subtraction from wrapping round.
		return Path.rfind(Prefix, 0) == 0 && End != std::string::npos && End >= Prefix.size()
			? Path.substr(Prefix.size(), End - Prefix.size()) : std::string();
	}

	// The fields of a client's "hit" the room acts on.
	struct FHit
	{
		std::string Kind;
		int64_t Id = 0;
		// May carry a fraction; OnText rounds it to the nearest whole number.
		double Damage = 0.0;
		bool bHeadshot = false;
		std::string Weapon;
	};

	// Needs "k", "id" and "dmg"; the other two fields are optional. Out can be partly filled when
	// this returns false, so use it only after true.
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
		// The flag is read as a number: 1 is a headshot, while a JSON true is not a number and
		// counts as none.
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
		// The class is passed on as JSON text that Spawn splices in unchanged. "null" is the mark
		// on which Spawn leaves the key out.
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
			// JSON allows no raw control characters in a string, so they are dropped. The cast
			// keeps UTF-8 bytes, which would compare as negative where char is signed.
			if (static_cast<unsigned char>(Char) >= 0x20)
			{
				Out += Char;
			}
		}
		return Out + "\"";
	}
}

// Uses the reader that playing uses, so both accept the same texts. The steps are thrown away, and
// the start time given here does not matter.
std::string StandInRoom::ParseTimeline(const std::string& Text)
{
	std::vector<FStep> Parsed;
	std::string Error;
	ReadTimeline(Text, FClock::time_point(), Parsed, Error);
	return Error;
}

// Appends to Out line by line, so after a fault Out still holds the steps before it. Out must come
// in empty, since the "no steps" test looks at it. Lines need not be in time order.
bool StandInRoom::ReadTimeline(const std::string& Text, FClock::time_point Start, std::vector<FStep>& Out, std::string& Error)
{
	std::istringstream Lines(Text);
	std::string Line;
	int Number = 0;
	while (std::getline(Lines, Line))
	{
		++Number;
		// Without a '#', find gives npos and the whole line stays. A line with nothing but a
		// comment becomes empty and is skipped, yet still counts in the line numbers.
		Line = Line.substr(0, Line.find('#'));
		std::istringstream Words(Line);
		std::vector<std::string> Args;
		for (std::string Word; Words >> Word;)
		{
			Args.push_back(Word);
		}
		if (Args.empty())
		{
			continue;
		}
		// Gives back false so that a fault can be stored and returned in one statement.
		const auto Fault = [&](const std::string& What)
		{
			Error = "line " + std::to_string(Number) + ": " + What;
			return false;
		};
		int Ms = 0;
		if (!ReadNumber(Args[0], 0, LongestTimelineMs, Ms))
		{
			return Fault("the time \"" + Args[0] + "\" is no whole number of milliseconds from 0 to 600000");
		}
		if (Args.size() < 2)
		{
			return Fault("no step");
		}
		FStep Step;
		Step.At = Start + FDuration(Ms);
		const std::string& Kind = Args[1];
		const size_t Count = Args.size() - 2;
		// Index counts the values after the time and the step name, so 0 is Args[2]. It does no
		// bounds check: the conditions below test Count first and rely on short-circuiting.
		const auto Id = [&](size_t Index, int& Value) { return ReadNumber(Args[Index + 2], 1, INT_MAX, Value); };
		if (Kind == "state")
		{
			Step.Kind = FStep::EKind::State;
			// A wrong number of values leaves the name empty, which also stops the next test
			// before it reads a missing Args[3].
			Step.Name = Count == 2 ? Args[2] : std::string();
			if (Step.Name.empty() || !ReadNumber(Args[3], 0, 3600, Step.Amount))
			{
				return Fault("state takes a phase and its seconds (0 to 3600)");
			}
		}
		else if (Kind == "join")
		{
			Step.Kind = FStep::EKind::Join;
			// The team travels in Source and is held to 0 or 1, because Kill uses a team as an
			// index into TeamScores.
			if (Count < 3 || !Id(0, Step.Target) || !ReadNumber(Args[3], 0, 1, Step.Source))
			{
				return Fault("join takes an id, a team (0 or 1) and a name");
			}
			Step.Name = Args[4];
			// Joins the remaining words with single spaces: "900 join 7 1 Big Al" gives the name
			// "Big Al".
			for (size_t Index = 5; Index < Args.size(); ++Index)
			{
				Step.Name += " " + Args[Index];
			}
		}
		else if (Kind == "shot")
		{
			Step.Kind = FStep::EKind::Shot;
			if (Count != 4 || !Id(0, Step.Source) || !Id(1, Step.Target) || (Args[5] != "hit" && Args[5] != "miss"))
			{
				return Fault("shot takes a shooter, a target, a weapon and hit or miss");
			}
			Step.Name = Args[4];
			Step.Amount = Args[5] == "hit" ? 1 : 0;
		}
		else if (Kind == "damage")
		{
			Step.Kind = FStep::EKind::Damage;
			if ((Count != 3 && Count != 4) || !Id(0, Step.Target) || !Id(1, Step.Source) || !ReadNumber(Args[4], 1, 1000, Step.Amount))
			{
				return Fault("damage takes a target, a source, an amount (1 to 1000) and maybe a weapon");
			}
			Step.Name = Count == 4 ? Args[5] : "warden";
		}
		else if (Kind == "kill")
		{
			Step.Kind = FStep::EKind::Kill;
			int Seconds = 0;
			if (Count < 2 || Count > 4 || !Id(0, Step.Source) || !Id(1, Step.Target) || (Count == 4 && !ReadNumber(Args[5], 1, 60, Seconds)))
			{
				return Fault("kill takes a killer, a victim, maybe a weapon and then maybe the respawn seconds (1 to 60)");
			}
			Step.Name = Count >= 3 ? Args[4] : "warden";
			// Stays 0 when no seconds were given, on which Apply falls back to RespawnDelay; 3
			// seconds become 3000.
			Step.Amount = Seconds * 1000;
		}
		else if (Kind == "stand")
		{
			Step.Kind = FStep::EKind::Stand;
			if (Count != 3 || !Id(0, Step.Target) || !ReadNumber(Args[3], -100, 100, Step.Amount) || !ReadNumber(Args[4], -100, 100, Step.Depth))
			{
				return Fault("stand takes an id and a spot: x and z in whole metres (-100 to 100)");
			}
		}
		else if (Kind == "over")
		{
			if (Count != 0)
			{
				return Fault("over takes nothing");
			}
			Step.Kind = FStep::EKind::Over;
			// Over keeps its own time as the match length: 6500 is reported as 6.5 seconds.
			Step.Amount = Ms;
		}
		else
		{
			return Fault("no step \"" + Kind + "\"");
		}
		Out.push_back(std::move(Step));
	}
	if (Out.empty())
	{
		Error = "no steps";
		return false;
	}
	return true;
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
	// An entry in Health is what makes an id a player of the room. Damage, kills, shots and joins
	// look here to see whether someone exists and is alive.
	Health[Options.PlayerId] = 100;
	for (int Bot = 0; Bot < Options.Bots; ++Bot)
	{
		Health[FirstBotId + Bot] = 100;
	}
	// Started last, because Run reads the health filled in above.
	Loop = std::thread([this] { Run(); });
}

StandInRoom::~StandInRoom()
{
	// The hooks capture this room, so they have to be gone before its members are.
	Site.SetSocketHooks({});
	// A call that runs on the site's thread returns only after any hook already running there.
	Site.SendTextTo(0, std::string());
	{
		const std::lock_guard Lock(Mutex);
		// Set under the mutex, so Run cannot test the flag, miss the notify and then go to sleep.
		bStopping = true;
	}
	Wake.notify_all();
	// Waits for a send that Run may still be making through the site. Destroying a thread that was
	// not joined would end the program.
	Loop.join();
}

void StandInRoom::SendLater(std::string Text, FDuration After)
{
	{
		const std::lock_guard Lock(Mutex);
		// The delay counts from this call, not from the moment Run sees the entry.
		Later.emplace_back(std::chrono::steady_clock::now() + After, std::move(Text));
	}
	Wake.notify_all();
}

void StandInRoom::AnswerWith(const std::string& Type, std::string Text)
{
	const std::lock_guard Lock(Mutex);
	// Several answers may be stored for one type; they go out in the order they were added.
	Answers.emplace(Type, std::move(Text));
}

void StandInRoom::SetSilent(bool bInSilent)
{
	const std::lock_guard Lock(Mutex);
	// Run goes on applying steps while the room is silent and drops their texts, so nothing is
	// caught up when silence ends.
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
	// OnText adds to Types and Texts together, so one index fits both.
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

std::vector<std::string> StandInRoom::GameRecord() const
{
	const std::lock_guard Lock(Mutex);
	return GameEvents;
}

double StandInRoom::NowMs() const
{
	// Takes no lock, since Start never changes. It has to stay that way: methods that already hold
	// the mutex, which is not recursive, call this. Two seconds after construction it gives
	// 5002000.
	return ClockStartMs + std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - Start).count();
}

void StandInRoom::OnOpened(uint64_t Connection, const SiteRequest& Upgrade)
{
	std::vector<std::string> Texts;
	{
		const std::lock_guard Lock(Mutex);
		Open.insert(Connection);
		Opened.push_back(Upgrade);
		const FClock::time_point Now = FClock::now();
		if (Opened.size() == 1)
		{
			FirstOpened = Now;
		}
		// A given timeline wins over the short match, which needs two bots because it names 100
		// and 101.
		const std::string Timeline = !Options.Timeline.empty() ? Options.Timeline
			: Options.bTimeline && Options.Bots >= 2 ? std::string(ShortMatch) : std::string();
		if (!Timeline.empty() && !bTimelineStarted)
		{
			// Set before the text is read, so a faulty timeline is reported once and not again for
			// later sockets.
			bTimelineStarted = true;
			std::string Error;
			std::vector<FStep> Timed;
			if (ReadTimeline(Timeline, Now, Timed, Error))
			{
				// Added only when the whole text was good, so a faulty timeline is never half
				// played.
				Steps.insert(Steps.end(), Timed.begin(), Timed.end());
			}
			else
			{
				std::fprintf(stderr, "stand-in room: the timeline is not played: %s\n", Error.c_str());
			}
		}
		// Steps due at once set the phase the welcome reports.
		Texts = ApplyDue(Now);
		if (Options.bWelcome && !bSilent)
		{
			// Built after the due steps have changed the state, but placed ahead of their texts.
			Texts.insert(Texts.begin(), Welcome(RoomCode(Upgrade)));
		}
		else if (bSilent)
		{
			Texts.clear();
		}
	}
	for (const std::string& Text : Texts)
	{
		Site.SendTextTo(Connection, Text);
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
		// Recording comes before the silence test, so a silent room still logs what the game says.
		// Damage of 33.5 is noted as 34.
		if (FHit Hit; Type == "hit" && ParseHit(Text, Hit))
		{
			GameEvents.push_back("hit " + Hit.Kind + " " + std::to_string(Hit.Id) + " " + std::to_string(static_cast<int>(std::floor(Hit.Damage + 0.5)))
				+ " " + Hit.Weapon);
		}
		else if (Type == "st")
		{
			NoteGameState(Text);
		}
		if (bSilent)
		{
			// Leaves before anything is changed: hits, a class or a restart have no effect on a
			// silent room.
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
			// Gives nothing when the hit does not count, one text when the target survives, and
			// the damage, the kill and the scores when it dies. This local hides the member Texts.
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
			// Joined players stay in the match and return to full health along with the bots and
			// the player.
			for (auto& Entry : Health)
			{
				Entry.second = 100;
			}
			Phase = "live";
			// The clock's zero stands for no limit running; Welcome clamps the time left to 0, in
			// line with the "secs" sent below.
			PhaseEnds = FClock::time_point();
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
	const auto Found = Joined.find(Id);
	// The player is always on team 0. Joined players have the team of their step, and everyone
	// else, bots included, is on team 1.
	return Id == Options.PlayerId ? 0 : Found != Joined.end() ? Found->second.Team : 1;
}

bool StandInRoom::IsBot(int Id) const
{
	return Id >= FirstBotId && Id < FirstBotId + Options.Bots;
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
	// One row per id in Health, in rising order. A player 1 with two kills and one death gives
	// [1,2,1,0,200,0,0].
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
	const auto Found = Health.find(Target);
	// The dead, unknown ids and a finished match take no damage, so one death cannot be counted
	// twice.
	if (bOver || Found == Health.end() || Found->second <= 0 || Amount <= 0)
	{
		return Texts;
	}
	int& Hp = Found->second;
	// Clamped at 0. In the short match the player, if not respawned or hit otherwise, goes from
	// 100 to 70, to 25, and then 40 more gives 0 and the kill.
	Hp = std::max(Hp - Amount, 0);
	Texts.push_back("{\"t\":\"dmg\",\"id\":" + std::to_string(Target) + ",\"hp\":" + std::to_string(Hp) + ",\"dir\":[1,0,0]}");
	if (Hp == 0)
	{
		const std::vector<std::string> Death = Kill(Source, Target, Weapon.empty() ? "warden" : Weapon, bHeadshot, RespawnDelay);
		Texts.insert(Texts.end(), Death.begin(), Death.end());
	}
	return Texts;
}

// Does not check that the victim is alive; Damage and Apply do so before calling. The caller holds
// the lock.
std::vector<std::string> StandInRoom::Kill(int Killer, int Victim, const std::string& Weapon, bool bHeadshot, FDuration Respawn)
{
	// Needed for a kill step, which arrives here without damage having brought the health down.
	Health[Victim] = 0;
	++Kills[Killer];
	++Deaths[Victim];
	// Killing a teammate or oneself counts for the killer but gives no team a point.
	if (TeamOf(Killer) != TeamOf(Victim))
	{
		++TeamScores[TeamOf(Killer)];
	}
	Events.push_back("kill " + std::to_string(Killer) + " " + std::to_string(Victim) + " " + Weapon);
	FStep Back;
	Back.At = FClock::now() + Respawn;
	Back.Kind = FStep::EKind::Spawn;
	Back.Target = Victim;
	// The respawn waits in the same list as the timeline, so Run wakes for it. This changes Steps,
	// and ApplyDue must not be iterating over it at that time.
	Steps.push_back(Back);
	std::string Text = "{\"t\":\"kill\",\"killer\":" + std::to_string(Killer) + ",\"victim\":" + std::to_string(Victim)
		+ ",\"hs\":" + (bHeadshot ? "1" : "0") + ",\"w\":" + Quoted(Weapon);
	// Only the player's own death carries the respawn time: 2000 ms is written as 2.0.
	if (Victim == Options.PlayerId)
	{
		Text += ",\"rs\":" + Tenths(Respawn.count() / 1000.0);
	}
	return {Text + "}", Scores()};
}

std::vector<std::string> StandInRoom::ApplyDue(FClock::time_point Now)
{
	// Due steps are taken out before any is applied, because a kill adds to Steps and would
	// invalidate the iterators. Steps due in the same pass run in list order, not by their times.
	std::vector<FStep> Due;
	for (auto Each = Steps.begin(); Each != Steps.end();)
	{
		if (Each->At <= Now)
		{
			Due.push_back(*Each);
			Each = Steps.erase(Each);
		}
		else
		{
			++Each;
		}
	}
	std::vector<std::string> Texts;
	for (const FStep& Step : Due)
	{
		const std::vector<std::string> StepTexts = Apply(Step);
		Texts.insert(Texts.end(), StepTexts.begin(), StepTexts.end());
	}
	return Texts;
}

std::vector<std::string> StandInRoom::Apply(const FStep& Step)
{
	// Steps that fall due after the end, a pending respawn for instance, have already left the
	// list and are dropped here.
	if (bOver && Step.Kind != FStep::EKind::Over)
	{
		return {};
	}
	switch (Step.Kind)
	{
	case FStep::EKind::State:
		Phase = Step.Name;
		PhaseEnds = FClock::now() + std::chrono::seconds(Step.Amount);
		return {"{\"t\":\"state\",\"state\":" + Quoted(Step.Name) + ",\"secs\":" + std::to_string(Step.Amount) + "}"};
	case FStep::EKind::Join:
	{
		// An id already in the room, the player's and the bots' included, cannot join again.
		if (Health.count(Step.Target))
		{
			return {};
		}
		Health[Step.Target] = 100;
		Joined[Step.Target] = {Step.Source, Step.Name};
		return {"{\"t\":\"join\",\"p\":{\"id\":" + std::to_string(Step.Target) + ",\"name\":" + Quoted(Step.Name) + ",\"platform\":\"web\",\"team\":"
			+ std::to_string(Step.Source) + ",\"alive\":1}}"};
	}
	case FStep::EKind::Shot:
		return Shot(Step.Source, Step.Target, Step.Name, Step.Amount != 0);
	case FStep::EKind::Damage:
		return Damage(Step.Target, Step.Source, Step.Amount, Step.Name, false);
	case FStep::EKind::Kill:
	{
		const auto Victim = Health.find(Step.Target);
		// The victim must be alive and the killer known, though the killer may be dead.
		if (Victim == Health.end() || Victim->second <= 0 || !Health.count(Step.Source))
		{
			return {};
		}
		return Kill(Step.Source, Step.Target, Step.Name, false, Step.Amount > 0 ? FDuration(Step.Amount) : RespawnDelay);
	}
	case FStep::EKind::Stand:
		// Sends nothing: clients see the new spot in the next snapshot.
		Standing[Step.Target] = {Step.Amount, Step.Depth};
		return {};
	case FStep::EKind::Spawn:
		Health[Step.Target] = 100;
		return {Spawn(Step.Target, "null")};
	case FStep::EKind::Over:
	{
		if (bOver)
		{
			return {};
		}
		bOver = true;
		// A tie counts as won for team 0, the player's team.
		const bool bWon = TeamScores[0] >= TeamScores[1];
		const std::string Score = std::to_string(TeamScores[0]) + "-" + std::to_string(TeamScores[1]);
		Events.push_back(std::string("over won ") + (bWon ? "1 " : "0 ") + Score);
		return {std::string("{\"t\":\"over\",\"won\":") + (bWon ? "1" : "0") + ",\"team\":" + (bWon ? "0" : "1") + ",\"ts\":["
			+ std::to_string(TeamScores[0]) + "," + std::to_string(TeamScores[1]) + "],\"time\":" + Tenths(Step.Amount / 1000.0) + "}"};
	}
	}
	return {};
}

// Only describes the shot. A hit takes no health, so a timeline needs its own damage step for
// that.
std::vector<std::string> StandInRoom::Shot(int Shooter, int Target, const std::string& Weapon, bool bHit) const
{
	const auto Alive = [this](int Id)
	{
		const auto Found = Health.find(Id);
		return Found != Health.end() && Found->second > 0;
	};
	if (!Alive(Shooter) || Shooter == Options.PlayerId)
	{
		return {};
	}
	const std::string Id = std::to_string(Shooter);
	if (IsBot(Shooter))
	{
		return {"{\"t\":\"bfire\",\"id\":" + Id + ",\"tg\":" + std::to_string(Target) + ",\"w\":" + Quoted(Weapon) + ",\"hit\":" + (bHit ? "1" : "0") + "}"};
	}
	// Another player's shot goes from its eyes toward the target's chest.
	double X = 0.0, Z = 0.0, Yaw = 0.0;
	Place(Shooter, NowMs(), X, Z, Yaw);
	// The game's last reported foot position, or the origin before it has reported one.
	double ToX = GameX, ToY = GameY, ToZ = GameZ;
	if (Target != Options.PlayerId)
	{
		double TargetYaw = 0.0;
		Place(Target, NowMs(), ToX, ToZ, TargetYaw);
		// Place gives a spot on the floor, so the target's feet are at height 0.
		ToY = 0.0;
	}
	char Text[256];
	// The direction is the plain difference between the two points; its height is -0.3 for a
	// target on the floor.
	std::snprintf(Text, sizeof(Text), "{\"t\":\"fire\",\"id\":%d,\"o\":[%.2f,%.2f,%.2f],\"d\":[%.3f,%.3f,%.3f],\"w\":%s,\"q\":0}", Shooter, X, EyeHeight, Z,
		ToX - X, ToY + ChestHeight - EyeHeight, ToZ - Z, Quoted(Weapon).c_str());
	return {Text};
}

void StandInRoom::Place(int Id, double Now, double& X, double& Z, double& Yaw) const
{
	// Looked up first, so a stand step overrides both the circling and the pacing below.
	if (const auto Stopped = Standing.find(Id); Stopped != Standing.end())
	{
		X = Stopped->second.first;
		Z = Stopped->second.second;
		// Turns toward the origin, where Spawn puts players: at x 0, z 5 this gives -pi/2.
		Yaw = std::atan2(-Z, -X);
		return;
	}
	if (IsBot(Id))
	{
		// Each bot walks a circle of 5 m around its own corner of the room, once every 8 s.
		const int Bot = Id - FirstBotId;
		// One radian per bot keeps them from moving in step. Bot 101 circles around x 10, bot 100
		// around x 0.
		const double Angle = Now / 8000.0 * 2.0 * M_PI + Bot;
		X = 10.0 * Bot + 5.0 * std::cos(Angle);
		Z = 5.0 * std::sin(Angle);
		// A quarter turn ahead of the angle is the direction of travel along the circle.
		Yaw = Angle + M_PI / 2.0;
		return;
	}
	// A joined player paces 12 m to and fro across the spawn's view, 6 to 18 m ahead of it and 3 m
	// to one side (even ids) or the other, once every 10 s.
	const double Phase = Now / 10000.0 * 2.0 * M_PI;
	X = 12.0 + 6.0 * std::sin(Phase);
	Z = Id % 2 == 0 ? 3.0 : -3.0;
	// The cosine is the sine's slope, so the player faces +x while X grows and turns round when it
	// shrinks.
	Yaw = std::cos(Phase) >= 0.0 ? 0.0 : M_PI;
}

// Called from OnText with the lock held.
void StandInRoom::NoteGameState(const std::string& Text)
{
	simdjson::dom::parser Parser;
	simdjson::dom::object Object;
	double Flags = 0.0;
	// State bits are a small whole number; anything else says nothing.
	if (Parser.parse(Text).get(Object) != simdjson::SUCCESS || Object["f"].get(Flags) != simdjson::SUCCESS || !(Flags >= 0.0 && Flags < 1e9))
	{
		return;
	}
	simdjson::dom::array Foot;
	if (Object["p"].get(Foot) == simdjson::SUCCESS && Foot.size() == 3)
	{
		// Collected here first, so the stored position changes as a whole or not at all. A bad
		// position does not stop the flags from being noted.
		double Values[3] = {0.0, 0.0, 0.0};
		size_t Index = 0;
		for (const simdjson::dom::element Value : Foot)
		{
			if (Value.get(Values[Index]) != simdjson::SUCCESS)
			{
				break;
			}
			++Index;
		}
		if (Index == 3)
		{
			GameX = Values[0];
			GameY = Values[1];
			GameZ = Values[2];
		}
	}
	// Flags of 12 contain the 8 and mean dead; 7 means alive. The range test above keeps the cast
	// defined.
	const bool bDead = (static_cast<int64_t>(Flags) & DeadBit) != 0;
	// Without bGameStateSeen a first report of being alive would match the default and go
	// unrecorded.
	if (bDead != bGameDead || !bGameStateSeen)
	{
		const double Seconds = Opened.empty() ? 0.0 : std::chrono::duration<double>(FClock::now() - FirstOpened).count();
		GameEvents.push_back((bDead ? "dead " : "alive ") + Tenths(Seconds));
	}
	bGameStateSeen = true;
	bGameDead = bDead;
}

void StandInRoom::OnEnded(uint64_t Connection)
{
	const std::lock_guard Lock(Mutex);
	// The match goes on without the socket, and a later one joins it as it stands.
	Open.erase(Connection);
}

void StandInRoom::SendAll(const std::string& Text)
{
	std::set<uint64_t> Targets;
	{
		const std::lock_guard Lock(Mutex);
		// Copied so that the site is called without the mutex. Its thread runs hooks that take
		// this mutex, so waiting for it while holding the lock could block both.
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
	// Goes negative once the phase has run out, hence the clamp.
	const double PhaseLeft = std::max(std::chrono::duration<double>(PhaseEnds - FClock::now()).count(), 0.0);
	const std::string Id = std::to_string(Options.PlayerId);
	std::string Text = "{\"t\":\"welcome\",\"id\":" + Id + ",\"mode\":" + Quoted(Options.Mode);
	if (!Options.Map.empty())
	{
		Text += ",\"map\":" + Quoted(Options.Map);
	}
	Text += ",\"host\":" + Id + ",\"code\":" + Quoted(Code) + ",\"team\":0,\"state\":" + Quoted(Phase) + ",\"secs\":" + Tenths(PhaseLeft)
		+ ",\"teams\":[0,0],\"tm\":" + Time + ",\"players\":[{\"id\":" + Id + ",\"name\":\"you\",\"platform\":\"app\",\"team\":0,\"alive\":1}";
	for (int Bot = 0; Bot < Options.Bots; ++Bot)
	{
		Text += ",{\"id\":" + std::to_string(FirstBotId + Bot) + ",\"name\":\"Bot " + std::to_string(Bot + 1) + "\",\"platform\":\"web\",\"team\":1,\"alive\":1,\"bot\":1}";
	}
	for (const auto& [Other, Player] : Joined)
	{
		// at() cannot throw here: a join step fills Health and Joined together, and no entry of
		// Health is ever erased.
		Text += ",{\"id\":" + std::to_string(Other) + ",\"name\":" + Quoted(Player.Name) + ",\"platform\":\"web\",\"team\":" + std::to_string(Player.Team)
			+ ",\"alive\":" + (Health.at(Other) > 0 ? "1" : "0") + "}";
	}
	return Text + "]}";
}

std::string StandInRoom::Snapshot() const
{
	// Read once, so the moving players are placed for the same instant as the "tm" of the
	// snapshot.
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
	const auto AddRow = [&](int Id)
	{
		double X = 0.0, Z = 0.0, Yaw = 0.0;
		Place(Id, Now, X, Z, Yaw);
		std::snprintf(Row, sizeof(Row), ",[%d,0,%.3f,0,%.3f,%.3f,0,%d,0,%d,%d]", Id, X, Z, Yaw, HealthOf(Id) > 0 ? 0 : DeadBit, HealthOf(Id), TeamOf(Id));
		Text += Row;
	};
	for (int Bot = 0; Bot < Options.Bots; ++Bot)
	{
		AddRow(FirstBotId + Bot);
	}
	for (const auto& Each : Joined)
	{
		AddRow(Each.first);
	}
	return Text + "],\"e\":[],\"x\":[],\"f\":[]}";
}

void StandInRoom::Run()
{
	FClock::time_point NextSnapshot = FClock::now() + SnapshotPeriod;
	// Held throughout the loop except during the wait and while sending.
	std::unique_lock Lock(Mutex);
	while (!bStopping)
	{
		// Never later than the next snapshot, so texts and steps added during a wait are picked up
		// within about one period.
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
		// Applied before the snapshot is built, so it already shows their effect; their texts also
		// go out ahead of it.
		const std::vector<std::string> Stepped = ApplyDue(Now);
		Due.insert(Due.end(), Stepped.begin(), Stepped.end());
		std::string Snap;
		if (Now >= NextSnapshot)
		{
			// Moves on even when no snapshot is sent, or WakeAt would stay in the past and the
			// loop would spin. Counting from Now avoids a burst after a late wake.
			NextSnapshot = Now + SnapshotPeriod;
			if (Options.bSnapshots && !bSilent && !Open.empty())
			{
				Snap = Snapshot();
				++Snapshots;
			}
		}
		// Copied under the lock, since SetSilent may change the flag while the texts go out.
		const bool bQuiet = bSilent;
		Lock.unlock();
		if (!bQuiet)
		{
			for (const std::string& Text : Due)
			{
				SendAll(Text);
			}
		}
		if (!Snap.empty())
		{
			SendAll(Snap);
		}
		// Taken again before the loop test and the lists are read.
		Lock.lock();
	}
}
