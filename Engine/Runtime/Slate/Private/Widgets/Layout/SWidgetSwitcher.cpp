/*
 * Holds several children but measures, arranges and reports only the active one. Active gives null
 * when there is no such child, and each method that uses it then yields nothing or a zero size.
 */
#include "Widgets/Layout/SWidgetSwitcher.h"

void SWidgetSwitcher::AddChild(const TSharedRef<SWidget>& Child)
{
	Children.Add(Child);
	AdoptChild(Child);
}

void SWidgetSwitcher::RemoveChild(const TSharedRef<SWidget>& Child)
{
	Children.Remove(Child);
}

void SWidgetSwitcher::GetAllChildren(TArray<TSharedRef<SWidget>>& OutChildren) const
{
	// Code that walks the children through this call doesn't meet the inactive ones.
	if (const TSharedRef<SWidget>* Child = Active())
	{
		OutChildren.Add(*Child);
	}
}

FVector2D SWidgetSwitcher::ComputeDesiredSize(float) const
{
	const TSharedRef<SWidget>* Child = Active();
	// The size follows the active child alone, so switching can change the layout around it.
	return Child ? (*Child)->GetDesiredSize() : FVector2D::ZeroVector;
}

void SWidgetSwitcher::ArrangeChildren(const FGeometry& AllottedGeometry, FArrangedChildren& ArrangedChildren) const
{
	const TSharedRef<SWidget>* Child = Active();
	if (Child && (*Child)->GetVisibility() != EVisibility::Collapsed)
	{
		// The child gets the whole area, whatever size it asked for.
		ArrangedChildren.Add(FArrangedWidget{*Child, AllottedGeometry.MakeChild(FVector2D::ZeroVector, AllottedGeometry.GetLocalSize())});
	}
}

int32 SWidgetSwitcher::OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
	FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle, bool bParentEnabled) const
{
	return PaintArrangedChildren(Args, AllottedGeometry, MyCullingRect, OutDrawElements, LayerId, InWidgetStyle, bParentEnabled, false);
}
