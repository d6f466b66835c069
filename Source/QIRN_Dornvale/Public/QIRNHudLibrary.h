#pragma once

#include "CoreMinimal.h"
#include "InputCoreTypes.h"
#include "Kismet/BlueprintFunctionLibrary.h"
#include "QIRNHudLibrary.generated.h"

class APawn;
class UTexture2D;

// One button prompt of the template pawn.
struct FQIRNButtonPrompt
{
	FString Label;
	// The icon for the device in use when the list was built; null when its texture is missing.
	UTexture2D* Icon = nullptr;
	// The keys that light the prompt while held; unused places hold the invalid key.
	FKey Keys[3];
	// The state the prompt stands for is on (aiming, crouched, sprinting).
	bool bActive = false;
};

// The HUD helpers the content's Blueprints and the game's widgets share.
UCLASS()
class UQIRNHudLibrary : public UBlueprintFunctionLibrary
{
	GENERATED_BODY()

public:
	// The actions the pawn can take now, with their icons for the device in use, in parallel arrays.
	// At the match's end: play again (host only) and pause, whatever the pawn.
	UFUNCTION(BlueprintCallable)
	static void GetButtonPrompts(const UObject* WorldContextObject, APawn* Pawn, TArray<FString>& Labels, TArray<UTexture2D*>& Icons);

	// True when the last significant input came from a gamepad. The first call while the UI
	// application runs installs the input watcher at the back of its pre-processors; input before
	// that is not seen.
	UFUNCTION(BlueprintPure)
	static bool IsUsingGamepad();

	// The pawn's full set of actions for a steady prompt bar, with the states that are on marked.
	static TArray<FQIRNButtonPrompt> BuildPromptList(const UObject* WorldContextObject, const APawn* Pawn);

	// The prompt texture of an icon key ("Pad_LT", "Key_Shift"), cached weakly by key; a missing
	// texture is looked for again at every request.
	static UTexture2D* GetPromptIcon(const FString& Key);
};
