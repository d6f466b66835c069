/*
 * Checks how the module manager registers, loads, starts and unloads modules. The recording
 * modules append a line to one shared log as they are made, started, shut down and destroyed, and
 * the tests compare that log with an exact sequence. The log and the manager keep their state
 * between tests in one process, so the log is cleared before each stretch that is compared.
 */
#include "Containers/StringConv.h"
#include "Misc/App.h"
#include "Modules/ModuleManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
	// A function-local static is built on first use, so the log exists however early a module is
	// constructed.
	std::vector<std::string>& Events()
	{
		static std::vector<std::string> Log;
		return Log;
	}

	class FRecordingModule : public IModuleInterface
	{
	public:
		explicit FRecordingModule(const char* InName) : Name(InName) { Events().push_back(Name + " made"); }
		~FRecordingModule() override { Events().push_back(Name + " destroyed"); }
		void StartupModule() override { Events().push_back(Name + " started"); }
		void ShutdownModule() override { Events().push_back(Name + " shut down"); }

	private:
		std::string Name;
	};

	class FSocketsModule : public FRecordingModule
	{
	public:
		FSocketsModule() : FRecordingModule("Sockets") {}
	};

	// Loads the module it depends on from its own start-up.
	class FWebSocketsModule : public FRecordingModule
	{
	public:
		FWebSocketsModule() : FRecordingModule("WebSockets") {}
		// Sockets is loaded while WebSockets is still starting, and the base logs only afterwards,
		// so the nested load has to finish first.
		void StartupModule() override
		{
			FModuleManager::Get().LoadModuleChecked(TEXT("TestSockets"));
			FRecordingModule::StartupModule();
		}
	};

	class FGameModule : public FDefaultGameModuleImpl
	{
	};
}

IMPLEMENT_MODULE(FSocketsModule, TestSockets)
IMPLEMENT_MODULE(FWebSocketsModule, TestWebSockets)
IMPLEMENT_MODULE(FDefaultModuleImpl, TestPlain)
IMPLEMENT_PRIMARY_GAME_MODULE(FGameModule, TestGame, "QIRN_TestGame")

TEST(ModuleTest, PrimaryGameModuleSetsTheProjectNameDuringStaticInitialisation)
{
	EXPECT_EQ(std::string(TCHAR_TO_UTF8(FApp::GetProjectName())), "QIRN_TestGame");
	IModuleInterface* Game = FModuleManager::Get().LoadModule(TEXT("TestGame"));
	ASSERT_NE(Game, nullptr);
	EXPECT_TRUE(Game->IsGameModule());
	EXPECT_FALSE(FModuleManager::LoadModuleChecked<IModuleInterface>(TEXT("TestPlain")).IsGameModule());
}

TEST(ModuleTest, ModulesLoadOnceStartInDependencyOrderAndShutDownInReverse)
{
	Events().clear();
	FModuleManager& Manager = FModuleManager::Get();
	EXPECT_TRUE(Manager.ModuleExists(TEXT("TestWebSockets")));
	EXPECT_FALSE(Manager.IsModuleLoaded(TEXT("TestWebSockets")));
	EXPECT_EQ(FModuleManager::GetModulePtr<FWebSocketsModule>(TEXT("TestWebSockets")), nullptr);

	// The lower-case spelling must find the same module; the two lookups below compare addresses
	// to show that no second instance is made.
	FWebSocketsModule& WebSockets = FModuleManager::LoadModuleChecked<FWebSocketsModule>(TEXT("testwebsockets"));
	EXPECT_EQ(FModuleManager::LoadModulePtr<FWebSocketsModule>(TEXT("TestWebSockets")), &WebSockets);
	EXPECT_EQ(FModuleManager::GetModulePtr<FWebSocketsModule>(TEXT("TestWebSockets")), &WebSockets);
	EXPECT_TRUE(Manager.IsModuleLoaded(TEXT("TestSockets")));
	EXPECT_EQ(Events(), (std::vector<std::string>{"WebSockets made", "Sockets made", "Sockets started", "WebSockets started"}));

	EXPECT_EQ(Manager.LoadModule(TEXT("NoSuchModule")), nullptr);
	EXPECT_EQ(FModuleManager::LoadModulePtr<IModuleInterface>(TEXT("NoSuchModule")), nullptr);
	EXPECT_FALSE(Manager.ModuleExists(TEXT("NoSuchModule")));

	Events().clear();
	Manager.UnloadModulesAtShutdown();
	// Unloading runs against start order, and each module is destroyed before the next shuts down,
	// so WebSockets is gone before Sockets stops.
	EXPECT_EQ(Events(), (std::vector<std::string>{"WebSockets shut down", "WebSockets destroyed", "Sockets shut down", "Sockets destroyed"}));
	EXPECT_FALSE(Manager.IsModuleLoaded(TEXT("TestSockets")));
	EXPECT_FALSE(Manager.IsModuleLoaded(TEXT("TestGame")));

	Events().clear();
	// Loading must work again after the full unload and make a fresh instance; the second unload
	// returns false and logs nothing.
	Manager.LoadModule(TEXT("TestSockets"));
	EXPECT_TRUE(Manager.UnloadModule(TEXT("TestSockets")));
	EXPECT_FALSE(Manager.UnloadModule(TEXT("TestSockets")));
	EXPECT_EQ(Events(), (std::vector<std::string>{"Sockets made", "Sockets started", "Sockets shut down", "Sockets destroyed"}));
}
