/*
 * Keeps components in an attachment tree, each placed relative to a socket of its parent. World
 * transforms are not stored: GetComponentTransform composes them up the chain on each call, so
 * moving a parent moves its children without any update. The world setters convert their input to
 * relative values. SetAttachment changes both sides of a link together, and its public callers
 * refuse cycles, since the walks up the chain would never end in one.
 */
#include "Components/SceneComponent.h"
#include "GameFramework/Actor.h"

USceneComponent::USceneComponent(const FObjectInitializer& ObjectInitializer)
	: Super(ObjectInitializer), bHiddenInGame(false), RelativeScale3D(FVector::OneVector)
{
}

// Does no cycle check and leaves the relative transform alone; callers see to both. A null parent
// detaches and clears the socket name.
void USceneComponent::SetAttachment(USceneComponent* InParent, FName InSocketName)
{
	if (AttachParent)
	{
		AttachParent->AttachChildren.Remove(this);
	}
	AttachParent = InParent;
	AttachSocketName = InParent ? InSocketName : NAME_None;
	if (InParent)
	{
		InParent->AttachChildren.AddUnique(this);
	}
}

void USceneComponent::SetupAttachment(USceneComponent* InParent, FName InSocketName)
{
	// Refuses the component itself and its own descendants as parent. Null passes and detaches.
	if (InParent == this || (InParent && InParent->IsAttachedTo(this)))
	{
		return;
	}
	// The relative values stay as they are and from now on count from the new parent, so the world
	// placement can change.
	SetAttachment(InParent, InSocketName);
}

bool USceneComponent::AttachToComponent(USceneComponent* Parent, const FAttachmentTransformRules& AttachmentRules, FName SocketName)
{
	if (!Parent || Parent == this || Parent->IsAttachedTo(this))
	{
		return false;
	}
	// Taken before the link changes, because afterwards GetComponentTransform would go through the
	// new parent.
	const FTransform World = GetComponentTransform();
	SetAttachment(Parent, SocketName);
	const FTransform ParentWorld = Parent->GetSocketTransform(SocketName);
	// With the component at world X 100 and an unrotated, unscaled parent at X 30, KeepWorld
	// stores 70, SnapToTarget stores 0 and KeepRelative leaves the old number. Location, rotation
	// and scale each follow their own rule.
	const FTransform RelativeToParent = World.GetRelativeTransform(ParentWorld);

	switch (AttachmentRules.LocationRule)
	{
	case EAttachmentRule::KeepWorld:
		RelativeLocation = RelativeToParent.GetLocation();
		break;
	case EAttachmentRule::SnapToTarget:
		RelativeLocation = FVector::ZeroVector;
		break;
	case EAttachmentRule::KeepRelative:
		break;
	}
	switch (AttachmentRules.RotationRule)
	{
	case EAttachmentRule::KeepWorld:
		RelativeRotation = RelativeToParent.Rotator();
		break;
	case EAttachmentRule::SnapToTarget:
		RelativeRotation = FRotator::ZeroRotator;
		break;
	case EAttachmentRule::KeepRelative:
		break;
	}
	switch (AttachmentRules.ScaleRule)
	{
	case EAttachmentRule::KeepWorld:
		RelativeScale3D = RelativeToParent.GetScale3D();
		break;
	case EAttachmentRule::SnapToTarget:
		RelativeScale3D = FVector::OneVector;
		break;
	case EAttachmentRule::KeepRelative:
		break;
	}
	return true;
}

void USceneComponent::DetachFromComponent(const FDetachmentTransformRules& DetachmentRules)
{
	if (!AttachParent)
	{
		return;
	}
	// Has to be read while the parent still contributes to it.
	const FTransform World = GetComponentTransform();
	SetAttachment(nullptr, NAME_None);
	if (DetachmentRules.LocationRule == EDetachmentRule::KeepWorld)
	{
		// Without a parent, relative and world values are the same. Parts not kept in world space
		// retain their relative numbers, which now count from the world origin.
		RelativeLocation = World.GetLocation();
	}
	if (DetachmentRules.RotationRule == EDetachmentRule::KeepWorld)
	{
		RelativeRotation = World.Rotator();
	}
	if (DetachmentRules.ScaleRule == EDetachmentRule::KeepWorld)
	{
		RelativeScale3D = World.GetScale3D();
	}
}

