#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "Templates/Casts.h"
#include "AnimInstance.generated.h"

class AActor;
class USkeletalMeshComponent;
struct FAnimInstanceProxy;

// The animation of a skeletal mesh component, made by the component from its animation class.
// Each pose tick the engine calls, on the game thread, the proxy's PreUpdate and then
// NativeUpdateAnimation; the proxy then evaluates the pose, on an animation worker thread.
UCLASS(Transient, Blueprintable)
class UAnimInstance : public UObject
{
	GENERATED_BODY()

public:
	UAnimInstance(const FObjectInitializer& ObjectInitializer = FObjectInitializer::Get());

	virtual void NativeInitializeAnimation() {}
	virtual void NativeUpdateAnimation(float DeltaSeconds) {}

	// The component this instance animates (its outer).
	USkeletalMeshComponent* GetSkelMeshComponent() const;
	AActor* GetOwningActor() const;

	// The proxy, made on first use; game thread only.
	template<typename T>
	T& GetProxyOnGameThread()
	{
		return *static_cast<T*>(&GetProxy());
	}

	// Makes the proxy when there is none, gives it the component's bones and calls
	// NativeInitializeAnimation.
	void InitializeAnimation();
	// Gives the proxy the bones of the component's current mesh.
	void RecalcRequiredBones();
	// The proxy's PreUpdate, then NativeUpdateAnimation.
	void UpdateAnimation(float DeltaSeconds, bool bNeedsValidRootMotion = false);

	void BeginDestroy() override;

protected:
	virtual FAnimInstanceProxy* CreateAnimInstanceProxy();
	virtual void DestroyAnimInstanceProxy(FAnimInstanceProxy* InProxy);

private:
	FAnimInstanceProxy& GetProxy();

	FAnimInstanceProxy* AnimInstanceProxy = nullptr;
};
