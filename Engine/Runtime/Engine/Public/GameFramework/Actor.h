#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "UObject/ScriptDelegates.h"
#include "Templates/Casts.h"
#include "Templates/SubclassOf.h"
#include "Engine/EngineBaseTypes.h"
#include "Engine/EngineTypes.h"
#include "Engine/TimerHandle.h"
#include "Components/SceneComponent.h"
#include "Actor.generated.h"

class AController;
class APawn;
class ULevel;
class UDamageType;
class UPrimitiveComponent;
class UWorld;
struct FDamageEvent;

DECLARE_DYNAMIC_MULTICAST_DELEGATE_OneParam(FActorDestroyedSignature, AActor*, DestroyedActor);
DECLARE_DYNAMIC_MULTICAST_DELEGATE_FiveParams(FTakeAnyDamageSignature, AActor*, DamagedActor, float, Damage, const UDamageType*, DamageType,
	AController*, InstigatedBy, AActor*, DamageCauser);

// An object placed or spawned in a level: components (one of them the root, which holds the
// actor's transform), a tick, play from BeginPlay to EndPlay, ownership and a network role.
UCLASS()
class AActor : public UObject
{
	GENERATED_BODY()

public:
	AActor(const FObjectInitializer& ObjectInitializer = FObjectInitializer::Get());

	FActorTickFunction PrimaryActorTick;

	UPROPERTY()
	TArray<FName> Tags;

	// Seconds until the actor destroys itself after BeginPlay; 0 for never.
	UPROPERTY()
	float InitialLifeSpan = 0.0f;

	UPROPERTY()
	bool bCanBeDamaged = true;

	UPROPERTY()
	float CustomTimeDilation = 1.0f;

	UPROPERTY()
	FActorDestroyedSignature OnDestroyed;

	UPROPERTY()
	FTakeAnyDamageSignature OnTakeAnyDamage;

	UWorld* GetWorld() const override;
	ULevel* GetLevel() const;
	ENetMode GetNetMode() const;
	bool IsNetMode(ENetMode Mode) const { return GetNetMode() == Mode; }
	ENetRole GetLocalRole() const { return Role; }
	ENetRole GetRemoteRole() const { return RemoteRole; }
	bool HasAuthority() const { return Role == ROLE_Authority; }
	void SetRole(ENetRole InRole) { Role = InRole; }
	void SetRemoteRoleForBackwardsCompat(ENetRole InRemoteRole) { RemoteRole = InRemoteRole; }
	void SetReplicates(bool bInReplicates) { bReplicates = bInReplicates; }
	bool GetIsReplicated() const { return bReplicates; }

	USceneComponent* GetRootComponent() const { return RootComponent; }
	bool SetRootComponent(USceneComponent* NewRootComponent);

	FVector GetActorLocation() const;
	FRotator GetActorRotation() const;
	FQuat GetActorQuat() const;
	FVector GetActorScale3D() const;
	FTransform GetActorTransform() const;
	FVector GetActorForwardVector() const;
	FVector GetActorRightVector() const;
	FVector GetActorUpVector() const;
	bool SetActorLocation(const FVector& NewLocation, bool bSweep = false, struct FHitResult* OutSweepHitResult = nullptr,
		ETeleportType Teleport = ETeleportType::None);
	bool SetActorRotation(FRotator NewRotation, ETeleportType Teleport = ETeleportType::None);
	bool SetActorRotation(const FQuat& NewRotation, ETeleportType Teleport = ETeleportType::None);
	bool SetActorLocationAndRotation(FVector NewLocation, FRotator NewRotation, bool bSweep = false, struct FHitResult* OutSweepHitResult = nullptr,
		ETeleportType Teleport = ETeleportType::None);
	bool SetActorTransform(const FTransform& NewTransform, bool bSweep = false, struct FHitResult* OutSweepHitResult = nullptr,
		ETeleportType Teleport = ETeleportType::None);
	void SetActorScale3D(FVector NewScale3D);
	void AddActorWorldOffset(FVector DeltaLocation, bool bSweep = false, struct FHitResult* OutSweepHitResult = nullptr,
		ETeleportType Teleport = ETeleportType::None);
	void AddActorWorldRotation(FRotator DeltaRotation);
	bool TeleportTo(const FVector& DestLocation, const FRotator& DestRotation, bool bIsATest = false, bool bNoCheck = false);
	// The root component's velocity (zero without a root or movement).
	virtual FVector GetVelocity() const;
	float GetDistanceTo(const AActor* OtherActor) const;

