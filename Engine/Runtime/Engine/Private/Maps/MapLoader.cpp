/*
 * Reads maps from JSON files and builds their content in a world. Loading and building are
 * separate steps: Load fills an FMapDescription without touching a world, with FMapReader checking
 * the members, and Populate then spawns from that description. StreamLevel does both for one
 * level, placing it by its streaming transform. A fault in the main map fails the load with a
 * message, while a streaming level that cannot be read is kept as an entry without content.
 * ChooseGameModeClass works from a loaded description and the travel URL.
 */
#include "Maps/MapLoader.h"
#include "Dom/JsonObject.h"
#include "Engine/EngineBaseTypes.h"
#include "Engine/LevelStreaming.h"
#include "Engine/World.h"
#include "GameFramework/GameModeBase.h"
#include "GameFramework/PlayerStart.h"
#include "Misc/ConfigCacheIni.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "Misc/PlainName.h"
#include "Serialization/JsonReader.h"
#include "Serialization/JsonSerializer.h"
#include "UObject/UnrealType.h"

namespace
{
// Longest map name; a map's file is its name with ".json".
constexpr int32 MaxMapNameLength = 128;

// The position in this table is the channel's enum value, so the order must follow
// ECollisionChannel.
const TCHAR* ChannelNames[] = {TEXT("WorldStatic"), TEXT("WorldDynamic"), TEXT("Pawn"), TEXT("Visibility"), TEXT("Camera"), TEXT("PhysicsBody"),
	TEXT("Vehicle"), TEXT("Destructible"), TEXT("GameTraceChannel1"), TEXT("GameTraceChannel2"), TEXT("GameTraceChannel3"),
	TEXT("GameTraceChannel4"), TEXT("GameTraceChannel5"), TEXT("GameTraceChannel6"), TEXT("GameTraceChannel7"), TEXT("GameTraceChannel8")};
// Adding a channel without a name stops the build. Only the count is checked, not the order.
static_assert(sizeof(ChannelNames) / sizeof(ChannelNames[0]) == ECC_MAX, "a name for every channel");

// The "ECC_" prefix is optional: "ECC_Pawn" and "Pawn" both match entry 2. Out is untouched when
// no name matches.
bool ParseChannel(const FString& Text, ECollisionChannel& Out)
{
	const FString Name = Text.StartsWith(TEXT("ECC_")) ? Text.Mid(4) : Text;
	for (int32 Index = 0; Index < ECC_MAX; ++Index)
	{
		if (Name == ChannelNames[Index])
		{
			Out = static_cast<ECollisionChannel>(Index);
			return true;
		}
	}
	return false;
}

bool ParseResponse(const FString& Text, ECollisionResponse& Out)
{
	const FString Name = Text.StartsWith(TEXT("ECR_")) ? Text.Mid(4) : Text;
	if (Name == TEXT("Ignore"))
	{
		Out = ECR_Ignore;
	}
	else if (Name == TEXT("Overlap"))
	{
		Out = ECR_Overlap;
	}
	else if (Name == TEXT("Block"))
	{
		Out = ECR_Block;
	}
	else
	{
		return false;
	}
	return true;
}

// Reads the map's members, remembering the first fault.
class FMapReader
{
public:
	FString Error;

	// Always returns false, so a reader can report and leave in one statement. Later messages are
	// dropped, since the first fault is the one to show.
	bool Fail(const FString& Message)
	{
		if (Error.IsEmpty())
		{
			Error = Message;
		}
		return false;
	}

