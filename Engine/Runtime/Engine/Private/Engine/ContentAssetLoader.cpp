/*
 * Turns JSON descriptions in content folders into assets that can be made on demand. The
 * configured folders are scanned file by file; a description is parsed and checked in full, and
 * the result is a factory registered under the asset's object path. The asset object itself is
 * made when that factory runs, from data the factory holds, so the file is not read again. A file
 * that fails a check is skipped without stopping the rest. Readers for further kinds have to be
 * registered before the folders are scanned, since the kind is looked up while a file is read.
 */
#include "Engine/ContentAssetLoader.h"

#include "Animation/AnimSequence.h"
#include "Dom/JsonObject.h"
#include "Engine/SkeletalMesh.h"
#include "Engine/SkeletalMeshSocket.h"
#include "Engine/StaticMesh.h"
#include "HAL/FileManager.h"
#include "Misc/ConfigCacheIni.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "ContentFolder.h"
#include "Misc/PlainName.h"
#include "Serialization/JsonReader.h"
#include "Serialization/JsonSerializer.h"
#include "UObject/AssetRegistry.h"

namespace
{
	// Shared limit for the bone and socket names inside a description and for the base name of its
	// file.
	constexpr int32 MaxNameLength = 128;

	using FJsonArray = TArray<TSharedPtr<FJsonValue>>;

	// The type is checked first so that a string such as "1.5" is refused whatever TryGetNumber
	// would make of it. The finite check keeps infinity out of transforms and key times.
	bool ReadNumber(const TSharedPtr<FJsonValue>& Value, double& OutNumber)
	{
		return Value.IsValid() && Value->Type == EJson::Number && Value->TryGetNumber(OutNumber) && FMath::IsFinite(OutNumber);
	}

	// Three numbers, or false.
	bool ReadTriple(const TSharedPtr<FJsonValue>& Value, double (&Out)[3])
	{
		const FJsonArray* Array = nullptr;
		if (!Value.IsValid() || Value->Type != EJson::Array || !Value->TryGetArray(Array) || Array->Num() != 3)
		{
			return false;
		}
		for (int32 Index = 0; Index < 3; ++Index)
		{
			if (!ReadNumber((*Array)[Index], Out[Index]))
			{
				return false;
			}
		}
		return true;
	}

	// The field as a vector or rotator; Default when the field is absent, false when it is malformed.
	template<typename T>
	bool ReadOptional(const FJsonObject& Object, const TCHAR* Key, const T& Default, T& Out)
	{
		const TSharedPtr<FJsonValue> Field = Object.TryGetField(Key);
		if (!Field.IsValid())
		{
			Out = Default;
			return true;
		}
		double Parts[3];
		if (!ReadTriple(Field, Parts))
		{
			return false;
		}
		// A rotator takes the three numbers as pitch, yaw and roll in degrees, so [0, 90, 0] is a
		// quarter turn of yaw.
		Out = T(Parts[0], Parts[1], Parts[2]);
		return true;
	}

	// An absent part gets its neutral value, so an object with none of the three fields gives the
	// identity transform. One malformed part fails the whole, and Out is then left as it was.
	bool ReadTransform(const FJsonObject& Object, FTransform& Out)
	{
		FVector Location;
		FRotator Rotation;
		FVector Scale;
		if (!ReadOptional(Object, TEXT("location"), FVector::ZeroVector, Location) || !ReadOptional(Object, TEXT("rotation"), FRotator::ZeroRotator, Rotation) ||
			!ReadOptional(Object, TEXT("scale"), FVector::OneVector, Scale))
		{
			return false;
		}
		Out = FTransform(Rotation, Location, Scale);
		return true;
	}

	// The objects of the array under Key (none when it is absent), or false.
	bool ReadObjects(const FJsonObject& Object, const TCHAR* Key, TArray<TSharedPtr<FJsonObject>>& Out)
	{
		const TSharedPtr<FJsonValue> Field = Object.TryGetField(Key);
		if (!Field.IsValid())
		{
			return true;
		}
		const FJsonArray* Array = nullptr;
		if (Field->Type != EJson::Array || !Field->TryGetArray(Array))
		{
			return false;
		}
		for (const TSharedPtr<FJsonValue>& Value : *Array)
		{
			const TSharedPtr<FJsonObject>* Element = nullptr;
			if (!Value.IsValid() || Value->Type != EJson::Object || !Value->TryGetObject(Element))
			{
				return false;
			}
			// Elements are added as they are read, so Out may be partly filled when a later one
			// fails. Callers have to drop it on false.
			Out.Add(*Element);
		}
		return true;
	}

