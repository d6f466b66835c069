/*
 * Creates modules by name from registered factories, owns them and runs their start-up and
 * shut-down calls. Factories must be registered before a load can find them. A finished start-up
 * is recorded in StartupOrder, which is walked backwards at shutdown so that modules loaded during
 * another's start-up outlive it.
 */
#include "Modules/ModuleManager.h"

FModuleManager& FModuleManager::Get()
{
	// Never destroyed: modules may be looked up from other statics' destructors.
	static FModuleManager* Instance = new FModuleManager();
	return *Instance;
}

// Created on first use, so registration works from static constructors in any order.
TMap<FString, FModuleManager::FModuleFactory>& FModuleManager::Factories()
{
	static TMap<FString, FModuleFactory>* Registered = new TMap<FString, FModuleFactory>();
	return *Registered;
}

void FModuleManager::RegisterStaticallyLinkedModule(const TCHAR* ModuleName, FModuleFactory Factory)
{
	const FString Name(ModuleName);
	// The first registration of a name wins; later ones are ignored, as are empty names and null
	// factories.
	if (!Name.IsEmpty() && Factory && !Factories().Find(Name))
	{
		Factories().Add(Name, MoveTemp(Factory));
	}
}

IModuleInterface* FModuleManager::LoadModule(const FName ModuleName)
{
	const FString Name = ModuleName.ToString();
	if (FLoadedModule* Found = Loaded.Find(Name))
	{
		return Found->Module.Get();
	}
	const FModuleFactory* Factory = Factories().Find(Name);
	IModuleInterface* Module = Factory ? (*Factory)() : nullptr;
	if (!Module)
	{
		return nullptr;
	}
	// Entered before StartupModule, so a module loading itself from there gets itself back.
	Loaded.Add(Name, FLoadedModule{TUniquePtr<IModuleInterface>(Module), false});
	Module->StartupModule();
	// Looked up afresh because StartupModule may load or unload modules, which can move or remove
	// the entry.
	if (FLoadedModule* Entry = Loaded.Find(Name); Entry && Entry->Module.Get() == Module)
	{
		Entry->bStarted = true;
		StartupOrder.Add(Name);
	}
	return Module;
}

IModuleInterface& FModuleManager::LoadModuleChecked(const FName ModuleName)
{
	IModuleInterface* Module = LoadModule(ModuleName);
	check(Module != nullptr);
	return *Module;
}

bool FModuleManager::IsModuleLoaded(const FName ModuleName) const
{
	return Loaded.Find(ModuleName.ToString()) != nullptr;
}

IModuleInterface* FModuleManager::GetModule(const FName ModuleName) const
{
	const FLoadedModule* Found = Loaded.Find(ModuleName.ToString());
	return Found ? Found->Module.Get() : nullptr;
}

bool FModuleManager::ModuleExists(const TCHAR* ModuleName) const
{
	return Factories().Find(FString(ModuleName)) != nullptr;
}

bool FModuleManager::UnloadModule(const FName ModuleName)
{
	const FString Name = ModuleName.ToString();
	FLoadedModule Removed;
	// Taken out of the map first, so lookups made during ShutdownModule no longer find it. Removed
	// owns the module and destroys it on return.
	if (!Loaded.RemoveAndCopyValue(Name, Removed))
	{
		return false;
	}
	StartupOrder.Remove(Name);
	if (Removed.bStarted)
	{
		Removed.Module->ShutdownModule();
	}
	return true;
}

void FModuleManager::UnloadModulesAtShutdown()
{
	while (!StartupOrder.IsEmpty())
	{
		// UnloadModule takes the name off StartupOrder, which moves the loop on.
		UnloadModule(FName(*StartupOrder.Last()));
	}
	// Modules whose start-up never finished are destroyed without a shut-down call.
	Loaded.Empty();
}
