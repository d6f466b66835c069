// The settings page: master volume saved, flushed and applied, music, graphics level and the
// quick-hide key capture.
#include "PauseFixture.h"

#include "AudioDevice.h"
#include "Components/Button.h"
#include "Components/HorizontalBox.h"
#include "Components/Slider.h"
#include "Components/VerticalBox.h"
#include "Components/WidgetSwitcher.h"
#include "Misc/ConfigCacheIni.h"
#include "Misc/FileHelper.h"
#include "QIRNAudio.h"
#include "QIRNGraphics.h"

namespace
{
	// Asks the audio device rather than the settings, so a volume that is stored but not passed on
	// to the engine is noticed.
	float PrimaryVolume() { return FAudioDevice::GetMainAudioDevice()->GetTransientPrimaryVolume(); }

	// Reads the file on disk, not the cached configuration, so a value is found here only after it
	// has been flushed. If the file can't be read the text is empty and the checks that search it
	// fail.
	FString SavedSettings()
	{
		FString Text;
		FFileHelper::LoadFileToString(Text, *GGameUserSettingsIni);
		return Text;
	}
}

// One stored text and its three separate outcomes. They can differ: a stored 1.5 puts the slider
// at 1.0, is labelled 150% and is applied as 1.0.
struct FStoredVolumeCase
{
	const char* What;
	// Null means that the key is not written, which is not the same as an empty text.
	const TCHAR* Stored;
	float SliderValue;
	const char* Label;
	float Applied;
};

class PauseStoredVolumeTest : public PauseTest, public ::testing::WithParamInterface<FStoredVolumeCase>
{
};

TEST_P(PauseStoredVolumeTest, StoredMasterVolumeIsShownAsReadAndAppliedInRange)
{
	const FStoredVolumeCase& Case = GetParam();
	if (Case.Stored)
	{
		// Stored as a string because a case such as "loud" could not be written as a float. It has
		// to be in place before Play, which applies the volume to the new world.
		GConfig->SetString(TEXT("QIRN"), TEXT("MasterVolume"), Case.Stored, GGameUserSettingsIni);
	}
	Play(TEXT("coop"), false);
	// Checked before the menu is opened, so the stored volume must take effect without the pause
	// menu's help.
	EXPECT_FLOAT_EQ(PrimaryVolume(), Case.Applied) << Case.What << ": applied for the new world";
	SetMenuFlag(true);
	UQIRNPauseWidget* Menu = Pause();
	ASSERT_NE(Menu, nullptr);
	EXPECT_FLOAT_EQ(Part<USlider>(Menu, TEXT("VolumeSlider"))->GetValue(), Case.SliderValue) << Case.What;
	EXPECT_EQ(Text(Part<UTextBlock>(Menu, TEXT("VolumeValue"))), Case.Label) << Case.What;
}

// Text that is no number reads as 0 and mutes the game, as the configuration converts it.
INSTANTIATE_TEST_SUITE_P(Stored, PauseStoredVolumeTest,
	::testing::Values(FStoredVolumeCase{"missing", nullptr, 1.0f, "100%", 1.0f}, FStoredVolumeCase{"above the range", TEXT("1.5"), 1.0f, "150%", 1.0f},
		FStoredVolumeCase{"not a number", TEXT("loud"), 0.0f, "0%", 0.0f}, FStoredVolumeCase{"rounded half up", TEXT("0.725"), 0.725f, "73%", 0.725f},
		FStoredVolumeCase{"rounded down", TEXT("0.724"), 0.724f, "72%", 0.724f}));

