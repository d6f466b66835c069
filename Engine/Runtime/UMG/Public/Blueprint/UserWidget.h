#pragma once

#include "CoreMinimal.h"
#include "Components/SlateWrapperTypes.h"
#include "Input/Events.h"
#include "Input/Reply.h"
#include "Layout/Geometry.h"
#include "Layout/SlateRect.h"
#include "Rendering/DrawElements.h"
#include "Styling/WidgetStyle.h"
#include "Types/PaintArgs.h"
#include "Templates/Casts.h"
#include "UObject/Class.h"
#include "UObject/Object.h"
#include "UserWidget.generated.h"

class APlayerController;
class UWorld;

// A widget made in code for a player. Added to the viewport it is constructed, then ticked and
// painted every frame and given the mouse while visible; removed, it is destructed.
UCLASS(Abstract)
class UUserWidget : public UObject
{
	GENERATED_BODY()

public:
	UUserWidget(const FObjectInitializer& ObjectInitializer = FObjectInitializer::Get());

	void AddToViewport(int32 ZOrder = 0);
	void RemoveFromParent();
	bool IsInViewport() const;

	void SetVisibility(ESlateVisibility InVisibility) { Visibility = InVisibility; }
	ESlateVisibility GetVisibility() const { return Visibility; }

	APlayerController* GetOwningPlayer() const;
	void SetOwningPlayer(APlayerController* InOwningPlayer);
	UWorld* GetWorld() const override;

	// What the viewport calls each frame and for the mouse.
	void Construct();
	void Destruct();
	void Tick(const FGeometry& MyGeometry, float InDeltaTime) { NativeTick(MyGeometry, InDeltaTime); }
	int32 Paint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect, FSlateWindowElementList& OutDrawElements,
		int32 LayerId, const FWidgetStyle& InWidgetStyle, bool bParentEnabled) const
	{
		return NativePaint(Args, AllottedGeometry, MyCullingRect, OutDrawElements, LayerId, InWidgetStyle, bParentEnabled);
	}
	FReply OnMouseButtonDown(const FGeometry& InGeometry, const FPointerEvent& InMouseEvent) { return NativeOnMouseButtonDown(InGeometry, InMouseEvent); }
	FReply OnMouseMove(const FGeometry& InGeometry, const FPointerEvent& InMouseEvent) { return NativeOnMouseMove(InGeometry, InMouseEvent); }

protected:
	virtual void NativeConstruct() {}
	virtual void NativeDestruct() {}
	virtual void NativeTick(const FGeometry& MyGeometry, float InDeltaTime) {}
	// The highest layer used; the base draws nothing and answers LayerId.
	virtual int32 NativePaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
		FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle, bool bParentEnabled) const
	{
		return LayerId;
	}
	virtual FReply NativeOnMouseButtonDown(const FGeometry& InGeometry, const FPointerEvent& InMouseEvent) { return FReply::Unhandled(); }
	virtual FReply NativeOnMouseMove(const FGeometry& InGeometry, const FPointerEvent& InMouseEvent) { return FReply::Unhandled(); }

private:
	TWeakObjectPtr<APlayerController> OwningPlayer;
	ESlateVisibility Visibility = ESlateVisibility::Visible;
	bool bConstructed = false;
};

// A widget of the class (a subclass of T) for the player; null without a player or class.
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
