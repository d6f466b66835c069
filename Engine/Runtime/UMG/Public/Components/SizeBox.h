/*
 * Declares a panel that forces or bounds the size of its one child, working on the SBox behind
 * MyWidget while the slot overrides connect the child.
 */
#pragma once

#include "CoreMinimal.h"
#include "Components/ContentWidget.h"
#include "Widgets/Layout/SBox.h"
#include "SizeBox.generated.h"

// One child with a set width or height, or bounds on its desired width.
UCLASS()
class USizeBox : public UContentWidget
{
	GENERATED_BODY()

public:
	USizeBox(const FObjectInitializer& ObjectInitializer = FObjectInitializer::Get());

	void SetWidthOverride(float InWidthOverride);
	void ClearWidthOverride();
	void SetHeightOverride(float InHeightOverride);
	void ClearHeightOverride();
	void SetMinDesiredWidth(float InMinDesiredWidth);
	void SetMaxDesiredWidth(float InMaxDesiredWidth);

	float WidthOverride = 0.0f;
	float HeightOverride = 0.0f;
	uint8 bOverride_WidthOverride : 1;
	uint8 bOverride_HeightOverride : 1;

protected:
	UClass* GetSlotClass() const override;
	void OnSlotAdded(UPanelSlot* InSlot) override;
	void OnSlotRemoved(UPanelSlot* InSlot) override;

private:
	// The cast is unchecked, so MyWidget must be set and must be an SBox.
	SBox& Slate() const { return static_cast<SBox&>(*MyWidget); }
};
