/*
 * Builds and animates small actors out of plain meshes, decals and glowing materials: a hovering
 * or tripod gadget, ring markers on the ground, and a gun lying as a pickup. Each maker goes
 * through SpawnAt, hangs its components on the bare root, and keeps in the gadget the parts that
 * later calls change, such as Head, Rotors, RingMid and Ring. The updaters take a plain AActor and
 * do nothing if it is of another class, so callers can hold gadgets as AActor pointers. Motion
 * comes from repeated calls to SetPose and PulseRing.
 */
#include "QIRNGadget.h"

#include "Components/DecalComponent.h"
#include "Components/StaticMeshComponent.h"
#include "Engine/StaticMesh.h"
#include "Engine/World.h"
#include "HAL/PlatformTime.h"
#include "Materials/MaterialInstanceDynamic.h"
#include "Materials/MaterialInterface.h"
#include "Math/RotationMatrix.h"
#include "UObject/UObjectGlobals.h"

namespace
{
	const FLinearColor FriendlyColor(0.06847817f, 0.39157248f, 1.0f, 1.0f);
	const FLinearColor HostileColor(1.0f, 0.074213564f, 0.046665087f, 1.0f);
	const FLinearColor NeutralColor(0.58407843f, 0.60382736f, 0.6583748f, 1.0f);
	const FLinearColor RotorColor(0.35f, 0.36f, 0.38f, 1.0f);

	// Yaw reaches SetPose in radians, while rotators take degrees: 1.5708 * 57.2958 is about 90.
	constexpr double RadiansToDegrees = 57.2958;
	// Degrees a rotor turns per second of spin.
	constexpr float RotorSpeed = 2292.0f;
	// In radians per second, so one full bob takes 2 * pi / 3.3333, about 1.9 seconds.
	constexpr double BobRate = 3.3333333;
	constexpr double BobHeight = 5.0;
	constexpr float FlagRingRadius = 450.0f;
	constexpr float StrikeRingRadius = 500.0f;

	// An asset path names the package and then the object in it, so SM_FxCube becomes
	// /Game/QIRN/V150/FX/SM_FxCube.SM_FxCube.
	FString FxPath(const FString& Name)
	{
		return FString::Printf(TEXT("/Game/QIRN/V150/FX/%s.%s"), *Name, *Name);
	}

	// Lamps and rings of each side.
	FLinearColor SideColor(int32 Side)
	{
		// Side 1 is friendly and 2 hostile; any other number, 0 included, counts as neutral.
		return Side == 1 ? FriendlyColor : Side == 2 ? HostileColor : NeutralColor;
	}

	// These must match the parameter names inside the materials. A value set under a name the
	// material lacks changes nothing on screen.
	const FName ColorParameter(TEXT("Color"));
	const FName FillColorParameter(TEXT("FillColor"));
	const FName FillParameter(TEXT("Fill"));
	const FName IntensityParameter(TEXT("Intensity"));
	const FName OpacityParameter(TEXT("Opacity"));
}

// The root is an empty scene component: it gives the gadget a transform and the parts something to
// attach to.
AQIRNGadget::AQIRNGadget(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer)
{
	SetRootComponent(CreateDefaultSubobject<USceneComponent>(TEXT("Root")));
	SetCanBeDamaged(false);
}

// Returns null without a world or when the engine refuses the spawn, so each maker tests the
// result before adding parts.
AQIRNGadget* AQIRNGadget::SpawnAt(UWorld* World, const FVector& Location)
{
	if (!World)
	{
		return nullptr;
	}
	FActorSpawnParameters Parameters;
	// Without this, something already standing at the point could move the gadget or stop it from
	// spawning.
	Parameters.SpawnCollisionHandlingOverride = ESpawnActorCollisionHandlingMethod::AlwaysSpawn;
	// Transient objects are not saved with the level.
	Parameters.ObjectFlags |= RF_Transient;
	return World->SpawnActor<AQIRNGadget>(Location, FRotator::ZeroRotator, Parameters);
}

UMaterialInterface* AQIRNGadget::LoadMaterial(const FString& Name)
{
	return LoadObject<UMaterialInterface>(nullptr, *FxPath(Name));
}

