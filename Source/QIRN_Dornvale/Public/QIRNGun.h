#pragma once

#include "CoreMinimal.h"
#include "QIRNRulesData.h"

// A gun as resolved from the rules with its attachments and the carrier's perks. Lengths are
// metres, times seconds, angles radians (fields of view degrees).
struct FQIRNGun
{
	FString Id;
	FString Name;
	// "pistol", "shotgun", "sniper", "launcher", ... : how the weapon code and the sounds treat it.
	FString Class;
	// "auto" fires while held; "bolt" and "pump" cycle after each shot; else once per press.
	FString Fire;
	FString Model;
	float DamageNear = 25.0f;
	float DamageFar = 20.0f;
	float RangeStart = 20.0f;
	float RangeEnd = 40.0f;
	float Head = 1.0f;
	float Rpm = 600.0f;
	int32 Mag = 10;
	int32 Reserve = 40;
	// With rounds left (a shotgun: per shell) and from empty (a shotgun: the extra time).
	float ReloadPartial = 1.5f;
	float ReloadEmpty = 2.0f;
	float AdsTime = 0.25f;
	float AdsFov = 55.0f;
	// Tangents of the spread cone's half-angle.
	float SpreadHip = 0.04f;
	float SpreadAds = 0.003f;
	float RecoilUp = 0.01f;
	float RecoilSide = 0.005f;
	float RecoilRecover = 4.0f;
	float RecoilKick = 0.6f;
	float Move = 1.0f;
	float SprintOut = 0.2f;
	float Sway = 0.0f;
	float Scope = 0.0f;
	int32 Pellets = 1;
	bool bProjectile = false;
	float Speed = 0.0f;
	float Gravity = 9.8f;
	float Fuse = 2.5f;
	float Radius = 0.0f;
	float MinDamage = 0.0f;
	float Arm = 0.0f;
	// Attachment slot names of the gun, and the attachments fitted, in fitting order.
	TArray<FString> Slots;
	TArray<FString> Attachments;
	bool bQuiet = false;
	float ShotInterval = 0.1f;

	// Damage at Distance metres: DamageNear up to RangeStart, DamageFar from RangeEnd on, linear
	// in between.
	float DamageAt(float Distance) const;
};

namespace QIRNRules
{
	// The gun of the rules' "guns" entry for Id (a retired id through "legacyGun"), "sidearm" for an
	// unknown id, the built-in defaults without either. Attachments are fitted in the order given,
	// one per slot of the gun, the first winning; unknown ones are left out. Perks the rules know of
	// apply once each.
	FQIRNGun ResolveGun(const FString& Id, const TArray<FString>& Attachments, const TArray<FString>& Perks, const FQIRNRulesData& Rules = FQIRNRulesData::Get());
	// Whether "guns" has an entry for Id itself.
	bool HasGun(const FString& Id, const FQIRNRulesData& Rules = FQIRNRulesData::Get());
	// Id when "guns" has it, else its "legacyGun" replacement, else empty.
	FString ResolveGunId(const FString& Id, const FQIRNRulesData& Rules = FQIRNRulesData::Get());
	// "pistol", "rifle" or "launcher": how the gun is held and shown.
	FString GetGunKind(const FString& Id, const FQIRNRulesData& Rules = FQIRNRulesData::Get());
	// The display text of a weapon id or kill cause.
	FString GetWeaponDisplayName(const FString& Id, const FQIRNRulesData& Rules = FQIRNRulesData::Get());
	// The attachment's display name, else the id itself.
	FString GetAttachmentName(const FString& Id, const FQIRNRulesData& Rules = FQIRNRulesData::Get());
}
