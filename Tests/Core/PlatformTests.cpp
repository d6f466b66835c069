/*
 * Exercises the platform layer against the real operating system: clocks, sleeping, process and
 * environment queries, path handling, file operations, text encodings and the command line. The
 * path tests mostly compare literal results, while the file tests share a fixture that supplies a
 * temporary folder and clears the project folder overrides afterwards. Some tests change
 * process-wide state such as the command line, the project name and environment variables, and set
 * it back to a known value before they end, so that later tests don't inherit it.
 */
#include "HAL/FileManager.h"
#include "HAL/PlatformMisc.h"
#include "HAL/PlatformProcess.h"
#include "HAL/PlatformTime.h"
#include "Misc/App.h"
#include "Misc/CommandLine.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "Misc/TestClock.h"
#include "ScopedTempDir.h"
#include "StdStringConversion.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <stdlib.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
	// The file's bytes, or "<missing>".
	std::string ReadBytes(const FString& Path)
	{
		TArray<uint8> Bytes;
		if (!FFileHelper::LoadFileToArray(Bytes, *Path))
		{
			return "<missing>";
		}
		// The explicit length keeps NUL bytes, which the UTF-16 cases contain.
		return std::string(reinterpret_cast<const char*>(Bytes.GetData()), static_cast<size_t>(Bytes.Num()));
	}

	// Saving creates missing parent folders, which is how "outside/keep.txt" can be written into a
	// fresh temporary folder. Callers assert the result so that a test doesn't go on without its
	// input.
	bool WriteBytes(const FString& Path, const std::string& Bytes)
	{
		TArray<uint8> Array(reinterpret_cast<const uint8*>(Bytes.data()), static_cast<int32>(Bytes.size()));
		return FFileHelper::SaveArrayToFile(Array, *Path);
	}

	// Sets an environment variable for one scope, restoring the earlier value afterwards.
	class FScopedEnv
	{
	public:
		// A null Value removes the variable for the scope instead of setting it.
		FScopedEnv(const char* InName, const char* Value) : Name(InName)
		{
			if (const char* Old = getenv(InName))
			{
				// The old value is copied because getenv returns a pointer into the environment,
				// which the change below may invalidate.
				OldValue = Old;
				bHadValue = true;
			}
			if (Value)
			{
				setenv(InName, Value, 1);
			}
			else
			{
				unsetenv(InName);
			}
		}
		~FScopedEnv()
		{
			if (bHadValue)
			{
				setenv(Name.c_str(), OldValue.c_str(), 1);
			}
			else
			{
				unsetenv(Name.c_str());
			}
		}

	private:
		std::string Name;
		std::string OldValue;
		// Tells a variable that was set to an empty string, which is set again afterwards, from
		// one that didn't exist, which is removed.
		bool bHadValue = false;
	};

	// Restores the project folders when a test has moved them.
	class FileSystemTest : public ::testing::Test
	{
	protected:
		// An empty string drops an override. The overrides are process-wide, so without this a
		// later test would still see folders from this one.
		void TearDown() override
		{
			FPaths::SetProjectDir(FString());
			FPaths::SetProjectSavedDir(FString());
		}

		// googletest builds a new fixture object for each test, so this is created anew each time.
		// Get() ends with a slash, which lets the tests append names to it directly.
		FScopedTempDir Temp;
	};
}

TEST(PlatformTimeTest, TestClockReplacesTheClockUntilRemovedInNestedOrder)
{
	const double RealBefore = FPlatformTime::Seconds();
	{
		FTestClock Outer(100.0);
		EXPECT_EQ(FPlatformTime::Seconds(), 100.0);
		Outer.Advance(0.25);
		EXPECT_EQ(FPlatformTime::Seconds(), 100.25);
		// A cycle is one nanosecond here, so 100.25 s gives 100250000000. The 32-bit counter below
		// runs in microseconds and gives 100250000.
		EXPECT_EQ(FPlatformTime::Cycles64(), 100250000000ull);
		EXPECT_EQ(FPlatformTime::Cycles(), static_cast<uint32>(100250000ull));
		{
			// The inner clock hides the outer one without changing it, so the time is 100.25 again
			// once this block ends. The nested scopes guarantee that the clocks are removed in
			// reverse order.
			FTestClock Inner(-5.0);
			EXPECT_EQ(FPlatformTime::Seconds(), -5.0);
			// The count is unsigned, so a negative time is clamped to zero rather than wrapping
			// round to a huge number.
			EXPECT_EQ(FPlatformTime::Cycles64(), 0u);
		}
		EXPECT_EQ(FPlatformTime::Seconds(), 100.25);
		Outer.SetSeconds(3.0);
		EXPECT_EQ(FPlatformTime::Seconds(), 3.0);
	}
	const double RealAfter = FPlatformTime::Seconds();
	EXPECT_GE(RealAfter, RealBefore);
	// A clock still stuck at the last test value would return exactly 3.0.
	EXPECT_NE(RealAfter, 3.0);
}

