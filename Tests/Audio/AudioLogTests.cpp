// The -AudioLog lines: one per sound started, a component restarted within its frame only once.
#include "SoundTestSupport.h"

#include "Containers/Ticker.h"
#include "Kismet/GameplayStatics.h"

// Stdout is captured twice. The first capture takes three sounds of one frame, printed by the core
// ticker's tick; the second takes a sound still waiting when printing stops. One line is expected
// there, so StopPrinting must write what is pending and the sound played after it must stay out.
TEST(AudioLogTest, PrintsEachSoundStartedOnceAtTheNextFrame)
{
	FWorldHarness Game(SoundGame(TEXT("L_QIRN_Terminal")));
	RegisterSounds({TEXT("MX_Match"), TEXT("UI_Click")});
	UQIRNAudio* Audio = GameAudio(Game);

	testing::internal::CaptureStdout();
	FAudioLog::StartPrinting();
	// Spawned at full volume, then set and faded in: heard once, as it plays after the frame.
	Audio->PlayMusic(TEXT("MX_Match"), 0.2f, 4.0f);
	UQIRNAudio::PlayUiSound(Game.World(), TEXT("UI_Click"), 0.5f);
	Audio->PlaySoundAtLocation(TEXT("UI_Click"), FVector(1.0, 2.0, 3.0), 0.25f, false, 1.0f);
	// Read back from the log right after the call, while the located sound is still the last
	// entry.
	const FString LocatedPitch = FString::Printf(TEXT("%.3f"), FAudioLog::GetEntries().Last().Pitch);
	FTSTicker::GetCoreTicker().Tick(1.0f / 60.0f);
	const std::string FirstFrame = testing::internal::GetCapturedStdout();

	testing::internal::CaptureStdout();
	UQIRNAudio::PlayUiSound(Game.World(), TEXT("UI_Click"), 1.0f);
	FAudioLog::StopPrinting();
	UQIRNAudio::PlayUiSound(Game.World(), TEXT("UI_Click"), 1.0f);
	FTSTicker::GetCoreTicker().Tick(1.0f / 60.0f);
	const std::string AtExit = testing::internal::GetCapturedStdout();

	// The music line shows 0.140: the requested 0.2 times the music volume of 0.7 that applies
	// when none is saved.
	EXPECT_EQ(FirstFrame,
			  "AudioLog: start /Game/QIRN/FPS/Audio/MX_Match.MX_Match 2D volume 0.140 pitch 1.000 fade-in 4.0 s to 1.00\n"
			  "AudioLog: start /Game/QIRN/FPS/Audio/UI_Click.UI_Click 2D volume 0.500 pitch 1.000\n"
			  "AudioLog: start /Game/QIRN/FPS/Audio/UI_Click.UI_Click at (1.0, 2.0, 3.0) volume 0.250 pitch "
				  + std::string(TCHAR_TO_UTF8(*LocatedPitch)) + "\n");
	EXPECT_EQ(AtExit, "AudioLog: start /Game/QIRN/FPS/Audio/UI_Click.UI_Click 2D volume 1.000 pitch 1.000\n");
}

TEST(AudioLogTest, KeepsTheNewestEntriesOnly)
{
	FAudioLog::Clear();
	for (int32 Index = 0; Index < 70000; ++Index)
	{
		FAudioLogEntry Entry;
		// The index travels as the volume, so an entry tells when it was recorded.
		Entry.Volume = static_cast<float>(Index);
		FAudioLog::Record(Entry);
	}
	const TArray<FAudioLogEntry>& Entries = FAudioLog::GetEntries();
	EXPECT_LE(Entries.Num(), 65536);
	EXPECT_GE(Entries.Num(), 32768);
	EXPECT_FLOAT_EQ(Entries.Last().Volume, 69999.0f);
	// The kept entries must be an unbroken tail: with 40000 kept, the oldest is number 30000.
	EXPECT_FLOAT_EQ(Entries[0].Volume, static_cast<float>(70000 - Entries.Num()));
	FAudioLog::Clear();
}
