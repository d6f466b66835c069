// The map-load screen: the tip table and its choice, the binding to the pre-load-map event, the
// screen the movie player shows over a travel for at least 0.8 s, and its picture.
#include "UiTestSupport.h"

#include "Engine/Texture2D.h"
#include "GoldenPicture.h"
#include "QIRNLoadingScreen.h"

#include <cstdlib>

namespace
{
	const FString BackgroundPath(TEXT("/Game/QIRN/FPS/UI/T_QIRN_MenuBG.T_QIRN_MenuBG"));

	TArray<FSlateDrawElement> FrameTexts()
	{
		TArray<FSlateDrawElement> Texts;
		for (const FSlateDrawElement& Element : FGameViewportWidgets::Get().GetFrameElements().GetDrawElements())
		{
			if (Element.ElementType == FSlateDrawElement::EElementType::Text)
			{
				Texts.Add(Element);
			}
		}
		return Texts;
	}

	// The topmost text reading Text: the screen is painted over the menu the menu map shows.
	const FSlateDrawElement* FindText(const TArray<FSlateDrawElement>& Texts, const TCHAR* Text)
	{
		const int32 Index = Texts.FindLastByPredicate([Text](const FSlateDrawElement& Element) { return Element.Text == Text; });
		return Index == INDEX_NONE ? nullptr : &Texts[Index];
	}

	// The tips the frame shows, one per tip that appears (a wrapped tip shows in pieces).
	int32 TipsShown(const TArray<FSlateDrawElement>& Texts)
	{
		int32 Count = 0;
		for (const TCHAR* Tip : QIRNLoadingScreen::LoadingTips)
		{
			const FString TipText(Tip);
			Count += Texts.ContainsByPredicate([&TipText](const FSlateDrawElement& Element) { return TipText.StartsWith(Element.Text) && Element.Text.Len() > 8; }) ? 1 : 0;
		}
		return Count;
	}

	int32 ScreensShown() { return GetMoviePlayer()->GetShownLoadingScreens().Num(); }

	// Two maps named as menu maps, so no loading cover shows beside the screen (their menus lie under it).
	const TCHAR* const NextMap = TEXT("L_QIRN_Menu_Next");
	TMap<FString, FString> TwoMaps()
	{
		return {{UiMap, FWorldHarness::SimpleMap()}, {NextMap, FWorldHarness::SimpleMap()}};
	}

	FWorldHarness::FOptions TwoMapsOptions(const FString& CommandLine = FString())
	{
		FWorldHarness::FOptions Options = UiGameOptions();
		Options.CommandLine = CommandLine;
		return Options;
	}
}

TEST(LoadingTipTest, EveryRandomValueGivesATipOfTheTable)
{
	struct FCase
	{
		int32 Random;
		int32 Index;
	};
	const FCase Cases[] = {{0, 0}, {2184, 0}, {2185, 1}, {16383, 7}, {30583, 14}, {32766, 14}, {32767, 14}, {32768, 0}, {32768 + 2185, 1}, {-1, 14}, {INT32_MIN, 0}};
	for (const FCase& Case : Cases)
	{
		EXPECT_EQ(QIRNLoadingScreen::TipIndexFor(Case.Random), Case.Index) << Case.Random;
	}
	for (int32 Random = 0; Random <= 65535; ++Random)
	{
		const int32 Index = QIRNLoadingScreen::TipIndexFor(Random);
		ASSERT_TRUE(Index >= 0 && Index < QIRNLoadingScreen::NumLoadingTips) << Random;
	}
	EXPECT_STREQ(TCHAR_TO_UTF8(QIRNLoadingScreen::LoadingTips[0]), "Pull down against the recoil - most of it stays on your aim if you let it.");
	EXPECT_STREQ(TCHAR_TO_UTF8(QIRNLoadingScreen::LoadingTips[14]), "Browser players are in the same matches - same guns, same rules.");
}

