/*
 * Builds a complete FQIRNGun from the JSON rules and answers small lookups about weapon ids, kinds
 * and names. ResolveGun settles the id, reads the base values through tables that pair JSON keys
 * with members, then applies the attachments and finally the perks. Each step changes the numbers
 * the previous one left, so perks scale values that attachments have already altered. The lookups
 * share ResolveGunId, which also understands legacy ids.
 */
#include "QIRNGun.h"

#include "QIRNJson.h"
#include "QIRNRules.h"

namespace
{
	// Pairs a JSON key with the member it fills, by pointer to member, so that a further number
	// needs a table row and no new read call.
	struct FFloatKey
	{
		const TCHAR* Key;
		float FQIRNGun::*Field;
	};

	const FFloatKey GunNumbers[] = {
		{TEXT("head"), &FQIRNGun::Head},
		{TEXT("rpm"), &FQIRNGun::Rpm},
		{TEXT("ads"), &FQIRNGun::AdsTime},
		{TEXT("adsFov"), &FQIRNGun::AdsFov},
		{TEXT("move"), &FQIRNGun::Move},
		{TEXT("sprintOut"), &FQIRNGun::SprintOut},
		{TEXT("sway"), &FQIRNGun::Sway},
		{TEXT("scope"), &FQIRNGun::Scope},
		{TEXT("speed"), &FQIRNGun::Speed},
		{TEXT("gravity"), &FQIRNGun::Gravity},
		{TEXT("fuse"), &FQIRNGun::Fuse},
		{TEXT("radius"), &FQIRNGun::Radius},
		{TEXT("minDamage"), &FQIRNGun::MinDamage},
		{TEXT("arm"), &FQIRNGun::Arm},
	};

	// These keys are looked up in the nested recoil object, not in the gun entry itself.
	const FFloatKey RecoilNumbers[] = {
		{TEXT("up"), &FQIRNGun::RecoilUp},
		{TEXT("side"), &FQIRNGun::RecoilSide},
		{TEXT("recover"), &FQIRNGun::RecoilRecover},
		{TEXT("kick"), &FQIRNGun::RecoilKick},
	};

	// A two-element JSON array spread over two members: a damage of [40, 20] fills DamageNear with
	// 40 and DamageFar with 20.
	struct FPairKey
	{
		const TCHAR* Key;
		float FQIRNGun::*First;
		float FQIRNGun::*Second;
	};

	const FPairKey GunPairs[] = {
		{TEXT("damage"), &FQIRNGun::DamageNear, &FQIRNGun::DamageFar},
		{TEXT("range"), &FQIRNGun::RangeStart, &FQIRNGun::RangeEnd},
		{TEXT("reload"), &FQIRNGun::ReloadPartial, &FQIRNGun::ReloadEmpty},
		{TEXT("spread"), &FQIRNGun::SpreadHip, &FQIRNGun::SpreadAds},
	};

	// Shotguns and snipers take this magazine factor from any magazine attachment.
	constexpr double FixedMagFactor = 1.34;

	void ReadString(const TSharedPtr<FJsonObject>& Entry, const TCHAR* Key, FString& Field)
	{
		QIRNJson::ReadString(QIRNJson::GetField(Entry, Key), Field);
	}

	void ReadGunEntry(const TSharedPtr<FJsonObject>& Entry, FQIRNGun& Gun)
	{
		ReadString(Entry, TEXT("name"), Gun.Name);
		ReadString(Entry, TEXT("class"), Gun.Class);
		ReadString(Entry, TEXT("fire"), Gun.Fire);
		ReadString(Entry, TEXT("model"), Gun.Model);
		for (const FPairKey& Pair : GunPairs)
		{
			const TArray<TSharedPtr<FJsonValue>>* Array = QIRNJson::GetArray(Entry, Pair.Key);
			// An array with fewer than two elements is skipped as a whole; elements past the
			// second are ignored.
			if (Array && Array->Num() >= 2)
			{
				QIRNJson::ReadFloat((*Array)[0], Gun.*Pair.First);
				QIRNJson::ReadFloat((*Array)[1], Gun.*Pair.Second);
			}
		}
		for (const FFloatKey& Number : GunNumbers)
		{
			QIRNJson::ReadFloat(QIRNJson::GetField(Entry, Number.Key), Gun.*Number.Field);
		}
		QIRNJson::ReadInt(QIRNJson::GetField(Entry, TEXT("mag")), Gun.Mag);
		QIRNJson::ReadInt(QIRNJson::GetField(Entry, TEXT("reserve")), Gun.Reserve);
		// A count that is present but zero or negative becomes 1.
		if (QIRNJson::ReadInt(QIRNJson::GetField(Entry, TEXT("pellets")), Gun.Pellets))
		{
			Gun.Pellets = FMath::Max(Gun.Pellets, 1);
		}
		const TSharedPtr<FJsonObject> Recoil = QIRNJson::GetObject(Entry, TEXT("recoil"));
		for (const FFloatKey& Number : RecoilNumbers)
		{
			QIRNJson::ReadFloat(QIRNJson::GetField(Recoil, Number.Key), Gun.*Number.Field);
		}
		QIRNJson::ReadBool(QIRNJson::GetField(Entry, TEXT("projectile")), Gun.bProjectile);
		// The slots are replaced only when the entry has the array; otherwise the gun keeps those
		// it was constructed with.
		if (QIRNJson::GetArray(Entry, TEXT("slots")))
		{
			Gun.Slots = QIRNRules::GetStringArray(Entry, TEXT("slots"));
		}
	}

