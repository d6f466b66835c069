/*
 * Forks a child that serves the site and talks to it over two pipes. The report pipe brings back
 * the address and token, and the constructor blocks on it until the child closes its end. The hold
 * pipe carries no data: its end of file tells the child to stop.
 */
#include "RoomProcess.h"

#include "StandInRoom.h"
#include "StandInSite.h"

#include <cstdio>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
	// The child: the site and its room until the hold pipe closes; the address and token go back
	// on the report pipe, one a line.
	[[noreturn]] void RunRoom(int Report, int Hold)
	{
		{
			StandInSite Site;
			std::random_device Random;
			const std::string Password = std::to_string(Random()) + std::to_string(Random());
			Site.AddAccount("ann", Password);
			if (Site.Start() != 0)
			{
				StandInRoom::FOptions Options;
				Options.Mode = "dom";
				Options.Bots = 0;
				Options.bSnapshots = false;
				StandInRoom Room(Site, Options);
				const std::string Lines = Site.Url() + "\n" + Site.IssueToken("ann") + "\n";
				if (write(Report, Lines.data(), Lines.size()) == static_cast<ssize_t>(Lines.size()))
				{
					close(Report);
					char Byte = 0;
					while (read(Hold, &Byte, 1) > 0)
					{
					}
				}
			}
			Site.Stop();
		}
		// _exit runs no destructors, hence the inner block, and leaves alone the exit handlers and
		// stdio buffers copied from the parent.
		_exit(0);
	}
}

FRoomProcess::FRoomProcess()
{
	int Report[2] = {-1, -1};
	int Holding[2] = {-1, -1};
	if (pipe(Report) != 0 || pipe(Holding) != 0)
	{
		return;
	}
	Child = fork();
	if (Child == 0)
	{
		close(Report[0]);
		close(Holding[1]);
		RunRoom(Report[1], Holding[0]);
	}
	// If the parent kept this write end, its read loop below would never see end of file.
	close(Report[1]);
	close(Holding[0]);
	Hold = Holding[1];
	if (Child < 0)
	{
		close(Report[0]);
		return;
	}
	std::string Text;
	char Buffer[256];
	ssize_t Got = 0;
	while ((Got = read(Report[0], Buffer, sizeof(Buffer))) > 0)
	{
		Text.append(Buffer, static_cast<size_t>(Got));
	}
	close(Report[0]);
	const size_t First = Text.find('\n');
	const size_t Second = First == std::string::npos ? std::string::npos : Text.find('\n', First + 1);
	if (Second != std::string::npos)
	{
		Url = Text.substr(0, First);
		Token = Text.substr(First + 1, Second - First - 1);
	}
}

FRoomProcess::~FRoomProcess()
{
	if (Hold >= 0)
	{
		// Must come before waitpid, which would otherwise wait for a child still blocked in read.
		close(Hold);
	}
	if (Child > 0)
	{
		waitpid(Child, nullptr, 0);
	}
}
