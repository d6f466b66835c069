// The template pawn's button prompts: which actions each pawn state lists, in both the "now"
// list and the steady prompt bar, the icons of the device in use, and the match's end.
#include "Engine/Texture2D.h"
#include "Engine/World.h"
#include "Framework/Application/SlateApplication.h"
#include "GameFramework/Character.h"
#include "GameFramework/GameModeBase.h"
#include "GameFramework/PlayerController.h"
#include "ListenFixture.h"
#include "QIRNGameState.h"
#include "QIRNHudLibrary.h"
#include "UObject/AssetRegistry.h"
#include "UObject/ScriptClass.h"
#include "WorldHarness.h"

#include <gtest/gtest.h>

namespace
{
	const TCHAR* const PadAimIcon = TEXT("/Game/QIRN/FPS/UI/Prompts/T_Prompt_Pad_LT.T_Prompt_Pad_LT");
	const TCHAR* const MouseAimIcon = TEXT("/Game/QIRN/FPS/UI/Prompts/T_Prompt_Key_Mouse_R.T_Prompt_Key_Mouse_R");
	const TCHAR* const MissingIcon = TEXT("/Game/QIRN/FPS/UI/Prompts/T_Prompt_Key_Q.T_Prompt_Key_Q");

	template<typename T>
	T& Member(UObject* Object, const TCHAR* Name)
	{
		return *Object->GetClass()->FindPropertyByName(FName(Name))->ContainerPtrToValuePtr<T>(Object);
	}

	UClass* PromptPawnClass()
	{
		static UClass* Class = FScriptClassBuilder(TEXT("/Game/Tests/Prompts/BP_PromptShooter"), TEXT("BP_PromptShooter_C"), ACharacter::StaticClass())
								   .AddProperty<double>(TEXT("Current HP"), 100.0)
								   .AddProperty<bool>(TEXT("bAiming"), false)
								   .AddProperty<bool>(TEXT("bSprint"), false)
								   .AddProperty<int32>(TEXT("MoveState"), 0)
								   .AddProperty<TArray<TObjectPtr<UObject>>>(TEXT("Owned Weapons"), {}, {AActor::StaticClass()})
								   .Build();
		return Class;
	}

	// A pawn with the template's health but none of its state members.
	UClass* BarePawnClass()
	{
		static UClass* Class = FScriptClassBuilder(TEXT("/Game/Tests/Prompts/BP_BareShooter"), TEXT("BP_BareShooter_C"), ACharacter::StaticClass())
								   .AddProperty<double>(TEXT("Current HP"), 100.0)
								   .Build();
		return Class;
	}

	UClass* PromptModeClass()
	{
		static UClass* Class = FScriptClassBuilder(TEXT("/Game/Tests/Prompts/BP_PromptMode"), TEXT("BP_PromptMode_C"), AGameModeBase::StaticClass())
								   .OnConstruct([](UObject* Object) { Cast<AGameModeBase>(Object)->GameStateClass = AQIRNGameState::StaticClass(); })
								   .Build();
		return Class;
	}

	FWorldHarness::FOptions PromptOptions()
	{
		FWorldHarness::FOptions Options;
		Options.BeforeInit = [] {
			for (UClass* Class : {PromptPawnClass(), BarePawnClass(), PromptModeClass()})
			{
				EXPECT_NE(Class, nullptr);
			}
			FAssetRegistry::Register(PadAimIcon, UTexture2D::StaticClass());
			FAssetRegistry::Register(MouseAimIcon, UTexture2D::StaticClass());
		};
		return Options;
	}

