// The sample content's shooter template classes: found under their content paths once registered,
// with their members named as the content names them, and placed by maps.

#include "WorldHarness.h"

#include "GameFramework/Character.h"
#include "Kismet/GameplayStatics.h"
#include "ShooterTemplateClasses.h"
#include "UObject/ScriptClass.h"
#include "UObject/UnrealType.h"

#include <gtest/gtest.h>

namespace
{
const TCHAR* const CharacterPath = TEXT("/Game/Variant_Shooter/Blueprints/BP_ShooterCharacter.BP_ShooterCharacter_C");
const TCHAR* const RiflePath = TEXT("/Game/Variant_Shooter/Blueprints/Weapons/BP_ShooterWeapon_Rifle.BP_ShooterWeapon_Rifle_C");
const TCHAR* const PistolPath = TEXT("/Game/Variant_Shooter/Blueprints/Weapons/BP_ShooterWeapon_Pistol.BP_ShooterWeapon_Pistol_C");

// FindObject searches only what is already in memory and loads nothing, so null means the class is
// not registered at that moment.
UClass* Find(const TCHAR* Path)
{
	return FindObject<UClass>(nullptr, Path);
}

// Reads a reflected member by its content name, spaces included. Gives null when the name is
// unknown or the property's size differs from T. Only sizes are compared, so a float property
// would pass as int32: the caller has to name the right T.
template<typename T>
const T* Member(UObject* Object, const TCHAR* Name)
{
	const FProperty* Property = Object->GetClass()->FindPropertyByName(FName(Name));
	return Property && Property->GetSize() == sizeof(T) ? Property->ContainerPtrToValuePtr<T>(Object) : nullptr;
}
}

TEST(SampleContent, ClassesAreFoundByContentPathOnlyAfterRegistrationAndRegisteringAgainKeepsThem)
{
	FWorldHarness Harness{{{TEXT("L_Test"), FWorldHarness::SimpleMap()}}};
	// Holds only while no earlier test in the process has left the classes registered. The tests
	// below register them too, and gtest runs a suite in definition order by default.
	EXPECT_EQ(Find(CharacterPath), nullptr) << "nothing is registered before the call";

	ShooterTemplate::RegisterClasses();
	UClass* Character = Find(CharacterPath);
	UClass* Rifle = Find(RiflePath);
	UClass* Pistol = Find(PistolPath);
	ASSERT_NE(Character, nullptr);
	ASSERT_NE(Rifle, nullptr);
	ASSERT_NE(Pistol, nullptr);
	EXPECT_TRUE(Character->IsChildOf(ACharacter::StaticClass()));
	EXPECT_TRUE(Rifle->IsChildOf(AActor::StaticClass()));
	EXPECT_NE(Rifle, Pistol);
	EXPECT_EQ(ShooterTemplate::CharacterClass(), Character);
	EXPECT_EQ(ShooterTemplate::RifleClass(), Rifle);
	EXPECT_EQ(ShooterTemplate::PistolClass(), Pistol);

	// Comparing pointers shows that the second call reuses the classes; a rebuilt class would have
	// another address.
	ShooterTemplate::RegisterClasses();
	EXPECT_EQ(Find(CharacterPath), Character);
	EXPECT_EQ(Find(RiflePath), Rifle);

	// Taking away one class of the three shows that registration is decided class by class: the
	// pistol comes back while the character keeps its pointer. The new pistol is only required to
	// exist, not to be the same UClass.
	FScriptClassBuilder::Unregister(Pistol);
	EXPECT_EQ(Find(PistolPath), nullptr);
	ShooterTemplate::RegisterClasses();
	EXPECT_NE(Find(PistolPath), nullptr) << "a class no longer found is registered again";
	EXPECT_EQ(Find(CharacterPath), Character);
}

