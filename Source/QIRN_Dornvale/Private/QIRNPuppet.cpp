/*
 * Shows a character body with a gun in its hand, posed from state that callers set. SetModel loads
 * the body and installs UQIRNPuppetAnim, then calls SetGun, which loads the gun mesh and fixes it
 * to the hand bone. ApplyPose moves the actor and copies the movement and aim fields into the anim
 * instance, so those fields must be set before it. SetDead, Revive and PlayFire write to the anim
 * instance directly. Mesh yaw, hand poses and muzzle points come from QIRNPuppetSettings.
 */
#include "QIRNPuppet.h"

#include "Components/SkeletalMeshComponent.h"
#include "Components/StaticMeshComponent.h"
#include "Engine/SkeletalMesh.h"
#include "Engine/StaticMesh.h"
#include "QIRNJson.h"
#include "QIRNPuppetAnim.h"
#include "QIRNPuppetSettings.h"

namespace
{
	// Takes the folder and then the mesh name twice, for package and object: Guard ends in
	// SK_WEB_Guard.SK_WEB_Guard.
	const TCHAR* const BodyPath = TEXT("%sSK_WEB_%s.SK_WEB_%s");
	const TCHAR* const CharacterFolder = TEXT("/Game/QIRN/V150/Chars/");
	const TCHAR* const GunPath = TEXT("/Game/QIRN/V150/Guns/SM_W_%s.SM_W_%s");
	const FName HandBone(TEXT("hand_r"));
	const FName HeadBone(TEXT("Head"));

	constexpr float RadiansToDegrees = 57.295776f;
	constexpr float FireShowTime = 0.18f;
	constexpr double HeadAboveBone = 8.0;
	constexpr double HeadAboveRootStanding = 166.0;
	constexpr double HeadAboveRootCrouched = 116.0;
	constexpr double MuzzleAboveRoot = 140.0;
	const FVector DefaultMuzzle(30.0, 0.0, 5.0);
	// The gun sits this far ahead of the hand along the facing, and this far below it.
	constexpr double GunAheadOfHand = 7.0;
	constexpr double GunBelowHand = 2.0;
	constexpr double ScaleTolerance = 0.001;
	constexpr double MinScale = 0.0001;

	// Body mesh names by model type; anything else is the plain raider.
	struct FBodyModel
	{
		const TCHAR* Type;
		const TCHAR* Mesh;
	};
	const FBodyModel BodyModels[] = {{TEXT("guard"), TEXT("Guard")}, {TEXT("rifle"), TEXT("RaiderRifle")}, {TEXT("heavy"), TEXT("RaiderHeavy")}};
	const TCHAR* const DefaultBodyMesh = TEXT("Raider");

	// The array holds pitch, yaw and roll in that order, in degrees as FRotator takes them.
	FRotator ReadRotator(const TSharedPtr<FJsonObject>& Object, const FString& Key)
	{
		const FVector Parts = QIRNPuppetSettings::ReadVector(Object, Key, FVector::ZeroVector);
		return FRotator(Parts.X, Parts.Y, Parts.Z);
	}
}

AQIRNPuppet::AQIRNPuppet(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer)
{
	// ApplyPose gets the elapsed time from its caller, so the actor needs no tick of its own.
	PrimaryActorTick.bCanEverTick = false;
	SetCanBeDamaged(false);

	USceneComponent* Root = CreateDefaultSubobject<USceneComponent>(TEXT("Root"));
	SetRootComponent(Root);

	Body = CreateDefaultSubobject<USkeletalMeshComponent>(TEXT("Body"));
	Body->SetupAttachment(Root);
	Body->SetCollisionEnabled(ECollisionEnabled::NoCollision);
	Body->SetGenerateOverlapEvents(false);
	// While the body is not rendered its pose is not ticked, so bone positions read from it stay
	// at the last evaluated pose.
	Body->VisibilityBasedAnimTickOption = EVisibilityBasedAnimTickOption::OnlyTickPoseWhenRendered;
	Body->bReceivesDecals = false;

	Gun = CreateDefaultSubobject<UStaticMeshComponent>(TEXT("Gun"));
	Gun->SetupAttachment(Body);
	Gun->SetCollisionEnabled(ECollisionEnabled::NoCollision);
	Gun->bReceivesDecals = false;
}

UQIRNPuppetAnim* AQIRNPuppet::GetPuppetAnim() const { return Body ? Cast<UQIRNPuppetAnim>(Body->GetAnimInstance()) : nullptr; }

