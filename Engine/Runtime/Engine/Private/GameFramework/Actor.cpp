/*
 * Gives an actor its components, transform, ownership, remote calls, damage and life cycle. The
 * actor has no transform of its own: it reads and moves its root component. FinishSpawning
 * initialises the actor and its components and starts play if the world is already playing,
 * TickActor drives each frame, and RouteEndPlay ends play and unregisters the components. Flags
 * such as bActorInitialized, bActorHasBegunPlay and bHasEndedPlay keep these steps from running
 * twice. Script bodies are reached beside the native code through CallScriptEvent.
 */
#include "GameFramework/Actor.h"
#include "Camera/CameraComponent.h"
#include "Engine/DamageEvents.h"
#include "Engine/Level.h"
#include "Engine/LocalPlayer.h"
#include "Engine/NetDriver.h"
#include "Engine/World.h"
#include "GameFramework/PlayerController.h"
#include "Net/UnrealNetwork.h"
#include "GameFramework/DamageType.h"
#include "GameFramework/Pawn.h"
#include "TimerManager.h"
#include "UObject/Class.h"

AActor::AActor(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer), bOnlyRelevantToOwner(false)
{
	// Ticking is opt-in: a subclass sets bCanEverTick, and the second flag matters only then, when
	// BeginPlay combines the two.
	PrimaryActorTick.bCanEverTick = false;
	PrimaryActorTick.bStartWithTickEnabled = true;
}

void AActor::PostInitProperties() { Super::PostInitProperties(); }

UWorld* AActor::GetWorld() const
{
	// The world is found through the level that contains the actor. An actor outside a level has
	// none, so callers must handle null.
	const ULevel* Level = GetLevel();
	return Level ? Level->OwningWorld.Get() : nullptr;
}

ULevel* AActor::GetLevel() const { return GetTypedOuter<ULevel>(); }

ENetMode AActor::GetNetMode() const
{
	const UWorld* World = GetWorld();
	// Without a world the actor counts as standalone, which makes GetFunctionCallspace run its
	// functions locally.
	return World ? World->GetNetMode() : NM_Standalone;
}

void AActor::GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const
{
	// The owner travels with the location and rotation of every update.
	DOREPLIFETIME(AActor, Instigator);
	DOREPLIFETIME(AActor, bHidden);
}

UNetConnection* AActor::GetNetConnection() const
{
	// The owner chain ends at most a few links up; the bound keeps a cycle from looping.
	const AActor* Current = this;
	for (int32 Depth = 0; Current && Depth < 32; ++Depth)
	{
		// The walk starts at the actor itself, and the first player controller settles the answer
		// even when it has no connection.
		if (const APlayerController* Controller = Cast<APlayerController>(Current))
		{
			return Controller->GetNetConnection();
		}
		Current = Current->GetOwner();
	}
	return nullptr;
}

// Decides where a call runs from the function's flags and this machine's authority. Local and
// Remote are bits and can be combined; Absorbed means the call runs nowhere.
int32 AActor::GetFunctionCallspace(UFunction* Function, FFrame* Stack)
{
	if (!Function || !Function->HasAnyFunctionFlags(FUNC_Net) || GetNetMode() == NM_Standalone)
	{
		return FunctionCallspace::Local;
	}
	const bool bAuthority = HasAuthority();
	if (Function->HasAnyFunctionFlags(FUNC_NetMulticast))
	{
		// The authority runs a multicast itself and also sends it; elsewhere it only runs locally.
		return bAuthority ? (FunctionCallspace::Local | FunctionCallspace::Remote) : FunctionCallspace::Local;
	}
	if (Function->HasAnyFunctionFlags(FUNC_NetServer))
	{
		// A server function called on a client is sent to the server, while the authority just
		// runs it.
		return bAuthority ? FunctionCallspace::Local : FunctionCallspace::Remote;
	}
	if (Function->HasAnyFunctionFlags(FUNC_NetClient))
	{
		if (!bAuthority)
		{
			// On a client, a client function has already arrived where it belongs.
			return FunctionCallspace::Local;
		}
		if (GetNetConnection())
		{
			return FunctionCallspace::Remote;
		}
		// Owned by a player of this machine (the listen host): it runs here; owned by nobody: nowhere.
		const AActor* Current = this;
		for (int32 Depth = 0; Current && Depth < 32; ++Depth)
		{
			if (const APlayerController* Controller = Cast<APlayerController>(Current))
			{
				return Controller->GetLocalPlayer() ? FunctionCallspace::Local : FunctionCallspace::Absorbed;
			}
			Current = Current->GetOwner();
		}
		return FunctionCallspace::Absorbed;
	}
	return FunctionCallspace::Local;
}

