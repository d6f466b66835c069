#pragma once

#include "CoreMinimal.h"
#include "QIRNUiBase.h"
#include "QIRNOverlayWidget.generated.h"

class UQIRNOnline;
class UQIRNPauseWidget;
class UTextBlock;
class UVerticalBox;

// The transparent layer over every game map: invite toasts with the keys for the newest one, the
// online services' notice line, and the pause menu that follows the template HUD's "MenuOpen".
UCLASS()
class UQIRNOverlayWidget : public UQIRNUiBase
{
	GENERATED_BODY()

public:
	UQIRNOverlayWidget(const FObjectInitializer& ObjectInitializer = FObjectInitializer::Get());

	// Opens or closes the pause menu with the cursor, the input mode and (alone) the pause.
	void SetMenuOpen(bool bOpen);
	// Brings the menu in line with the HUD's flag at once, as the tick does.
	void SyncMenuFlag();
	// The content's HUD widget of this overlay's player, once found kept.
	UUserWidget* FindTemplateHud();

protected:
	void NativeOnInitialized() override;
	void NativeDestruct() override;
	void NativeTick(const FGeometry& MyGeometry, float InDeltaTime) override;

private:
	void BuildLayout();
	void RebuildToasts();
	void OnOnlineChanged();

	UPROPERTY(Transient)
	TObjectPtr<UVerticalBox> ToastBox;
	UPROPERTY(Transient)
	TObjectPtr<UTextBlock> NoticeText;
	UPROPERTY(Transient)
	TObjectPtr<UQIRNPauseWidget> Pause;

	TWeakObjectPtr<UQIRNOnline> Online;
	FDelegateHandle OnlineChangedHandle;
	TWeakObjectPtr<UUserWidget> TemplateHud;
	bool bMenuOpen = false;
	bool bGamepad = false;
	FString ToastKey;
};
