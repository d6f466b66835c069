/*
 * Builds a puppet's final bone pose from its two animation layers. PreUpdate copies the layers,
 * death state and aim out of UQIRNPuppetAnim, and Evaluate works from those copies, since it can
 * run on a worker thread. Evaluate poses the base layer, replaces the upper-body bones with the
 * upper layer and leans the spine to the aim pitch; a death clip takes the place of all that.
 * CacheBones prepares the bone mask and spine axis when the pose's bone count changes.
 */
#include "Animation/AnimSequence.h"
#include "QIRNPuppetAnim.h"
#include "QIRNPuppetSettings.h"

namespace
{
	// Bones whose names begin with one of these (case-sensitive) take the upper layer.
	const TCHAR* const UpperBodyPrefixes[] = {TEXT("spine_01"), TEXT("spine_02"), TEXT("spine_03"), TEXT("neck_01"), TEXT("Head"), TEXT("head"),
		TEXT("clavicle_"), TEXT("upperarm_"), TEXT("lowerarm_"), TEXT("hand_"), TEXT("index_"), TEXT("middle_"), TEXT("ring_"), TEXT("pinky_"),
		TEXT("thumb_")};
	const TCHAR* const SpineBoneName = TEXT("spine_03");

	constexpr float MaxAimPitch = 0.9f;
	constexpr float SpineAimFactor = 0.6f;
	constexpr float MinSpineAim = 0.001f;
	constexpr double BlendEndTolerance = 0.00001;
	constexpr double TinySquaredLength = 1e-8;

	// The bone hand_r matches through hand_, while thigh_r matches nothing and stays on the base
	// layer.
	bool IsUpperBodyBone(const FString& Name)
	{
		for (const TCHAR* Prefix : UpperBodyPrefixes)
		{
			if (Name.StartsWith(Prefix, ESearchCase::CaseSensitive))
			{
				return true;
			}
		}
		return false;
	}

	// Normalised, or the identity when too short to normalise.
	FQuat SafeNormal(const FQuat& Q) { return Q.SizeSquared() < TinySquaredLength ? FQuat::Identity : Q.GetNormalized(0.0); }

	// Alpha is the share of Current: at 0.25, offsets of 8 and 4 give 8 * 0.25 + 4 * 0.75 = 5.
	FTransform Blend(const FTransform& Current, const FTransform& Previous, double Alpha)
	{
		FQuat From = Previous.GetRotation();
		const FQuat& To = Current.GetRotation();
		if ((To | From) < 0.0)
		{
			// A quaternion and its negative are the same rotation; flipping one when the dot
			// product is negative makes the blend take the shorter way round.
			From = From * -1.0;
		}
		return FTransform(SafeNormal(To * Alpha + From * (1.0 - Alpha)), Current.GetTranslation() * Alpha + Previous.GetTranslation() * (1.0 - Alpha),
			Current.GetScale3D() * Alpha + Previous.GetScale3D() * (1.0 - Alpha));
	}
}

void FQIRNPuppetAnimProxy::PreUpdate(UAnimInstance* InAnimInstance, float DeltaSeconds)
{
	FAnimInstanceProxy::PreUpdate(InAnimInstance, DeltaSeconds);
	const UQIRNPuppetAnim* Anim = Cast<UQIRNPuppetAnim>(InAnimInstance);
	if (!Anim)
	{
		return;
	}
	BaseLayer = Anim->BaseLayer;
	UpperLayer = Anim->UpperLayer;
	bDead = Anim->bDead;
	DeathTime = Anim->DeathTime;
	// Looked up here rather than in Evaluate, because FindAnimation may load an asset and changes
	// a shared cache.
	DeathAnimation = UQIRNPuppetAnim::FindAnimation(TEXT("Death"));
	// An AimPitch of 1.2 turns into -1.2, is clamped to -0.9 and gives the spine -0.54 radians.
	SpineAim = FMath::Clamp(-Anim->AimPitch, -MaxAimPitch, MaxAimPitch) * SpineAimFactor;
}

bool FQIRNPuppetAnimProxy::Evaluate(FPoseContext& Output)
{
	FCompactPose& Pose = Output.Pose;
	if (Pose.GetNumBones() != CachedBoneCount)
	{
		CacheBones(Output);
	}
	// Without a death clip a dead puppet keeps showing its layers, which no longer advance.
	if (bDead && DeathAnimation)
	{
		EvaluateAnimation(DeathAnimation, DeathTime, Output);
		return true;
	}
	EvaluateLayer(BaseLayer, Output);
	if (UpperLayer.Current)
	{
		FPoseContext Upper(Output);
		EvaluateLayer(UpperLayer, Upper);
		Pose.ForEachBoneIndex([&](FCompactPoseBoneIndex Index) {
			if (UpperBodyMask.IsValidIndex(Index.GetInt()) && UpperBodyMask[Index.GetInt()] == 1)
			{
				// The bone's local transform is taken whole, with no weighting between the layers.
				Pose[Index] = Upper.Pose[Index];
			}
		});
	}
	const FCompactPoseBoneIndex Spine(SpineBoneIndex);
	if (SpineBoneIndex != -1 && Pose.IsValidIndex(Spine) && FMath::Abs(SpineAim) > MinSpineAim)
	{
		const FQuat Turn(SpineAxis, SpineAim);
		// The turn multiplies from the left because SpineAxis is given in the parent bone's space.
		Pose[Spine].SetRotation(SafeNormal(Turn * Pose[Spine].GetRotation()));
	}
	return true;
}

