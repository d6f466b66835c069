#pragma once

#include "Widgets/SNullWidget.h"

// Several children of which only the active one is laid out, painted and found by focus and
// the mouse; it fills the switcher.
class SWidgetSwitcher : public SWidget
{
public:
	void AddChild(const TSharedRef<SWidget>& Child);
	void RemoveChild(const TSharedRef<SWidget>& Child);
	// An index outside the children shows none.
	void SetActiveWidgetIndex(int32 Index) { ActiveIndex = Index; }
	int32 GetActiveWidgetIndex() const { return ActiveIndex; }

	void ArrangeChildren(const FGeometry& AllottedGeometry, FArrangedChildren& ArrangedChildren) const override;
	void GetAllChildren(TArray<TSharedRef<SWidget>>& OutChildren) const override;

protected:
	FVector2D ComputeDesiredSize(float LayoutScaleMultiplier) const override;
	int32 OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect, FSlateWindowElementList& OutDrawElements,
		int32 LayerId, const FWidgetStyle& InWidgetStyle, bool bParentEnabled) const override;

private:
	const TSharedRef<SWidget>* Active() const { return Children.IsValidIndex(ActiveIndex) ? &Children[ActiveIndex] : nullptr; }

	TArray<TSharedRef<SWidget>> Children;
	int32 ActiveIndex = 0;
};
