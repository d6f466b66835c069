// Enhanced Input: actions and mapping contexts described as content (and broken descriptions
// that make none), and a local player's subsystem applying contexts by priority, rebuilding its
// bindings on the next frame unless told to at once, and keeping what it applies alive.
#include "Engine/GameInstance.h"
#include "Engine/LocalPlayer.h"
#include "EnhancedInputSubsystems.h"
#include "InputAction.h"
#include "InputMappingContext.h"
#include "UObject/AssetRegistry.h"
#include "UObject/UObjectGlobals.h"
#include "WorldHarness.h"

#include <gtest/gtest.h>

namespace
{
	// Checks enhanced input from both ends: JSON descriptions that become action and context
	// assets, and the player subsystem that merges applied contexts into one ordered list of keys
	// for an action. InputOptions hands the good and the broken descriptions to the harness before
	// it opens. The subsystem tests build actions and contexts in memory instead, apply them,
	// query the keys and tick where a rebuild is deferred. The last test opens a separate harness
	// and reads a weapon context it was not given.
	struct FDescription
	{
		const char* Name;
		const TCHAR* Text;
	};
	// Each name becomes both the file name and the asset name looked up later, so it must be
	// unique and usable in a path. IA_Jump itself is a valid asset, so the entries naming it fail
	// for their own defect: "Space Bar", for example, differs from a real key only by the space.
	const FDescription BrokenContexts[] = {
		{"MappingsNotAList", TEXT(R"({"asset": "InputMappingContext", "mappings": {"action": "/Game/Input/IA_Jump.IA_Jump", "key": "SpaceBar"}})")},
		{"MappingNotAnObject", TEXT(R"({"asset": "InputMappingContext", "mappings": ["SpaceBar"]})")},
		{"MappingWithoutKey", TEXT(R"({"asset": "InputMappingContext", "mappings": [{"action": "/Game/Input/IA_Jump.IA_Jump"}]})")},
		{"MappingWithoutAction", TEXT(R"({"asset": "InputMappingContext", "mappings": [{"key": "SpaceBar"}]})")},
		{"UnknownKey", TEXT(R"({"asset": "InputMappingContext", "mappings": [{"action": "/Game/Input/IA_Jump.IA_Jump", "key": "Space Bar"}]})")},
		{"KeyNotText", TEXT(R"({"asset": "InputMappingContext", "mappings": [{"action": "/Game/Input/IA_Jump.IA_Jump", "key": 32}]})")},
		{"ActionOutsideContent", TEXT(R"({"asset": "InputMappingContext", "mappings": [{"action": "/Game/../IA_Jump.IA_Jump", "key": "SpaceBar"}]})")},
		{"UnknownKind", TEXT(R"({"asset": "InputMappingContexts"})")},
	};

	// The package and the object in it share a name: "IA_Jump" gives
	// "/Game/Input/IA_Jump.IA_Jump".
	FString InputPath(const FString& Name) { return FString::Printf(TEXT("/Game/Input/%s.%s"), *Name, *Name); }

