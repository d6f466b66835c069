#pragma once

// The stand-in site with a room behind it (welcome, pongs, the player's spawn; no snapshots of
// its own) in a child process on 127.0.0.1, so that what the room keeps of the game's messages
// stays out of the benchmark's memory. Made first in main, before any thread starts; the child
// ends when this goes (or the benchmark dies).
#include <string>
#include <sys/types.h>

class FRoomProcess
{
public:
	FRoomProcess();
	~FRoomProcess();
	FRoomProcess(const FRoomProcess&) = delete;
	FRoomProcess& operator=(const FRoomProcess&) = delete;

	bool IsRunning() const { return !Url.empty(); }
	// The site's address and a token of its account "ann".
	const std::string& GetUrl() const { return Url; }
	const std::string& GetToken() const { return Token; }

private:
	pid_t Child = -1;
	// Open while the room is wanted.
	int Hold = -1;
	std::string Url;
	std::string Token;
};
