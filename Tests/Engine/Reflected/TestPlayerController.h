/*
 * Declares a player controller that adds only logging to its base class, which lets tests see when
 * it begins play and ticks.
 */
#pragma once

#include "CoreMinimal.h"
#include "GameFramework/PlayerController.h"
#include "TestPlayerController.generated.h"

UCLASS()
class ATestPlayerController : public APlayerController
{
	GENERATED_BODY()

public:
	ATestPlayerController(const FObjectInitializer& ObjectInitializer = FObjectInitializer::Get());

	void Tick(float DeltaSeconds) override;

protected:
	void BeginPlay() override;
};
