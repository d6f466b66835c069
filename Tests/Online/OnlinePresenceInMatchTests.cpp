#include "MatchFixture.h"

namespace
{
	using PresenceInMatchTest = MatchTest;
}

// Inside a crossplay match presence names the match's mode, or "solo" for a private room, and
// says hosting only for the host of a room others can join.
TEST_F(PresenceInMatchTest, ActivityAndHostingFollowTheRoom)
{
	struct FCase
	{
		bool bPrivate;
		bool bHost;
		const char* Body;
	};
	const FCase Cases[] = {
		{true, true, R"({"activity":"solo","hosting":false})"},
		{false, true, R"({"activity":"tdm","hosting":true})"},
		{false, false, R"({"activity":"tdm","hosting":false})"},
	};
	const auto Reports = [&] {
		std::vector<std::string> Bodies;
		for (const SiteRequest& Each : Site.Requests())
		{
			if (Each.Path() == "/api/presence")
			{
				Bodies.push_back(Each.Body);
			}
		}
		return Bodies;
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(::testing::Message() << "private " << Case.bPrivate << " host " << Case.bHost);
		FQIRNMatchSetup Setup = HostedSetup();
		Setup.bPrivate = Case.bPrivate;
		Setup.bHost = Case.bHost;
		ASSERT_TRUE(EnterAndWelcome(Setup));
		if (!Case.bHost)
		{
			// The room decides who hosts: it names another player.
			Room->SendLater(R"({"t":"host","id":99})", StandInRoom::FDuration(0));
			ASSERT_TRUE(RunUntil([&] { return !Match->bIsHost; }));
		}
		EXPECT_EQ(Online->GetActivity(Game->World()), Case.bPrivate ? TEXT("solo") : TEXT("tdm"));
		ASSERT_TRUE(RunUntil([&] { return !Online->bPresencePending; }));
		const size_t Before = Reports().size();
		Clock.Advance(5.0);
		ASSERT_TRUE(RunUntil([&] { return Reports().size() == Before + 1; }));
		EXPECT_EQ(Reports().back(), Case.Body);

		Match->LeaveMatch(TEXT("Bye."));
		ASSERT_TRUE(RunUntil([&] { return MapName() == TEXT("L_QIRN_Menu"); }));
	}
}
