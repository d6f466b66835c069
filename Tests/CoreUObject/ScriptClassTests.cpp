// Script classes standing in for content classes: built at run time, driven by name.

#include "TestReflectedTypes.h"
#include "TestPrinting.h"

#include "Templates/Casts.h"
#include "UObject/ScriptClass.h"
#include "UObject/UnrealType.h"

#include <gtest/gtest.h>

namespace
{
// Builds a class at run time through FScriptClassBuilder and checks its lookup, memory layout,
// calls, subclassing, garbage collection and refused builds. SetUp registers a fresh class for
// each fixture test, and the tests reach its properties by name because no C++ members exist for
// them. The construct hook records new instances in Constructed, which the tests count. TearDown
// frees the path so that the next SetUp can register it again; the last test has no fixture and
// unregisters what it builds itself.
const TCHAR* const NpcPackage = TEXT("/Game/FirstPerson/Blueprints/BP_ShooterNPC");
const TCHAR* const NpcPath = TEXT("/Game/FirstPerson/Blueprints/BP_ShooterNPC.BP_ShooterNPC_C");

class ScriptClass : public ::testing::Test
{
protected:
	void SetUp() override
	{
		FScriptClassBuilder Builder(NpcPackage, TEXT("BP_ShooterNPC_C"), UTestObject::StaticClass());
		// The class in braces narrows a reference: it becomes PropertyClass for the weapon and
		// MetaClass of the array's element. The construct hook captures the fixture, so instances
		// may be made only while the fixture lives.
		Builder.AddProperty<double>(TEXT("Current HP"), 100.0)
			.AddProperty<TObjectPtr<UObject>>(TEXT("Current Weapon"), nullptr, {UTestPart::StaticClass()})
			.AddProperty<int32>(TEXT("Current Bullets"), 30)
			.AddEnumByteProperty(TEXT("MoveState"), StaticEnum<ETestMove>(), static_cast<uint8>(ETestMove::Roll))
			.AddProperty<bool>(TEXT("bAiming"), true)
			.AddProperty<TArray<TSubclassOf<UObject>>>(TEXT("Owned Weapons"), {}, {UTestBaseObject::StaticClass()})
			.OnConstruct([this](UObject* Object) { Constructed.Add(Object); });
		// "Take Damage": HP -= Amount; returns whether the NPC is still alive.
		Builder
			.AddFunction(TEXT("Take Damage"),
						 [](UObject* Self, void* Parms) {
							 // The body receives only raw parameter memory, so offsets come from
							 // the function's own properties.
							 UFunction* Function = Self->FindFunction(TEXT("Take Damage"));
							 const float Amount = *Function->FindPropertyByName(TEXT("Amount"))->ContainerPtrToValuePtr<float>(Parms);
							 // Looked up on the object's actual class, which may be a script
							 // subclass that inherits the property.
							 FProperty* HP = Self->GetClass()->FindPropertyByName(TEXT("Current HP"));
							 double& Value = *HP->ContainerPtrToValuePtr<double>(Self);
							 // Not clamped: 100 - 40 leaves 60 and returns true, then 60 - 80
							 // leaves -20 and returns false. Exactly zero counts as dead.
							 Value -= Amount;
							 *Function->GetReturnProperty()->ContainerPtrToValuePtr<bool>(Parms) = Value > 0.0;
						 })
			.AddParam<float>(TEXT("Amount"))
			.SetReturn<bool>();
		Class = Builder.Build();
		// A fatal failure here keeps the test body from running with a null class.
		ASSERT_NE(Class, nullptr);
	}

	// Class is null here if the build failed or the test has already unregistered it.
	void TearDown() override { FScriptClassBuilder::Unregister(Class); }

	// Returns a reference into the object's own memory, so assigning to it changes the property. T
	// must match the property's storage, as nothing checks it.
	template<typename T>
	T& Value(UObject* Object, const TCHAR* Name)
	{
		FProperty* Property = Object->GetClass()->FindPropertyByName(FName(Name));
		EXPECT_NE(Property, nullptr) << TCHAR_TO_UTF8(Name);
		return *Property->ContainerPtrToValuePtr<T>(Object);
	}

