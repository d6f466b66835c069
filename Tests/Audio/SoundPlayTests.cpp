// Playing sounds: 2D and at a location, the walkthrough's calm sounds, voice-line spacing and gun fire.
#include "SoundTestSupport.h"

#include "Misc/TestClock.h"

namespace
{
	// Counts starts since the log was last cleared, so callers clear it before the call they
	// measure.
	int32 CountStarted(const TCHAR* Name)
	{
		return FAudioLog::GetStarted(SoundPath(Name)).Num();
	}
}

TEST(SoundPlayTest, WalkthroughLetsOnlyCalmSoundsThrough)
{
	FWorldHarness Game(SoundGame(TEXT("L_QIRN_Terminal")));
	RegisterSounds({TEXT("UI_Click"), TEXT("AMB_Museum"), TEXT("SFX_Step_02"), TEXT("SFX_Land"), TEXT("SFX_Pickup"), TEXT("SFX_Pistol_Fire_01"),
					TEXT("VO_Contact"), TEXT("S_QIRN_HitTick")});
	UQIRNAudio* Audio = GameAudio(Game);
	ASSERT_NE(Audio, nullptr);

	struct FCase
	{
		const TCHAR* Name;
		bool b2D;
		bool bPlaysInWalkthrough;
	};
	// SFX_Step_02 and UI_Click appear twice on purpose: both pass the walkthrough in 2D and are
	// silent at a location, so the name alone does not decide.
	const FCase Cases[] = {
		{TEXT("UI_Click"), true, true},			  {TEXT("AMB_Museum"), true, true},	 {TEXT("SFX_Step_02"), true, true},
		{TEXT("SFX_Land"), true, true},			  {TEXT("SFX_Pickup"), true, false}, {TEXT("SFX_Pistol_Fire_01"), true, false},
		{TEXT("S_QIRN_HitTick"), true, false},	  {TEXT("SFX_Step_02"), false, false}, {TEXT("UI_Click"), false, false},
	};
	// The order matters: false comes first, so the loop ends with the walkthrough active, and the
	// voice-line check after it depends on that.
	for (bool bWalkthrough : {false, true})
	{
		QIRNTour::SetActive(bWalkthrough);
		for (const FCase& Case : Cases)
		{
			// Clearing before each case keeps the count at 0 or 1; otherwise the second pass would
			// also count the starts of the first.
			FAudioLog::Clear();
			if (Case.b2D)
			{
				Audio->PlayNamed2D(Case.Name, 0.5f, 1.0f);
			}
			else
			{
				Audio->PlayNamedAtLocation(Case.Name, FVector(10.0, 20.0, 30.0), 0.5f, 1.0f, false);
			}
			// Outside the walkthrough all nine cases must play. Inside it, SFX_Pickup in 2D gives
			// false || false, so no start is expected.
			const bool bExpected = !bWalkthrough || Case.bPlaysInWalkthrough;
			EXPECT_EQ(CountStarted(Case.Name), bExpected ? 1 : 0) << TCHAR_TO_UTF8(Case.Name) << (Case.b2D ? " 2D" : " at a location")
																  << (bWalkthrough ? " in the walkthrough" : "");
		}
	}

	// Voice lines are 2D "VO_" sounds: silent in the walkthrough.
	FTestClock Clock(1000.0);
	FAudioLog::Clear();
	// No voice line was played earlier in this test, so the silence cannot come from the spacing
	// between lines.
	Audio->PlayVoiceLine(TEXT("Contact"), 0.9f);
	EXPECT_EQ(CountStarted(TEXT("VO_Contact")), 0);
}

