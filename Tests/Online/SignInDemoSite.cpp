// qirn_signin_demo_site: the stand-in site for the sign-in demo, with one account, printing one
// line per request it answers: "<method> <path> -> <status>". Headers and bodies (passwords,
// tokens) are never printed.
//   qirn_signin_demo_site --user NAME    (the password comes from QIRN_SITE_PASSWORD)
// Prints "site <url>" first, then runs until interrupted or terminated.

#include "SiteAccounts.h"
#include "StandInSite.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace
{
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
	const char* Password = std::getenv("QIRN_SITE_PASSWORD");
	if (Argc != 3 || std::string(Argv[1]) != "--user" || !Password || !*Password)
	{
		std::fprintf(stderr, "usage: QIRN_SITE_PASSWORD=... qirn_signin_demo_site --user NAME\n");
		return 2;
	}

	SiteAccounts Accounts;
	Accounts.AddAccount(Argv[2], Password);
	StandInSite Site;
	Site.SetBuiltIn(false);
	const auto Answer = [&Accounts](const SiteRequest& Request)
	{
		const SiteReply Reply = Accounts.Answer(Request).value_or(SiteReply::NotFound());
		std::printf("%s %s -> %d\n", Printable(Request.Method).c_str(), Printable(Request.Path()).c_str(), Reply.Status);
		std::fflush(stdout);
		return Reply;
	};
	Site.Handle("GET", "/api/*", Answer);
	Site.Handle("POST", "/api/*", Answer);

	// Block the stop signals before the site's thread starts, so only sigwait() sees them.
	sigset_t Stops;
	sigemptyset(&Stops);
	sigaddset(&Stops, SIGINT);
	sigaddset(&Stops, SIGTERM);
	pthread_sigmask(SIG_BLOCK, &Stops, nullptr);

	if (Site.Start() == 0)
	{
		std::fprintf(stderr, "qirn_signin_demo_site: cannot listen on 127.0.0.1\n");
		return 1;
	}
	std::printf("site %s\n", Site.Url().c_str());
	std::fflush(stdout);

	int Signal = 0;
	sigwait(&Stops, &Signal);
	Site.Stop();
	return 0;
}