	// A missing field counts as success and leaves Out alone, so callers put their default in Out
	// beforehand. On failure Out may be half written: [1, 2, "x"] sets X and Y before it is
	// refused.
	bool Vector(const FJsonObject& Object, const TCHAR* Field, FVector& Out, const FString& Where)
	{
		const TSharedPtr<FJsonValue> Value = Object.TryGetField(Field);
		if (!Value.IsValid())
		{
			return true;
		}
		const TArray<TSharedPtr<FJsonValue>>* Array = nullptr;
		if (!Value->TryGetArray(Array) || Array->Num() != 3)
		{
			return Fail(FString::Printf(TEXT("%s: \"%s\" must be an array of three numbers"), *Where, Field));
		}
		for (int32 Index = 0; Index < 3; ++Index)
		{
			double Number = 0.0;
			// The type is tested as well as the conversion because TryGetNumber can also convert
			// text such as "5", which is not wanted here.
			if (!(*Array)[Index].IsValid() || (*Array)[Index]->Type != EJson::Number || !(*Array)[Index]->TryGetNumber(Number) ||
				!FMath::IsFinite(Number))
			{
				return Fail(FString::Printf(TEXT("%s: \"%s\" must be an array of three numbers"), *Where, Field));
			}
			Out[Index] = Number;
		}
		return true;
	}

	// Reads the array as pitch, yaw, roll, so [0, 90, 0] is a quarter turn of yaw. Angles is
	// seeded from Out so that a missing field hands the same rotation back.
	bool Rotator(const FJsonObject& Object, const TCHAR* Field, FRotator& Out, const FString& Where)
	{
		FVector Angles(Out.Pitch, Out.Yaw, Out.Roll);
		if (!Vector(Object, Field, Angles, Where))
		{
			return false;
		}
		Out = FRotator(Angles.X, Angles.Y, Angles.Z);
		return true;
	}

	// A missing field keeps Out, as in Vector. Callers that test for empty text therefore treat ""
	// and no field alike.
	bool String(const FJsonObject& Object, const TCHAR* Field, FString& Out, const FString& Where)
	{
		const TSharedPtr<FJsonValue> Value = Object.TryGetField(Field);
		if (!Value.IsValid())
		{
			return true;
		}
		if (Value->Type != EJson::String)
		{
			return Fail(FString::Printf(TEXT("%s: \"%s\" must be text"), *Where, Field));
		}
		Out = Value->AsString();
		return true;
	}

	// Appends to Out rather than replacing it, and names read before a bad item stay there, so Out
	// is only of use after a true result.
	bool Names(const FJsonObject& Object, const TCHAR* Field, TArray<FName>& Out, const FString& Where)
	{
		const TArray<TSharedPtr<FJsonValue>>* Array = nullptr;
		if (!Object.HasField(Field))
		{
			return true;
		}
		if (!Object.TryGetArrayField(Field, Array))
		{
			return Fail(FString::Printf(TEXT("%s: \"%s\" must be an array of texts"), *Where, Field));
		}
		for (const TSharedPtr<FJsonValue>& Item : *Array)
		{
			if (!Item.IsValid() || Item->Type != EJson::String)
			{
				return Fail(FString::Printf(TEXT("%s: \"%s\" must be an array of texts"), *Where, Field));
			}
			Out.Add(FName(*Item->AsString()));
		}
		return true;
	}

	// The objects of an array member.
	bool Objects(const FJsonObject& Object, const TCHAR* Field, TArray<TSharedPtr<FJsonObject>>& Out)
	{
		if (!Object.HasField(Field))
		{
			return true;
		}
		const TArray<TSharedPtr<FJsonValue>>* Array = nullptr;
		if (!Object.TryGetArrayField(Field, Array))
		{
			return Fail(FString::Printf(TEXT("\"%s\" must be an array"), Field));
		}
		for (int32 Index = 0; Index < Array->Num(); ++Index)
		{
			const TSharedPtr<FJsonObject>* Item = nullptr;
			// A null entry or one of another kind fails the whole array, so the pointers handed on
			// can be dereferenced without a test.
			if (!(*Array)[Index].IsValid() || !(*Array)[Index]->TryGetObject(Item) || !Item->IsValid())
			{
				return Fail(FString::Printf(TEXT("%s[%d] must be an object"), Field, Index));
			}
			Out.Add(*Item);
		}
		return true;
	}