	// The attachment's modifiers that are present, in their fixed order.
	void ApplyAttachment(const TSharedPtr<FJsonObject>& Attachment, int32 BaseMag, FQIRNGun& Gun)
	{
		// Shared by all Modifier calls, so Value may be used only inside the branch whose call has
		// just read it.
		float Value = 0.0f;
		const auto Modifier = [&Attachment, &Value](const TCHAR* Key)
		{
			return QIRNJson::ReadFloat(QIRNJson::GetField(Attachment, Key), Value);
		};
		if (Modifier(TEXT("ads")))
		{
			Gun.AdsTime += Value;
		}
		if (Modifier(TEXT("move")))
		{
			Gun.Move += Value;
		}
		// fov scales the aimed field of view and adsFov then caps it. From 60, a fov of 0.9 gives
		// 54; an adsFov of 40 lowers that to 40, while one of 70 leaves 54.
		if (Modifier(TEXT("fov")))
		{
			Gun.AdsFov *= Value;
		}
		if (Modifier(TEXT("adsFov")))
		{
			Gun.AdsFov = FMath::Min(Gun.AdsFov, Value);
		}
		if (Modifier(TEXT("range")))
		{
			Gun.RangeStart *= Value;
			Gun.RangeEnd *= Value;
		}
		if (Modifier(TEXT("recoil")))
		{
			Gun.RecoilUp *= Value;
			Gun.RecoilSide *= Value;
			Gun.RecoilKick *= Value;
		}
		if (Modifier(TEXT("hip")))
		{
			Gun.SpreadHip *= Value;
		}
		double MagFactor = 0.0;
		if (QIRNJson::ReadNumber(QIRNJson::GetField(Attachment, TEXT("mag")), MagFactor))
		{
			// For these classes the attachment's own factor is discarded: a base magazine of 5
			// gives 5 * 1.34 = 6.7, rounded to 7, whatever number the attachment names.
			if (Gun.Class == TEXT("shotgun") || Gun.Class == TEXT("sniper"))
			{
				MagFactor = FixedMagFactor;
			}
			// From the base magazine, so that magazine attachments never compound. A size beyond
			// int32 keeps the current one.
			const double Size = FMath::RoundToDouble(static_cast<double>(BaseMag) * MagFactor);
			// The range is tested before the cast because converting a double that does not fit
			// int32 is undefined. NaN fails the test as well.
			if (Size >= -2147483648.0 && Size <= 2147483647.0)
			{
				Gun.Mag = static_cast<int32>(Size);
			}
			// Reload times change only for attachments that also have a mag value. The start value
			// of 1 is the neutral factor.
			float Reload = 1.0f;
			QIRNJson::ReadFloat(QIRNJson::GetField(Attachment, TEXT("reload")), Reload);
			Gun.ReloadPartial *= Reload;
			Gun.ReloadEmpty *= Reload;
		}
		// Attachments can only switch quiet on; a later one with quiet set to false does not undo
		// it.
		bool bQuiet = false;
		if (QIRNJson::ReadBool(QIRNJson::GetField(Attachment, TEXT("quiet")), bQuiet) && bQuiet)
		{
			Gun.bQuiet = true;
		}
	}

	// Perks are tested by presence, so one listed twice still counts once. With quickhands a
	// reload of 2.0 seconds becomes 1.4.
	void ApplyPerks(const TArray<FString>& Perks, FQIRNGun& Gun)
	{
		if (Perks.Contains(TEXT("quickhands")))
		{
			Gun.ReloadPartial *= 0.7f;
			Gun.ReloadEmpty *= 0.7f;
		}
		if (Perks.Contains(TEXT("steadyaim")))
		{
			Gun.SpreadHip *= 0.65f;
		}
		if (Perks.Contains(TEXT("lightweight")))
		{
			Gun.Move *= 1.07f;
		}
	}
}

// Falls off in a straight line between the two ranges. With damage 40 near and 20 far over a range
// of 10 to 30, a distance of 20 gives 40 + 10 / 20 * (20 - 40) = 30.
float FQIRNGun::DamageAt(float Distance) const
{
	if (Distance <= RangeStart)
	{
		return DamageNear;
	}
	if (Distance >= RangeEnd)
	{
		return DamageFar;
	}
	// Past both tests the range end lies beyond its start, so the floor of 0.001 matters only for
	// extremely short spans, where it limits the division.
	return DamageNear + (Distance - RangeStart) / FMath::Max(RangeEnd - RangeStart, 0.001f) * (DamageFar - DamageNear);
}

