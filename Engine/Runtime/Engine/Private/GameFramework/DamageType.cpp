/*
 * Damage types start out as not caused by the world.
 */
#include "GameFramework/DamageType.h"

UDamageType::UDamageType(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer), bCausedByWorld(false) {}
