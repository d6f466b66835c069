#pragma once

#include "CoreMinimal.h"
#include "GameFramework/Actor.h"
#include "CameraActor.generated.h"

class UCameraComponent;

// A camera placed in a world; as a player's view target it supplies the view of its camera.
UCLASS()
class ACameraActor : public AActor
{
	GENERATED_BODY()

public:
	ACameraActor(const FObjectInitializer& ObjectInitializer = FObjectInitializer::Get());

	UCameraComponent* GetCameraComponent() const { return CameraComponent; }

private:
	UPROPERTY()
	TObjectPtr<UCameraComponent> CameraComponent;
};
