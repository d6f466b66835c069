#pragma once

#include "CoreMinimal.h"
#include "Components/SlateWrapperTypes.h"
#include "Components/Visual.h"
#include "Layout/Clipping.h"
#include "Templates/Casts.h"
#include "UObject/Class.h"
#include "Widgets/SWidget.h"
#include "Widget.generated.h"

class UPanelSlot;
class UPanelWidget;

// A widget's render transform: a translation and a scale (uniform: its X), about the pivot.
struct FWidgetTransform
{
	FVector2D Translation = FVector2D::ZeroVector;
	FVector2D Scale = FVector2D(1.0, 1.0);
};

// A UI widget as an object: it owns the Slate widget that lays it out and paints it (made by the
// derived class's constructor) and sits in its parent panel through its slot.
UCLASS(Abstract)
class UWidget : public UVisual
{
	GENERATED_BODY()

public:
	UWidget(const FObjectInitializer& ObjectInitializer = FObjectInitializer::Get());

	// The slot that holds this widget in its parent panel; null at the top.
	UPROPERTY()
	TObjectPtr<UPanelSlot> Slot;

	TSharedRef<SWidget> TakeWidget() const { return MyWidget.ToSharedRef(); }
	TSharedPtr<SWidget> GetCachedWidget() const { return MyWidget; }

	virtual void SetVisibility(ESlateVisibility InVisibility);
	ESlateVisibility GetVisibility() const { return Visibility; }
	bool IsVisible() const { return Visibility != ESlateVisibility::Collapsed && Visibility != ESlateVisibility::Hidden; }
	void SetRenderOpacity(float InOpacity);
	float GetRenderOpacity() const;
	void SetRenderTranslation(const FVector2D& Translation);
	void SetRenderScale(const FVector2D& Scale);
	void SetRenderTransformPivot(const FVector2D& Pivot);
	const FWidgetTransform& GetRenderTransform() const { return RenderTransform; }
	void SetIsEnabled(bool bInIsEnabled);
	bool GetIsEnabled() const;
	void SetClipping(EWidgetClipping InClipping);
	EWidgetClipping GetClipping() const;

	bool HasKeyboardFocus() const;
	bool HasAnyUserFocus() const;
	bool HasFocusedDescendants() const;
	bool IsHovered() const;
	// Gives the widget (when it takes focus) user 0's keyboard focus.
	void SetKeyboardFocus();

	// Hands settings kept in public members to the Slate widget; runs before each paint.
	virtual void SynchronizeProperties() {}

	UPanelWidget* GetParent() const;
	// Leaves the parent panel.
	virtual void RemoveFromParent();

protected:
	TSharedPtr<SWidget> MyWidget;

private:
	ESlateVisibility Visibility = ESlateVisibility::Visible;
	FWidgetTransform RenderTransform;
};