TEST(SampleContent, InstancesHoldTheSpacedMembersWithTheirDefaults)
{
	FWorldHarness Harness{{{TEXT("L_Test"), FWorldHarness::SimpleMap()}}};
	ShooterTemplate::RegisterClasses();
	// Spawned as a plain AActor, since the members are reached by reflection and not through a C++
	// type.
	AActor* Character = Harness.World()->SpawnActor<AActor>(Find(CharacterPath), FVector(0, 0, 100), FRotator::ZeroRotator);
	ASSERT_NE(Character, nullptr);
	struct FDoubleCase
	{
		const TCHAR* Name;
		double Expected;
	};
	for (const FDoubleCase& Case : {FDoubleCase{TEXT("Current HP"), 100.0}, FDoubleCase{TEXT("MaxHP"), 100.0}})
	{
		const double* Value = Member<double>(Character, Case.Name);
		ASSERT_NE(Value, nullptr) << TCHAR_TO_UTF8(Case.Name);
		EXPECT_DOUBLE_EQ(*Value, Case.Expected) << TCHAR_TO_UTF8(Case.Name);
	}
	// Two different nulls: a null Weapon means the property is missing or has another size, while
	// a null Weapon->Get() means it exists and holds nothing, which is the expected default.
	const TObjectPtr<UObject>* Weapon = Member<TObjectPtr<UObject>>(Character, TEXT("Current Weapon"));
	ASSERT_NE(Weapon, nullptr);
	EXPECT_EQ(Weapon->Get(), nullptr);
	const uint8* MoveState = Member<uint8>(Character, TEXT("MoveState"));
	ASSERT_NE(MoveState, nullptr);
	EXPECT_EQ(*MoveState, 0);
	const bool* bAiming = Member<bool>(Character, TEXT("bAiming"));
	ASSERT_NE(bAiming, nullptr);
	EXPECT_FALSE(*bAiming);

	for (const TCHAR* Path : {RiflePath, PistolPath})
	{
		AActor* Gun = Harness.World()->SpawnActor<AActor>(Find(Path), FVector::ZeroVector, FRotator::ZeroRotator);
		ASSERT_NE(Gun, nullptr) << TCHAR_TO_UTF8(Path);
		for (const TCHAR* Name : {TEXT("Current Bullets"), TEXT("MagSize")})
		{
			const int32* Value = Member<int32>(Gun, Name);
			ASSERT_NE(Value, nullptr) << TCHAR_TO_UTF8(Path) << " " << TCHAR_TO_UTF8(Name);
			EXPECT_EQ(*Value, 30) << TCHAR_TO_UTF8(Path) << " " << TCHAR_TO_UTF8(Name);
		}
	}
}

TEST(SampleContent, MapsPlaceTheClassesByPathWithTheirPropertyValues)
{
	// Registered before the harness is built, because the harness opens L_Armory at once and the
	// map names its classes by path.
	ShooterTemplate::RegisterClasses();
	// The two %s take the character's path and then the rifle's. Each actor sets one property and
	// leaves out the other, so 40 and 12 below must come from the map, while 100 for MaxHP and 30
	// for MagSize must still be the class defaults.
	const FString Map = FString::Printf(TEXT(R"({"actors": [
		{"class": "%s", "name": "Guard", "location": [0, 0, 100], "properties": {"Current HP": 40}},
		{"class": "%s", "name": "RackRifle", "location": [200, 0, 50], "properties": {"Current Bullets": 12}}]})"),
		CharacterPath, RiflePath);
	FWorldHarness Harness{{{TEXT("L_Armory"), Map}}, TEXT("L_Armory")};
	ASSERT_TRUE(Harness.IsOpen());
	AActor* Guard = UGameplayStatics::GetActorOfClass(Harness.World(), Find(CharacterPath));
	AActor* Rifle = UGameplayStatics::GetActorOfClass(Harness.World(), Find(RiflePath));
	ASSERT_NE(Guard, nullptr);
	ASSERT_NE(Rifle, nullptr);
	EXPECT_DOUBLE_EQ(*Member<double>(Guard, TEXT("Current HP")), 40.0);
	EXPECT_DOUBLE_EQ(*Member<double>(Guard, TEXT("MaxHP")), 100.0);
	EXPECT_EQ(*Member<int32>(Rifle, TEXT("Current Bullets")), 12);
	EXPECT_EQ(*Member<int32>(Rifle, TEXT("MagSize")), 30);
}
