#pragma once

#include "CoreMinimal.h"
#include "UObject/AssetRegistry.h"

class FJsonObject;

// Content assets described as data, as the project's meshes and clips are: each "<Name>.json" in
// a content folder is the asset "/Game/<folder>/<Name>.<Name>" of the asset registry, made when it
// is first loaded. The key "asset" names the kind:
//
//   {"asset": "SkeletalMesh",
//    "bones": [{"name": "root"},
//              {"name": "pelvis", "parent": "root", "location": [0, 0, 96], "rotation": [0, 0, 0], "scale": [1, 1, 1]}],
//    "sockets": [{"name": "Grip", "bone": "hand_r", "location": [0, 4, 0], "rotation": [0, 0, 0]}]}
//   {"asset": "AnimSequence", "length": 1.0,
//    "tracks": [{"bone": "spine_03", "times": [0, 0.5, 1], "rotation": [[0, 0, 0], [0, 0, 6], [0, 0, 0]]}]}
//   {"asset": "StaticMesh"}
//
// Locations and scales are [x, y, z] in centimetres, rotations [pitch, yaw, roll] in degrees; a
// bone's transform is relative to its parent, which comes before it (the first bone is the root);
// a track's "location", "rotation" and "scale" hold one value or one per time, and a channel it
// leaves out keeps the reference pose. A file whose description breaks any of this, or whose name
// is not a plain name, makes no asset. Other modules add kinds of their own (RegisterKind).
class FContentAssetLoader
{
public:
	// Reads a description of one kind: the factory of its asset, or none when the description is broken.
	typedef TFunction<FAssetRegistry::FAssetFactory(const FJsonObject& Description)> FKindReader;

	// Adds the kind named by "asset"; a kind of the loader's own, or one already added, stays as it is.
	static void RegisterKind(const FString& Kind, FKindReader Reader);
	static void UnregisterKind(const FString& Kind);

	// Registers the assets of the folder under the content directory ("QIRN/V150/Guns"); the
	// object paths registered.
	static TArray<FString> RegisterFolder(const FString& ContentFolder);
	// Registers the folders of the engine configuration: section "ContentAssets", key "+AssetFolders".
	static TArray<FString> RegisterConfiguredFolders();
};