// Creates one mesh component and sets it up completely before registering it, so it enters the
// scene in its final state. The transform is relative to Parent. A null Material leaves the mesh's
// own material in place, which suits parts that get a lamp material afterwards.
UStaticMeshComponent* AQIRNGadget::AddPart(AQIRNGadget* Gadget, USceneComponent* Parent, const FString& MeshName, UMaterialInterface* Material,
	const FVector& Location, const FRotator& Rotation, const FVector& Scale)
{
	UStaticMeshComponent* Part = NewObject<UStaticMeshComponent>(Gadget, UStaticMeshComponent::StaticClass());
	Part->SetStaticMesh(LoadObject<UStaticMesh>(nullptr, *FxPath(MeshName)));
	if (Material)
	{
		Part->SetMaterial(0, Material);
	}
	// Parts are only for show: with collision they could block pawns, shots and traces.
	Part->SetCollisionEnabled(ECollisionEnabled::NoCollision);
	Part->SetupAttachment(Parent);
	Part->SetRelativeLocationAndRotation(Location, Rotation);
	Part->SetRelativeScale3D(Scale);
	// Keeps ring decals off the parts; otherwise the flag's pole would be painted by the ring it
	// stands in.
	Part->bReceivesDecals = false;
	Gadget->AddInstanceComponent(Part);
	Part->RegisterComponent();
	return Part;
}

// Each part gets its own material instance, owned by the gadget, so changing one lamp's color or
// intensity does not touch the others.
UMaterialInstanceDynamic* AQIRNGadget::AddLampMaterial(AQIRNGadget* Gadget, UStaticMeshComponent* Part, const FLinearColor& Color)
{
	UMaterialInstanceDynamic* Lamp = UMaterialInstanceDynamic::Create(LoadMaterial(TEXT("M_QIRN_FxAdd")), Gadget);
	if (!Lamp)
	{
		return nullptr;
	}
	Lamp->SetVectorParameterValue(ColorParameter, Color);
	Lamp->SetScalarParameterValue(IntensityParameter, 6.0f);
	Lamp->SetScalarParameterValue(OpacityParameter, 1.0f);
	Part->SetMaterial(0, Lamp);
	Part->SetCastShadow(false);
	return Lamp;
}

// The gadget starts far below the world, out of sight until the first SetPose moves it. The bHover
// given to SetPose should equal bDrone here: hovering turns the whole actor and spins Rotors,
// while the standing form turns only Head and has no rotors.
AQIRNGadget* AQIRNGadget::SpawnDrone(UWorld* World, bool bDrone, bool bFriendly)
{
	AQIRNGadget* Gadget = SpawnAt(World, FVector(0, 0, -100000));
	if (!Gadget)
	{
		return nullptr;
	}
	UMaterialInterface* Dark = LoadMaterial(TEXT("MI_QIRN_GadgetDark"));
	UMaterialInterface* Metal = LoadMaterial(TEXT("MI_QIRN_GadgetMetal"));
	const FLinearColor LampColor = bFriendly ? FriendlyColor : HostileColor;
	USceneComponent* Root = Gadget->GetRootComponent();
	if (bDrone)
	{
		Gadget->Head = Root;
		AddPart(Gadget, Root, TEXT("SM_FxSphere"), Dark, FVector::ZeroVector, FRotator::ZeroRotator, FVector(0.48, 0.48, 0.24));
		for (int32 Index = 0; Index < 4; ++Index)
		{
			// Arms stand at 45, 135, 225 and 315 degrees, leaving the front free for the lamp. For
			// Index 0 both Cos and Sin are 0.707, which puts the rotor at about (28.3, 28.3, 6),
			// twice as far out as the middle of its arm.
			const double Angle = 90.0 * Index + 45.0;
			const double Cos = FMath::Cos(FMath::DegreesToRadians(Angle));
			const double Sin = FMath::Sin(FMath::DegreesToRadians(Angle));
			AddPart(Gadget, Root, TEXT("SM_FxCube"), Dark, FVector(20 * Cos, 20 * Sin, 2), FRotator(0, Angle, 0), FVector(0.42, 0.04, 0.03));
			UStaticMeshComponent* Rotor =
				AddPart(Gadget, Root, TEXT("SM_FxCylinder"), nullptr, FVector(40 * Cos, 40 * Sin, 6), FRotator::ZeroRotator, FVector(0.26, 0.26, 0.008));
			if (UMaterialInstanceDynamic* Glow = AddLampMaterial(Gadget, Rotor, RotorColor))
			{
				// Rotors use the lamp material but only glow faintly, at 0.5 instead of the 6 that
				// AddLampMaterial sets.
				Glow->SetScalarParameterValue(IntensityParameter, 0.5f);
			}
			Gadget->Rotors.Add(Rotor);
		}
		UStaticMeshComponent* Lamp = AddPart(Gadget, Root, TEXT("SM_FxSphere"), nullptr, FVector(22, 0, -4), FRotator::ZeroRotator, FVector(0.08));
		Gadget->LampMid = AddLampMaterial(Gadget, Lamp, LampColor);
		return Gadget;
	}

	for (int32 Index = 0; Index < 3; ++Index)
	{
		const double Angle = FMath::DegreesToRadians(120.0 * Index);
		const double Cos = FMath::Cos(Angle);
		const double Sin = FMath::Sin(Angle);
		// Points the leg's Z axis up and inward. For Index 0 the direction is (-0.45, 0, 1), a
		// lean of about 24 degrees; from its middle at (22, 0, 38) the leg's line meets the center
		// at 38 + 22 / 0.45, about 87, just by the pivot at 86.
		const FRotator Lean = FRotationMatrix::MakeFromZ(FVector(-0.45 * Cos, -0.45 * Sin, 1.0).GetSafeNormal()).Rotator();
		AddPart(Gadget, Root, TEXT("SM_FxCylinder"), Dark, FVector(22 * Cos, 22 * Sin, 38), Lean, FVector(0.055, 0.055, 0.85));
	}
	// The pivot is separate from the root so that SetPose can turn the top while the legs stand
	// still.
	USceneComponent* Pivot = NewObject<USceneComponent>(Gadget, USceneComponent::StaticClass());
	Pivot->SetupAttachment(Root);
	Pivot->SetRelativeLocation(FVector(0, 0, 86));
	Gadget->AddInstanceComponent(Pivot);
	Pivot->RegisterComponent();
	Gadget->Head = Pivot;
	AddPart(Gadget, Pivot, TEXT("SM_FxCube"), Dark, FVector::ZeroVector, FRotator::ZeroRotator, FVector(0.42, 0.3, 0.24));
	// A pitch of -90 lays the cylinder's long Z axis along +X, the direction the top faces.
	AddPart(Gadget, Pivot, TEXT("SM_FxCylinder"), Metal, FVector(42, 0, 2), FRotator(-90, 0, 0), FVector(0.065, 0.065, 0.55));
	UStaticMeshComponent* Lamp = AddPart(Gadget, Pivot, TEXT("SM_FxCube"), nullptr, FVector(20, 0, 15), FRotator::ZeroRotator, FVector(0.06, 0.16, 0.05));
	Gadget->LampMid = AddLampMaterial(Gadget, Lamp, LampColor);
	return Gadget;
}

