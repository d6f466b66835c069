#pragma once

#include "CoreMinimal.h"
#include "GameFramework/Actor.h"
#include "HUD.generated.h"

class APlayerController;

// A player's heads-up display actor; the layer draws nothing with it.
UCLASS()
class AHUD : public AActor
{
	GENERATED_BODY()

public:
	AHUD(const FObjectInitializer& ObjectInitializer = FObjectInitializer::Get());

	UPROPERTY()
	uint8 bShowHUD : 1;

	UPROPERTY()
	TObjectPtr<APlayerController> PlayerOwner;

	APlayerController* GetOwningPlayerController() const { return PlayerOwner; }
	APawn* GetOwningPawn() const;
	virtual void ShowHUD() { bShowHUD = !bShowHUD; }
};
