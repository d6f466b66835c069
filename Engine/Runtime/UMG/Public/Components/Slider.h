#pragma once

#include "CoreMinimal.h"
#include "Components/Widget.h"
#include "UObject/ScriptDelegates.h"
#include "Widgets/Input/SSlider.h"
#include "Slider.generated.h"

DECLARE_DYNAMIC_MULTICAST_DELEGATE_OneParam(FOnFloatValueChangedEvent, float, Value);

// A bar with a handle for a value, by default between 0 and 1; OnValueChanged runs on each change
// the player makes.
UCLASS()
class USlider : public UWidget
{
	GENERATED_BODY()

public:
	USlider(const FObjectInitializer& ObjectInitializer = FObjectInitializer::Get());

	float GetValue() const;
	void SetValue(float InValue);
	float GetMinValue() const;
	float GetMaxValue() const;
	void SetMinValue(float InValue);
	void SetMaxValue(float InValue);
	float GetStepSize() const;
	void SetStepSize(float InValue);
	void SetSliderBarColor(const FLinearColor& InValue);
	void SetSliderHandleColor(const FLinearColor& InValue);
	FLinearColor GetSliderBarColor() const;
	FLinearColor GetSliderHandleColor() const;

	FOnFloatValueChangedEvent OnValueChanged;

private:
	SSlider& Slate() const { return static_cast<SSlider&>(*MyWidget); }
};