bool AActor::CallRemoteFunction(UFunction* Function, void* Parms, FOutParmRec* OutParms, FFrame* Stack)
{
	return CallRemoteFunctionFor(this, Function, Parms);
}

bool AActor::CallRemoteFunctionFor(UObject* SubObject, UFunction* Function, void* Parms)
{
	UWorld* World = GetWorld();
	UNetDriver* Driver = World ? World->GetNetDriver() : nullptr;
	if (!Driver)
	{
		return false;
	}
	// The actor goes along with SubObject, which may be one of its components or the actor itself.
	// The true returned below means the driver was given the call, not that it arrived.
	Driver->ProcessRemoteFunction(this, Function, Parms, SubObject);
	return true;
}

bool AActor::SetRootComponent(USceneComponent* NewRootComponent)
{
	// A component of another actor is refused and the old root stays; null is accepted and leaves
	// the actor without a root.
	if (NewRootComponent && NewRootComponent->GetOwner() != this)
	{
		return false;
	}
	RootComponent = NewRootComponent;
	return true;
}

// Without a root, this and the getters below fall back to the origin, no rotation and unit scale,
// so callers need no check of their own.
FVector AActor::GetActorLocation() const { return RootComponent ? RootComponent->GetComponentLocation() : FVector::ZeroVector; }

FRotator AActor::GetActorRotation() const { return RootComponent ? RootComponent->GetComponentRotation() : FRotator::ZeroRotator; }

FQuat AActor::GetActorQuat() const { return RootComponent ? RootComponent->GetComponentQuat() : FQuat::Identity; }

FVector AActor::GetActorScale3D() const { return RootComponent ? RootComponent->GetComponentScale() : FVector::OneVector; }

FTransform AActor::GetActorTransform() const { return RootComponent ? RootComponent->GetComponentTransform() : FTransform::Identity; }

FVector AActor::GetActorForwardVector() const { return GetActorTransform().GetUnitAxis(EAxis::X); }

FVector AActor::GetActorRightVector() const { return GetActorTransform().GetUnitAxis(EAxis::Y); }

FVector AActor::GetActorUpVector() const { return GetActorTransform().GetUnitAxis(EAxis::Z); }

bool AActor::SetActorLocation(const FVector& NewLocation, bool bSweep, FHitResult* OutSweepHitResult, ETeleportType Teleport)
{
	if (!RootComponent)
	{
		return false;
	}
	RootComponent->SetWorldLocation(NewLocation, bSweep, OutSweepHitResult, Teleport);
	// True says there was a root to move, not that it got to NewLocation; what a sweep ran into is
	// for OutSweepHitResult to tell.
	return true;
}

bool AActor::SetActorRotation(FRotator NewRotation, ETeleportType Teleport)
{
	if (!RootComponent)
	{
		return false;
	}
	RootComponent->SetWorldRotation(NewRotation);
	return true;
}

bool AActor::SetActorRotation(const FQuat& NewRotation, ETeleportType Teleport) { return SetActorRotation(FRotator(NewRotation), Teleport); }

bool AActor::SetActorLocationAndRotation(FVector NewLocation, FRotator NewRotation, bool bSweep, FHitResult* OutSweepHitResult, ETeleportType Teleport)
{
	if (!RootComponent)
	{
		return false;
	}
	RootComponent->SetWorldLocationAndRotation(NewLocation, NewRotation);
	return true;
}

