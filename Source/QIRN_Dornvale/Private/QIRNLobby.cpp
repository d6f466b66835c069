/*
 * Builds and animates the scene behind the lobby menu. BeginPlay streams the room in, OnRoomLoaded
 * dims its lights, and Tick waits until the room is visible before it calls BuildScene once. From
 * then on each tick moves the camera, the walking guard and the lights from one clock, Time.
 * IsSceneReady lets other code wait until the finished scene has had a moment to settle.
 */
#include "QIRNLobby.h"

#include "Animation/AnimSequence.h"
#include "Animation/SkeletalMeshActor.h"
#include "Camera/CameraActor.h"
#include "Camera/CameraComponent.h"
#include "Components/ExponentialHeightFogComponent.h"
#include "Components/LightComponent.h"
#include "Components/SkeletalMeshComponent.h"
#include "Components/SpotLightComponent.h"
#include "Engine/ExponentialHeightFog.h"
#include "Engine/Level.h"
#include "Engine/LevelStreamingDynamic.h"
#include "Engine/PostProcessVolume.h"
#include "Engine/SkeletalMesh.h"
#include "Engine/World.h"
#include "EngineUtils.h"
#include "GameFramework/PlayerController.h"

namespace
{
const TCHAR* RoomLevelPath = TEXT("/Game/QIRN/Maps/L_QIRN_LobbyRoom");
const FVector RoomLocation(0.0, -8000.0, 1000.0);
const FRotator RoomRotation(0.0, 90.0, 0.0);
const FVector Anchor(-150.0, -8000.0, 1002.0);
// The walk is a straight 1450 units along Y, which takes about 9.7 s each way at PatrolSpeed.
const FVector PatrolA(-760.0, -7250.0, 1002.0);
const FVector PatrolB(-760.0, -8700.0, 1002.0);

const float ReadyDelay = 1.5f;
const float PatrolSpeed = 150.0f;
// UpdatePatrol has this value built into two factors, 0.625 = 1 / 1.6 and 225 = 360 / 1.6; change
// all three together.
const float TurnSeconds = 1.6f;
const float RoomLightScale = 0.8f;

const TCHAR* FirstGuardBody = TEXT("/Game/QIRN/FPS/Characters/V2/SK_QIRN_RaiderRifleV2.SK_QIRN_RaiderRifleV2");
const TCHAR* SecondGuardBody = TEXT("/Game/QIRN/FPS/Characters/V2/SK_QIRN_RaiderHeavyV2.SK_QIRN_RaiderHeavyV2");
const TCHAR* WalkerBody = TEXT("/Game/QIRN/FPS/Characters/V2/SK_QIRN_RaiderV2.SK_QIRN_RaiderV2");
const TCHAR* GuardWeapon = TEXT("/Game/Weapons/Rifle/Meshes/SKM_Rifle.SKM_Rifle");
const TCHAR* WalkerWeapon = TEXT("/Game/Weapons/Pistol/Meshes/SKM_Pistol.SKM_Pistol");
const TCHAR* GuardAnimClass = TEXT("/Game/Variant_Shooter/Anims/ABP_TP_Rifle.ABP_TP_Rifle_C");
const TCHAR* WalkerAnim = TEXT("/Game/Characters/Mannequins/Anims/Pistol/Walk/MF_Pistol_Walk_Fwd.MF_Pistol_Walk_Fwd");
const FName WeaponSocket(TEXT("HandGrip_R"));

// A lobby light: spot light values in candelas, the colour given linear.
struct FSpotLightLook
{
	float Intensity;
	FLinearColor Color;
	float InnerCone;
	float OuterCone;
	float AttenuationRadius;
	float VolumetricScattering;
};
const FSpotLightLook MoonLook = {1400.0f, FLinearColor(0.55f, 0.68f, 1.0f, 1.0f), 12.0f, 26.0f, 4000.0f, 2.5f};
const FSpotLightLook TorchLook = {9000.0f, FLinearColor(1.0f, 0.9f, 0.74f, 1.0f), 7.0f, 17.0f, 2600.0f, 4.0f};

// A spot light owned by Owner, attached to Parent and registered, with the look's values.
USpotLightComponent* AddSpotLight(AActor* Owner, USceneComponent* Parent, const FSpotLightLook& Look)
{
	USpotLightComponent* Light = NewObject<USpotLightComponent>(Owner, USpotLightComponent::StaticClass());
	if (!Light)
	{
		return nullptr;
	}
	// The attachment is set up before registering, so the component enters the world already in
	// its place under the parent.
	Light->SetupAttachment(Parent);
	Light->RegisterComponent();
	Light->SetIntensityUnits(ELightUnits::Candelas);
	Light->SetIntensity(Look.Intensity);
	// The second argument has the linear colour encoded as sRGB for the light's 8-bit colour.
	Light->SetLightColor(Look.Color, true);
	Light->SetInnerConeAngle(Look.InnerCone);
	Light->SetOuterConeAngle(Look.OuterCone);
	Light->SetAttenuationRadius(Look.AttenuationRadius);
	Light->SetVolumetricScatteringIntensity(Look.VolumetricScattering);
	Light->SetCastShadows(true);
	Light->SetCastVolumetricShadow(true);
	return Light;
}
}

