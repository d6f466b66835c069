#pragma once

#include "CoreMinimal.h"
#include "Dom/JsonObject.h"
#include "Dom/JsonValue.h"

// Typed reads of JSON values and object fields, for every JSON reader of the game. Keys are found
// without regard to letter case. A null object, a missing key, a null value or a value of another
// type gives the default. Numbers must be finite and fit the type read, else they count as missing;
// integers are rounded half up, to floor(x + 0.5). A boolean is a JSON true or false, or a number
// (non-zero is true). Texts are JSON strings only.
namespace QIRNJson
{
	// Value-level reads: true with the output set when the value gives one, else false with the
	// output left alone.
	bool ReadNumber(const TSharedPtr<FJsonValue>& Value, double& OutNumber);
	bool ReadFloat(const TSharedPtr<FJsonValue>& Value, float& OutNumber);
	bool ReadInt(const TSharedPtr<FJsonValue>& Value, int32& OutNumber);
	bool ReadBool(const TSharedPtr<FJsonValue>& Value, bool& bOutValue);
	bool ReadString(const TSharedPtr<FJsonValue>& Value, FString& OutString);

	// The value under Key, or null.
	TSharedPtr<FJsonValue> GetField(const TSharedPtr<FJsonObject>& Object, const FString& Key);
	// The object under Key, or null when there is none.
	TSharedPtr<FJsonObject> GetObject(const TSharedPtr<FJsonObject>& Object, const FString& Key);
	// The array under Key, or null when there is none.
	const TArray<TSharedPtr<FJsonValue>>* GetArray(const TSharedPtr<FJsonObject>& Object, const FString& Key);

	int32 GetInt(const TSharedPtr<FJsonObject>& Object, const FString& Key, int32 Default);
	double GetNumber(const TSharedPtr<FJsonObject>& Object, const FString& Key, double Default);
	// False when missing.
	bool GetBool(const TSharedPtr<FJsonObject>& Object, const FString& Key);
	FString GetString(const TSharedPtr<FJsonObject>& Object, const FString& Key, const FString& Default);
	// The wire vector under Key (QIRNRules::VectorFromJson from index 0); the zero vector when absent.
	FVector GetVector(const TSharedPtr<FJsonObject>& Object, const FString& Key);
}