	UClass* Class = nullptr;
	// Raw pointers that the garbage collector does not see: they keep nothing alive.
	TArray<UObject*> Constructed;
};
}

TEST_F(ScriptClass, FoundByPathWithItsSuperClass)
{
	EXPECT_EQ(Class->GetName(), TEXT("BP_ShooterNPC_C"));
	EXPECT_EQ(Class->GetPathName(), NpcPath);
	EXPECT_EQ(FindObject<UClass>(nullptr, NpcPath), Class);
	// The class exists only in memory, so loading has to resolve to the registered one.
	EXPECT_EQ(LoadObject<UClass>(nullptr, NpcPath), Class);
	EXPECT_EQ(Class->GetSuperClass(), UTestObject::StaticClass());
	EXPECT_TRUE(Class->IsChildOf(UTestBaseObject::StaticClass()));
	EXPECT_FALSE(Class->IsNative());
	EXPECT_TRUE(Class->HasAnyClassFlags(CLASS_NotPlaceable)) << "inherited from the native super class";
	// A lower bound: double 8, pointer 8, int32 4, enum byte 1 and bool 1 add 22 bytes to the
	// native part. The array and padding are left out.
	EXPECT_GE(Class->GetPropertiesSize(), static_cast<int32>(sizeof(UTestObject)) + 8 + 8 + 4 + 1 + 1);
}

TEST_F(ScriptClass, InstancesHoldNativeAndScriptPartsWithDefaults)
{
	UObject* Npc = NewObject<UObject>(GetTransientPackage(), Class);
	ASSERT_NE(Npc, nullptr);
	UTestObject* Native = Cast<UTestObject>(Npc);
	ASSERT_NE(Native, nullptr);
	EXPECT_EQ(Native->Label, TEXT("made")) << "the native constructor ran";
	EXPECT_NE(Native->Part, nullptr);
	EXPECT_EQ(Constructed.Num(), 1);
	EXPECT_EQ(Constructed[0], Npc);

	// FName comparison ignores case, while GetName gives back the spelling used at registration.
	FProperty* HP = Class->FindPropertyByName(TEXT("current hp"));
	ASSERT_NE(HP, nullptr);
	EXPECT_EQ(HP->GetName(), TEXT("Current HP"));
	EXPECT_NE(CastField<FDoubleProperty>(HP), nullptr);
	EXPECT_GE(HP->GetOffset_ForInternal(), static_cast<int32>(sizeof(UTestObject))) << "after the native part";
	EXPECT_DOUBLE_EQ(Value<double>(Npc, TEXT("Current HP")), 100.0);
	EXPECT_EQ(Value<int32>(Npc, TEXT("Current Bullets")), 30);
	EXPECT_EQ(Value<uint8>(Npc, TEXT("MoveState")), static_cast<uint8>(ETestMove::Roll));
	EXPECT_EQ(CastField<FByteProperty>(Class->FindPropertyByName(TEXT("MoveState")))->Enum, StaticEnum<ETestMove>());
	// Read through the property, which applies its bit mask, since a reflected bool may be part of
	// a bit field.
	EXPECT_TRUE(CastField<FBoolProperty>(Class->FindPropertyByName(TEXT("bAiming")))->GetPropertyValue_InContainer(Npc));
	EXPECT_EQ(CastField<FObjectProperty>(Class->FindPropertyByName(TEXT("Current Weapon")))->PropertyClass, UTestPart::StaticClass());
	FArrayProperty* Owned = CastField<FArrayProperty>(Class->FindPropertyByName(TEXT("Owned Weapons")));
	ASSERT_NE(Owned, nullptr);
	EXPECT_EQ(CastField<FClassProperty>(Owned->Inner)->MetaClass, UTestBaseObject::StaticClass());

	// Changes one instance so that storage shared with another instance or the default object
	// would show up below.
	Value<double>(Npc, TEXT("Current HP")) = 55.0;
	UObject* Other = NewObject<UObject>(GetTransientPackage(), Class);
	EXPECT_DOUBLE_EQ(Value<double>(Other, TEXT("Current HP")), 100.0) << "each instance has its own values";
	EXPECT_DOUBLE_EQ(Value<double>(Class->GetDefaultObject(), TEXT("Current HP")), 100.0);
	// Checked after GetDefaultObject, so the default object certainly exists by now and the two
	// entries are Npc and Other.
	EXPECT_EQ(Constructed.Num(), 2) << "the default object is not constructed by the hook";

	// The helper edits the array knowing only its element property. Reading it back as a typed
	// TArray shows that both views agree on the layout.
	FScriptArrayHelper Weapons(Owned, Owned->ContainerPtrToValuePtr<void>(Npc));
	const int32 Slot = Weapons.AddValue();
	CastField<FClassProperty>(Owned->Inner)->SetObjectPropertyValue(Weapons.GetRawPtr(Slot), UTestObject::StaticClass());
	EXPECT_EQ(Value<TArray<TSubclassOf<UObject>>>(Npc, TEXT("Owned Weapons"))[0].Get(), UTestObject::StaticClass());
}

