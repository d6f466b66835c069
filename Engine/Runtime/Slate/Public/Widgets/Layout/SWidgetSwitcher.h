#pragma once

#include "Widgets/SNullWidget.h"

// Children of which only the active one is arranged, painted and reachable (by focus and by the
// mouse); it fills the whole area. An index out of range shows none.
class SWidgetSwitcher : public SWidget
{
public:
	void AddSlot(const TSharedRef<SWidget>& Widget);
	void RemoveSlot(const TSharedRef<SWidget>& Widget);
	void SetActiveWidgetIndex(int32 Index) { ActiveIndex = Index; }
	int32 GetActiveWidgetIndex() const { return ActiveIndex; }

	void ArrangeChildren(const FGeometry& AllottedGeometry, FArrangedChildren& ArrangedChildren) const override;
	void GetAllChildren(TArray<TSharedRef<SWidget>>& OutChildren) const override;

protected:
	FVector2D ComputeDesiredSize(float LayoutScaleMultiplier) const override;
	int32 OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect, FSlateWindowElementList& OutDrawElements,
		int32 LayerId, const FWidgetStyle& InWidgetStyle, bool bParentEnabled) const override;

private:
	const SWidget* GetActive() const;

	TArray<TSharedRef<SWidget>> Children;
	int32 ActiveIndex = 0;
};
