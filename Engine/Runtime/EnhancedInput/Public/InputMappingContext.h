#pragma once

#include "CoreMinimal.h"
#include "EnhancedActionKeyMapping.h"
#include "UObject/Object.h"
#include "InputMappingContext.generated.h"

// A set of key bindings that a player's input subsystem applies as one. Content describes it as
//
//   {"asset": "InputMappingContext",
//    "mappings": [{"action": "/Game/Input/Actions/IA_Jump.IA_Jump", "key": "SpaceBar"}]}
//
// where every key is a known key name and every action a well-formed object path; a binding whose
// action does not load is left out.
UCLASS()
class UInputMappingContext : public UObject
{
	GENERATED_BODY()

public:
	UInputMappingContext(const FObjectInitializer& ObjectInitializer = FObjectInitializer::Get());

	FEnhancedActionKeyMapping& MapKey(const UInputAction* Action, FKey ToKey);
	const TArray<FEnhancedActionKeyMapping>& GetMappings() const { return Mappings; }

	static void AddReferencedObjects(UObject* InThis, FReferenceCollector& Collector);

private:
	TArray<FEnhancedActionKeyMapping> Mappings;
};