// An unknown type gets the raider body, and a mesh that fails to load leaves the old one in place.
// Yaw, anim class and gun are applied again in either case.
void AQIRNPuppet::SetModel(const FString& Type)
{
	const TCHAR* MeshName = DefaultBodyMesh;
	for (const FBodyModel& Model : BodyModels)
	{
		if (Type.Equals(Model.Type, ESearchCase::IgnoreCase))
		{
			MeshName = Model.Mesh;
		}
	}
	if (USkeletalMesh* Mesh = LoadObject<USkeletalMesh>(nullptr, *FString::Printf(BodyPath, CharacterFolder, MeshName, MeshName)))
	{
		Body->SetSkeletalMesh(Mesh, true);
	}
	Body->SetRelativeRotation(FRotator(0.0, QIRNPuppetSettings::GetMeshYaw(), 0.0));
	Body->SetAnimInstanceClass(UQIRNPuppetAnim::StaticClass());
	// The new body's hand: the gun goes on again whatever was asked before.
	bHasGunRequest = false;
	// The empty model makes the kind its own model, so a special gun model must be asked for again
	// after this call.
	SetGun(GunKind, FString());
}

// The early return compares what was asked for, not what was loaded, so a model without a mesh is
// not looked up again on each call. If the model's mesh is missing, the kind's mesh stands in and
// GunModel records the kind, which is the name GetMuzzleLocation looks up first.
void AQIRNPuppet::SetGun(const FString& Kind, const FString& Model)
{
	const FString Effective = Model.IsEmpty() ? Kind : Model;
	if (bHasGunRequest && Kind.Equals(RequestedKind, ESearchCase::IgnoreCase) && Effective.Equals(RequestedModel, ESearchCase::IgnoreCase))
	{
		return;
	}
	bHasGunRequest = true;
	RequestedKind = Kind;
	RequestedModel = Effective;

	GunKind = Kind;
	UStaticMesh* Mesh = LoadGunMesh(Effective);
	GunModel = Mesh ? Effective : Kind;
	if (!Mesh)
	{
		Mesh = LoadGunMesh(Kind);
	}
	// A null mesh is passed on too, so the puppet is empty-handed when neither name loads.
	Gun->SetStaticMesh(Mesh);
	AttachGunToHand();
}

UStaticMesh* AQIRNPuppet::LoadGunMesh(const FString& GunId)
{
	if (GunId.IsEmpty())
	{
		return nullptr;
	}
	// Only the first letter is raised: launcher becomes Launcher and leads to SM_W_Launcher.
	const FString Name = GunId.Left(1).ToUpper() + GunId.Mid(1);
	return LoadObject<UStaticMesh>(nullptr, *FString::Printf(GunPath, *Name, *Name));
}

// Works out a transform relative to the hand bone that points the gun along the actor's forward,
// however the hand is turned in the stance's stored pose. Only the pistol kind uses the pistol
// pose. Returns false, with OutTransform untouched, when the settings hold no pose for the stance.
bool AQIRNPuppet::GetGunTransformInHand(const TSharedPtr<FJsonObject>& Settings, const FString& Kind, const FVector& HandScale, FTransform& OutTransform)
{
	const FString Stance = Kind.Equals(TEXT("pistol"), ESearchCase::IgnoreCase) ? TEXT("pistol") : TEXT("rifle");
	const TSharedPtr<FJsonObject> HandPose = QIRNJson::GetObject(QIRNJson::GetObject(Settings, TEXT("hand")), Stance);
	if (!HandPose.IsValid())
	{
		return false;
	}
	const FVector HandLocation = QIRNPuppetSettings::ReadVector(HandPose, TEXT("loc"), FVector::ZeroVector);
	const FTransform Hand(ReadRotator(HandPose, TEXT("rot")), HandLocation);

	// The actor's forward seen in the body mesh's space.
	const double MeshYaw = QIRNPuppetSettings::GetMeshYaw(Settings);
	double Sin = 0.0;
	double Cos = 0.0;
	FMath::SinCos(&Sin, &Cos, FMath::DegreesToRadians(-MeshYaw));
	// With a mesh yaw of -90 the angle is +90, so forward is (0, 1, 0) and the gun belongs at the
	// hand plus (0, 7, -2).
	const FVector Forward(Cos, Sin, 0.0);
	const FTransform Wanted(FRotator(0.0, -MeshYaw, 0.0), HandLocation + Forward * GunAheadOfHand - FVector(0.0, 0.0, GunBelowHand));

	// Both transforms are in the body mesh's space; this expresses the wanted one relative to the
	// hand, as an attached component needs it.
	OutTransform = Wanted.GetRelativeTransform(Hand);
	// A scaled hand bone neither scales nor shifts the gun; a flattened one is left as it is.
	const FVector AbsScale = HandScale.GetAbs();
	const bool bScaled = FMath::Abs(HandScale.X - 1.0) > ScaleTolerance || FMath::Abs(HandScale.Y - 1.0) > ScaleTolerance || FMath::Abs(HandScale.Z - 1.0) > ScaleTolerance;
	if (bScaled && AbsScale.X > MinScale && AbsScale.Y > MinScale && AbsScale.Z > MinScale)
	{
		// A child inherits its parent's scale, so dividing cancels it: at a hand scale of 2 an
		// offset of 6 becomes 3 and the gun's scale 0.5. MinScale keeps the divisor away from
		// zero.
		OutTransform.SetTranslation(OutTransform.GetTranslation() / HandScale);
		OutTransform.SetScale3D(FVector(1.0 / HandScale.X, 1.0 / HandScale.Y, 1.0 / HandScale.Z));
	}
	return true;
}