AQIRNLobby::AQIRNLobby(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer)
{
	PrimaryActorTick.bCanEverTick = true;
	// Keeps the camera and figures moving while the game is paused.
	PrimaryActorTick.bTickEvenWhenPaused = true;
	RootComponent = CreateDefaultSubobject<USceneComponent>(FName(TEXT("Root")));
}

void AQIRNLobby::BeginPlay()
{
	Super::BeginPlay();
	bool bStreamed = false;
	// The level streams in over later frames. If no streaming object comes back, Tick never builds
	// the scene and IsSceneReady stays false.
	Room = ULevelStreamingDynamic::LoadLevelInstance(this, RoomLevelPath, RoomLocation, RoomRotation, bStreamed, FString(), nullptr, false);
	if (Room)
	{
		FScriptDelegate Loaded;
		// Bound by name through reflection, so OnRoomLoaded has to remain a UFUNCTION and a rename
		// must reach this string too.
		Loaded.BindUFunction(this, FName(TEXT("OnRoomLoaded")));
		Room->OnLevelLoaded.Add(Loaded);
	}
}

void AQIRNLobby::OnRoomLoaded()
{
	ULevel* Level = Room ? Room->GetLoadedLevel() : nullptr;
	if (!Level)
	{
		return;
	}
	for (AActor* Actor : Level->Actors)
	{
		if (!Actor)
		{
			continue;
		}
		TArray<ULightComponent*> Lights;
		Actor->GetComponents(Lights);
		for (ULightComponent* Light : Lights)
		{
			Light->Mobility = EComponentMobility::Movable;
			// Scales the level's own value, 1000 becoming 800, so a second run on the same lights
			// would dim them again.
			Light->Intensity *= RoomLightScale;
		}
	}
}

bool AQIRNLobby::IsSceneReady(const UObject* WorldContextObject)
{
	UWorld* World = WorldContextObject ? WorldContextObject->GetWorld() : nullptr;
	if (!World)
	{
		return false;
	}
	const TActorIterator<AQIRNLobby> First(World);
	// Looks only at the first lobby in the world. Both times come from that actor's own clock: a
	// scene built at 3.0 s is ready after 4.5 s.
	return First && First->bSceneBuilt && First->Time - First->SceneBuiltAt > ReadyDelay;
}

void AQIRNLobby::Tick(float DeltaSeconds)
{
	Super::Tick(DeltaSeconds);
	Time += DeltaSeconds;
	if (bSceneBuilt)
	{
		UpdateCamera();
		UpdatePatrol(DeltaSeconds);
		if (Moon)
		{
			// Two slow waves around 1050 keep the light between 700 and 1400, the upper end being
			// the starting value in MoonLook.
			Moon->SetIntensity(1050.0f + 98.0f * FMath::Sin(0.53f * Time + 1.3f) + 252.00002f * FMath::Sin(0.21f * Time));
		}
	}
	else if (Room && Room->IsLevelLoaded() && Room->IsLevelVisible())
	{
		BuildScene();
	}
}

