#pragma once

// Script classes standing in for the shooter template's Blueprint content, with the members the
// game reads by name. Each class is built once per process, on first use.
#include "CoreMinimal.h"
#include "GameFramework/Actor.h"
#include "GameFramework/Character.h"
#include "UObject/ScriptClass.h"

namespace ShooterTemplate
{
	// The player character: "Current HP", "MaxHP", "Current Weapon", "MoveState" and "bAiming".
	inline UClass* CharacterClass()
	{
		static UClass* Class = FScriptClassBuilder(TEXT("/Game/Variant_Shooter/Blueprints/BP_ShooterCharacter"), TEXT("BP_ShooterCharacter_C"),
												   ACharacter::StaticClass())
								   .AddProperty<double>(TEXT("Current HP"), 100.0)
								   .AddProperty<double>(TEXT("MaxHP"), 100.0)
								   .AddProperty<TObjectPtr<UObject>>(TEXT("Current Weapon"), nullptr, {UObject::StaticClass()})
								   .AddProperty<uint8>(TEXT("MoveState"), 0)
								   .AddProperty<bool>(TEXT("bAiming"), false)
								   .Build();
		return Class;
	}

	// The weapons: "Current Bullets" and "MagSize".
	inline UClass* WeaponClass(const TCHAR* Package, const TCHAR* Name)
	{
		return FScriptClassBuilder(Package, Name, AActor::StaticClass())
			.AddProperty<int32>(TEXT("Current Bullets"), 30)
			.AddProperty<int32>(TEXT("MagSize"), 30)
			.Build();
	}
	inline UClass* RifleClass()
	{
		static UClass* Class = WeaponClass(TEXT("/Game/Variant_Shooter/Blueprints/Weapons/BP_ShooterWeapon_Rifle"), TEXT("BP_ShooterWeapon_Rifle_C"));
		return Class;
	}
	inline UClass* PistolClass()
	{
		static UClass* Class = WeaponClass(TEXT("/Game/Variant_Shooter/Blueprints/Weapons/BP_ShooterWeapon_Pistol"), TEXT("BP_ShooterWeapon_Pistol_C"));
		return Class;
	}
}