	// Where the actor looks from: its location and rotation unless a subclass knows better.
	virtual void GetActorEyesViewPoint(FVector& OutLocation, FRotator& OutRotation) const;

	bool ActorHasTag(FName Tag) const { return !Tag.IsNone() && Tags.Contains(Tag); }

	template<class T>
	void GetComponents(TArray<T*>& OutComponents, bool bIncludeFromChildActors = false) const
	{
		OutComponents.Reset();
		for (UActorComponent* Component : OwnedComponents)
		{
			if (T* Typed = Cast<T>(Component))
			{
				OutComponents.Add(Typed);
			}
		}
	}
	void GetComponents(UClass* ComponentClass, TArray<UActorComponent*>& OutComponents) const;
	const TArray<TObjectPtr<UActorComponent>>& GetComponents() const { return OwnedComponents; }
	template<class T>
	T* FindComponentByClass() const
	{
		return Cast<T>(FindComponentByClass(T::StaticClass()));
	}
	UActorComponent* FindComponentByClass(const UClass* ComponentClass) const;
	UActorComponent* GetComponentByClass(const UClass* ComponentClass) const { return FindComponentByClass(ComponentClass); }
	TArray<UActorComponent*> GetComponentsByTag(const UClass* ComponentClass, FName Tag) const;

	// Components made at run time (NewObject with this actor as outer, then RegisterComponent).
	void AddInstanceComponent(UActorComponent* Component);
	void RemoveInstanceComponent(UActorComponent* Component);
	const TArray<TObjectPtr<UActorComponent>>& GetInstanceComponents() const { return InstanceComponents; }
	// Called by components themselves; every component whose outer is the actor is owned.
	void AddOwnedComponent(UActorComponent* Component);
	void RemoveOwnedComponent(UActorComponent* Component);
	void RegisterAllComponents();
	void UnregisterAllComponents();

	// The actors whose root is attached to this actor's components (direct only).
	void GetAttachedActors(TArray<AActor*>& OutActors, bool bResetArray = true) const;
	AActor* GetAttachParentActor() const;
	void AttachToActor(AActor* ParentActor, const FAttachmentTransformRules& AttachmentRules, FName SocketName = NAME_None);
	void AttachToComponent(USceneComponent* Parent, const FAttachmentTransformRules& AttachmentRules, FName SocketName = NAME_None);
	void DetachFromActor(const FDetachmentTransformRules& DetachmentRules);

	AActor* GetOwner() const { return Owner; }
	template<class T>
	T* GetOwner() const
	{
		return Cast<T>(Owner);
	}
	virtual void SetOwner(AActor* NewOwner);
	APawn* GetInstigator() const { return Instigator; }
	template<class T>
	T* GetInstigator() const
	{
		return Cast<T>(Instigator);
	}
	AController* GetInstigatorController() const;
	void SetInstigator(APawn* InInstigator) { Instigator = InInstigator; }

	// Destroys the actor: OnDestroyed and EndPlay now, then it is garbage (IsValid false, weak
	// pointers null); it leaves its level at the end of the frame. True when it is (or already
	// was) being destroyed.
	bool Destroy(bool bNetForce = false, bool bShouldModifyLevel = true);
	bool IsPendingKillPending() const { return bActorIsBeingDestroyed || !IsValid(this); }
	bool IsActorBeingDestroyed() const { return bActorIsBeingDestroyed; }
	virtual void Destroyed();
	void SetLifeSpan(float InLifespan);
	float GetLifeSpan() const;
	virtual void LifeSpanExpired() { Destroy(); }

