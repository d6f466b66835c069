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

	float CoverOpacity = 1.0f;
	float BackdropTime = 0.0f;
	// The key page has opened once in this widget's life.
	bool bQuickHideShown = false;
	float QhPulseTime = 0.0f;

protected:
	void NativeOnInitialized() override;
	void NativeConstruct() override;
	void NativeDestruct() override;
	void NativeTick(const FGeometry& MyGeometry, float InDeltaTime) override;

private:
	// Enter in a box submits; any other commit does nothing.
	UFUNCTION()
	void OnLoginCommitted(const FText& InText, ETextCommit::Type How);
	UFUNCTION()
	void OnCodeCommitted(const FText& InText, ETextCommit::Type How);
	UFUNCTION()
	void OnFriendCommitted(const FText& InText, ETextCommit::Type How);

	UPROPERTY(Transient)
	TObjectPtr<UWidgetSwitcher> Switcher;
	UPROPERTY(Transient)
	TObjectPtr<UImage> Backdrop;
	UPROPERTY(Transient)
	TObjectPtr<UEditableTextBox> NameBox;
	UPROPERTY(Transient)
	TObjectPtr<UEditableTextBox> PassBox;
	UPROPERTY(Transient)
	TObjectPtr<UEditableTextBox> ConfirmBox;
	UPROPERTY(Transient)
	TObjectPtr<UVerticalBox> ConfirmRow;
	UPROPERTY(Transient)
	TObjectPtr<UTextBlock> LoginTitle;
	UPROPERTY(Transient)
	TObjectPtr<UTextBlock> LoginError;
	UPROPERTY(Transient)
	TObjectPtr<UTextBlock> LoginButtonLabel;
	UPROPERTY(Transient)
	TObjectPtr<UTextBlock> ToggleLabel;
	UPROPERTY(Transient)
	TObjectPtr<UButton> LoginButton;
	UPROPERTY(Transient)
	TObjectPtr<UTextBlock> WelcomeName;
	UPROPERTY(Transient)
	TObjectPtr<UButton> FirstPlayButton;
	UPROPERTY(Transient)
	TObjectPtr<UEditableTextBox> CodeBox;
	UPROPERTY(Transient)
	TObjectPtr<UTextBlock> MainMsg;
	UPROPERTY(Transient)
	TObjectPtr<UWidget> FriendsPanel;
	UPROPERTY(Transient)
	TObjectPtr<UTextBlock> FriendsCount;
	UPROPERTY(Transient)
	TObjectPtr<UEditableTextBox> FriendBox;
	UPROPERTY(Transient)
	TObjectPtr<UTextBlock> FriendMsg;
	UPROPERTY(Transient)
	TObjectPtr<UVerticalBox> FriendsList;
	UPROPERTY(Transient)
	TObjectPtr<UVerticalBox> ToastBox;
	UPROPERTY(Transient)
	TObjectPtr<UTextBlock> EosText;
	UPROPERTY(Transient)
	TObjectPtr<UTextBlock> NoticeText;
	UPROPERTY(Transient)
	TObjectPtr<UWidget> QuickHideModal;
	UPROPERTY(Transient)
	TObjectPtr<UTextBlock> QhKey;
	UPROPERTY(Transient)
	TObjectPtr<UTextBlock> QhStatus;
	UPROPERTY(Transient)
	TObjectPtr<UTextBlock> QhMainKey;
	UPROPERTY(Transient)
	TObjectPtr<UButton> QhSuggest;
	UPROPERTY(Transient)
	TObjectPtr<UButton> QhOther;
	UPROPERTY(Transient)
	TObjectPtr<UButton> QhDone;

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
