/*
 * Declares a one-child panel backed by an SBackgroundBlur, with a blur strength and overrides for
 * its child slot being added or removed.
 */
#pragma once

#include "CoreMinimal.h"
#include "Components/ContentWidget.h"
#include "Widgets/Layout/SBackgroundBlur.h"
#include "BackgroundBlur.generated.h"

// One child, filling it, over a blur of what lies behind.
UCLASS()
class UBackgroundBlur : public UContentWidget
{
	GENERATED_BODY()

public:
	UBackgroundBlur(const FObjectInitializer& ObjectInitializer = FObjectInitializer::Get());

	void SetBlurStrength(float InStrength);
	float GetBlurStrength() const;

protected:
	void OnSlotAdded(UPanelSlot* InSlot) override;
	void OnSlotRemoved(UPanelSlot* InSlot) override;

private:
	// The cast is unchecked: MyWidget must be set and be an SBackgroundBlur.
	SBackgroundBlur& Slate() const { return static_cast<SBackgroundBlur&>(*MyWidget); }
};