bool AActor::SetActorTransform(const FTransform& NewTransform, bool bSweep, FHitResult* OutSweepHitResult, ETeleportType Teleport)
{
	if (!RootComponent)
	{
		return false;
	}
	RootComponent->SetWorldTransform(NewTransform);
	return true;
}

void AActor::SetActorScale3D(FVector NewScale3D)
{
	if (RootComponent)
	{
		RootComponent->SetWorldScale3D(NewScale3D);
	}
}

void AActor::AddActorWorldOffset(FVector DeltaLocation, bool bSweep, FHitResult* OutSweepHitResult, ETeleportType Teleport)
{
	if (RootComponent)
	{
		RootComponent->AddWorldOffset(DeltaLocation);
	}
}

void AActor::AddActorWorldRotation(FRotator DeltaRotation)
{
	if (RootComponent)
	{
		RootComponent->AddWorldRotation(DeltaRotation);
	}
}

bool AActor::TeleportTo(const FVector& DestLocation, const FRotator& DestRotation, bool bIsATest, bool bNoCheck)
{
	if (!RootComponent)
	{
		return false;
	}
	// A test moves nothing and only answers whether there is a root to move.
	if (!bIsATest)
	{
		SetActorLocationAndRotation(DestLocation, DestRotation, false, nullptr, ETeleportType::TeleportPhysics);
	}
	return true;
}

FVector AActor::GetVelocity() const { return FVector::ZeroVector; }

float AActor::GetDistanceTo(const AActor* OtherActor) const
{
	// Null gives 0, the same as an actor at the same place, so a caller that must tell them apart
	// checks the pointer first.
	return OtherActor ? static_cast<float>(FVector::Dist(GetActorLocation(), OtherActor->GetActorLocation())) : 0.0f;
}

void AActor::GetActorEyesViewPoint(FVector& OutLocation, FRotator& OutRotation) const
{
	OutLocation = GetActorLocation();
	OutRotation = GetActorRotation();
}

void AActor::GetComponents(UClass* ComponentClass, TArray<UActorComponent*>& OutComponents) const
{
	OutComponents.Reset();
	for (UActorComponent* Component : OwnedComponents)
	{
		// A null class matches every component. The results keep the order of OwnedComponents.
		if (Component && (!ComponentClass || Component->IsA(ComponentClass)))
		{
			OutComponents.Add(Component);
		}
	}
}

UActorComponent* AActor::FindComponentByClass(const UClass* ComponentClass) const
{
	for (UActorComponent* Component : OwnedComponents)
	{
		if (Component && Component->IsA(ComponentClass))
		{
			return Component;
		}
	}
	return nullptr;
}

TArray<UActorComponent*> AActor::GetComponentsByTag(const UClass* ComponentClass, FName Tag) const
{
	TArray<UActorComponent*> Result;
	for (UActorComponent* Component : OwnedComponents)
	{
		if (Component && (!ComponentClass || Component->IsA(ComponentClass)) && Component->ComponentHasTag(Tag))
		{
			Result.Add(Component);
		}
	}
	return Result;
}

void AActor::AddInstanceComponent(UActorComponent* Component)
{
	if (Component)
	{
		InstanceComponents.AddUnique(Component);
		AddOwnedComponent(Component);
	}
}

// The component stays in OwnedComponents; RemoveOwnedComponent takes it out of both lists.
void AActor::RemoveInstanceComponent(UActorComponent* Component) { InstanceComponents.Remove(Component); }

void AActor::AddOwnedComponent(UActorComponent* Component)
{
	// Only a component that already names this actor as its owner is listed, and AddUnique makes a
	// repeated call harmless.
	if (Component && Component->GetOwner() == this)
	{
		OwnedComponents.AddUnique(Component);
	}
}

void AActor::RemoveOwnedComponent(UActorComponent* Component)
{
	OwnedComponents.Remove(Component);
	InstanceComponents.Remove(Component);
}

