#pragma once

#include "CoreMinimal.h"
#include "GameFramework/Actor.h"
#include "TestActor.generated.h"

class UBoxComponent;

// An actor that logs its play, ticks and destruction, with a blocking box as its root.
UCLASS()
class ATestActor : public AActor
{
	GENERATED_BODY()

public:
	ATestActor(const FObjectInitializer& ObjectInitializer = FObjectInitializer::Get());

	UPROPERTY()
	int32 Score = 0;

	UPROPERTY()
	FString Label;

	UPROPERTY()
	TObjectPtr<UBoxComponent> Box;

	int32 TickCount = 0;

	UFUNCTION()
	void HandleDestroyed(AActor* DestroyedActor);

	UFUNCTION()
	void HandleLevelLoaded();

	UFUNCTION()
	void HandleDamage(AActor* DamagedActor, float Damage, const UDamageType* DamageType, AController* InstigatedBy, AActor* DamageCauser);

	void Tick(float DeltaSeconds) override;

protected:
	void BeginPlay() override;
	void EndPlay(const EEndPlayReason::Type EndPlayReason) override;
};