TEST(PlatformTimeTest, RealClockIsMonotonicAndCountsSeconds)
{
	const double Start = FPlatformTime::Seconds();
	const uint64 StartCycles = FPlatformTime::Cycles64();
	FPlatformProcess::Sleep(0.02f);
	const double Elapsed = FPlatformTime::Seconds() - Start;
	EXPECT_GE(Elapsed, 0.02);
	// The wide bound tolerates a busy machine but still catches a wrong unit: 20 ms reported in
	// milliseconds would read as about 20.
	EXPECT_LT(Elapsed, 5.0);
	EXPECT_GE((FPlatformTime::Cycles64() - StartCycles) * FPlatformTime::GetSecondsPerCycle64(), 0.02);
}

TEST(PlatformProcessTest, SleepWaitsRealTimeWhileATestClockStandsStill)
{
	FTestClock Clock(10.0);
	// Real time has to come from steady_clock, because FPlatformTime stands at 10.0 throughout
	// this test and would show no wait at all.
	const auto Start = std::chrono::steady_clock::now();
	FPlatformProcess::Sleep(0.03f);
	// Negative and NaN durations must not turn into a long wait; the 2 s bound below would expose
	// one.
	FPlatformProcess::Sleep(-1.0f);
	FPlatformProcess::Sleep(NAN);
	const double Waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count();
	EXPECT_GE(Waited, 0.03);
	EXPECT_LT(Waited, 2.0);
	EXPECT_EQ(FPlatformTime::Seconds(), 10.0);
}

TEST(PlatformProcessTest, HostUserAndFolders)
{
	char Host[256] = {};
	// One byte is held back so that the zero-filled buffer stays terminated even if the host name
	// is cut off.
	ASSERT_EQ(gethostname(Host, sizeof(Host) - 1), 0);
	EXPECT_EQ(Utf8(FPlatformProcess::ComputerName()), Host);
	EXPECT_EQ(FPlatformProcess::ComputerName(), FPlatformProcess::ComputerName()) << "cached";

	const FString User(FPlatformProcess::UserName());
	EXPECT_FALSE(User.IsEmpty());
	for (const TCHAR Char : User)
	{
		// The default form of the user name holds letters and digits only. The form requested with
		// false is checked just for not being empty.
		EXPECT_TRUE(FChar::IsAlnum(Char));
	}
	EXPECT_FALSE(FString(FPlatformProcess::UserName(false)).IsEmpty());

	const FString BaseDir(FPlatformProcess::BaseDir());
	EXPECT_TRUE(BaseDir.EndsWith(TEXT("/")));
	// This ties the test to the name of its own executable: renaming the binary means changing
	// this line.
	EXPECT_TRUE(IFileManager::Get().FileExists(*(BaseDir + TEXT("CorePlatformTests"))));

	char Cwd[4096] = {};
	ASSERT_NE(getcwd(Cwd, sizeof(Cwd)), nullptr);
	// getcwd leaves out the trailing slash that GetCurrentWorkingDirectory adds.
	EXPECT_EQ(Utf8(FPlatformProcess::GetCurrentWorkingDirectory()), std::string(Cwd) + "/");
}

TEST(PlatformMiscTest, EnvironmentVariables)
{
	{
		// The two UTF-8 bytes must arrive as the single character U+00E9, and the spaces and "="
		// inside the value must survive.
		FScopedEnv Env("QIRN_CORE_TEST_VAR", "caf\xC3\xA9 = 1");
		EXPECT_EQ(FPlatformMisc::GetEnvironmentVariable(TEXT("QIRN_CORE_TEST_VAR")), FString(TEXT("caf\u00E9 = 1")));
	}
	// The scope has removed the variable again. A missing variable reads as an empty string, and
	// so do an empty and a null name.
	EXPECT_TRUE(FPlatformMisc::GetEnvironmentVariable(TEXT("QIRN_CORE_TEST_VAR")).IsEmpty());
	EXPECT_TRUE(FPlatformMisc::GetEnvironmentVariable(TEXT("")).IsEmpty());
	EXPECT_TRUE(FPlatformMisc::GetEnvironmentVariable(nullptr).IsEmpty());
}

TEST(AppTest, ProjectNameBufferHoldsTheBuiltInNameUntilSetAndTruncates)
{
	// No primary game module is linked into this program.
	EXPECT_EQ(FString(FApp::GetProjectName()), FString(TEXT("UnrealGame")));
	const FString Long(TEXT("P123456789012345678901234567890123456789012345678901234567890123456789"));
	FApp::SetProjectName(*Long);
	// 63 characters are kept and the rest is cut off without an error.
	EXPECT_EQ(FString(FApp::GetProjectName()), Long.Left(63));
	// Null is ignored, so the name set before stays in place.
	FApp::SetProjectName(nullptr);
	EXPECT_EQ(FString(FApp::GetProjectName()), Long.Left(63));
	// Puts back the name that the first check of this test expects, since the buffer outlives the
	// test.
	FApp::SetProjectName(TEXT("UnrealGame"));
}

