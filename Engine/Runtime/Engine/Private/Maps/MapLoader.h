#pragma once

#include "CoreMinimal.h"
#include "Engine/Level.h"

class FJsonObject;
class ULevelStreaming;
class UWorld;
struct FURL;

// A map file of Content/Maps/<Name>.json, read and checked.
struct FMapDescription
{
	struct FPlayerStart
	{
		FVector Location;
		FRotator Rotation;
		FName Tag;
	};
	struct FPlacedActor
	{
		UClass* Class = nullptr;
		FName Name;
		FVector Location;
		FRotator Rotation;
		TArray<FName> Tags;
		// Property values by property name, set through reflection.
		TSharedPtr<FJsonObject> Properties;
	};
	struct FLevelContent
	{
		TArray<FLevelCollisionBox> CollisionBoxes;
		TArray<FPlayerStart> PlayerStarts;
		TArray<FPlacedActor> Actors;
	};

	FString Name;
	// The map's game mode class path; empty when the map names none.
	FString GameMode;
	FLevelContent Persistent;
	// Streaming levels: their map names and, when their files load, their content.
	TArray<TPair<FName, TOptional<FLevelContent>>> StreamingLevels;
};

// Reads headless map files and builds worlds from them.
//
// A map file is a JSON object:
//   "gameMode": "/Script/Module.Class" (optional),
//   "playerStarts": [{"location": [x, y, z], "rotation": [pitch, yaw, roll], "tag": "Name"}],
//   "collision": [{"name": "Wall", "center": [x, y, z], "extent": [x, y, z], "rotation": [p, y, r],
//                  "objectType": "WorldStatic", "responses": {"default": "Block", "Camera": "Ignore"}}],
//   "actors": [{"class": "/Script/Engine.Actor", "name": "N", "location": [...], "rotation": [...],
//               "tags": ["T"], "properties": {"PropertyName": value}}],
//   "streamingLevels": ["L_Other"]
// Lengths are centimetres, angles degrees. Every member is optional; a member of the wrong type,
// an unknown class, channel or response makes the file damaged.
class FMapLoader
{
public:
	// "/Game/Maps/L_QIRN_FPS", "L_QIRN_FPS.umap" or "L_QIRN_FPS" give "L_QIRN_FPS"; a name with
	// anything but letters, digits, '_' and '-', or longer than 128 characters, gives "".
	static FString MapNameFromPath(const FString& Path);
	// Content/Maps/<MapName>.json of the project.
	static FString MapFilePath(const FString& MapName);
	// Reads Content/Maps/<MapName>.json; false with a reason when it is missing or damaged.
	static bool Load(const FString& MapName, FMapDescription& OutMap, FString& OutError);
	// Builds the map's levels, geometry, player starts and placed actors in the world.
	static void Populate(const FMapDescription& Map, UWorld& World);
	// Loads the streaming level's map file as a new level of the world, placed by its
	// LevelTransform; false when the file is missing or damaged.
	static bool StreamLevel(UWorld& World, ULevelStreaming& Streaming);
	// The "game=" option's class when it is a game mode, else the map's, else the configured
	// default (GlobalDefaultGameMode); null leaves AGameModeBase.
	static UClass* ChooseGameModeClass(const FMapDescription& Map, const FURL& URL);
};
