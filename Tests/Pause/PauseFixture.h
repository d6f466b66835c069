#pragma once

// A game on the template's match map, alone or hosted as a listen server, with the template HUD
// (a script class with "MenuOpen") in the viewport, the overlay the online services put over it,
// and the interface sounds registered.
#include "Audio/AudioLog.h"
#include "Blueprint/GameViewportWidgets.h"
#include "Components/TextBlock.h"
#include "Framework/Application/SlateApplication.h"
#include "ListenFixture.h"
#include "QIRNOnline.h"
#include "QIRNOverlayWidget.h"
#include "QIRNPauseWidget.h"
#include "ScriptMembers.h"
#include "Sound/SoundWave.h"
#include "StdStringConversion.h"
#include "TestPrinting.h"
#include "UObject/AssetRegistry.h"
#include "UObject/UObjectIterator.h"

class PauseTest : public ::testing::Test
{
protected:
	static constexpr int32 Port = 7787;

	explicit PauseTest(const FString& CommandLine = FString())
		: Harness({{TEXT("L_QIRN_FPS"), ListenContent::MatchMap()}, {TEXT("L_QIRN_Menu"), FWorldHarness::SimpleMap()}}, TEXT("L_QIRN_Menu"),
			  TEXT("[/Script/Engine.Engine]\nNetDriverClassName=/Script/Engine.InProcessNetDriver\n"), Options(CommandLine))
	{
	}

	static FWorldHarness::FOptions Options(const FString& CommandLine)
	{
		FWorldHarness::FOptions Options;
		Options.CommandLine = CommandLine;
		Options.BeforeInit = [] {
			ListenContent::Register();
			for (const TCHAR* Name : {TEXT("UI_Hover"), TEXT("UI_Click"), TEXT("UI_Open"), TEXT("UI_Close"), TEXT("UI_Toast")})
			{
				FAssetRegistry::Register(FString::Printf(TEXT("/Game/QIRN/FPS/Audio/%s.%s"), Name, Name), USoundWave::StaticClass());
			}
		};
		return Options;
	}

	static UClass* HudClass()
	{
		static UClass* Class = FScriptClassBuilder(TEXT("/Game/Variant_Shooter/Blueprints/UI/WBP_QIRN_HUD"), TEXT("WBP_QIRN_HUD_C"), UUserWidget::StaticClass())
								   .AddProperty<bool>(TEXT("MenuOpen"), false)
								   .Build();
		return Class;
	}

	// Opens the match map in the mode, alone or as the host of a listen server, and puts the
	// template HUD up for the player.
	void Play(const FString& Mode, bool bListen)
	{
		const FString Url = bListen ? FString::Printf(TEXT("L_QIRN_FPS?listen?Port=%d?Name=Host?mode=%s"), Port, *Mode) : TEXT("L_QIRN_FPS?Name=Solo?mode=") + Mode;
		ASSERT_TRUE(Harness.OpenMap(Url));
		Harness.Tick(2);
		Hud = CreateWidget<UUserWidget>(Player(), HudClass());
		ASSERT_NE(Hud, nullptr);
		Hud->AddToViewport(0);
		Harness.Tick(1);
		ASSERT_NE(Overlay(), nullptr) << "the online services put the overlay over every game map";
		// The player starts on the keyboard, whatever device an earlier game used.
		Press(EKeys::LeftShift);
		Harness.Tick(1);
		FAudioLog::Clear();
	}

	UWorld* World() const { return Harness.World(); }
	APlayerController* Player() const { return World() ? World()->GetFirstPlayerController() : nullptr; }
	UQIRNOnline* Online() const { return Harness.GameInstance()->GetSubsystem<UQIRNOnline>(); }

	UQIRNOverlayWidget* Overlay() const
	{
		for (TObjectIterator<UQIRNOverlayWidget> It; It; ++It)
		{
			if (It->GetWorld() == World() && It->IsInViewport())
			{
				return *It;
			}
		}
		return nullptr;
	}

	UQIRNPauseWidget* Pause() const
	{
		UQIRNOverlayWidget* Layer = Overlay();
		TObjectPtr<UQIRNPauseWidget>* Menu = Layer ? FindMember<TObjectPtr<UQIRNPauseWidget>>(Layer, TEXT("Pause")) : nullptr;
		return Menu ? Menu->Get() : nullptr;
	}

	// A widget the object keeps in a reflected member.
	template<typename T>
	static T* Part(UObject* Owner, const TCHAR* Name)
	{
		return ObjectMember<T>(Owner, Name);
	}

public:
	static std::string Text(const UTextBlock* Block) { return Block ? Utf8(Block->GetText().ToString()) : std::string("<none>"); }

protected:
	bool MenuFlag() const { return *FindMember<bool>(Hud, TEXT("MenuOpen")); }
	// Sets the HUD's flag as the content does and lets the overlay see it.
	void SetMenuFlag(bool bOpen)
	{
		SetMember<bool>(Hud, TEXT("MenuOpen"), bOpen);
		Harness.Tick(1);
	}

	static void Press(const FKey& Key)
	{
		FSlateApplication::Get().ProcessKeyDownEvent(FKeyEvent(Key));
		FSlateApplication::Get().ProcessKeyUpEvent(FKeyEvent(Key));
	}

	static int32 Played(const TCHAR* Name) { return FAudioLog::GetStarted(FString::Printf(TEXT("/Game/QIRN/FPS/Audio/%s.%s"), Name, Name)).Num(); }

	FWorldHarness Harness;
	UUserWidget* Hud = nullptr;
};
