/*
 * Carries a component through its life: joining its owner, registering with a world, activating,
 * playing and being destroyed. Registration catches up with an owner that is already initialized
 * or playing, so components added late go through the same steps. DestroyComponent ends play,
 * unregisters and leaves the owner, in that order. Remote calls are handed to the owner.
 */
#include "Components/ActorComponent.h"
#include "Engine/World.h"
#include "GameFramework/Actor.h"

UActorComponent::UActorComponent(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer)
{
	PrimaryComponentTick.bCanEverTick = false;
	PrimaryComponentTick.bStartWithTickEnabled = true;
}

void UActorComponent::PostInitProperties()
{
	Super::PostInitProperties();
	// The owner is found through the outer chain, so a component created inside an actor joins it
	// here with no further call.
	if (AActor* Owner = GetOwner())
	{
		Owner->AddOwnedComponent(this);
	}
}

AActor* UActorComponent::GetOwner() const { return GetTypedOuter<AActor>(); }

UWorld* UActorComponent::GetWorld() const
{
	if (WorldPrivate)
	{
		return WorldPrivate;
	}
	const AActor* Owner = GetOwner();
	return Owner ? Owner->GetWorld() : nullptr;
}

void UActorComponent::RegisterComponent()
{
	const AActor* Owner = GetOwner();
	RegisterComponentWithWorld(Owner ? Owner->GetWorld() : nullptr);
}

void UActorComponent::RegisterComponentWithWorld(UWorld* InWorld)
{
	// Class defaults and archetypes are templates and never enter a world; a repeated call changes
	// nothing.
	if (bRegistered || !InWorld || bIsBeingDestroyed || HasAnyFlags(RF_ClassDefaultObject | RF_ArchetypeObject))
	{
		return;
	}
	WorldPrivate = InWorld;
	bRegistered = true;
	if (PrimaryComponentTick.bCanEverTick)
	{
		// Keeps a tick that was enabled before registration, even if bStartWithTickEnabled is off.
		PrimaryComponentTick.SetTickFunctionEnable(PrimaryComponentTick.bStartWithTickEnabled || PrimaryComponentTick.IsTickFunctionEnabled());
	}
	// Runs after WorldPrivate and bRegistered are set, so overrides can already use the world.
	OnRegister();
	if (bAutoActivate && !bIsActive)
	{
		Activate(true);
	}
	AActor* Owner = GetOwner();
	if (Owner && Owner->IsActorInitialized())
	{
		InitializeComponent();
	}
	if (Owner && Owner->HasActorBegunPlay() && !bHasBegunPlay)
	{
		BeginPlay();
	}
}

void UActorComponent::UnregisterComponent()
{
	if (!bRegistered)
	{
		return;
	}
	// Runs while WorldPrivate is still set, so overrides can reach the world; UAudioComponent
	// records its stop from here.
	OnUnregister();
	bRegistered = false;
	PrimaryComponentTick.SetTickFunctionEnable(false);
	WorldPrivate = nullptr;
}

void UActorComponent::OnRegister() {}

void UActorComponent::OnUnregister() {}

void UActorComponent::DestroyComponent(bool bPromoteChildren)
{
	if (bIsBeingDestroyed)
	{
		return;
	}
	// Set first, so that a nested call from EndPlay or OnUnregister returns at once and the
	// component cannot be registered again.
	bIsBeingDestroyed = true;
	if (bHasBegunPlay)
	{
		EndPlay(EEndPlayReason::Destroyed);
	}
	UnregisterComponent();
	if (AActor* Owner = GetOwner())
	{
		Owner->RemoveOwnedComponent(this);
		if (Owner->GetRootComponent() == this)
		{
			// The actor must not keep a destroyed component as its root.
			Owner->SetRootComponent(nullptr);
		}
	}
	MarkAsGarbage();
}

void UActorComponent::Activate(bool bReset)
{
	// bReset runs the activation again on a component that is already active.
	if (bReset || !bIsActive)
	{
		bIsActive = true;
		if (PrimaryComponentTick.bCanEverTick)
		{
			SetComponentTickEnabled(true);
		}
	}
}

void UActorComponent::Deactivate()
{
	if (bIsActive)
	{
		bIsActive = false;
		SetComponentTickEnabled(false);
	}
}

void UActorComponent::SetActive(bool bNewActive, bool bReset)
{
	if (bNewActive)
	{
		Activate(bReset);
	}
	else
	{
		Deactivate();
	}
}

void UActorComponent::BeginPlay() { bHasBegunPlay = true; }

void UActorComponent::EndPlay(const EEndPlayReason::Type EndPlayReason) { bHasBegunPlay = false; }

int32 UActorComponent::GetFunctionCallspace(UFunction* Function, FFrame* Stack)
{
	AActor* Owner = GetOwner();
	return Owner ? Owner->GetFunctionCallspace(Function, Stack) : FunctionCallspace::Local;
}

bool UActorComponent::CallRemoteFunction(UFunction* Function, void* Parms, FOutParmRec* OutParms, FFrame* Stack)
{
	AActor* Owner = GetOwner();
	// A component that does not replicate reports false without asking the owner.
	return Owner && bReplicates && Owner->CallRemoteFunctionFor(this, Function, Parms);
}