	// Unlike the optional fields, a missing name is an error. The text is checked before an FName
	// is made from it.
	bool ReadName(const FJsonObject& Object, const TCHAR* Key, FName& Out)
	{
		FString Text;
		const TSharedPtr<FJsonValue> Field = Object.TryGetField(Key);
		if (!Field.IsValid() || Field->Type != EJson::String || !Field->TryGetString(Text) || !FPlainName::IsValid(Text, MaxNameLength))
		{
			return false;
		}
		Out = FName(*Text);
		return true;
	}

	// A socket as read from the file, kept as plain data until a factory creates the socket
	// object.
	struct FSocketDescription
	{
		FName Name;
		FName Bone;
		FTransform Transform;
	};

	struct FMeshDescription
	{
		FReferenceSkeleton Skeleton;
		TArray<FSocketDescription> Sockets;
	};

	// Bones are listed parents first. The first is the root and must not have a parent field; each
	// later one has to name its parent. Example: a "pelvis" without a parent, then a "spine" with
	// parent "pelvis".
	bool ReadSkeletalMesh(const FJsonObject& Description, FMeshDescription& Out)
	{
		TArray<TSharedPtr<FJsonObject>> Bones;
		TArray<TSharedPtr<FJsonObject>> Sockets;
		if (!ReadObjects(Description, TEXT("bones"), Bones) || Bones.Num() == 0 || !ReadObjects(Description, TEXT("sockets"), Sockets))
		{
			return false;
		}
		FReferenceSkeletonModifier Modifier(Out.Skeleton);
		for (const TSharedPtr<FJsonObject>& Bone : Bones)
		{
			FName Name;
			FName Parent;
			FTransform Pose;
			// Asked anew for each bone: the skeleton is empty just until the first Add succeeds.
			const bool bRoot = Out.Skeleton.GetNum() == 0;
			// The parent lookup sees the bones added so far, so a parent that stands later in the
			// list is not found.
			if (!ReadName(*Bone, TEXT("name"), Name) || (!bRoot && !ReadName(*Bone, TEXT("parent"), Parent)) || (bRoot && Bone->HasField(TEXT("parent"))) ||
				!ReadTransform(*Bone, Pose) ||
				!Modifier.Add(FMeshBoneInfo(Name, bRoot ? INDEX_NONE : Out.Skeleton.FindBoneIndex(Parent)), Pose))
			{
				return false;
			}
		}
		// Sockets come after the whole skeleton is built, so a socket may name whichever bone the
		// file describes, but no other.
		for (const TSharedPtr<FJsonObject>& Socket : Sockets)
		{
			FSocketDescription Entry;
			if (!ReadName(*Socket, TEXT("name"), Entry.Name) || !ReadName(*Socket, TEXT("bone"), Entry.Bone) ||
				Out.Skeleton.FindBoneIndex(Entry.Bone) == INDEX_NONE || !ReadTransform(*Socket, Entry.Transform))
			{
				return false;
			}
			Out.Sockets.Add(Entry);
		}
		return true;
	}

	// One value, or one per time: each as a triple.
	bool ReadKeys(const FJsonObject& Track, const TCHAR* Key, int32 TimeCount, TArray<FVector>& Out)
	{
		const TSharedPtr<FJsonValue> Field = Track.TryGetField(Key);
		if (!Field.IsValid())
		{
			// An absent channel is allowed and leaves Out empty.
			return true;
		}
		const FJsonArray* Array = nullptr;
		// With 5 times, a channel may have 1 triple or 5; 2 are refused because they could not be
		// matched to the times.
		if (Field->Type != EJson::Array || !Field->TryGetArray(Array) || (Array->Num() != 1 && Array->Num() != TimeCount))
		{
			return false;
		}
		for (const TSharedPtr<FJsonValue>& Value : *Array)
		{
			double Parts[3];
			if (!ReadTriple(Value, Parts))
			{
				return false;
			}
			Out.Add(FVector(Parts[0], Parts[1], Parts[2]));
		}
		return true;
	}

