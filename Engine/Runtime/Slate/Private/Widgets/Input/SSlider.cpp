/*
 * Keeps a value within a range and lets keys or a left click change it. User input goes through
 * CommitValue, which clamps, stores and notifies; the setters clamp and store without notifying.
 * Painting and clicking use the same travel, the width less one handle, so the handle lands where
 * the click was.
 */
#include "Widgets/Input/SSlider.h"

#include "InputCoreTypes.h"

namespace
{
	const FVector2D HandleSize(12.0, 20.0);
	const double BarThickness = 4.0;
}

SSlider::SSlider()
{
	// The bar and the handle share this brush and differ only in size and tint.
	Brush.DrawAs = ESlateBrushDrawType::Image;
}

void SSlider::SetValue(float InValue)
{
	// Doesn't call OnValueChanged, so code that mirrors a value into the slider gets no echo.
	Value = FMath::Clamp(InValue, MinValue, MaxValue);
}

void SSlider::SetMinAndMaxValues(float InMin, float InMax)
{
	MinValue = InMin;
	// A maximum below the minimum is raised to it: 10 and 5 give the range 10 to 10.
	MaxValue = FMath::Max(InMin, InMax);
	Value = FMath::Clamp(Value, MinValue, MaxValue);
}

float SSlider::GetNormalizedValue() const
{
	// An empty range would divide by zero, so it reports 0 and the handle sits at the left.
	return MaxValue > MinValue ? (Value - MinValue) / (MaxValue - MinValue) : 0.0f;
}

void SSlider::CommitValue(float NewValue)
{
	const float Clamped = FMath::Clamp(NewValue, MinValue, MaxValue);
	// No notice when nothing changes, as when stepping right at the maximum; the key still counts
	// as handled.
	if (Clamped == Value)
	{
		return;
	}
	// Stored before the delegate runs, so a listener that reads the slider sees the new value.
	Value = Clamped;
	OnValueChanged.ExecuteIfBound(Value);
}

FReply SSlider::OnKeyDown(const FGeometry&, const FKeyEvent& InKeyEvent)
{
	const FKey Key = InKeyEvent.GetKey();
	if (Key == EKeys::Left || Key == EKeys::Gamepad_DPad_Left || Key == EKeys::Gamepad_LeftStick_Left)
	{
		CommitValue(Value - StepSize);
		return FReply::Handled();
	}
	if (Key == EKeys::Right || Key == EKeys::Gamepad_DPad_Right || Key == EKeys::Gamepad_LeftStick_Right)
	{
		CommitValue(Value + StepSize);
		return FReply::Handled();
	}
	return FReply::Unhandled();
}

FReply SSlider::OnMouseButtonDown(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent)
{
	if (MouseEvent.GetEffectingButton() != EKeys::LeftMouseButton)
	{
		return FReply::Unhandled();
	}
	const double Width = MyGeometry.GetLocalSize().X - HandleSize.X;
	// Half a handle is taken off so that the handle's centre meets the pointer. At a width of 112
	// the travel is 100, and a click at 56 gives (56 - 6) / 100 = 0.5.
	const double Local = MyGeometry.AbsoluteToLocal(MouseEvent.GetScreenSpacePosition()).X - HandleSize.X * 0.5;
	// A slider no wider than its handle has no travel, and a click then picks the minimum.
	const float Fraction = Width > 0.0 ? static_cast<float>(FMath::Clamp(Local / Width, 0.0, 1.0)) : 0.0f;
	CommitValue(MinValue + Fraction * (MaxValue - MinValue));
	return FReply::Handled();
}

FVector2D SSlider::ComputeDesiredSize(float) const
{
	// Twice the handle's width leaves one handle's width of travel.
	return FVector2D(HandleSize.X * 2.0, HandleSize.Y);
}

int32 SSlider::OnPaint(const FPaintArgs&, const FGeometry& AllottedGeometry, const FSlateRect&, FSlateWindowElementList& OutDrawElements,
	int32 LayerId, const FWidgetStyle& InWidgetStyle, bool) const
{
	const FVector2D Size = AllottedGeometry.GetLocalSize();
	const FLinearColor Tint = InWidgetStyle.GetColorAndOpacityTint();
	const double Travel = FMath::Max(0.0, Size.X - HandleSize.X);
	FSlateDrawElement::MakeBox(OutDrawElements, LayerId,
		AllottedGeometry.ToPaintGeometry(FVector2D(Size.X, BarThickness), FSlateLayoutTransform(FVector2D(0.0, (Size.Y - BarThickness) * 0.5))), &Brush,
		ESlateDrawEffect::None, BarColor * Tint);
	FSlateDrawElement::MakeBox(OutDrawElements, LayerId + 1,
		AllottedGeometry.ToPaintGeometry(HandleSize, FSlateLayoutTransform(FVector2D(Travel * GetNormalizedValue(), (Size.Y - HandleSize.Y) * 0.5))),
		&Brush, ESlateDrawEffect::None, HandleColor * Tint);
	return LayerId + 1;
}
