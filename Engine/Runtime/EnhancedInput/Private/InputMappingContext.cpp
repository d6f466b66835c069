/*
 * Holds key-to-action bindings and reports their actions to the garbage collector.
 */
#include "InputMappingContext.h"
#include "InputAction.h"

UInputMappingContext::UInputMappingContext(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer) {}

// The returned reference points into the array, so use it before the next MapKey call, which may
// move the elements.
FEnhancedActionKeyMapping& UInputMappingContext::MapKey(const UInputAction* Action, FKey ToKey)
{
	Mappings.Add({Action, ToKey});
	return Mappings.Last();
}

void UInputMappingContext::AddReferencedObjects(UObject* InThis, FReferenceCollector& Collector)
{
	Super::AddReferencedObjects(InThis, Collector);
	for (FEnhancedActionKeyMapping& Mapping : static_cast<UInputMappingContext*>(InThis)->Mappings)
	{
		Collector.AddReferencedObject(Mapping.Action, InThis);
	}
}