	bool ReadAnimSequence(const FJsonObject& Description, float& OutLength, TArray<FAnimBoneTrack>& OutTracks)
	{
		double Length = 0.0;
		TArray<TSharedPtr<FJsonObject>> Tracks;
		if (!ReadNumber(Description.TryGetField(TEXT("length")), Length) || Length < 0.0 || !ReadObjects(Description, TEXT("tracks"), Tracks))
		{
			return false;
		}
		OutLength = static_cast<float>(Length);
		for (const TSharedPtr<FJsonObject>& Track : Tracks)
		{
			FAnimBoneTrack Entry;
			const FJsonArray* Times = nullptr;
			const TSharedPtr<FJsonValue> TimesField = Track->TryGetField(TEXT("times"));
			// The times are required even if the channels hold single values, as ReadKeys compares
			// its counts with them.
			if (!ReadName(*Track, TEXT("bone"), Entry.BoneName) || !TimesField.IsValid() || TimesField->Type != EJson::Array ||
				!TimesField->TryGetArray(Times) || Times->Num() == 0)
			{
				return false;
			}
			for (const TSharedPtr<FJsonValue>& Time : *Times)
			{
				double Seconds = 0.0;
				if (!ReadNumber(Time, Seconds) || (Entry.KeyTimes.Num() > 0 && Seconds < Entry.KeyTimes.Last()))
				{
					return false;
				}
				Entry.KeyTimes.Add(static_cast<float>(Seconds));
			}
			TArray<FVector> Rotations;
			if (!ReadKeys(*Track, TEXT("location"), Times->Num(), Entry.PosKeys) || !ReadKeys(*Track, TEXT("rotation"), Times->Num(), Rotations) ||
				!ReadKeys(*Track, TEXT("scale"), Times->Num(), Entry.ScaleKeys))
			{
				return false;
			}
			// ReadKeys yields vectors, so pitch, yaw and roll arrive here as X, Y and Z and become
			// quaternions once, at load.
			for (const FVector& Rotation : Rotations)
			{
				Entry.RotKeys.Add(FRotator(Rotation.X, Rotation.Y, Rotation.Z).Quaternion());
			}
			OutTracks.Add(Entry);
		}
		return true;
	}

	// A static inside the function exists from its first use on, so kinds can be registered even
	// during static initialization elsewhere.
	TMap<FString, FContentAssetLoader::FKindReader>& AddedKinds()
	{
		static TMap<FString, FContentAssetLoader::FKindReader> Kinds;
		return Kinds;
	}

	// Has to list the same kinds that ReadAsset handles itself. ReadAsset tests those first, so an
	// added reader for one of them would never be called.
	bool IsOwnKind(const FString& Kind) { return Kind == TEXT("StaticMesh") || Kind == TEXT("SkeletalMesh") || Kind == TEXT("AnimSequence"); }