TEST_F(ScriptClass, ScriptFunctionsAreCalledByNameThroughProcessEvent)
{
	UObject* Npc = NewObject<UObject>(GetTransientPackage(), Class);
	UFunction* Damage = Npc->FindFunction(TEXT("take damage"));
	ASSERT_NE(Damage, nullptr);
	// The body is a C++ lambda, yet the function must still present itself as script.
	EXPECT_FALSE(Damage->HasAnyFunctionFlags(FUNC_Native));
	// The return value counts as a parameter: Amount plus the result.
	EXPECT_EQ(Damage->NumParms, 2);
	// Members follow the order of declaration, return value last: float at 0, bool at 4, padded to
	// 8 bytes.
	struct
	{
		float Amount;
		bool ReturnValue;
	} Parms{40.0f, false};
	EXPECT_EQ(Damage->ParmsSize, sizeof(Parms)) << "laid out as the C++ structure of the parameters";
	Npc->ProcessEvent(Damage, &Parms);
	EXPECT_TRUE(Parms.ReturnValue);
	EXPECT_DOUBLE_EQ(Value<double>(Npc, TEXT("Current HP")), 60.0);
	// The same block is reused, so the call must overwrite the true left by the first one.
	Parms.Amount = 80.0f;
	Npc->ProcessEvent(Damage, &Parms);
	EXPECT_FALSE(Parms.ReturnValue);
	EXPECT_NE(Npc->FindFunction(TEXT("Combine")), nullptr) << "native functions of the super class are there too";
}

TEST_F(ScriptClass, ScriptSubclassesExtendScriptClasses)
{
	FScriptClassBuilder Builder(TEXT("/Game/Tests/BP_Elite"), TEXT("BP_Elite_C"), Class);
	Builder.AddProperty<int32>(TEXT("Armor"), 5).AddProperty<FString>(TEXT("Callsign"), FString(TEXT("Ace")));
	UClass* Elite = Builder.Build();
	ASSERT_NE(Elite, nullptr);
	UObject* Object = NewObject<UObject>(GetTransientPackage(), Elite);
	EXPECT_DOUBLE_EQ(Value<double>(Object, TEXT("Current HP")), 100.0) << "the super class's defaults";
	EXPECT_EQ(Value<int32>(Object, TEXT("Armor")), 5);
	EXPECT_EQ(Value<FString>(Object, TEXT("Callsign")), TEXT("Ace"));
	// New properties start past the super class's end, so inherited offsets stay valid in subclass
	// instances.
	EXPECT_GE(Elite->FindPropertyByName(TEXT("Armor"))->GetOffset_ForInternal(), Class->GetPropertiesSize());
	EXPECT_NE(Object->FindFunction(TEXT("Take Damage")), nullptr);
	EXPECT_EQ(Constructed.Num(), 1) << "the super class's hook runs for subclass instances";
	// TearDown unregisters only Class, so the subclass has to be removed here.
	FScriptClassBuilder::Unregister(Elite);
}

