#include "Widgets/Layout/SWidgetSwitcher.h"

void SWidgetSwitcher::AddSlot(const TSharedRef<SWidget>& Widget)
{
	Children.Add(Widget);
	AdoptChild(Widget);
}

void SWidgetSwitcher::RemoveSlot(const TSharedRef<SWidget>& Widget)
{
	Children.RemoveAll([&Widget](const TSharedRef<SWidget>& Child) { return Child == Widget; });
}

const SWidget* SWidgetSwitcher::GetActive() const
{
	return Children.IsValidIndex(ActiveIndex) && Children[ActiveIndex]->GetVisibility() != EVisibility::Collapsed ? &*Children[ActiveIndex] : nullptr;
}

void SWidgetSwitcher::GetAllChildren(TArray<TSharedRef<SWidget>>& OutChildren) const
{
	if (Children.IsValidIndex(ActiveIndex))
	{
		OutChildren.Add(Children[ActiveIndex]);
	}
}

FVector2D SWidgetSwitcher::ComputeDesiredSize(float) const
{
	const SWidget* Active = GetActive();
	return Active ? Active->GetDesiredSize() : FVector2D::ZeroVector;
}

void SWidgetSwitcher::ArrangeChildren(const FGeometry& AllottedGeometry, FArrangedChildren& ArrangedChildren) const
{
	if (GetActive())
	{
		ArrangedChildren.Add(FArrangedWidget{Children[ActiveIndex], AllottedGeometry.MakeChild(FVector2D::ZeroVector, AllottedGeometry.GetLocalSize())});
	}
}

int32 SWidgetSwitcher::OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
	FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle, bool bParentEnabled) const
{
	return PaintArrangedChildren(Args, AllottedGeometry, MyCullingRect, OutDrawElements, LayerId, InWidgetStyle, bParentEnabled, true);
}