void AQIRNPuppet::AttachGunToHand()
{
	Gun->AttachToComponent(Body, FAttachmentTransformRules::KeepRelativeTransform, HandBone);
	// Without a body mesh there is no hand to measure, so a scale of one is assumed.
	const FVector HandScale = Body->GetSkeletalMeshAsset() ? Body->GetSocketTransform(HandBone, RTS_Component).GetScale3D() : FVector::OneVector;
	FTransform InHand;
	if (GetGunTransformInHand(QIRNPuppetSettings::Get(), GunKind, HandScale, InHand))
	{
		Gun->SetRelativeTransform(InHand);
	}
}

// Yaw comes in radians. DeltaSeconds also grows DeathTime while dead and runs HitFlash down to
// zero, so call this once per frame with the real frame time.
void AQIRNPuppet::ApplyPose(const FVector& Position, float Yaw, float DeltaSeconds)
{
	SetActorLocationAndRotation(Position, FRotator(0.0, Yaw * RadiansToDegrees, 0.0), false, nullptr, ETeleportType::None);
	if (UQIRNPuppetAnim* Anim = GetPuppetAnim())
	{
		Anim->Speed = Speed;
		Anim->bCrouched = bCrouched;
		Anim->bInAir = bInAir;
		Anim->bAiming = bAiming;
		Anim->AimPitch = AimPitch;
		Anim->bDead = bDead;
		// Launchers share the rifle clips; other kinds get the pistol ones.
		Anim->bRifleStance = GunKind.Equals(TEXT("rifle"), ESearchCase::IgnoreCase) || GunKind.Equals(TEXT("launcher"), ESearchCase::IgnoreCase);
	}
	DeathTime = bDead ? DeathTime + DeltaSeconds : 0.0f;
	HitFlash = FMath::Max(HitFlash - DeltaSeconds, 0.0f);
}

// The early return keeps a repeated call from restarting the death clip. Writing to the anim
// instance here starts the clip without waiting for the next ApplyPose.
void AQIRNPuppet::SetDead()
{
	if (bDead)
	{
		return;
	}
	bDead = true;
	if (UQIRNPuppetAnim* Anim = GetPuppetAnim())
	{
		Anim->bDead = true;
		Anim->DeathTime = 0.0f;
	}
}

// The anim instance's own DeathTime needs no reset here, since NativeUpdateAnimation zeroes it on
// the first living update.
void AQIRNPuppet::Revive()
{
	bDead = false;
	DeathTime = 0.0f;
	if (UQIRNPuppetAnim* Anim = GetPuppetAnim())
	{
		Anim->bDead = false;
	}
}

// Arms a 0.18 second timer that NativeUpdateAnimation counts down; another shot in that time sets
// it back to full.
void AQIRNPuppet::PlayFire()
{
	if (UQIRNPuppetAnim* Anim = GetPuppetAnim())
	{
		Anim->FireTime = FireShowTime;
	}
}

void AQIRNPuppet::SetHidden(bool bInHidden) { SetActorHiddenInGame(bInHidden); }

// Takes the head bone plus 8 up when the mesh has one, otherwise an estimate from the root: 166 up
// standing, 116 crouched.
FVector AQIRNPuppet::GetHeadLocation() const
{
	if (Body->GetSkeletalMeshAsset() && Body->GetBoneIndex(HeadBone) != INDEX_NONE)
	{
		return Body->GetBoneTransform(Body->GetBoneIndex(HeadBone)).GetLocation() + FVector(0.0, 0.0, HeadAboveBone);
	}
	return GetRootComponent()->GetComponentLocation() + FVector(0.0, 0.0, bCrouched ? HeadAboveRootCrouched : HeadAboveRootStanding);
}

// Falls back in steps: the settings entry of the gun model, that of the gun kind, the hand bone,
// and last a point 140 above the root.
FVector AQIRNPuppet::GetMuzzleLocation() const
{
	const TSharedPtr<FJsonObject> Guns = Gun->GetStaticMesh() ? QIRNJson::GetObject(QIRNPuppetSettings::Get(), TEXT("guns")) : nullptr;
	TSharedPtr<FJsonObject> Entry = QIRNJson::GetObject(Guns, GunModel);
	if (!Entry.IsValid())
	{
		Entry = QIRNJson::GetObject(Guns, GunKind);
	}
	if (Entry.IsValid())
	{
		// The muzzle is stored in the gun mesh's space, so the component transform brings in the
		// hand's position, turn and scale.
		return Gun->GetComponentTransform().TransformPosition(QIRNPuppetSettings::ReadVector(Entry, TEXT("muzzle"), DefaultMuzzle));
	}
	const int32 Hand = Body->GetBoneIndex(HandBone);
	if (Hand != INDEX_NONE)
	{
		return Body->GetBoneTransform(Hand).GetLocation();
	}
	return GetRootComponent()->GetComponentLocation() + FVector(0.0, 0.0, MuzzleAboveRoot);
}
