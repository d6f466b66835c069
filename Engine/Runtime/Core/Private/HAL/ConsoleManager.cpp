/*
 * Keeps console variables in one map and hands out plain pointers to them. Unregistering sets a
 * flag and leaves the object in place, so pointers held elsewhere stay valid. Lookups treat
 * flagged entries as absent, and registering the name again brings the same object back. The map
 * has no lock here, so callers on several threads must arrange their own order.
 */
#include "HAL/IConsoleManager.h"
#include "HAL/ConsoleVariable.h"
#include "Containers/Map.h"
#include "Templates/UniquePtr.h"

namespace
{
	// Every variable ever registered, by name (ignoring case). Never freed, so variables outlive
	// the statics that registered them.
	TMap<FString, TUniquePtr<FConsoleVariable>>& Registry()
	{
		static TMap<FString, TUniquePtr<FConsoleVariable>>* Variables = new TMap<FString, TUniquePtr<FConsoleVariable>>();
		return *Variables;
	}

	// The type of the default fixes the type of the variable. Returns null for a null or empty
	// name.
	IConsoleVariable* Register(const TCHAR* Name, const FConsoleVariable::FValue& Default, const TCHAR* Help, uint32 Flags)
	{
		if (!Name || !*Name)
		{
			return nullptr;
		}
		const FString Key(Name);
		if (TUniquePtr<FConsoleVariable>* Found = Registry().Find(Key))
		{
			FConsoleVariable& Existing = **Found;
			// A name still in use keeps its value, help and flags, and the new default is ignored.
			// A flagged one is reset in place, so its address does not change.
			if (Existing.TestFlags(ECVF_Unregistered))
			{
				Existing.Revive(Default, Help, Flags);
			}
			return &Existing;
		}
		return Registry().Add(Key, MakeUnique<FConsoleVariable>(Name, Default, Help, Flags)).Get();
	}

	void MarkUnregistered(IConsoleObject& Object)
	{
		// The other flags are passed along because SetFlags is given the full set.
		Object.SetFlags(EConsoleVariableFlags(Object.GetFlags() | ECVF_Unregistered));
	}
}

IConsoleManager& IConsoleManager::Get()
{
	static IConsoleManager* Instance = new IConsoleManager();
	return *Instance;
}

IConsoleVariable* IConsoleManager::RegisterConsoleVariable(const TCHAR* Name, int32 DefaultValue, const TCHAR* Help, uint32 Flags)
{
	return Register(Name, DefaultValue, Help, Flags);
}

IConsoleVariable* IConsoleManager::RegisterConsoleVariable(const TCHAR* Name, float DefaultValue, const TCHAR* Help, uint32 Flags)
{
	return Register(Name, DefaultValue, Help, Flags);
}

IConsoleVariable* IConsoleManager::RegisterConsoleVariable(const TCHAR* Name, bool DefaultValue, const TCHAR* Help, uint32 Flags)
{
	return Register(Name, DefaultValue, Help, Flags);
}

IConsoleVariable* IConsoleManager::RegisterConsoleVariable(const TCHAR* Name, const FString& DefaultValue, const TCHAR* Help, uint32 Flags)
{
	return Register(Name, DefaultValue, Help, Flags);
}

IConsoleVariable* IConsoleManager::RegisterConsoleVariable(const TCHAR* Name, const TCHAR* DefaultValue, const TCHAR* Help, uint32 Flags)
{
	return Register(Name, FString(DefaultValue), Help, Flags);
}

IConsoleVariable* IConsoleManager::FindConsoleVariable(const TCHAR* Name) const
{
	IConsoleObject* Object = FindConsoleObject(Name);
	return Object ? Object->AsVariable() : nullptr;
}

IConsoleObject* IConsoleManager::FindConsoleObject(const TCHAR* Name) const
{
	if (!Name || !*Name)
	{
		return nullptr;
	}
	const TUniquePtr<FConsoleVariable>* Found = Registry().Find(FString(Name));
	// A flagged entry is still in the map but is reported as not found.
	return Found && !(*Found)->TestFlags(ECVF_Unregistered) ? Found->Get() : nullptr;
}

void IConsoleManager::UnregisterConsoleObject(IConsoleObject* Object)
{
	for (auto& Pair : Registry())
	{
		// Compares addresses without reading Object, so a null or unknown pointer is simply not
		// found.
		if (Pair.Value.Get() == Object)
		{
			MarkUnregistered(*Pair.Value);
			return;
		}
	}
}

void IConsoleManager::UnregisterConsoleObject(const TCHAR* Name)
{
	// A name already unregistered is not found, so a second call does nothing.
	if (IConsoleObject* Object = FindConsoleObject(Name))
	{
		MarkUnregistered(*Object);
	}
}
