/*
 * Reads the puppet settings from a JSON file and hands out single values, with defaults for
 * missing or malformed data.
 */
#include "QIRNPuppetSettings.h"

#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "QIRNJson.h"
#include "Serialization/JsonReader.h"
#include "Serialization/JsonSerializer.h"

namespace
{
	constexpr float DefaultMeshYaw = -90.0f;
}

TSharedPtr<FJsonObject> QIRNPuppetSettings::ReadFile(const FString& Path)
{
	FString Text;
	TSharedPtr<FJsonObject> Settings;
	if (!FFileHelper::LoadFileToString(Text, *Path) || !FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(Text), Settings))
	{
		return nullptr;
	}
	return Settings;
}

// The file is read on first use and the result kept for the process, even the null of a failed
// read, so later edits are not seen.
TSharedPtr<FJsonObject> QIRNPuppetSettings::Get()
{
	static const TSharedPtr<FJsonObject> Settings = ReadFile(FPaths::ProjectContentDir() / TEXT("QIRN/Data/puppets.json"));
	return Settings;
}

float QIRNPuppetSettings::GetMeshYaw(const TSharedPtr<FJsonObject>& Settings)
{
	float Yaw = DefaultMeshYaw;
	QIRNJson::ReadFloat(QIRNJson::GetField(Settings, TEXT("meshYaw")), Yaw);
	return Yaw;
}

// All or nothing: a short array or one bad element gives Default as a whole. Elements past the
// third are ignored, so [1, 2, 3, 4] reads as (1, 2, 3).
FVector QIRNPuppetSettings::ReadVector(const TSharedPtr<FJsonObject>& Object, const FString& Key, const FVector& Default)
{
	const TArray<TSharedPtr<FJsonValue>>* Array = QIRNJson::GetArray(Object, Key);
	double Parts[3];
	if (!Array || Array->Num() < 3)
	{
		return Default;
	}
	for (int32 Index = 0; Index < 3; ++Index)
	{
		if (!QIRNJson::ReadNumber((*Array)[Index], Parts[Index]))
		{
			return Default;
		}
	}
	return FVector(Parts[0], Parts[1], Parts[2]);
}
