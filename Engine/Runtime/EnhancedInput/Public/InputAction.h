#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "InputAction.generated.h"

// Something the player can do, which mapping contexts bind to keys. Content describes it as
// {"asset": "InputAction"}.
UCLASS()
class UInputAction : public UObject
{
	GENERATED_BODY()

public:
	UInputAction(const FObjectInitializer& ObjectInitializer = FObjectInitializer::Get());
};