	class ButtonPrompts : public ::testing::Test
	{
	protected:
		ButtonPrompts()
			: Game({{TEXT("L_Prompts"), TEXT(R"({"gameMode": "/Game/Tests/Prompts/BP_PromptMode.BP_PromptMode_C",
				"playerStarts": [{"location": [0, 0, 100], "rotation": [0, 0, 0]}]})")}},
				  TEXT("L_Prompts"), FString(), PromptOptions())
		{
		}

		void SetUp() override
		{
			ASSERT_TRUE(Game.IsOpen());
			ASSERT_NE(State(), nullptr);
			Pawn = Cast<ACharacter>(Game.World()->SpawnActor<AActor>(PromptPawnClass(), FVector(300.0, 0.0, 100.0), FRotator::ZeroRotator));
			ASSERT_NE(Pawn, nullptr);
			UseKeyboard();
		}

		void TearDown() override
		{
			FAssetRegistry::Unregister(PadAimIcon);
			FAssetRegistry::Unregister(MouseAimIcon);
		}

		AQIRNGameState* State() const { return Game.World()->GetGameState<AQIRNGameState>(); }

		// The watcher joins each new UI application on its first question.
		static void UseGamepad()
		{
			UQIRNHudLibrary::IsUsingGamepad();
			FSlateApplication::Get().ProcessKeyDownEvent(FKeyEvent(EKeys::Gamepad_FaceButton_Bottom));
			ASSERT_TRUE(UQIRNHudLibrary::IsUsingGamepad());
		}
		static void UseKeyboard()
		{
			UQIRNHudLibrary::IsUsingGamepad();
			FSlateApplication::Get().ProcessKeyDownEvent(FKeyEvent(EKeys::A));
			ASSERT_FALSE(UQIRNHudLibrary::IsUsingGamepad());
		}

		void Arm(int32 Count)
		{
			TArray<TObjectPtr<UObject>>& Owned = Member<TArray<TObjectPtr<UObject>>>(Pawn, TEXT("Owned Weapons"));
			for (int32 Index = 0; Index < Count; ++Index)
			{
				Owned.Add(Game.World()->SpawnActor<AActor>(AActor::StaticClass(), FVector::ZeroVector, FRotator::ZeroRotator));
			}
		}

		TArray<FString> NowLabels(APawn* Of) const
		{
			TArray<FString> Labels = {TEXT("stale")};
			TArray<UTexture2D*> Icons;
			UQIRNHudLibrary::GetButtonPrompts(Game.World(), Of, Labels, Icons);
			EXPECT_EQ(Icons.Num(), Labels.Num());
			return Labels;
		}

		// The steady bar as "Label" with a "*" for an active prompt.
		TArray<FString> BarLabels(APawn* Of) const
		{
			TArray<FString> Labels;
			for (const FQIRNButtonPrompt& Prompt : UQIRNHudLibrary::BuildPromptList(Game.World(), Of))
			{
				Labels.Add(Prompt.Label + (Prompt.bActive ? TEXT("*") : TEXT("")));
			}
			return Labels;
		}

		FWorldHarness Game;
		ACharacter* Pawn = nullptr;
	};
}

// Each pawn state against both lists: the "now" list leaves out what cannot be done at the moment,
// the bar lists every action and marks the states that are on.
TEST_F(ButtonPrompts, ListsFollowThePawnState)
{
	struct FCase
	{
		const char* Name;
		bool bAiming;
		bool bSprint;
		bool bCrouched;
		int32 MoveState;
		int32 Weapons;
		TArray<FString> Now;
		TArray<FString> Bar;
	};
	const FCase Cases[] = {
		{"idle, one gun", false, false, false, 0, 1, {TEXT("Aim"), TEXT("Crouch"), TEXT("Sprint"), TEXT("Roll"), TEXT("Dive"), TEXT("Pause")},
			{TEXT("Aim"), TEXT("Crouch"), TEXT("Sprint"), TEXT("Roll"), TEXT("Dive"), TEXT("Pause")}},
		{"idle, two guns", false, false, false, 0, 2,
			{TEXT("Aim"), TEXT("Crouch"), TEXT("Sprint"), TEXT("Roll"), TEXT("Dive"), TEXT("Swap weapon"), TEXT("Pause")},
			{TEXT("Aim"), TEXT("Crouch"), TEXT("Sprint"), TEXT("Roll"), TEXT("Dive"), TEXT("Swap weapon"), TEXT("Pause")}},
		{"aiming", true, false, false, 0, 2, {TEXT("Crouch"), TEXT("Roll"), TEXT("Dive"), TEXT("Swap weapon"), TEXT("Pause")},
			{TEXT("Aim*"), TEXT("Crouch"), TEXT("Sprint"), TEXT("Roll"), TEXT("Dive"), TEXT("Swap weapon"), TEXT("Pause")}},
		{"sprinting", false, true, false, 0, 0, {TEXT("Aim"), TEXT("Slide"), TEXT("Roll"), TEXT("Dive"), TEXT("Pause")},
			{TEXT("Aim"), TEXT("Slide"), TEXT("Sprint*"), TEXT("Roll"), TEXT("Dive"), TEXT("Pause")}},
		{"crouched", false, false, true, 0, 0, {TEXT("Aim"), TEXT("Stand up"), TEXT("Roll"), TEXT("Dive"), TEXT("Pause")},
			{TEXT("Aim"), TEXT("Stand up*"), TEXT("Sprint"), TEXT("Roll"), TEXT("Dive"), TEXT("Pause")}},
		{"sliding while crouched", false, true, true, 0, 0, {TEXT("Aim"), TEXT("Slide"), TEXT("Roll"), TEXT("Dive"), TEXT("Pause")},
			{TEXT("Aim"), TEXT("Slide*"), TEXT("Sprint*"), TEXT("Roll"), TEXT("Dive"), TEXT("Pause")}},
		{"rolling", true, false, false, 2, 2, {TEXT("Pause")},
			{TEXT("Aim*"), TEXT("Crouch"), TEXT("Sprint"), TEXT("Roll"), TEXT("Dive"), TEXT("Swap weapon"), TEXT("Pause")}},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		Member<bool>(Pawn, TEXT("bAiming")) = Case.bAiming;
		Member<bool>(Pawn, TEXT("bSprint")) = Case.bSprint;
		Pawn->bIsCrouched = Case.bCrouched;
		Member<int32>(Pawn, TEXT("MoveState")) = Case.MoveState;
		Member<TArray<TObjectPtr<UObject>>>(Pawn, TEXT("Owned Weapons")).Reset();
		Arm(Case.Weapons);
		EXPECT_EQ(NowLabels(Pawn), Case.Now);
		EXPECT_EQ(BarLabels(Pawn), Case.Bar);
	}
}

// No pawn, a dead pawn and a pawn that is no character list nothing; a pawn without the state
// members counts as free, not aiming and not sprinting, with one weapon.
TEST_F(ButtonPrompts, PawnsThatCannotPlayListNothing)
{
	EXPECT_TRUE(NowLabels(nullptr).IsEmpty());
	EXPECT_TRUE(BarLabels(nullptr).IsEmpty());

	Member<double>(Pawn, TEXT("Current HP")) = 0.0;
	EXPECT_TRUE(NowLabels(Pawn).IsEmpty());
	EXPECT_TRUE(BarLabels(Pawn).IsEmpty());

	APawn* Plain = Game.World()->SpawnActor<APawn>(APawn::StaticClass(), FVector(-300.0, 0.0, 100.0), FRotator::ZeroRotator);
	ASSERT_NE(Plain, nullptr);
	EXPECT_TRUE(NowLabels(Plain).IsEmpty());

	APawn* Bare = Cast<APawn>(Game.World()->SpawnActor<AActor>(BarePawnClass(), FVector(0.0, 300.0, 100.0), FRotator::ZeroRotator));
	ASSERT_NE(Bare, nullptr);
	EXPECT_EQ(NowLabels(Bare), (TArray<FString>{TEXT("Aim"), TEXT("Crouch"), TEXT("Sprint"), TEXT("Roll"), TEXT("Dive"), TEXT("Pause")}));
}

// At the match's end a host (here: played alone) sees play again and pause whatever the pawn,
// even a dead one.
TEST_F(ButtonPrompts, MatchOverListsPlayAgainAndPause)
{
	State()->bMatchOver = true;
	Member<double>(Pawn, TEXT("Current HP")) = 0.0;
	EXPECT_EQ(NowLabels(Pawn), (TArray<FString>{TEXT("Play again"), TEXT("Pause")}));
	EXPECT_EQ(NowLabels(nullptr), (TArray<FString>{TEXT("Play again"), TEXT("Pause")}));

	const TArray<FQIRNButtonPrompt> Bar = UQIRNHudLibrary::BuildPromptList(Game.World(), Pawn);
	ASSERT_EQ(Bar.Num(), 2);
	EXPECT_EQ(Bar[0].Keys[0], EKeys::Enter);
	EXPECT_EQ(Bar[0].Keys[1], EKeys::R);
	EXPECT_EQ(Bar[0].Keys[2], EKeys::Gamepad_Special_Right);
	EXPECT_EQ(Bar[1].Keys[0], EKeys::Escape);
	EXPECT_EQ(Bar[1].Keys[1], EKeys::Tab);
	EXPECT_EQ(Bar[1].Keys[2], EKeys::Gamepad_Special_Left);
}

// The icon follows the device when the list is built; a missing texture gives a null icon. The
// bar's highlight keys leave unused places invalid.
TEST_F(ButtonPrompts, IconsFollowTheDevice)
{
	TArray<FString> Labels;
	TArray<UTexture2D*> Icons;
	UQIRNHudLibrary::GetButtonPrompts(Game.World(), Pawn, Labels, Icons);
	ASSERT_EQ(Labels[0], TEXT("Aim"));
	ASSERT_NE(Icons[0], nullptr);
	EXPECT_EQ(Icons[0]->GetPathName(), MouseAimIcon);
	EXPECT_EQ(Icons[1], nullptr);

	UseGamepad();
	UQIRNHudLibrary::GetButtonPrompts(Game.World(), Pawn, Labels, Icons);
	ASSERT_EQ(Labels.Num(), 6);
	ASSERT_NE(Icons[0], nullptr);
	EXPECT_EQ(Icons[0]->GetPathName(), PadAimIcon);

	const TArray<FQIRNButtonPrompt> Bar = UQIRNHudLibrary::BuildPromptList(Game.World(), Pawn);
	ASSERT_EQ(Bar[0].Label, TEXT("Aim"));
	ASSERT_NE(Bar[0].Icon, nullptr);
	EXPECT_EQ(Bar[0].Icon->GetPathName(), PadAimIcon);
	EXPECT_EQ(Bar[0].Keys[0], EKeys::RightMouseButton);
	EXPECT_FALSE(Bar[0].Keys[1].IsValid());
	EXPECT_EQ(Bar[0].Keys[2], EKeys::Gamepad_LeftTrigger);
	EXPECT_EQ(Bar[1].Keys[1], EKeys::LeftControl);
	EXPECT_EQ(Bar[3].Keys[1], EKeys::LeftAlt);
}

// A live texture is loaded once and found under any spelling of its key; a missing one is looked
// for at every request.
TEST_F(ButtonPrompts, IconCacheKeepsLiveTexturesAndRetriesMissingOnes)
{
	FAssetRegistry::ResetLoadAttempts();
	UTexture2D* First = UQIRNHudLibrary::GetPromptIcon(TEXT("Pad_LT"));
	ASSERT_NE(First, nullptr);
	EXPECT_EQ(UQIRNHudLibrary::GetPromptIcon(TEXT("pad_lt")), First);
	EXPECT_EQ(UQIRNHudLibrary::GetPromptIcon(TEXT("Pad_LT")), First);
	EXPECT_LE(FAssetRegistry::GetLoadAttempts(PadAimIcon), 1);

	EXPECT_EQ(UQIRNHudLibrary::GetPromptIcon(TEXT("Key_Q")), nullptr);
	EXPECT_EQ(UQIRNHudLibrary::GetPromptIcon(TEXT("Key_Q")), nullptr);
	EXPECT_EQ(FAssetRegistry::GetLoadAttempts(MissingIcon), 2);
}

// At the match's end only the host is offered to play again; a joined player gets pause alone.
TEST_F(ListenTest, OnlyTheHostIsOfferedToPlayAgain)
{
	Host(TEXT("pvp"));
	UGameInstance* Client = Join(TEXT("Guest"));
	ASSERT_NE(ClientState(Client), nullptr);
	State()->bMatchOver = true;
	ClientState(Client)->bMatchOver = true;

	TArray<FString> Labels;
	TArray<UTexture2D*> Icons;
	UQIRNHudLibrary::GetButtonPrompts(Server(), HostController()->GetPawn(), Labels, Icons);
	EXPECT_EQ(Labels, (TArray<FString>{TEXT("Play again"), TEXT("Pause")}));
	UQIRNHudLibrary::GetButtonPrompts(Client->GetWorld(), Client->GetWorld()->GetFirstPlayerController()->GetPawn(), Labels, Icons);
	EXPECT_EQ(Labels, (TArray<FString>{TEXT("Pause")}));
	EXPECT_EQ(Icons.Num(), 1);
}
