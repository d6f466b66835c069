#pragma once

#include "CoreMinimal.h"
#include "GameFramework/Character.h"
#include "TestCharacter.generated.h"

// A character that logs its ticks and, while Forward is set, walks along +X.
UCLASS()
class ATestCharacter : public ACharacter
{
	GENERATED_BODY()

public:
	ATestCharacter(const FObjectInitializer& ObjectInitializer = FObjectInitializer::Get());

	bool bWalkForward = false;
	// Added to the control rotation in the view.
	FRotator ViewOffset;

	FRotator GetViewRotation() const override { return Super::GetViewRotation() + ViewOffset; }

	void Tick(float DeltaSeconds) override;
	void PossessedBy(AController* NewController) override;

protected:
	void BeginPlay() override;
};