	// Reads one collision box. Index only serves to name the entry in messages, such as
	// "collision[3]".
	bool Box(const FJsonObject& Object, int32 Index, FLevelCollisionBox& Out)
	{
		const FString Where = FString::Printf(TEXT("collision[%d]"), Index);
		FString Name;
		FVector Center;
		// Used when the map gives no extent.
		FVector Extent(50.0);
		FRotator Rotation;
		FString ObjectType;
		if (!String(Object, TEXT("name"), Name, Where) || !Vector(Object, TEXT("center"), Center, Where) || !Vector(Object, TEXT("extent"), Extent, Where) ||
			!Rotator(Object, TEXT("rotation"), Rotation, Where) || !String(Object, TEXT("objectType"), ObjectType, Where))
		{
			return false;
		}
		// Zero is allowed, so a box may be flat; only a negative size is refused.
		if (Extent.X < 0.0 || Extent.Y < 0.0 || Extent.Z < 0.0)
		{
			return Fail(Where + TEXT(": \"extent\" must not be negative"));
		}
		Out.Name = FName(*Name);
		Out.Transform = FTransform(Rotation, Center);
		Out.Extent = Extent;
		// Without an object type, Out keeps the channel it was constructed with.
		if (!ObjectType.IsEmpty() && !ParseChannel(ObjectType, Out.ObjectType))
		{
			return Fail(FString::Printf(TEXT("%s: unknown channel \"%s\""), *Where, *ObjectType));
		}
		// Blocking everything is the starting point, so a box without "responses" is solid to
		// every channel.
		Out.Responses.SetAllChannels(ECR_Block);
		if (!Object.HasField(TEXT("responses")))
		{
			return true;
		}
		const TSharedPtr<FJsonObject>* Responses = nullptr;
		if (!Object.TryGetObjectField(TEXT("responses"), Responses) || !Responses->IsValid())
		{
			return Fail(Where + TEXT(": \"responses\" must be an object"));
		}
		// "default" first, so channels named next to it override it.
		FString DefaultText;
		if ((*Responses)->TryGetStringField(TEXT("default"), DefaultText))
		{
			ECollisionResponse Default = ECR_Block;
			if (!ParseResponse(DefaultText, Default))
			{
				return Fail(FString::Printf(TEXT("%s: unknown response \"%s\""), *Where, *DefaultText));
			}
			Out.Responses.SetAllChannels(Default);
		}
		// With {"default": "Ignore", "Pawn": "Block"}, all channels were set to Ignore above and
		// this loop then sets Pawn alone to Block.
		for (const auto& Pair : (*Responses)->Values)
		{
			// Already applied, and as it is no channel name ParseChannel would reject it.
			if (Pair.Key == TEXT("default"))
			{
				continue;
			}
			ECollisionChannel Channel = ECC_WorldStatic;
			ECollisionResponse Response = ECR_Block;
			if (!ParseChannel(Pair.Key, Channel))
			{
				return Fail(FString::Printf(TEXT("%s: unknown channel \"%s\""), *Where, *Pair.Key));
			}
			if (!Pair.Value.IsValid() || Pair.Value->Type != EJson::String || !ParseResponse(Pair.Value->AsString(), Response))
			{
				return Fail(FString::Printf(TEXT("%s: the response to %s must be Ignore, Overlap or Block"), *Where, *Pair.Key));
			}
			Out.Responses.SetResponse(Channel, Response);
		}
		return true;
	}

	bool PlayerStart(const FJsonObject& Object, int32 Index, FMapDescription::FPlayerStart& Out)
	{
		const FString Where = FString::Printf(TEXT("playerStarts[%d]"), Index);
		FString Tag;
		if (!Vector(Object, TEXT("location"), Out.Location, Where) || !Rotator(Object, TEXT("rotation"), Out.Rotation, Where) ||
			!String(Object, TEXT("tag"), Tag, Where))
		{
			return false;
		}
		// A missing or empty tag becomes NAME_None rather than a name made from empty text.
		Out.Tag = Tag.IsEmpty() ? NAME_None : FName(*Tag);
		return true;
	}

