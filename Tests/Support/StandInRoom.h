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
// the player's own row and bots walking in circles. With bTimeline it plays a short match from
// the first socket's opening: damage and kills both ways, then the "over". Tests add texts to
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
	};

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

private:
	using FClock = std::chrono::steady_clock;

	// A timed change of the room's state.
	struct FStep
	{
		enum class EKind
		{
			Damage,
			Kill,
			Spawn,
			Over
		};
		FClock::time_point At;
		EKind Kind;
		int Target = 0;
		int Source = 0;
		int Amount = 0;
	};

	void OnOpened(uint64_t Connection, const SiteRequest& Upgrade);
	void OnText(uint64_t Connection, const std::string& Text);
	void OnEnded(uint64_t Connection);
	void Run();
	void SendAll(const std::string& Text);
	std::string Welcome(const std::string& Code) const;
	std::string Snapshot() const;
	// The texts of a step; the caller holds the lock.
	std::vector<std::string> Apply(const FStep& Step);
	std::vector<std::string> Damage(int Target, int Source, int Amount, const std::string& Weapon, bool bHeadshot);
	std::vector<std::string> Kill(int Killer, int Victim, const std::string& Weapon, bool bHeadshot);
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
	bool bOver = false;
	std::map<int, int> Health;
	std::map<int, int> Kills;
	std::map<int, int> Deaths;
	int TeamScores[2] = {0, 0};
	std::vector<std::string> Events;
	size_t Snapshots = 0;
	std::thread Loop;
};
