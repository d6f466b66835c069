#include "CredentialStore.h"
#include "Misc/App.h"
#include "ScopedTempDir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace
{
	mode_t ModeOf(const fs::path& Path)
	{
		struct stat Info;
		return lstat(Path.c_str(), &Info) == 0 ? (Info.st_mode & 07777) : 0;
	}

	std::string ToUtf8(const FString& Text)
	{
		return TCHAR_TO_UTF8(*Text);
	}

	std::string ReadBytes(const fs::path& Path)
	{
		std::ifstream In(Path, std::ios::binary);
		return std::string(std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>());
	}

	// A fresh folder per test; the store keeps its files in Root/store, which it creates.
	class CredentialStoreTest : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			ASSERT_FALSE(Temp.Path().empty());
			Root = Temp.Path();
			Folder = Root / "store";
			FCredentialStore::SetTestFolder(FString(Folder.c_str()));
		}

		void TearDown() override { FCredentialStore::SetTestFolder(FString()); }

		FScopedTempDir Temp;
		fs::path Root;
		fs::path Folder;
	};
}

TEST_F(CredentialStoreTest, WriteReadReplaceDelete)
{
	ASSERT_TRUE(FCredentialStore::Write(TEXT("AccountToken"), TEXT("t\u00f6ken \u20ac 1")));
	EXPECT_EQ(ModeOf(Folder), 0700u);
	EXPECT_EQ(ModeOf(Folder / "AccountToken"), 0600u);
	EXPECT_EQ(ReadBytes(Folder / "AccountToken"), "t\xc3\xb6ken \xe2\x82\xac 1");

	FString Secret;
	ASSERT_TRUE(FCredentialStore::Read(TEXT("AccountToken"), Secret));
	EXPECT_TRUE(Secret.Equals(TEXT("t\u00f6ken \u20ac 1")));

	ASSERT_TRUE(FCredentialStore::Write(TEXT("AccountToken"), TEXT("second")));
	ASSERT_TRUE(FCredentialStore::Read(TEXT("AccountToken"), Secret));
	EXPECT_TRUE(Secret.Equals(TEXT("second")));
	// The replacement went through a temporary file that is gone again.
	EXPECT_EQ(std::distance(fs::directory_iterator(Folder), fs::directory_iterator()), 1);

	ASSERT_TRUE(FCredentialStore::Write(TEXT("Other"), TEXT("kept")));
	EXPECT_TRUE(FCredentialStore::Delete(TEXT("AccountToken")));
	EXPECT_FALSE(fs::exists(Folder / "AccountToken"));
	Secret = TEXT("unchanged");
	EXPECT_FALSE(FCredentialStore::Read(TEXT("AccountToken"), Secret));
	EXPECT_TRUE(Secret.Equals(TEXT("unchanged")));
	EXPECT_TRUE(FCredentialStore::Read(TEXT("Other"), Secret));
	EXPECT_TRUE(Secret.Equals(TEXT("kept")));
	// Nothing is stored under the key any more, so deleting again succeeds.
	EXPECT_TRUE(FCredentialStore::Delete(TEXT("AccountToken")));
}

TEST_F(CredentialStoreTest, NothingStoredYet)
{
	FString Secret = TEXT("unchanged");
	EXPECT_FALSE(FCredentialStore::Read(TEXT("AccountToken"), Secret));
	EXPECT_TRUE(Secret.Equals(TEXT("unchanged")));
	EXPECT_TRUE(FCredentialStore::Delete(TEXT("AccountToken")));
	EXPECT_FALSE(fs::exists(Folder));
}

TEST_F(CredentialStoreTest, KeysThatAreNotPlainNamesAreRefused)
{
	const FString Keys[] = {
		FString(),
		FString(TEXT("../escape")),
		FString(TEXT("a/b")),
		FString(TEXT(".hidden")),
		FString(TEXT("with space")),
		FString(TEXT("k\u00e9y")),
		FString(std::u16string(65, u'x')),
	};
	for (const FString& Key : Keys)
	{
		FString Secret;
		EXPECT_FALSE(FCredentialStore::Write(Key, TEXT("secret"))) << TCHAR_TO_UTF8(*Key);
		EXPECT_FALSE(FCredentialStore::Read(Key, Secret)) << TCHAR_TO_UTF8(*Key);
		EXPECT_FALSE(FCredentialStore::Delete(Key)) << TCHAR_TO_UTF8(*Key);
	}
	EXPECT_FALSE(fs::exists(Root / "escape"));
	EXPECT_FALSE(fs::exists(Folder));
	EXPECT_TRUE(FCredentialStore::Write(FString(std::u16string(64, u'x')), TEXT("secret")));
}

