#pragma once

#include "CoreMinimal.h"
#include "QIRNUiBase.h"
#include "TestUiWidget.generated.h"

// A screen of the widget base that builds nothing itself: tests build into it with the builders.
UCLASS()
class UTestUiWidget : public UQIRNUiBase
{
	GENERATED_BODY()

public:
	UTestUiWidget(const FObjectInitializer& ObjectInitializer = FObjectInitializer::Get());
};
