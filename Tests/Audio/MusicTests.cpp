// The music and ambience of each map, the saved music volume and the walkthrough's mute.
#include "SoundTestSupport.h"

#include "Components/AudioComponent.h"
#include "Misc/ConfigCacheIni.h"
#include "Misc/FileHelper.h"

namespace
{
	// The last start of the sound: its component and how it started.
	FAudioLogEntry LastStart(const TCHAR* Name)
	{
		// A sound that never started gives a default entry, so callers assert that Component is
		// valid before using it. The result is a copy and outlasts a Clear of the log.
		const TArray<FAudioLogEntry> Started = FAudioLog::GetStarted(SoundPath(Name));
		return Started.Num() > 0 ? Started.Last() : FAudioLogEntry();
	}
}

TEST(MusicTest, EachMapStartsItsMusicAndAmbienceAtTheMusicVolume)
{
	// The map opens before the sounds are registered; the music starts in the first tick, which
	// finds them.
	FWorldHarness Game(SoundGame(TEXT("L_QIRN_Menu")));
	RegisterSounds({TEXT("MX_Lobby"), TEXT("MX_Match"), TEXT("AMB_Museum")});
	Game.Tick();

	const FAudioLogEntry Lobby = LastStart(TEXT("MX_Lobby"));
	ASSERT_TRUE(Lobby.Component.IsValid());
	EXPECT_TRUE(Lobby.b2D);
	EXPECT_TRUE(Lobby.bUISound);
	// 0.55 * 0.7 gives 0.385, with 0.7 as the volume when none is saved.
	EXPECT_NEAR(Lobby.Volume, 0.55f * 0.7f, 1e-5f);
	EXPECT_FLOAT_EQ(Lobby.FadeSeconds, 2.5f);
	EXPECT_FLOAT_EQ(Lobby.FadeLevel, 1.0f);
	EXPECT_EQ(FAudioLog::GetStarted(SoundPath(TEXT("AMB_Museum"))).Num(), 0);
	// Held weakly because the component may go with its world; the check after the map change
	// accepts either a destroyed component or a silent one.
	const TWeakObjectPtr<UAudioComponent> LobbyMusic = Lobby.Component;

	// The game map: the lobby music ends with its world, match music and ambience rise.
	UQIRNAudio::SetMusicVolume(Game.World(), 0.5f);
	ASSERT_TRUE(Game.OpenMap(TEXT("L_QIRN_FPS")));
	Game.Tick();
	EXPECT_FALSE(LobbyMusic.IsValid() && LobbyMusic->IsPlaying());
	const FAudioLogEntry Match = LastStart(TEXT("MX_Match"));
	ASSERT_TRUE(Match.Component.IsValid());
	// The volume of 0.5 set before the map opened is already applied: 0.2 * 0.5 gives 0.1.
	EXPECT_NEAR(Match.Volume, 0.2f * 0.5f, 1e-5f);
	EXPECT_FLOAT_EQ(Match.FadeSeconds, 4.0f);
	EXPECT_TRUE(Match.Component->IsPlaying());
	const FAudioLogEntry Ambience = LastStart(TEXT("AMB_Museum"));
	ASSERT_TRUE(Ambience.Component.IsValid());
	EXPECT_FLOAT_EQ(Ambience.Volume, 0.5f);
	EXPECT_FLOAT_EQ(Ambience.FadeSeconds, 3.0f);
	EXPECT_TRUE(Ambience.bUISound);
	EXPECT_TRUE(Cast<USoundWave>(Ambience.Component->Sound)->bLooping);
	EXPECT_TRUE(Cast<USoundWave>(Match.Component->Sound)->bLooping);

	// The walkthrough mutes the music within a frame and leaves the ambience alone.
	QIRNTour::SetActive(true);
	Game.Tick();
	// Muting works on the multiplier of the playing component. The 0.1 expected once the
	// walkthrough ends shows that the music's own volume is kept meanwhile.
	EXPECT_FLOAT_EQ(Match.Component->VolumeMultiplier, 0.0f);
	EXPECT_FLOAT_EQ(Ambience.Component->VolumeMultiplier, 0.5f);
	QIRNTour::SetActive(false);
	Game.Tick();
	EXPECT_NEAR(Match.Component->VolumeMultiplier, 0.1f, 1e-5f);

	// Music without an asset fades the current one out and leaves none.
	FAudioLog::Clear();
	// This name was not registered, so the one entry expected is the fade-out of the match music.
	GameAudio(Game)->PlayMusic(TEXT("MX_Missing"), 0.3f, 1.0f);
	ASSERT_EQ(FAudioLog::GetEntries().Num(), 1);
	EXPECT_EQ(FAudioLog::GetEntries()[0].Event, EAudioLogEvent::FadeOut);
	EXPECT_FLOAT_EQ(FAudioLog::GetEntries()[0].FadeSeconds, 1.0f);
	// With no current music, a new volume must not start or log anything.
	UQIRNAudio::SetMusicVolume(Game.World(), 0.9f);
	Game.Tick();
	EXPECT_EQ(FAudioLog::GetEntries().Num(), 1);
}