void AActor::RegisterAllComponents()
{
	UWorld* World = GetWorld();
	// The root first, so attached components find it.
	if (RootComponent)
	{
		RootComponent->RegisterComponentWithWorld(World);
	}
	// A copy is walked, because registering a component can run code that adds or removes others,
	// which would upset a loop over the member itself.
	const TArray<TObjectPtr<UActorComponent>> Components = OwnedComponents;
	for (UActorComponent* Component : Components)
	{
		if (Component)
		{
			Component->RegisterComponentWithWorld(World);
		}
	}
}

void AActor::UnregisterAllComponents()
{
	// Copied for the same reason as in RegisterAllComponents.
	const TArray<TObjectPtr<UActorComponent>> Components = OwnedComponents;
	for (UActorComponent* Component : Components)
	{
		if (Component)
		{
			Component->UnregisterComponent();
		}
	}
}

void AActor::GetAttachedActors(TArray<AActor*>& OutActors, bool bResetArray) const
{
	if (bResetArray)
	{
		OutActors.Reset();
	}
	for (UActorComponent* Component : OwnedComponents)
	{
		const USceneComponent* Scene = Cast<USceneComponent>(Component);
		if (!Scene)
		{
			continue;
		}
		for (USceneComponent* Child : Scene->GetAttachChildren())
		{
			AActor* ChildOwner = Child ? Child->GetOwner() : nullptr;
			// Another actor counts as attached only through its root. This actor's own components
			// are passed over, and so are single components that others have hung here.
			if (ChildOwner && ChildOwner != this && ChildOwner->GetRootComponent() == Child)
			{
				OutActors.AddUnique(ChildOwner);
			}
		}
	}
}

AActor* AActor::GetAttachParentActor() const
{
	const USceneComponent* Parent = RootComponent ? RootComponent->GetAttachParent() : nullptr;
	return Parent ? Parent->GetOwner() : nullptr;
}

void AActor::AttachToActor(AActor* ParentActor, const FAttachmentTransformRules& AttachmentRules, FName SocketName)
{
	if (ParentActor)
	{
		AttachToComponent(ParentActor->GetRootComponent(), AttachmentRules, SocketName);
	}
}

void AActor::AttachToComponent(USceneComponent* Parent, const FAttachmentTransformRules& AttachmentRules, FName SocketName)
{
	// With either root missing nothing is attached, and the caller is not told.
	if (RootComponent && Parent)
	{
		RootComponent->AttachToComponent(Parent, AttachmentRules, SocketName);
	}
}

void AActor::DetachFromActor(const FDetachmentTransformRules& DetachmentRules)
{
	if (RootComponent)
	{
		RootComponent->DetachFromComponent(DetachmentRules);
	}
}

void AActor::SetOwner(AActor* NewOwner)
{
	// Refuses a loop of owners: if A owns B, making B the owner of A walks from B to A, finds this
	// actor and leaves the owner as it was. Owning itself is refused in the same way. Null skips
	// the loop and clears the owner.
	for (AActor* Check = NewOwner; Check; Check = Check->GetOwner())
	{
		if (Check == this)
		{
			return;
		}
	}
	Owner = NewOwner;
}

AController* AActor::GetInstigatorController() const { return Instigator ? Instigator->GetController() : nullptr; }

bool AActor::Destroy(bool bNetForce, bool bShouldModifyLevel)
{
	if (bActorIsBeingDestroyed)
	{
		// A repeated call during destruction counts as success. Without a world there is nothing
		// to carry the destruction out, and the result is false.
		return true;
	}
	UWorld* World = GetWorld();
	return World ? World->DestroyActor(this, bNetForce, bShouldModifyLevel) : false;
}

void AActor::Destroyed() { OnDestroyed.Broadcast(this); }

