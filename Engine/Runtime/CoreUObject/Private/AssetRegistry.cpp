/*
 * Maps object paths to factory functions and runs the matching factory when an asset is loaded.
 * Paths are brought to one normal form on the way in, so registering, looking up and counting
 * agree on the key. Factories and load counts share one state object, but clearing one leaves the
 * other alone.
 */
#include "UObject/AssetRegistry.h"

#include "UObject/Class.h"
#include "UObject/Package.h"

namespace
{
struct FAssetState
{
	TMap<FString, FAssetRegistry::FAssetFactory> Factories;
	TMap<FString, int32> LoadAttempts;
};

FAssetState& State()
{
	// Never deleted, so the maps stay usable while other statics are destroyed at exit.
	static FAssetState* Instance = new FAssetState();
	return *Instance;
}
}

FString FAssetRegistry::NormalizeObjectPath(const FString& InPath)
{
	if (InPath.Len() < 2 || InPath[0] != TEXT('/') || InPath.Contains(TEXT("..")) || InPath.Contains(TEXT("\\")) || InPath.Contains(TEXT("//")))
	{
		return FString();
	}
	for (int32 Index = 0; Index < InPath.Len(); ++Index)
	{
		if (InPath[Index] < 0x20 || InPath[Index] == 0x7f)
		{
			return FString();
		}
	}
	FString PackageName;
	FString ObjectName;
	// A path without a dot names the object after its package: "/Game/Town" becomes
	// "/Game/Town.Town", while "/Game/Town.Door" stays as it is.
	if (!InPath.Split(TEXT("."), &PackageName, &ObjectName, ESearchCase::CaseSensitive))
	{
		PackageName = InPath;
		int32 Slash = INDEX_NONE;
		PackageName.FindLastChar(TEXT('/'), Slash);
		ObjectName = PackageName.Mid(Slash + 1);
	}
	// Turns away forms such as "/Game/" and "/Game.Town/Door".
	if (PackageName.EndsWith(TEXT("/")) || ObjectName.IsEmpty() || ObjectName.Contains(TEXT("/")))
	{
		return FString();
	}
	return PackageName + TEXT(".") + ObjectName;
}

void FAssetRegistry::Register(const FString& ObjectPath, UClass* AssetClass)
{
	Register(ObjectPath, [AssetClass](UObject* Package, FName ObjectName) -> UObject* {
		return NewObject<UObject>(Package, AssetClass, ObjectName, RF_Public);
	});
}

void FAssetRegistry::Register(const FString& ObjectPath, FAssetFactory Factory)
{
	const FString Path = NormalizeObjectPath(ObjectPath);
	if (!Path.IsEmpty() && Factory)
	{
		State().Factories.Add(Path, MoveTemp(Factory));
	}
}

void FAssetRegistry::Unregister(const FString& ObjectPath) { State().Factories.Remove(NormalizeObjectPath(ObjectPath)); }

void FAssetRegistry::UnregisterAll() { State().Factories.Empty(); }

bool FAssetRegistry::IsRegistered(const FString& ObjectPath) { return State().Factories.Contains(NormalizeObjectPath(ObjectPath)); }

int32 FAssetRegistry::GetLoadAttempts(const FString& ObjectPath)
{
	const int32* Count = State().LoadAttempts.Find(NormalizeObjectPath(ObjectPath));
	return Count ? *Count : 0;
}

void FAssetRegistry::ResetLoadAttempts() { State().LoadAttempts.Empty(); }

UObject* FAssetRegistry::Load(const FString& ObjectPath)
{
	const FString Path = NormalizeObjectPath(ObjectPath);
	if (Path.IsEmpty())
	{
		return nullptr;
	}
	// Counted before the factory lookup, so a well-formed path with no factory still counts as an
	// attempt, while a malformed one does not.
	++State().LoadAttempts.FindOrAdd(Path, 0);
	const FAssetFactory* Factory = State().Factories.Find(Path);
	if (!Factory)
	{
		return nullptr;
	}
	FString PackageName;
	FString ObjectName;
	Path.Split(TEXT("."), &PackageName, &ObjectName, ESearchCase::CaseSensitive);
	UPackage* Package = CreatePackage(*PackageName);
	return Package ? (*Factory)(Package, FName(*ObjectName)) : nullptr;
}
