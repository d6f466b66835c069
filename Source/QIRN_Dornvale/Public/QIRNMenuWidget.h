#pragma once

#include "CoreMinimal.h"
#include "Delegates/IDelegateInstance.h"
#include "QIRNUiBase.h"
#include "Types/SlateEnums.h"
#include "QIRNMenuWidget.generated.h"

class UButton;
class UEditableTextBox;
class UImage;
class UQIRNOnline;
class UTextBlock;
class UVerticalBox;
class UHorizontalBox;
class UWidgetSwitcher;

// The main menu built in code, shown on the menu map over the lobby backdrop: a left column with
// the titles and three pages (waiting, sign-in / create account, main page), the friends panel
// while signed in, the invite cards and the full-screen page for choosing the quick-hide key. It holds no account logic: every action calls the online
// services, and the menu redraws itself from their state whenever they announce a change. Texts
// from outside (names, notices, replies) are shown as plain text. Game thread only.
UCLASS()
class UQIRNMenuWidget : public UQIRNUiBase
{
	GENERATED_BODY()

public:
	UQIRNMenuWidget(const FObjectInitializer& ObjectInitializer = FObjectInitializer::Get());

	// Enter in a box submits; any other commit does nothing.
	UFUNCTION()
	void OnLoginCommitted(const FText& InText, ETextCommit::Type How);
	UFUNCTION()
	void OnCodeCommitted(const FText& InText, ETextCommit::Type How);
	UFUNCTION()
	void OnFriendCommitted(const FText& InText, ETextCommit::Type How);

	// Redraws the menu from the online services' state.
	void Refresh();
	// First fills the row; Second and Third, when given, follow it at their own size.
	UHorizontalBox* MakeRow(UWidget* First, UWidget* Second, UWidget* Third);
	// Target shows Text in Good or Bad; a failure with a text plays the error sound.
	void ShowMessage(UTextBlock* Target, const FString& Text, bool bOk);
	void SetCreateMode(bool bCreate);
	void SubmitLogin();
	void SubmitCode();
	void AddFriend();
	// The quick-hide key page: opened (starting a capture), a capture's outcome, the recommended
	// key, DONE, and the key's labels on both pages.
	void OpenQuickHidePage();
	void StartKeyCapture();
	void OnKeyCaptured(bool bOk, const FString& Message);
	void UseRecommendedKey();
	void FinishQuickHidePage();
	void UpdateQuickHideKeyLabels();

	TWeakObjectPtr<UQIRNOnline> Online;
	FDelegateHandle ChangeHandle;
	// The page shown by the last refresh; -1 before.
	int32 LastPage = -1;
	bool bCreateMode = false;
	FString FriendsSignature;
	FString InviteSignature;

	UPROPERTY()
	TObjectPtr<UWidgetSwitcher> Switcher;
	UPROPERTY()
	TObjectPtr<UImage> Backdrop;
	float CoverOpacity = 1.0f;
	float BackdropTime = 0.0f;
	UPROPERTY()
	TObjectPtr<UEditableTextBox> NameBox;
	UPROPERTY()
	TObjectPtr<UEditableTextBox> PassBox;
	UPROPERTY()
	TObjectPtr<UEditableTextBox> ConfirmBox;
	UPROPERTY()
	TObjectPtr<UVerticalBox> ConfirmRow;
	UPROPERTY()
	TObjectPtr<UTextBlock> LoginTitle;
	UPROPERTY()
	TObjectPtr<UTextBlock> LoginError;
	UPROPERTY()
	TObjectPtr<UTextBlock> LoginButtonLabel;
	UPROPERTY()
	TObjectPtr<UTextBlock> ToggleLabel;
	UPROPERTY()
	TObjectPtr<UButton> LoginButton;
	UPROPERTY()
	TObjectPtr<UTextBlock> WelcomeName;
	UPROPERTY()
	TObjectPtr<UButton> FirstPlayButton;
	UPROPERTY()
	TObjectPtr<UEditableTextBox> CodeBox;
	UPROPERTY()
	TObjectPtr<UTextBlock> MainMsg;
	UPROPERTY()
	TObjectPtr<UWidget> FriendsPanel;
	UPROPERTY()
	TObjectPtr<UTextBlock> FriendsCount;
	UPROPERTY()
	TObjectPtr<UEditableTextBox> FriendBox;
	UPROPERTY()
	TObjectPtr<UTextBlock> FriendMsg;
	UPROPERTY()
	TObjectPtr<UVerticalBox> FriendsList;
	UPROPERTY()
	TObjectPtr<UVerticalBox> ToastBox;
	UPROPERTY()
	TObjectPtr<UTextBlock> EosText;
	UPROPERTY()
	TObjectPtr<UTextBlock> NoticeText;
	UPROPERTY()
	TObjectPtr<UWidget> QuickHideModal;
	UPROPERTY()
	TObjectPtr<UTextBlock> QhKey;
	UPROPERTY()
	TObjectPtr<UTextBlock> QhStatus;
	UPROPERTY()
	TObjectPtr<UTextBlock> QhMainKey;
	UPROPERTY()
	TObjectPtr<UButton> QhSuggest;
	UPROPERTY()
	TObjectPtr<UButton> QhOther;
	UPROPERTY()
	TObjectPtr<UButton> QhDone;
	// The key page has opened once in this widget's life.
	bool bQuickHideShown = false;
	float QhPulseTime = 0.0f;

protected:
	void NativeOnInitialized() override;
	void NativeConstruct() override;
	void NativeDestruct() override;
	void NativeTick(const FGeometry& MyGeometry, float InDeltaTime) override;

private:
	void BuildUi();
	UVerticalBox* BuildLoginPage();
	UVerticalBox* BuildMainPage();
	UWidget* BuildFriendsPanel();
	UWidget* BuildQuickHidePage();
	UWidget* BuildQuickHideRow();
	void RebuildFriends();
	void RebuildInviteToasts();
	void Quit();
};