TEST(SoundPlayTest, PlaysTwoDimensionalAndLocatedSoundsAsAsked)
{
	FWorldHarness Game(SoundGame(TEXT("L_QIRN_Terminal")));
	RegisterSounds({TEXT("SFX_Step_01"), TEXT("SFX_Step_02"), TEXT("UI_Click")});
	UQIRNAudio* Audio = GameAudio(Game);

	// The variant may differ from call to call, so the checks accept either file for each of the
	// 50 entries and do not demand that both turn up.
	for (int32 Call = 0; Call < 50; ++Call)
	{
		Audio->PlaySound2D(TEXT("SFX_Step"), 0.4f, 2.0f);
	}
	const TArray<FAudioLogEntry>& Entries = FAudioLog::GetEntries();
	ASSERT_EQ(Entries.Num(), 50);
	for (const FAudioLogEntry& Entry : Entries)
	{
		EXPECT_TRUE(Entry.AssetPath == SoundPath(TEXT("SFX_Step_01")) || Entry.AssetPath == SoundPath(TEXT("SFX_Step_02")));
		EXPECT_TRUE(Entry.b2D);
		EXPECT_TRUE(Entry.bUISound);
		EXPECT_FLOAT_EQ(Entry.Volume, 0.4f);
		// The asked pitch is multiplied by a variation of 0.97 to 1.03: with 2.0 that gives 1.94
		// to 2.06. The small margin absorbs float rounding.
		EXPECT_GE(Entry.Pitch, 0.97f * 2.0f - 1e-4f);
		EXPECT_LE(Entry.Pitch, 1.03f * 2.0f + 1e-4f);
	}

	FAudioLog::Clear();
	Audio->PlaySoundAtLocation(TEXT("SFX_Step"), FVector(1.0, 2.0, 3.0), 0.6f, true, 1.0f);
	UQIRNAudio::PlayUiSound(Game.World(), TEXT("UI_Click"), 0.3f);
	// Entries stand in the order of the calls, so index 0 is the located step and index 1 the
	// click.
	ASSERT_EQ(FAudioLog::GetEntries().Num(), 2);
	const FAudioLogEntry& Located = FAudioLog::GetEntries()[0];
	EXPECT_FALSE(Located.b2D);
	EXPECT_EQ(Located.Location, FVector(1.0, 2.0, 3.0));
	EXPECT_FALSE(Located.bUISound);
	const FAudioLogEntry& Ui = FAudioLog::GetEntries()[1];
	EXPECT_EQ(Ui.AssetPath, SoundPath(TEXT("UI_Click")));
	// Unlike the steps above, a sound played through PlayUiSound keeps a pitch of exactly 1.
	EXPECT_FLOAT_EQ(Ui.Pitch, 1.0f);
	EXPECT_FLOAT_EQ(Ui.Volume, 0.3f);
}

TEST(SoundPlayTest, SpacesVoiceLinesAtLeastNineTenthsApart)
{
	FWorldHarness Game(SoundGame(TEXT("L_QIRN_Terminal")));
	RegisterSounds({TEXT("VO_Contact")});
	// The test clock makes time move by Advance alone, so the gaps below are exact and need no
	// waiting.
	FTestClock Clock(500.0);
	UQIRNAudio* Audio = GameAudio(Game);

	Audio->PlayVoiceLine(TEXT("Contact"), 0.9f);
	Clock.Advance(0.5);
	Audio->PlayVoiceLine(TEXT("Contact"), 0.9f);
	// The refused line at 0.5 s must not restart the wait. If it did, the line at 1.0 s would be
	// just 0.5 s after it and would be refused as well.
	Clock.Advance(0.5);
	Audio->PlayVoiceLine(TEXT("Contact"), 0.9f);
	Clock.Advance(0.3);
	Audio->PlayVoiceLine(TEXT("Contact"), 0.9f);
	const TArray<FAudioLogEntry> Started = FAudioLog::GetStarted(SoundPath(TEXT("VO_Contact")));
	ASSERT_EQ(Started.Num(), 2);
	// Lines at 0 and 1.0 s play; 0.5 s (too soon after the first) and 1.3 s (too soon after the second) do not.
	EXPECT_FLOAT_EQ(Started[0].Volume, 0.9f);
	// Voice lines get no random pitch, so an exact value can be expected.
	EXPECT_FLOAT_EQ(Started[0].Pitch, 1.0f);
}

