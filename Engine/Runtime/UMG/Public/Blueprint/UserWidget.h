#pragma once

#include "CoreMinimal.h"
#include "Blueprint/WidgetTree.h"
#include "Components/SlateWrapperTypes.h"
#include "Components/Widget.h"
#include "Input/Events.h"
#include "Input/Reply.h"
#include "Layout/Geometry.h"
#include "Layout/SlateRect.h"
#include "Rendering/DrawElements.h"
#include "Styling/WidgetStyle.h"
#include "Types/PaintArgs.h"
#include "Templates/Casts.h"
#include "UObject/Class.h"
#include "UserWidget.generated.h"

class APlayerController;
class SObjectWidget;
class UWorld;

// A widget made in code for a player, with its own widget tree. Created, it is initialised once
// (NativeOnInitialized builds the tree). Added to the viewport it is constructed, then ticked and
// painted every frame while visible and given the input that reaches it; removed, it is
// destructed. By default it is not hit itself, only its children are.
UCLASS(Abstract)
class UUserWidget : public UWidget
{
	GENERATED_BODY()

public:
	UUserWidget(const FObjectInitializer& ObjectInitializer = FObjectInitializer::Get());

	UPROPERTY()
	TObjectPtr<UWidgetTree> WidgetTree;

	// Makes the widget tree and runs NativeOnInitialized, once; false when already done.
	bool Initialize();

	void AddToViewport(int32 ZOrder = 0);
	// Leaves the viewport (or the parent panel).
	void RemoveFromParent() override;
	bool IsInViewport() const;
	// Whether the user widget itself takes keyboard focus.
	void SetIsFocusable(bool bInIsFocusable);

	APlayerController* GetOwningPlayer() const;
	void SetOwningPlayer(APlayerController* InOwningPlayer);
	UWorld* GetWorld() const override;

	// What the viewport calls each frame and for the input.
	void Construct();
	void Destruct();
	void Tick(const FGeometry& MyGeometry, float InDeltaTime) { NativeTick(MyGeometry, InDeltaTime); }
	// Puts the tree's root into the widget and brings every widget's settings up to date.
	void PrepareForPaint();
	FReply OnMouseButtonDown(const FGeometry& InGeometry, const FPointerEvent& InMouseEvent) { return NativeOnMouseButtonDown(InGeometry, InMouseEvent); }
	FReply OnMouseMove(const FGeometry& InGeometry, const FPointerEvent& InMouseEvent) { return NativeOnMouseMove(InGeometry, InMouseEvent); }
	FReply OnKeyDown(const FGeometry& InGeometry, const FKeyEvent& InKeyEvent) { return NativeOnKeyDown(InGeometry, InKeyEvent); }
	FReply OnKeyUp(const FGeometry& InGeometry, const FKeyEvent& InKeyEvent) { return NativeOnKeyUp(InGeometry, InKeyEvent); }
	int32 Paint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect, FSlateWindowElementList& OutDrawElements,
		int32 LayerId, const FWidgetStyle& InWidgetStyle, bool bParentEnabled) const
	{
		return NativePaint(Args, AllottedGeometry, MyCullingRect, OutDrawElements, LayerId, InWidgetStyle, bParentEnabled);
	}

protected:
	virtual void NativeOnInitialized() {}
	virtual void NativeConstruct() {}
	virtual void NativeDestruct() {}
	virtual void NativeTick(const FGeometry& MyGeometry, float InDeltaTime) {}
	// The highest layer used; the base paints the widget tree.
	virtual int32 NativePaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
		FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle, bool bParentEnabled) const;
	virtual FReply NativeOnMouseButtonDown(const FGeometry& InGeometry, const FPointerEvent& InMouseEvent) { return FReply::Unhandled(); }
	virtual FReply NativeOnMouseMove(const FGeometry& InGeometry, const FPointerEvent& InMouseEvent) { return FReply::Unhandled(); }
	// Keys that a focused widget below did not handle, or sent to this widget itself.
	virtual FReply NativeOnKeyDown(const FGeometry& InGeometry, const FKeyEvent& InKeyEvent) { return FReply::Unhandled(); }
	virtual FReply NativeOnKeyUp(const FGeometry& InGeometry, const FKeyEvent& InKeyEvent) { return FReply::Unhandled(); }

private:
	SObjectWidget& ObjectWidget() const;

	TWeakObjectPtr<APlayerController> OwningPlayer;
	bool bInitialized = false;
	bool bConstructed = false;
};

// A widget of the class (a subclass of T) for the player, initialised; null without a player or
// class.
UUserWidget* CreateWidgetOfClass(UClass* UserWidgetClass, APlayerController* OwningPlayer);

template <typename WidgetT = UUserWidget>
WidgetT* CreateWidget(APlayerController* OwningPlayer, UClass* UserWidgetClass = WidgetT::StaticClass())
{
	if (!UserWidgetClass || !UserWidgetClass->IsChildOf(WidgetT::StaticClass()))
	{
		return nullptr;
	}
	return Cast<WidgetT>(CreateWidgetOfClass(UserWidgetClass, OwningPlayer));
}
