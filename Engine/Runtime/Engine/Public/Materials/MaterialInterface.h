#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "MaterialInterface.generated.h"

// Anything a primitive can be drawn with: a material asset or an instance of one.
UCLASS(Abstract)
class UMaterialInterface : public UObject
{
	GENERATED_BODY()

public:
	UMaterialInterface(const FObjectInitializer& ObjectInitializer = FObjectInitializer::Get());
};
