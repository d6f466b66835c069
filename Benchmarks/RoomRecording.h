#pragma once

// A minute of a busy domination room as its server sends it to the player with id 1 (team 0):
// the welcome with the other players, 20 snapshots a second with every player, intruder bot,
// drone and sentry moving, and the events between them: human players' "fire", bot players'
// "bfire", intruders' "efire", drones' and sentries' "xfire", kills of players and intruders
// with the scores, respawns, entities going down, flags changing hands and air strikes. Made once
// from a fixed seed, so every run replays the same texts; played in a loop, the minute joins
// up with itself (intruders, drones and sentries come back under new ids).
#include <cstddef>
#include <string>
#include <vector>

class FRoomRecording
{
public:
	// One text of the room. Texts that carry the server's clock ("tm" of a snapshot, "at" of a
	// strike) hold it between Head and Tail: the player stamps them with the server time of the
	// moment they are delivered, plus OffsetMs.
	struct FText
	{
		double AtSeconds = 0.0;
		std::string Head;
		bool bStamped = false;
		double OffsetMs = 0.0;
		std::string Tail;

		std::string Stamped(double ServerMs) const;
	};

	static constexpr double LoopSeconds = 60.0;

	// Players other than this one, intruder bots and entities (half drones, half sentries) at
	// any time; the welcome holds the players.
	FRoomRecording(int InPlayers, int InIntruders, int InEntities);

	int GetPlayers() const { return Players; }
	int Actors() const { return Players + Intruders + Entities; }
	const std::string& Welcome() const { return WelcomeText; }
	// The texts of one loop, by time.
	const std::vector<FText>& Texts() const { return Loop; }

private:
	void Record();
	void Add(double At, std::string Text);
	void AddStamped(double At, std::string Head, double OffsetMs, std::string Tail);

	int Players;
	int Intruders;
	int Entities;
	std::string WelcomeText;
	std::vector<FText> Loop;
};