TEST(PathsTest, FileNameParts)
{
	struct FCase
	{
		const TCHAR* Path;
		const TCHAR* Clean;
		const TCHAR* Base;
		// The result of GetBaseFilename with false: only the extension goes, and separators stay
		// as written, so "dir\file.tar.gz" gives "dir\file.tar".
		const TCHAR* BaseKeepingPath;
		const TCHAR* Extension;
		// The folder has no trailing slash, so "dir/" gives "dir", and "/file.txt" gives an empty
		// string rather than "/".
		const TCHAR* Folder;
	};
	// Only a dot after the last separator starts an extension, so "a.b/c" has none, and only the
	// last such dot counts, so "file.tar.gz" yields "gz". The name ".ini" is all extension and
	// leaves an empty base name.
	const FCase Cases[] = {
		{TEXT("Content/Maps/L_QIRN_FPS.umap"), TEXT("L_QIRN_FPS.umap"), TEXT("L_QIRN_FPS"), TEXT("Content/Maps/L_QIRN_FPS"), TEXT("umap"), TEXT("Content/Maps")},
		{TEXT("/Game/Maps/L_QIRN_FPS"), TEXT("L_QIRN_FPS"), TEXT("L_QIRN_FPS"), TEXT("/Game/Maps/L_QIRN_FPS"), TEXT(""), TEXT("/Game/Maps")},
		{TEXT("a.b/c"), TEXT("c"), TEXT("c"), TEXT("a.b/c"), TEXT(""), TEXT("a.b")},
		{TEXT("dir\\file.tar.gz"), TEXT("file.tar.gz"), TEXT("file.tar"), TEXT("dir\\file.tar"), TEXT("gz"), TEXT("dir")},
		{TEXT("file"), TEXT("file"), TEXT("file"), TEXT("file"), TEXT(""), TEXT("")},
		{TEXT("dir/"), TEXT(""), TEXT(""), TEXT("dir/"), TEXT(""), TEXT("dir")},
		{TEXT(".ini"), TEXT(".ini"), TEXT(""), TEXT(""), TEXT("ini"), TEXT("")},
		{TEXT("/file.txt"), TEXT("file.txt"), TEXT("file"), TEXT("/file"), TEXT("txt"), TEXT("")},
		{TEXT(""), TEXT(""), TEXT(""), TEXT(""), TEXT(""), TEXT("")},
	};
	for (const FCase& Case : Cases)
	{
		const FString Path(Case.Path);
		SCOPED_TRACE(Utf8(Path));
		EXPECT_EQ(Utf8(FPaths::GetCleanFilename(Path)), Utf8(Case.Clean));
		EXPECT_EQ(Utf8(FPaths::GetBaseFilename(Path)), Utf8(Case.Base));
		EXPECT_EQ(Utf8(FPaths::GetBaseFilename(Path, false)), Utf8(Case.BaseKeepingPath));
		EXPECT_EQ(Utf8(FPaths::GetExtension(Path)), Utf8(Case.Extension));
		// With true the dot is included, but only when there is an extension: "umap" becomes
		// ".umap", while an empty one stays empty instead of turning into a lone dot.
		EXPECT_EQ(Utf8(FPaths::GetExtension(Path, true)), FString(Case.Extension).IsEmpty() ? "" : "." + Utf8(Case.Extension));
		EXPECT_EQ(Utf8(FPaths::GetPath(Path)), Utf8(Case.Folder));
	}
}

TEST(PathsTest, ChangeExtensionCombineAndNormalise)
{
	// The new extension works with or without its dot, and an empty one strips the old extension
	// together with its dot.
	EXPECT_EQ(Utf8(FPaths::ChangeExtension(TEXT("a/b.txt"), TEXT("ini"))), "a/b.ini");
	EXPECT_EQ(Utf8(FPaths::ChangeExtension(TEXT("a/b.txt"), TEXT(".ini"))), "a/b.ini");
	EXPECT_EQ(Utf8(FPaths::ChangeExtension(TEXT("a/b.txt"), TEXT(""))), "a/b");
	// A name without an extension is left as it is rather than given one, and the dot in the
	// folder "a.d" isn't mistaken for an extension.
	EXPECT_EQ(Utf8(FPaths::ChangeExtension(TEXT("a.d/b"), TEXT("ini"))), "a.d/b");

	EXPECT_EQ(Utf8(FPaths::Combine(TEXT("a"), TEXT("b"))), "a/b");
	// Each joint ends up with exactly one slash, even where both sides bring their own.
	EXPECT_EQ(Utf8(FPaths::Combine(TEXT("a/"), TEXT("/b"), TEXT("c.json"))), "a/b/c.json");
	// An empty part adds no slash, so this doesn't become "/root//x", and an empty first part
	// below doesn't make the result absolute.
	EXPECT_EQ(Utf8(FPaths::Combine(FString(TEXT("/root")), TEXT(""), FString(TEXT("x")))), "/root/x");
	EXPECT_EQ(Utf8(FPaths::Combine(TEXT(""), TEXT("b"))), "b");
	EXPECT_EQ(Utf8(FPaths::Combine(TEXT("/"), TEXT("b"))), "/b");

	FString Dir(TEXT("a\\b\\"));
	// This form only turns backslashes into slashes and keeps the trailing one;
	// NormalizeDirectoryName also removes it.
	FPaths::NormalizeFilename(Dir);
	EXPECT_EQ(Utf8(Dir), "a/b/");
	FPaths::NormalizeDirectoryName(Dir);
	EXPECT_EQ(Utf8(Dir), "a/b");
	// The root keeps its only slash, because removing it would leave an empty path, which counts
	// as relative.
	FString Root(TEXT("/"));
	FPaths::NormalizeDirectoryName(Root);
	EXPECT_EQ(Utf8(Root), "/");

	EXPECT_TRUE(FPaths::IsRelative(TEXT("a/b")));
	EXPECT_TRUE(FPaths::IsRelative(TEXT("")));
	EXPECT_TRUE(FPaths::IsRelative(TEXT("./a")));
	EXPECT_FALSE(FPaths::IsRelative(TEXT("/a")));
	// A leading backslash counts as a separator and makes the path absolute.
	EXPECT_FALSE(FPaths::IsRelative(TEXT("\\a")));
}