TEST_F(PauseTest, SlidersAndLevelButtonsSaveFlushAndApplyEachChange)
{
	GConfig->SetFloat(TEXT("QIRN"), TEXT("MusicVolume"), 0.5f, GGameUserSettingsIni);
	Play(TEXT("coop"), false);
	SetMenuFlag(true);
	UQIRNPauseWidget* Menu = Pause();
	ASSERT_NE(Menu, nullptr);
	Harness.Tick(1);
	// Four steps lead from the entry focused at opening to the one that opens the settings. A menu
	// entry added or removed in between changes this count; the title check below then stops the
	// test.
	for (int32 Down = 0; Down < 4; ++Down)
	{
		Press(EKeys::Down);
	}
	Press(EKeys::Enter);
	ASSERT_EQ(Text(Part<UTextBlock>(Menu, TEXT("PageTitle"))), "SETTINGS");
	USlider* Volume = Part<USlider>(Menu, TEXT("VolumeSlider"));
	ASSERT_TRUE(Volume->HasKeyboardFocus()) << "the settings page focuses the master volume";

	// The keyboard and the gamepad each take one step of 0.05: 1.0, then 0.95, then 0.9. The start
	// is 1.0 because no master volume was stored.
	Press(EKeys::Left);
	Press(EKeys::Gamepad_DPad_Left);
	EXPECT_NEAR(Volume->GetValue(), 0.9f, 1e-5f);
	EXPECT_EQ(Text(Part<UTextBlock>(Menu, TEXT("VolumeValue"))), "90%");
	EXPECT_NEAR(PrimaryVolume(), 0.9f, 1e-5f);
	// Compares the start of the number, so further digits in the file, as in 0.900000, do no harm.
	EXPECT_TRUE(SavedSettings().Contains(TEXT("MasterVolume=0.9"))) << Utf8(SavedSettings());

	Harness.Tick(1);
	Press(EKeys::Down);
	USlider* Music = Part<USlider>(Menu, TEXT("MusicSlider"));
	ASSERT_TRUE(Music->HasKeyboardFocus());
	EXPECT_EQ(Text(Part<UTextBlock>(Menu, TEXT("MusicValue"))), "50%");
	// One step up from the stored 0.5 gives 0.55, the same step size as for the master volume.
	Press(EKeys::Gamepad_DPad_Right);
	EXPECT_NEAR(UQIRNAudio::GetMusicVolume(), 0.55f, 1e-5f);
	EXPECT_EQ(Text(Part<UTextBlock>(Menu, TEXT("MusicValue"))), "55%");
	EXPECT_TRUE(SavedSettings().Contains(TEXT("MusicVolume=0.55"))) << Utf8(SavedSettings());

	// The level row has LOW, MEDIUM and HIGH where ray tracing is not usable.
	UVerticalBox* Page = Cast<UVerticalBox>(Part<UWidgetSwitcher>(Menu, TEXT("Pages"))->GetChildAt(3));
	// The page and the row are found by position, child 3 of the switcher and child 5 of the page.
	// A widget inserted before either one shifts the index, and the cast then gives null or
	// another row.
	UHorizontalBox* Levels = Cast<UHorizontalBox>(Page->GetChildAt(5));
	ASSERT_NE(Levels, nullptr);
	std::vector<std::string> Names;
	for (UWidget* Button : Levels->GetAllChildren())
	{
		Names.push_back(Text(Cast<UTextBlock>(Cast<UButton>(Button)->GetContent())));
	}
	EXPECT_EQ(Names, (std::vector<std::string>{"LOW", "MEDIUM", "HIGH"}));
	// Focus is set directly, so this part does not depend on how many steps lead from the music
	// slider to the level row.
	Levels->GetChildAt(0)->SetKeyboardFocus();
	Press(EKeys::Enter);
	// Level 0 is the first button, so the index of a level is also its place in the row.
	EXPECT_EQ(UQIRNGraphics::GetLevel(), 0);
	EXPECT_EQ(Text(Part<UTextBlock>(Menu, TEXT("GraphicsValue"))), "LOW  -  For older PCs and laptops: simpler effects, lowest render resolution.");
	EXPECT_TRUE(SavedSettings().Contains(TEXT("GraphicsLevel=0"))) << Utf8(SavedSettings());
}