	void SetActorHiddenInGame(bool bNewHidden);
	bool IsHidden() const { return bHidden; }
	void SetActorEnableCollision(bool bNewActorEnableCollision);
	bool GetActorEnableCollision() const { return bActorEnableCollision; }
	void SetCanBeDamaged(bool bInCanBeDamaged) { bCanBeDamaged = bInCanBeDamaged; }
	bool CanBeDamaged() const { return bCanBeDamaged; }
	void SetActorTickEnabled(bool bEnabled) { PrimaryActorTick.SetTickFunctionEnable(bEnabled); }
	bool IsActorTickEnabled() const { return PrimaryActorTick.IsTickFunctionEnabled(); }
	void SetActorTickInterval(float TickInterval) { PrimaryActorTick.TickInterval = TickInterval; }
	void SetTickGroup(ETickingGroup NewTickGroup) { PrimaryActorTick.TickGroup = NewTickGroup; }

	// Applies damage: the script class's ReceiveAnyDamage event first, then OnTakeAnyDamage. Returns the damage
	// taken (0 when the actor cannot be damaged).
	virtual float TakeDamage(float DamageAmount, const FDamageEvent& DamageEvent, AController* EventInstigator, AActor* DamageCauser);

	virtual void PostInitializeComponents() {}
	virtual void PreInitializeComponents() {}
	virtual void OnConstruction(const FTransform& Transform) {}
	virtual void PostActorCreated() {}
	// Finishes a spawn made with bDeferConstruction.
	void FinishSpawning(const FTransform& Transform, bool bIsDefaultTransform = false);
	bool IsActorInitialized() const { return bActorInitialized; }

	virtual void Tick(float DeltaSeconds);
	virtual void TickActor(float DeltaTime, enum ELevelTick TickType, FActorTickFunction& ThisTickFunction);

	// Begins play once (BeginPlay), with the components.
	void DispatchBeginPlay();
	bool HasActorBegunPlay() const { return bActorHasBegunPlay; }
	// Ends play once (EndPlay).
	void RouteEndPlay(const EEndPlayReason::Type EndPlayReason);

	void PostInitProperties() override;

protected:
	virtual void BeginPlay();
	virtual void EndPlay(const EEndPlayReason::Type EndPlayReason);

	UPROPERTY()
	TObjectPtr<USceneComponent> RootComponent;

	UPROPERTY()
	bool bHidden = false;

	UPROPERTY()
	bool bReplicates = false;

private:
	friend class UWorld;

	// Calls the event a script class defines by name (ReceiveBeginPlay, ReceiveTick, ReceiveAnyDamage).
	void CallScriptEvent(const TCHAR* EventName, void* Parms, int32 ParmsSize);

	UPROPERTY()
	TObjectPtr<AActor> Owner;
	UPROPERTY()
	TObjectPtr<APawn> Instigator;
	UPROPERTY()
	TArray<TObjectPtr<UActorComponent>> OwnedComponents;
	UPROPERTY()
	TArray<TObjectPtr<UActorComponent>> InstanceComponents;

	bool bActorEnableCollision = true;
	bool bActorIsBeingDestroyed = false;
	bool bActorHasBegunPlay = false;
	bool bActorInitialized = false;
	bool bHasEndedPlay = false;
	ENetRole Role = ROLE_Authority;
	ENetRole RemoteRole = ROLE_None;
	FTimerHandle TimerHandle_LifeSpanExpired;
};

// A component array filled from an actor, as the engine's inline array is.
template<class T>
class TInlineComponentArray : public TArray<T>
{
public:
	TInlineComponentArray() = default;
	explicit TInlineComponentArray(const AActor* Actor, bool bIncludeFromChildActors = false)
	{
		if (Actor)
		{
			Actor->GetComponents(*this, bIncludeFromChildActors);
		}
	}
};
