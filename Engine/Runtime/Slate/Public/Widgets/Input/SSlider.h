#pragma once

#include "Delegates/Delegate.h"
#include "Styling/SlateBrush.h"
#include "Widgets/SWidget.h"

DECLARE_DELEGATE_OneParam(FOnFloatValueChanged, float);

// A horizontal bar with a handle for a value between a minimum and a maximum. It takes focus; the
// left and right keys, the D-pad and the left stick move the value by the step size, a press of the
// left mouse button puts it where the bar was pressed. Each change is reported.
class SSlider : public SWidget
{
public:
	SSlider();

	void SetValue(float InValue);
	float GetValue() const { return Value; }
	void SetMinAndMaxValues(float InMin, float InMax);
	float GetMinValue() const { return MinValue; }
	float GetMaxValue() const { return MaxValue; }
	void SetStepSize(float InStepSize) { StepSize = InStepSize; }
	float GetStepSize() const { return StepSize; }
	void SetSliderBarColor(const FLinearColor& InColor) { BarColor = InColor; }
	void SetSliderHandleColor(const FLinearColor& InColor) { HandleColor = InColor; }
	const FLinearColor& GetSliderBarColor() const { return BarColor; }
	const FLinearColor& GetSliderHandleColor() const { return HandleColor; }
	void SetOnValueChanged(const FOnFloatValueChanged& InOnValueChanged) { OnValueChanged = InOnValueChanged; }

	bool SupportsKeyboardFocus() const override { return true; }
	FReply OnKeyDown(const FGeometry& MyGeometry, const FKeyEvent& InKeyEvent) override;
	FReply OnMouseButtonDown(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override;

protected:
	FVector2D ComputeDesiredSize(float LayoutScaleMultiplier) const override;
	int32 OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect, FSlateWindowElementList& OutDrawElements,
		int32 LayerId, const FWidgetStyle& InWidgetStyle, bool bParentEnabled) const override;

private:
	// Changes the value (kept in range) and reports it.
	void CommitValue(float NewValue);
	// Where the value stands between the minimum and the maximum, 0..1.
	float GetNormalizedValue() const;

	float Value = 0.0f;
	float MinValue = 0.0f;
	float MaxValue = 1.0f;
	float StepSize = 0.01f;
	FLinearColor BarColor = FLinearColor::White;
	FLinearColor HandleColor = FLinearColor::White;
	FSlateBrush Brush;
	FOnFloatValueChanged OnValueChanged;
};