TEST_F(ScriptClass, ScriptReferencesKeepObjectsAndUnregisteredClassesDie)
{
	UObject* Npc = NewObject<UObject>(GetTransientPackage(), Class);
	// Rooting the NPC leaves its script property as the only thing that keeps the weapon alive.
	Npc->AddToRoot();
	UTestPart* Weapon = NewObject<UTestPart>();
	Value<UObject*>(Npc, TEXT("Current Weapon")) = Weapon;
	TWeakObjectPtr<UTestPart> WeakWeapon(Weapon);
	CollectGarbage();
	EXPECT_TRUE(WeakWeapon.IsValid());
	// Drops that last reference, so the next collection must destroy the weapon.
	Value<UObject*>(Npc, TEXT("Current Weapon")) = nullptr;
	CollectGarbage();
	EXPECT_FALSE(WeakWeapon.IsValid());

	// Unregistering ends lookup by path at once, but the class object lives on until a collection
	// finds it unreachable.
	FScriptClassBuilder::Unregister(Class);
	EXPECT_EQ(FindObject<UClass>(nullptr, NpcPath), nullptr);
	TWeakObjectPtr<UClass> WeakClass(Class);
	CollectGarbage();
	EXPECT_TRUE(WeakClass.IsValid()) << "its instance still needs it";
	// With the instance unrooted, it and its class can go in the same collection.
	Npc->RemoveFromRoot();
	CollectGarbage();
	EXPECT_FALSE(WeakClass.IsValid());
	// The class has been destroyed, so TearDown must not be handed the old pointer.
	Class = nullptr;
}

TEST(ScriptClassBuild, RejectsMissingSuperBadPathsAndDuplicateNames)
{
	// Refused in turn: no super class, a path without a leading slash, and a path containing "..".
	EXPECT_EQ(FScriptClassBuilder(TEXT("/Game/Tests/BP_None"), TEXT("BP_None_C"), nullptr).Build(), nullptr);
	EXPECT_EQ(FScriptClassBuilder(TEXT("Game/NoSlash"), TEXT("BP_X_C"), UTestObject::StaticClass()).Build(), nullptr);
	EXPECT_EQ(FScriptClassBuilder(TEXT("/Game/../Escape"), TEXT("BP_X_C"), UTestObject::StaticClass()).Build(), nullptr);
	FScriptClassBuilder Twice(TEXT("/Game/Tests/BP_Twice"), TEXT("BP_Twice_C"), UTestObject::StaticClass());
	// The names differ only in case, which makes them the same FName.
	Twice.AddProperty<int32>(TEXT("Ammo")).AddProperty<float>(TEXT("ammo"));
	EXPECT_EQ(Twice.Build(), nullptr);
	FScriptClassBuilder Shadow(TEXT("/Game/Tests/BP_Shadow"), TEXT("BP_Shadow_C"), UTestObject::StaticClass());
	Shadow.AddProperty<int32>(TEXT("Score"));
	EXPECT_EQ(Shadow.Build(), nullptr) << "a native property of the same name";
	// A refused build must leave nothing behind under its path.
	EXPECT_EQ(FindObject<UClass>(nullptr, TEXT("/Game/Tests/BP_Shadow.BP_Shadow_C")), nullptr);

	UClass* First = FScriptClassBuilder(TEXT("/Game/Tests/BP_Once"), TEXT("BP_Once_C"), UTestObject::StaticClass()).Build();
	ASSERT_NE(First, nullptr);
	// The path is still taken by First, so a second build is refused instead of replacing it.
	EXPECT_EQ(FScriptClassBuilder(TEXT("/Game/Tests/BP_Once"), TEXT("BP_Once_C"), UTestObject::StaticClass()).Build(), nullptr);
	FScriptClassBuilder::Unregister(First);
	UClass* Again = FScriptClassBuilder(TEXT("/Game/Tests/BP_Once"), TEXT("BP_Once_C"), UTestObject::StaticClass()).Build();
	EXPECT_NE(Again, nullptr) << "the name is free again once unregistered";
	FScriptClassBuilder::Unregister(Again);
}
