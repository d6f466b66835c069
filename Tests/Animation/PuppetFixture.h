#pragma once

// A small project for the puppets: one skeleton for the four bodies, clips that set known
// rotations, gun meshes and puppet settings, all under the paths the puppets load from. Every suite
// of this executable that starts a puppet's world uses this one fixture, because clips and the
// puppet settings, once loaded, stay for the process.
#include "CoreMinimal.h"
#include "WorldHarness.h"

namespace PuppetFixture
{
	// Facing +Y (the settings' mesh yaw -90). spine_01 is turned 90 degrees, so spine_03's parent
	// frame is turned too; "headset" takes the upper layer ("head"), "HAND_prop" does not (prefixes
	// match letter case).
	inline const TCHAR* Skeleton()
	{
		return TEXT(R"({"asset": "SkeletalMesh", "bones": [
			{"name": "root"},
			{"name": "pelvis", "parent": "root", "location": [0, 0, 100]},
			{"name": "spine_01", "parent": "pelvis", "location": [0, 0, 10], "rotation": [0, 90, 0]},
			{"name": "spine_03", "parent": "spine_01", "location": [0, 0, 20]},
			{"name": "neck_01", "parent": "spine_03", "location": [0, 0, 15]},
			{"name": "Head", "parent": "neck_01", "location": [0, 0, 10]},
			{"name": "headset", "parent": "Head", "location": [0, 0, 5]},
			{"name": "upperarm_r", "parent": "spine_03", "location": [-15, 0, 10]},
			{"name": "hand_r", "parent": "upperarm_r", "location": [0, 0, -50]},
			{"name": "HAND_prop", "parent": "hand_r", "location": [0, 5, 0]},
			{"name": "thigh_l", "parent": "pelvis", "location": [10, 0, -5]}]})");
	}

	// The guard's body has no head bone.
	inline const TCHAR* HeadlessSkeleton()
	{
		return TEXT(R"({"asset": "SkeletalMesh", "bones": [
			{"name": "root"},
			{"name": "pelvis", "parent": "root", "location": [0, 0, 100]},
			{"name": "spine_01", "parent": "pelvis", "location": [0, 0, 10]}]})");
	}

	// A clip that holds each of the bones at the roll in degrees, for Length seconds.
	inline FString Clip(double Length, double Roll)
	{
		FString Tracks;
		for (const TCHAR* Bone : {TEXT("thigh_l"), TEXT("HAND_prop"), TEXT("headset"), TEXT("upperarm_r")})
		{
			Tracks += FString::Printf(TEXT("%s{\"bone\": \"%s\", \"times\": [0], \"rotation\": [[0, 0, %.3f]]}"), Tracks.IsEmpty() ? TEXT("") : TEXT(", "), Bone,
				Roll);
		}
		return FString::Printf(TEXT("{\"asset\": \"AnimSequence\", \"length\": %.3f, \"tracks\": [%s]}"), Length, *Tracks);
	}

	// Every clip the animation names but "RifleIdle", with its length and roll.
	struct FClip
	{
		const TCHAR* Name;
		double Length;
		double Roll;
	};
	inline const FClip Clips[] = {
		{TEXT("Idle"), 1.0, 10}, {TEXT("Walk"), 1.0, 50}, {TEXT("Jog"), 0.5, 0}, {TEXT("Sprint"), 0.4, 0}, {TEXT("CrouchIdle"), 1.0, 0},
		{TEXT("CrouchWalk"), 1.0, 0}, {TEXT("JumpLoop"), 0.5, 0}, {TEXT("RifleAim"), 1.0, 30}, {TEXT("PistolIdle"), 1.0, 20},
		{TEXT("PistolAim"), 1.0, 40}, {TEXT("PistolShoot"), 0.18, 60}};

	// Hands: the pistol stance at (10, 20, 30) unturned; the long-gun stance at the origin turned
	// 90 degrees. Muzzles for the pistol kind and the gun "warden"; "rifle" has an entry without one,
	// the gun "bare" (which has a mesh) none.
	inline const TCHAR* Settings()
	{
		return TEXT(R"({"meshYaw": -90,
			"hand": {"pistol": {"loc": [10, 20, 30], "rot": [0, 0, 0]}, "rifle": {"loc": [0, 0, 0], "rot": [0, 90, 0]}},
			"guns": {"pistol": {"muzzle": [20, 0, 0]}, "Warden": {"muzzle": [50, 0, 10]}, "rifle": {}}})");
	}

	inline FWorldHarnessOptions Options()
	{
		FWorldHarnessOptions Options;
		const FString Chars = TEXT("QIRN/V150/Chars/");
		for (const TCHAR* Body : {TEXT("Raider"), TEXT("RaiderRifle"), TEXT("RaiderHeavy")})
		{
			Options.ContentFiles.Add(Chars + TEXT("SK_WEB_") + Body + TEXT(".json"), Skeleton());
		}
		Options.ContentFiles.Add(Chars + TEXT("SK_WEB_Guard.json"), HeadlessSkeleton());
		for (const FClip& Entry : Clips)
		{
			Options.ContentFiles.Add(Chars + TEXT("Anims/A_") + Entry.Name + TEXT(".json"), Clip(Entry.Length, Entry.Roll));
		}
		Options.ContentFiles.Add(Chars + TEXT("Anims/A_Death.json"),
			TEXT(R"({"asset": "AnimSequence", "length": 1.0, "tracks": [{"bone": "pelvis", "times": [0, 1], "location": [[0, 0, 100], [0, 0, 20]]}]})"));
		for (const TCHAR* Gun : {TEXT("Pistol"), TEXT("Rifle"), TEXT("Warden"), TEXT("Bare")})
		{
			Options.ContentFiles.Add(FString(TEXT("QIRN/V150/Guns/SM_W_")) + Gun + TEXT(".json"), TEXT(R"({"asset": "StaticMesh"})"));
		}
		Options.ContentFiles.Add(TEXT("QIRN/Data/puppets.json"), Settings());
		return Options;
	}

	inline FString EngineIni()
	{
		return TEXT("[ContentAssets]\n+AssetFolders=QIRN/V150/Chars\n+AssetFolders=QIRN/V150/Chars/Anims\n+AssetFolders=QIRN/V150/Guns\n");
	}

	// A world of the fixture project.
	inline FWorldHarness StartWorld()
	{
		return FWorldHarness({{TEXT("L_Test"), FWorldHarness::SimpleMap()}}, TEXT("L_Test"), EngineIni(), Options());
	}

	inline FString ClipPath(const TCHAR* Name) { return FString::Printf(TEXT("/Game/QIRN/V150/Chars/Anims/A_%s.A_%s"), Name, Name); }
	inline FString GunPath(const TCHAR* Name) { return FString::Printf(TEXT("/Game/QIRN/V150/Guns/SM_W_%s.SM_W_%s"), Name, Name); }
	inline FString BodyPath(const TCHAR* Name) { return FString::Printf(TEXT("/Game/QIRN/V150/Chars/SK_WEB_%s.SK_WEB_%s"), Name, Name); }
}
