/*
 * Pins down which addresses the URL parser accepts, what it stores for them, and which it turns
 * away. Each table entry is converted from UTF-8 before parsing, and the URL is printed with a
 * failure so that the row can be found.
 */
#include "Misc/NetworkUrl.h"
#include "StdStringConversion.h"

#include <gtest/gtest.h>

#include <string>

TEST(NetworkUrlTest, ReadsTheParts)
{
	struct FCase
	{
		const char* Url;
		const char* Scheme;
		const char* Host;
		bool bIPv6;
		int32 Port;
		const char* PathAndQuery;
		const char* HostHeader;
		bool bSecure;
		bool bLoopback;
	};
	const FCase Cases[] = {
		{"http://127.0.0.1:8080/api/me", "http", "127.0.0.1", false, 8080, "/api/me", "127.0.0.1:8080", false, true},
		{"HTTPS://Site.Example", "https", "Site.Example", false, 443, "/", "Site.Example", true, false},
		{"ws://localhost/api/room/A1/ws?platform=app&v=3", "ws", "localhost", false, 80, "/api/room/A1/ws?platform=app&v=3", "localhost", false, true},
		{"wss://[::1]:9443/x", "wss", "::1", true, 9443, "/x", "[::1]:9443", true, true},
		{"wss://[2001:db8::7]/", "wss", "2001:db8::7", true, 443, "/", "[2001:db8::7]", true, false},
		{"http://site.example:80?q=1", "http", "site.example", false, 80, "/?q=1", "site.example", false, false},
		{"http://127.0.0.2/", "http", "127.0.0.2", false, 80, "/", "127.0.0.2", false, false},
		{"http://localhost.site.example/a/../b", "http", "localhost.site.example", false, 80, "/a/../b", "localhost.site.example", false, false},
	};
	for (const FCase& Case : Cases)
	{
		FNetworkUrl Url;
		ASSERT_TRUE(FNetworkUrl::Parse(FromUtf8(Case.Url), Url)) << Case.Url;
		EXPECT_EQ(Utf8(Url.Scheme), Case.Scheme) << Case.Url;
		EXPECT_EQ(Utf8(Url.Host), Case.Host) << Case.Url;
		EXPECT_EQ(Url.bIPv6Host, Case.bIPv6) << Case.Url;
		EXPECT_EQ(Url.Port, Case.Port) << Case.Url;
		EXPECT_EQ(Utf8(Url.PathAndQuery), Case.PathAndQuery) << Case.Url;
		EXPECT_EQ(Utf8(Url.HostHeader()), Case.HostHeader) << Case.Url;
		EXPECT_EQ(Url.IsSecure(), Case.bSecure) << Case.Url;
		EXPECT_EQ(Url.IsLoopback(), Case.bLoopback) << Case.Url;
	}
}

TEST(NetworkUrlTest, SplitsPathAndQuery)
{
	FNetworkUrl Url;
	// Only the first '?' splits, so the later one stays in the query.
	ASSERT_TRUE(FNetworkUrl::Parse(TEXT("http://h/api/join/X?a=1&b=?"), Url));
	EXPECT_EQ(Utf8(Url.Path()), "/api/join/X");
	EXPECT_EQ(Utf8(Url.Query()), "a=1&b=?");
	// Url is reused on purpose: the query of the previous parse must not linger.
	ASSERT_TRUE(FNetworkUrl::Parse(TEXT("http://h/api"), Url));
	EXPECT_EQ(Utf8(Url.Query()), "");
}

// Anything another parser could read as another host is refused.
TEST(NetworkUrlTest, RefusesWhatIsNotAPlainAddress)
{
	const char* const Refused[] = {
		"",
		"127.0.0.1:8080",
		"ftp://127.0.0.1/",
		"file:///etc/passwd",
		"http://",
		"http:///api",
		"http://127.0.0.1@site.example/",
		"http://user:pw@127.0.0.1/",
		"http://site.example\\@127.0.0.1/",
		"http://127.0.0.1/a b",
		"http://127.0.0.1/#top",
		"http://127.0.0.1:/",
		"http://127.0.0.1:0/",
		"http://127.0.0.1:65536/",
		"http://127.0.0.1:123456/",
		"http://127.0.0.1:8o/",
		"http://[::1/",
		"http://[]/",
		"http://[::1]x/",
		"http://[::1]:/",
		"http://[127.0.0.1]/",
		"http://[fe80::1%25eth0]/",
		"http://si%74e.example/",
		"http://s\xc3\xaete.example/",
		"ws://host\t/",
	};
	for (const char* Text : Refused)
	{
		FNetworkUrl Url;
		EXPECT_FALSE(FNetworkUrl::Parse(FromUtf8(Text), Url)) << Text;
	}
}
