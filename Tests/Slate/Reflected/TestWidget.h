#pragma once

#include "CoreMinimal.h"
#include "Blueprint/UserWidget.h"
#include "TestWidget.generated.h"

// A widget that records what the viewport does with it and paints one box.
UCLASS()
class UTestWidget : public UUserWidget
{
	GENERATED_BODY()

public:
	UTestWidget(const FObjectInitializer& ObjectInitializer = FObjectInitializer::Get());

	// Calls in order: "Construct", "Destruct", "Tick", "Paint <layer>", "Down <x>,<y>", "Move <x>,<y>".
	mutable TArray<FString> Calls;
	bool bHandlesMouse = false;

protected:
	void NativeConstruct() override;
	void NativeDestruct() override;
	void NativeTick(const FGeometry& MyGeometry, float InDeltaTime) override;
	int32 NativePaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect, FSlateWindowElementList& OutDrawElements,
		int32 LayerId, const FWidgetStyle& InWidgetStyle, bool bParentEnabled) const override;
	FReply NativeOnMouseButtonDown(const FGeometry& InGeometry, const FPointerEvent& InMouseEvent) override;
	FReply NativeOnMouseMove(const FGeometry& InGeometry, const FPointerEvent& InMouseEvent) override;

private:
	FSlateBrush Brush;
};
