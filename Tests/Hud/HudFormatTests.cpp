// The HUDs' clock, timer and ordinal texts.

#include "QIRNHudFormat.h"
#include "TestPrinting.h"

#include <gtest/gtest.h>

#include <limits>

// Checks tables of inputs against the exact text the HUD formatters return, negative, NaN and huge
// values included; a clock of 1e12 seconds is held to 2147483647, which reads 35791394:07.
TEST(HudFormatTest, Clock)
{
	const struct
	{
		float Seconds;
		const TCHAR* Text;
	} Cases[] = {{59.99f, TEXT("0:59")}, {-3.0f, TEXT("0:00")}, {754.0f, TEXT("12:34")}, {60.0f, TEXT("1:00")}, {59.5f, TEXT("0:59")},
		{std::numeric_limits<float>::quiet_NaN(), TEXT("0:00")}, {1e12f, TEXT("35791394:07")}};
	for (const auto& Case : Cases)
	{
		EXPECT_EQ(QIRNHudFormat::Clock(Case.Seconds), Case.Text) << Case.Seconds;
	}
}

// Minutes are padded to two digits but may grow to three: 5999 gives 99:59 and 6000 gives 100:00.
TEST(HudFormatTest, Timer)
{
	const struct
	{
		float Seconds;
		const TCHAR* Text;
	} Cases[] = {{59.99f, TEXT("00:59")}, {-3.0f, TEXT("00:00")}, {754.0f, TEXT("12:34")}, {5999.0f, TEXT("99:59")}, {6000.0f, TEXT("100:00")},
		{std::numeric_limits<float>::quiet_NaN(), TEXT("00:00")}};
	for (const auto& Case : Cases)
	{
		EXPECT_EQ(QIRNHudFormat::Timer(Case.Seconds), Case.Text) << Case.Seconds;
	}
}

// The last two digits decide 11 to 13, so 112 ends in TH; zero and below give a dash.
TEST(HudFormatTest, Ordinal)
{
	const struct
	{
		int32 N;
		const TCHAR* Text;
	} Cases[] = {{1, TEXT("1ST")}, {2, TEXT("2ND")}, {3, TEXT("3RD")}, {4, TEXT("4TH")}, {11, TEXT("11TH")}, {12, TEXT("12TH")}, {13, TEXT("13TH")},
		{21, TEXT("21ST")}, {112, TEXT("112TH")}, {0, TEXT("-")}, {-4, TEXT("-")}};
	for (const auto& Case : Cases)
	{
		EXPECT_EQ(QIRNHudFormat::Ordinal(Case.N), Case.Text) << Case.N;
	}
}
