/*
 * Turns JSON descriptions of input actions and mapping contexts into factories that build the
 * objects later. On startup the module registers one reader for each kind with the content asset
 * loader. A context's reader parses the bindings at once, and its factory loads the actions they
 * name when it runs.
 */
#include "Dom/JsonObject.h"
#include "Engine/ContentAssetLoader.h"
#include "InputAction.h"
#include "InputMappingContext.h"
#include "Modules/ModuleManager.h"
#include "UObject/AssetRegistry.h"
#include "UObject/UObjectGlobals.h"

namespace
{
	const TCHAR* const ActionKind = TEXT("InputAction");
	const TCHAR* const ContextKind = TEXT("InputMappingContext");

	struct FMappingDescription
	{
		FString ActionPath;
		FKey Key;
	};

	// The bindings under "mappings" (none when it is absent), or false when one is broken.
	bool ReadMappings(const FJsonObject& Description, TArray<FMappingDescription>& Out)
	{
		const TSharedPtr<FJsonValue> Field = Description.TryGetField(TEXT("mappings"));
		if (!Field.IsValid())
		{
			return true;
		}
		const TArray<TSharedPtr<FJsonValue>>* Array = nullptr;
		if (Field->Type != EJson::Array || !Field->TryGetArray(Array))
		{
			return false;
		}
		for (const TSharedPtr<FJsonValue>& Value : *Array)
		{
			const TSharedPtr<FJsonObject>* Mapping = nullptr;
			FString Action;
			FString Key;
			if (!Value.IsValid() || Value->Type != EJson::Object || !Value->TryGetObject(Mapping) || !(*Mapping)->TryGetStringField(TEXT("action"), Action) ||
				!(*Mapping)->TryGetStringField(TEXT("key"), Key))
			{
				return false;
			}
			FMappingDescription Entry{FAssetRegistry::NormalizeObjectPath(Action), FKey(*Key)};
			if (Entry.ActionPath.IsEmpty() || !Entry.Key.IsValid())
			{
				// One bad entry rejects the whole list. Entries before it stay in Out, so a caller
				// must discard Out on false, as ReadContext does.
				return false;
			}
			Out.Add(Entry);
		}
		return true;
	}

	FAssetRegistry::FAssetFactory ReadAction(const FJsonObject&)
	{
		return [](UObject* Package, FName Name) -> UObject* { return NewObject<UInputAction>(Package, UInputAction::StaticClass(), Name, RF_Public); };
	}

	FAssetRegistry::FAssetFactory ReadContext(const FJsonObject& Description)
	{
		// Shared because the factory outlives this call and needs the parsed bindings each time it
		// runs.
		auto Mappings = MakeShared<TArray<FMappingDescription>>();
		if (!ReadMappings(Description, *Mappings))
		{
			// A broken binding gives no factory, while an absent list gives one that makes a
			// context without bindings.
			return nullptr;
		}
		return [Mappings](UObject* Package, FName Name) -> UObject* {
			UInputMappingContext* Context = NewObject<UInputMappingContext>(Package, UInputMappingContext::StaticClass(), Name, RF_Public);
			for (const FMappingDescription& Mapping : *Mappings)
			{
				// A binding whose action does not load is skipped: of three bindings with one
				// missing action, the context maps two.
				if (const UInputAction* Action = LoadObject<UInputAction>(nullptr, *Mapping.ActionPath))
				{
					Context->MapKey(Action, Mapping.Key);
				}
			}
			return Context;
		};
	}
}

// Adds input actions and mapping contexts to the kinds of content assets.
class FEnhancedInputModule : public IModuleInterface
{
public:
	void StartupModule() override
	{
		FContentAssetLoader::RegisterKind(ActionKind, &ReadAction);
		FContentAssetLoader::RegisterKind(ContextKind, &ReadContext);
	}

	void ShutdownModule() override
	{
		FContentAssetLoader::UnregisterKind(ActionKind);
		FContentAssetLoader::UnregisterKind(ContextKind);
	}
};

IMPLEMENT_MODULE(FEnhancedInputModule, EnhancedInput)
