// The game executable started as a process on the project's own maps.

#include "ScopedTempDir.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/wait.h>

namespace
{
// ExitCode stays -1 when the process could not be started or did not exit normally, so it cannot
// pass for success.
struct FRun
{
	int ExitCode = -1;
	std::string Output;
};

// Without QIRN_ROOT the working directory is taken as the project, so the tests then depend on
// where they are started.
std::string ProjectRoot()
{
	const char* Root = std::getenv("QIRN_ROOT");
	return Root ? Root : ".";
}

// Runs the game with Environment (shell assignments or "env -u ...") before it and UserData as the
// player's user folder.
FRun RunWith(const std::string& Environment, const std::string& Arguments, const FScopedTempDir& UserData = FScopedTempDir())
{
	// Environment comes first and unquoted, so it can also be a command such as "cd /tmp &&".
	// Error output is folded into Output, so tests that compare the whole text also fail on a
	// stray warning.
	const std::string Command = Environment + " XDG_DATA_HOME='" + UserData.Path() + "' '" QIRN_GAME_EXE "' " + Arguments + " 2>&1";
	FRun Run;
	FILE* Pipe = popen(Command.c_str(), "r");
	if (!Pipe)
	{
		return Run;
	}
	std::array<char, 256> Buffer;
	// Reading goes on to the end of the output before pclose, so the game cannot block on a full
	// pipe. A line longer than the buffer arrives in pieces and is joined again.
	while (fgets(Buffer.data(), static_cast<int>(Buffer.size()), Pipe))
	{
		Run.Output += Buffer.data();
	}
	const int Status = pclose(Pipe);
	Run.ExitCode = WIFEXITED(Status) ? WEXITSTATUS(Status) : -1;
	return Run;
}

// The project option goes after the caller's arguments, because a map name counts only as the
// first one. A default UserData folder lives until the calling expression ends, so it outlasts the
// process.
FRun RunGame(const std::string& Arguments, const FScopedTempDir& UserData = FScopedTempDir())
{
	return RunWith("", Arguments + " -project='" + ProjectRoot() + "'", UserData);
}
}

TEST(GameExecutable, RunsTheDefaultMapForTheFramesAskedAndExits)
{
	// The test holds the folder itself, since the settings file in it is read after the game has
	// exited.
	const FScopedTempDir UserData;
	ASSERT_FALSE(UserData.Path().empty());
	const FRun Run = RunGame("-Frames=120 -Unpaced", UserData);
	EXPECT_EQ(Run.ExitCode, 0) << Run.Output;
	EXPECT_EQ(Run.Output, "QIRN_Dornvale: map L_QIRN_Menu\nQIRN_Dornvale: 120 frames\n");
	// The game's subsystems ran their start-up: the graphics quality was applied and saved.
	std::ifstream Settings(UserData.Path() + "QIRN_Dornvale/Saved/Config/GameUserSettings.ini");
	// A missing file gives an empty text, so the search below fails the test.
	const std::string Text((std::istreambuf_iterator<char>(Settings)), std::istreambuf_iterator<char>());
	EXPECT_NE(Text.find("[ScalabilityGroups]"), std::string::npos) << Text;
}

TEST(GameExecutable, OpensTheMapNamedOnTheCommandLine)
{
	for (const char* Map : {"L_QIRN_FPS", "L_QIRN_Terminal"})
	{
		const FRun Run = RunGame(std::string(Map) + " -Frames=30 -Unpaced");
		EXPECT_EQ(Run.ExitCode, 0) << Run.Output;
		EXPECT_EQ(Run.Output, "QIRN_Dornvale: map " + std::string(Map) + "\nQIRN_Dornvale: 30 frames\n");
	}
	struct FCase
	{
		const char* Arguments;
		const char* Map;
		const char* Why;
	};
	// The quotes around the third case keep the shell from reading its question mark as a pattern.
	// The options must not show in the printed map name.
	const FCase Cases[] = {
		{"L_NoSuchMap -Frames=5 -Unpaced", "L_QIRN_Menu", "an unknown map falls back to the default map"},
		{"-Frames=5 -Unpaced L_QIRN_FPS", "L_QIRN_Menu", "only the first argument names a map"},
		{"'L_QIRN_FPS?listen' -Frames=5 -Unpaced", "L_QIRN_FPS", "a map with travel options"},
	};
	for (const FCase& Case : Cases)
	{
		const FRun Run = RunGame(Case.Arguments);
		EXPECT_EQ(Run.ExitCode, 0) << Run.Output;
		EXPECT_EQ(Run.Output, "QIRN_Dornvale: map " + std::string(Case.Map) + "\nQIRN_Dornvale: 5 frames\n") << Case.Why;
	}
}

