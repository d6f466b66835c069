// The shooter content's match map as a listen server in one game process and a client joining it
// from another, both signed in to the stand-in site: a short deathmatch ends at its time limit and
// each machine reports its own player.
#include "GameProcess.h"
#include "ScopedTempDir.h"
#include "StandInSite.h"
#include "UnusedLoopbackPort.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace
{
	// Keeps the order in which the site lists its requests and drops every other path, so the size
	// of the result can be read as the number of match reports.
	std::vector<SiteRequest> Reports(const StandInSite& Site)
	{
		std::vector<SiteRequest> Found;
		for (const SiteRequest& Request : Site.Requests())
		{
			if (Request.Path() == "/api/match")
			{
				Found.push_back(Request);
			}
		}
		return Found;
	}
}

TEST(ListenProcesses, AShortDeathmatchEndsAtItsTimeLimitAndBothMachinesReport)
{
	// The null check has to come before the arguments are built, because a std::string made from a
	// null pointer is undefined behaviour.
	const char* Root = std::getenv("QIRN_ROOT");
	ASSERT_NE(Root, nullptr);
	StandInSite Site;
	Site.AddAccount("warden", "quiet halls");
	Site.AddAccount("keeper", "quiet halls");
	ASSERT_NE(Site.Start(), 0);
	const FScopedTempDir HostUser;
	const FScopedTempDir GuestUser;
	const std::vector<std::string> Common = {"-project=" + std::string(Root), "-QIRNSite=" + Site.Url(), "-QIRNPass=quiet halls", "-NetLog"};
	// Takes its list by value and puts the shared arguments after it, so the map or the address
	// stays the first argument of each process.
	const auto With = [&Common](std::vector<std::string> Arguments) {
		Arguments.insert(Arguments.end(), Common.begin(), Common.end());
		return Arguments;
	};

	// A port another program took meanwhile is tried again with another one.
	std::unique_ptr<FGameProcess> HostProcess;
	uint16_t Port = 0;
	for (int Attempt = 0; Attempt < 3; ++Attempt)
	{
		Port = UnusedLoopbackPort();
		ASSERT_NE(Port, 0);
		// The new process is built before the assignment destroys the previous one, so on a retry
		// the two exist together for a moment and share the same user directory.
		HostProcess = std::make_unique<FGameProcess>(
			With({"L_QIRN_FPS?listen?mode=pvp?Port=" + std::to_string(Port), "-QIRNUser=warden", "-QIRNMatchSeconds=6", "-Seconds=30"}), HostUser.Path());
		ASSERT_TRUE(HostProcess->IsRunning());
		// Any "net: " line ends the wait, and only "cannot listen" leads to another attempt.
		// Silence for 20 seconds also leaves the loop, and the wait for "listening on port" then
		// decides the test.
		if (!HostProcess->WaitFor("net: ", 20.0) || HostProcess->GetOutput().find("net: cannot listen") == std::string::npos)
		{
			break;
		}
	}
	FGameProcess& Host = *HostProcess;
	ASSERT_TRUE(Host.WaitFor("net: listening on port " + std::to_string(Port), 20.0)) << Host.GetOutput();
	FGameProcess Guest(With({"127.0.0.1:" + std::to_string(Port), "-QIRNUser=keeper", "-Seconds=30"}), GuestUser.Path());
	ASSERT_TRUE(Guest.IsRunning());
	EXPECT_TRUE(Guest.WaitFor("net: joined L_QIRN_FPS", 20.0)) << Guest.GetOutput();

	const auto Deadline = std::chrono::steady_clock::now() + std::chrono::seconds(25);
	while (Reports(Site).size() < 2 && std::chrono::steady_clock::now() < Deadline)
	{
		std::this_thread::sleep_for(std::chrono::milliseconds(50));
	}
	// Read again after the loop, which may also have ended at the deadline. The exact count fails
	// on a missing report as well as on a third one.
	const std::vector<SiteRequest> Sent = Reports(Site);
	ASSERT_EQ(Sent.size(), 2u) << Host.GetOutput() << Guest.GetOutput();
	std::map<std::string, std::string> ByMode;
	for (const SiteRequest& Report : Sent)
	{
		const size_t SecondsAt = Report.Body.find("\"seconds\":");
		ASSERT_NE(SecondsAt, std::string::npos) << Report.Body;
		const size_t SecondsEnd = Report.Body.find(',', SecondsAt);
		// The key "seconds": with its quotes and colon is 10 characters long, so the number starts
		// at SecondsAt + 10 and runs up to the next comma.
		const double Seconds = std::stod(Report.Body.substr(SecondsAt + 10, SecondsEnd - SecondsAt - 10));
		EXPECT_GE(Seconds, 6.0) << Report.Body;
		EXPECT_LT(Seconds, 6.5) << Report.Body;
		// The measured time differs from run to run, so S replaces it and the rest of the body can
		// be compared as exact text.
		const std::string Masked = Report.Body.substr(0, SecondsAt) + "\"seconds\":S" + Report.Body.substr(SecondsEnd);
		// The last :" in the body stands before the netMode value, so the map key is the rest of
		// the text, such as ListenServer"}. Two reports from one mode would share a key and leave
		// the other lookup empty.
		ByMode[Masked.substr(Masked.rfind(":\"") + 2)] = Masked;
	}
	// Nobody scored, so the two level players drew and neither won.
	EXPECT_EQ(ByMode["ListenServer\"}"],
		R"({"mode":"pvp","won":false,"intruderKills":0,"playerKills":0,"deaths":0,"shotsFired":0,"shotsHit":0,"seconds":S,"players":2,"totalIntruders":0,"netMode":"ListenServer"})");
	EXPECT_EQ(ByMode["Client\"}"],
		R"({"mode":"pvp","won":false,"intruderKills":0,"playerKills":0,"deaths":0,"shotsFired":0,"shotsHit":0,"seconds":S,"players":2,"totalIntruders":0,"netMode":"Client"})");
}