void FQIRNPuppetAnimProxy::CacheBones(const FPoseContext& Output)
{
	const FBoneContainer& Bones = Output.Pose.GetBoneContainer();
	const FReferenceSkeleton& Skeleton = Bones.GetReferenceSkeleton();
	UpperBodyMask.SetNumZeroed(Output.Pose.GetNumBones());
	SpineBoneIndex = -1;
	Output.Pose.ForEachBoneIndex([&](FCompactPoseBoneIndex Index) {
		const int32 MeshIndex = Bones.MakeMeshPoseIndex(Index).GetInt();
		const FString Name = Skeleton.GetBoneName(MeshIndex).ToString();
		UpperBodyMask[Index.GetInt()] = IsUpperBodyBone(Name) ? 1 : 0;
		// The mask is set for every bone before this test; what follows is for the spine bone
		// alone.
		if (!Name.Equals(SpineBoneName, ESearchCase::IgnoreCase))
		{
			return;
		}
		SpineBoneIndex = Index.GetInt();
		// The parent's reference rotation in the mesh's space.
		FQuat ParentRotation = FQuat::Identity;
		for (int32 Parent = Skeleton.GetParentIndex(MeshIndex); Parent != INDEX_NONE; Parent = Skeleton.GetParentIndex(Parent))
		{
			// Going from the parent up to the root, each ancestor multiplies from the left, which
			// adds up to the parent's rotation in mesh space.
			ParentRotation = Skeleton.GetRefBonePose()[Parent].GetRotation() * ParentRotation;
		}
		// The actor's forward seen in the mesh's space, and the axis across it.
		const double Yaw = FMath::DegreesToRadians(-static_cast<double>(QIRNPuppetSettings::GetMeshYaw()));
		double Sin = 0.0;
		double Cos = 0.0;
		FMath::SinCos(&Sin, &Cos, Yaw);
		const FVector Forward(Cos, Sin, 0.0);
		// A quarter turn makes (x, y) into (-y, x): with a mesh yaw of -90, forward is (0, 1, 0)
		// and the axis (-1, 0, 0). The inverse then brings it into the parent's space, where
		// Evaluate uses it.
		const FVector Axis = ParentRotation.Inverse().RotateVector(FVector(-Forward.Y, Forward.X, 0.0));
		const double SquaredLength = Axis.SizeSquared();
		SpineAxis = SquaredLength < TinySquaredLength ? FVector::ZeroVector : SquaredLength == 1.0 ? Axis : Axis / FMath::Sqrt(SquaredLength);
	});
	CachedBoneCount = Output.Pose.GetNumBones();
}

void FQIRNPuppetAnimProxy::EvaluateLayer(const FQIRNPuppetAnimLayer& Layer, FPoseContext& Output)
{
	EvaluateAnimation(Layer.Current, Layer.CurrentTime, Output);
	if (!Layer.Previous || Layer.Alpha >= 1.0f)
	{
		return;
	}
	// Output already holds the current clip, so the previous one is posed in a context of its own.
	FPoseContext Previous(Output);
	EvaluateAnimation(Layer.Previous, Layer.PreviousTime, Previous);
	const double Alpha = Layer.Alpha;
	Output.Pose.ForEachBoneIndex([&](FCompactPoseBoneIndex Index) {
		// Close to 0 the previous pose is copied, and close to 1 the current one stays as it is;
		// only between them is a blend computed.
		if (FMath::Abs(Alpha) <= BlendEndTolerance)
		{
			Output.Pose[Index] = Previous.Pose[Index];
		}
		else if (FMath::Abs(Alpha - 1.0) > BlendEndTolerance)
		{
			Output.Pose[Index] = Blend(Output.Pose[Index], Previous.Pose[Index], Alpha);
		}
	});
}

// Output is filled even for a null clip, with the reference pose or the additive identity. Root
// motion is not extracted, as ApplyPose places the actor.
void FQIRNPuppetAnimProxy::EvaluateAnimation(const UAnimSequence* Clip, float Time, FPoseContext& Output)
{
	if (Clip)
	{
		FAnimationPoseData PoseData(Output);
		Clip->GetAnimationPose(PoseData, FAnimExtractContext(Time, false));
	}
	else if (Output.ExpectsAdditivePose())
	{
		Output.ResetToAdditiveIdentity();
	}
	else
	{
		Output.ResetToRefPose();
	}
}
