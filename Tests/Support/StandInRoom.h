#pragma once

#include "StandInSite.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

// A room of the room server behind a stand-in site, speaking protocol version 3 on every socket
// the site opens under /api/room/<code>/ws. On opening it sends the welcome; it answers "ping"
// with "pong", "class" with the player's "spawn" carrying that class, a "hit" on a bot with its
// "dmg" (and, at 0 health, the "kill", the scores and the bot's spawn 2 s later), and "restart"
// from the host once the match is over with "restart". It sends a snapshot 20 times a second with
// the player's own row, bots walking in circles and joined players pacing a line, unless a
// timeline's stand step stopped them. With bTimeline
// it plays a short match from the first socket's opening: damage and kills both ways, then the
// "over"; a Timeline text plays that instead (see ParseTimeline). Tests add texts to
// send at once, after a while, or in answer to a client message type; they can silence the room,
// and close or drop sockets through the site. It runs its own thread; every method is
// thread-safe. The room must go before its site.
class StandInRoom
{
public:
	using FDuration = std::chrono::milliseconds;

	struct FOptions
	{
		// The id the welcome gives the player.
		int PlayerId = 1;
		std::string Mode = "tdm";
		// The welcome's map; empty leaves the key out.
		std::string Map;
		int Bots = 2;
		// Send the welcome when a socket opens.
		bool bWelcome = true;
		bool bSnapshots = true;
		// Play the short match of damage, kills and the over.
		bool bTimeline = false;
		// The steps to play from the first socket's opening instead, in ParseTimeline's form.
		std::string Timeline;
	};

	// Checks a timeline: one step a line, "<ms> <step> <values>", the milliseconds counted from
	// the first socket's opening; "#" starts a comment. The steps:
	//   state <name> <seconds>                   the match phase and how long it lasts
	//   join <id> <team> <name>                  another player joins
	//   shot <shooter> <target> <weapon> hit|miss  a shot relayed ("bfire" of a bot, else "fire")
	//   damage <target> <source> <amount> [<weapon>]  the target's "dmg", at 0 health its kill
	//   kill <killer> <victim> [<weapon> [<respawn seconds>]]
	//   stand <id> <x> <z>                       a bot or joined player stops at that spot (whole
	//                                            metres) and faces the spawn from then on
	//   over
	// Returns "" for a good timeline, else the first fault: "line <n>: <what>", or "no steps".
	static std::string ParseTimeline(const std::string& Text);

	explicit StandInRoom(StandInSite& InSite);
	StandInRoom(StandInSite& InSite, FOptions InOptions);
	~StandInRoom();
	StandInRoom(const StandInRoom&) = delete;
	StandInRoom& operator=(const StandInRoom&) = delete;

	// Sends Text to every open socket now, or once After has passed.
	void SendLater(std::string Text, FDuration After);
	// Answers each client message of that type with Text (after the room's own answer).
	void AnswerWith(const std::string& Type, std::string Text);
	// A silent room sends nothing at all: no welcome, pong, snapshot or scripted text.
	void SetSilent(bool bInSilent);

	// The "t" of every client message, in arrival order ("?" for a text that is no JSON object).
	std::vector<std::string> ClientTypes() const;
	// The texts of every client message of that type, in arrival order.
	std::vector<std::string> ClientTexts(const std::string& Type) const;
	// The upgrade requests of the sockets opened so far.
	std::vector<SiteRequest> Upgrades() const;
	// Snapshots sent so far.
	size_t SnapshotsSent() const;
	// Milliseconds of the room's clock.
	double NowMs() const;
	// What happened in the room, one line per event: "kill <killer> <victim> <weapon>",
	// "over won <0|1> <score>-<score>", "restart".
	std::vector<std::string> Record() const;
	// What the game told the room: "dead <s>" or "alive <s>" for its first "st" and whenever the
	// dead bit of its "st" changes, "hit <kind> <id> <damage> <weapon>" per hit report; <s> is
	// seconds since the first socket opened, to a tenth.
	std::vector<std::string> GameRecord() const;

private:
	using FClock = std::chrono::steady_clock;

