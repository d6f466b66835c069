/*
 * Writes one line to Calls for each callback the viewport makes, so a test can compare the order,
 * sizes, layers and mouse positions as plain text.
 */
#include "TestWidget.h"

UTestWidget::UTestWidget(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer)
{
	// Hit over the whole viewport.
	SetVisibility(ESlateVisibility::Visible);
}

void UTestWidget::NativeConstruct()
{
	Calls.Add(TEXT("Construct"));
}

void UTestWidget::NativeDestruct()
{
	Calls.Add(TEXT("Destruct"));
}

void UTestWidget::NativeTick(const FGeometry& MyGeometry, float InDeltaTime)
{
	Calls.Add(FString::Printf(TEXT("Tick %.0fx%.0f"), MyGeometry.GetLocalSize().X, MyGeometry.GetLocalSize().Y));
}

int32 UTestWidget::NativePaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
	FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle, bool bParentEnabled) const
{
	// Calls is mutable because painting is const.
	Calls.Add(FString::Printf(TEXT("Paint %d"), LayerId));
	// The box skips two layers, and its layer is returned as the highest one used. Given 0 it
	// paints on 2, and the next widget can start at 3.
	FSlateDrawElement::MakeBox(OutDrawElements, LayerId + 2, AllottedGeometry.ToPaintGeometry(), &Brush);
	return LayerId + 2;
}

FReply UTestWidget::NativeOnMouseButtonDown(const FGeometry& InGeometry, const FPointerEvent& InMouseEvent)
{
	// Logged in local coordinates and before the reply is chosen, so a press the widget does not
	// handle still leaves its entry.
	const FVector2D Local = InGeometry.AbsoluteToLocal(InMouseEvent.GetScreenSpacePosition());
	Calls.Add(FString::Printf(TEXT("Down %.0f,%.0f"), Local.X, Local.Y));
	return bHandlesMouse ? FReply::Handled() : FReply::Unhandled();
}

FReply UTestWidget::NativeOnMouseMove(const FGeometry& InGeometry, const FPointerEvent& InMouseEvent)
{
	const FVector2D Local = InGeometry.AbsoluteToLocal(InMouseEvent.GetScreenSpacePosition());
	Calls.Add(FString::Printf(TEXT("Move %.0f,%.0f"), Local.X, Local.Y));
	return bHandlesMouse ? FReply::Handled() : FReply::Unhandled();
}
