// Content classes described as data: the shooter template's classes of Content/Variant_Shooter/,
// registered by the start-up sequence under their content paths, with their members named as the
// content names them, and placed by maps.

#include "WorldHarness.h"

#include "Engine/ContentClassLoader.h"
#include "GameFramework/Character.h"
#include "GameFramework/GameModeBase.h"
#include "GameFramework/GameStateBase.h"
#include "Kismet/GameplayStatics.h"
#include "Misc/FileHelper.h"
#include "ScriptMembers.h"
#include "ShooterContent.h"
#include "UObject/ScriptClass.h"
#include "UObject/UnrealType.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{
// Starts whole projects through FWorldHarness, whose start-up reads the folders listed under
// [ContentClasses] and turns the JSON files there into classes. The tests find those classes by
// content path, spawn them or let a map place them, and read their members by name, since there is
// no C++ type to read them through. The classes live as long as the running engine, so class
// pointers are good only while their harness is. A path repeats the file name: BP_Guard.json in
// Armory/Blueprints becomes /Game/Armory/Blueprints/BP_Guard.BP_Guard_C.
const TCHAR* const GuardPath = TEXT("/Game/Armory/Blueprints/BP_Guard.BP_Guard_C");

// A fresh project whose configuration names one content class folder holding a guard, a class
// derived from it, and files that describe no class.
FWorldHarness::FOptions ArmoryContent()
{
	FWorldHarness::FOptions Options;
	// Paths are relative to the content folder. BP_Guard, BP_Sergeant and BP_Rules are well
	// formed. Every other entry has one fault: cut-off JSON, an unknown super class, an
	// unsupported type, 256 for a byte that ends at 255, a file that is not JSON, a pawn class
	// given as game state class, a property that does not exist, and a default for a property that
	// holds no class.
	Options.ContentFiles = {
		{TEXT("Armory/Blueprints/BP_Guard.json"), TEXT(R"({"superClass": "/Script/Engine.Character", "properties": [
			{"name": "Current HP", "type": "real", "default": 80.5},
			{"name": "Rank", "type": "int", "default": -3},
			{"name": "MoveState", "type": "byte", "default": 2},
			{"name": "bOnDuty", "type": "bool", "default": true},
			{"name": "Current Weapon", "type": "object", "class": "/Script/Engine.Actor"}]})")},
		{TEXT("Armory/Blueprints/BP_Sergeant.json"),
			TEXT(R"({"superClass": "/Game/Armory/Blueprints/BP_Guard.BP_Guard_C", "properties": [{"name": "Stripes", "type": "int", "default": 3}]})")},
		{TEXT("Armory/Blueprints/BP_Broken.json"), TEXT(R"({"superClass": "/Script/Engine.Actor", "properties": [)")},
		{TEXT("Armory/Blueprints/BP_NoSuper.json"), TEXT(R"({"superClass": "/Script/Engine.NoSuchClass"})")},
		{TEXT("Armory/Blueprints/BP_OddType.json"),
			TEXT(R"({"superClass": "/Script/Engine.Actor", "properties": [{"name": "Ammo", "type": "vector"}]})")},
		{TEXT("Armory/Blueprints/BP_BigByte.json"),
			TEXT(R"({"superClass": "/Script/Engine.Actor", "properties": [{"name": "Level", "type": "byte", "default": 256}]})")},
		{TEXT("Armory/Blueprints/Notes.txt"), TEXT("not a class")},
		{TEXT("Armory/Blueprints/BP_Rules.json"), TEXT(R"({"superClass": "/Script/Engine.GameModeBase",
			"defaults": {"DefaultPawnClass": "/Game/Armory/Blueprints/BP_Guard.BP_Guard_C", "GameStateClass": "/Script/Engine.GameStateBase"}})")},
		{TEXT("Armory/Blueprints/BP_WrongDefault.json"),
			TEXT(R"({"superClass": "/Script/Engine.GameModeBase", "defaults": {"GameStateClass": "/Game/Armory/Blueprints/BP_Guard.BP_Guard_C"}})")},
		{TEXT("Armory/Blueprints/BP_NoSuchDefault.json"),
			TEXT(R"({"superClass": "/Script/Engine.GameModeBase", "defaults": {"Referee": "/Script/Engine.GameStateBase"}})")},
		{TEXT("Armory/Blueprints/BP_NumberDefault.json"), TEXT(R"({"superClass": "/Script/Engine.GameModeBase", "defaults": {"DefaultPlayerName": "Guard"}})")},
	};
	return Options;
}

// The leading + adds a value to the list, so several folders can be named on lines of their own.
// The folder is relative to the content folder.
const FString ArmoryIni = TEXT("[ContentClasses]\n+ClassFolders=Armory/Blueprints\n");
}

