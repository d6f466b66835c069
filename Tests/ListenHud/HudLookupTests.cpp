// The HUD's by-name member lookups, with spaced and unspaced names in any letter case, and its
// texture loads.
#include "Engine/Texture2D.h"
#include "GameFramework/Actor.h"
#include "QIRNHudWidget.h"
#include "UObject/AssetRegistry.h"
#include "UObject/ScriptClass.h"
#include "UObject/UnrealType.h"

#include <gtest/gtest.h>

namespace
{
	// A pawn-like base with spaced names, and a class below it that has a "MaxHP" of its own.
	UClass* BaseClass()
	{
		// Built once on the first call and kept in a static, so each later call returns the same
		// class and default object. The defaults given here are the values that the number test
		// reads back.
		static UClass* Class = FScriptClassBuilder(TEXT("/Game/Tests/ListenHud/BP_LooseBase"), TEXT("BP_LooseBase_C"), AActor::StaticClass())
								   .AddProperty<double>(TEXT("Max HP"), 150.0)
								   .AddProperty<TObjectPtr<UObject>>(TEXT("Current Weapon"), nullptr, {AActor::StaticClass()})
								   .AddProperty<int32>(TEXT("Current Bullets"), -7)
								   .AddProperty<float>(TEXT("Spread Scale"), 2.5f)
								   .AddProperty<uint8>(TEXT("Move State"), 3)
								   .AddProperty<int64>(TEXT("Big Count"), 5000000000LL)
								   .AddProperty<bool>(TEXT("bAiming"), true)
								   .AddProperty<FString>(TEXT("Mag Size"), TEXT("30"))
								   .Build();
		return Class;
	}

	UClass* DerivedClass()
	{
		// Passing BaseClass() as the parent builds the base first. The class then holds both its
		// own "MaxHP" of 80 and the inherited "Max HP" of 150, which are the same name once spaces
		// are ignored.
		static UClass* Class = FScriptClassBuilder(TEXT("/Game/Tests/ListenHud/BP_LooseDerived"), TEXT("BP_LooseDerived_C"), BaseClass())
								   .AddProperty<int32>(TEXT("MaxHP"), 80)
								   .Build();
		return Class;
	}
}

TEST(HudLookupTest, MembersAreFoundWithoutSpacesInAnyCaseOwnClassFirst)
{
	// This call builds both classes, so the default objects are fetched only after the derived
	// class is known to exist.
	ASSERT_NE(DerivedClass(), nullptr);
	const UObject* Base = BaseClass()->GetDefaultObject();
	const UObject* Derived = DerivedClass()->GetDefaultObject();
	const struct
	{
		const UObject* Object;
		const TCHAR* Wanted;
		const TCHAR* Found;
	} Cases[] = {
		{Base, TEXT("CurrentWeapon"), TEXT("Current Weapon")},
		{Base, TEXT("currentweapon"), TEXT("Current Weapon")},
		{Base, TEXT("Current Weapon"), TEXT("Current Weapon")},
		{Base, TEXT(" Cur rent  WEAPON "), TEXT("Current Weapon")},
		{Base, TEXT("MaxHP"), TEXT("Max HP")},
		{Derived, TEXT("MaxHP"), TEXT("MaxHP")},
		{Derived, TEXT("max hp"), TEXT("MaxHP")},
		{Derived, TEXT("CurrentBullets"), TEXT("Current Bullets")},
		{Base, TEXT("CurrentWeapons"), nullptr},
		{Base, TEXT("Current"), nullptr},
		{Base, TEXT(""), nullptr},
		{nullptr, TEXT("CurrentWeapon"), nullptr},
	};
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(Case.Wanted));
		const FProperty* Found = UQIRNHudWidget::FindMemberLoose(Case.Object, Case.Wanted);
		// A null Found marks a lookup that must fail, such as a longer name, a mere prefix, an
		// empty name or a null object. The name check below would dereference null for these.
		if (!Case.Found)
		{
			EXPECT_EQ(Found, nullptr);
			continue;
		}
		ASSERT_NE(Found, nullptr);
		// Comparing the real name tells the two candidates apart: "max hp" on the derived object
		// must give "MaxHP", not the inherited "Max HP".
		EXPECT_EQ(Found->GetName(), FString(Case.Found));
	}
}

TEST(HudLookupTest, NumbersOfEveryWidthAndDefaultsForTheRest)
{
	ASSERT_NE(DerivedClass(), nullptr);
	const UObject* Derived = DerivedClass()->GetDefaultObject();
	const struct
	{
		const UObject* Object;
		const TCHAR* Name;
		double Value;
	} Cases[] = {
		{Derived, TEXT("MaxHP"), 80.0},
		{BaseClass()->GetDefaultObject(), TEXT("MaxHP"), 150.0},
		{Derived, TEXT("CurrentBullets"), -7.0},
		{Derived, TEXT("SpreadScale"), 2.5},
		{Derived, TEXT("movestate"), 3.0},
		{Derived, TEXT("BigCount"), 5000000000.0},
		// Not numbers, or missing: the default.
		{Derived, TEXT("bAiming"), -1.0},
		{Derived, TEXT("MagSize"), -1.0},
		{Derived, TEXT("CurrentWeapon"), -1.0},
		{Derived, TEXT("Stamina"), -1.0},
		{nullptr, TEXT("MaxHP"), -1.0},
	};
	for (const auto& Case : Cases)
	{
		// The default of -1 differs from each stored number, so a fallback can't pass for a real
		// read. 5000000000 doesn't fit in 32 bits, so a narrowing read would show up here.
		EXPECT_EQ(UQIRNHudWidget::GetNumberLoose(Case.Object, Case.Name, -1.0), Case.Value) << TCHAR_TO_UTF8(Case.Name);
	}
}

TEST(HudLookupTest, TexturesLoadFromTheHudFolderOrNotAtAll)
{
	// The loader gets only the short name; this is the full path it must build from it, with the
	// name repeated after the dot as the object inside the package.
	const TCHAR* const Path = TEXT("/Game/QIRN/FPS/UI/T_QIRN_Vignette.T_QIRN_Vignette");
	FAssetRegistry::Register(Path, UTexture2D::StaticClass());
	const UTexture2D* Vignette = UQIRNHudWidget::LoadUiTexture(TEXT("T_QIRN_Vignette"));
	ASSERT_NE(Vignette, nullptr);
	EXPECT_EQ(Vignette->GetPathName(), FString(Path));
	EXPECT_EQ(UQIRNHudWidget::LoadUiTexture(TEXT("T_QIRN_HitMarker")), nullptr);
	// The asset is registered at this point, yet a name that climbs out of the folder must still
	// give null.
	EXPECT_EQ(UQIRNHudWidget::LoadUiTexture(TEXT("../T_QIRN_Vignette")), nullptr);
	// The registry outlives the test, so the entry is removed to keep later tests from finding it.
	FAssetRegistry::Unregister(Path);
}
