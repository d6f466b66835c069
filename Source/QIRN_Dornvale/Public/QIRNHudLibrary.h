#pragma once

#include "CoreMinimal.h"
#include "Kismet/BlueprintFunctionLibrary.h"
#include "QIRNHudLibrary.generated.h"

// The HUD helpers the content's Blueprints and the game's widgets share.
UCLASS()
class UQIRNHudLibrary : public UBlueprintFunctionLibrary
{
	GENERATED_BODY()

public:
	// True when the last significant input came from a gamepad. The first call while the UI
	// application runs installs the input watcher at the back of its pre-processors; input before
	// that is not seen.
	UFUNCTION(BlueprintPure)
	static bool IsUsingGamepad();
};
