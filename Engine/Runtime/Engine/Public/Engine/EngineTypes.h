/*
 * Supplies the shared vocabulary for collision, attachment, spawning, movement and teleporting,
 * mostly as enums that hold no state. The collision part carries behaviour: a channel's number is
 * the index into a response container, which starts with one response everywhere and is then
 * changed channel by channel. The attachment and detachment structs bundle one rule each for
 * location, rotation and scale with a flag, and offer common combinations as shared constants.
 */
#pragma once

#include "CoreMinimal.h"
#include "Engine/EngineBaseTypes.h"

// Collision channels of traces and of primitive components' object types.
enum ECollisionChannel : int32
{
	// Values index FCollisionResponseContainer::Responses, so they must stay contiguous from 0;
	// ECC_MAX, 16 here, is the array size and not a usable channel.
	ECC_WorldStatic,
	ECC_WorldDynamic,
	ECC_Pawn,
	ECC_Visibility,
	ECC_Camera,
	ECC_PhysicsBody,
	ECC_Vehicle,
	ECC_Destructible,
	ECC_GameTraceChannel1,
	ECC_GameTraceChannel2,
	ECC_GameTraceChannel3,
	ECC_GameTraceChannel4,
	ECC_GameTraceChannel5,
	ECC_GameTraceChannel6,
	ECC_GameTraceChannel7,
	ECC_GameTraceChannel8,
	ECC_MAX
};

enum ECollisionResponse : int32
{
	ECR_Ignore,
	ECR_Overlap,
	ECR_Block,
	ECR_MAX
};

namespace ECollisionEnabled
{
// The values combine as bits: QueryOnly (1) | PhysicsOnly (2) gives QueryAndPhysics (3), so
// reordering them would break that.
enum Type : int32
{
	NoCollision,
	QueryOnly,
	PhysicsOnly,
	QueryAndPhysics
};
}

// The response of an object to every channel.
struct FCollisionResponseContainer
{
	FCollisionResponseContainer() { SetAllChannels(ECR_Block); }
	explicit FCollisionResponseContainer(ECollisionResponse DefaultResponse) { SetAllChannels(DefaultResponse); }

	void SetAllChannels(ECollisionResponse NewResponse)
	{
		for (int32 Index = 0; Index < ECC_MAX; ++Index)
		{
			Responses[Index] = NewResponse;
		}
	}
	void SetResponse(ECollisionChannel Channel, ECollisionResponse NewResponse)
	{
		// Channels outside 0 to 15 are dropped silently; ECC_MAX itself would write one element
		// past the array.
		if (Channel >= 0 && Channel < ECC_MAX)
		{
			Responses[Channel] = NewResponse;
		}
	}
	ECollisionResponse GetResponse(ECollisionChannel Channel) const
	{
		// An out-of-range channel reads as ECR_Ignore, even in a container built to block
		// everything.
		return Channel >= 0 && Channel < ECC_MAX ? Responses[Channel] : ECR_Ignore;
	}

	ECollisionResponse Responses[ECC_MAX];
};

// Whether a component may move or change once play has begun.
namespace EComponentMobility
{
enum Type : int32
{
	Static,
	Stationary,
	Movable
};
}

namespace EEndPlayReason
{
enum Type : int32
{
	Destroyed,
	LevelTransition,
	EndPlayInEditor,
	RemovedFromWorld,
	Quit
};
}

enum class EAttachmentRule : uint8
{
	KeepRelative,
	KeepWorld,
	SnapToTarget
};

struct FAttachmentTransformRules
{
	// Initialisation order between source files is unspecified, so initialisers of other statics
	// should not read these constants.
	static const FAttachmentTransformRules KeepRelativeTransform;
	static const FAttachmentTransformRules KeepWorldTransform;
	static const FAttachmentTransformRules SnapToTargetNotIncludingScale;
	static const FAttachmentTransformRules SnapToTargetIncludingScale;

	FAttachmentTransformRules(EAttachmentRule InRule, bool bInWeldSimulatedBodies)
		: LocationRule(InRule), RotationRule(InRule), ScaleRule(InRule), bWeldSimulatedBodies(bInWeldSimulatedBodies)
	{
	}
	// Separate rules allow mixes, such as snapping location and rotation while scale keeps its
	// world value.
	FAttachmentTransformRules(EAttachmentRule InLocationRule, EAttachmentRule InRotationRule, EAttachmentRule InScaleRule, bool bInWeldSimulatedBodies)
		: LocationRule(InLocationRule), RotationRule(InRotationRule), ScaleRule(InScaleRule), bWeldSimulatedBodies(bInWeldSimulatedBodies)
	{
	}

	EAttachmentRule LocationRule;
	EAttachmentRule RotationRule;
	EAttachmentRule ScaleRule;
	bool bWeldSimulatedBodies;
};

enum class EDetachmentRule : uint8
{
	KeepRelative,
	KeepWorld
};

// Unlike attachment there is no snap rule, since detaching leaves no target to snap to.
struct FDetachmentTransformRules
{
	static const FDetachmentTransformRules KeepRelativeTransform;
	static const FDetachmentTransformRules KeepWorldTransform;

	FDetachmentTransformRules(EDetachmentRule InRule, bool bInCallModify) : LocationRule(InRule), RotationRule(InRule), ScaleRule(InRule), bCallModify(bInCallModify) {}

	EDetachmentRule LocationRule;
	EDetachmentRule RotationRule;
	EDetachmentRule ScaleRule;
	bool bCallModify;
};

enum class ESpawnActorCollisionHandlingMethod : uint8
{
	Undefined,
	AlwaysSpawn,
	AdjustIfPossibleButAlwaysSpawn,
	AdjustIfPossibleButDontSpawnIfColliding,
	DontSpawnIfColliding
};

enum EMovementMode : int32
{
	MOVE_None,
	MOVE_Walking,
	MOVE_NavWalking,
	MOVE_Falling,
	MOVE_Swimming,
	MOVE_Flying,
	MOVE_Custom
};

namespace EWorldType
{
enum Type : int32
{
	None,
	Game,
	Editor,
	PIE,
	EditorPreview,
	GamePreview,
	GameRPC,
	Inactive
};
}

enum class ETeleportType : uint8
{
	None,
	TeleportPhysics,
	ResetPhysics
};

namespace EQuitPreference
{
enum Type : int32
{
	Quit,
	Background
};
}
