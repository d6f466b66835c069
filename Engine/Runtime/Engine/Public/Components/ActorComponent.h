#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "Engine/EngineBaseTypes.h"
#include "Engine/EngineTypes.h"
#include "ActorComponent.generated.h"

class AActor;
class UWorld;

// A part of an actor: registered with the actor's world, optionally ticking, begun and ended
// with play.
UCLASS(DefaultToInstanced)
class UActorComponent : public UObject
{
	GENERATED_BODY()

public:
	UActorComponent(const FObjectInitializer& ObjectInitializer = FObjectInitializer::Get());

	FActorComponentTickFunction PrimaryComponentTick;

	UPROPERTY()
	TArray<FName> ComponentTags;

	// Activated when registered.
	UPROPERTY()
	bool bAutoActivate = false;

	AActor* GetOwner() const;
	template<class T>
	T* GetOwner() const
	{
		return Cast<T>(GetOwner());
	}
	UWorld* GetWorld() const override;

	// Registers with the owner's world; begins play at once when the owner has.
	void RegisterComponent();
	void RegisterComponentWithWorld(UWorld* InWorld);
	void UnregisterComponent();
	// Ends play, unregisters and leaves the owner; the object becomes garbage.
	virtual void DestroyComponent(bool bPromoteChildren = false);
	bool IsRegistered() const { return bRegistered; }

	virtual void Activate(bool bReset = false);
	virtual void Deactivate();
	void SetActive(bool bNewActive, bool bReset = false);
	void ToggleActive() { SetActive(!IsActive()); }
	bool IsActive() const { return bIsActive; }

	virtual void InitializeComponent() {}
	virtual void BeginPlay();
	virtual void EndPlay(const EEndPlayReason::Type EndPlayReason);
	bool HasBegunPlay() const { return bHasBegunPlay; }
	virtual void TickComponent(float DeltaTime, enum ELevelTick TickType, FActorComponentTickFunction* ThisTickFunction) {}

	void SetComponentTickEnabled(bool bEnabled) { PrimaryComponentTick.SetTickFunctionEnable(bEnabled); }
	bool IsComponentTickEnabled() const { return PrimaryComponentTick.IsTickFunctionEnabled(); }
	void SetTickGroup(ETickingGroup NewTickGroup) { PrimaryComponentTick.TickGroup = NewTickGroup; }

	bool ComponentHasTag(FName Tag) const { return !Tag.IsNone() && ComponentTags.Contains(Tag); }
	bool IsBeingDestroyed() const { return bIsBeingDestroyed; }

	// Counts render-state refreshes; the layer renders nothing else.
	void MarkRenderStateDirty() { ++RenderStateDirtyCount; }
	int32 GetRenderStateDirtyCount() const { return RenderStateDirtyCount; }

	void PostInitProperties() override;

	// Replicated components carry their remote calls with their owner's.
	void SetIsReplicatedByDefault(bool bNewReplicates) { bReplicates = bNewReplicates; }
	void SetIsReplicated(bool bShouldReplicate) { bReplicates = bShouldReplicate; }
	bool GetIsReplicated() const { return bReplicates; }
	// Remote calls go where the owner's would.
	int32 GetFunctionCallspace(UFunction* Function, FFrame* Stack) override;
	bool CallRemoteFunction(UFunction* Function, void* Parms, FOutParmRec* OutParms, FFrame* Stack) override;

protected:
	virtual void OnRegister();
	virtual void OnUnregister();

private:
	friend class UWorld;

	bool bRegistered = false;
	bool bReplicates = false;
	bool bIsActive = false;
	bool bHasBegunPlay = false;
	bool bIsBeingDestroyed = false;
	int32 RenderStateDirtyCount = 0;
	UWorld* WorldPrivate = nullptr;
};