	// The factory of the described asset, or none.
	FAssetRegistry::FAssetFactory ReadAsset(const FString& Text)
	{
		TSharedPtr<FJsonObject> Description;
		FString Kind;
		if (!FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(Text), Description) || !Description.IsValid() ||
			!Description->TryGetStringField(TEXT("asset"), Kind))
		{
			return nullptr;
		}
		if (Kind == TEXT("StaticMesh"))
		{
			// No field besides the kind is read for a static mesh, so there is nothing to capture.
			return [](UObject* Package, FName Name) -> UObject* { return NewObject<UStaticMesh>(Package, UStaticMesh::StaticClass(), Name, RF_Public); };
		}
		if (Kind == TEXT("SkeletalMesh"))
		{
			// The factory outlives this function, and its copies share this one description
			// instead of copying the skeleton and sockets.
			auto Mesh = MakeShared<FMeshDescription>();
			if (!ReadSkeletalMesh(*Description, *Mesh))
			{
				return nullptr;
			}
			return [Mesh](UObject* Package, FName Name) -> UObject* {
				USkeletalMesh* Asset = NewObject<USkeletalMesh>(Package, USkeletalMesh::StaticClass(), Name, RF_Public);
				Asset->GetRefSkeleton() = Mesh->Skeleton;
				for (const FSocketDescription& Entry : Mesh->Sockets)
				{
					// The asset is the outer of its sockets, and a socket object carries the name
					// of the socket it describes.
					USkeletalMeshSocket* Socket = NewObject<USkeletalMeshSocket>(Asset, USkeletalMeshSocket::StaticClass(), Entry.Name);
					Socket->SocketName = Entry.Name;
					Socket->BoneName = Entry.Bone;
					Socket->RelativeLocation = Entry.Transform.GetLocation();
					Socket->RelativeRotation = Entry.Transform.Rotator();
					Socket->RelativeScale = Entry.Transform.GetScale3D();
					Asset->AddSocket(Socket);
				}
				return Asset;
			};
		}
		if (Kind == TEXT("AnimSequence"))
		{
			float Length = 0.0f;
			auto Tracks = MakeShared<TArray<FAnimBoneTrack>>();
			if (!ReadAnimSequence(*Description, Length, *Tracks))
			{
				return nullptr;
			}
			return [Length, Tracks](UObject* Package, FName Name) -> UObject* {
				UAnimSequence* Asset = NewObject<UAnimSequence>(Package, UAnimSequence::StaticClass(), Name, RF_Public);
				Asset->Build(Length, *Tracks);
				return Asset;
			};
		}
		if (const FContentAssetLoader::FKindReader* Reader = AddedKinds().Find(Kind))
		{
			// The added reader runs now, at scan time, and may return an empty factory to refuse
			// the description.
			return (*Reader)(*Description);
		}
		return nullptr;
	}
}

void FContentAssetLoader::RegisterKind(const FString& Kind, FKindReader Reader)
{
	// The first reader of a kind stays. An empty reader, a built-in kind or one already taken is
	// ignored without a message.
	if (Reader && !IsOwnKind(Kind) && !AddedKinds().Contains(Kind))
	{
		AddedKinds().Add(Kind, MoveTemp(Reader));
	}
}

// Affects files read from now on; the asset registry is not touched.
void FContentAssetLoader::UnregisterKind(const FString& Kind) { AddedKinds().Remove(Kind); }

TArray<FString> FContentAssetLoader::RegisterFolder(const FString& ContentFolder)
{
	TArray<FString> Registered;
	if (!IsContentFolder(ContentFolder))
	{
		return Registered;
	}
	const FString Folder = FPaths::ProjectContentDir() / ContentFolder;
	TArray<FString> Files;
	IFileManager::Get().FindFiles(Files, *Folder, TEXT(".json"));
	for (const FString& File : Files)
	{
		const FString Name = FPaths::GetBaseFilename(File);
		FString Text;
		// A name that could not form a plain object path, or a file that cannot be read, skips
		// this file and leaves the others to be tried.
		if (!FPlainName::IsValid(Name, MaxNameLength) || !FFileHelper::LoadFileToString(Text, *(Folder / File)))
		{
			continue;
		}
		if (FAssetRegistry::FAssetFactory Factory = ReadAsset(Text))
		{
			// The file name serves as both package and object name: Crate.json in the folder
			// Meshes/Props becomes /Game/Meshes/Props/Crate.Crate.
			const FString ObjectPath = FString::Printf(TEXT("/Game/%s/%s.%s"), *ContentFolder, *Name, *Name);
			FAssetRegistry::Register(ObjectPath, MoveTemp(Factory));
			Registered.Add(ObjectPath);
		}
	}
	return Registered;
}

TArray<FString> FContentAssetLoader::RegisterConfiguredFolders()
{
	TArray<FString> Folders;
	// Without a configuration the list stays empty and nothing is registered.
	if (GConfig)
	{
		GConfig->GetArray(TEXT("ContentAssets"), TEXT("AssetFolders"), Folders, GEngineIni);
	}
	TArray<FString> Registered;
	for (const FString& Folder : Folders)
	{
		Registered.Append(RegisterFolder(Folder));
	}
	return Registered;
}
