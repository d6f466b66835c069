#pragma once

#include "CoreMinimal.h"
#include "Animation/AnimationAsset.h"
#include "Animation/AnimNodeBase.h"
#include "AnimSequence.generated.h"

// Where and how a clip is sampled: the time in seconds, given explicitly.
struct FAnimExtractContext
{
	explicit FAnimExtractContext(double InCurrentTime = 0.0, bool InbExtractRootMotion = false)
		: CurrentTime(InCurrentTime), bExtractRootMotion(InbExtractRootMotion)
	{
	}

	double CurrentTime = 0.0;
	bool bExtractRootMotion = false;
};

// The pose a clip is sampled into.
struct FAnimationPoseData
{
	explicit FAnimationPoseData(FPoseContext& InPoseContext) : Pose(InPoseContext.Pose) {}
	explicit FAnimationPoseData(FCompactPose& InPose) : Pose(InPose) {}
	FCompactPose& GetPose() { return Pose; }

private:
	FCompactPose& Pose;
};

// The keys of one bone over time. Each key array is empty (the channel keeps the bone's
// reference pose), holds one key (constant) or one key per time.
struct FAnimBoneTrack
{
	FName BoneName;
	// Ascending seconds.
	TArray<float> KeyTimes;
	TArray<FVector> PosKeys;
	TArray<FQuat> RotKeys;
	TArray<FVector> ScaleKeys;
};

// An animation clip: bone tracks sampled at any time between their keys (linear for locations
// and scales, spherical for rotations; held before the first key and after the last). Immutable
// once built, so worker threads may sample it.
UCLASS()
class UAnimSequence : public UAnimationAsset
{
	GENERATED_BODY()

public:
	UAnimSequence(const FObjectInitializer& ObjectInitializer = FObjectInitializer::Get());

	float GetPlayLength() const { return PlayLength; }
	// The output's required bones at the context's time; bones without a track keep the reference
	// pose. No root motion is extracted.
	void GetAnimationPose(FAnimationPoseData& OutAnimationPoseData, const FAnimExtractContext& ExtractionContext) const;

	// Builds the clip (content loading and tests). Tracks without a bone name or whose key arrays
	// do not fit their times are dropped; a negative length becomes 0.
	void Build(float InPlayLength, const TArray<FAnimBoneTrack>& InTracks);
	const TArray<FAnimBoneTrack>& GetBoneTracks() const { return Tracks; }

private:
	float PlayLength = 0.0f;
	TArray<FAnimBoneTrack> Tracks;
};