TEST(ContentClasses, TheProjectsClassesAreRegisteredAtStartUpAndGoAtExit)
{
	{
		// The inner blocks end one engine before the next starts, so classes of one project cannot
		// be mistaken for those of another.
		FWorldHarness Fresh{{{TEXT("L_Test"), FWorldHarness::SimpleMap()}}};
		ASSERT_TRUE(Fresh.IsOpen());
		EXPECT_EQ(ShooterContent::CharacterClass(), nullptr) << "a project without the content has none of its classes";
	}
	{
		FWorldHarness::FOptions Options;
		// Default options open a project that has the shooter content, unlike the fresh one above.
		FWorldHarness Project(Options);
		ASSERT_TRUE(Project.IsOpen());
		UClass* Character = ShooterContent::CharacterClass();
		UClass* Rifle = ShooterContent::RifleClass();
		UClass* Pistol = ShooterContent::PistolClass();
		ASSERT_NE(Character, nullptr);
		ASSERT_NE(Rifle, nullptr);
		ASSERT_NE(Pistol, nullptr);
		EXPECT_TRUE(Character->IsChildOf(ACharacter::StaticClass()));
		EXPECT_TRUE(Rifle->IsChildOf(AActor::StaticClass()));
		EXPECT_NE(Rifle, Pistol);

		// Registering the folder again keeps the classes; one no longer found is registered again.
		EXPECT_TRUE(FContentClassLoader::RegisterFolder(TEXT("Variant_Shooter/Blueprints")).Contains(Character));
		// The pointer itself must be the same: objects already spawned and pointers already held
		// refer to the existing class, and a rebuilt one would cut them off.
		EXPECT_EQ(ShooterContent::CharacterClass(), Character);
		// From here on Pistol is stale; the class is looked up by path again instead of through
		// this pointer.
		FScriptClassBuilder::Unregister(Pistol);
		EXPECT_EQ(ShooterContent::PistolClass(), nullptr);
		const TArray<UClass*> Weapons = FContentClassLoader::RegisterFolder(TEXT("Variant_Shooter/Blueprints/Pickups/Weapons"));
		// The result lists the kept rifle as well as the rebuilt pistol, hence 2 and not 1.
		EXPECT_EQ(Weapons.Num(), 2);
		EXPECT_NE(ShooterContent::PistolClass(), nullptr) << "a class no longer found is registered again";
		EXPECT_EQ(ShooterContent::RifleClass(), Rifle);
	}
	// The harness has been destroyed at the closing brace, and the lookup by path has to come back
	// empty.
	EXPECT_EQ(ShooterContent::CharacterClass(), nullptr) << "the content's classes go when the engine exits";
}

TEST(ContentClasses, InstancesHoldTheSpacedMembersWithTheirDefaults)
{
	FWorldHarness::FOptions Options;
	FWorldHarness Harness(Options);
	ASSERT_TRUE(Harness.IsOpen());
	// Spawned as AActor, the nearest type this test needs; the members below exist in the
	// described class and not in C++.
	AActor* Character = Harness.World()->SpawnActor<AActor>(ShooterContent::CharacterClass(), FVector(0, 0, 100), FRotator::ZeroRotator);
	ASSERT_NE(Character, nullptr);
	struct FDoubleCase
	{
		const TCHAR* Name;
		double Expected;
	};
	for (const FDoubleCase& Case : {FDoubleCase{TEXT("Current HP"), 100.0}, FDoubleCase{TEXT("MaxHP"), 100.0}})
	{
		// The template argument must match how the member is stored: "real" is a double, "int" an
		// int32, "byte" a uint8. The null check comes first so that a missing member fails the
		// test and does not crash it.
		const double* Value = FindMember<double>(Character, Case.Name);
		ASSERT_NE(Value, nullptr) << TCHAR_TO_UTF8(Case.Name);
		EXPECT_DOUBLE_EQ(*Value, Case.Expected) << TCHAR_TO_UTF8(Case.Name);
	}
	const TObjectPtr<UObject>* Weapon = FindMember<TObjectPtr<UObject>>(Character, TEXT("Current Weapon"));
	ASSERT_NE(Weapon, nullptr);
	// Two different nulls: FindMember returning null would mean there is no such member, while
	// here the member exists and refers to no object.
	EXPECT_EQ(Weapon->Get(), nullptr);
	const uint8* MoveState = FindMember<uint8>(Character, TEXT("MoveState"));
	ASSERT_NE(MoveState, nullptr);
	EXPECT_EQ(*MoveState, 0);
	const bool* bAiming = FindMember<bool>(Character, TEXT("bAiming"));
	ASSERT_NE(bAiming, nullptr);
	EXPECT_FALSE(*bAiming);

	for (UClass* Class : {ShooterContent::RifleClass(), ShooterContent::PistolClass()})
	{
		ASSERT_NE(Class, nullptr);
		AActor* Gun = Harness.World()->SpawnActor<AActor>(Class, FVector::ZeroVector, FRotator::ZeroRotator);
		ASSERT_NE(Gun, nullptr) << TCHAR_TO_UTF8(*Class->GetName());
		// Both weapons start with a full magazine, so the two members share the expected value of
		// 30.
		for (const TCHAR* Name : {TEXT("Current Bullets"), TEXT("MagSize")})
		{
			const int32* Value = FindMember<int32>(Gun, Name);
			ASSERT_NE(Value, nullptr) << TCHAR_TO_UTF8(*Class->GetName()) << " " << TCHAR_TO_UTF8(Name);
			EXPECT_EQ(*Value, 30) << TCHAR_TO_UTF8(*Class->GetName()) << " " << TCHAR_TO_UTF8(Name);
		}
	}
}

