#pragma once

#include "SiteExchange.h"

#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

// The site's built-in account service: accounts with passwords, bearer tokens, a registry of
// hosted games with six-character join codes, and plausible answers for the other endpoints
// for the rest. Thread-safe.
//  - login: 200 {"token","name"}, or 401 for a wrong name or password; register: 201 with a
//    new account (or the existing one when the password matches), 409 when the name is taken;
//    400 without a name or password.
//  - every other endpoint needs "Authorization: Bearer <token>" of a signed-in account, else
//    401; logout revokes the token.
//  - host: 200 {"code","map"} for a crossplay room ("map" defaults to "dinowing"), {"code"}
//    for a listen server ("puid"); one hosted game per account; host/stop ends it.
//  - join/<code> (any letter case) and friends/join: the join info of a public hosted game
//    ("CLOUD:<code>" or "EOS:<puid>"), else 404.
//  - friends: the account's friends ("status" and "mode" are the activity of its last presence,
//    "offline" and "" before any; "online" once it reported presence), incoming and outgoing
//    requests in name order; friend actions request/accept/decline/cancel: 200 {"message"} or
//    400/404 with an "error" (two requests of each other make friends).
//  - presence {"activity","hosting"}: 200 {"invites":[{"id","from","mode","age":0}],
//    "friendRequests"}, the invites not yet answered, oldest first.
//  - invites {"name"}: an invite to a friend (404 for anyone else) for the mode of the
//    inviter's last presence; invites/<id>/accept: the join info of the inviter's public game
//    (404 when there is none), invites/<id>/decline: 200; 404 for an id not sent to the caller.
//  - eos/ticket: a fresh ticket; match: 200.
//  - GET /api/room/<letters and digits>/ws: 101 (accept the upgrade).
class SiteAccounts
{
public:
	// Adds (or replaces the password of) an account that can sign in.
	void AddAccount(const std::string& Name, const std::string& Password);
	// A valid token for an existing account, as a sign-in would give; empty when there is none.
	std::string IssueToken(const std::string& Name);

	// Besides the account service's own endpoints, POST /api/eos/check {"ticket"} answers the
	// product user id {"puid"} of a ticket it gave out, for the engine's EOS stand-in; tickets are
	// good for one check.
	// The reply to a request under /api/, or nullopt when no endpoint of the service has that path.
	std::optional<SiteReply> Answer(const SiteRequest& Request);

private:
	struct FAccount
	{
		std::string Name;
		std::string Password;
		// The EOS product user id its tickets log in as: 32 hexadecimal digits, made on its first ticket.
		std::string Puid;
	};
	struct FHosting
	{
		std::string Host;
		std::string Mode;
		std::string Map;
		std::string Puid;  // empty for a crossplay room
		bool bPrivate = false;
	};

	struct FPresence
	{
		std::string Activity;
		bool bHosting = false;
	};
	struct FInvite
	{
		int Id = 0;
		std::string From;  // lower-case account names
		std::string To;
		std::string Mode;
	};

	SiteReply SignIn(const SiteRequest& Request, bool bCreate);
	SiteReply Host(const std::string& Account, const SiteRequest& Request);
	SiteReply FriendAction(const std::string& Account, const std::string& Op, const SiteRequest& Request);
	SiteReply Friends(const std::string& Account) const;
	SiteReply Presence(const std::string& Account, const SiteRequest& Request);
	SiteReply Invite(const std::string& Account, const SiteRequest& Request);
	SiteReply AnswerInvite(const std::string& Account, int Id, bool bAccept);
	SiteReply JoinInfo(const std::string& Code, const FHosting& Hosting) const;
	// The account the request's bearer token belongs to.
	std::optional<std::string> Bearer(const SiteRequest& Request) const;
	std::string NewToken(const std::string& Account);
	std::string NewCode() const;

	std::mutex Mutex;
	std::map<std::string, FAccount> Accounts;  // by lower-case name
	std::map<std::string, std::string> Tokens;  // token -> lower-case account name
	std::map<std::string, FHosting> Hostings;  // join code -> hosting
	std::map<std::string, std::string> Tickets;  // EOS ticket -> lower-case account name
	// Friend requests and friendships as (from, to) of lower-case names; a friendship is held both ways.
	std::set<std::pair<std::string, std::string>> FriendRequests;
	std::set<std::pair<std::string, std::string>> Friendships;
	std::map<std::string, FPresence> Presences;  // by lower-case name
	std::vector<FInvite> Invites;  // oldest first
	int NextInviteId = 1;
};
