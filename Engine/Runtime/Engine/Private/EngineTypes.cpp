/*
 * Defines the shared presets for attaching, detaching and collision queries, and the radius with
 * which a shape is swept.
 */
#include "Engine/EngineTypes.h"
#include "CollisionQueryParams.h"
#include "CollisionShape.h"

// A single rule applies to location, rotation and scale alike.
const FAttachmentTransformRules FAttachmentTransformRules::KeepRelativeTransform(EAttachmentRule::KeepRelative, false);
const FAttachmentTransformRules FAttachmentTransformRules::KeepWorldTransform(EAttachmentRule::KeepWorld, false);
// The three rules are for location, rotation and scale, so only the scale keeps its world value.
const FAttachmentTransformRules FAttachmentTransformRules::SnapToTargetNotIncludingScale(EAttachmentRule::SnapToTarget, EAttachmentRule::SnapToTarget,
	EAttachmentRule::KeepWorld, false);
const FAttachmentTransformRules FAttachmentTransformRules::SnapToTargetIncludingScale(EAttachmentRule::SnapToTarget, false);

const FDetachmentTransformRules FDetachmentTransformRules::KeepRelativeTransform(EDetachmentRule::KeepRelative, true);
const FDetachmentTransformRules FDetachmentTransformRules::KeepWorldTransform(EDetachmentRule::KeepWorld, true);

const FCollisionQueryParams FCollisionQueryParams::DefaultQueryParam;
const FCollisionResponseParams FCollisionResponseParams::DefaultResponseParam;

// A box uses its largest half extent, a capsule its radius without its height. Radius 0 turns a
// sweep into a line trace.
float FCollisionShape::GetSweepRadius() const
{
	switch (ShapeType)
	{
	case ECollisionShape::Box:
		return static_cast<float>(HalfExtent.GetMax());
	case ECollisionShape::Sphere:
	case ECollisionShape::Capsule:
		return Radius;
	default:
		return 0.0f;
	}
}
