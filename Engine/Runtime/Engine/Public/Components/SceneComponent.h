/*
 * Gives a component its place in a tree of components. Only the relative location, rotation and
 * scale are stored; the world getters derive their answers through GetComponentTransform, which
 * builds on the parent's socket, so moving a parent moves its descendants without touching their
 * fields. The attachment is recorded at both ends, AttachParent in the child and AttachChildren in
 * the parent, and the two have to change together. The small helpers funnel into a few setters and
 * the virtual socket lookup.
 */
#pragma once

#include "CoreMinimal.h"
#include "Components/ActorComponent.h"
#include "Containers/EnumAsByte.h"
#include "SceneComponent.generated.h"

enum ERelativeTransformSpace : int32
{
	RTS_World,
	RTS_Actor,
	RTS_Component,
	RTS_ParentBoneSpace
};

// A component with a transform relative to the component it is attached to (at a socket of it)
// and, through that chain, a world transform. Sockets are named transforms relative to the
// component.
UCLASS()
class USceneComponent : public UActorComponent
{
	GENERATED_BODY()

public:
	USceneComponent(const FObjectInitializer& ObjectInitializer = FObjectInitializer::Get());

	// A bit-field with no initialiser here, unlike bVisible, so this declaration does not show its
	// starting value.
	UPROPERTY()
	uint8 bHiddenInGame : 1;

	// Recorded only: headless, nothing bakes static lighting or refuses to move a static component.
	TEnumAsByte<EComponentMobility::Type> Mobility = EComponentMobility::Movable;
	void SetMobility(EComponentMobility::Type NewMobility) { Mobility = NewMobility; }

	// Before registration: attach to Parent at the socket without computing anything.
	void SetupAttachment(USceneComponent* InParent, FName InSocketName = NAME_None);
	bool AttachToComponent(USceneComponent* Parent, const FAttachmentTransformRules& AttachmentRules, FName SocketName = NAME_None);
	void DetachFromComponent(const FDetachmentTransformRules& DetachmentRules);
	USceneComponent* GetAttachParent() const { return AttachParent; }
	FName GetAttachSocketName() const { return AttachSocketName; }
	const TArray<TObjectPtr<USceneComponent>>& GetAttachChildren() const { return AttachChildren; }
	void GetChildrenComponents(bool bIncludeAllDescendants, TArray<USceneComponent*>& Children) const;
	bool IsAttachedTo(const USceneComponent* TestComp) const;

	const FVector& GetRelativeLocation() const { return RelativeLocation; }
	const FRotator& GetRelativeRotation() const { return RelativeRotation; }
	const FVector& GetRelativeScale3D() const { return RelativeScale3D; }
	// Built afresh from the three stored fields on each call, so changing the returned copy does
	// not move the component; pass it to SetRelativeTransform for that.
	FTransform GetRelativeTransform() const { return FTransform(RelativeRotation, RelativeLocation, RelativeScale3D); }
	void SetRelativeLocation(FVector NewLocation, bool bSweep = false, struct FHitResult* OutSweepHitResult = nullptr, ETeleportType Teleport = ETeleportType::None);
	void SetRelativeRotation(FRotator NewRotation, bool bSweep = false, struct FHitResult* OutSweepHitResult = nullptr, ETeleportType Teleport = ETeleportType::None);
	void SetRelativeLocationAndRotation(FVector NewLocation, FRotator NewRotation, bool bSweep = false, struct FHitResult* OutSweepHitResult = nullptr,
		ETeleportType Teleport = ETeleportType::None);
	void SetRelativeScale3D(FVector NewScale3D);
	void SetRelativeTransform(const FTransform& NewTransform, bool bSweep = false, struct FHitResult* OutSweepHitResult = nullptr,
		ETeleportType Teleport = ETeleportType::None);
	// The offset is along the parent's axes, not the component's own: with a yaw of 90, adding (5,
	// 0, 0) to (10, 0, 0) still gives (15, 0, 0).
	void AddRelativeLocation(FVector DeltaLocation) { SetRelativeLocation(RelativeLocation + DeltaLocation); }
	// Adds pitch, yaw and roll separately rather than composing two rotations, so the result is a
	// turn about the component's own axes only in simple cases such as yaw alone.
	void AddRelativeRotation(FRotator DeltaRotation) { SetRelativeRotation(RelativeRotation + DeltaRotation); }