TEST(ContentClasses, DescriptionsGiveTypesDefaultsAndSuperClassesAndBadOnesMakeNoClass)
{
	// The arguments are the maps, the map to start in, the extra configuration and the content
	// files. Registration has already run when the constructor returns.
	FWorldHarness Harness{{{TEXT("L_Test"), FWorldHarness::SimpleMap()}}, TEXT("L_Test"), ArmoryIni, ArmoryContent()};
	ASSERT_TRUE(Harness.IsOpen());
	// Inherited class references by path, on the default object and on every instance.
	UClass* Rules = FindObject<UClass>(nullptr, TEXT("/Game/Armory/Blueprints/BP_Rules.BP_Rules_C"));
	ASSERT_NE(Rules, nullptr);
	// A new object takes its values from the class default object, so checking both shows that the
	// overrides were stored there and are handed on. The transient package serves as outer because
	// no world is needed.
	for (const AGameModeBase* Mode : {Rules->GetDefaultObject<AGameModeBase>(), NewObject<AGameModeBase>(GetTransientPackage(), Rules)})
	{
		EXPECT_EQ(Mode->DefaultPawnClass.Get(), FindObject<UClass>(nullptr, GuardPath));
		EXPECT_EQ(Mode->GameStateClass.Get(), AGameStateBase::StaticClass());
	}

	UClass* Guard = FindObject<UClass>(nullptr, GuardPath);
	UClass* Sergeant = FindObject<UClass>(nullptr, TEXT("/Game/Armory/Blueprints/BP_Sergeant.BP_Sergeant_C"));
	ASSERT_NE(Guard, nullptr);
	ASSERT_NE(Sergeant, nullptr);
	EXPECT_TRUE(Guard->IsChildOf(ACharacter::StaticClass()));
	EXPECT_TRUE(Sergeant->IsChildOf(Guard));
	const FObjectProperty* WeaponProperty = CastField<FObjectProperty>(Guard->FindPropertyByName(TEXT("Current Weapon")));
	ASSERT_NE(WeaponProperty, nullptr);
	// The "class" entry of an object member limits what it may refer to, and it has to arrive in
	// the property as a real class.
	EXPECT_EQ(WeaponProperty->PropertyClass, AActor::StaticClass());

	// Spawning the derived class tests inheritance too: four of the five members below come from
	// BP_Guard, and Stripes is its own.
	AActor* Instance = Harness.World()->SpawnActor<AActor>(Sergeant, FVector(0, 0, 100), FRotator::ZeroRotator);
	ASSERT_NE(Instance, nullptr);
	ASSERT_NE(FindMember<double>(Instance, TEXT("Current HP")), nullptr);
	// The fraction shows that a real is not cut to a whole number, just as -3 below shows that an
	// int keeps its sign.
	EXPECT_DOUBLE_EQ(*FindMember<double>(Instance, TEXT("Current HP")), 80.5);
	ASSERT_NE(FindMember<int32>(Instance, TEXT("Rank")), nullptr);
	EXPECT_EQ(*FindMember<int32>(Instance, TEXT("Rank")), -3);
	ASSERT_NE(FindMember<uint8>(Instance, TEXT("MoveState")), nullptr);
	EXPECT_EQ(*FindMember<uint8>(Instance, TEXT("MoveState")), 2);
	ASSERT_NE(FindMember<bool>(Instance, TEXT("bOnDuty")), nullptr);
	EXPECT_TRUE(*FindMember<bool>(Instance, TEXT("bOnDuty")));
	ASSERT_NE(FindMember<int32>(Instance, TEXT("Stripes")), nullptr);
	EXPECT_EQ(*FindMember<int32>(Instance, TEXT("Stripes")), 3);

	// These paths follow the same pattern as the ones found above, so a null means that no class
	// was made. The faulty files lie in the same folder as the good ones, which shows that they do
	// not stop the rest from loading.
	for (const TCHAR* Path : {TEXT("/Game/Armory/Blueprints/BP_Broken.BP_Broken_C"), TEXT("/Game/Armory/Blueprints/BP_NoSuper.BP_NoSuper_C"),
			 TEXT("/Game/Armory/Blueprints/BP_OddType.BP_OddType_C"), TEXT("/Game/Armory/Blueprints/BP_BigByte.BP_BigByte_C"),
			 TEXT("/Game/Armory/Blueprints/Notes.Notes_C"), TEXT("/Game/Armory/Blueprints/BP_WrongDefault.BP_WrongDefault_C"),
			 TEXT("/Game/Armory/Blueprints/BP_NoSuchDefault.BP_NoSuchDefault_C"), TEXT("/Game/Armory/Blueprints/BP_NumberDefault.BP_NumberDefault_C")})
	{
		EXPECT_EQ(FindObject<UClass>(nullptr, Path), nullptr) << TCHAR_TO_UTF8(Path);
	}
	// Armory/Blueprints itself is a valid folder, so it is the form of the name that is refused: a
	// step upwards, a leading slash, a dot segment and an empty name. Armory/./Blueprints would
	// otherwise lead to the very same files.
	for (const TCHAR* Folder : {TEXT("../Armory/Blueprints"), TEXT("/Armory/Blueprints"), TEXT("Armory/./Blueprints"), TEXT("")})
	{
		EXPECT_TRUE(FContentClassLoader::RegisterFolder(Folder).IsEmpty()) << TCHAR_TO_UTF8(Folder);
	}
}

