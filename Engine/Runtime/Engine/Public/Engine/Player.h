#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "Player.generated.h"

class APlayerController;

// A player of the game, with the controller that plays for it in the current world.
UCLASS()
class UPlayer : public UObject
{
	GENERATED_BODY()

public:
	UPlayer(const FObjectInitializer& ObjectInitializer = FObjectInitializer::Get());

	UPROPERTY()
	TObjectPtr<APlayerController> PlayerController;

	APlayerController* GetPlayerController(const UWorld* InWorld) const;
};