	// The class is the one member an actor entry must have; the others may be left out.
	bool Actor(const FJsonObject& Object, int32 Index, FMapDescription::FPlacedActor& Out)
	{
		const FString Where = FString::Printf(TEXT("actors[%d]"), Index);
		FString ClassPath;
		FString Name;
		if (!String(Object, TEXT("class"), ClassPath, Where) || !String(Object, TEXT("name"), Name, Where) ||
			!Vector(Object, TEXT("location"), Out.Location, Where) || !Rotator(Object, TEXT("rotation"), Out.Rotation, Where) ||
			!Names(Object, TEXT("tags"), Out.Tags, Where))
		{
			return false;
		}
		// FindObject sees only classes already in memory and loads nothing, so a class must be
		// registered before its map is read.
		Out.Class = ClassPath.IsEmpty() ? nullptr : FindObject<UClass>(nullptr, *ClassPath);
		// Abstract classes are refused here, at load time, because they cannot be spawned later.
		if (!Out.Class || !Out.Class->IsChildOf(AActor::StaticClass()) || Out.Class->HasAnyClassFlags(CLASS_Abstract))
		{
			return Fail(FString::Printf(TEXT("%s: \"%s\" is not an actor class"), *Where, *ClassPath));
		}
		Out.Name = Name.IsEmpty() ? NAME_None : FName(*Name);
		if (Object.HasField(TEXT("properties")))
		{
			const TSharedPtr<FJsonObject>* Properties = nullptr;
			if (!Object.TryGetObjectField(TEXT("properties"), Properties) || !Properties->IsValid())
			{
				return Fail(Where + TEXT(": \"properties\" must be an object"));
			}
			// Kept as JSON because the values can only be matched to properties once BuildLevel
			// has an actor. The shared pointer keeps them alive after the file's root object is
			// gone.
			Out.Properties = *Properties;
		}
		return true;
	}

	// Reads the content that persistent and streaming levels have in common. The first bad entry
	// stops the reading and leaves Out partly filled, so a caller must not use it after false.
	bool Level(const FJsonObject& Root, FMapDescription::FLevelContent& Out)
	{
		TArray<TSharedPtr<FJsonObject>> Boxes;
		TArray<TSharedPtr<FJsonObject>> Starts;
		TArray<TSharedPtr<FJsonObject>> Actors;
		if (!Objects(Root, TEXT("collision"), Boxes) || !Objects(Root, TEXT("playerStarts"), Starts) || !Objects(Root, TEXT("actors"), Actors))
		{
			return false;
		}
		for (int32 Index = 0; Index < Boxes.Num(); ++Index)
		{
			// The entry is created in the array first and filled in place, which saves a copy but
			// also leaves a failed entry behind.
			if (!Box(*Boxes[Index], Index, Out.CollisionBoxes.Emplace_GetRef()))
			{
				return false;
			}
		}
		for (int32 Index = 0; Index < Starts.Num(); ++Index)
		{
			if (!PlayerStart(*Starts[Index], Index, Out.PlayerStarts.Emplace_GetRef()))
			{
				return false;
			}
		}
		for (int32 Index = 0; Index < Actors.Num(); ++Index)
		{
			if (!Actor(*Actors[Index], Index, Out.Actors.Emplace_GetRef()))
			{
				return false;
			}
		}
		return true;
	}
};

// Loads and parses one map file. OutRoot may be dereferenced only after a true result.
bool ReadMapRoot(const FString& MapName, TSharedPtr<FJsonObject>& OutRoot, FString& OutError)
{
	// MapNameFromPath returns empty text for a name it refuses, and such names end here.
	if (MapName.IsEmpty())
	{
		OutError = TEXT("no map name");
		return false;
	}
	const FString Path = FMapLoader::MapFilePath(MapName);
	FString Text;
	if (!FFileHelper::LoadFileToString(Text, *Path))
	{
		OutError = FString::Printf(TEXT("map %s not found"), *MapName);
		return false;
	}
	// Both tests are needed: a parse may fail, and callers dereference the root without looking.
	if (!FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(Text), OutRoot) || !OutRoot.IsValid())
	{
		OutError = FString::Printf(TEXT("map %s is not a JSON object"), *MapName);
		return false;
	}
	return true;
}

