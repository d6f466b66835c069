#pragma once

#include "CoreMinimal.h"
#include "Dom/JsonObject.h"

// The puppet settings: how the body mesh is turned, where the gun sits in the right hand per
// stance and where each gun's muzzle is, in engine units and degrees. Every key is optional; a
// missing key, a value of another type or an array of fewer than three numbers gives the default.
namespace QIRNPuppetSettings
{
	// The file at Path parsed as one JSON object; null when it cannot be read or holds no object.
	TSharedPtr<FJsonObject> ReadFile(const FString& Path);
	// The process's settings: QIRN/Data/puppets.json under the project content directory, read on
	// the first call, on the game thread, and never again, also when that read failed (null then).
	// The object is not changed afterwards, so the animation workers may read it too.
	TSharedPtr<FJsonObject> Get();
	// "meshYaw" in degrees, -90 when absent.
	float GetMeshYaw(const TSharedPtr<FJsonObject>& Settings = Get());
	// The first three numbers of the array under Key as (x, y, z); Default when Object is null,
	// the field is no array, or it has fewer than three elements or one of them is no number.
	FVector ReadVector(const TSharedPtr<FJsonObject>& Object, const FString& Key, const FVector& Default);
}