TEST_F(CredentialStoreTest, TamperedFileIsRefused)
{
	struct FCase
	{
		const char* Name;
		void (*Tamper)(const fs::path& File, const fs::path& Root);
	};
	const FCase Cases[] = {
		{"world-readable", [](const fs::path& File, const fs::path&) { chmod(File.c_str(), 0644); }},
		{"group-readable", [](const fs::path& File, const fs::path&) { chmod(File.c_str(), 0640); }},
		{"symbolic link", [](const fs::path& File, const fs::path& Root)
			{
				const fs::path Target = Root / "elsewhere";
				std::ofstream(Target) << "planted";
				chmod(Target.c_str(), 0600);
				fs::remove(File);
				fs::create_symlink(Target, File);
			}},
		{"another user's", [](const fs::path& File, const fs::path&)
			{
				if (chown(File.c_str(), geteuid() + 4242, static_cast<gid_t>(-1)) != 0)
				{
					std::perror("chown");
				}
			}},
	};
	for (const FCase& Case : Cases)
	{
		if (std::string(Case.Name) == "another user's" && geteuid() != 0)
		{
			continue;
		}
		ASSERT_TRUE(FCredentialStore::Write(TEXT("AccountToken"), TEXT("secret"))) << Case.Name;
		Case.Tamper(Folder / "AccountToken", Root);
		FString Secret = TEXT("unchanged");
		EXPECT_FALSE(FCredentialStore::Read(TEXT("AccountToken"), Secret)) << Case.Name;
		EXPECT_TRUE(Secret.Equals(TEXT("unchanged"))) << Case.Name;
		// Writing replaces the file with a private one again.
		ASSERT_TRUE(FCredentialStore::Write(TEXT("AccountToken"), TEXT("fresh"))) << Case.Name;
		EXPECT_EQ(ModeOf(Folder / "AccountToken"), 0600u) << Case.Name;
		ASSERT_TRUE(FCredentialStore::Read(TEXT("AccountToken"), Secret)) << Case.Name;
		EXPECT_TRUE(Secret.Equals(TEXT("fresh"))) << Case.Name;
	}
	// The link was replaced, not written through.
	EXPECT_EQ(ReadBytes(Root / "elsewhere"), "planted");
}

TEST_F(CredentialStoreTest, FolderOthersCanEnterIsTightened)
{
	ASSERT_TRUE(FCredentialStore::Write(TEXT("AccountToken"), TEXT("secret")));
	struct FCase
	{
		mode_t Mode;
		void (*Use)();
	};
	const FCase Cases[] = {
		{0755, []() { FString Secret; EXPECT_TRUE(FCredentialStore::Read(TEXT("AccountToken"), Secret)); EXPECT_TRUE(Secret.Equals(TEXT("secret"))); }},
		{0710, []() { EXPECT_TRUE(FCredentialStore::Write(TEXT("AccountToken"), TEXT("secret"))); }},
		{0777, []() { EXPECT_TRUE(FCredentialStore::Write(TEXT("AccountToken"), TEXT("secret"))); }},
		{0701, []() { EXPECT_TRUE(FCredentialStore::Delete(TEXT("Absent"))); }},
		{0750, []() { FString Secret; EXPECT_TRUE(FCredentialStore::Read(TEXT("AccountToken"), Secret)); }},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(std::to_string(Case.Mode));
		ASSERT_EQ(chmod(Folder.c_str(), Case.Mode), 0);
		Case.Use();
		EXPECT_EQ(ModeOf(Folder), 0700u);
	}
	EXPECT_EQ(ReadBytes(Folder / "AccountToken"), "secret");
}

// A stand-in folder takes the secret service's place: a secret written while the service is
// missing (or failing) goes to the files, and a later run with the service moves it there.
TEST_F(CredentialStoreTest, MovesBetweenTheFilesAndTheService)
{
	const fs::path Service = Root / "service";
	enum class EAction { Write, Read, Delete };
	struct FStep
	{
		bool bService;        // whether this run has the secret service
		EAction Action;
		const char* Secret;   // written, or expected from a read (nullptr: nothing found)
		const char* InFile;   // the file copy afterwards (nullptr: none)
		const char* InService;
	};
	const FStep Steps[] = {
		{false, EAction::Write, "first", "first", nullptr},
		{false, EAction::Read, "first", "first", nullptr},
		// The service answers: the file's secret is read, moved and removed from the file.
		{true, EAction::Read, "first", nullptr, "first"},
		{true, EAction::Read, "first", nullptr, "first"},
		{false, EAction::Read, nullptr, nullptr, "first"},
		// A file written later is newer than the service's copy, so it wins and replaces it.
		{false, EAction::Write, "second", "second", "first"},
		{true, EAction::Read, "second", nullptr, "second"},
		// Writing with the service leaves no older file copy behind.
		{false, EAction::Write, "third", "third", "second"},
		{true, EAction::Write, "fourth", nullptr, "fourth"},
		{true, EAction::Read, "fourth", nullptr, "fourth"},
		// Deleting clears both.
		{false, EAction::Write, "fifth", "fifth", "fourth"},
		{true, EAction::Delete, nullptr, nullptr, nullptr},
		{true, EAction::Read, nullptr, nullptr, nullptr},
		{false, EAction::Read, nullptr, nullptr, nullptr},
	};
	int Index = 0;
	for (const FStep& Step : Steps)
	{
		SCOPED_TRACE("step " + std::to_string(Index++));
		FCredentialStore::SetTestFolder(FString(Folder.c_str()), Step.bService ? FString(Service.c_str()) : FString());
		FString Secret = TEXT("unchanged");
		switch (Step.Action)
		{
		case EAction::Write:
			EXPECT_TRUE(FCredentialStore::Write(TEXT("AccountToken"), FString(Step.Secret)));
			break;
		case EAction::Read:
			EXPECT_EQ(FCredentialStore::Read(TEXT("AccountToken"), Secret), Step.Secret != nullptr);
			EXPECT_EQ(ToUtf8(Secret), Step.Secret ? Step.Secret : "unchanged");
			break;
		case EAction::Delete:
			EXPECT_TRUE(FCredentialStore::Delete(TEXT("AccountToken")));
			break;
		}
		EXPECT_EQ(fs::exists(Folder / "AccountToken") ? ReadBytes(Folder / "AccountToken") : "<none>", Step.InFile ? Step.InFile : "<none>");
		EXPECT_EQ(fs::exists(Service / "AccountToken") ? ReadBytes(Service / "AccountToken") : "<none>", Step.InService ? Step.InService : "<none>");
	}
}