void AQIRNLobby::BuildScene()
{
	// Set before anything can fail, so the scene is built at most once. Each piece below is
	// optional, and one that cannot be spawned is left out.
	bSceneBuilt = true;
	SceneBuiltAt = Time;
	UWorld* World = GetWorld();
	if (!World)
	{
		return;
	}

	Grade = World->SpawnActor<APostProcessVolume>(FVector::ZeroVector, FRotator::ZeroRotator);
	if (Grade)
	{
		// Unbound makes the grading apply everywhere, whatever the volume's position.
		Grade->bUnbound = true;
		FPostProcessSettings& Settings = Grade->Settings;
		// A post-process value counts only when its override flag is set, so each setting here
		// comes as a pair.
		Settings.bOverride_ColorSaturation = true;
		Settings.ColorSaturation = FVector4(0.78, 0.82, 0.90, 1.0);
		Settings.bOverride_ColorGamma = true;
		Settings.ColorGamma = FVector4(1.0, 1.0, 1.02, 0.97);
		Settings.bOverride_ColorGain = true;
		Settings.ColorGain = FVector4(0.86, 0.93, 1.1, 1.0);
		Settings.bOverride_SceneFringeIntensity = true;
		Settings.SceneFringeIntensity = 0.6f;
		Settings.bOverride_BloomIntensity = true;
		Settings.BloomIntensity = 0.9f;
		Settings.bOverride_AutoExposureMinBrightness = true;
		Settings.AutoExposureMinBrightness = 3.0f;
		Settings.bOverride_AutoExposureMaxBrightness = true;
		Settings.AutoExposureMaxBrightness = 6.5f;
		Settings.bOverride_AutoExposureBias = true;
		Settings.AutoExposureBias = -0.2f;
		Settings.bOverride_VignetteIntensity = true;
		Settings.VignetteIntensity = 0.75f;
		Settings.bOverride_FilmGrainIntensity = true;
		Settings.FilmGrainIntensity = 0.18f;
	}

	Fog = World->SpawnActor<AExponentialHeightFog>(FVector(0.0, -8000.0, 900.0), FRotator::ZeroRotator);
	if (UExponentialHeightFogComponent* FogComponent = Fog ? Fog->GetComponent() : nullptr)
	{
		FogComponent->SetFogDensity(0.0035f);
		FogComponent->SetFogHeightFalloff(0.12f);
		FogComponent->SetStartDistance(300.0f);
		FogComponent->SetFogMaxOpacity(0.6f);
		FogComponent->SetFogInscatteringColor(FLinearColor(0.004f, 0.005f, 0.009f, 1.0f));
		// The scattering values of the moon and torch show as light beams only in volumetric fog.
		FogComponent->SetVolumetricFog(true);
		FogComponent->SetVolumetricFogScatteringDistribution(0.75f);
		FogComponent->SetVolumetricFogExtinctionScale(1.2f);
		FogComponent->SetVolumetricFogAlbedo(FColor(210, 220, 255, 255));
	}

	Moon = AddSpotLight(this, GetRootComponent(), MoonLook);
	if (Moon)
	{
		// World values, giving (-400, -7650, 2652), high above the anchor and pointing steeply
		// down.
		Moon->SetWorldLocation(Anchor + FVector(-250.0, 350.0, 1650.0));
		Moon->SetWorldRotation(FRotator(-78.0, -60.0, 0.0));
	}

	if (ASkeletalMeshActor* Guard = SpawnFigure(FirstGuardBody, GuardWeapon, Anchor + FVector(330.0, 640.0, 0.0), 70.0f, GuardAnimClass, nullptr))
	{
		Guards.Add(Guard);
	}
	if (ASkeletalMeshActor* Guard = SpawnFigure(SecondGuardBody, GuardWeapon, Anchor + FVector(-360.0, 700.0, 0.0), 110.0f, GuardAnimClass, nullptr))
	{
		Guards.Add(Guard);
	}

	// Yaw -90 already faces along the first leg, from PatrolA towards PatrolB.
	Patrol = SpawnFigure(WalkerBody, WalkerWeapon, PatrolA, -90.0f, nullptr, WalkerAnim);
	if (Patrol)
	{
		// The lobby owns the torch, but it hangs on the walker's root and so travels and turns
		// with him.
		Torch = AddSpotLight(this, Patrol->GetRootComponent(), TorchLook);
		if (Torch)
		{
			Torch->SetRelativeLocation(FVector(12.0, 45.0, 135.0));
			// Figures face along their local Y axis, so yaw 90 points the beam the way the walker
			// looks.
			Torch->SetRelativeRotation(FRotator(-14.0, 90.0, 0.0));
		}
	}

	Camera = World->SpawnActor<ACameraActor>(FVector::ZeroVector, FRotator::ZeroRotator);
	if (Camera)
	{
		Camera->GetCameraComponent()->SetFieldOfView(72.0f);
		Camera->GetCameraComponent()->SetConstraintAspectRatio(false);
		// Places the camera before it becomes the view target; otherwise the first view would be
		// from the world origin.
		UpdateCamera();
		if (APlayerController* Player = World->GetFirstPlayerController())
		{
			// A blend time of zero cuts straight to the lobby view.
			Player->SetViewTargetWithBlend(Camera, 0.0f, VTBlend_Cubic, 2.0f, false);
		}
	}
}

