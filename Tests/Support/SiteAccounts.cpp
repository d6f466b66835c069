/*
 * Answers the requests of an account site from memory: sign-in, friends, presence, invites, hosted
 * games and tickets. Answer takes the lock, matches path and method, resolves the bearer token to
 * an account and hands over to one private method per topic, which relies on that lock being held.
 * Accounts are keyed by lower-case name, and tokens, tickets, friendships, presences and invites
 * refer to that key. Hostings are keyed by room code instead and hold the host's display name, so
 * comparisons with Hosting.Host need the name as stored in the account.
 */
#include "SiteAccounts.h"

#include <openssl/rand.h>
#include <simdjson.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <initializer_list>
#include <map>

namespace
{
	std::string Lower(std::string Text)
	{
		// The unsigned char parameter matters: std::tolower is undefined for negative values,
		// which a plain char above 0x7f may have.
		std::transform(Text.begin(), Text.end(), Text.begin(), [](unsigned char C) { return static_cast<char>(std::tolower(C)); });
		return Text;
	}

	std::string Upper(std::string Text)
	{
		std::transform(Text.begin(), Text.end(), Text.begin(), [](unsigned char C) { return static_cast<char>(std::toupper(C)); });
		return Text;
	}

	std::string Trim(const std::string& Text)
	{
		const size_t First = Text.find_first_not_of(" \t\r\n");
		if (First == std::string::npos)
		{
			return std::string();
		}
		// For "  Bob " First is 2 and the last kept character is at 4, so 4 - 2 + 1 = 3 characters
		// remain.
		return Text.substr(First, Text.find_last_not_of(" \t\r\n") - First + 1);
	}

	// A JSON string: quotes, backslashes and control characters escaped, other bytes as given.
	std::string Quoted(std::string_view Text)
	{
		std::string Out = "\"";
		for (const char C : Text)
		{
			if (C == '"' || C == '\\')
			{
				Out += '\\';
				Out += C;
			}
			else if (static_cast<unsigned char>(C) < 0x20)
			{
				char Escape[8];
				std::snprintf(Escape, sizeof(Escape), "\\u%04x", static_cast<unsigned>(C));
				Out += Escape;
			}
			else
			{
				Out += C;
			}
		}
		return Out + '"';
	}

	// A JSON object with string values, in the given order.
	std::string Object(std::initializer_list<std::pair<const char*, std::string>> Fields)
	{
		std::string Out = "{";
		for (const auto& [Key, Value] : Fields)
		{
			// Out holds just the opening brace before the first member, so a size above 1 means
			// that a comma is due.
			Out += (Out.size() > 1 ? "," : "") + Quoted(Key) + ":" + Quoted(Value);
		}
		return Out + "}";
	}

	SiteReply Error(int Status, const std::string& Text)
	{
		return SiteReply::Json(Status, Object({{"error", Text}}));
	}

	SiteReply Ok()
	{
		return SiteReply::Json(200, R"({"ok":true})");
	}

	// The string and true/false members of a request body; the first of a repeated name counts.
	struct FBody
	{
		std::map<std::string, std::string, std::less<>> Strings;
		std::map<std::string, bool, std::less<>> Bools;
	};

	// The request body as a JSON object; no members when it is anything else.
	FBody ParseBody(const std::string& Body)
	{
		FBody Fields;
		simdjson::dom::parser Parser;
		simdjson::dom::object Members;
		// Malformed text and valid JSON that isn't an object both end here, so callers see missing
		// fields rather than a separate parse error.
		if (Parser.parse(Body).get(Members) != simdjson::SUCCESS)
		{
			return Fields;
		}
		for (const simdjson::dom::key_value_pair Member : Members)
		{
			const std::string Key(Member.key);
			std::string_view Text;
			bool bValue = false;
			if (Member.value.get(Text) == simdjson::SUCCESS)
			{
				Fields.Strings.emplace(Key, std::string(Text));
			}
			else if (Member.value.get(bValue) == simdjson::SUCCESS)
			{
				Fields.Bools.emplace(Key, bValue);
			}
			// Claims the name in both maps whatever the value's type was. Since emplace leaves an
			// existing entry alone, {"a":1,"a":"x"} keeps the empty string of the first "a", and a
			// later repeat can't slip in with another type.
			Fields.Strings.emplace(Key, std::string());
			Fields.Bools.emplace(Key, false);
		}
		return Fields;
	}

