/*
 * Runs the passes common to widgets: SlatePrepass measures from the leaves up, then Paint goes
 * from the root down, applying transform, clipping, opacity and hit testing before it calls the
 * widget's OnPaint. Containers paint their children through PaintArrangedChildren, which calls
 * Paint again for each. Prepass must come first, since arranging reads the stored desired sizes.
 * Focus questions go to the application, and the search for focused descendants climbs the parent
 * links.
 */
#include "Widgets/SWidget.h"
#include "Application/SlateApplicationBase.h"
#include "Input/HittestGrid.h"

namespace
{
	FSlateRect Intersect(const FSlateRect& A, const FSlateRect& B)
	{
		// Rectangles that don't meet give Right below Left or Bottom below Top, which no point
		// passes in the hit test.
		return FSlateRect(FMath::Max(A.Left, B.Left), FMath::Max(A.Top, B.Top), FMath::Min(A.Right, B.Right), FMath::Min(A.Bottom, B.Bottom));
	}
}

void SWidget::SlatePrepass(float LayoutScaleMultiplier)
{
	if (Visibility == EVisibility::Collapsed)
	{
		DesiredSize = FVector2D::ZeroVector;
		return;
	}
	TArray<TSharedRef<SWidget>> Children;
	GetAllChildren(Children);
	// Children go first, as ComputeDesiredSize reads their sizes.
	for (const TSharedRef<SWidget>& Child : Children)
	{
		Child->SlatePrepass(LayoutScaleMultiplier);
	}
	DesiredSize = ComputeDesiredSize(LayoutScaleMultiplier);
}

FVector2D SWidget::GetDesiredSize() const
{
	// Checks again so that a widget collapsed since the last prepass takes no room at once.
	return Visibility == EVisibility::Collapsed ? FVector2D::ZeroVector : DesiredSize;
}

int32 SWidget::Paint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect, FSlateWindowElementList& OutDrawElements,
	int32 LayerId, const FWidgetStyle& InWidgetStyle, bool bParentEnabled) const
{
	if (!IsVisibilityPainted(Visibility))
	{
		return LayerId;
	}
	const bool bTransformed = RenderScale != 1.0f || RenderTranslation.X != 0.0 || RenderTranslation.Y != 0.0;
	const FGeometry Geometry = bTransformed ? AllottedGeometry.MakeRenderTransformed(RenderScale, RenderTranslation, RenderTransformPivot) : AllottedGeometry;
	PaintSpaceGeometry = Geometry;
	const FVector2D TopLeft = Geometry.GetAbsolutePosition();
	const FVector2D BottomRight = TopLeft + Geometry.GetAbsoluteSize();
	FSlateRect CullingRect = MyCullingRect;
	const bool bClip = Clipping == EWidgetClipping::ClipToBounds;
	if (bClip)
	{
		CullingRect = Intersect(MyCullingRect, FSlateRect(TopLeft, BottomRight));
		OutDrawElements.PushClip(FSlateClippingZone(TopLeft, FVector2D(BottomRight.X, TopLeft.Y), FVector2D(TopLeft.X, BottomRight.Y), BottomRight));
	}
	if (FHittestGrid* Grid = Args.GetHittestGrid())
	{
		const bool bHittable = Args.GetInheritedHittestability() && Visibility == EVisibility::Visible;
		// Added before OnPaint adds the children, so they come later and win the backward search.
		// Widgets that can't be hit are added too, as the focus list is drawn from the same
		// entries.
		Grid->AddWidget(ConstCastSharedRef<SWidget>(AsShared()), Geometry, CullingRect, bHittable);
	}
	FWidgetStyle Style = InWidgetStyle;
	Style.SetColorAndOpacityTint(InWidgetStyle.GetColorAndOpacityTint() * FLinearColor(1.0f, 1.0f, 1.0f, RenderOpacity));
	// HitTestInvisible shuts out the children as well; SelfHitTestInvisible affects only the
	// widget itself.
	const FPaintArgs ChildArgs = Args.WithInheritedHittestability(Visibility != EVisibility::HitTestInvisible);
	const int32 Result = OnPaint(ChildArgs, Geometry, CullingRect, OutDrawElements, LayerId, Style, bParentEnabled && bEnabled);
	if (bClip)
	{
		// Must match PushClip, or widgets painted later would be clipped as well.
		OutDrawElements.PopClip();
	}
	return Result;
}

int32 SWidget::PaintArrangedChildren(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
	FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle, bool bParentEnabled, bool bStack) const
{
	FArrangedChildren Arranged;
	ArrangeChildren(AllottedGeometry, Arranged);
	int32 MaxLayer = LayerId;
	int32 NextLayer = LayerId;
	for (const FArrangedWidget& Child : Arranged)
	{
		// With LayerId 5 and a first child that returns 7, a stacked second child starts at 8 and
		// an unstacked one at 5.
		const int32 Used = Child.Widget->Paint(Args, Child.Geometry, MyCullingRect, OutDrawElements, bStack ? NextLayer : LayerId, InWidgetStyle, bParentEnabled);
		MaxLayer = FMath::Max(MaxLayer, Used);
		NextLayer = MaxLayer + 1;
	}
	return MaxLayer;
}

void SWidget::AdoptChild(const TSharedRef<SWidget>& Child)
{
	// AsShared needs this widget to be owned by a shared pointer already, so this can't be called
	// from a constructor.
	Child->AssignParentWidget(AsShared());
}

bool SWidget::HasKeyboardFocus() const
{
	return FSlateApplicationBase::Get().HasUserFocus(this, 0);
}

bool SWidget::HasUserFocus(int32 UserIndex) const
{
	return FSlateApplicationBase::Get().HasUserFocus(this, UserIndex);
}

bool SWidget::HasAnyUserFocus() const
{
	return FSlateApplicationBase::Get().HasAnyUserFocus(this);
}

bool SWidget::HasFocusedDescendants() const
{
	for (int32 UserIndex = 0; UserIndex < FSlateApplicationBase::MaxUsers; ++UserIndex)
	{
		TSharedPtr<SWidget> Widget = FSlateApplicationBase::Get().GetUserFocusedWidget(UserIndex);
		// A bounded walk: a parent chain is never longer than this.
		for (int32 Depth = 0; Widget.IsValid() && Depth < 1000; ++Depth)
		{
			// Steps up before comparing, so a widget that holds focus itself doesn't count as its
			// own descendant.
			Widget = Widget->GetParentWidget();
			if (Widget.Get() == this)
			{
				return true;
			}
		}
	}
	return false;
}