	FWorldHarnessOptions InputOptions()
	{
		FWorldHarnessOptions Options;
		Options.ContentFiles.Add(TEXT("Input/IA_Jump.json"), TEXT(R"({"asset": "InputAction"})"));
		Options.ContentFiles.Add(TEXT("Input/IA_Crouch.json"), TEXT(R"({"asset": "InputAction"})"));
		// The crouch action of the second binding is not in the content.
		Options.ContentFiles.Add(TEXT("Input/IMC_Walk.json"), TEXT(R"({"asset": "InputMappingContext", "mappings": [
			{"action": "/Game/Input/IA_Jump.IA_Jump", "key": "SpaceBar"},
			{"action": "/Game/Input/IA_Slide.IA_Slide", "key": "C"},
			{"action": "/Game/Input/IA_Crouch.IA_Crouch", "key": "LeftControl"},
			{"action": "/Game/Input/IA_Jump.IA_Jump", "key": "Gamepad_FaceButton_Bottom"}]})"));
		// Leaving out the mappings altogether is allowed and gives an empty context, unlike
		// mappings of the wrong type.
		Options.ContentFiles.Add(TEXT("Input/IMC_Empty.json"), TEXT(R"({"asset": "InputMappingContext"})"));
		for (const FDescription& Broken : BrokenContexts)
		{
			Options.ContentFiles.Add(FString(TEXT("Input/")) + UTF8_TO_TCHAR(Broken.Name) + TEXT(".json"), Broken.Text);
		}
		return Options;
	}

	class EnhancedInput : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			ASSERT_TRUE(Game.IsOpen());
			ASSERT_NE(Input(), nullptr);
			Jump = NewObject<UInputAction>(GetTransientPackage(), UInputAction::StaticClass(), FName(TEXT("Jump")));
			Fire = NewObject<UInputAction>(GetTransientPackage(), UInputAction::StaticClass(), FName(TEXT("Fire")));
			// The fixture's raw pointers do not keep the actions alive, and one test collects
			// garbage, so both are rooted until TearDown.
			Jump->AddToRoot();
			Fire->AddToRoot();
		}
		void TearDown() override
		{
			Jump->RemoveFromRoot();
			Fire->RemoveFromRoot();
		}

		// Looked up on every call because removing the player ends the subsystem and adding the
		// player again makes a new one. A stored pointer would go stale.
		UEnhancedInputLocalPlayerSubsystem* Input() const { return ULocalPlayer::GetSubsystem<UEnhancedInputLocalPlayerSubsystem>(Game.GameInstance()->GetFirstGamePlayer()); }

		// The result is not rooted. Until it is applied to the subsystem, a garbage collection may
		// take it.
		UInputMappingContext* Context(std::initializer_list<std::pair<UInputAction*, FKey>> Mappings) const
		{
			UInputMappingContext* Made = NewObject<UInputMappingContext>(GetTransientPackage(), UInputMappingContext::StaticClass());
			for (const auto& [Action, Key] : Mappings)
			{
				Made->MapKey(Action, Key);
			}
			return Made;
		}

		// With these options the bindings are rebuilt within the call, so a test can query them
		// without a tick.
		static FModifyContextOptions AtOnce()
		{
			FModifyContextOptions Options;
			Options.bForceImmediately = true;
			return Options;
		}

		// The configuration text names the asset folder "Input", the same one InputOptions fills.
		// The two must stay in step, or the descriptions are not found.
		FWorldHarness Game{{{TEXT("L_Test"), FWorldHarness::SimpleMap()}}, TEXT("L_Test"), TEXT("[ContentAssets]\n+AssetFolders=Input\n"), InputOptions()};
		UInputAction* Jump = nullptr;
		UInputAction* Fire = nullptr;
	};
}

TEST_F(EnhancedInput, DescribedActionsAndContextsLoadAndBrokenContextsAreNotRegistered)
{
	const UInputAction* JumpAsset = LoadObject<UInputAction>(nullptr, *InputPath(TEXT("IA_Jump")));
	const UInputAction* CrouchAsset = LoadObject<UInputAction>(nullptr, *InputPath(TEXT("IA_Crouch")));
	const UInputMappingContext* Walk = LoadObject<UInputMappingContext>(nullptr, *InputPath(TEXT("IMC_Walk")));
	ASSERT_NE(JumpAsset, nullptr);
	ASSERT_NE(CrouchAsset, nullptr);
	ASSERT_NE(Walk, nullptr);
	// The file lists four bindings, but IA_Slide has no description. The later ones move up, so
	// index 1 is the crouch binding and index 2 the gamepad one.
	ASSERT_EQ(Walk->GetMappings().Num(), 3) << "the binding of an action that does not load is left out";
	EXPECT_EQ(Walk->GetMappings()[0].Action, JumpAsset);
	EXPECT_EQ(Walk->GetMappings()[0].Key, EKeys::SpaceBar);
	EXPECT_EQ(Walk->GetMappings()[1].Action, CrouchAsset);
	EXPECT_EQ(Walk->GetMappings()[1].Key, EKeys::LeftControl);
	EXPECT_EQ(Walk->GetMappings()[2].Action, JumpAsset);
	EXPECT_EQ(Walk->GetMappings()[2].Key, EKeys::Gamepad_FaceButton_Bottom);
	const UInputMappingContext* Empty = LoadObject<UInputMappingContext>(nullptr, *InputPath(TEXT("IMC_Empty")));
	ASSERT_NE(Empty, nullptr);
	EXPECT_TRUE(Empty->GetMappings().IsEmpty());
	EXPECT_EQ(LoadObject<UInputMappingContext>(nullptr, *InputPath(TEXT("IA_Jump"))), nullptr) << "an asset is of its own kind only";
	for (const FDescription& Broken : BrokenContexts)
	{
		// Asks the registry and does not try to load, so a broken description must not even be
		// listed as an asset.
		EXPECT_FALSE(FAssetRegistry::IsRegistered(InputPath(UTF8_TO_TCHAR(Broken.Name)))) << Broken.Name;
	}
}

