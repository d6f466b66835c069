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
// with "pong" and "class" with the player's "spawn"; it sends a snapshot 20 times a second with
// the player's own row and bots walking in circles. Tests add texts to send at once, after a
// while, or in answer to a client message type; they can silence the room, and close or drop
// sockets through the site. It runs its own thread; every method is thread-safe. The room must
// go before its site.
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
	// The upgrade requests of the sockets opened so far.
	std::vector<SiteRequest> Upgrades() const;
	// Snapshots sent so far.
	size_t SnapshotsSent() const;
	// Milliseconds of the room's clock.
	double NowMs() const;

private:
	void OnOpened(uint64_t Connection, const SiteRequest& Upgrade);
	void OnText(uint64_t Connection, const std::string& Text);
	void OnEnded(uint64_t Connection);
	void Run();
	void SendAll(const std::string& Text);
	std::string Welcome(const std::string& Code) const;
	std::string Snapshot() const;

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
	std::vector<SiteRequest> Opened;
	size_t Snapshots = 0;
	std::thread Loop;
};
