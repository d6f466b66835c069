/*
 * Turns a quit call into an engine exit request carrying the reason text "QuitGame"; nothing is
 * torn down here.
 */
#include "Kismet/KismetSystemLibrary.h"
#include "Engine/Engine.h"

UKismetSystemLibrary::UKismetSystemLibrary(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer) {}

void UKismetSystemLibrary::QuitGame(const UObject* WorldContextObject, APlayerController* SpecificPlayer, TEnumAsByte<EQuitPreference::Type> QuitPreference,
	bool bIgnorePlatformRestrictions)
{
	RequestEngineExit(TEXT("QuitGame"));
}
