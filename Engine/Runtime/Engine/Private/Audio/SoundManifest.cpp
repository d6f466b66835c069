/*
 * Reads the sounds.json of a content folder and registers its plainly named sounds as USoundWave
 * assets. RegisterConfiguredFolders takes the folder list from the engine config, runs
 * RegisterFolder on each entry and sums the counts. A folder that fails a check counts as zero and
 * does not hold up the folders after it.
 */
#include "Audio/SoundManifest.h"

#include "ContentFolder.h"
#include "Dom/JsonObject.h"
#include "Misc/ConfigCacheIni.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "Misc/PlainName.h"
#include "Serialization/JsonReader.h"
#include "Serialization/JsonSerializer.h"
#include "Sound/SoundWave.h"
#include "UObject/AssetRegistry.h"

namespace
{
	constexpr int32 MaxSoundNameLength = 128;

	bool IsPlainName(const FString& Name)
	{
		return FPlainName::IsValid(Name, MaxSoundNameLength);
	}

}

int32 FSoundManifest::RegisterFolder(const FString& ContentFolder)
{
	if (!IsContentFolder(ContentFolder))
	{
		return 0;
	}
	FString Text;
	if (!FFileHelper::LoadFileToString(Text, *(FPaths::ProjectContentDir() / ContentFolder / TEXT("sounds.json"))))
	{
		return 0;
	}
	TSharedPtr<FJsonObject> Manifest;
	// Points into the array owned by Manifest, so Manifest has to outlive the loop below.
	const TArray<TSharedPtr<FJsonValue>>* Sounds = nullptr;
	if (!FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(Text), Manifest) || !Manifest.IsValid() ||
		!Manifest->TryGetArrayField(TEXT("sounds"), Sounds))
	{
		return 0;
	}
	int32 Registered = 0;
	for (const TSharedPtr<FJsonValue>& Value : *Sounds)
	{
		FString Name;
		// A bad entry is skipped on its own; the rest of the list is still registered.
		if (Value.IsValid() && Value->TryGetString(Name) && IsPlainName(Name))
		{
			// Folder Audio and name Step give /Game/Audio/Step.Step, the package path followed by
			// the object of the same name.
			FAssetRegistry::Register(FString::Printf(TEXT("/Game/%s/%s.%s"), *ContentFolder, *Name, *Name), USoundWave::StaticClass());
			++Registered;
		}
	}
	return Registered;
}

int32 FSoundManifest::RegisterConfiguredFolders()
{
	TArray<FString> Folders;
	if (GConfig)
	{
		GConfig->GetArray(TEXT("Audio"), TEXT("SoundFolders"), Folders, GEngineIni);
	}
	int32 Registered = 0;
	for (const FString& Folder : Folders)
	{
		Registered += RegisterFolder(Folder);
	}
	return Registered;
}