// Moves a gadget to its place for this moment. Yaw is in radians, Spin is the time step the rotors
// turn by, and Phase shifts the bobbing.
void AQIRNGadget::SetPose(AActor* Actor, bool bHover, const FVector& Location, float Yaw, float Spin, int32 Phase)
{
	AQIRNGadget* Gadget = Cast<AQIRNGadget>(Actor);
	if (!Gadget)
	{
		return;
	}
	const double YawDegrees = Yaw * RadiansToDegrees;
	if (!bHover)
	{
		Gadget->SetActorLocation(Location);
		if (Gadget->Head)
		{
			Gadget->Head->SetRelativeRotation(FRotator(0, YawDegrees, 0));
		}
		return;
	}
	// Follows the platform clock, so the height depends on real time and not on how often this is
	// called. Phase is added in radians, so gadgets with different phases do not rise and fall
	// together. The result stays within 5 units of Location.
	const double Bob = FMath::Sin(FPlatformTime::Seconds() * BobRate + Phase) * BobHeight;
	Gadget->SetActorLocation(Location + FVector(0, 0, Bob));
	Gadget->SetActorRotation(FRotator(0, YawDegrees, 0));
	for (UStaticMeshComponent* Rotor : Gadget->Rotors)
	{
		if (Rotor)
		{
			// The turn adds to the one before: a Spin of 0.016 moves the rotor on by about 37
			// degrees.
			Rotor->AddRelativeRotation(FRotator(0, Spin * RotorSpeed, 0));
		}
	}
}

// Without the ring material nothing is added and RingMid and Ring are not set, which is why later
// code tests them before use.
void AQIRNGadget::AddRing(AQIRNGadget* Gadget, float Radius, const FLinearColor& Color)
{
	UMaterialInterface* RingMaterial = LoadMaterial(TEXT("M_QIRN_RingDecal"));
	if (!RingMaterial)
	{
		return;
	}
	UDecalComponent* Decal = NewObject<UDecalComponent>(Gadget, UDecalComponent::StaticClass());
	Decal->SetupAttachment(Gadget->GetRootComponent());
	// X is the projection depth and Y and Z are the ring's radius. These are half sizes, so the
	// decal reaches 120 units above and below the root and still falls on uneven ground.
	Decal->DecalSize = FVector(120, Radius, Radius);
	// A decal projects along its own X axis; this pitch points it straight down.
	Decal->SetRelativeRotation(FRotator(-90, 0, 0));
	UMaterialInstanceDynamic* Instance = UMaterialInstanceDynamic::Create(RingMaterial, Gadget);
	Instance->SetVectorParameterValue(ColorParameter, Color);
	Instance->SetVectorParameterValue(FillColorParameter, Color);
	Instance->SetScalarParameterValue(FillParameter, 0.08f);
	Instance->SetScalarParameterValue(OpacityParameter, 0.7f);
	Decal->SetDecalMaterial(Instance);
	Gadget->AddInstanceComponent(Decal);
	Decal->RegisterComponent();
	Gadget->RingMid = Instance;
	Gadget->Ring = Decal;
}

