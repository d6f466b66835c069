/*
 * Supplies three script classes under fixed content paths. Each accessor looks for a registered
 * class first and builds one with FScriptClassBuilder only when the look-up fails, so the
 * accessors can be called in any order, with or without RegisterClasses. The rifle and the pistol
 * share one recipe and differ only in path.
 */
#include "ShooterTemplateClasses.h"

#include "GameFramework/Actor.h"
#include "GameFramework/Character.h"
#include "UObject/ScriptClass.h"

namespace ShooterTemplate
{
namespace
{
	const TCHAR* const CharacterPackage = TEXT("/Game/Variant_Shooter/Blueprints/BP_ShooterCharacter");
	const TCHAR* const CharacterName = TEXT("BP_ShooterCharacter_C");
	const TCHAR* const RiflePackage = TEXT("/Game/Variant_Shooter/Blueprints/Weapons/BP_ShooterWeapon_Rifle");
	const TCHAR* const RifleName = TEXT("BP_ShooterWeapon_Rifle_C");
	const TCHAR* const PistolPackage = TEXT("/Game/Variant_Shooter/Blueprints/Weapons/BP_ShooterWeapon_Pistol");
	const TCHAR* const PistolName = TEXT("BP_ShooterWeapon_Pistol_C");

	UClass* FindRegistered(const TCHAR* Package, const TCHAR* Name)
	{
		// Joins the two parts into a full object path, package, dot, class name; the null outer
		// makes FindObject resolve that whole path. It finds only what is already in memory and
		// loads nothing.
		return FindObject<UClass>(nullptr, *FString::Printf(TEXT("%s.%s"), Package, Name));
	}

	UClass* WeaponClass(const TCHAR* Package, const TCHAR* Name)
	{
		if (UClass* Registered = FindRegistered(Package, Name))
		{
			return Registered;
		}
		// Members are found by name, so the space in "Current Bullets" matters. Both counts start
		// at 30, a full magazine.
		return FScriptClassBuilder(Package, Name, AActor::StaticClass())
			.AddProperty<int32>(TEXT("Current Bullets"), 30)
			.AddProperty<int32>(TEXT("MagSize"), 30)
			.Build();
	}
}

void RegisterClasses()
{
	CharacterClass();
	RifleClass();
	PistolClass();
}

UClass* CharacterClass()
{
	if (UClass* Registered = FindRegistered(CharacterPackage, CharacterName))
	{
		return Registered;
	}
	return FScriptClassBuilder(CharacterPackage, CharacterName, ACharacter::StaticClass())
		.AddProperty<double>(TEXT("Current HP"), 100.0)
		.AddProperty<double>(TEXT("MaxHP"), 100.0)
		.AddProperty<TObjectPtr<UObject>>(TEXT("Current Weapon"), nullptr, {UObject::StaticClass()})
		.AddProperty<uint8>(TEXT("MoveState"), 0)
		.AddProperty<bool>(TEXT("bAiming"), false)
		.Build();
}

UClass* RifleClass()
{
	return WeaponClass(RiflePackage, RifleName);
}

UClass* PistolClass()
{
	return WeaponClass(PistolPackage, PistolName);
}
}