	std::string StringField(const FBody& Body, std::string_view Key)
	{
		// A missing field and one that isn't a string both read as empty, so callers test for
		// emptiness only.
		const auto Found = Body.Strings.find(Key);
		return Found != Body.Strings.end() ? Found->second : std::string();
	}

	bool BoolField(const FBody& Body, std::string_view Key)
	{
		const auto Found = Body.Bools.find(Key);
		return Found != Body.Bools.end() && Found->second;
	}

	std::string RandomText(size_t Length, std::string_view Alphabet)
	{
		std::string Text;
		while (Text.size() < Length)
		{
			unsigned char Byte = 0;
			if (RAND_bytes(&Byte, 1) != 1)
			{
				Byte = static_cast<unsigned char>(Text.size() * 37 + 11);
			}
			// Bytes from Span up are drawn again to keep the letters equally likely. With 36
			// letters 256 % 36 is 4, so Span is 252 and the values 252 to 255 are discarded; with
			// 16 letters Span is 256 and no byte is.
			const size_t Span = 256 - 256 % Alphabet.size();
			if (Byte < Span)
			{
				Text.push_back(Alphabet[Byte % Alphabet.size()]);
			}
		}
		return Text;
	}

	bool IsRoomCode(std::string_view Code)
	{
		// Accepts 1 to 32 letters or digits in either case, which is wider than the six upper-case
		// characters NewCode makes.
		return !Code.empty() && Code.size() <= 32 && std::all_of(Code.begin(), Code.end(),
			[](char C) { return std::isalnum(static_cast<unsigned char>(C)) != 0; });
	}
}

void SiteAccounts::AddAccount(const std::string& Name, const std::string& Password)
{
	const std::lock_guard Lock(Mutex);
	// Adding a name that exists, in whatever case, replaces the whole record, including its Puid.
	// The spelling given here is the one shown to players.
	Accounts[Lower(Name)] = FAccount{Name, Password};
}

std::string SiteAccounts::IssueToken(const std::string& Name)
{
	const std::lock_guard Lock(Mutex);
	// An unknown name gives an empty string and no token. The check also keeps tokens from
	// pointing at accounts that don't exist.
	return Accounts.count(Lower(Name)) ? NewToken(Lower(Name)) : std::string();
}

std::string SiteAccounts::NewToken(const std::string& Account)
{
	std::string Token = RandomText(40, "0123456789abcdef");
	// The caller must hold the lock. Earlier tokens of the account stay valid, so one account can
	// be signed in several times.
	Tokens[Token] = Account;
	return Token;
}

std::string SiteAccounts::NewCode() const
{
	std::string Code;
	do
	{
		// Draws again while the code is taken; the caller must hold the lock until the code is
		// stored in Hostings, or it could be handed out twice.
		Code = RandomText(6, "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789");
	}
	while (Hostings.count(Code));
	return Code;
}

std::optional<std::string> SiteAccounts::Bearer(const SiteRequest& Request) const
{
	const std::optional<std::string> Header = Request.Header("Authorization");
	if (!Header || Header->rfind("Bearer ", 0) != 0)
	{
		return std::nullopt;
	}
	// Skips the seven characters of "Bearer ", matched above with exact case. The result is the
	// account key, not the display name.
	const auto Found = Tokens.find(Header->substr(7));
	return Found != Tokens.end() ? std::optional<std::string>(Found->second) : std::nullopt;
}