TEST(GameExecutable, TheMatchModeSpawnsTheSoldierAtTheFirstPlayerStart)
{
	const FRun Run = RunGame("'L_QIRN_FPS?game=/Script/QIRN_Dornvale.QIRNMatchMode' -Frames=120 -Unpaced -PawnLog");
	EXPECT_EQ(Run.ExitCode, 0) << Run.Output;
	// The first start of the map stands at (-1500, 0, 100); after two seconds the soldier stands on
	// the floor (top at 0), its capsule's centre 90 cm up and within the floor check's reach above it.
	EXPECT_EQ(Run.Output,
		"QIRN_Dornvale: map L_QIRN_FPS\n"
		"QIRN_Dornvale: pawn QIRNSoldier at -1500 0 100\n"
		"QIRN_Dornvale: pawn QIRNSoldier at -1500 0 92\n"
		"QIRN_Dornvale: 120 frames\n");
}

TEST(GameExecutable, PacedFramesTakeRealTimeAndSecondsEndTheRun)
{
	// Without -Unpaced the frames follow the clock, and the run ends by time instead of by a frame
	// count.
	const FRun Paced = RunGame("-Seconds=0.5");
	EXPECT_EQ(Paced.ExitCode, 0) << Paced.Output;
	// About 30 frames of 1/60 s in half a second.
	const size_t At = Paced.Output.find("QIRN_Dornvale: ");
	// The first prefix belongs to the map line and the last to the frame count. Were they the
	// same, one of the lines would be missing and the number below meaningless.
	const size_t Last = Paced.Output.rfind("QIRN_Dornvale: ");
	ASSERT_NE(At, std::string::npos);
	ASSERT_NE(Last, At);
	// 15 is the length of "QIRN_Dornvale: ", and atoi stops at the space after the number.
	const int Frames = std::atoi(Paced.Output.c_str() + Last + 15);
	// The lower bound leaves ten frames for a slow machine; the upper one, two above 30, shows
	// that the frames were really paced.
	EXPECT_GE(Frames, 20);
	EXPECT_LE(Frames, 32);
}

TEST(GameExecutable, FindsTheProjectAboveItsOwnFolderWithoutTheOption)
{
	const std::string Executable = QIRN_GAME_EXE;
	// rfind from position 0 is a prefix test: the search upwards can only succeed if the
	// executable lies below the project root.
	if (Executable.rfind(ProjectRoot(), 0) != 0)
	{
		GTEST_SKIP() << "the build folder is outside the project";
	}
	// Starting in /tmp rules out finding the project through the working directory, and RunWith is
	// used because RunGame would add the project option.
	const FRun Run = RunWith("cd /tmp &&", "-Frames=3 -Unpaced");
	EXPECT_EQ(Run.ExitCode, 0) << Run.Output;
	EXPECT_EQ(Run.Output, "QIRN_Dornvale: map L_QIRN_Menu\nQIRN_Dornvale: 3 frames\n");
}

TEST(GameExecutable, MapsPlaceTheSampleContentClassesByTheirContentPaths)
{
	// A temporary project with the template's content whose only map places its character and rifle.
	const FScopedTempDir Project;
	// With an empty path the folders below would be created in the working directory.
	ASSERT_FALSE(Project.Path().empty());
	std::filesystem::create_directories(Project.Path() + "Config");
	std::filesystem::create_directories(Project.Path() + "Content/Maps");
	std::filesystem::copy(ProjectRoot() + "/Content/Variant_Shooter", Project.Path() + "Content/Variant_Shooter", std::filesystem::copy_options::recursive);
	// The unnamed stream closes at the end of the statement, so the file is complete before the
	// game starts. The class folders are given relative to Content.
	std::ofstream(Project.Path() + "Config/DefaultEngine.ini")
		<< "[ContentClasses]\n+ClassFolders=Variant_Shooter/Blueprints\n+ClassFolders=Variant_Shooter/Blueprints/Weapons\n"
		   "+ClassFolders=Variant_Shooter/Blueprints/Pickups/Weapons\n";
	std::ofstream(Project.Path() + "Content/Maps/L_Armory.json") << R"({"actors": [
		{"class": "/Game/Variant_Shooter/Blueprints/BP_ShooterCharacter.BP_ShooterCharacter_C", "name": "Guard",
		 "location": [0, 0, 100], "properties": {"Current HP": 40}},
		{"class": "/Game/Variant_Shooter/Blueprints/Pickups/Weapons/BP_ShooterWeapon_Rifle.BP_ShooterWeapon_Rifle_C", "name": "RackRifle",
		 "location": [200, 0, 50]}]})";
	const FRun Run = RunWith("", "L_Armory -Frames=3 -Unpaced -project='" + Project.Path() + "'");
	EXPECT_EQ(Run.ExitCode, 0) << Run.Output;
	// As the output must match exactly, any message about a class or property that could not be
	// resolved fails the test.
	EXPECT_EQ(Run.Output, "QIRN_Dornvale: map L_Armory\nQIRN_Dornvale: 3 frames\n");
}
