// Loading content by object path through the asset registry.

#include "TestReflectedTypes.h"
#include "TestPrinting.h"

#include "UObject/AssetRegistry.h"
#include "UObject/Package.h"

#include <gtest/gtest.h>

namespace
{
// Registrations and load counts are reached through static calls and so carry over between tests.
// Both are cleared before each test; registrations are also dropped afterwards, so later suites
// don't find these assets.
class AssetRegistry : public ::testing::Test
{
protected:
	void SetUp() override
	{
		FAssetRegistry::UnregisterAll();
		FAssetRegistry::ResetLoadAttempts();
	}
	void TearDown() override { FAssetRegistry::UnregisterAll(); }
};
}

TEST_F(AssetRegistry, MissingAssetsAreNullAndCounted)
{
	// The short form, without the object name, stands for the same asset as the full one, so the
	// two failed loads add up to 2 under the full path.
	EXPECT_EQ(LoadObject<UTestPart>(nullptr, TEXT("/Game/Audio/Missing.Missing")), nullptr);
	EXPECT_EQ(LoadObject<UTestPart>(nullptr, TEXT("/Game/Audio/Missing")), nullptr);
	EXPECT_EQ(FAssetRegistry::GetLoadAttempts(TEXT("/Game/Audio/Missing.Missing")), 2);
	EXPECT_EQ(FAssetRegistry::GetLoadAttempts(TEXT("/Game/Audio/Other.Other")), 0);
}

TEST_F(AssetRegistry, RegisteredAssetsLoadOnceAndAreFoundByPath)
{
	FAssetRegistry::Register(TEXT("/Game/Audio/Boom.Boom"), UTestPart::StaticClass());
	EXPECT_TRUE(FAssetRegistry::IsRegistered(TEXT("/Game/Audio/Boom")));
	UTestPart* Boom = LoadObject<UTestPart>(nullptr, TEXT("/Game/Audio/Boom.Boom"));
	ASSERT_NE(Boom, nullptr);
	EXPECT_EQ(Boom->GetPathName(), TEXT("/Game/Audio/Boom.Boom"));
	// The short path and the quoted form with a class name lead to the object already in memory,
	// which is why the load count stays at 1.
	EXPECT_EQ(LoadObject<UTestPart>(nullptr, TEXT("/Game/Audio/Boom")), Boom);
	EXPECT_EQ(LoadObject<UTestPart>(nullptr, TEXT("TestPart'/Game/Audio/Boom.Boom'")), Boom);
	EXPECT_EQ(StaticLoadObject(UTestPart::StaticClass(), nullptr, TEXT("/Game/Audio/Boom.Boom")), Boom);
	EXPECT_EQ(FAssetRegistry::GetLoadAttempts(TEXT("/Game/Audio/Boom.Boom")), 1) << "loaded objects are found, not loaded again";
	EXPECT_EQ(LoadObject<UTestObject>(nullptr, TEXT("/Game/Audio/Boom.Boom")), nullptr) << "an asset of another class";
	EXPECT_EQ(FAssetRegistry::GetLoadAttempts(TEXT("/Game/Audio/Boom.Boom")), 1);
	TArray<UObject*> InPackage;
	GetObjectsWithOuter(Boom->GetOutermost(), InPackage);
	EXPECT_EQ(InPackage.Num(), 1) << "no second asset was made";
}

TEST_F(AssetRegistry, CollectedAssetsLoadAgainAndUnregisteredOnesNot)
{
	int32 Made = 0;
	// Serial records which run of the factory made the object, so 2 after the collection proves a
	// second load and not a leftover of the first.
	FAssetRegistry::Register(TEXT("/Game/UI/Icon.Icon"), [&Made](UObject* Package, FName Name) -> UObject* {
		++Made;
		UTestPart* Part = NewObject<UTestPart>(Package, UTestPart::StaticClass(), Name);
		Part->Serial = Made;
		return Part;
	});
	TWeakObjectPtr<UTestPart> First(LoadObject<UTestPart>(nullptr, TEXT("/Game/UI/Icon.Icon")));
	ASSERT_TRUE(First.IsValid());
	EXPECT_EQ(First->Serial, 1);
	CollectGarbage();
	EXPECT_FALSE(First.IsValid()) << "nothing refers to the asset";
	UTestPart* Second = LoadObject<UTestPart>(nullptr, TEXT("/Game/UI/Icon.Icon"));
	ASSERT_NE(Second, nullptr);
	EXPECT_EQ(Second->Serial, 2);
	EXPECT_EQ(FAssetRegistry::GetLoadAttempts(TEXT("/Game/UI/Icon.Icon")), 2);

	FAssetRegistry::Unregister(TEXT("/Game/UI/Icon"));
	// The second icon is still in memory after Unregister. Without this collection the load could
	// find it there and would say nothing about the registration.
	CollectGarbage();
	EXPECT_EQ(LoadObject<UTestPart>(nullptr, TEXT("/Game/UI/Icon.Icon")), nullptr);
	EXPECT_EQ(Made, 2);
}

TEST_F(AssetRegistry, MalformedPathsLoadNothing)
{
	// In turn: empty, no leading slash, a parent step, backslashes, an empty folder name, no asset
	// name, no object name after the dot, and a control character. The hex escape ends at the
	// letter o, which is not a hex digit.
	const TCHAR* const Paths[] = {TEXT(""), TEXT("Game/Audio/Boom"), TEXT("/Game/../Saved/Boom"), TEXT("/Game\\Audio\\Boom"),
								  TEXT("/Game//Boom"), TEXT("/Game/Audio/"), TEXT("/Game/Audio/Boom."), TEXT("/Game/Audio/Bo\x01om")};
	for (const TCHAR* Path : Paths)
	{
		FAssetRegistry::Register(Path, UTestPart::StaticClass());
		EXPECT_FALSE(FAssetRegistry::IsRegistered(Path)) << FString(Path).Len();
		EXPECT_EQ(LoadObject<UTestPart>(nullptr, Path), nullptr);
		EXPECT_EQ(FAssetRegistry::NormalizeObjectPath(Path), TEXT(""));
	}
	EXPECT_EQ(FAssetRegistry::NormalizeObjectPath(TEXT("/Game/Audio/Boom")), TEXT("/Game/Audio/Boom.Boom"));
	EXPECT_EQ(LoadObject<UTestPart>(nullptr, nullptr), nullptr);
}