std::optional<SiteReply> SiteAccounts::Answer(const SiteRequest& Request)
{
	const std::lock_guard Lock(Mutex);
	const std::string Path = Request.Path();
	const bool bGet = Request.Method == "GET";
	const bool bPost = Request.Method == "POST";
	// True only when something follows the prefix, so "/api/join/" on its own doesn't match.
	const auto Under = [&Path](std::string_view Prefix) { return Path.size() > Prefix.size() && Path.rfind(Prefix, 0) == 0; };

	// The room websocket: accepted for any well-formed code; the room itself is scripted by tests.
	if (Under("/api/room/") && Path.size() > 13 && Path.substr(Path.size() - 3) == "/ws")
	{
		// The prefix takes 10 characters and "/ws" takes 3: "/api/room/ABC123/ws" has 19, which
		// leaves 6 for the code. A further slash fails the check and makes the path unknown.
		if (!IsRoomCode(std::string_view(Path).substr(10, Path.size() - 13)))
		{
			return std::nullopt;
		}
		return bGet ? SiteReply::Json(101, std::string()) : Error(405, "method not allowed");
	}

	const bool bAuthPath = Path == "/api/auth/login" || Path == "/api/auth/register" || Path == "/api/auth/logout";
	const bool bGetPath = Path == "/api/me" || Path == "/api/friends" || Under("/api/join/");
	std::string Op;
	std::string InviteId;
	if (Under("/api/friends/"))
	{
		Op = Path.substr(13);
	}
	if (Under("/api/invites/"))
	{
		const std::string Rest = Path.substr(13);
		const size_t Slash = Rest.find('/');
		if (Slash != std::string::npos && Slash > 0 && std::all_of(Rest.begin(), Rest.begin() + static_cast<long>(Slash),
			[](char C) { return std::isdigit(static_cast<unsigned char>(C)) != 0; }))
		{
			// "/api/invites/12/accept" gives the id "12" and Op "accept". Without a numeric id
			// both stay empty and the path counts as unknown.
			InviteId = Rest.substr(0, Slash);
			Op = Rest.substr(Slash + 1);
		}
	}
	const bool bFriendOp = Under("/api/friends/") && (Op == "request" || Op == "accept" || Op == "decline" || Op == "cancel" || Op == "join");
	const bool bInviteOp = !InviteId.empty() && (Op == "accept" || Op == "decline");
	const bool bPostPath = bAuthPath || bFriendOp || bInviteOp || Path == "/api/presence" || Path == "/api/invites"
		|| Path == "/api/host" || Path == "/api/host/stop" || Path == "/api/eos/ticket" || Path == "/api/eos/check" || Path == "/api/match";
	// An empty optional means that the path isn't one of ours, unlike an error reply. This is
	// settled before the token is looked at, so an unknown path never gives 401.
	if (!bGetPath && !bPostPath)
	{
		return std::nullopt;
	}
	if ((bGetPath && !bGet) || (bPostPath && !bPost))
	{
		return Error(405, "method not allowed");
	}

	// Signing in and checking a ticket come before the bearer test because neither request needs a
	// token.
	if (Path == "/api/auth/login" || Path == "/api/auth/register")
	{
		return SignIn(Request, Path == "/api/auth/register");
	}
	if (Path == "/api/eos/check")
	{
		const auto Found = Tickets.find(StringField(ParseBody(Request.Body), "ticket"));
		if (Found == Tickets.end())
		{
			return Error(401, "That ticket isn't valid.");
		}
		const std::string Puid = Accounts[Found->second].Puid;
		// A ticket works once. The Puid is copied first because erasing invalidates Found, whose
		// value names the account.
		Tickets.erase(Found);
		return SiteReply::Json(200, Object({{"puid", Puid}}));
	}
	const std::optional<std::string> Account = Bearer(Request);
	if (!Account)
	{
		return Error(401, "Please sign in again.");
	}
	// Tokens are made only for existing accounts, so this lookup finds a record rather than adding
	// an empty one.
	const FAccount& Me = Accounts[*Account];

	if (Path == "/api/auth/logout")
	{
		// Bearer has already matched this header, so it exists and is long enough to cut. Only
		// this token ends; others of the account remain.
		Tokens.erase(Request.Header("Authorization")->substr(7));
		return Ok();
	}
	if (Path == "/api/me")
	{
		return SiteReply::Json(200, Object({{"name", Me.Name}}));
	}
	if (Path == "/api/friends")
	{
		return Friends(*Account);
	}
	if (bFriendOp)
	{
		return FriendAction(*Account, Op, Request);
	}
	if (Path == "/api/presence")
	{
		return Presence(*Account, Request);
	}
	if (Path == "/api/invites")
	{
		return Invite(*Account, Request);
	}
	if (bInviteOp)
	{
		// Ids of up to nine digits fit an int, the largest being 999999999. Longer ones are
		// answered as expired before std::stoi could throw.
		return InviteId.size() > 9 ? Error(404, "That invite has expired.") : AnswerInvite(*Account, std::stoi(InviteId), Op == "accept");
	}
	if (Under("/api/join/"))
	{
		// Codes are stored in upper case, so a player may type them in either. A private game gets
		// the same answer as a code that doesn't exist.
		const auto Found = Hostings.find(Upper(Path.substr(10)));
		if (Found == Hostings.end() || Found->second.bPrivate)
		{
			return Error(404, "No game has that code.");
		}
		return JoinInfo(Found->first, Found->second);
	}
	if (Path == "/api/host")
	{
		return Host(Me.Name, Request);
	}
	if (Path == "/api/host/stop")
	{
		std::erase_if(Hostings, [&Me](const auto& Each) { return Each.second.Host == Me.Name; });
		return Ok();
	}
	if (Path == "/api/eos/ticket")
	{
		FAccount& Mine = Accounts[*Account];
		// The Puid is made with the first ticket and then kept, so later tickets of the account
		// lead to the same one.
		if (Mine.Puid.empty())
		{
			Mine.Puid = RandomText(32, "0123456789abcdef");
		}
		const std::string Ticket = "stand-in-" + RandomText(32, "0123456789abcdef");
		Tickets[Ticket] = *Account;
		return SiteReply::Json(200, Object({{"ticket", Ticket}}));
	}
	return Ok();  // "/api/match": the report is taken and not read.
}

