#pragma once

#include "CoreMinimal.h"
#include "QIRNUiBase.h"
#include "QIRNPauseWidget.generated.h"

class UBorder;
class UButton;
class UHorizontalBox;
class UQIRNOnline;
class USizeBox;
class USlider;
class UTextBlock;
class UVerticalBox;
class UWidgetSwitcher;

enum class EQIRNPausePage : uint8
{
	Scoreboard = 0,
	Friends = 1,
	Controls = 2,
	Settings = 3,
	Leave = 4,
	Restart = 5,
};

// One button of the menu's navigation column; Page is the page it opens, -1 for RESUME.
struct FQIRNNavEntry
{
	TWeakObjectPtr<UButton> Button;
	TWeakObjectPtr<UBorder> Marker;
	TWeakObjectPtr<UTextBlock> Label;
	int32 Page = -1;
	bool bDanger = false;
};

// The pause menu of the template's maps: a navigation column and six pages (scoreboard, friends
// and invitations, controls, settings, leave and restart). It never closes itself: every way out
// clears the template HUD's "MenuOpen" and the overlay closes it on its next tick.
UCLASS()
class UQIRNPauseWidget : public UQIRNUiBase
{
	GENERATED_BODY()

public:
	UQIRNPauseWidget(const FObjectInitializer& ObjectInitializer = FObjectInitializer::Get());

	// Reads the saved master volume (1 when missing) and sets the world's output to it, kept in 0..1.
	static void ApplyMasterVolume(const UObject* WorldContextObject);

	// Clears the template HUD's "MenuOpen"; the overlay then closes the menu.
	void CloseMenu();
	void ShowPage(EQIRNPausePage Page);
	void UpdateHeader();
	void UpdateScoreboard();
	void UpdateFriendsPage();
	void InviteFriend(const FString& Name);
	void SelectGraphicsLevel(int32 Level);
	void BeginQuickHideCapture();

	// The template HUD whose "MenuOpen" closes the menu; set by the overlay.
	TWeakObjectPtr<UUserWidget> TemplateHud;

protected:
	void NativeOnInitialized() override;
	void NativeConstruct() override;
	void NativeDestruct() override;
	void NativeTick(const FGeometry& MyGeometry, float InDeltaTime) override;
	FReply NativeOnKeyDown(const FGeometry& InGeometry, const FKeyEvent& InKeyEvent) override;

private:
	UFUNCTION()
	void OnMusicChanged(float Value);
	UFUNCTION()
	void OnVolumeChanged(float Value);

	void BuildLayout();
	void AddNavButton(UVerticalBox* Box, const FString& Label, int32 Page, TFunction<void()> Action, bool bDanger);
	UVerticalBox* BuildConfirmPage(bool bLeave);
	UVerticalBox* BuildControlsPage();
	UVerticalBox* BuildSettingsPage();
	UVerticalBox* BuildScoreboardPage();
	UVerticalBox* BuildFriendsPage();
	void BackToScoreboard();
	void TickNavigation();
	void TickHintBar();
	void Confirm(bool bLeave);
	void OnInviteResult(const FString& Name, bool bOk, const FString& Message);
	void OnKeyCaptureResult(bool bOk, const FString& Message);
	// A slider row of the settings page: the slider bound to Handler by name and its percent label.
	UWidget* MakeSliderRow(float Value, FName Handler, TObjectPtr<USlider>& OutSlider, TObjectPtr<UTextBlock>& OutLabel);
	void SetGraphicsValue(int32 Level);

	UPROPERTY(Transient)
	TObjectPtr<UWidgetSwitcher> Pages;
	UPROPERTY(Transient)
	TObjectPtr<UTextBlock> QuickHideKey;
	UPROPERTY(Transient)
	TObjectPtr<UTextBlock> QuickHideMsg;
	UPROPERTY(Transient)
	TObjectPtr<UTextBlock> PageTitle;
	UPROPERTY(Transient)
	TObjectPtr<UTextBlock> ModeLine;
	UPROPERTY(Transient)
	TObjectPtr<UTextBlock> ObjectiveTitle;
	UPROPERTY(Transient)
	TObjectPtr<UTextBlock> ObjectiveValue;
	UPROPERTY(Transient)
	TObjectPtr<UTextBlock> ObjectiveSub;
	UPROPERTY(Transient)
	TObjectPtr<USizeBox> Progress;
	UPROPERTY(Transient)
	TObjectPtr<UVerticalBox> ScoreRows;
	UPROPERTY(Transient)
	TObjectPtr<UTextBlock> CodeTitle;
	UPROPERTY(Transient)
	TObjectPtr<UTextBlock> CodeText;
	UPROPERTY(Transient)
	TObjectPtr<UTextBlock> CodeHint;
	UPROPERTY(Transient)
	TObjectPtr<UVerticalBox> FriendRows;
	UPROPERTY(Transient)
	TObjectPtr<UTextBlock> FriendMsg;
	UPROPERTY(Transient)
	TObjectPtr<USlider> VolumeSlider;
	UPROPERTY(Transient)
	TObjectPtr<UTextBlock> VolumeValue;
	UPROPERTY(Transient)
	TObjectPtr<USlider> MusicSlider;
	UPROPERTY(Transient)
	TObjectPtr<UTextBlock> MusicValue;
	UPROPERTY(Transient)
	TObjectPtr<UTextBlock> GraphicsValue;
	UPROPERTY(Transient)
	TObjectPtr<UHorizontalBox> HintBar;
	UPROPERTY(Transient)
	TObjectPtr<UButton> ResumeButton;
	UPROPERTY(Transient)
	TObjectPtr<UButton> LeaveConfirmButton;
	UPROPERTY(Transient)
	TObjectPtr<UButton> RestartConfirmButton;
	UPROPERTY(Transient)
	TObjectPtr<UTextBlock> LeaveNote;
	UPROPERTY(Transient)
	TObjectPtr<UWidget> RestartNav;
	UPROPERTY(Transient)
	TObjectPtr<UTextBlock> FriendsNavLabel;

	TWeakObjectPtr<UQIRNOnline> Online;
	FDelegateHandle OnlineChangedHandle;
	TArray<FQIRNNavEntry> NavEntries;
	uint8 CurrentPage = 0;
	float RefreshTimer = 0.0f;
	FString FriendsKey;
	FString ScoreKey;
	TSet<FString> InvitedNames;
	bool bGamepadHints = false;
};
