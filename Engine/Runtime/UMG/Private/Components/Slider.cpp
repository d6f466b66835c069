/*
 * Wraps a Slate slider and rebroadcasts its value changes through OnValueChanged. The getters and
 * setters go straight to the Slate widget, so value, range, step and colors have no second copy
 * here to keep in step.
 */
#include "Components/Slider.h"

USlider::USlider(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer)
{
	TSharedRef<SSlider> Slider = MakeShared<SSlider>();
	// The weak lambda is skipped once this object is gone, which is what makes capturing this
	// acceptable.
	Slider->SetOnValueChanged(FOnFloatValueChanged::CreateWeakLambda(this, [this](float NewValue) { OnValueChanged.Broadcast(NewValue); }));
	MyWidget = Slider;
}

float USlider::GetValue() const { return Slate().GetValue(); }
void USlider::SetValue(float InValue) { Slate().SetValue(InValue); }
float USlider::GetMinValue() const { return Slate().GetMinValue(); }
float USlider::GetMaxValue() const { return Slate().GetMaxValue(); }
// Slate takes both limits together, so the other one is read back and passed along. With a range
// of 0 to 1, SetMaxValue(10) sends 0 and 10.
void USlider::SetMinValue(float InValue) { Slate().SetMinAndMaxValues(InValue, Slate().GetMaxValue()); }
void USlider::SetMaxValue(float InValue) { Slate().SetMinAndMaxValues(Slate().GetMinValue(), InValue); }
float USlider::GetStepSize() const { return Slate().GetStepSize(); }
void USlider::SetStepSize(float InValue) { Slate().SetStepSize(InValue); }
void USlider::SetSliderBarColor(const FLinearColor& InValue) { Slate().SetSliderBarColor(InValue); }
void USlider::SetSliderHandleColor(const FLinearColor& InValue) { Slate().SetSliderHandleColor(InValue); }
FLinearColor USlider::GetSliderBarColor() const { return Slate().GetSliderBarColor(); }
FLinearColor USlider::GetSliderHandleColor() const { return Slate().GetSliderHandleColor(); }