TEST(PathsTest, CollapseRelativeDirectories)
{
	struct FCase
	{
		const TCHAR* In;
		bool bOk;
		// When bOk is false this equals In: a path that climbs above its start is left untouched,
		// not partly collapsed.
		const TCHAR* Out;
	};
	// Each ".." removes the folder before it, so "a/b/../c" becomes "a/c". A trailing slash
	// survives: "a/b/.." gives "a", but "a/b/../" gives "a/". Only segments that are exactly "."
	// or ".." are special, so "..b" and "a." are ordinary names.
	const FCase Cases[] = {
		{TEXT("a/b/../c"), true, TEXT("a/c")},
		{TEXT("/a/./b/"), true, TEXT("/a/b/")},
		{TEXT("a/b/.."), true, TEXT("a")},
		{TEXT("a/b/../"), true, TEXT("a/")},
		{TEXT("/a/.."), true, TEXT("/")},
		{TEXT("./a"), true, TEXT("a")},
		{TEXT("a/../.."), false, TEXT("a/../..")},
		{TEXT("../a"), false, TEXT("../a")},
		{TEXT("/../a"), false, TEXT("/../a")},
		{TEXT("a/..b/c"), true, TEXT("a/..b/c")},
		{TEXT("a./b"), true, TEXT("a./b")},
		{TEXT(""), true, TEXT("")},
	};
	for (const FCase& Case : Cases)
	{
		FString Path(Case.In);
		SCOPED_TRACE(Utf8(Path));
		EXPECT_EQ(FPaths::CollapseRelativeDirectories(Path), Case.bOk);
		EXPECT_EQ(Utf8(Path), Utf8(Case.Out));
	}
}

TEST(PathsTest, FullRelativeAndSamePaths)
{
	// The path is joined to the base and then collapsed, so "x/../y.txt" leaves only "y.txt" under
	// "/base/dir".
	EXPECT_EQ(Utf8(FPaths::ConvertRelativePathToFull(TEXT("/base/dir"), TEXT("x/../y.txt"))), "/base/dir/y.txt");
	// An absolute path ignores the base but still has its backslashes converted.
	EXPECT_EQ(Utf8(FPaths::ConvertRelativePathToFull(TEXT("/base"), TEXT("/abs\\file"))), "/abs/file");
	EXPECT_EQ(Utf8(FPaths::ConvertRelativePathToFull(TEXT("/base/"), TEXT(""))), "/base/");
	EXPECT_EQ(Utf8(FPaths::ConvertRelativePathToFull(TEXT("sub/f"))), Utf8(FPlatformProcess::GetCurrentWorkingDirectory()) + "sub/f");

	struct FCase
	{
		const TCHAR* Path;
		// Whatever follows the last slash is taken as a file name and ignored: for "/a/d/e.txt"
		// the starting folder is "/a/d/", so a single ".." reaches "/a/".
		const TCHAR* RelativeTo;
		const TCHAR* Result;
	};
	// Folder names are compared with case, so "/A/b" and "/a/" share only the root and the result
	// is "../A/b".
	const FCase Cases[] = {
		{TEXT("/a/b/c.txt"), TEXT("/a/"), TEXT("b/c.txt")},
		{TEXT("/a/b/c.txt"), TEXT("/a/d/e.txt"), TEXT("../b/c.txt")},
		{TEXT("/a/b/"), TEXT("/a/x/y/"), TEXT("../../b/")},
		{TEXT("/A/b"), TEXT("/a/"), TEXT("../A/b")},
	};
	for (const FCase& Case : Cases)
	{
		FString Path(Case.Path);
		SCOPED_TRACE(Utf8(Path));
		EXPECT_TRUE(FPaths::MakePathRelativeTo(Path, Case.RelativeTo));
		EXPECT_EQ(Utf8(Path), Utf8(Case.Result));
	}

	// Both sides are compared in collapsed form, with separators unified and a trailing slash
	// ignored, but letter case still counts.
	EXPECT_TRUE(FPaths::IsSamePath(TEXT("/a/b/../c/"), TEXT("/a/c")));
	EXPECT_TRUE(FPaths::IsSamePath(TEXT("/a\\c"), TEXT("/a/./c")));
	EXPECT_FALSE(FPaths::IsSamePath(TEXT("/a/C"), TEXT("/a/c")));
}

