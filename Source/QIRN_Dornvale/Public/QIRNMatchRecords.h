#pragma once

#include "CoreMinimal.h"
#include "UObject/WeakObjectPtrTemplates.h"

class AQIRNGadget;
class AQIRNPuppet;

// The plain records the crossplay match keeps of the room: snapshot rows and frames, the remote
// world (players, intruder bots, drones and sentries, flags, pickups, strike markers) and what it
// answers the HUD (score rows, minimap markers). Lengths are centimetres, angles radians; actors
// are held weakly and may have gone.

// One player at one moment of a snapshot.
struct FQIRNSnapPlayer
{
	int32 Id = 0;
	// The row's second value: kept, not used.
	int32 Aux = 0;
	// The feet.
	FVector Position = FVector::ZeroVector;
	float Yaw = 0.0f;
	// Aim pitch.
	float Pitch = 0.0f;
	// State bits whose values are the rules' "flags".
	int32 Flags = 0;
	// Index into the rules' gun keys.
	int32 WeaponIndex = 0;
	float Hp = 100.0f;
	// -1 when the row carries none.
	int32 Team = -1;
};

// One intruder bot at one moment.
struct FQIRNSnapEnemy
{
	int32 Id = 0;
	// 0 pistol intruder, 1 rifle intruder, 2 or more heavy intruder.
	int32 Kind = 0;
	FVector Position = FVector::ZeroVector;
	float Yaw = 0.0f;
	// 6 dead; 3 and above the weapon is raised.
	int32 State = 0;
	float Aux = 0.0f;
};

// One drone or sentry at one moment.
struct FQIRNSnapEntity
{
	int32 Id = 0;
	// 0 a sentry, any other value a drone.
	int32 Kind = 0;
	int32 Team = -1;
	// The player who placed it.
	int32 Owner = -1;
	FVector Position = FVector::ZeroVector;
	float Yaw = 0.0f;
	float Aux = 0.0f;
};

// One snapshot as kept: its rows in message order.
struct FQIRNSnapFrame
{
	// Platform milliseconds when taken in (0 in the killcam history).
	double ClientMs = 0.0;
	// The room's clock at this snapshot.
	double ServerMs = 0.0;
	TArray<FQIRNSnapPlayer> Players;
	TArray<FQIRNSnapEnemy> Enemies;
	TArray<FQIRNSnapEntity> Entities;
};

// One player of the room, this player included.
struct FQIRNRemotePlayer
{
	int32 Id = 0;
	FString Name;
	// "app" or "web".
	FString Platform;
	int32 Team = -1;
	int32 Rank = 1;
	int32 Kills = 0;
	int32 Deaths = 0;
	int32 Assists = 0;
	int32 Score = 0;
	// Intruder bots killed: the kills figure of co-op scoreboards.
	int32 IntruderKills = 0;
	int32 Captures = 0;
	bool bAlive = false;
	float Hp = 100.0f;
	// A bot of the room playing as a player.
	bool bBot = false;
	bool bIsMe = false;
	// Gun id in hand.
	FString Weapon = TEXT("sidearm");
	// State bits of the last sample.
	int32 SnapFlags = 0;
	bool bHasSample = false;
	// Feet position, yaw and aim pitch (within -pi..pi) of the last sample.
	FVector Position = FVector::ZeroVector;
	float Yaw = 0.0f;
	float AimPitch = 0.0f;
	// Smoothed ground speed of the puppet, metres per second.
	float Speed = 0.0f;
	// Seconds the puppet's dead state has disagreed with bAlive.
	float AliveTimer = 0.0f;
	// The body; this player's own entry never has one.
	TWeakObjectPtr<AQIRNPuppet> Puppet;
};

// One intruder bot.
struct FQIRNRemoteEnemy
{
	int32 Id = 0;
	// "pistol", "rifle" or "heavy".
	FString Model;
	bool bDead = false;
	FVector Position = FVector::ZeroVector;
	float Yaw = 0.0f;
	// Smoothed, metres per second.
	float Speed = 0.0f;
	TWeakObjectPtr<AQIRNPuppet> Puppet;
};

// One drone or sentry.
struct FQIRNRemoteEntity
{
	int32 Id = 0;
	// 0 a sentry, any other value a drone.
	int32 Kind = 0;
	int32 Team = -1;
	// The player who placed it.
	int32 Owner = -1;
	// Decided once, when the entry is made.
	bool bFriendly = false;
	FVector Position = FVector::ZeroVector;
	float Yaw = 0.0f;
	TWeakObjectPtr<AQIRNGadget> Body;
};

// One domination flag.
struct FQIRNFlagPoint
{
	// The flag's letter or short key.
	FString Key;
	FString Name;
	FVector Position = FVector::ZeroVector;
	// Owning team and capturing team, -1 none.
	int32 Owner = -1;
	int32 Capturer = -1;
	// Capture progress, 0 to 1.
	float Progress = 0.0f;
	// Ring and pole.
	TWeakObjectPtr<AQIRNGadget> Marker;
};

// One weapon pickup of a classic mode.
struct FQIRNPickup
{
	FString GunId;
	FVector Position = FVector::ZeroVector;
	// Seconds until it can be taken again; 0 available.
	float Timer = 0.0f;
	TWeakObjectPtr<AQIRNGadget> Body;
};

// One announced air strike.
struct FQIRNStrikeMarker
{
	// The red ring.
	TWeakObjectPtr<AQIRNGadget> Ring;
	// Seconds until the strike.
	float Delay = 0.3f;
};

// One scoreboard row.
struct FQIRNScoreRow
{
	int32 Id = 0;
	FString Name;
	bool bIsMe = false;
	bool bBot = false;
	bool bAlive = false;
	FString Platform;
	int32 Team = -1;
	// At least 1.
	int32 Rank = 1;
	int32 Score = 0;
	// Intruder kills in co-op modes, player kills otherwise.
	int32 Kills = 0;
	int32 Deaths = 0;
	int32 Assists = 0;
	int32 Captures = 0;
};

// A player or bot the minimap may show.
struct FQIRNMinimapMarker
{
	// Last known position.
	FVector Position = FVector::ZeroVector;
	// Last known facing; 0 for bots.
	float Yaw = 0.0f;
	// Shown only because a radar sweep runs.
	bool bBySweep = false;
};