AQIRNGadget* AQIRNGadget::SpawnFlagMarker(UWorld* World, const FVector& Point)
{
	AQIRNGadget* Gadget = SpawnAt(World, Point);
	if (!Gadget)
	{
		return nullptr;
	}
	AddRing(Gadget, FlagRingRadius, NeutralColor);
	AddPart(Gadget, Gadget->GetRootComponent(), TEXT("SM_FxCylinder"), LoadMaterial(TEXT("MI_QIRN_GadgetMetal")), FVector(0, 0, 120), FRotator::ZeroRotator,
		FVector(0.06, 0.06, 2.4));
	return Gadget;
}

// The line shows who owns the flag and the fill shows who is taking it.
void AQIRNGadget::SetFlagColors(AActor* Actor, int32 OwnerSide, int32 CapturerSide, float Progress)
{
	AQIRNGadget* Gadget = Cast<AQIRNGadget>(Actor);
	if (!Gadget || !Gadget->RingMid)
	{
		return;
	}
	Gadget->RingMid->SetVectorParameterValue(ColorParameter, SideColor(OwnerSide));
	Gadget->RingMid->SetVectorParameterValue(FillColorParameter, SideColor(CapturerSide));
	// Progress 0 gives a fill of 0.06, so a trace of it stays visible, and 1 gives 0.31. Progress
	// is not clamped here.
	Gadget->RingMid->SetScalarParameterValue(FillParameter, Progress * 0.25f + 0.06f);
}

AQIRNGadget* AQIRNGadget::SpawnStrikeMarker(UWorld* World, const FVector& Point)
{
	AQIRNGadget* Gadget = SpawnAt(World, Point);
	if (!Gadget)
	{
		return nullptr;
	}
	AddRing(Gadget, StrikeRingRadius, HostileColor);
	// Without the ring's material there is no ring to fill.
	if (Gadget->RingMid)
	{
		Gadget->RingMid->SetScalarParameterValue(FillParameter, 0.15f);
	}
	return Gadget;
}

// Expects Time in seconds that grows from call to call; the look depends on Time alone, so skipped
// calls do no harm.
void AQIRNGadget::PulseRing(AActor* Actor, float Time)
{
	AQIRNGadget* Gadget = Cast<AQIRNGadget>(Actor);
	if (!Gadget)
	{
		return;
	}
	if (Gadget->RingMid)
	{
		// Opacity swings between 0.35 and 0.7. Taking the absolute value doubles the beat, to one
		// about every 0.38 seconds.
		Gadget->RingMid->SetScalarParameterValue(OpacityParameter, FMath::Abs(FMath::Sin(Time * 8.333334f)) * 0.35f + 0.35f);
	}
	if (Gadget->Ring)
	{
		// The ring's size swings between 0.92 and 1.08 of its radius. The scale's X stays 1, so
		// the projection depth does not change.
		const double Breath = FMath::Sin(Time * 11.111111f) * 0.08f + 1.0f;
		Gadget->Ring->SetRelativeScale3D(FVector(1.0, Breath, Breath));
	}
}

// A gun without a mesh still yields a gadget, only with nothing to see, so a non-null result does
// not prove that the mesh was found.
AQIRNGadget* AQIRNGadget::SpawnGunPickup(UWorld* World, const FString& GunId, const FVector& Point)
{
	AQIRNGadget* Gadget = SpawnAt(World, Point);
	if (!Gadget)
	{
		return nullptr;
	}
	// Only the first letter is raised, to fit the asset names: "rifle" loads SM_W_Rifle.
	const FString MeshName = GunId.Left(1).ToUpper() + GunId.Mid(1);
	UStaticMesh* GunMesh = LoadObject<UStaticMesh>(nullptr, *FString::Printf(TEXT("/Game/QIRN/V150/Guns/SM_W_%s.SM_W_%s"), *MeshName, *MeshName));
	if (GunMesh)
	{
		UStaticMeshComponent* Part = NewObject<UStaticMeshComponent>(Gadget, UStaticMeshComponent::StaticClass());
		Part->SetStaticMesh(GunMesh);
		Part->SetCollisionEnabled(ECollisionEnabled::NoCollision);
		Part->SetupAttachment(Gadget->GetRootComponent());
		Part->SetRelativeScale3D(FVector(1.6));
		Gadget->AddInstanceComponent(Part);
		Part->RegisterComponent();
	}
	return Gadget;
}