TEST_F(EnhancedInput, ContextsApplyByPriorityAndTheBindingsFollowOnTheNextFrameUnlessForced)
{
	// Fire has a different key in each of the three contexts, so the order of its keys shows the
	// order in which the contexts apply.
	UInputMappingContext* Low = Context({{Jump, EKeys::SpaceBar}, {Fire, EKeys::Enter}});
	UInputMappingContext* High = Context({{Fire, EKeys::LeftMouseButton}});
	UInputMappingContext* Middle = Context({{Fire, EKeys::F}});
	Input()->AddMappingContext(Low, 0, AtOnce());
	Input()->AddMappingContext(High, 5, AtOnce());
	Input()->AddMappingContext(Middle, 2, AtOnce());
	// Highest priority first: 5 gives the mouse button, 2 gives F and 0 gives Enter, although the
	// contexts were added in another order.
	EXPECT_EQ(Input()->QueryKeysMappedToAction(Fire), TArray<FKey>({EKeys::LeftMouseButton, EKeys::F, EKeys::Enter}));
	EXPECT_EQ(Input()->QueryKeysMappedToAction(Jump), TArray<FKey>({EKeys::SpaceBar}));
	EXPECT_TRUE(Input()->QueryKeysMappedToAction(nullptr).IsEmpty());

	// Adding an applied context again moves it; the bindings follow on the next frame.
	Input()->AddMappingContext(High, -1);
	EXPECT_EQ(Input()->QueryKeysMappedToAction(Fire), TArray<FKey>({EKeys::LeftMouseButton, EKeys::F, EKeys::Enter}));
	Game.Tick(1);
	// With High now at -1 the order is 2, 0, -1, so the mouse button comes last. It appears once,
	// so the context was moved and not added a second time.
	EXPECT_EQ(Input()->QueryKeysMappedToAction(Fire), TArray<FKey>({EKeys::F, EKeys::Enter, EKeys::LeftMouseButton}));

	Input()->RemoveMappingContext(Middle);
	// The set of applied contexts changes at once. Only the keys wait for the next frame.
	EXPECT_FALSE(Input()->HasMappingContext(Middle));
	EXPECT_TRUE(Input()->HasMappingContext(Low));
	Game.Tick(1);
	EXPECT_EQ(Input()->QueryKeysMappedToAction(Fire), TArray<FKey>({EKeys::Enter, EKeys::LeftMouseButton}));

	// Removing what is not applied changes nothing, so the last options stay those of the last change.
	FModifyContextOptions Notify;
	// Both flags are set against their defaults, so if one of the three calls without effect
	// stored its options, the checks below would notice.
	Notify.bNotifyUserSettings = true;
	Notify.bIgnoreAllPressedKeysUntilRelease = false;
	Input()->RemoveMappingContext(Middle, Notify);
	Input()->RemoveMappingContext(nullptr, Notify);
	Input()->AddMappingContext(nullptr, 3, Notify);
	EXPECT_FALSE(Input()->GetLastModifyOptions().bNotifyUserSettings);
	EXPECT_TRUE(Input()->GetLastModifyOptions().bIgnoreAllPressedKeysUntilRelease);
	// Low is still applied, so this removal is a real change and its options are recorded.
	Input()->RemoveMappingContext(Low, Notify);
	EXPECT_TRUE(Input()->GetLastModifyOptions().bNotifyUserSettings);
	EXPECT_FALSE(Input()->GetLastModifyOptions().bIgnoreAllPressedKeysUntilRelease);
	EXPECT_FALSE(Input()->GetLastModifyOptions().bForceImmediately);
}

