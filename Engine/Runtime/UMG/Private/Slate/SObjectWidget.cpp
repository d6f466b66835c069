/*
 * Connects Slate to a user widget: painting, keys, mouse presses and mouse moves arrive here and
 * go to the object in WidgetObject, which is looked up anew on each call. When the lookup gives
 * null, painting falls back to the content and input is reported unhandled.
 */
#include "Slate/SObjectWidget.h"
#include "Blueprint/UserWidget.h"

int32 SObjectWidget::OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
	FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle, bool bParentEnabled) const
{
	if (const UUserWidget* Widget = WidgetObject.Get())
	{
		// Paint calls the virtual NativePaint, so a subclass can draw its own elements; the
		// highest layer it used is returned to Slate.
		return Widget->Paint(Args, AllottedGeometry, MyCullingRect, OutDrawElements, LayerId, InWidgetStyle, bParentEnabled);
	}
	return PaintContent(Args, AllottedGeometry, MyCullingRect, OutDrawElements, LayerId, InWidgetStyle, bParentEnabled);
}

FReply SObjectWidget::OnKeyDown(const FGeometry& MyGeometry, const FKeyEvent& InKeyEvent)
{
	UUserWidget* Widget = WidgetObject.Get();
	// Ends in the virtual NativeOnKeyDown, which answers Unhandled unless a subclass overrides it;
	// the other input handlers follow the same path.
	return Widget ? Widget->OnKeyDown(MyGeometry, InKeyEvent) : FReply::Unhandled();
}

FReply SObjectWidget::OnKeyUp(const FGeometry& MyGeometry, const FKeyEvent& InKeyEvent)
{
	UUserWidget* Widget = WidgetObject.Get();
	return Widget ? Widget->OnKeyUp(MyGeometry, InKeyEvent) : FReply::Unhandled();
}

FReply SObjectWidget::OnMouseButtonDown(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent)
{
	UUserWidget* Widget = WidgetObject.Get();
	return Widget ? Widget->OnMouseButtonDown(MyGeometry, MouseEvent) : FReply::Unhandled();
}

FReply SObjectWidget::OnMouseMove(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent)
{
	UUserWidget* Widget = WidgetObject.Get();
	return Widget ? Widget->OnMouseMove(MyGeometry, MouseEvent) : FReply::Unhandled();
}
