#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "DamageType.generated.h"

// The kind of a damage; its class default object travels with each damage event.
UCLASS()
class UDamageType : public UObject
{
	GENERATED_BODY()

public:
	UDamageType(const FObjectInitializer& ObjectInitializer = FObjectInitializer::Get());

	UPROPERTY()
	uint8 bCausedByWorld : 1;

	UPROPERTY()
	float DamageImpulse = 800.0f;
};
