#pragma once

#include "CoreMinimal.h"
#include "Input/Events.h"
#include "Input/Reply.h"
#include "Layout/Clipping.h"
#include "Layout/Geometry.h"
#include "Layout/SlateRect.h"
#include "Layout/Visibility.h"
#include "Rendering/DrawElements.h"
#include "Styling/WidgetStyle.h"
#include "Types/PaintArgs.h"
#include "Types/SlateEnums.h"

class SWidget;

// A child placed by its parent: the widget and its geometry.
struct FArrangedWidget
{
	TSharedRef<SWidget> Widget;
	FGeometry Geometry;
};
using FArrangedChildren = TArray<FArrangedWidget>;

// The base of every Slate widget. Each frame a prepass caches desired sizes from the leaves up;
// then the widget is painted into the space its parent gave it, with its render transform (a
// uniform scale about the pivot and a translation that move paint and hits, not layout) and its
// opacity multiplied into everything below it. Painting records the widget in the frame's hit-test
// grid so that the mouse and focus navigation find it.
class SWidget : public TSharedFromThis<SWidget>
{
public:
	SWidget() = default;
	virtual ~SWidget() = default;
	SWidget(const SWidget&) = delete;
	SWidget& operator=(const SWidget&) = delete;

	// Caches the desired size of the widget and everything below it.
	void SlatePrepass(float LayoutScaleMultiplier = 1.0f);
	// The cached desired size; zero while collapsed.
	FVector2D GetDesiredSize() const;

	int32 Paint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect, FSlateWindowElementList& OutDrawElements,
		int32 LayerId, const FWidgetStyle& InWidgetStyle, bool bParentEnabled) const;
	// The children with the geometry this widget gives them inside AllottedGeometry.
	virtual void ArrangeChildren(const FGeometry& AllottedGeometry, FArrangedChildren& ArrangedChildren) const {}
	virtual void GetAllChildren(TArray<TSharedRef<SWidget>>& OutChildren) const {}

	void SetVisibility(EVisibility InVisibility) { Visibility = InVisibility; }
	EVisibility GetVisibility() const { return Visibility; }
	void SetRenderOpacity(float InOpacity) { RenderOpacity = InOpacity; }
	float GetRenderOpacity() const { return RenderOpacity; }
	void SetRenderTransform(const FVector2D& InTranslation, float InScale)
	{
		RenderTranslation = InTranslation;
		RenderScale = InScale;
	}
	const FVector2D& GetRenderTranslation() const { return RenderTranslation; }
	float GetRenderScale() const { return RenderScale; }
	void SetRenderTransformPivot(const FVector2D& InPivot) { RenderTransformPivot = InPivot; }
	void SetEnabled(bool bInEnabled) { bEnabled = bInEnabled; }
	bool IsEnabled() const { return bEnabled; }
	void SetClipping(EWidgetClipping InClipping) { Clipping = InClipping; }
	EWidgetClipping GetClipping() const { return Clipping; }

	// The geometry of the last paint (render transform applied).
	const FGeometry& GetPaintSpaceGeometry() const { return PaintSpaceGeometry; }

	TSharedPtr<SWidget> GetParentWidget() const { return ParentWidget.Pin(); }
	void AssignParentWidget(const TSharedPtr<SWidget>& InParent) { ParentWidget = InParent; }

	// Focus of the UI application's users; keyboard focus is user 0's.
	virtual bool SupportsKeyboardFocus() const { return false; }
	bool HasKeyboardFocus() const;
	bool HasUserFocus(int32 UserIndex) const;
	bool HasAnyUserFocus() const;
	// Whether a user's focus is on a widget below this one.
	bool HasFocusedDescendants() const;
	bool IsHovered() const { return bIsHovered; }

	virtual FReply OnKeyDown(const FGeometry& MyGeometry, const FKeyEvent& InKeyEvent) { return FReply::Unhandled(); }
	virtual FReply OnKeyUp(const FGeometry& MyGeometry, const FKeyEvent& InKeyEvent) { return FReply::Unhandled(); }
	virtual FReply OnAnalogValueChanged(const FGeometry& MyGeometry, const FAnalogInputEvent& InAnalogInputEvent) { return FReply::Unhandled(); }
	virtual FReply OnMouseButtonDown(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) { return FReply::Unhandled(); }
	virtual FReply OnMouseButtonUp(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) { return FReply::Unhandled(); }
	virtual FReply OnMouseMove(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) { return FReply::Unhandled(); }
	// Overrides call the base first: it keeps the hover state.
	virtual void OnMouseEnter(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) { bIsHovered = true; }
	virtual void OnMouseLeave(const FPointerEvent& MouseEvent) { bIsHovered = false; }
	virtual void OnFocusReceived(EFocusCause Cause) {}
	virtual void OnFocusLost(EFocusCause Cause) {}

protected:
	virtual FVector2D ComputeDesiredSize(float LayoutScaleMultiplier) const = 0;
	virtual int32 OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
		FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle, bool bParentEnabled) const = 0;

	// Paints the arranged children; with bStack each child above the one before, else all from
	// LayerId. Answers the highest layer used.
	int32 PaintArrangedChildren(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
		FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle, bool bParentEnabled, bool bStack) const;
	// Makes this widget the parent of Child.
	void AdoptChild(const TSharedRef<SWidget>& Child);

private:
	TWeakPtr<SWidget> ParentWidget;
	EVisibility Visibility = EVisibility::Visible;
	float RenderOpacity = 1.0f;
	FVector2D RenderTranslation = FVector2D::ZeroVector;
	float RenderScale = 1.0f;
	FVector2D RenderTransformPivot = FVector2D(0.5, 0.5);
	bool bEnabled = true;
	bool bIsHovered = false;
	EWidgetClipping Clipping = EWidgetClipping::Inherit;
	FVector2D DesiredSize = FVector2D::ZeroVector;
	mutable FGeometry PaintSpaceGeometry;
};

// Widget code uses the declarative syntax: SNew(SImage).Image(&Brush), SNew(SBox)[Child],
// SNew(SOverlay) + SOverlay::Slot().HAlign(HAlign_Left)[Child].
template <typename WidgetType>
struct TSlateDecl
{
	TSlateDecl() = default;
	explicit TSlateDecl(TSharedPtr<WidgetType>& InExpose) : Expose(&InExpose) {}

	TSharedRef<WidgetType> operator<<=(const typename WidgetType::FArguments& InArgs) const
	{
		TSharedRef<WidgetType> Widget = MakeShared<WidgetType>();
		Widget->Construct(InArgs);
		if (Expose)
		{
			*Expose = Widget;
		}
		return Widget;
	}

	TSharedPtr<WidgetType>* Expose = nullptr;
};

#define SNew(WidgetType) TSlateDecl<WidgetType>() <<= WidgetType::FArguments()
#define SAssignNew(ExposeAs, WidgetType) TSlateDecl<WidgetType>(ExposeAs) <<= WidgetType::FArguments()
