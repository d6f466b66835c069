#pragma once

#include "CoreMinimal.h"

// The sounds that content declares. A manifest "sounds.json" in a content folder lists the short
// names of the folder's sounds ({"sounds": ["SFX_Step_01", ...]}); each becomes a sound wave asset
// of the asset registry at "/Game/<folder>/<name>.<name>". Names other than letters, digits and
// '_' are skipped.
class FSoundManifest
{
public:
	// Registers the manifest of the folder under the content directory ("QIRN/FPS/Audio"); the
	// number of sounds registered, 0 when the manifest is missing or damaged.
	static int32 RegisterFolder(const FString& ContentFolder);
	// Registers the folders of the engine configuration: section "Audio", key "+SoundFolders".
	static int32 RegisterConfiguredFolders();
};