// Sets one property from a JSON value; false when the types do not fit.
bool SetProperty(UObject* Object, FProperty* Property, const FJsonValue& Value)
{
	// Raw address of the value inside the object; each branch below must write exactly the type
	// that its property describes.
	void* Address = Property->ContainerPtrToValuePtr<void>(Object);
	double Number = 0.0;
	if (FBoolProperty* Bool = CastField<FBoolProperty>(Property))
	{
		bool bValue = false;
		// Only a real JSON boolean will do; 1 or "true" is refused.
		if (Value.Type != EJson::Boolean || !Value.TryGetBool(bValue))
		{
			return false;
		}
		Bool->SetPropertyValue(Address, bValue);
		return true;
	}
	if (FNumericProperty* Numeric = CastField<FNumericProperty>(Property))
	{
		if (Value.Type != EJson::Number || !Value.TryGetNumber(Number) || !FMath::IsFinite(Number))
		{
			return false;
		}
		if (Numeric->IsFloatingPoint())
		{
			Numeric->SetFloatingPointPropertyValue(Address, Number);
		}
		else
		{
			// Rounds to the nearest whole number with halves going up: 2.4 becomes 2, 2.5 becomes
			// 3 and -2.5 becomes -2.
			Numeric->SetIntPropertyValue(Address, static_cast<int64>(FMath::FloorToDouble(Number + 0.5)));
		}
		return true;
	}
	if (FStrProperty* Str = CastField<FStrProperty>(Property))
	{
		if (Value.Type != EJson::String)
		{
			return false;
		}
		*Str->ContainerPtrToValuePtr<FString>(Object) = Value.AsString();
		return true;
	}
	if (FNameProperty* Name = CastField<FNameProperty>(Property))
	{
		if (Value.Type != EJson::String)
		{
			return false;
		}
		*Name->ContainerPtrToValuePtr<FName>(Object) = FName(*Value.AsString());
		return true;
	}
	if (FClassProperty* Class = CastField<FClassProperty>(Property))
	{
		UClass* Found = Value.Type == EJson::String ? FindObject<UClass>(nullptr, *Value.AsString()) : nullptr;
		// The class must also satisfy the property's own base class, or the object would hold a
		// class its code does not expect.
		if (!Found || (Class->MetaClass && !Found->IsChildOf(Class->MetaClass)))
		{
			return false;
		}
		Class->SetObjectPropertyValue(Address, Found);
		return true;
	}
	if (FStructProperty* Struct = CastField<FStructProperty>(Property))
	{
		const TArray<TSharedPtr<FJsonValue>>* Array = nullptr;
		const bool bVector = Struct->Struct == TBaseStructure<FVector>::Get();
		const bool bRotator = Struct->Struct == TBaseStructure<FRotator>::Get();
		// Of all structs only FVector and FRotator are supported, both as arrays of three numbers.
		if ((!bVector && !bRotator) || !Value.TryGetArray(Array) || Array->Num() != 3)
		{
			return false;
		}
		// Collected here first, so a bad third number leaves the property's default whole instead
		// of half replaced.
		double Parts[3];
		for (int32 Index = 0; Index < 3; ++Index)
		{
			if (!(*Array)[Index].IsValid() || (*Array)[Index]->Type != EJson::Number || !(*Array)[Index]->TryGetNumber(Parts[Index]) ||
				!FMath::IsFinite(Parts[Index]))
			{
				return false;
			}
		}
		if (bVector)
		{
			*static_cast<FVector*>(Address) = FVector(Parts[0], Parts[1], Parts[2]);
		}
		else
		{
			*static_cast<FRotator*>(Address) = FRotator(Parts[0], Parts[1], Parts[2]);
		}
		return true;
	}
	if (FArrayProperty* ArrayProperty = CastField<FArrayProperty>(Property))
	{
		const TArray<TSharedPtr<FJsonValue>>* Array = nullptr;
		// Only arrays of names or strings can be set.
		if (!Value.TryGetArray(Array) || !(CastField<FNameProperty>(ArrayProperty->Inner) || CastField<FStrProperty>(ArrayProperty->Inner)))
		{
			return false;
		}
		// Every item is checked before the array is resized, since Resize would already have
		// disturbed the default.
		for (const TSharedPtr<FJsonValue>& Item : *Array)
		{
			if (!Item.IsValid() || Item->Type != EJson::String)
			{
				return false;
			}
		}
		FScriptArrayHelper Helper(ArrayProperty, Address);
		// Makes the array exactly as long as the JSON one, so the map's list replaces the default
		// instead of adding to it. New elements are constructed here, which the assignments below
		// rely on.
		Helper.Resize(Array->Num());
		for (int32 Index = 0; Index < Array->Num(); ++Index)
		{
			if (CastField<FNameProperty>(ArrayProperty->Inner))
			{
				*reinterpret_cast<FName*>(Helper.GetRawPtr(Index)) = FName(*(*Array)[Index]->AsString());
			}
			else
			{
				*reinterpret_cast<FString*>(Helper.GetRawPtr(Index)) = (*Array)[Index]->AsString();
			}
		}
		return true;
	}
	// Any other kind of property cannot be set from a map.
	return false;
}

