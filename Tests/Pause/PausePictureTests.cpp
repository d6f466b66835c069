// Golden pictures of the pause menu over a listen-server game: the scoreboard and the settings page.
#include "PauseFixture.h"

#include "GoldenPicture.h"
#include "Misc/ConfigCacheIni.h"
#include "MoviePlayer.h"
#include "QIRNLoadingCover.h"
#include "UObject/UObjectIterator.h"

namespace
{
	class PausePictureTest : public PauseTest
	{
	protected:
		PausePictureTest() : PauseTest(TEXT("-ResX=1920 -ResY=1080")) {}
	};
}

TEST_F(PausePictureTest, MenuOverAListenServerGameOnTheScoreboardAndSettingsPages)
{
	GConfig->SetFloat(TEXT("QIRN"), TEXT("MasterVolume"), 0.8f, GGameUserSettingsIni);
	GConfig->SetFloat(TEXT("QIRN"), TEXT("MusicVolume"), 0.5f, GGameUserSettingsIni);
	Play(TEXT("coop"), true);
	Online()->HostJoinCode = TEXT("K7QZ2P");
	SetMenuFlag(true);
	ASSERT_NE(Pause(), nullptr);
	// The map-load screen and the game map's loading cover have gone, as they do once the game is ready.
	GetMoviePlayer()->StopMovie();
	for (TObjectIterator<UQIRNLoadingCover> Cover; Cover; ++Cover)
	{
		Cover->RemoveFromParent();
	}
	// Past the fade-in.
	Harness.Tick(40);
	EXPECT_TRUE(MatchesGoldenPicture(FGameViewportWidgets::Get().GetFrameElements(), 1920, 1080, TEXT("Pause/Golden/Scoreboard.png")));

	for (int32 Down = 0; Down < 4; ++Down)
	{
		Press(EKeys::Down);
	}
	Press(EKeys::Enter);
	Harness.Tick(1);
	EXPECT_TRUE(MatchesGoldenPicture(FGameViewportWidgets::Get().GetFrameElements(), 1920, 1080, TEXT("Pause/Golden/Settings.png")));
}
