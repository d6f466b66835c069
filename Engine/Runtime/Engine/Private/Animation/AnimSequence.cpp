/*
 * Holds keyed bone tracks and samples them into a pose at a given time. Build keeps only
 * well-formed tracks, and GetAnimationPose relies on that: it indexes keys with the segment found
 * in KeyTimes without checking ranges again.
 */
#include "Animation/AnimSequence.h"

namespace
{
	// No keys leaves the channel alone, one key holds for the whole sequence, otherwise there must
	// be one key per time.
	bool FitsTimes(int32 KeyCount, int32 TimeCount) { return KeyCount == 0 || KeyCount == 1 || KeyCount == TimeCount; }

	// The segment of Times around Time and how far into it Time lies.
	void FindSegment(const TArray<float>& Times, double Time, int32& OutFirst, int32& OutSecond, double& OutAlpha)
	{
		OutFirst = 0;
		OutSecond = 0;
		OutAlpha = 0.0;
		if (Times.Num() < 2 || Time <= Times[0])
		{
			return;
		}
		if (Time >= Times.Last())
		{
			OutFirst = OutSecond = Times.Num() - 1;
			return;
		}
		int32 Next = 1;
		// Ends before the array does, because Time is below the last entry here. For times 0, 0.5,
		// 1 and Time 0.75, Next becomes 2, giving segment 1 to 2 with alpha 0.5.
		while (Times[Next] < Time)
		{
			++Next;
		}
		OutFirst = Next - 1;
		OutSecond = Next;
		const double Span = Times[Next] - Times[Next - 1];
		OutAlpha = Span > 0.0 ? (Time - Times[Next - 1]) / Span : 0.0;
	}

	// With no keys InOut keeps its incoming value.
	template<typename T, typename FLerp>
	void SampleChannel(const TArray<T>& Keys, int32 First, int32 Second, double Alpha, T& InOut, FLerp Lerp)
	{
		if (Keys.Num() == 1)
		{
			InOut = Keys[0];
		}
		else if (Keys.Num() > 1)
		{
			InOut = Lerp(Keys[First], Keys[Second], Alpha);
		}
	}
}

UAnimSequence::UAnimSequence(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer) {}

void UAnimSequence::Build(float InPlayLength, const TArray<FAnimBoneTrack>& InTracks)
{
	PlayLength = FMath::Max(InPlayLength, 0.0f);
	Tracks.Reset();
	for (const FAnimBoneTrack& Track : InTracks)
	{
		const int32 Times = Track.KeyTimes.Num();
		bool bAscending = true;
		for (int32 Index = 1; Index < Times; ++Index)
		{
			// Equal neighbouring times are accepted and act as a jump between their two keys.
			bAscending &= Track.KeyTimes[Index] >= Track.KeyTimes[Index - 1];
		}
		// A track that fails a check is left out without notice.
		if (!Track.BoneName.IsNone() && Times > 0 && bAscending && FitsTimes(Track.PosKeys.Num(), Times) && FitsTimes(Track.RotKeys.Num(), Times) &&
			FitsTimes(Track.ScaleKeys.Num(), Times))
		{
			Tracks.Add(Track);
		}
	}
}

void UAnimSequence::GetAnimationPose(FAnimationPoseData& OutAnimationPoseData, const FAnimExtractContext& ExtractionContext) const
{
	FCompactPose& Pose = OutAnimationPoseData.GetPose();
	// Bones without a track, and channels without keys, keep this reference pose.
	Pose.ResetToRefPose();
	const FBoneContainer& Bones = Pose.GetBoneContainer();
	const FReferenceSkeleton& Skeleton = Bones.GetReferenceSkeleton();
	// Time is clamped and does not wrap, so looping is up to the caller.
	const double Time = FMath::Clamp(ExtractionContext.CurrentTime, 0.0, static_cast<double>(PlayLength));
	Pose.ForEachBoneIndex([&](FCompactPoseBoneIndex Index) {
		const FName BoneName = Skeleton.GetBoneName(Bones.MakeMeshPoseIndex(Index).GetInt());
		for (const FAnimBoneTrack& Track : Tracks)
		{
			if (Track.BoneName != BoneName)
			{
				continue;
			}
			int32 First = 0;
			int32 Second = 0;
			double Alpha = 0.0;
			FindSegment(Track.KeyTimes, Time, First, Second, Alpha);
			FTransform& Bone = Pose[Index];
			FVector Location = Bone.GetTranslation();
			FQuat Rotation = Bone.GetRotation();
			FVector Scale = Bone.GetScale3D();
			const auto LerpVector = [](const FVector& A, const FVector& B, double T) { return A + (B - A) * T; };
			SampleChannel(Track.PosKeys, First, Second, Alpha, Location, LerpVector);
			SampleChannel(Track.RotKeys, First, Second, Alpha, Rotation, [](const FQuat& A, const FQuat& B, double T) { return FQuat::Slerp(A, B, T); });
			SampleChannel(Track.ScaleKeys, First, Second, Alpha, Scale, LerpVector);
			Bone = FTransform(Rotation, Location, Scale);
			// The first track with the bone's name wins; later duplicates are ignored.
			break;
		}
	});
}