// Content placed by LevelTransform.
void BuildLevel(const FMapDescription::FLevelContent& Content, UWorld& World, ULevel* Level, const FTransform& LevelTransform = FTransform::Identity)
{
	// Applies the entry's own transform first and the level's second. An entry at (100, 0, 0) in a
	// level moved by (0, 500, 0) ends at (100, 500, 0); if the level is also turned by 90 degrees
	// of yaw, it ends at (0, 600, 0).
	auto Place = [&LevelTransform](const FVector& Location, const FRotator& Rotation) {
		return FTransform(Rotation, Location) * LevelTransform;
	};
	// Copied, so placing the boxes below does not alter the description.
	Level->CollisionBoxes = Content.CollisionBoxes;
	for (FLevelCollisionBox& Box : Level->CollisionBoxes)
	{
		Box.Transform = Box.Transform * LevelTransform;
	}
	for (const FMapDescription::FPlayerStart& Start : Content.PlayerStarts)
	{
		FActorSpawnParameters Params;
		// Puts the actor in the level being built, which for streamed content is not the
		// persistent one.
		Params.OverrideLevel = Level;
		const FTransform Placed = Place(Start.Location, Start.Rotation);
		if (APlayerStart* Actor = World.SpawnActor<APlayerStart>(APlayerStart::StaticClass(), Placed, Params))
		{
			Actor->PlayerStartTag = Start.Tag;
		}
	}
	for (const FMapDescription::FPlacedActor& Placed : Content.Actors)
	{
		FActorSpawnParameters Params;
		Params.OverrideLevel = Level;
		Params.Name = Placed.Name;
		// Construction is held back so that tags and properties from the map are in place when it
		// runs. Every actor spawned this way must reach FinishSpawning.
		Params.bDeferConstruction = true;
		const FTransform Transform = Place(Placed.Location, Placed.Rotation);
		AActor* Actor = World.SpawnActor(Placed.Class, &Transform, Params);
		// An actor that cannot be spawned is left out, and the rest of the level is still built.
		if (!Actor)
		{
			continue;
		}
		// Added to the tags the class already gives the actor.
		Actor->Tags.Append(Placed.Tags);
		if (Placed.Properties.IsValid())
		{
			for (const auto& Pair : Placed.Properties->Values)
			{
				// Null for a name the class does not have; such an entry is skipped.
				FProperty* Property = Actor->GetClass()->FindPropertyByName(FName(*Pair.Key));
				// A value that does not fit its property leaves the default.
				if (Property && Pair.Value.IsValid())
				{
					SetProperty(Actor, Property, *Pair.Value);
				}
			}
		}
		Actor->FinishSpawning(Transform);
	}
}
}