// Spawns a body, starts its animation and puts a weapon in its hand. Only a missing body mesh,
// world or actor gives null; without its animation or weapon the figure still appears.
ASkeletalMeshActor* AQIRNLobby::SpawnFigure(const TCHAR* BodyPath, const TCHAR* WeaponPath, const FVector& Location, float FacingYaw,
	const TCHAR* AnimClassPath, const TCHAR* LoopAnimPath)
{
	USkeletalMesh* Body = LoadObject<USkeletalMesh>(nullptr, BodyPath);
	UWorld* World = GetWorld();
	if (!Body || !World)
	{
		return nullptr;
	}
	FActorSpawnParameters Params;
	Params.SpawnCollisionHandlingOverride = ESpawnActorCollisionHandlingMethod::AlwaysSpawn;
	// The meshes look along Y at zero rotation, hence the 90 degrees taken off: a facing of 70
	// becomes an actor yaw of -20.
	ASkeletalMeshActor* Figure = World->SpawnActor<ASkeletalMeshActor>(Location, FRotator(0.0, FacingYaw - 90.0f, 0.0), Params);
	if (!Figure)
	{
		return nullptr;
	}
	USkeletalMeshComponent* Mesh = Figure->GetSkeletalMeshComponent();
	// Needed for the walker, whose actor is moved every tick.
	Mesh->SetMobility(EComponentMobility::Movable);
	Mesh->SetSkeletalMesh(Body, false);
	Mesh->SetCollisionEnabled(ECollisionEnabled::NoCollision);
	// Keeps the bones moving even when the figure is not rendered, so the pose and the weapon on
	// the hand socket stay current.
	Mesh->VisibilityBasedAnimTickOption = EVisibilityBasedAnimTickOption::AlwaysTickPoseAndRefreshBones;
	// A loop path takes precedence over the animation class, and if its asset fails to load the
	// class is not tried instead.
	if (LoopAnimPath)
	{
		if (UAnimSequence* Anim = LoadObject<UAnimSequence>(nullptr, LoopAnimPath))
		{
			Mesh->PlayAnimation(Anim, true);
		}
	}
	else if (UClass* AnimClass = AnimClassPath ? LoadObject<UClass>(nullptr, AnimClassPath) : nullptr)
	{
		Mesh->SetAnimationMode(EAnimationMode::AnimationBlueprint, true);
		Mesh->SetAnimInstanceClass(AnimClass);
	}
	if (USkeletalMesh* WeaponMesh = WeaponPath ? LoadObject<USkeletalMesh>(nullptr, WeaponPath) : nullptr)
	{
		USkeletalMeshComponent* Weapon = NewObject<USkeletalMeshComponent>(Figure, USkeletalMeshComponent::StaticClass());
		if (Weapon)
		{
			Weapon->SetSkeletalMesh(WeaponMesh);
			Weapon->SetCollisionEnabled(ECollisionEnabled::NoCollision);
			Weapon->RegisterComponent();
			// Snaps to the socket's position and rotation but keeps the weapon's own world scale.
			Weapon->AttachToComponent(
				Mesh, FAttachmentTransformRules(EAttachmentRule::SnapToTarget, EAttachmentRule::SnapToTarget, EAttachmentRule::KeepWorld, false), WeaponSocket);
		}
	}
	return Figure;
}

