/*
 * Gives the pawn a bare scene component as root, which holds its transform.
 */
#include "WeaponTestPawn.h"

AWeaponTestPawn::AWeaponTestPawn(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer)
{
	SetRootComponent(CreateDefaultSubobject<USceneComponent>(TEXT("Root")));
}