TEST(SoundPlayTest, GunFireChoosesTheGunsOwnSoundElseItsClass)
{
	FWorldHarness Game(SoundGame(TEXT("L_QIRN_Terminal")));
	// Neither a longshot sound nor a suppressed one is registered, which forces the fall-backs
	// tested below.
	RegisterSounds({TEXT("SFX_Rifle_Fire_01"), TEXT("SFX_Pistol_Fire_01"), TEXT("SFX_Warden_Fire")});
	UQIRNAudio* Audio = GameAudio(Game);
	const FVector Where(300.0, 0.0, 0.0);

	// An empty id is the warden, whose own sound exists.
	Audio->PlayGunFire(TEXT(""), nullptr, false, false, 1.0f);
	ASSERT_EQ(FAudioLog::GetEntries().Num(), 1);
	EXPECT_EQ(FAudioLog::GetEntries()[0].AssetPath, SoundPath(TEXT("SFX_Warden_Fire")));

	// Suppressed: never the gun's own sound; the pistol fall-back, higher and quieter.
	FAudioLog::Clear();
	// The two calls differ in place and in the fourth argument: a pointer gives a located sound.
	Audio->PlayGunFire(TEXT("warden"), &Where, true, true, 1.0f);
	Audio->PlayGunFire(TEXT("warden"), nullptr, true, false, 1.0f);
	ASSERT_EQ(FAudioLog::GetEntries().Num(), 2);
	const FAudioLogEntry& AtPlace = FAudioLog::GetEntries()[0];
	EXPECT_EQ(AtPlace.AssetPath, SoundPath(TEXT("SFX_Pistol_Fire_01")));
	EXPECT_FALSE(AtPlace.b2D);
	EXPECT_FLOAT_EQ(AtPlace.Volume, 0.35f);
	// The preset is dereferenced on the next line, so a missing one has to stop the test here.
	ASSERT_TRUE(AtPlace.Attenuation.IsValid());
	// 2800 is the near preset's falloff, although the far flag is set: suppression wins over
	// distance.
	EXPECT_FLOAT_EQ(AtPlace.Attenuation->Attenuation.FalloffDistance, 2800.0f);
	// The suppressed pitch is 1.25 with the usual variation: 1.25 * 0.97 = 1.2125 and 1.25 * 1.03
	// = 1.2875.
	EXPECT_GE(AtPlace.Pitch, 1.2125f - 1e-4f);
	EXPECT_LE(AtPlace.Pitch, 1.2875f + 1e-4f);
	EXPECT_FLOAT_EQ(FAudioLog::GetEntries()[1].Volume, 0.45f);

	// A far shot of a gun without a sound of its own: its class's sound with the far preset.
	FAudioLog::Clear();
	Audio->PlayGunFire(TEXT("longshot"), &Where, false, true, 0.8f);
	ASSERT_EQ(FAudioLog::GetEntries().Num(), 1);
	const FAudioLogEntry& Far = FAudioLog::GetEntries()[0];
	EXPECT_EQ(Far.AssetPath, SoundPath(TEXT("SFX_Rifle_Fire_01")));
	// The far shot keeps the volume it was asked for; distance shows in the preset and the lower
	// pitch.
	EXPECT_FLOAT_EQ(Far.Volume, 0.8f);
	ASSERT_TRUE(Far.Attenuation.IsValid());
	EXPECT_FLOAT_EQ(Far.Attenuation->Attenuation.FalloffDistance, 9000.0f);
	// The far pitch is 0.82 with the same variation, so it lies between 0.7954 and 0.8446.
	EXPECT_GE(Far.Pitch, 0.82f * 0.97f - 1e-4f);
	EXPECT_LE(Far.Pitch, 0.82f * 1.03f + 1e-4f);
}
