// The game executable started with the switch that keeps the web page off: the menu map comes up
// with the menu built in code, pictured at exit.
#include "Engine/Texture2D.h"
#include "GameProcess.h"
#include "ImageUtils.h"
#include "ScopedTempDir.h"
#include "StandInSite.h"
#include "StdStringConversion.h"

#include <gtest/gtest.h>

namespace
{
	FColor PixelAt(const UTexture2D* Picture, int32 X, int32 Y)
	{
		const TArray<uint8>& Pixels = Picture->GetSourcePixels();
		const int32 At = (Y * Picture->GetSizeX() + X) * 4;
		return FColor(Pixels[At], Pixels[At + 1], Pixels[At + 2], Pixels[At + 3]);
	}
}

TEST(MenuRun, TheSwitchStartsTheGameOnTheSignInPageOfTheMenuBuiltInCode)
{
	StandInSite Site;
	ASSERT_NE(Site.Start(), 0);
	FScopedTempDir UserData;
	FScopedTempDir Pictures;
	FGameProcess Game({"-QIRNNativeMenu", "-Frames=60", "-Unpaced", "-Screenshot=" + Utf8(Pictures.Get()), "-QIRNSite=" + Site.Url() + "/"}, Utf8(UserData.Get()));
	ASSERT_TRUE(Game.IsRunning());
	EXPECT_EQ(Game.WaitForExit(60.0), 0) << Game.GetOutput();
	EXPECT_EQ(Game.GetOutput(), "QIRN_Dornvale: map L_QIRN_Menu\nQIRN_Dornvale: 60 frames\n");
	const UTexture2D* Picture = FImageUtils::ImportFileAsTexture2D(Pictures / TEXT("ScreenshotExit.png"));
	ASSERT_NE(Picture, nullptr);
	ASSERT_EQ(Picture->GetSizeX(), 1920);
	ASSERT_EQ(Picture->GetSizeY(), 1080);
	// Points of the sign-in page, by their colour (within 8 levels, as for golden pictures).
	struct FCase
	{
		const char* What;
		FIntPoint At;
		FColor Color;
	};
	const FCase Cases[] = {
		{"the SIGN IN button's fill", FIntPoint(100, 568), FColor(245, 191, 87, 255)},
		{"the focused name box's accent outline", FIntPoint(81, 382), FColor(245, 191, 87, 255)},
		{"inside the name box", FIntPoint(300, 382), FColor(32, 35, 44, 255)},
		{"the left column", FIntPoint(30, 30), FColor(15, 18, 24, 255)},
		{"the cover right of the column", FIntPoint(1200, 500), FColor(27, 27, 34, 255)},
	};
	for (const FCase& Case : Cases)
	{
		const FColor Got = PixelAt(Picture, Case.At.X, Case.At.Y);
		EXPECT_TRUE(FMath::Abs(Got.R - Case.Color.R) <= 8 && FMath::Abs(Got.G - Case.Color.G) <= 8 && FMath::Abs(Got.B - Case.Color.B) <= 8 && Got.A == Case.Color.A)
			<< Case.What << ": " << int(Got.R) << " " << int(Got.G) << " " << int(Got.B) << " " << int(Got.A);
	}
}
