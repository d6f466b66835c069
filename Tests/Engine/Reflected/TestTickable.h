#pragma once

#include "CoreMinimal.h"
#include "Tickable.h"
#include "UObject/Object.h"
#include "TestTickable.generated.h"

// A tickable object that counts its ticks; its class default object never ticks.
UCLASS()
class UTestTickable : public UObject, public FTickableGameObject
{
	GENERATED_BODY()

public:
	UTestTickable(const FObjectInitializer& ObjectInitializer = FObjectInitializer::Get());

	int32 TickCount = 0;
	bool bTickWhenPaused = false;
	// Logs "Tick:Tickable" as it ticks.
	bool bLog = false;

	void Tick(float DeltaTime) override;
	bool IsTickableWhenPaused() const override { return bTickWhenPaused; }
	ETickableTickType GetTickableTickType() const override { return IsTemplate() ? ETickableTickType::Never : ETickableTickType::Always; }
	TStatId GetStatId() const override { RETURN_QUICK_DECLARE_CYCLE_STAT(UTestTickable, STATGROUP_Tickables); }
};