SiteReply SiteAccounts::SignIn(const SiteRequest& Request, bool bCreate)
{
	const FBody Body = ParseBody(Request.Body);
	// Spaces around the name are dropped, but the password is compared exactly as sent.
	const std::string Name = Trim(StringField(Body, "name"));
	const std::string Password = StringField(Body, "password");
	if (Name.empty() || Password.empty())
	{
		return Error(400, "Enter a name and a password.");
	}
	const std::string Key = Lower(Name);
	const auto Found = Accounts.find(Key);
	if (bCreate)
	{
		// Creating an account that exists with the same password signs in to it, so the demo's
		// configured account works from either button.
		if (Found != Accounts.end() && Found->second.Password != Password)
		{
			return Error(409, "That name is taken.");
		}
		if (Found == Accounts.end())
		{
			Accounts[Key] = FAccount{Name, Password};
		}
		// Replies with the stored spelling: an account created as "Ann" stays "Ann" when "ANN"
		// signs in to it.
		return SiteReply::Json(201, Object({{"token", NewToken(Key)}, {"name", Accounts[Key].Name}}));
	}
	// An unknown name and a wrong password share one reply, so the client can't tell them apart.
	if (Found == Accounts.end() || Found->second.Password != Password)
	{
		return Error(401, "Wrong name or password.");
	}
	return SiteReply::Json(200, Object({{"token", NewToken(Key)}, {"name", Found->second.Name}}));
}

SiteReply SiteAccounts::Host(const std::string& Account, const SiteRequest& Request)
{
	const FBody Body = ParseBody(Request.Body);
	FHosting Hosting;
	Hosting.Host = Account;
	Hosting.Mode = StringField(Body, "mode");
	Hosting.Puid = StringField(Body, "puid");
	Hosting.bPrivate = BoolField(Body, "private");
	const bool bCloud = BoolField(Body, "cloud");
	// A mode is always needed, a puid only when the game isn't a cloud one. Refusing here, before
	// anything is erased, leaves the account's earlier game in place.
	if (Hosting.Mode.empty() || (!bCloud && Hosting.Puid.empty()))
	{
		return Error(400, "That game can't be hosted.");
	}
	Hosting.Map = bCloud ? StringField(Body, "map") : std::string();
	if (bCloud && Hosting.Map.empty())
	{
		Hosting.Map = "dinowing";
	}
	// One hosted game per account: a new one replaces the earlier.
	std::erase_if(Hostings, [&Account](const auto& Each) { return Each.second.Host == Account; });
	const std::string Code = NewCode();
	Hostings[Code] = Hosting;
	return SiteReply::Json(200, bCloud ? Object({{"code", Code}, {"map", Hosting.Map}}) : Object({{"code", Code}}));
}

