#pragma once

#include "CoreMinimal.h"
#include "GameFramework/Actor.h"
#include "QIRNLobby.generated.h"

class ACameraActor;
class AExponentialHeightFog;
class APostProcessVolume;
class ASkeletalMeshActor;
class ULevelStreamingDynamic;
class USpotLightComponent;

// The live backdrop behind the menus on the menu map: a room streamed in as a level instance,
// dimmed and graded, with fog, a flickering key light, two standing guards, a third figure
// walking a beat with a torch, and a camera drifting around the room as the player's view. The
// scene is built once, in the first tick that sees the room visible, and then animated every
// tick, also while the game is paused. Game thread only.
UCLASS(NotPlaceable)
class AQIRNLobby : public AActor
{
	GENERATED_BODY()

public:
	AQIRNLobby(const FObjectInitializer& ObjectInitializer = FObjectInitializer::Get());

	void BeginPlay() override;
	void Tick(float DeltaSeconds) override;

	// Whether the first lobby of the context's world built its scene more than 1.5 s ago.
	static bool IsSceneReady(const UObject* WorldContextObject);

	// Seconds of frame time since spawn.
	float Time = 0.0f;
	// Time when the scene was built; -1 before.
	float SceneBuiltAt = -1.0f;
	// Where the walking figure is between its end points A (0) and B (1).
	float PatrolAlpha = 0.0f;
	// +1 towards B, -1 towards A.
	float PatrolDir = 1.0f;
	// Seconds left in the figure's turn at an end point.
	float TurnTimer = 0.0f;
	bool bSceneBuilt = false;

private:
	// The room's level-loaded handler: the room's own lights become movable at 0.8 of their
	// authored intensity.
	UFUNCTION()
	void OnRoomLoaded();

	UPROPERTY(Transient)
	TObjectPtr<ULevelStreamingDynamic> Room;
	UPROPERTY(Transient)
	TObjectPtr<ACameraActor> Camera;
	UPROPERTY(Transient)
	TObjectPtr<APostProcessVolume> Grade;
	UPROPERTY(Transient)
	TObjectPtr<AExponentialHeightFog> Fog;
	UPROPERTY(Transient)
	TArray<TObjectPtr<ASkeletalMeshActor>> Guards;
	UPROPERTY(Transient)
	TObjectPtr<ASkeletalMeshActor> Patrol;
	UPROPERTY(Transient)
	TObjectPtr<USpotLightComponent> Torch;
	UPROPERTY(Transient)
	TObjectPtr<USpotLightComponent> Moon;

	void BuildScene();
	// A figure with its body, weapon in hand and animation (a looping clip when given, else the
	// animation class); null when the body does not load.
	ASkeletalMeshActor* SpawnFigure(const TCHAR* BodyPath, const TCHAR* WeaponPath, const FVector& Location, float FacingYaw,
		const TCHAR* AnimClassPath, const TCHAR* LoopAnimPath);
	void UpdateCamera();
	void UpdatePatrol(float DeltaSeconds);
};