// While the service fails, secrets stay in the files, and nothing is lost.
TEST_F(CredentialStoreTest, FailingServiceLeavesTheSecretInTheFiles)
{
	const fs::path Service = Root / "service";
	fs::create_directory(Root / "real");
	fs::create_directory_symlink(Root / "real", Service);
	FCredentialStore::SetTestFolder(FString(Folder.c_str()), FString(Service.c_str()));

	ASSERT_TRUE(FCredentialStore::Write(TEXT("AccountToken"), TEXT("kept")));
	EXPECT_EQ(ReadBytes(Folder / "AccountToken"), "kept");
	FString Secret;
	ASSERT_TRUE(FCredentialStore::Read(TEXT("AccountToken"), Secret));
	EXPECT_TRUE(Secret.Equals(TEXT("kept")));
	EXPECT_EQ(ReadBytes(Folder / "AccountToken"), "kept");
	EXPECT_TRUE(fs::is_empty(Root / "real"));
	// What the service holds cannot be cleared, so the delete is not reported done.
	EXPECT_FALSE(FCredentialStore::Delete(TEXT("AccountToken")));
	EXPECT_FALSE(fs::exists(Folder / "AccountToken"));
}

TEST_F(CredentialStoreTest, FolderReplacedByLinkIsRefused)
{
	fs::create_directory(Root / "real");
	chmod((Root / "real").c_str(), 0700);
	fs::create_directory_symlink(Root / "real", Folder);
	EXPECT_FALSE(FCredentialStore::Write(TEXT("AccountToken"), TEXT("secret")));
	EXPECT_TRUE(fs::is_empty(Root / "real"));
}

// Without a test folder the store asks the session bus for a secret service; when none answers
// (no bus at all, or a bus without one) the files go under the user's config folder, in the
// project's own folder.
TEST_F(CredentialStoreTest, DefaultFolderWhenNoSecretServiceAnswers)
{
	FCredentialStore::SetTestFolder(FString());
	const FString ProjectName = FApp::GetProjectName();
	FApp::SetProjectName(TEXT("Harbour"));
	const fs::path ConfigHome = Root / "config";
	setenv("XDG_CONFIG_HOME", ConfigHome.c_str(), 1);

	// A real session bus on which nobody offers the secret service.
	int Pipe[2];
	ASSERT_EQ(pipe(Pipe), 0);
	const pid_t Daemon = fork();
	ASSERT_GE(Daemon, 0);
	if (Daemon == 0)
	{
		dup2(Pipe[1], STDOUT_FILENO);
		const int Null = open("/dev/null", O_WRONLY);
		dup2(Null, STDERR_FILENO);
		close(Pipe[0]);
		execlp("dbus-daemon", "dbus-daemon", "--session", "--nofork", "--print-address=1", static_cast<char*>(nullptr));
		_exit(127);
	}
	close(Pipe[1]);
	std::string Address;
	char Ch = 0;
	while (read(Pipe[0], &Ch, 1) == 1 && Ch != '\n')
	{
		Address += Ch;
	}
	close(Pipe[0]);
	if (!Address.empty())
	{
		setenv("DBUS_SESSION_BUS_ADDRESS", Address.c_str(), 1);
	}
	else
	{
		unsetenv("DBUS_SESSION_BUS_ADDRESS");
	}

	const bool bWritten = FCredentialStore::Write(TEXT("AccountToken"), TEXT("secret"));
	FString Secret;
	const bool bRead = FCredentialStore::Read(TEXT("AccountToken"), Secret);
	FApp::SetProjectName(*ProjectName);
	kill(Daemon, SIGTERM);
	waitpid(Daemon, nullptr, 0);

	ASSERT_TRUE(bWritten);
	const fs::path Expected = ConfigHome / "Harbour" / "Credentials" / "AccountToken";
	EXPECT_EQ(ModeOf(Expected), 0600u);
	EXPECT_EQ(ModeOf(Expected.parent_path()), 0700u);
	EXPECT_EQ(ReadBytes(Expected), "secret");
	ASSERT_TRUE(bRead);
	EXPECT_TRUE(Secret.Equals(TEXT("secret")));
}
