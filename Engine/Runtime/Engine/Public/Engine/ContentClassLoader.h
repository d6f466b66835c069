#pragma once

#include "CoreMinimal.h"

class UClass;

// Content classes described as data, as the project's Blueprint classes are: each
// "<Name>.json" in a content folder is the script class "/Game/<folder>/<Name>.<Name>_C",
//
//   {"superClass": "/Script/Engine.Character",
//    "properties": [{"name": "Current HP", "type": "real", "default": 100},
//                   {"name": "Current Weapon", "type": "object", "class": "/Script/CoreUObject.Object"}]}
//
// with property types "real" (double), "int" (int32), "byte" (uint8), "bool" and "object" (an
// object reference of "class", default none). "defaults" sets inherited object and class
// references by path, {"defaults": {"DefaultPawnClass": "/Game/Folder/BP_Pawn.BP_Pawn_C"}}. A
// file that is not such a description, names a super class or property class that is not found,
// an unknown type, or a default that is not found or does not fit its member makes no class.
class FContentClassLoader
{
public:
	// Registers the classes of the folder under the content directory ("Variant_Shooter/Blueprints");
	// a class already found at its path is kept. The folder's classes, registered or kept.
	static TArray<UClass*> RegisterFolder(const FString& ContentFolder);
	// Registers the folders of the engine configuration: section "ContentClasses", key "+ClassFolders".
	static TArray<UClass*> RegisterConfiguredFolders();
};