// Reduces a package or object path to a bare map name, so "/Game/Maps/L_Map" becomes "L_Map".
// Empty text means there was no name or it was refused, and ReadMapRoot reports that as a missing
// map name.
FString FMapLoader::MapNameFromPath(const FString& Path)
{
	FString Name = FPaths::GetBaseFilename(Path);
	// "/Game/Maps/L_Map.L_Map" names the object inside the package.
	FString Left;
	if (Name.Split(TEXT("."), &Left, nullptr))
	{
		Name = Left;
	}
	if (Name.IsEmpty())
	{
		return FString();
	}
	return FPlainName::IsValid(Name, MaxMapNameLength, TEXT("-")) ? Name : FString();
}

// For "L_Map" this is Maps/L_Map.json under the project's content directory. The name is used as
// given, so it should come from MapNameFromPath.
FString FMapLoader::MapFilePath(const FString& MapName) { return FPaths::Combine(FPaths::ProjectContentDir(), TEXT("Maps"), MapName + TEXT(".json")); }

// Fills OutMap from the map's file and from the files of the streaming levels it lists. OutMap may
// be partly filled after false, so use it only when the result is true.
bool FMapLoader::Load(const FString& MapName, FMapDescription& OutMap, FString& OutError)
{
	// Clears whatever an earlier load left, because the readers add to arrays and keep values that
	// the file does not mention.
	OutMap = FMapDescription();
	TSharedPtr<FJsonObject> Root;
	if (!ReadMapRoot(MapName, Root, OutError))
	{
		return false;
	}
	FMapReader Reader;
	OutMap.Name = MapName;
	TArray<FName> Streaming;
	// The chain stops at the first failure, whose message Reader.Error then holds.
	if (!Reader.String(*Root, TEXT("gameMode"), OutMap.GameMode, TEXT("map")) || !Reader.Level(*Root, OutMap.Persistent) ||
		!Reader.Names(*Root, TEXT("streamingLevels"), Streaming, TEXT("map")))
	{
		OutError = FString::Printf(TEXT("map %s is damaged: %s"), *MapName, *Reader.Error);
		return false;
	}
	for (const FName& LevelName : Streaming)
	{
		// The file is found by the bare name, while the entry added below keeps the name as the
		// map wrote it.
		const FString StreamingName = MapNameFromPath(LevelName.ToString());
		TOptional<FMapDescription::FLevelContent> Content;
		TSharedPtr<FJsonObject> LevelRoot;
		FString LevelError;
		// Each level gets its own reader, so a fault in one does not mark the map or the next
		// level as damaged. Only level content is read, not the level's own "streamingLevels", so
		// nesting stops at one step and two maps that list each other cannot loop.
		FMapReader LevelReader;
		FMapDescription::FLevelContent LevelContent;
		// A streaming level that cannot be read stays unloaded.
		if (StreamingName != MapName && ReadMapRoot(StreamingName, LevelRoot, LevelError) && LevelReader.Level(*LevelRoot, LevelContent))
		{
			Content = MoveTemp(LevelContent);
		}
		// Added even without content, so Populate can still register the level with the world.
		OutMap.StreamingLevels.Emplace(LevelName, MoveTemp(Content));
	}
	return true;
}