namespace QIRNRules
{
	// Tries the id, then its legacy replacement, then the sidearm. If the rules lack the sidearm
	// too, the result is a default gun whose Id, attachments and perks have not been filled in.
	FQIRNGun ResolveGun(const FString& Id, const TArray<FString>& Attachments, const TArray<FString>& Perks, const FQIRNRulesData& Rules)
	{
		FString GunId = ResolveGunId(Id, Rules);
		TSharedPtr<FJsonObject> Entry = GetEntry(TEXT("guns"), GunId, Rules);
		if (!Entry.IsValid())
		{
			GunId = TEXT("sidearm");
			Entry = GetEntry(TEXT("guns"), GunId, Rules);
		}

		FQIRNGun Gun;
		if (!Entry.IsValid())
		{
			return Gun;
		}
		Gun.Id = GunId;
		ReadGunEntry(Entry, Gun);

		// Taken before the loop because ApplyAttachment overwrites Gun.Mag but has to scale the
		// unmodified size.
		const int32 BaseMag = Gun.Mag;
		TArray<FString> FilledSlots;
		for (const FString& AttachmentId : Attachments)
		{
			const TSharedPtr<FJsonObject> Attachment = GetEntry(TEXT("attachments"), AttachmentId, Rules);
			if (!Attachment.IsValid())
			{
				continue;
			}
			const FString Slot = QIRNJson::GetString(Attachment, TEXT("slot"), FString());
			// The first attachment for a slot wins. Later ones for the same slot, and those for
			// slots the gun lacks, have no effect and are left out of Gun.Attachments.
			if (!Gun.Slots.Contains(Slot) || FilledSlots.Contains(Slot))
			{
				continue;
			}
			FilledSlots.Add(Slot);
			Gun.Attachments.Add(AttachmentId);
			ApplyAttachment(Attachment, BaseMag, Gun);
		}

		ApplyPerks(Perks, Gun);
		// Seconds between shots: 600 rounds per minute give 0.1. The floor of 1 prevents a
		// division by zero and limits the interval to 60 seconds.
		Gun.ShotInterval = 60.0f / FMath::Max(Gun.Rpm, 1.0f);
		return Gun;
	}

	bool HasGun(const FString& Id, const FQIRNRulesData& Rules)
	{
		return GetEntry(TEXT("guns"), Id, Rules).IsValid();
	}

	// A current gun id wins over a legacy entry of the same name. A legacy target is returned
	// without checking that such a gun exists, so callers still have to test the entry they fetch.
	FString ResolveGunId(const FString& Id, const FQIRNRulesData& Rules)
	{
		if (HasGun(Id, Rules))
		{
			return Id;
		}
		return Id.IsEmpty() ? FString() : QIRNJson::GetString(GetSection(TEXT("legacyGun"), Rules), Id, FString());
	}

	// Reduces gun classes to three kinds. Classes other than pistol and launcher count as rifle, a
	// shotgun for instance, and so do unknown ids except the knife.
	FString GetGunKind(const FString& Id, const FQIRNRulesData& Rules)
	{
		const TSharedPtr<FJsonObject> Entry = GetEntry(TEXT("guns"), ResolveGunId(Id, Rules), Rules);
		if (!Entry.IsValid())
		{
			return Id == TEXT("knife") ? TEXT("pistol") : TEXT("rifle");
		}
		const FString Class = QIRNJson::GetString(Entry, TEXT("class"), FString());
		if (Class == TEXT("pistol"))
		{
			return TEXT("pistol");
		}
		return Class == TEXT("launcher") ? TEXT("launcher") : TEXT("rifle");
	}

	FString GetWeaponDisplayName(const FString& Id, const FQIRNRulesData& Rules)
	{
		static const TCHAR* const FixedNames[][2] = {
			{TEXT("knife"), TEXT("KNIFE")},
			{TEXT("frag"), TEXT("FRAG")},
			{TEXT("sentry"), TEXT("SENTRY")},
			{TEXT("drone"), TEXT("DRONE")},
			{TEXT("nightstrike"), TEXT("NIGHT STRIKE")},
			{TEXT("oob"), TEXT("")},
		};
		// Fixed names are searched before the guns, so a gun entry with one of these ids would not
		// supply the name. Other ids fall back to their own text in capitals.
		for (const auto& Fixed : FixedNames)
		{
			if (Id == Fixed[0])
			{
				return Fixed[1];
			}
		}
		return QIRNJson::GetString(GetEntry(TEXT("guns"), ResolveGunId(Id, Rules), Rules), TEXT("name"), Id.ToUpper());
	}

	FString GetAttachmentName(const FString& Id, const FQIRNRulesData& Rules)
	{
		return QIRNJson::GetString(GetEntry(TEXT("attachments"), Id, Rules), TEXT("name"), Id);
	}
}