TEST_F(FileSystemTest, ProjectFoldersFollowOverridesThenCommandLineThenExecutable)
{
	ASSERT_FALSE(Temp.Get().IsEmpty());
	const std::string Root = Utf8(Temp.Get());
	{
		// Without either, the nearest folder above the executable holding Content/ and Config/:
		// the project itself when the build folder is inside it.
		FCommandLine::Set(TEXT(""));
		const char* ProjectRoot = std::getenv("QIRN_ROOT");
		const std::string Executable = Utf8(FPlatformProcess::BaseDir());
		// Searching backwards from position 0 can match only at the start, which makes this a
		// prefix test. The added slash keeps "/proj" from matching "/project2/". If the variable
		// is unset or the build lies elsewhere, the expected folder isn't known and the check is
		// skipped.
		if (ProjectRoot && Executable.rfind(std::string(ProjectRoot) + "/", 0) == 0)
		{
			EXPECT_EQ(Utf8(FPaths::ProjectDir()), std::string(ProjectRoot) + "/");
		}
	}
	{
		// The quoted value sits between other arguments and ends in "sub/..", so it has to be cut
		// at the closing quote and then collapsed.
		FCommandLine::Set(*(TEXT("L_Map -Frames=3 -project=\"") + Temp.Get() + TEXT("FromCommandLine/sub/..\" -Unpaced")));
		EXPECT_EQ(Utf8(FPaths::ProjectDir()), Root + "FromCommandLine/");
		// The override wins although the command line still names another folder. Clearing it
		// below brings the command line's folder back.
		FPaths::SetProjectDir(Temp / TEXT("Project/sub/.."));
		EXPECT_EQ(Utf8(FPaths::ProjectDir()), Root + "Project/");
		EXPECT_EQ(Utf8(FPaths::ProjectContentDir()), Root + "Project/Content/");
		EXPECT_EQ(Utf8(FPaths::ProjectConfigDir()), Root + "Project/Config/");
		FPaths::SetProjectDir(FString());
		EXPECT_EQ(Utf8(FPaths::ProjectDir()), Root + "FromCommandLine/");
		FCommandLine::Set(TEXT(""));
	}
	// The per-user folder is named after the project.
	const FString ProjectName = FApp::GetProjectName();
	FApp::SetProjectName(TEXT("Harbour"));
	{
		FScopedEnv Data("XDG_DATA_HOME", (Root + "data").c_str());
		EXPECT_EQ(Utf8(FPaths::ProjectUserDir()), Root + "data/Harbour/");
		EXPECT_EQ(Utf8(FPaths::ProjectSavedDir()), Root + "data/Harbour/Saved/");
		FPaths::SetProjectSavedDir(Temp / TEXT("MySaved"));
		EXPECT_EQ(Utf8(FPaths::ProjectSavedDir()), Root + "MySaved/");
		// Without this the override would also win in the next block and hide the folder derived
		// from HOME.
		FPaths::SetProjectSavedDir(FString());
	}
	{
		// A relative XDG_DATA_HOME is ignored, so the folder falls back to .local/share under
		// HOME.
		FScopedEnv Data("XDG_DATA_HOME", "relative/ignored");
		FScopedEnv Home("HOME", (Root + "home").c_str());
		EXPECT_EQ(Utf8(FPaths::ProjectSavedDir()), Root + "home/.local/share/Harbour/Saved/");
	}
	FApp::SetProjectName(*ProjectName);
}