void USceneComponent::GetChildrenComponents(bool bIncludeAllDescendants, TArray<USceneComponent*>& Children) const
{
	Children.Reset();
	for (USceneComponent* Child : AttachChildren)
	{
		if (Child)
		{
			Children.Add(Child);
		}
	}
	if (bIncludeAllDescendants)
	{
		// Children serves as its own queue: each entry appends its children, so the result is
		// ordered level by level. The loop uses an index and reads Num each time because the array
		// grows while it runs.
		for (int32 Index = 0; Index < Children.Num(); ++Index)
		{
			for (USceneComponent* Grandchild : Children[Index]->AttachChildren)
			{
				if (Grandchild)
				{
					Children.Add(Grandchild);
				}
			}
		}
	}
}

// Looks only at ancestors, so a component is not attached to itself; the attaching methods
// therefore test that case separately.
bool USceneComponent::IsAttachedTo(const USceneComponent* TestComp) const
{
	for (const USceneComponent* Parent = AttachParent; Parent; Parent = Parent->AttachParent)
	{
		if (Parent == TestComp)
		{
			return true;
		}
	}
	return false;
}

void USceneComponent::SetRelativeLocation(FVector NewLocation, bool, FHitResult*, ETeleportType) { RelativeLocation = NewLocation; }

void USceneComponent::SetRelativeRotation(FRotator NewRotation, bool, FHitResult*, ETeleportType) { RelativeRotation = NewRotation; }

void USceneComponent::SetRelativeLocationAndRotation(FVector NewLocation, FRotator NewRotation, bool, FHitResult*, ETeleportType)
{
	RelativeLocation = NewLocation;
	RelativeRotation = NewRotation;
}

void USceneComponent::SetRelativeScale3D(FVector NewScale3D) { RelativeScale3D = NewScale3D; }

void USceneComponent::SetRelativeTransform(const FTransform& NewTransform, bool, FHitResult*, ETeleportType)
{
	RelativeLocation = NewTransform.GetLocation();
	RelativeRotation = NewTransform.Rotator();
	RelativeScale3D = NewTransform.GetScale3D();
}

FTransform USceneComponent::GetComponentTransform() const
{
	const FTransform Relative = GetRelativeTransform();
	// The left transform is applied first. The parent's socket transform calls this method on the
	// parent in turn, until a component without a parent is reached.
	return AttachParent ? Relative * AttachParent->GetSocketTransform(AttachSocketName) : Relative;
}

void USceneComponent::SetWorldLocation(FVector NewLocation, bool, FHitResult*, ETeleportType)
{
	// The inverse also undoes the parent's scale: under a parent at X 10 with scale 2, world X 30
	// becomes relative 10.
	RelativeLocation = AttachParent ? AttachParent->GetSocketTransform(AttachSocketName).InverseTransformPosition(NewLocation) : NewLocation;
}

void USceneComponent::SetWorldRotation(FRotator NewRotation, bool, FHitResult*, ETeleportType)
{
	if (AttachParent)
	{
		const FQuat ParentRotation = AttachParent->GetSocketTransform(AttachSocketName).GetRotation();
		// Takes the parent's rotation out first: under a parent with yaw 90, a world yaw of 120 is
		// stored as 30.
		RelativeRotation = FRotator(ParentRotation.Inverse() * NewRotation.Quaternion());
	}
	else
	{
		RelativeRotation = NewRotation;
	}
}

void USceneComponent::SetWorldLocationAndRotation(FVector NewLocation, FRotator NewRotation, bool, FHitResult*, ETeleportType)
{
	SetWorldLocation(NewLocation);
	SetWorldRotation(NewRotation);
}

void USceneComponent::SetWorldScale3D(FVector NewScale)
{
	if (AttachParent)
	{
		// A parent scale of 2 and a wanted scale of 3 give 1.5. The safe reciprocal is 0 for an
		// axis scaled to nearly zero, which avoids dividing by it.
		RelativeScale3D = NewScale * FTransform::GetSafeScaleReciprocal(AttachParent->GetSocketTransform(AttachSocketName).GetScale3D());
	}
	else
	{
		RelativeScale3D = NewScale;
	}
}

void USceneComponent::SetWorldTransform(const FTransform& NewTransform, bool, FHitResult*, ETeleportType)
{
	// Location, rotation and scale are converted together, then stored by SetRelativeTransform.
	SetRelativeTransform(AttachParent ? NewTransform.GetRelativeTransform(AttachParent->GetSocketTransform(AttachSocketName)) : NewTransform);
}

