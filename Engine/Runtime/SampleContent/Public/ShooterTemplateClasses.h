#pragma once

// Script classes standing in for the shooter template's Blueprint content, with the members the
// game reads by name, found under their content paths once registered.
#include "CoreMinimal.h"

class UClass;

namespace ShooterTemplate
{
	// Registers every class under its content path; a class already found there is kept, so
	// calling it again changes nothing. Call it after the object system is up, before a map that
	// places the classes loads.
	void RegisterClasses();

	// "/Game/Variant_Shooter/Blueprints/BP_ShooterCharacter.BP_ShooterCharacter_C", a character
	// with "Current HP", "MaxHP", "Current Weapon", "MoveState" and "bAiming".
	UClass* CharacterClass();

	// "/Game/Variant_Shooter/Blueprints/Weapons/BP_ShooterWeapon_Rifle.BP_ShooterWeapon_Rifle_C"
	// and "..._Pistol.BP_ShooterWeapon_Pistol_C", actors with "Current Bullets" and "MagSize".
	UClass* RifleClass();
	UClass* PistolClass();
}