TEST_F(FileSystemTest, FileManagerFilesAndFolders)
{
	ASSERT_FALSE(Temp.Get().IsEmpty());
	IFileManager& Files = IFileManager::Get();
	const FString Deep = Temp / TEXT("one/two/three");
	// Without the second argument only the last folder may be missing, and here its parents are
	// missing too. Creating a folder that already exists succeeds.
	EXPECT_FALSE(Files.MakeDirectory(*Deep));
	EXPECT_TRUE(Files.MakeDirectory(*Deep, true));
	EXPECT_TRUE(Files.MakeDirectory(*Deep, true));
	EXPECT_TRUE(FPaths::DirectoryExists(Deep));
	EXPECT_FALSE(FPaths::FileExists(Deep));
	// -1 means that there is no file to measure, which holds for a folder as well as for a missing
	// path.
	EXPECT_EQ(Files.FileSize(*Deep), -1);

	const FString File = Temp / TEXT("one/a.txt");
	ASSERT_TRUE(WriteBytes(File, "12345"));
	EXPECT_TRUE(FPaths::FileExists(File));
	EXPECT_FALSE(FPaths::DirectoryExists(File));
	EXPECT_EQ(Files.FileSize(*File), 5);
	EXPECT_EQ(Files.FileSize(*(Temp / TEXT("missing"))), -1);

	// The destination comes first and the source second. The missing folder "copy" is created on
	// the way.
	EXPECT_EQ(Files.Copy(*(Temp / TEXT("copy/b.txt")), *File), uint32(COPY_OK));
	EXPECT_EQ(ReadBytes(Temp / TEXT("copy/b.txt")), "12345");
	// Passing false forbids replacing, and copy/b.txt exists by now.
	EXPECT_EQ(Files.Copy(*(Temp / TEXT("copy/b.txt")), *File, false), uint32(COPY_Fail));
	EXPECT_EQ(Files.Copy(*(Temp / TEXT("copy/c.txt")), *(Temp / TEXT("missing"))), uint32(COPY_Fail));

	// A refused move must leave the source in place, since the next line moves that same file.
	EXPECT_FALSE(Files.Move(*(Temp / TEXT("copy/b.txt")), *File, false));
	EXPECT_TRUE(Files.Move(*(Temp / TEXT("moved/x.txt")), *File));
	EXPECT_FALSE(FPaths::FileExists(File));
	EXPECT_EQ(ReadBytes(Temp / TEXT("moved/x.txt")), "12345");

	// A file that is already gone counts as deleted, unless the second argument demands that it
	// exist.
	EXPECT_TRUE(Files.Delete(*(Temp / TEXT("missing"))));
	EXPECT_FALSE(Files.Delete(*(Temp / TEXT("missing")), true));
	EXPECT_FALSE(Files.Delete(*Deep)) << "never a folder";
	EXPECT_TRUE(Files.Delete(*(Temp / TEXT("moved/x.txt")), true));
	EXPECT_FALSE(FPaths::FileExists(Temp / TEXT("moved/x.txt")));

	// Refused because "one" still holds "two/three". "moved" can go because its only file was
	// deleted above, and a missing folder follows the same rule as a missing file.
	EXPECT_FALSE(Files.DeleteDirectory(*(Temp / TEXT("one"))));
	EXPECT_TRUE(Files.DeleteDirectory(*(Temp / TEXT("moved")), true));
	EXPECT_TRUE(Files.DeleteDirectory(*(Temp / TEXT("nothing"))));
	EXPECT_FALSE(Files.DeleteDirectory(*(Temp / TEXT("nothing")), true));
}

TEST_F(FileSystemTest, DeleteDirectoryTreeRemovesLinksNotTheirTargets)
{
	ASSERT_FALSE(Temp.Get().IsEmpty());
	IFileManager& Files = IFileManager::Get();
	ASSERT_TRUE(WriteBytes(Temp / TEXT("outside/keep.txt"), "keep"));
	ASSERT_TRUE(WriteBytes(Temp / TEXT("tree/sub/file.txt"), "x"));
	// The link lies inside the tree but points outside it, so a delete that followed it would
	// empty "outside".
	ASSERT_EQ(symlink(Utf8(Temp / TEXT("outside")).c_str(), Utf8(Temp / TEXT("tree/link")).c_str()), 0);

	// The second argument requires the folder to exist, and the third allows its contents to be
	// deleted with it.
	EXPECT_TRUE(Files.DeleteDirectory(*(Temp / TEXT("tree")), true, true));
	EXPECT_FALSE(FPaths::DirectoryExists(Temp / TEXT("tree")));
	EXPECT_EQ(ReadBytes(Temp / TEXT("outside/keep.txt")), "keep");
}

TEST_F(FileSystemTest, FindFilesByExtension)
{
	ASSERT_FALSE(Temp.Get().IsEmpty());
	for (const TCHAR* Name : {TEXT("b.ini"), TEXT("a.INI"), TEXT("c.json"), TEXT("noext")})
	{
		ASSERT_TRUE(WriteBytes(Temp / Name, "x"));
	}
	// A folder must not be listed among the files, even when its name matches the extension.
	ASSERT_TRUE(IFileManager::Get().MakeDirectory(*(Temp / TEXT("d.ini"))));

	TArray<FString> Found;
	// Results are appended, so this entry has to stay first. The new ones follow in sorted order,
	// and the extension matches in either case.
	Found.Add(TEXT("kept"));
	IFileManager::Get().FindFiles(Found, *Temp.Get(), TEXT("ini"));
	ASSERT_EQ(Found.Num(), 3);
	EXPECT_EQ(Utf8(Found[0]), "kept");
	EXPECT_EQ(Utf8(Found[1]), "a.INI");
	EXPECT_EQ(Utf8(Found[2]), "b.ini");

	TArray<FString> All;
	// GetPath gives the same folder without its trailing slash, and here the extension carries its
	// dot; both forms must work.
	IFileManager::Get().FindFiles(All, *FPaths::GetPath(Temp.Get()), TEXT(".json"));
	ASSERT_EQ(All.Num(), 1);
	EXPECT_EQ(Utf8(All[0]), "c.json");

	TArray<FString> Every;
	IFileManager::Get().FindFiles(Every, *Temp.Get(), nullptr);
	// A null extension lists the four files written above, still without the folder "d.ini".
	EXPECT_EQ(Every.Num(), 4);
	TArray<FString> None;
	IFileManager::Get().FindFiles(None, *(Temp / TEXT("missing")), nullptr);
	EXPECT_EQ(None.Num(), 0);
}

