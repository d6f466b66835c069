#pragma once

#include "CoreMinimal.h"
#include "Animation/AnimInstance.h"
#include "Animation/AnimInstanceProxy.h"

#include <atomic>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "TestAnimInstance.generated.h"

// What the test instances and proxies did, in order, from whichever thread.
struct FAnimCallLog
{
	void Add(const char* Call);
	std::vector<std::string> Calls() const;

	mutable std::mutex Lock;
	std::vector<std::string> Entries;
};

// A proxy that copies its instance's Lift in PreUpdate and raises the root bone by it. Evaluate
// may be held at a gate the test opens, and records the thread it ran on.
struct FTestAnimProxy : public FAnimInstanceProxy
{
	explicit FTestAnimProxy(UAnimInstance* Instance) : FAnimInstanceProxy(Instance) {}
	~FTestAnimProxy() override;

	double Lift = 0.0;
	std::thread::id EvaluatedOn;
	// When set, Evaluate waits for it (at most 10 s) and records whether it opened.
	std::shared_future<void> Gate;
	std::atomic<bool> bGateOpened{false};
	std::atomic<bool> bEvaluated{false};

protected:
	void PreUpdate(UAnimInstance* InAnimInstance, float DeltaSeconds) override;
	bool Evaluate(FPoseContext& Output) override;
};

UCLASS()
class UTestAnimInstance : public UAnimInstance
{
	GENERATED_BODY()

public:
	UTestAnimInstance(const FObjectInitializer& ObjectInitializer = FObjectInitializer::Get());

	static FAnimCallLog& Log();

	// Set by the test; NativeUpdateAnimation adds Climb to it.
	double Lift = 0.0;
	double Climb = 0.0;

	void NativeInitializeAnimation() override;
	void NativeUpdateAnimation(float DeltaSeconds) override;

protected:
	FAnimInstanceProxy* CreateAnimInstanceProxy() override;
	void DestroyAnimInstanceProxy(FAnimInstanceProxy* InProxy) override;
};

// Another class, to see the instance replaced.
UCLASS()
class UOtherTestAnimInstance : public UAnimInstance
{
	GENERATED_BODY()

public:
	UOtherTestAnimInstance(const FObjectInitializer& ObjectInitializer = FObjectInitializer::Get());
};