void USceneComponent::AddWorldOffset(FVector DeltaLocation, bool, FHitResult*, ETeleportType)
{
	// Goes through world space, so the offset is not turned or scaled by the parent.
	SetWorldLocation(GetComponentLocation() + DeltaLocation);
}

void USceneComponent::AddSocket(FName InSocketName, const FTransform& RelativeTransform)
{
	if (!InSocketName.IsNone())
	{
		// Adding a name that already exists replaces its transform.
		Sockets.Add(InSocketName, RelativeTransform);
	}
}

bool USceneComponent::DoesSocketExist(FName InSocketName) const { return !InSocketName.IsNone() && Sockets.Contains(InSocketName); }

FTransform USceneComponent::GetSocketTransform(FName InSocketName, ERelativeTransformSpace TransformSpace) const
{
	const FTransform* Socket = InSocketName.IsNone() ? nullptr : Sockets.Find(InSocketName);
	// An unknown or empty socket name falls back to the component's own origin, so attaching to a
	// missing socket still works.
	const FTransform Local = Socket ? *Socket : FTransform::Identity;
	switch (TransformSpace)
	{
	case RTS_Component:
	// Handled like component space: both return the socket's offset within this component.
	case RTS_ParentBoneSpace:
		return Local;
	case RTS_Actor:
	{
		const AActor* Owner = GetOwner();
		const FTransform World = Local * GetComponentTransform();
		// Without an owner there is no actor space, and the world transform is returned.
		return Owner ? World.GetRelativeTransform(Owner->GetActorTransform()) : World;
	}
	case RTS_World:
	default:
		return Local * GetComponentTransform();
	}
}

TArray<FName> USceneComponent::GetAllSocketNames() const
{
	TArray<FName> Names;
	for (const auto& Pair : Sockets)
	{
		Names.Add(Pair.Key);
	}
	return Names;
}

void USceneComponent::SetVisibility(bool bNewVisibility, bool bPropagateToChildren)
{
	bVisible = bNewVisibility;
	if (bPropagateToChildren)
	{
		for (USceneComponent* Child : AttachChildren)
		{
			if (Child)
			{
				// Passes true on, so the change reaches the whole subtree and not just the direct
				// children.
				Child->SetVisibility(bNewVisibility, true);
			}
		}
	}
}

void USceneComponent::SetHiddenInGame(bool bNewHidden, bool bPropagateToChildren)
{
	bHiddenInGame = bNewHidden;
	if (bPropagateToChildren)
	{
		for (USceneComponent* Child : AttachChildren)
		{
			if (Child)
			{
				Child->SetHiddenInGame(bNewHidden, true);
			}
		}
	}
}

// Looks at this component's own flags only; a parent hidden without propagation does not change
// the answer for its children.
bool USceneComponent::IsVisible() const { return bVisible && !bHiddenInGame; }

void USceneComponent::OnRegister()
{
	Super::OnRegister();
	// A component of an actor without a root that is not attached becomes the root.
	AActor* Owner = GetOwner();
	// The first unattached component to register takes the place; later ones find a root and leave
	// it.
	if (Owner && !Owner->GetRootComponent() && !AttachParent)
	{
		Owner->SetRootComponent(this);
	}
}

void USceneComponent::DestroyComponent(bool bPromoteChildren)
{
	USceneComponent* Parent = AttachParent;
	// A copy, because each detach below removes an entry from AttachChildren.
	TArray<TObjectPtr<USceneComponent>> Children = AttachChildren;
	for (USceneComponent* Child : Children)
	{
		if (Child)
		{
			// Children keep their world placement. Those that are not promoted, or have no
			// grandparent to go to, stay unattached where they are.
			Child->DetachFromComponent(FDetachmentTransformRules::KeepWorldTransform);
			if (bPromoteChildren && Parent)
			{
				// The detach has already made the relative values equal to the world ones, so this
				// second step keeps the place as well.
				Child->AttachToComponent(Parent, FAttachmentTransformRules::KeepWorldTransform);
			}
		}
	}
	// Takes this component off its parent's child list before the base class marks it as garbage.
	SetAttachment(nullptr, NAME_None);
	Super::DestroyComponent(bPromoteChildren);
}
