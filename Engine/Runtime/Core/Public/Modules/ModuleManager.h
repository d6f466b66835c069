#pragma once

#include "CoreTypes.h"
#include "Containers/Array.h"
#include "Containers/Map.h"
#include "Containers/UnrealString.h"
#include "Misc/App.h"
#include "Modules/ModuleInterface.h"
#include "Templates/Function.h"
#include "Templates/UniquePtr.h"
#include "UObject/NameTypes.h"

// Modules are linked into the executable; each registers its name and a factory during static
// initialisation (IMPLEMENT_MODULE) and is created and started on its first load.
class FModuleManager
{
public:
	typedef TFunction<IModuleInterface*()> FModuleFactory;

	static FModuleManager& Get();

	// Called by IMPLEMENT_MODULE; safe during static initialisation. A second registration of a
	// name is ignored.
	static void RegisterStaticallyLinkedModule(const TCHAR* ModuleName, FModuleFactory Factory);

	// The loaded module, creating and starting it on first use; null when no module has the name.
	IModuleInterface* LoadModule(const FName ModuleName);
	// As LoadModule, and stops the process when the module does not exist.
	IModuleInterface& LoadModuleChecked(const FName ModuleName);
	bool IsModuleLoaded(const FName ModuleName) const;
	// Null when the module is not loaded.
	IModuleInterface* GetModule(const FName ModuleName) const;
	// Whether a module of the name was registered.
	bool ModuleExists(const TCHAR* ModuleName) const;

	// Shuts the module down and destroys it; false when it was not loaded.
	bool UnloadModule(const FName ModuleName);
	// Shuts down and destroys every loaded module, the last loaded first.
	void UnloadModulesAtShutdown();

	template<typename TModuleInterface>
	static TModuleInterface& LoadModuleChecked(const FName ModuleName)
	{
		return static_cast<TModuleInterface&>(Get().LoadModuleChecked(ModuleName));
	}
	template<typename TModuleInterface>
	static TModuleInterface* LoadModulePtr(const FName ModuleName)
	{
		return static_cast<TModuleInterface*>(Get().LoadModule(ModuleName));
	}
	template<typename TModuleInterface>
	static TModuleInterface* GetModulePtr(const FName ModuleName)
	{
		return static_cast<TModuleInterface*>(Get().GetModule(ModuleName));
	}
	template<typename TModuleInterface>
	static TModuleInterface& GetModuleChecked(const FName ModuleName)
	{
		TModuleInterface* Module = GetModulePtr<TModuleInterface>(ModuleName);
		check(Module != nullptr);
		return *Module;
	}

private:
	FModuleManager() = default;

	struct FLoadedModule
	{
		TUniquePtr<IModuleInterface> Module;
		// Set once StartupModule has returned.
		bool bStarted = false;
	};

	static TMap<FString, FModuleFactory>& Factories();

	TMap<FString, FLoadedModule> Loaded;
	// Names in the order their StartupModule finished, for shutting down in reverse.
	TArray<FString> StartupOrder;
};

// A module without start-up or shut-down work.
class FDefaultModuleImpl : public IModuleInterface
{
};

// The same for a game module.
class FDefaultGameModuleImpl : public FDefaultModuleImpl
{
public:
	bool IsGameModule() const override { return true; }
};

// Registers ModuleClass under its name when constructed (a static of IMPLEMENT_MODULE).
template<class ModuleClass>
class FStaticallyLinkedModuleRegistrant
{
public:
	explicit FStaticallyLinkedModuleRegistrant(const TCHAR* ModuleName)
	{
		FModuleManager::RegisterStaticallyLinkedModule(ModuleName, []() -> IModuleInterface* { return new ModuleClass(); });
	}
};

// Copies the game's name into the project-name buffer when constructed.
class FPrimaryGameModuleName
{
public:
	explicit FPrimaryGameModuleName(const TCHAR* GameName) { FApp::SetProjectName(GameName); }
};

// IMPLEMENT_MODULE_<Name> is an empty function a program can call to make sure the linker keeps a
// module whose registration it needs.
#define IMPLEMENT_MODULE(ModuleImplClass, ModuleName) \
	static FStaticallyLinkedModuleRegistrant<ModuleImplClass> ModuleRegistrant##ModuleName(TEXT(#ModuleName)); \
	extern "C" void IMPLEMENT_MODULE_##ModuleName() {}

#define IMPLEMENT_GAME_MODULE(ModuleImplClass, ModuleName) IMPLEMENT_MODULE(ModuleImplClass, ModuleName)

#define IMPLEMENT_PRIMARY_GAME_MODULE(ModuleImplClass, ModuleName, GameName) \
	static FPrimaryGameModuleName PrimaryGameModuleName##ModuleName(TEXT(GameName)); \
	IMPLEMENT_GAME_MODULE(ModuleImplClass, ModuleName)
