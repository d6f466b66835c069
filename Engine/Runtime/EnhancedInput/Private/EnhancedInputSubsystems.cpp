/*
 * Keeps a player's applied mapping contexts sorted by falling priority and flattens them into one
 * list of key bindings. Adding or removing a context edits the sorted list and requests a rebuild,
 * which either runs at once or sets a flag that the next Tick serves. Key queries read only the
 * flattened list, so until the rebuild runs they still answer from the earlier bindings.
 */
#include "EnhancedInputSubsystems.h"
#include "InputMappingContext.h"

UEnhancedInputLocalPlayerSubsystem::UEnhancedInputLocalPlayerSubsystem(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer) {}

void UEnhancedInputLocalPlayerSubsystem::AddMappingContext(const UInputMappingContext* MappingContext, int32 Priority, const FModifyContextOptions& Options)
{
	if (!MappingContext)
	{
		return;
	}
	// Dropping the old entry first keeps each context in the list at most once, so adding it again
	// moves it to its new priority.
	AppliedContexts.RemoveAll([MappingContext](const FAppliedContext& Applied) { return Applied.Context == MappingContext; });
	// After every context of a higher or the same priority.
	int32 Index = 0;
	while (Index < AppliedContexts.Num() && AppliedContexts[Index].Priority >= Priority)
	{
		++Index;
	}
	// With priorities 5, 3, 3, 1 a new context of priority 3 goes in at index 3, behind its
	// equals.
	AppliedContexts.Insert({MappingContext, Priority}, Index);
	RequestRebuildControlMappings(Options);
}

void UEnhancedInputLocalPlayerSubsystem::RemoveMappingContext(const UInputMappingContext* MappingContext, const FModifyContextOptions& Options)
{
	// Removing a context that is not applied requests no rebuild and leaves the recorded options
	// as they were.
	if (MappingContext && AppliedContexts.RemoveAll([MappingContext](const FAppliedContext& Applied) { return Applied.Context == MappingContext; }) > 0)
	{
		RequestRebuildControlMappings(Options);
	}
}

bool UEnhancedInputLocalPlayerSubsystem::HasMappingContext(const UInputMappingContext* MappingContext) const
{
	return MappingContext && AppliedContexts.ContainsByPredicate([MappingContext](const FAppliedContext& Applied) { return Applied.Context == MappingContext; });
}

void UEnhancedInputLocalPlayerSubsystem::RequestRebuildControlMappings(const FModifyContextOptions& Options)
{
	LastModifyOptions = Options;
	bRebuildPending = true;
	if (Options.bForceImmediately)
	{
		RebuildControlMappings();
	}
}

TArray<FKey> UEnhancedInputLocalPlayerSubsystem::QueryKeysMappedToAction(const UInputAction* Action) const
{
	TArray<FKey> Keys;
	for (const FEnhancedActionKeyMapping& Mapping : BuiltMappings)
	{
		if (Action && Mapping.Action == Action)
		{
			// A key bound to the action by several contexts is listed once, at its
			// highest-priority place.
			Keys.AddUnique(Mapping.Key);
		}
	}
	return Keys;
}

void UEnhancedInputLocalPlayerSubsystem::RebuildControlMappings()
{
	bRebuildPending = false;
	BuiltMappings.Reset();
	for (const FAppliedContext& Applied : AppliedContexts)
	{
		if (Applied.Context)
		{
			BuiltMappings.Append(Applied.Context->GetMappings());
		}
	}
}

void UEnhancedInputLocalPlayerSubsystem::Deinitialize()
{
	AppliedContexts.Reset();
	BuiltMappings.Reset();
	bRebuildPending = false;
}

void UEnhancedInputLocalPlayerSubsystem::Tick(float DeltaTime)
{
	if (bRebuildPending)
	{
		RebuildControlMappings();
	}
}

ETickableTickType UEnhancedInputLocalPlayerSubsystem::GetTickableTickType() const
{
	return IsTemplate() ? ETickableTickType::Never : ETickableTickType::Conditional;
}

void UEnhancedInputLocalPlayerSubsystem::AddReferencedObjects(UObject* InThis, FReferenceCollector& Collector)
{
	Super::AddReferencedObjects(InThis, Collector);
	UEnhancedInputLocalPlayerSubsystem* This = static_cast<UEnhancedInputLocalPlayerSubsystem*>(InThis);
	// Neither array is a UPROPERTY, so the garbage collector learns of these references only here.
	for (FAppliedContext& Applied : This->AppliedContexts)
	{
		Collector.AddReferencedObject(Applied.Context, This);
	}
	for (FEnhancedActionKeyMapping& Mapping : This->BuiltMappings)
	{
		Collector.AddReferencedObject(Mapping.Action, This);
	}
}