void AActor::SetLifeSpan(float InLifespan)
{
	UWorld* World = GetWorld();
	if (!World || bActorIsBeingDestroyed)
	{
		return;
	}
	InitialLifeSpan = InLifespan;
	if (InLifespan > 0.0f)
	{
		// Setting the timer through the same handle replaces the one that is running, so the span
		// counts anew from this call. Zero or less cancels it.
		World->GetTimerManager().SetTimer(TimerHandle_LifeSpanExpired, this, &AActor::LifeSpanExpired, InLifespan);
	}
	else
	{
		World->GetTimerManager().ClearTimer(TimerHandle_LifeSpanExpired);
	}
}

float AActor::GetLifeSpan() const
{
	const UWorld* World = GetWorld();
	const float Remaining = World ? World->GetTimerManager().GetTimerRemaining(TimerHandle_LifeSpanExpired) : -1.0f;
	// A timer that is not set reports a negative time, which becomes 0, meaning no limit is
	// running.
	return Remaining < 0.0f ? 0.0f : Remaining;
}

void AActor::SetActorHiddenInGame(bool bNewHidden) { bHidden = bNewHidden; }

void AActor::SetActorEnableCollision(bool bNewActorEnableCollision) { bActorEnableCollision = bNewActorEnableCollision; }

// Callers pass a struct laid out like the script function's parameters, along with its size:
// ReceiveTick hands over a single float, 4 bytes. A missing function, or one of another size, is
// passed over without a word.
void AActor::CallScriptEvent(const TCHAR* EventName, void* Parms, int32 ParmsSize)
{
	// Only a script body with exactly this parameter record is called.
	if (UFunction* Function = FindFunction(FName(EventName)); Function && Function->ScriptBody && Function->ParmsSize == ParmsSize)
	{
		ProcessEvent(Function, Parms);
	}
}

float AActor::TakeDamage(float DamageAmount, const FDamageEvent& DamageEvent, AController* EventInstigator, AActor* DamageCauser)
{
	// Returns 0 for damage that was not taken, so callers can tell it from damage that was.
	if (!bCanBeDamaged || bActorIsBeingDestroyed || DamageAmount == 0.0f)
	{
		return 0.0f;
	}
	// An event that names no damage type gets the base class, so the handlers receive its default
	// object.
	UClass* DamageTypeClass = DamageEvent.DamageTypeClass.Get() ? DamageEvent.DamageTypeClass.Get() : UDamageType::StaticClass();
	const UDamageType* DamageType = Cast<UDamageType>(DamageTypeClass->GetDefaultObject());
	// The fields must keep the order and types of the script function's parameters, since the
	// record is passed as raw memory.
	struct FReceiveAnyDamageParms
	{
		float Damage;
		const UDamageType* DamageType;
		AController* InstigatedBy;
		AActor* DamageCauser;
	} Parms{DamageAmount, DamageType, EventInstigator, DamageCauser};
	CallScriptEvent(TEXT("ReceiveAnyDamage"), &Parms, sizeof(Parms));
	OnTakeAnyDamage.Broadcast(this, DamageAmount, DamageType, EventInstigator, DamageCauser);
	return DamageAmount;
}

void AActor::FinishSpawning(const FTransform& Transform, bool bIsDefaultTransform)
{
	// A second call does nothing, so construction and initialisation happen once.
	if (bActorInitialized)
	{
		return;
	}
	// With the default transform the root keeps the placement it already has.
	if (RootComponent && !bIsDefaultTransform)
	{
		RootComponent->SetWorldTransform(Transform);
	}
	// Runs after the transform is set, so construction sees the final placement.
	OnConstruction(GetActorTransform());
	PreInitializeComponents();
	bActorInitialized = true;
	// The loop walks a temporary copy, which lives until the loop ends, because
	// InitializeComponent may change the list. Only registered components take part.
	for (UActorComponent* Component : TArray<TObjectPtr<UActorComponent>>(OwnedComponents))
	{
		if (Component && Component->IsRegistered())
		{
			Component->InitializeComponent();
		}
	}
	PostInitializeComponents();
	UWorld* World = GetWorld();
	// The steps above can destroy the actor, hence the check. In a world that is not playing yet,
	// play is not started here.
	if (World && World->HasBegunPlay() && !bActorIsBeingDestroyed)
	{
		DispatchBeginPlay();
	}
	if (bSpawnHandlersPending && World)
	{
		// Cleared before the broadcast so that the handlers are told once, even if one of them
		// comes back here. They run last and see the actor fully set up.
		bSpawnHandlersPending = false;
		World->OnActorSpawned.Broadcast(this);
	}
}

