/*
 * Writes the calls made on the test animation instances and their proxies into one static log.
 * NativeUpdateAnimation raises the instance's Lift by Climb, the next PreUpdate copies it into the
 * proxy, and Evaluate adds that copy to the root bone. Evaluate may run on another thread, so it
 * reads the proxy's members and not the instance.
 */
#include "TestAnimInstance.h"

#include <chrono>

void FAnimCallLog::Add(const char* Call)
{
	std::lock_guard<std::mutex> Guard(Lock);
	Entries.emplace_back(Call);
}

// Returns a copy made under the lock, so a caller can compare it while other threads go on adding.
std::vector<std::string> FAnimCallLog::Calls() const
{
	std::lock_guard<std::mutex> Guard(Lock);
	return Entries;
}

FTestAnimProxy::~FTestAnimProxy() { UTestAnimInstance::Log().Add("~Proxy"); }

void FTestAnimProxy::PreUpdate(UAnimInstance* InAnimInstance, float DeltaSeconds)
{
	FAnimInstanceProxy::PreUpdate(InAnimInstance, DeltaSeconds);
	UTestAnimInstance::Log().Add("PreUpdate");
	Lift = CastChecked<UTestAnimInstance>(InAnimInstance)->Lift;
}

bool FTestAnimProxy::Evaluate(FPoseContext& Output)
{
	UTestAnimInstance::Log().Add("Evaluate");
	EvaluatedOn = std::this_thread::get_id();
	if (Gate.valid())
	{
		// A gate that stays shut gives false after the 10 s and evaluation goes on, so a test
		// fails instead of hanging.
		bGateOpened = Gate.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
	}
	Output.ResetToRefPose();
	if (Output.Pose.GetNumBones() > 0)
	{
		// Bones hold transforms relative to their parent, so moving bone 0 carries the whole
		// skeleton with it.
		const FCompactPoseBoneIndex Root(0);
		Output.Pose[Root].SetTranslation(Output.Pose[Root].GetTranslation() + FVector(0.0, 0.0, Lift));
	}
	bEvaluated = true;
	return true;
}

UTestAnimInstance::UTestAnimInstance(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer) {}

FAnimCallLog& UTestAnimInstance::Log()
{
	static FAnimCallLog Instance;
	return Instance;
}

void UTestAnimInstance::NativeInitializeAnimation() { Log().Add("NativeInitializeAnimation"); }

void UTestAnimInstance::NativeUpdateAnimation(float DeltaSeconds)
{
	Log().Add("NativeUpdateAnimation");
	Lift += Climb;
}

FAnimInstanceProxy* UTestAnimInstance::CreateAnimInstanceProxy()
{
	Log().Add("CreateAnimInstanceProxy");
	return new FTestAnimProxy(this);
}

void UTestAnimInstance::DestroyAnimInstanceProxy(FAnimInstanceProxy* InProxy)
{
	Log().Add("DestroyAnimInstanceProxy");
	delete InProxy;
}

UOtherTestAnimInstance::UOtherTestAnimInstance(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer) {}
