// The content's sound manifest: which names become sound assets, and damaged manifests.
#include "Audio/SoundManifest.h"
#include "HAL/FileManager.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "ScopedTempDir.h"
#include "Sound/SoundWave.h"
#include "Templates/Casts.h"
#include "TestPrinting.h"
#include "UObject/AssetRegistry.h"
#include "WorldHarness.h"

#include <gtest/gtest.h>

namespace
{
	// Both the project folder and the asset registry are static state, so the fixture points one
	// at a fresh temporary folder and empties the other around its tests.
	class SoundManifestTest : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			FPaths::SetProjectDir(Project.Get());
			FAssetRegistry::UnregisterAll();
		}
		void TearDown() override
		{
			FAssetRegistry::UnregisterAll();
			FPaths::SetProjectDir(FString());
		}
		void WriteManifest(const TCHAR* Folder, const TCHAR* Text)
		{
			// Folder is relative to Content, the same form RegisterFolder takes, so a test can
			// pass one string to both.
			const FString Dir = Project.Get() / TEXT("Content") / Folder;
			IFileManager::Get().MakeDirectory(*Dir, true);
			// A failed ASSERT in a helper returns from the helper alone; the calling test would
			// carry on without its manifest.
			ASSERT_TRUE(FFileHelper::SaveStringToFile(FString(Text), *(Dir / TEXT("sounds.json"))));
		}

		FScopedTempDir Project;
	};
}

TEST_F(SoundManifestTest, RegistersTheListedSoundsOfTheFolder)
{
	// Three of the eight entries count: SFX_Step_01, MX_Lobby and the number 7, which becomes the
	// name "7". The path, the name with a space, the empty string, null and the object are passed
	// over without spoiling the rest.
	WriteManifest(TEXT("QIRN/FPS/Audio"), TEXT(R"({"sounds": ["SFX_Step_01", "MX_Lobby", "../Secret", "Two Words", "", 7, null, {"n": 1}]})"));
	EXPECT_EQ(FSoundManifest::RegisterFolder(TEXT("QIRN/FPS/Audio")), 3);
	UObject* Step = FAssetRegistry::Load(TEXT("/Game/QIRN/FPS/Audio/SFX_Step_01.SFX_Step_01"));
	EXPECT_NE(Cast<USoundWave>(Step), nullptr);
	EXPECT_TRUE(FAssetRegistry::IsRegistered(TEXT("/Game/QIRN/FPS/Audio/MX_Lobby.MX_Lobby")));
	EXPECT_TRUE(FAssetRegistry::IsRegistered(TEXT("/Game/QIRN/FPS/Audio/7.7")));
	EXPECT_FALSE(FAssetRegistry::IsRegistered(TEXT("/Game/QIRN/FPS/Audio/Two Words.Two Words")));
}

TEST_F(SoundManifestTest, DamagedOrMissingManifestsAndOddFoldersRegisterNothing)
{
	WriteManifest(TEXT("Broken"), TEXT(R"({"sounds": ["SFX_A", )"));
	WriteManifest(TEXT("NotAList"), TEXT(R"({"sounds": "SFX_A"})"));
	WriteManifest(TEXT("NotAnObject"), TEXT(R"(["SFX_A"])"));
	// The first three folders hold damaged manifests and "Missing" has none; the others test the
	// folder name itself: a climb with "..", an empty name, a leading slash and a doubled slash.
	for (const TCHAR* Folder : {TEXT("Broken"), TEXT("NotAList"), TEXT("NotAnObject"), TEXT("Missing"), TEXT("../Content/Broken"), TEXT(""),
								TEXT("/QIRN"), TEXT("QIRN//Audio")})
	{
		EXPECT_EQ(FSoundManifest::RegisterFolder(Folder), 0) << TCHAR_TO_UTF8(Folder);
	}
	// SFX_A stands complete before the cut in Broken's text, so this shows that a damaged manifest
	// is not registered in part.
	EXPECT_FALSE(FAssetRegistry::IsRegistered(TEXT("/Game/Broken/SFX_A.SFX_A")));
}

TEST(SampleSoundManifestTest, DeclaresTheMapsMusicAndAmbience)
{
	const char* Root = std::getenv("QIRN_ROOT");
	// Without QIRN_ROOT the test fails here, before it has changed any static state.
	ASSERT_NE(Root, nullptr);
	FPaths::SetProjectDir(FString(UTF8_TO_TCHAR(Root)));
	FAssetRegistry::UnregisterAll();
	EXPECT_GT(FSoundManifest::RegisterFolder(TEXT("QIRN/FPS/Audio")), 0);
	for (const TCHAR* Name : {TEXT("MX_Lobby"), TEXT("MX_Match"), TEXT("AMB_Museum"), TEXT("SFX_Step_06"), TEXT("SFX_Impact_03"), TEXT("ST_MatchStart")})
	{
		EXPECT_TRUE(FAssetRegistry::IsRegistered(FString::Printf(TEXT("/Game/QIRN/FPS/Audio/%s.%s"), Name, Name))) << TCHAR_TO_UTF8(Name);
	}
	// A plain TEST has no fixture to clean up, so the registry and project folder are reset by
	// hand.
	FAssetRegistry::UnregisterAll();
	FPaths::SetProjectDir(FString());
}

TEST(SampleSoundManifestTest, TheStartUpSequenceRegistersTheConfiguredFolders)
{
	FAssetRegistry::UnregisterAll();
	{
		// The inner scope closes this harness before the next one opens, and its empty result
		// shows that the sounds found later come from the project's folder.
		FWorldHarness Fresh{{{TEXT("L_Test"), FWorldHarness::SimpleMap()}}};
		ASSERT_TRUE(Fresh.IsOpen());
		EXPECT_FALSE(FAssetRegistry::IsRegistered(TEXT("/Game/QIRN/FPS/Audio/MX_Match.MX_Match"))) << "a project without the folder";
	}
	FWorldHarness Project{FWorldHarness::FOptions()};
	ASSERT_TRUE(Project.IsOpen());
	for (const TCHAR* Path : {TEXT("/Game/QIRN/FPS/Audio/MX_Match.MX_Match"), TEXT("/Game/QIRN/FPS/Audio/SFX_Step_06.SFX_Step_06")})
	{
		EXPECT_TRUE(FAssetRegistry::IsRegistered(Path)) << TCHAR_TO_UTF8(Path);
	}
	FAssetRegistry::UnregisterAll();
}