TEST_F(FileSystemTest, SaveStringToFileEncodings)
{
	ASSERT_FALSE(Temp.Get().IsEmpty());
	using EEncodingOptions = FFileHelper::EEncodingOptions;
	// One ASCII character, one that needs two bytes in UTF-8, and one beyond U+FFFF that needs a
	// surrogate pair in UTF-16.
	const FString Text(TEXT("A\u00E9\U0001F600"));
	struct FCase
	{
		EEncodingOptions Options;
		std::string Bytes;
		bool bReadsBack;
	};
	// In the UTF-16 row, U+1F600 splits into D83D and DE00, stored low byte first as 3D D8 00 DE;
	// the length 10 is explicit because the text contains NULs. The byte order mark is a separate
	// literal because its last hex escape would otherwise take the following "A" as another digit.
	// ForceAnsi writes one "?" for each character it can't hold, so that text can't be read back.
	const FCase Cases[] = {
		{EEncodingOptions::AutoDetect, "A\xC3\xA9\xF0\x9F\x98\x80", true},
		{EEncodingOptions::ForceUTF8WithoutBOM, "A\xC3\xA9\xF0\x9F\x98\x80", true},
		{EEncodingOptions::ForceUTF8, "\xEF\xBB\xBF" "A\xC3\xA9\xF0\x9F\x98\x80", true},
		{EEncodingOptions::ForceUnicode, std::string("\xFF\xFE" "A\0\xE9\0\x3D\xD8\x00\xDE", 10), true},
		{EEncodingOptions::ForceAnsi, "A??", false},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(static_cast<int>(Case.Options));
		// The rounds share one file, so a shorter text must not leave bytes of a longer one
		// behind.
		const FString Path = Temp / TEXT("enc.txt");
		ASSERT_TRUE(FFileHelper::SaveStringToFile(Text, *Path, Case.Options));
		EXPECT_EQ(ReadBytes(Path), Case.Bytes);
		FString Loaded;
		ASSERT_TRUE(FFileHelper::LoadFileToString(Loaded, *Path));
		EXPECT_EQ(Loaded.Equals(Text, ESearchCase::CaseSensitive), Case.bReadsBack);
	}
}

TEST_F(FileSystemTest, LoadFileToStringDecodings)
{
	ASSERT_FALSE(Temp.Get().IsEmpty());
	struct FCase
	{
		std::string Bytes;
		const TCHAR* Text;
	};
	// A leading FF FE selects little-endian UTF-16 and FE FF big-endian; without a mark the bytes
	// are read as UTF-8. In the 12-byte row D800 is followed by "=", DC00 has no high half before
	// it and D83D ends the file, so each becomes U+FFFD. So does the odd last byte in the 5-byte
	// row.
	const FCase Cases[] = {
		{"plain", TEXT("plain")},
		{"\xEF\xBB\xBF" "bom \xC3\xA9", TEXT("bom \u00E9")},
		{std::string("\xFF\xFE" "h\0i\0", 6), TEXT("hi")},
		{std::string("\xFE\xFF\0h\0i\xD8\x3D\xDE\x00", 10), TEXT("hi\U0001F600")},
		{std::string("\xFF\xFE" "h\0i", 5), TEXT("h\uFFFD")},
		// Unpaired surrogates read as U+FFFD, as the UTF-8 form of the text would.
		{std::string("\xFF\xFE" "K\0\x00\xD8=\0\x00\xDC\x3D\xD8", 12), TEXT("K\uFFFD=\uFFFD\uFFFD")},
		{std::string("\xFE\xFF\xDC\x00\xD8\x3D\xDE\x00\xD8\x3D", 10), TEXT("\uFFFD\U0001F600\uFFFD")},
		{"bad \xC3 byte", TEXT("bad \uFFFD byte")},
		{"", TEXT("")},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Bytes);
		const FString Path = Temp / TEXT("dec.txt");
		ASSERT_TRUE(WriteBytes(Path, Case.Bytes));
		// The old text shows that loading replaces the string, even when the file is empty.
		FString Loaded(TEXT("old"));
		ASSERT_TRUE(FFileHelper::LoadFileToString(Loaded, *Path));
		EXPECT_TRUE(Loaded.Equals(FString(Case.Text), ESearchCase::CaseSensitive)) << Utf8(Loaded);
	}

	// A failed load must leave its output alone, so both outputs start with content that is
	// checked afterwards.
	FString Untouched(TEXT("old"));
	TArray<uint8> Bytes;
	Bytes.Add(7);
	EXPECT_FALSE(FFileHelper::LoadFileToString(Untouched, *(Temp / TEXT("missing.txt"))));
	EXPECT_FALSE(FFileHelper::LoadFileToArray(Bytes, *Temp.Get())) << "a folder";
	EXPECT_EQ(Utf8(Untouched), "old");
	EXPECT_EQ(Bytes.Num(), 1);

	// CRLF, LF and a lone CR each end one line. The empty line is kept, and the final line break
	// doesn't start a sixth.
	ASSERT_TRUE(WriteBytes(Temp / TEXT("lines.txt"), "one\r\ntwo\n\nthree\rfour\n"));
	TArray<FString> Lines;
	ASSERT_TRUE(FFileHelper::LoadFileToStringArray(Lines, *(Temp / TEXT("lines.txt"))));
	ASSERT_EQ(Lines.Num(), 5);
	EXPECT_EQ(Utf8(Lines[0]), "one");
	EXPECT_EQ(Utf8(Lines[1]), "two");
	EXPECT_EQ(Utf8(Lines[2]), "");
	EXPECT_EQ(Utf8(Lines[3]), "three");
	EXPECT_EQ(Utf8(Lines[4]), "four");
}