// The setter is tested through the settings file and the getter through values written straight
// into the config.
TEST(MusicTest, MusicVolumeIsSavedFlushedAndClamped)
{
	FWorldHarness Game(SoundGame(TEXT("L_QIRN_Terminal")));
	EXPECT_FLOAT_EQ(UQIRNAudio::GetMusicVolume(), 0.7f);

	UQIRNAudio::SetMusicVolume(Game.World(), 1.5f);
	FString Saved;
	// Read from disk, not from the config in memory, so this fails if the setter doesn't flush.
	ASSERT_TRUE(FFileHelper::LoadFileToString(Saved, *GGameUserSettingsIni));
	EXPECT_TRUE(Saved.Contains(TEXT("[QIRN]")));
	EXPECT_TRUE(Saved.Contains(TEXT("MusicVolume=1")));
	EXPECT_FLOAT_EQ(UQIRNAudio::GetMusicVolume(), 1.0f);

	// A missing world context still stores the volume, here raised from -3 to 0.
	UQIRNAudio::SetMusicVolume(nullptr, -3.0f);
	EXPECT_FLOAT_EQ(UQIRNAudio::GetMusicVolume(), 0.0f);

	// These bypass the setter, so the getter must clamp by itself; text that is no number gives
	// the default 0.7.
	const struct
	{
		const TCHAR* Stored;
		float Expected;
	} Stored[] = {{TEXT("-0.2"), 0.0f}, {TEXT("0.25"), 0.25f}, {TEXT("4"), 1.0f}, {TEXT("loud"), 0.7f}};
	for (const auto& Case : Stored)
	{
		GConfig->SetString(TEXT("QIRN"), TEXT("MusicVolume"), Case.Stored, GGameUserSettingsIni);
		EXPECT_FLOAT_EQ(UQIRNAudio::GetMusicVolume(), Case.Expected) << TCHAR_TO_UTF8(Case.Stored);
	}
}

TEST(MusicTest, MusicRisesOverItsFadeInAndTheReplacedOneFadesOutOverASecond)
{
	FWorldHarness Game(SoundGame(TEXT("L_QIRN_Menu")));
	RegisterSounds({TEXT("MX_Lobby"), TEXT("MX_Match")});
	Game.Tick();
	const TWeakObjectPtr<UAudioComponent> Lobby = LastStart(TEXT("MX_Lobby")).Component;
	ASSERT_TRUE(Lobby.IsValid());
	// One frame is 1/60 s of a 2.5 s fade, a level of at most 0.007, hence the tolerance.
	EXPECT_NEAR(Lobby->GetFadeLevel(), 0.0f, 0.01f);
	Game.Tick(75);
	// 75 frames are 1.25 s, half of the fade-in; the 90 after them pass its end at 2.5 s.
	EXPECT_NEAR(Lobby->GetFadeLevel(), 0.5f, 0.02f);
	Game.Tick(90);
	EXPECT_FLOAT_EQ(Lobby->GetFadeLevel(), 1.0f);

	// The crossplay match's music replaces it: the lobby music is gone after its 1 s fade.
	GameAudio(Game)->PlayMusic(TEXT("MX_Match"), 0.35f, 4.0f);
	EXPECT_NEAR(LastStart(TEXT("MX_Match")).Volume, 0.35f * 0.7f, 1e-5f);
	Game.Tick(30);
	EXPECT_TRUE(Lobby->IsPlaying());
	// 30 frames are half of the 1 s fade-out. With 31 more, 1.02 s have passed and the music has
	// stopped.
	EXPECT_NEAR(Lobby->GetFadeLevel(), 0.5f, 0.02f);
	Game.Tick(31);
	EXPECT_FALSE(Lobby->IsPlaying());
	GameAudio(Game)->StopMusic(1.2f);
	const FAudioLogEntry Last = FAudioLog::GetEntries().Last();
	EXPECT_EQ(Last.Event, EAudioLogEvent::FadeOut);
	EXPECT_FLOAT_EQ(Last.FadeSeconds, 1.2f);
	// The stop must reach the music that replaced the lobby's, not the one already faded out.
	EXPECT_EQ(Last.AssetPath, SoundPath(TEXT("MX_Match")));
}