TEST(ContentClasses, MapsPlaceTheClassesByPathWithTheirPropertyValues)
{
	// A fresh project with the template's content files and a map that places two of its classes.
	FWorldHarness::FOptions Options;
	for (const TCHAR* File : {TEXT("Variant_Shooter/Blueprints/BP_ShooterCharacter.json"), TEXT("Variant_Shooter/Blueprints/Weapons/BP_ShooterWeaponBase.json"),
			 TEXT("Variant_Shooter/Blueprints/Pickups/Weapons/BP_ShooterWeapon_Rifle.json")})
	{
		// QIRN_ROOT has to name the folder that contains Content. The check stands before the
		// conversion, since getenv returns null for an unset variable.
		const char* Root = std::getenv("QIRN_ROOT");
		ASSERT_NE(Root, nullptr);
		FString Text;
		ASSERT_TRUE(FFileHelper::LoadFileToString(Text, *(FString(UTF8_TO_TCHAR(Root)) / TEXT("Content") / File))) << TCHAR_TO_UTF8(File);
		// The file keeps its relative path in the new project, so its class gets the same content
		// path that ShooterContent looks up.
		Options.ContentFiles.Add(File, Text);
	}
	// Each actor overrides a single member. The one left out, MaxHP or MagSize, shows afterwards
	// that the class default still applies.
	const FString Map = FString::Printf(TEXT(R"({"actors": [
		{"class": "%s", "name": "Guard", "location": [0, 0, 100], "properties": {"Current HP": 40}},
		{"class": "%s", "name": "RackRifle", "location": [200, 0, 50], "properties": {"Current Bullets": 12}}]})"),
		ShooterContent::CharacterPath, ShooterContent::RiflePath);
	// The three copied files lie in three different folders, so the configuration names all three.
	// They are registered before the start map loads, which needs the classes to place its actors.
	FWorldHarness Harness{{{TEXT("L_Armory"), Map}}, TEXT("L_Armory"),
		TEXT("[ContentClasses]\n+ClassFolders=Variant_Shooter/Blueprints\n+ClassFolders=Variant_Shooter/Blueprints/Weapons\n")
		TEXT("+ClassFolders=Variant_Shooter/Blueprints/Pickups/Weapons\n"), Options};
	ASSERT_TRUE(Harness.IsOpen());
	// The map holds one actor of each class, so the first match is the right one.
	AActor* Guard = UGameplayStatics::GetActorOfClass(Harness.World(), ShooterContent::CharacterClass());
	AActor* Rifle = UGameplayStatics::GetActorOfClass(Harness.World(), ShooterContent::RifleClass());
	ASSERT_NE(Guard, nullptr);
	ASSERT_NE(Rifle, nullptr);
	// The map's 40 replaces the default of 100, and a whole number in JSON is accepted for a real
	// member.
	EXPECT_DOUBLE_EQ(*FindMember<double>(Guard, TEXT("Current HP")), 40.0);
	EXPECT_DOUBLE_EQ(*FindMember<double>(Guard, TEXT("MaxHP")), 100.0);
	EXPECT_EQ(*FindMember<int32>(Rifle, TEXT("Current Bullets")), 12);
	// Still the class default: setting Current Bullets to 12 leaves the magazine size alone.
	EXPECT_EQ(*FindMember<int32>(Rifle, TEXT("MagSize")), 30);
}