SiteReply SiteAccounts::FriendAction(const std::string& Account, const std::string& Op, const SiteRequest& Request)
{
	const std::string Name = StringField(ParseBody(Request.Body), "name");
	// The trimmed name is used for the test and the lookup, while some of the replies below repeat
	// Name as it was sent.
	if (Trim(Name).empty())
	{
		return Error(400, "Enter a player's name.");
	}
	const auto Other = Accounts.find(Lower(Trim(Name)));
	// Handled before the unknown-player check, so a name without an account gets the same "isn't
	// hosting" reply as a player without a public game.
	if (Op == "join")
	{
		for (const auto& [Code, Hosting] : Hostings)
		{
			if (Other != Accounts.end() && Hosting.Host == Other->second.Name && !Hosting.bPrivate)
			{
				return JoinInfo(Code, Hosting);
			}
		}
		return Error(404, Name + " isn't hosting a game.");
	}
	if (Other == Accounts.end())
	{
		return Error(404, "No player is called " + Name + ".");
	}
	const std::string& Them = Other->first;
	const std::string& TheirName = Other->second.Name;
	if (Op == "request")
	{
		if (Them == Account)
		{
			return Error(400, "You can't add yourself.");
		}
		if (Friendships.count({Account, Them}))
		{
			return Error(400, TheirName + " is already your friend.");
		}
		// Pairs read {from, to}. If the other player has already asked, this request acts as an
		// acceptance: the waiting one is removed and the friendship stored instead of leaving two
		// crossed requests.
		if (FriendRequests.erase({Them, Account}))
		{
			// A friendship is stored in both directions, so a lookup or listing works from either
			// player's side alone.
			Friendships.insert({Account, Them});
			Friendships.insert({Them, Account});
			return SiteReply::Json(200, Object({{"message", "You and " + TheirName + " are now friends."}}));
		}
		FriendRequests.insert({Account, Them});
		return SiteReply::Json(200, Object({{"message", "Friend request sent to " + TheirName + "."}}));
	}
	const bool bIncoming = Op == "accept" || Op == "decline";
	// Accept and decline remove the request the other player sent, cancel the one sent by this
	// account. Erasing doubles as the existence test, so nobody becomes a friend without a waiting
	// request.
	if (!FriendRequests.erase(bIncoming ? std::make_pair(Them, Account) : std::make_pair(Account, Them)))
	{
		return Error(404, "No friend request with " + Name + ".");
	}
	if (Op == "accept")
	{
		Friendships.insert({Account, Them});
		Friendships.insert({Them, Account});
		return SiteReply::Json(200, Object({{"message", "You and " + TheirName + " are now friends."}}));
	}
	return SiteReply::Json(200, Object({{"message", Op == "decline" ? "Request declined." : "Request cancelled."}}));
}

SiteReply SiteAccounts::Friends(const std::string& Account) const
{
	// Returns the other end of the pairs that have Account on the chosen side: from {"ann","bob"},
	// Ann gets "bob" with bFrom true and Bob gets "ann" with it false.
	const auto Side = [&Account](const std::set<std::pair<std::string, std::string>>& Pairs, bool bFrom)
	{
		std::vector<std::string> Found;
		for (const auto& [From, To] : Pairs)
		{
			if ((bFrom ? From : To) == Account)
			{
				Found.push_back(bFrom ? To : From);
			}
		}
		return Found;
	};
	std::string Rows;
	// One side is enough because friendships are stored both ways; taking both would list each
	// friend twice.
	for (const std::string& Friend : Side(Friendships, true))
	{
		const auto Seen = Presences.find(Friend);
		// A friend counts as online once a presence report is stored, even one with an empty
		// activity.
		const bool bOnline = Seen != Presences.end();
		Rows += std::string(Rows.empty() ? "" : ",") + "{\"name\":" + Quoted(Accounts.at(Friend).Name)
			+ ",\"status\":" + Quoted(bOnline ? Seen->second.Activity : "offline") + ",\"mode\":" + Quoted(bOnline ? Seen->second.Activity : "")
			+ ",\"online\":" + (bOnline ? "true" : "false") + ",\"hosting\":" + (bOnline && Seen->second.bHosting ? "true" : "false") + "}";
	}
	const auto List = [this](const std::vector<std::string>& Members)
	{
		std::string Out;
		for (const std::string& Each : Members)
		{
			Out += std::string(Out.empty() ? "" : ",") + Object({{"name", Accounts.at(Each).Name}});
		}
		return "[" + Out + "]";
	};
	return SiteReply::Json(200, "{\"friends\":[" + Rows + "],\"incoming\":" + List(Side(FriendRequests, false))
		+ ",\"outgoing\":" + List(Side(FriendRequests, true)) + "}");
}

