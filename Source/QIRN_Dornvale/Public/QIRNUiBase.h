#pragma once

#include "CoreMinimal.h"
#include "Blueprint/UserWidget.h"
#include "Fonts/SlateFontInfo.h"
#include "Layout/Margin.h"
#include "Styling/SlateTypes.h"
#include "UObject/WeakObjectPtrTemplates.h"
#include "QIRNUiBase.generated.h"

class UBorder;
class UButton;
class UEditableTextBox;
class UOverlay;
class UQIRNUiAction;
class USizeBox;
class UTextBlock;
class UVerticalBox;

// The palette every screen built in code uses.
namespace QIRNUiColors
{
	inline const FLinearColor Accent(0.9131f, 0.5210f, 0.0953f, 1.0f);
	inline const FLinearColor Text(0.8550f, 0.8714f, 0.9047f, 1.0f);
	inline const FLinearColor Muted(0.3663f, 0.3968f, 0.4678f, 1.0f);
	inline const FLinearColor Good(0.0844f, 0.6724f, 0.5776f, 1.0f);
	inline const FLinearColor Bad(1.0f, 0.1559f, 0.1274f, 1.0f);
}

enum class EQIRNButtonStyle : uint8
{
	Primary = 0,
	Normal = 1,
	Small = 2,
	Link = 3,
};

// A big button with its marker bar and title, which the tick highlights while it is focused or
// hovered.
struct FQIRNFocusMarker
{
	TWeakObjectPtr<UButton> Button;
	TWeakObjectPtr<USizeBox> Marker;
	TWeakObjectPtr<UTextBlock> Title;
	bool bDanger = false;
};

// The base of every screen built in code: the builders of the shared look (fonts, texts, panels,
// buttons in four styles, big menu buttons, text boxes, key chips, progress tracks), a button's
// click bound to a callable, a fade and slide-in each time the widget comes on screen, and the
// keyboard and gamepad focus highlight with its sound.
UCLASS(Abstract)
class UQIRNUiBase : public UUserWidget
{
	GENERATED_BODY()

public:
	UQIRNUiBase(const FObjectInitializer& ObjectInitializer = FObjectInitializer::Get());

	static FSlateFontInfo MakeFont(int32 Size, bool bBold, int32 LetterSpacing);
	UTextBlock* MakeText(const FString& Text, int32 Size, const FLinearColor& Color, bool bBold, int32 LetterSpacing, bool bWrap);
	// A rounded panel; an outline of alpha 0 means none.
	UBorder* MakePanel(const FLinearColor& Fill, const FMargin& Padding, float Radius, const FLinearColor& Outline);
	UButton* MakeButton(const FString& Label, EQIRNButtonStyle Style, TFunction<void()> Action, UTextBlock** OutLabel = nullptr);
	// The two-line menu button with a marker bar; an empty subtitle leaves one line.
	UButton* MakeBigButton(const FString& Title, const FString& Subtitle, TFunction<void()> Action, int32 TitleSize, bool bDanger);
	// MinWidth applies when above 0.
	UEditableTextBox* MakeTextBox(const FString& Hint, bool bPassword, int32 MinWidth);
	UBorder* MakeKeyChip(const FString& Label, int32 Size);
	// A rounded track; OutOverlay is its inner panel, for AddBar.
	USizeBox* MakeTrack(float Width, float Height, const FLinearColor& Color, UOverlay*& OutOverlay);
	// A bar of width 0 at the left of the overlay; the caller sets its width override.
	USizeBox* AddBar(UOverlay* Overlay, const FLinearColor& Color, float Height, UBorder** OutBar = nullptr);
	// Gap below the child; with bFill it takes the remaining height.
	static void AddToBox(UVerticalBox* Box, UWidget* Child, float Gap, bool bFill);
	// A new action of this widget (into RowActions while bBindToRows is set) runs on each click.
	void BindAction(UButton* Button, TFunction<void()> Action);
	// The hover and press sounds of the sound service, when there is one.
	void SetButtonSounds(FButtonStyle& Style);

	// The widget fades and slides in during its first half second on screen.
	bool bFadeIn = true;
	// While set, new actions go to RowActions.
	bool bBindToRows = false;
	// The buttons of MakeButton, in order of creation.
	TArray<TWeakObjectPtr<UWidget>> HoverScaled;
	// The button that had the focus highlight on the previous tick.
	TWeakObjectPtr<UWidget> LastHovered;
	TArray<FQIRNFocusMarker> FocusMarkers;
	// Seconds since the widget last came on screen.
	float Age = 0.0f;

protected:
	void NativeConstruct() override;
	void NativeTick(const FGeometry& MyGeometry, float InDeltaTime) override;
	// Lets go of the actions of the rows about to be rebuilt.
	void ClearRowActions() { RowActions.Reset(); }

private:
	// The actions of the permanent buttons.
	UPROPERTY(Transient)
	TArray<TObjectPtr<UQIRNUiAction>> Actions;
	// The actions of rows the owner rebuilds; emptied before each rebuild.
	UPROPERTY(Transient)
	TArray<TObjectPtr<UQIRNUiAction>> RowActions;
	void TickFade();
	void TickFocusMarkers();
	void TickFocusHighlight();

	// The fade of this showing has been brought to its end.
	bool bFadeFinished = false;
};
