#pragma once

#include "CoreMinimal.h"
#include "QIRNUiBase.h"
#include "QIRNTourWidget.generated.h"

class UTextBlock;

// The walkthrough's card and hint: the hall the player stands in, where it lies and one of its
// facts in turn, and the walking controls for the device in use. It never takes input.
UCLASS()
class UQIRNTourWidget : public UQIRNUiBase
{
	GENERATED_BODY()

public:
	UQIRNTourWidget(const FObjectInitializer& ObjectInitializer = FObjectInitializer::Get());

	// The hall index last shown; -2 before the first check.
	int32 ShownHall = -2;
	// Which of the hall's three facts is shown.
	int32 FactIndex = 0;
	// Seconds the current fact has been shown.
	float FactTime = 0.0f;
	// Seconds to the next hall check.
	float CheckTimer = 0.0f;

protected:
	void NativeOnInitialized() override;
	void NativeTick(const FGeometry& MyGeometry, float InDeltaTime) override;

private:
	UPROPERTY(Transient)
	TObjectPtr<UTextBlock> HallName;
	UPROPERTY(Transient)
	TObjectPtr<UTextBlock> HallWing;
	UPROPERTY(Transient)
	TObjectPtr<UTextBlock> FactText;
	UPROPERTY(Transient)
	TObjectPtr<UTextBlock> Hint;
};
