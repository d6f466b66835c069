#pragma once

#include "CoreMinimal.h"
#include "Components/ContentWidget.h"
#include "Styling/SlateTypes.h"
#include "UObject/ScriptDelegates.h"
#include "Widgets/Input/SButton.h"
#include "Button.generated.h"

DECLARE_DYNAMIC_MULTICAST_DELEGATE(FOnButtonClickedEvent);

// A pressable widget with one child, in a button style; OnClicked runs on each click. The
// background colour multiplies the style's brushes.
UCLASS()
class UButton : public UContentWidget
{
	GENERATED_BODY()

public:
	UButton(const FObjectInitializer& ObjectInitializer = FObjectInitializer::Get());

	void SetStyle(const FButtonStyle& InStyle);
	const FButtonStyle& GetStyle() const { return WidgetStyle; }
	void SetBackgroundColor(const FLinearColor& InColor);
	const FLinearColor& GetBackgroundColor() const { return BackgroundColor; }
	bool IsPressed() const;

	FOnButtonClickedEvent OnClicked;

protected:
	UClass* GetSlotClass() const override;
	void OnSlotAdded(UPanelSlot* InSlot) override;
	void OnSlotRemoved(UPanelSlot* InSlot) override;

private:
	SButton& Slate() const { return static_cast<SButton&>(*MyWidget); }

	FButtonStyle WidgetStyle;
	FLinearColor BackgroundColor = FLinearColor::White;
};