	// The world transform: the relative one on top of the parent's socket.
	FTransform GetComponentTransform() const;
	// This getter and its neighbours each ask for the whole transform again; code that needs
	// several parts should call GetComponentTransform once and keep the result. With an unrotated,
	// unscaled parent at (100, 0, 0), a relative location of (10, 0, 0) reads as (110, 0, 0).
	FVector GetComponentLocation() const { return GetComponentTransform().GetLocation(); }
	FRotator GetComponentRotation() const { return GetComponentTransform().Rotator(); }
	FQuat GetComponentQuat() const { return GetComponentTransform().GetRotation(); }
	FVector GetComponentScale() const { return GetComponentTransform().GetScale3D(); }
	FTransform GetComponentToWorld() const { return GetComponentTransform(); }
	void SetWorldLocation(FVector NewLocation, bool bSweep = false, struct FHitResult* OutSweepHitResult = nullptr, ETeleportType Teleport = ETeleportType::None);
	void SetWorldRotation(FRotator NewRotation, bool bSweep = false, struct FHitResult* OutSweepHitResult = nullptr, ETeleportType Teleport = ETeleportType::None);
	void SetWorldLocationAndRotation(FVector NewLocation, FRotator NewRotation, bool bSweep = false, struct FHitResult* OutSweepHitResult = nullptr,
		ETeleportType Teleport = ETeleportType::None);
	void SetWorldScale3D(FVector NewScale);
	void SetWorldTransform(const FTransform& NewTransform, bool bSweep = false, struct FHitResult* OutSweepHitResult = nullptr,
		ETeleportType Teleport = ETeleportType::None);
	void AddWorldOffset(FVector DeltaLocation, bool bSweep = false, struct FHitResult* OutSweepHitResult = nullptr, ETeleportType Teleport = ETeleportType::None);
	// Reads the world rotation, adds the angles one by one and writes the sum back: a world yaw of
	// 30 plus a delta of 45 asks for 75, whatever the parent's rotation.
	void AddWorldRotation(FRotator DeltaRotation) { SetWorldRotation(GetComponentRotation() + DeltaRotation); }

	// The axis vectors are in world space and of unit length, so the component's scale does not
	// lengthen them.
	FVector GetForwardVector() const { return GetComponentTransform().GetUnitAxis(EAxis::X); }
	FVector GetRightVector() const { return GetComponentTransform().GetUnitAxis(EAxis::Y); }
	FVector GetUpVector() const { return GetComponentTransform().GetUnitAxis(EAxis::Z); }

	// Sockets: a name and a transform relative to this component.
	void AddSocket(FName InSocketName, const FTransform& RelativeTransform);
	virtual bool DoesSocketExist(FName InSocketName) const;
	// The socket's transform in the space asked for; the component's own when there is no such socket.
	virtual FTransform GetSocketTransform(FName InSocketName, ERelativeTransformSpace TransformSpace = RTS_World) const;
	// The socket shortcuts use the default RTS_World space and go through the virtual
	// GetSocketTransform, so a subclass that overrides it, as the skeletal mesh does for bones,
	// changes their answers too.
	FVector GetSocketLocation(FName InSocketName) const { return GetSocketTransform(InSocketName).GetLocation(); }
	FRotator GetSocketRotation(FName InSocketName) const { return GetSocketTransform(InSocketName).Rotator(); }
	FQuat GetSocketQuaternion(FName InSocketName) const { return GetSocketTransform(InSocketName).GetRotation(); }
	TArray<FName> GetAllSocketNames() const;

	void SetVisibility(bool bNewVisibility, bool bPropagateToChildren = false);
	// Flips this component's own flag and passes that one value on; children that differed from it
	// are not flipped individually.
	void ToggleVisibility(bool bPropagateToChildren = false) { SetVisibility(!bVisible, bPropagateToChildren); }
	void SetHiddenInGame(bool bNewHidden, bool bPropagateToChildren = false);
	// The bare flag, which stays true while bHiddenInGame is set; use IsVisible to take both into
	// account.
	bool GetVisibleFlag() const { return bVisible; }
	// Visible and not hidden in game.
	virtual bool IsVisible() const;

	void OnRegister() override;
	void DestroyComponent(bool bPromoteChildren = false) override;

protected:
	UPROPERTY()
	FVector RelativeLocation;
	UPROPERTY()
	FRotator RelativeRotation;
	UPROPERTY()
	FVector RelativeScale3D;

private:
	// Sets the parent and socket and joins the parent's children.
	void SetAttachment(USceneComponent* InParent, FName InSocketName);

	// Null for a component that is attached to nothing; its relative transform is then its world
	// transform.
	UPROPERTY()
	TObjectPtr<USceneComponent> AttachParent;
	UPROPERTY()
	FName AttachSocketName;
	UPROPERTY()
	TArray<TObjectPtr<USceneComponent>> AttachChildren;

	UPROPERTY()
	bool bVisible = true;

	// Holds names and plain transforms but no object references, so it needs no UPROPERTY for
	// garbage collection.
	TMap<FName, FTransform> Sockets;
};
