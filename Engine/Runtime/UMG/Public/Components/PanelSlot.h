#pragma once

#include "CoreMinimal.h"
#include "Components/Visual.h"
#include "PanelSlot.generated.h"

class UPanelWidget;
class UWidget;

// Where one child sits in its panel; each panel kind has its own slot with the layout settings.
UCLASS()
class UPanelSlot : public UVisual
{
	GENERATED_BODY()

public:
	UPanelSlot(const FObjectInitializer& ObjectInitializer = FObjectInitializer::Get());

	UPROPERTY()
	TObjectPtr<UPanelWidget> Parent;
	UPROPERTY()
	TObjectPtr<UWidget> Content;
};