TEST_F(EnhancedInput, AppliedContextsAndTheirActionsOutliveTheGarbageCollectionAndEndWithThePlayer)
{
	UInputMappingContext* Made = Context({{Jump, EKeys::SpaceBar}});
	// Unlike Jump, this action is not rooted, so only the context that maps it can keep it alive.
	UInputAction* Kept = NewObject<UInputAction>(GetTransientPackage(), UInputAction::StaticClass(), FName(TEXT("Kept")));
	Made->MapKey(Kept, EKeys::K);
	const TWeakObjectPtr<UInputMappingContext> Weak(Made);
	const TWeakObjectPtr<UInputAction> WeakAction(Kept);
	Input()->AddMappingContext(Made, 0, AtOnce());
	// From here on the test reaches both objects only through the weak pointers, which turn
	// invalid if the collection takes them.
	Made = nullptr;
	Kept = nullptr;
	CollectGarbage();
	ASSERT_TRUE(Weak.IsValid());
	ASSERT_TRUE(WeakAction.IsValid());
	EXPECT_TRUE(Input()->HasMappingContext(Weak.Get()));
	EXPECT_EQ(Input()->QueryKeysMappedToAction(WeakAction.Get()), TArray<FKey>({EKeys::K}));

	ULocalPlayer* Player = Game.GameInstance()->GetFirstGamePlayer();
	// Removing the player ends its subsystem, and with it the reference that kept the context
	// alive, so the next collection can take it.
	Player->PlayerRemoved();
	EXPECT_EQ(Player->GetSubsystem<UEnhancedInputLocalPlayerSubsystem>(), nullptr);
	CollectGarbage();
	EXPECT_FALSE(Weak.IsValid());
	Player->PlayerAdded(Player->ViewportClient);
	ASSERT_NE(Input(), nullptr);
	EXPECT_TRUE(Input()->QueryKeysMappedToAction(Jump).IsEmpty()) << "a new subsystem starts empty";
}

TEST(EnhancedInputContent, TheTemplatesWeaponContextBindsShootAndSwap)
{
	FWorldHarness Project{FWorldHarness::FOptions()};
	ASSERT_TRUE(Project.IsOpen());
	const UInputMappingContext* Weapons = LoadObject<UInputMappingContext>(nullptr, TEXT("/Game/Variant_Shooter/Input/IMC_Weapons.IMC_Weapons"));
	const UInputAction* Shoot = LoadObject<UInputAction>(nullptr, TEXT("/Game/Variant_Shooter/Input/Actions/IA_Shoot.IA_Shoot"));
	const UInputAction* Swap = LoadObject<UInputAction>(nullptr, TEXT("/Game/Variant_Shooter/Input/Actions/IA_SwapWeapon.IA_SwapWeapon"));
	ASSERT_NE(Weapons, nullptr);
	ASSERT_NE(Shoot, nullptr);
	ASSERT_NE(Swap, nullptr);
	const TArray<FEnhancedActionKeyMapping>& Mappings = Weapons->GetMappings();
	// Must stop the test on a mismatch, because the loop below indexes four entries.
	ASSERT_EQ(Mappings.Num(), 4);
	// Compared by index, so the order in the asset matters as well: both keys of Shoot, then both
	// of Swap.
	const std::pair<const UInputAction*, FKey> Expected[] = {
		{Shoot, EKeys::LeftMouseButton}, {Shoot, EKeys::Gamepad_RightTrigger}, {Swap, EKeys::Q}, {Swap, EKeys::Gamepad_FaceButton_Top}};
	for (int32 Index = 0; Index < 4; ++Index)
	{
		EXPECT_EQ(Mappings[Index].Action, Expected[Index].first) << Index;
		EXPECT_EQ(Mappings[Index].Key, Expected[Index].second) << Index;
	}
}