	// A timed change of the room's state.
	struct FStep
	{
		enum class EKind
		{
			State,
			Join,
			Shot,
			Damage,
			Kill,
			Stand,
			Spawn,
			Over
		};
		FClock::time_point At;
		EKind Kind = EKind::Over;
		// The player acted on: the victim, the one hurt, joining or respawning, a shot's target.
		int Target = 0;
		// The player acting: the killer, the source of damage, the shooter; a joining player's team.
		int Source = 0;
		// Damage; a phase's seconds; a kill's respawn milliseconds (0: the room's own); a shot's hit;
		// a stand's x.
		int Amount = 0;
		// A stand's z.
		int Depth = 0;
		// A weapon, a phase or a joining player's name.
		std::string Name;
	};
	// A joined player's team and name.
	struct FJoined
	{
		int Team = 1;
		std::string Name;
	};

	// The steps of a timeline from Start; false with the fault in Error.
	static bool ReadTimeline(const std::string& Text, FClock::time_point Start, std::vector<FStep>& Out, std::string& Error);

	void OnOpened(uint64_t Connection, const SiteRequest& Upgrade);
	void OnText(uint64_t Connection, const std::string& Text);
	void OnEnded(uint64_t Connection);
	void Run();
	void SendAll(const std::string& Text);
	// The welcome and the snapshot; the caller holds the lock.
	std::string Welcome(const std::string& Code) const;
	std::string Snapshot() const;
	// The texts of the steps due at Now, taken from Steps; the caller holds the lock.
	std::vector<std::string> ApplyDue(FClock::time_point Now);
	std::vector<std::string> Apply(const FStep& Step);
	std::vector<std::string> Shot(int Shooter, int Target, const std::string& Weapon, bool bHit) const;
	// Where a player stands at Now (the room's milliseconds), in metres on the floor, facing Yaw.
	void Place(int Id, double Now, double& X, double& Z, double& Yaw) const;
	void NoteGameState(const std::string& Text);
	bool IsBot(int Id) const;
	std::vector<std::string> Damage(int Target, int Source, int Amount, const std::string& Weapon, bool bHeadshot);
	std::vector<std::string> Kill(int Killer, int Victim, const std::string& Weapon, bool bHeadshot, FDuration Respawn);
	std::string Spawn(int Id, const std::string& Class) const;
	std::string Scores() const;
	int TeamOf(int Id) const;

	StandInSite& Site;
	const FOptions Options;
	const std::chrono::steady_clock::time_point Start = std::chrono::steady_clock::now();

	mutable std::mutex Mutex;
	std::condition_variable Wake;
	bool bStopping = false;
	bool bSilent = false;
	std::set<uint64_t> Open;
	std::vector<std::pair<std::chrono::steady_clock::time_point, std::string>> Later;
	std::multimap<std::string, std::string> Answers;
	std::vector<std::string> Types;
	std::vector<std::string> Texts;
	std::vector<SiteRequest> Opened;
	std::vector<FStep> Steps;
	bool bTimelineStarted = false;
	FClock::time_point FirstOpened;
	std::string Phase = "live";
	FClock::time_point PhaseEnds;
	std::map<int, FJoined> Joined;
	// Where a stand step stopped a bot or player: x and z in metres.
	std::map<int, std::pair<int, int>> Standing;
	// The game's last reported foot position (metres) and whether its last "st" was dead.
	double GameX = 0.0, GameY = 0.0, GameZ = 0.0;
	bool bGameStateSeen = false;
	bool bGameDead = false;
	std::vector<std::string> GameEvents;
	bool bOver = false;
	std::map<int, int> Health;
	std::map<int, int> Kills;
	std::map<int, int> Deaths;
	int TeamScores[2] = {0, 0};
	std::vector<std::string> Events;
	size_t Snapshots = 0;
	std::thread Loop;
};
