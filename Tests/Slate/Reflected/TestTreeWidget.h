#pragma once

#include "CoreMinimal.h"
#include "Blueprint/UserWidget.h"
#include "TestTreeWidget.generated.h"

// A user widget that paints only the widget tree a test builds into it.
UCLASS()
class UTestTreeWidget : public UUserWidget
{
	GENERATED_BODY()

public:
	UTestTreeWidget(const FObjectInitializer& ObjectInitializer = FObjectInitializer::Get());
};