void AActor::Tick(float DeltaSeconds)
{
	struct FReceiveTickParms
	{
		float DeltaSeconds;
	} Parms{DeltaSeconds};
	CallScriptEvent(TEXT("ReceiveTick"), &Parms, sizeof(Parms));
}

void AActor::TickActor(float DeltaTime, ELevelTick TickType, FActorTickFunction& ThisTickFunction)
{
	if (!bActorIsBeingDestroyed)
	{
		// The actor's own dilation scales its time: at 0.5, a frame of 0.02 seconds ticks it by
		// 0.01.
		Tick(DeltaTime * CustomTimeDilation);
	}
}

void AActor::CalcCamera(float DeltaTime, FMinimalViewInfo& OutResult)
{
	TArray<UCameraComponent*> Cameras;
	GetComponents(Cameras);
	for (UCameraComponent* Camera : Cameras)
	{
		// The first active camera in component order supplies the view. With none, only location
		// and rotation are filled in, and the rest of OutResult stays as the caller passed it.
		if (Camera->IsActive())
		{
			Camera->GetCameraView(DeltaTime, OutResult);
			return;
		}
	}
	GetActorEyesViewPoint(OutResult.Location, OutResult.Rotation);
}

void AActor::DispatchBeginPlay()
{
	if (bActorHasBegunPlay || bActorIsBeingDestroyed)
	{
		return;
	}
	// Set before BeginPlay, so a dispatch from within it returns at once.
	bActorHasBegunPlay = true;
	BeginPlay();
}

void AActor::BeginPlay()
{
	// Ticking starts if the actor can tick at all and either starts enabled or was enabled before
	// play began.
	PrimaryActorTick.SetTickFunctionEnable(PrimaryActorTick.bCanEverTick && (PrimaryActorTick.bStartWithTickEnabled || PrimaryActorTick.IsTickFunctionEnabled()));
	if (InitialLifeSpan > 0.0f)
	{
		// A life span given before play had no timer yet; this starts it.
		SetLifeSpan(InitialLifeSpan);
	}
	for (UActorComponent* Component : TArray<TObjectPtr<UActorComponent>>(OwnedComponents))
	{
		// A component that has already begun play, for instance one started during this loop, is
		// not begun twice.
		if (Component && Component->IsRegistered() && !Component->HasBegunPlay())
		{
			Component->BeginPlay();
		}
	}
	// The script body runs after the components have begun play, so it can use them.
	CallScriptEvent(TEXT("ReceiveBeginPlay"), nullptr, 0);
}

void AActor::RouteEndPlay(const EEndPlayReason::Type EndPlayReason)
{
	if (bHasEndedPlay)
	{
		return;
	}
	bHasEndedPlay = true;
	// An actor destroyed before it began play gets no EndPlay, but its components are unregistered
	// all the same.
	if (bActorHasBegunPlay)
	{
		EndPlay(EndPlayReason);
	}
	// Comes after EndPlay so that components end play while still registered.
	UnregisterAllComponents();
}

void AActor::EndPlay(const EEndPlayReason::Type EndPlayReason)
{
	bActorHasBegunPlay = false;
	if (UWorld* World = GetWorld())
	{
		// Clears the timers bound to this actor, the life span's among them, so none calls it
		// after play has ended.
		World->GetTimerManager().ClearAllTimersForObject(this);
	}
	for (UActorComponent* Component : TArray<TObjectPtr<UActorComponent>>(OwnedComponents))
	{
		// Mirrors BeginPlay: only components that began play are told that it ended.
		if (Component && Component->HasBegunPlay())
		{
			Component->EndPlay(EndPlayReason);
		}
	}
}