// Builds the persistent level first, then registers each streaming level and fills those whose
// content was read.
void FMapLoader::Populate(const FMapDescription& Map, UWorld& World)
{
	BuildLevel(Map.Persistent, World, World.PersistentLevel);
	for (const auto& Streaming : Map.StreamingLevels)
	{
		// The name is made unique because a map may list the same level twice.
		ULevelStreaming* LevelStreaming = NewObject<ULevelStreaming>(&World, ULevelStreaming::StaticClass(),
			MakeUniqueObjectName(&World, ULevelStreaming::StaticClass(), Streaming.Key));
		LevelStreaming->SetWorldAssetPackageName(Streaming.Key);
		World.AddStreamingLevel(LevelStreaming);
		if (!Streaming.Value.IsSet())
		{
			// The level is known to the world but has nothing to show, so it is marked as not
			// wanted.
			LevelStreaming->SetShouldBeLoaded(false);
			continue;
		}
		ULevel* Level = NewObject<ULevel>(&World, ULevel::StaticClass(), MakeUniqueObjectName(&World, ULevel::StaticClass(), Streaming.Key));
		Level->OwningWorld = &World;
		// The level joins the world before BuildLevel spawns actors into it.
		World.AddLevel(Level);
		BuildLevel(Streaming.Value.GetValue(), World, Level);
		// Set, and then announced, only after the content is built, so listeners find the level's
		// actors already there.
		LevelStreaming->SetLoadedLevel(Level);
		LevelStreaming->OnLevelLoaded.Broadcast();
		LevelStreaming->OnLevelShown.Broadcast();
	}
}

// Loads the level's file as a map of its own and uses only its persistent content; its game mode
// and streaming list play no part. On false nothing has been added to the world.
bool FMapLoader::StreamLevel(UWorld& World, ULevelStreaming& Streaming)
{
	FMapDescription Map;
	FString Error;
	const FString MapName = MapNameFromPath(Streaming.GetWorldAssetPackageFName().ToString());
	if (!Load(MapName, Map, Error))
	{
		return false;
	}
	ULevel* Level = NewObject<ULevel>(&World, ULevel::StaticClass(), MakeUniqueObjectName(&World, ULevel::StaticClass(), FName(*MapName)));
	World.AddLevel(Level);
	// Boxes, player starts and actors all follow the transform of the streaming object, unlike in
	// Populate, where content is placed as written.
	BuildLevel(Map.Persistent, World, Level, Streaming.LevelTransform);
	Streaming.SetLoadedLevel(Level);
	return true;
}

// Tries the URL's "game=" option, then the map's own game mode, then the configured default. An
// unusable choice falls through to the next one instead of failing, so a mistyped option still
// gets the map's mode. Null means none was usable, and the caller must handle that.
UClass* FMapLoader::ChooseGameModeClass(const FMapDescription& Map, const FURL& URL)
{
	auto GameModeClass = [](const FString& Path) -> UClass* {
		UClass* Class = Path.IsEmpty() ? nullptr : FindObject<UClass>(nullptr, *Path);
		// Accepts only a concrete subclass of AGameModeBase that is already in memory.
		return Class && Class->IsChildOf(AGameModeBase::StaticClass()) && !Class->HasAnyClassFlags(CLASS_Abstract) ? Class : nullptr;
	};
	if (const TCHAR* Option = URL.GetOption(TEXT("game="), nullptr))
	{
		if (UClass* Class = GameModeClass(FString(Option)))
		{
			return Class;
		}
	}
	if (UClass* Class = GameModeClass(Map.GameMode))
	{
		return Class;
	}
	FString Configured;
	// The configured class passes the same test, so a bad setting also gives null.
	if (GConfig && GConfig->GetString(TEXT("/Script/EngineSettings.GameMapsSettings"), TEXT("GlobalDefaultGameMode"), Configured, GEngineIni))
	{
		return GameModeClass(Configured);
	}
	return nullptr;
}
