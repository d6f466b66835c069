#pragma once

#include "CoreMinimal.h"

class UObject;
class UClass;

// The content that StaticLoadObject/LoadObject can load, by object path ("/Game/A/B.B"). An
// asset is made on its first load (and again after the garbage collection destroyed it); tests
// register and unregister assets and read how often a path had to be loaded.
class FAssetRegistry
{
public:
	typedef TFunction<UObject*(UObject* Package, FName ObjectName)> FAssetFactory;

	// A load makes an object of AssetClass named after the path.
	static void Register(const FString& ObjectPath, UClass* AssetClass);
	// A load calls the factory with the asset's package and object name.
	static void Register(const FString& ObjectPath, FAssetFactory Factory);
	static void Unregister(const FString& ObjectPath);
	static void UnregisterAll();
	static bool IsRegistered(const FString& ObjectPath);

	// How many loads of the path found it not loaded yet (whether or not it was registered).
	static int32 GetLoadAttempts(const FString& ObjectPath);
	static void ResetLoadAttempts();

	// The asset made for the path, or null when it is not registered.
	static UObject* Load(const FString& ObjectPath);

	// "/Game/A/B" -> "/Game/A/B.B"; empty for a path that is not a well-formed object path (no
	// leading '/', empty segments, "..", back slashes or control characters).
	static FString NormalizeObjectPath(const FString& InPath);
};