SiteReply SiteAccounts::Presence(const std::string& Account, const SiteRequest& Request)
{
	const FBody Body = ParseBody(Request.Body);
	// Replaces the whole record, so a field left out of the report resets to an empty activity or
	// to not hosting.
	Presences[Account] = FPresence{StringField(Body, "activity"), BoolField(Body, "hosting")};
	std::string List;
	for (const FInvite& Each : Invites)
	{
		// Listing an invite doesn't remove it; it comes back with each report until it is
		// answered.
		if (Each.To == Account)
		{
			List += std::string(List.empty() ? "" : ",") + "{\"id\":" + std::to_string(Each.Id) + ",\"from\":" + Quoted(Accounts.at(Each.From).Name)
				+ ",\"mode\":" + Quoted(Each.Mode) + ",\"age\":0}";
		}
	}
	const auto Incoming = std::count_if(FriendRequests.begin(), FriendRequests.end(), [&Account](const auto& Each) { return Each.second == Account; });
	return SiteReply::Json(200, "{\"invites\":[" + List + "],\"friendRequests\":" + std::to_string(Incoming) + "}");
}

SiteReply SiteAccounts::Invite(const std::string& Account, const SiteRequest& Request)
{
	const std::string Name = StringField(ParseBody(Request.Body), "name");
	const auto Other = Accounts.find(Lower(Name));
	// Only friends can be invited; an unknown player and a stranger get the same reply.
	if (Other == Accounts.end() || !Friendships.count({Account, Other->first}))
	{
		return Error(404, Name + " isn't on your friends list.");
	}
	const auto Mine = Presences.find(Account);
	// The mode is the sender's activity at this moment and doesn't follow later changes; it is
	// empty without a presence report.
	Invites.push_back(FInvite{NextInviteId++, Account, Other->first, Mine != Presences.end() ? Mine->second.Activity : std::string()});
	return SiteReply::Json(200, Object({{"message", "Invite sent to " + Other->second.Name + "."}}));
}

SiteReply SiteAccounts::AnswerInvite(const std::string& Account, int Id, bool bAccept)
{
	// The id must also be addressed to this account, so another player's invite looks expired.
	const auto Found = std::find_if(Invites.begin(), Invites.end(), [&](const FInvite& Each) { return Each.Id == Id && Each.To == Account; });
	if (Found == Invites.end())
	{
		return Error(404, "That invite has expired.");
	}
	// Copied before the erase, which invalidates Found.
	const std::string Host = Accounts.at(Found->From).Name;
	Invites.erase(Found);
	if (!bAccept)
	{
		return Ok();
	}
	// The invite is already used up, so accepting while the host has no public game gives 404 and
	// needs a new invite.
	for (const auto& [Code, Hosting] : Hostings)
	{
		if (Hosting.Host == Host && !Hosting.bPrivate)
		{
			return JoinInfo(Code, Hosting);
		}
	}
	return Error(404, Host + " isn't hosting a game.");
}

SiteReply SiteAccounts::JoinInfo(const std::string& Code, const FHosting& Hosting) const
{
	// Without a Puid the game is reached by its room code, such as "CLOUD:AB12CD"; otherwise the
	// address carries the host's Puid after "EOS:".
	const std::string Address = Hosting.Puid.empty() ? "CLOUD:" + Code : "EOS:" + Hosting.Puid;
	return SiteReply::Json(200, Object({{"address", Address}, {"host", Hosting.Host}, {"map", Hosting.Map}, {"mode", Hosting.Mode}}));
}
