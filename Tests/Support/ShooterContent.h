#pragma once

// The shooter template's content classes of Content/Variant_Shooter/, found by their content
// paths once the start-up sequence has registered them (null before).
#include "CoreMinimal.h"
#include "UObject/Class.h"
#include "UObject/UObjectGlobals.h"

namespace ShooterContent
{
	inline const TCHAR* const CharacterPath = TEXT("/Game/Variant_Shooter/Blueprints/BP_ShooterCharacter.BP_ShooterCharacter_C");
	inline const TCHAR* const RiflePath = TEXT("/Game/Variant_Shooter/Blueprints/Pickups/Weapons/BP_ShooterWeapon_Rifle.BP_ShooterWeapon_Rifle_C");
	inline const TCHAR* const PistolPath = TEXT("/Game/Variant_Shooter/Blueprints/Pickups/Weapons/BP_ShooterWeapon_Pistol.BP_ShooterWeapon_Pistol_C");

	inline UClass* CharacterClass() { return FindObject<UClass>(nullptr, CharacterPath); }
	inline UClass* RifleClass() { return FindObject<UClass>(nullptr, RiflePath); }
	inline UClass* PistolClass() { return FindObject<UClass>(nullptr, PistolPath); }
}
