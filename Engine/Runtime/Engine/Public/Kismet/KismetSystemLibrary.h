/*
 * Exposes quitting as a static call, so a caller needs no library object and passes the world
 * context, player and preference as arguments. The player is only pointed to, so a forward
 * declaration is enough.
 */
#pragma once

#include "CoreMinimal.h"
#include "Containers/EnumAsByte.h"
#include "Engine/EngineTypes.h"
#include "Kismet/BlueprintFunctionLibrary.h"
#include "KismetSystemLibrary.generated.h"

class APlayerController;

UCLASS()
class UKismetSystemLibrary : public UBlueprintFunctionLibrary
{
	GENERATED_BODY()

public:
	UKismetSystemLibrary(const FObjectInitializer& ObjectInitializer = FObjectInitializer::Get());

	// Asks the engine loop to end after this frame.
	static void QuitGame(const UObject* WorldContextObject, APlayerController* SpecificPlayer, TEnumAsByte<EQuitPreference::Type> QuitPreference,
		bool bIgnorePlatformRestrictions);
};