TEST(MapLoadScreenTest, ATravelShowsTheScreenForAtLeastItsMinimumAndThenDropsIt)
{
	FWorldHarness Harness(TwoMaps(), UiMap, FString(), TwoMapsOptions());
	ASSERT_TRUE(Harness.IsOpen());
	ASSERT_TRUE(PassMapLoadScreen(Harness));
	const int32 Before = ScreensShown();

	ASSERT_TRUE(Harness.OpenMap(NextMap));
	ASSERT_EQ(ScreensShown(), Before + 1);
	EXPECT_TRUE(GetMoviePlayer()->IsMovieCurrentlyPlaying());
	// The load took no time; the screen stays up for 0.8 s of frames all the same.
	for (int32 Frame = 0; Frame < 8; ++Frame)
	{
		Harness.Tick(1, 0.1f);
		const TArray<FSlateDrawElement> Texts = FrameTexts();
		if (Frame < 7)
		{
			EXPECT_NE(FindText(Texts, TEXT("LOADING THE MUSEUM")), nullptr) << Frame;
		}
	}
	Harness.Tick(1, 0.1f);
	EXPECT_FALSE(GetMoviePlayer()->IsMovieCurrentlyPlaying());
	EXPECT_EQ(FindText(FrameTexts(), TEXT("LOADING THE MUSEUM")), nullptr);
	const FShownLoadingScreen& Shown = GetMoviePlayer()->GetShownLoadingScreens().Last();
	EXPECT_FALSE(Shown.bShowing);
	EXPECT_GE(Shown.ShownSeconds, 0.8f);
	EXPECT_LT(Shown.ShownSeconds, 0.95f);
}

TEST(MapLoadScreenTest, TheScreenHasTheTitlesTheThrobberAndOneTipAtTheBottomLeft)
{
	FWorldHarness Harness(TwoMaps(), UiMap, FString(), TwoMapsOptions());
	ASSERT_TRUE(PassMapLoadScreen(Harness));
	for (int32 Load = 0; Load < 2; ++Load)
	{
		SCOPED_TRACE(Load);
		ASSERT_TRUE(Harness.OpenMap(Load == 0 ? NextMap : UiMap));
		Harness.Tick(2, 0.01f);
		const TArray<FSlateDrawElement> Texts = FrameTexts();
		const FSlateDrawElement* Places = FindText(Texts, TEXT("GRENDALE  \u00B7  ORVANNE"));
		const FSlateDrawElement* Title = FindText(Texts, TEXT("VANTOREL"));
		const FSlateDrawElement* Loading = FindText(Texts, TEXT("LOADING THE MUSEUM"));
		ASSERT_TRUE(Places && Title && Loading);
		EXPECT_EQ(Places->Position.X, 90.0);
		EXPECT_EQ(Places->Font.TypefaceFontName, FName(TEXT("Bold")));
		EXPECT_FLOAT_EQ(Places->Font.Size, 13.0f);
		EXPECT_EQ(Places->Tint, FLinearColor(0.9131f, 0.5210f, 0.0953f, 1.0f));
		EXPECT_FLOAT_EQ(Title->Font.Size, 60.0f);
		EXPECT_EQ(Title->Tint, FLinearColor(0.8550f, 0.8714f, 0.9047f, 1.0f));
		// Three 16-unit pieces and 14 units of space before the line.
		EXPECT_EQ(Loading->Position.X, 90.0 + 48.0 + 14.0);
		EXPECT_FLOAT_EQ(Loading->Font.Size, 15.0f);
		EXPECT_EQ(TipsShown(Texts), 1);
		// The tip is the lowest text; its block ends 80 units above the bottom.
		const FSlateDrawElement& Last = Texts.Last();
		EXPECT_EQ(Last.Font.TypefaceFontName, FName(TEXT("Regular")));
		EXPECT_FLOAT_EQ(Last.Font.Size, 17.0f);
		EXPECT_EQ(Last.Tint, FLinearColor(0.3663f, 0.3968f, 0.4678f, 1.0f));
		EXPECT_NEAR(Last.Position.Y + Last.Size.Y, 1000.0, 0.5);
		EXPECT_LE(Last.Size.X, 640.0);
		// Under the texts: the dark fill and the dimming layer over the whole window.
		int32 FullScreen = 0;
		for (const FSlateDrawElement& Element : FGameViewportWidgets::Get().GetFrameElements().GetDrawElements())
		{
			if (Element.ElementType == FSlateDrawElement::EElementType::Box && Element.Size == FVector2D(1920.0, 1080.0) && Element.Layer > Title->Layer - 10
				&& (Element.Tint == FLinearColor(0.006f, 0.007f, 0.011f, 1.0f) || Element.Tint == FLinearColor(0.0f, 0.0f, 0.0f, 0.55f)))
			{
				++FullScreen;
			}
		}
		EXPECT_EQ(FullScreen, 2);
		ASSERT_TRUE(PassMapLoadScreen(Harness));
	}
}

