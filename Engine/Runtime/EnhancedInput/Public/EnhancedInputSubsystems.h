#pragma once

#include "CoreMinimal.h"
#include "EnhancedActionKeyMapping.h"
#include "Subsystems/LocalPlayerSubsystem.h"
#include "Tickable.h"
#include "EnhancedInputSubsystems.generated.h"

class UInputAction;
class UInputMappingContext;

// How a change of the applied mapping contexts takes effect.
struct FModifyContextOptions
{
	// Keys held when the bindings are rebuilt do nothing until they are released.
	bool bIgnoreAllPressedKeysUntilRelease = true;
	// Rebuild the bindings at once instead of on the next frame.
	bool bForceImmediately = false;
	// Tell the player's saved input settings about the change.
	bool bNotifyUserSettings = false;
};

// The mapping contexts applied to a local player and the key bindings built from them, highest
// priority first. The bindings are rebuilt on the frame after a change unless it forces them.
UCLASS()
class UEnhancedInputLocalPlayerSubsystem : public ULocalPlayerSubsystem, public FTickableGameObject
{
	GENERATED_BODY()

public:
	UEnhancedInputLocalPlayerSubsystem(const FObjectInitializer& ObjectInitializer = FObjectInitializer::Get());

	// Applies the context, or gives an applied one the new priority.
	void AddMappingContext(const UInputMappingContext* MappingContext, int32 Priority, const FModifyContextOptions& Options = FModifyContextOptions());
	void RemoveMappingContext(const UInputMappingContext* MappingContext, const FModifyContextOptions& Options = FModifyContextOptions());
	bool HasMappingContext(const UInputMappingContext* MappingContext) const;
	void RequestRebuildControlMappings(const FModifyContextOptions& Options = FModifyContextOptions());

	// The keys the built bindings give the action, highest priority first.
	TArray<FKey> QueryKeysMappedToAction(const UInputAction* Action) const;

	// The record a test reads: the options of the last change of the applied contexts.
	const FModifyContextOptions& GetLastModifyOptions() const { return LastModifyOptions; }

	virtual void Deinitialize() override;
	virtual void Tick(float DeltaTime) override;
	virtual bool IsTickable() const override { return bRebuildPending; }
	virtual bool IsTickableWhenPaused() const override { return true; }
	virtual ETickableTickType GetTickableTickType() const override;
	virtual TStatId GetStatId() const override { return TStatId(); }

	static void AddReferencedObjects(UObject* InThis, FReferenceCollector& Collector);

private:
	struct FAppliedContext
	{
		TObjectPtr<const UInputMappingContext> Context;
		int32 Priority = 0;
	};

	void RebuildControlMappings();

	TArray<FAppliedContext> AppliedContexts;
	TArray<FEnhancedActionKeyMapping> BuiltMappings;
	FModifyContextOptions LastModifyOptions;
	bool bRebuildPending = false;
};
