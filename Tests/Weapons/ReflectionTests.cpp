// The reflected surface of the effects and gadget actors.

#include "CoreMinimal.h"
#include "QIRNFxActor.h"
#include "QIRNGadget.h"
#include "StdStringConversion.h"
#include "TestPrinting.h"
#include "UObject/UnrealType.h"

#include <gtest/gtest.h>

namespace
{
// One expected property. Flags names just what sets it apart, since ExpectMembers adds the flags
// its members share.
struct FMember
{
	const TCHAR* Name;
	FFieldClass* Kind;
	EPropertyFlags Flags;
};

// Compares the properties Class itself declares with Members, by name and order first to last,
// then checks kind and flags through a lookup by name.
void ExpectMembers(UClass* Class, std::initializer_list<FMember> Members)
{
	TArray<FString> Names;
	// Without ExcludeSuper the properties of AActor would be listed too, and the comparison with
	// Expected would fail.
	for (TFieldIterator<FProperty> It(Class, EFieldIteratorFlags::ExcludeSuper); It; ++It)
	{
		Names.Add(It->GetName());
	}
	TArray<FString> Expected;
	for (const FMember& Member : Members)
	{
		Expected.Add(Member.Name);
		const FProperty* Property = Class->FindPropertyByName(Member.Name);
		ASSERT_NE(Property, nullptr) << Utf8(Member.Name);
		EXPECT_EQ(Property->GetClass(), Member.Kind) << Utf8(Member.Name);
		// This asks for at least these flags, so an extra one passes. A flag that has to be absent
		// needs its own check.
		EXPECT_TRUE(Property->HasAllPropertyFlags(Member.Flags | CPF_Transient | CPF_NativeAccessSpecifierPublic)) << Utf8(Member.Name);
	}
	EXPECT_EQ(Names, Expected) << "in declaration order";
	EXPECT_TRUE(Class->HasAnyClassFlags(CLASS_NotPlaceable));
	EXPECT_EQ(Class->GetSuperClass(), AActor::StaticClass());
	EXPECT_EQ(Class->GetOutermost()->GetName(), TEXT("/Script/QIRN_Dornvale"));
}
}

TEST(WeaponActorReflection, EffectsActorMembers)
{
	EXPECT_EQ(AQIRNFxActor::StaticClass()->GetName(), TEXT("QIRNFxActor"));
	ExpectMembers(AQIRNFxActor::StaticClass(), {
		{TEXT("Mesh"), FObjectProperty::StaticClass(), CPF_InstancedReference},
		{TEXT("Light"), FObjectProperty::StaticClass(), CPF_InstancedReference},
		{TEXT("Mid"), FObjectProperty::StaticClass(), CPF_None},
	});
	// CPF_None in the table demands nothing extra, so the missing instanced flag on Mid is checked
	// here.
	EXPECT_FALSE(AQIRNFxActor::StaticClass()->FindPropertyByName(TEXT("Mid"))->HasAnyPropertyFlags(CPF_InstancedReference));
}

TEST(WeaponActorReflection, GadgetMembers)
{
	EXPECT_EQ(AQIRNGadget::StaticClass()->GetName(), TEXT("QIRNGadget"));
	ExpectMembers(AQIRNGadget::StaticClass(), {
		{TEXT("Head"), FObjectProperty::StaticClass(), CPF_InstancedReference},
		{TEXT("Rotors"), FArrayProperty::StaticClass(), CPF_ContainsInstancedReference},
		{TEXT("Ring"), FObjectProperty::StaticClass(), CPF_InstancedReference},
		{TEXT("RingMid"), FObjectProperty::StaticClass(), CPF_None},
		{TEXT("LampMid"), FObjectProperty::StaticClass(), CPF_None},
	});
}