TEST(MapLoadScreenTest, InstallingBindsOnceAndUninstallingTakesTheScreenAway)
{
	FWorldHarness Harness(TwoMaps(), UiMap, FString(), TwoMapsOptions());
	ASSERT_TRUE(PassMapLoadScreen(Harness));
	auto ScreensForOneLoad = [&Harness](const TCHAR* Map)
	{
		const int32 Before = ScreensShown();
		EXPECT_TRUE(Harness.OpenMap(Map));
		EXPECT_TRUE(PassMapLoadScreen(Harness));
		return ScreensShown() - Before;
	};
	// The online services installed it; installing again binds nothing more.
	QIRNLoadingScreen::Install();
	EXPECT_EQ(ScreensForOneLoad(NextMap), 1);
	QIRNLoadingScreen::Uninstall();
	EXPECT_EQ(ScreensForOneLoad(UiMap), 0);
	QIRNLoadingScreen::Uninstall();
	EXPECT_EQ(ScreensForOneLoad(NextMap), 0);
	QIRNLoadingScreen::Install();
	EXPECT_EQ(ScreensForOneLoad(UiMap), 1);

	// Without the UI application there is no screen to show.
	FSlateApplication::Shutdown();
	const int32 Before = ScreensShown();
	QIRNLoadingScreen::OnPreLoadMap(NextMap);
	EXPECT_EQ(ScreensShown(), Before);
	FSlateApplication::Create();
}

TEST(MapLoadScreenTest, TheBackgroundTextureIsLoadedOnceAndKept)
{
	FWorldHarness::FOptions Options = UiGameOptions();
	Options.BeforeInit = [Previous = Options.BeforeInit]()
	{
		Previous();
		FAssetRegistry::Register(BackgroundPath, UTexture2D::StaticClass());
		FAssetRegistry::ResetLoadAttempts();
	};
	FWorldHarness Harness({{UiMap, FWorldHarness::SimpleMap()}}, UiMap, FString(), Options);
	ASSERT_TRUE(PassMapLoadScreen(Harness));
	QIRNLoadingScreen::MakeWidget();
	CollectGarbage();
	QIRNLoadingScreen::MakeWidget();
	// The cover loads it too, by path, while the screen's own stays rooted.
	UTexture2D* Texture = FindObject<UTexture2D>(nullptr, *BackgroundPath);
	ASSERT_NE(Texture, nullptr);
	EXPECT_TRUE(Texture->IsRooted());
	EXPECT_EQ(FAssetRegistry::GetLoadAttempts(BackgroundPath), 1);
	// Gone, it is loaded again.
	Texture->RemoveFromRoot();
	CollectGarbage();
	QIRNLoadingScreen::MakeWidget();
	EXPECT_EQ(FAssetRegistry::GetLoadAttempts(BackgroundPath), 2);
	// Later screens of this process go without it again.
	if (UTexture2D* Again = FindObject<UTexture2D>(nullptr, *BackgroundPath))
	{
		Again->RemoveFromRoot();
	}
	FAssetRegistry::Unregister(BackgroundPath);
	CollectGarbage();
}

TEST(MapLoadScreenTest, APictureTakenDuringALoadShowsTheScreen)
{
	FWorldHarness Harness({{UiMap, FWorldHarness::SimpleMap()}, {NextMap, FWorldHarness::SimpleMap()}}, UiMap, FString(),
		TwoMapsOptions(TEXT("-ResX=800 -ResY=450")));
	ASSERT_TRUE(PassMapLoadScreen(Harness));
	std::srand(7);
	ASSERT_TRUE(Harness.OpenMap(NextMap));
	Harness.Tick(2, 0.01f);
	EXPECT_TRUE(MatchesGoldenPicture(FGameViewportWidgets::Get().GetFrameElements(), 800, 450, TEXT("Ui/Golden/MapLoadScreen.png")));
}
