// Travel addresses that name a server instead of a map.

#include "Engine/EngineBaseTypes.h"
#include "TestPrinting.h"

#include <gtest/gtest.h>

// Parses each table row's text into an FURL, then compares its map, host and port and the text it
// writes back, so parsing and writing are checked together.
TEST(ServerAddress, HostAndPortOfATravelAddress)
{
	const struct
	{
		const TCHAR* Text;
		const TCHAR* Map;
		// Without the square brackets, whose colons belong to the host: "[::1]:7000" gives "::1"
		// and port 7000.
		const TCHAR* Host;
		// 0 when the text gives no port or one above 65535, as in "host.lan:99999"; the written
		// form then has no port.
		int32 Port;
		const TCHAR* Written;
	} Cases[] = {
		{TEXT("127.0.0.1:7777?Name=Bob"), TEXT(""), TEXT("127.0.0.1"), 7777, TEXT("127.0.0.1:7777?Name=Bob")},
		{TEXT(" 10.0.0.5 "), TEXT(""), TEXT("10.0.0.5"), 0, TEXT("10.0.0.5")},
		{TEXT("localhost:9000"), TEXT(""), TEXT("localhost"), 9000, TEXT("localhost:9000")},
		{TEXT("[EOS:0002aa:GameNetDriver:97]?Name=X"), TEXT(""), TEXT("EOS:0002aa:GameNetDriver:97"), 0, TEXT("[EOS:0002aa:GameNetDriver:97]?Name=X")},
		{TEXT("[::1]:7000"), TEXT(""), TEXT("::1"), 7000, TEXT("[::1]:7000")},
		{TEXT("host.lan:99999"), TEXT(""), TEXT("host.lan"), 0, TEXT("host.lan")},
		{TEXT("/Game/QIRN/FPS/Maps/L_QIRN_FPS?listen"), TEXT("/Game/QIRN/FPS/Maps/L_QIRN_FPS"), TEXT(""), 0, TEXT("/Game/QIRN/FPS/Maps/L_QIRN_FPS?listen")},
		{TEXT("L_QIRN_Menu"), TEXT("L_QIRN_Menu"), TEXT(""), 0, TEXT("L_QIRN_Menu")},
	};
	for (const auto& Case : Cases)
	{
		const FURL URL(Case.Text);
		// The streamed input tells which row failed, since EXPECT lets the remaining rows run.
		EXPECT_EQ(URL.Map, Case.Map) << TCHAR_TO_UTF8(Case.Text);
		EXPECT_EQ(URL.Host, Case.Host) << TCHAR_TO_UTF8(Case.Text);
		EXPECT_EQ(URL.Port, Case.Port) << TCHAR_TO_UTF8(Case.Text);
		EXPECT_EQ(URL.ToString(), Case.Written) << TCHAR_TO_UTF8(Case.Text);
	}
}
