// qirn_stand_in_site: runs the stand-in site from the command line for the demos.
//   qirn_stand_in_site [--port N] [--tls] [--cert-out FILE] [--user NAME]... [--room BOTS [--timeline FILE]]
// The password of every --user is read from the environment variable QIRN_SITE_PASSWORD, so it
// never shows in the process list. Prints "site <url>" first (the room websocket is under
// /api/room/<code>/ws), then one line per request it answers: "<method> <path> -> <status>";
// headers, bodies and query strings (passwords, tokens) are never printed, except the body of a
// match report, which holds only a player's result: "match report <JSON>". With --room every
// room socket gets a room with that many bots walking about (welcome, 20 snapshots a second,
// pongs) that plays a short match with at least two bots, or the timeline of FILE (the steps of
// StandInRoom::ParseTimeline); at the end it prints the room's record of the match, the game's
// (its deaths and respawns from its state messages, its hit reports), what the room received (the
// count of each message type) and how each socket ended. Runs until interrupted (Ctrl+C) or
// terminated.

#include "StandInRoom.h"
#include "StandInSite.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace
{
	int Usage()
	{
		std::fprintf(stderr, "usage: qirn_stand_in_site [--port N] [--tls] [--cert-out FILE] [--user NAME]... [--room BOTS [--timeline FILE]]\n"
			"  every --user NAME takes its password from the environment variable QIRN_SITE_PASSWORD\n");
		return 2;
	}

	// The text with anything but printable ASCII shown as '?'.
	std::string Printable(const std::string& Text)
	{
		std::string Out = Text;
		for (char& Char : Out)
		{
			if (Char < 0x20 || Char > 0x7e)
			{
				Char = '?';
			}
		}
		return Out;
	}
}

int main(int Argc, char** Argv)
{
	unsigned long Port = 0;
	bool bTls = false;
	std::string CertOut;
	std::vector<std::string> Users;
	long Bots = -1;
	std::string TimelineFile;
	for (int i = 1; i < Argc; ++i)
	{
		const std::string Arg = Argv[i];
		const bool bHasValue = i + 1 < Argc;
		if (Arg == "--port" && bHasValue)
		{
			char* End = nullptr;
			Port = std::strtoul(Argv[++i], &End, 10);
			if (*End != '\0' || Port > 65535)
			{
				return Usage();
			}
		}
		else if (Arg == "--tls")
		{
			bTls = true;
		}
		else if (Arg == "--cert-out" && bHasValue)
		{
			CertOut = Argv[++i];
		}
		else if (Arg == "--room" && bHasValue)
		{
			char* End = nullptr;
			Bots = std::strtol(Argv[++i], &End, 10);
			if (*End != '\0' || Bots < 0 || Bots > 16)
			{
				return Usage();
			}
		}
		else if (Arg == "--timeline" && bHasValue)
		{
			TimelineFile = Argv[++i];
		}
		else if (Arg == "--user" && bHasValue)
		{
			Users.push_back(Argv[++i]);
		}
		else
		{
			return Usage();
		}
	}

	if (!TimelineFile.empty() && Bots < 0)
	{
		return Usage();
	}
	std::string Timeline;
	if (!TimelineFile.empty())
	{
		std::ifstream File(TimelineFile, std::ios::binary);
		if (!File)
		{
			std::fprintf(stderr, "qirn_stand_in_site: cannot read the timeline %s\n", Printable(TimelineFile).c_str());
			return 2;
		}
		Timeline.assign(std::istreambuf_iterator<char>(File), std::istreambuf_iterator<char>());
		const std::string Fault = StandInRoom::ParseTimeline(Timeline);
		if (!Fault.empty())
		{
			std::fprintf(stderr, "qirn_stand_in_site: the timeline %s, %s\n", Printable(TimelineFile).c_str(), Printable(Fault).c_str());
			return 2;
		}
	}

	StandInSite Site;
	for (const std::string& User : Users)
	{
		const char* Password = std::getenv("QIRN_SITE_PASSWORD");
		if (!Password || !*Password)
		{
			std::fprintf(stderr, "qirn_stand_in_site: set QIRN_SITE_PASSWORD to the password of %s\n", User.c_str());
			return 2;
		}
		Site.AddAccount(User, Password);
	}
	Site.SetAnswerObserver([](const SiteRequest& Request, const SiteReply& Reply)
	{
		std::printf("%s %s -> %d\n", Printable(Request.Method).c_str(), Printable(Request.Path()).c_str(), Reply.Status);
		if (Request.Path() == "/api/match")
		{
			std::printf("match report %s\n", Printable(Request.Body).c_str());
		}
		std::fflush(stdout);
	});

	// Block the stop signals before the site's thread starts, so only sigwait() sees them.
	sigset_t Stops;
	sigemptyset(&Stops);
	sigaddset(&Stops, SIGINT);
	sigaddset(&Stops, SIGTERM);
	pthread_sigmask(SIG_BLOCK, &Stops, nullptr);

	if (Site.Start(bTls ? ESiteTls::Trusted : ESiteTls::Off, static_cast<uint16_t>(Port)) == 0)
	{
		std::fprintf(stderr, "qirn_stand_in_site: cannot listen on 127.0.0.1:%lu\n", Port);
		return 1;
	}
	if (bTls && !CertOut.empty())
	{
		std::ofstream File(CertOut, std::ios::binary | std::ios::trunc);
		File << StandInSite::TrustedCertificatePem();
		if (!File)
		{
			std::fprintf(stderr, "qirn_stand_in_site: cannot write %s\n", CertOut.c_str());
			return 1;
		}
	}
	std::printf("site %s\n", Site.Url().c_str());
	std::fflush(stdout);

	std::unique_ptr<StandInRoom> Room;
	if (Bots >= 0)
	{
		StandInRoom::FOptions Options;
		Options.Bots = static_cast<int>(Bots);
		Options.bTimeline = true;
		Options.Timeline = Timeline;
		Room = std::make_unique<StandInRoom>(Site, Options);
	}

	int Signal = 0;
	sigwait(&Stops, &Signal);
	if (Room)
	{
		std::map<std::string, size_t> Counts;
		for (const std::string& Type : Room->ClientTypes())
		{
			++Counts[Printable(Type)];
		}
		for (const std::string& Event : Room->Record())
		{
			std::printf("room record: %s\n", Printable(Event).c_str());
		}
		for (const std::string& Event : Room->GameRecord())
		{
			std::printf("game record: %s\n", Printable(Event).c_str());
		}
		std::printf("room sent %zu snapshots and received:", Room->SnapshotsSent());
		for (const auto& [Type, Count] : Counts)
		{
			std::printf(" %zu %s", Count, Type.c_str());
		}
		std::printf("\n");
		Room.reset();
	}
	Site.Stop();
	for (const SiteSocketEnd& End : Site.SocketEnds())
	{
		std::printf("room socket %s: %u \"%s\"\n", End.bByClient ? "closed by the game" : "ended", End.Code, Printable(End.Reason).c_str());
	}
	std::fflush(stdout);
	return 0;
}
