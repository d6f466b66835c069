#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "QIRNWebBridge.generated.h"

// The object the menu page calls, bound into its script as "qirn"; made with its page host as
// outer. Calls from a page of another origin are ignored.
UCLASS()
class UQIRNWebBridge : public UObject
{
	GENERATED_BODY()

public:
	// One JSON message naming an action; anything that is not a JSON object is ignored.
	UFUNCTION()
	void Call(FString Json);
	// The game's state as JSON text; "{}" without a host or for a page of another origin.
	UFUNCTION()
	FString Hello();
};