void AQIRNLobby::UpdateCamera()
{
	if (!Camera)
	{
		return;
	}
	const float T = Time;
	// Swings 24 degrees to either side of the Y axis in about 70 s. Radius and height follow
	// periods of about 47 s and 31 s, so the path takes long to repeat. At T = 0 the camera stands
	// at (-150, -6380, 1152).
	const float Angle = UE_HALF_PI + 0.41887903f * FMath::Sin(0.08975979f * T);
	const float Radius = 1620.0f + 70.0f * FMath::Sin(0.1336848f * T);
	const FVector Location(Anchor.X + Radius * FMath::Cos(Angle), Anchor.Y + Radius * FMath::Sin(Angle), Anchor.Z + 150.0f + 45.0f * FMath::Sin(0.20268339f * T));
	// Aims 640 units above the anchor, then adds small waves that look like a hand-held camera.
	FRotator Rotation = ((Anchor + FVector(0.0, 0.0, 640.0)) - Location).Rotation();
	Rotation.Pitch += 0.3f * FMath::Sin(2.3f * T) + 0.6f * FMath::Sin(0.9f * T);
	// The constant -12 turns the view left, which moves the anchor to the right of the picture's
	// centre.
	Rotation.Yaw += -12.0f + 0.5f * FMath::Sin(0.7f * T + 1.0f);
	Rotation.Roll = 0.4f * FMath::Sin(0.5f * T);
	Camera->SetActorLocationAndRotation(Location, Rotation, false, nullptr, ETeleportType::None);
}

void AQIRNLobby::UpdatePatrol(float DeltaSeconds)
{
	if (!Patrol)
	{
		return;
	}
	const FVector Segment = PatrolB - PatrolA;
	const float Length = Segment.Size();
	const FVector Direction = Segment / Length;
	// PatrolDir is flipped as a turn starts, so during the turn this is already the new direction.
	const float FacingYaw = (Direction * PatrolDir).Rotation().Yaw;
	if (TurnTimer > 0.0f)
	{
		TurnTimer -= DeltaSeconds;
		const float Left = FMath::Max(TurnTimer, 0.0f);
		const float Progress = 0.625f * Left;
		// Progress is the share of the turn still left, from 1 down to 0, and Swing eases from 0
		// to 180 degrees. Halfway, Left = 0.8 gives Progress 0.5 and (540 - 180) * 0.25 = 90.
		const float Swing = Progress > 1.0f ? 0.0f : Progress > 0.0f ? (540.0f - (360.0f - 225.0f * Left)) * (1.0f - Progress) * (1.0f - Progress) : 180.0f;
		// Starts at 180 degrees from the new facing, which is the old one, and ends on the new
		// facing.
		Patrol->SetActorRotation(FRotator(0.0, 180.0f - Swing + FacingYaw - 90.0f, 0.0));
	}
	else
	{
		// PatrolAlpha is the share of the way from PatrolA to PatrolB, growing by about 0.103 a
		// second, or shrinking on the way back.
		PatrolAlpha += PatrolDir * PatrolSpeed * DeltaSeconds / Length;
		if (PatrolAlpha >= 1.0f || PatrolAlpha <= 0.0f)
		{
			PatrolDir = -PatrolDir;
			TurnTimer = TurnSeconds;
			// Takes back any overshoot, so the walker turns exactly at the end point.
			PatrolAlpha = FMath::Clamp(PatrolAlpha, 0.0f, 1.0f);
		}
		Patrol->SetActorLocation(PatrolA + PatrolAlpha * Segment);
		// FacingYaw was computed before the flip above, so on the arrival frame he still looks the
		// old way and the turn starts without a jump.
		Patrol->SetActorRotation(FRotator(0.0, FacingYaw - 90.0f, 0.0));
	}
	if (Torch)
	{
		// Replaces the rotation from BuildScene every tick: the beam sweeps slowly by 16 degrees
		// to each side, with a quick 1.2 degree tremble, and dips between 9 and 15 degrees.
		Torch->SetRelativeRotation(FRotator(3.0f * FMath::Sin(0.53f * Time) - 12.0f, 16.0f * FMath::Sin(0.8f * Time) + 1.2f * FMath::Sin(7.0f * Time) + 90.0f, 0.0));
	}
}