TEST_F(FileSystemTest, WritesReplaceWholeFilesAndKeepTheirPermissions)
{
	ASSERT_FALSE(Temp.Get().IsEmpty());
	const FString Path = Temp / TEXT("made/on/demand.txt");
	ASSERT_TRUE(FFileHelper::SaveStringToFile(TEXT("first"), *Path));
	// Owner-only access shows whether the second save keeps the mode of the file it replaces.
	ASSERT_EQ(chmod(Utf8(Path).c_str(), 0600), 0);
	ASSERT_TRUE(FFileHelper::SaveStringToFile(TEXT("second"), *Path));
	EXPECT_EQ(ReadBytes(Path), "second");
	struct stat Info;
	ASSERT_EQ(stat(Utf8(Path).c_str(), &Info), 0);
	EXPECT_EQ(Info.st_mode & 0777, 0600u);

	// A folder in the way: the write fails and leaves nothing behind.
	ASSERT_TRUE(IFileManager::Get().MakeDirectory(*(Temp / TEXT("made/blocked"))));
	EXPECT_FALSE(FFileHelper::SaveStringToFile(TEXT("x"), *(Temp / TEXT("made/blocked"))));
	TArray<FString> Left;
	IFileManager::Get().FindFiles(Left, *(Temp / TEXT("made")), nullptr);
	// FindFiles lists no folders, so "on" and "blocked" don't count, and zero means that the
	// failed write left no file beside them.
	EXPECT_EQ(Left.Num(), 0);
	IFileManager::Get().FindFiles(Left, *(Temp / TEXT("made/on")), nullptr);
	ASSERT_EQ(Left.Num(), 1);
	EXPECT_EQ(Utf8(Left[0]), "demand.txt");
}

TEST(CommandLineTest, BuildFromArgVQuotesArgumentsWithSpaces)
{
	const char* Args[] = {"./QIRN_Dornvale", "L_QIRN_FPS", "-QIRNName=Night Owl", "two words", "-Unpaced", "-QIRNSite=http://127.0.0.1:8080", "caf\xC3\xA9"};
	// The program path in Args[0] is dropped. In "-QIRNName=Night Owl" only the value is quoted,
	// while "two words" is quoted whole.
	const FString Line = FCommandLine::BuildFromArgV(nullptr, 7, Args, nullptr);
	EXPECT_EQ(Utf8(Line), "L_QIRN_FPS -QIRNName=\"Night Owl\" \"two words\" -Unpaced -QIRNSite=http://127.0.0.1:8080 caf\xC3\xA9");
	// A count of 2 leaves only Args[1], and spaces join it to the prefix and suffix.
	EXPECT_EQ(Utf8(FCommandLine::BuildFromArgV(TEXT("pre"), 2, Args, TEXT("-post"))), "pre L_QIRN_FPS -post");
	EXPECT_EQ(Utf8(FCommandLine::BuildFromArgV(nullptr, 1, Args, nullptr)), "");

	FCommandLine::Set(*Line);
	EXPECT_EQ(Utf8(FCommandLine::Get()), Utf8(Line));
	// Append adds no separator, so the text brings its own leading space.
	FCommandLine::Append(TEXT(" -Frames=10"));
	EXPECT_TRUE(FString(FCommandLine::Get()).EndsWith(TEXT("-Unpaced -QIRNSite=http://127.0.0.1:8080 caf\u00E9 -Frames=10")));
	FCommandLine::Set(nullptr);
	EXPECT_EQ(Utf8(FCommandLine::Get()), "");
}
