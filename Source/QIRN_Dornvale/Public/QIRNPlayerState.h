#pragma once

#include "CoreMinimal.h"
#include "GameFramework/PlayerState.h"
#include "QIRNPlayerState.generated.h"

class AController;
class APawn;

// The player state of the listen-server modes: each player's match counters (changed on the
// server, replicated to everybody), the hit marker on the shooter's own machine, and a clean,
// unique display name chosen on the player's machine and decided on the server.
UCLASS()
class AQIRNPlayerState : public APlayerState
{
	GENERATED_BODY()

public:
	AQIRNPlayerState(const FObjectInitializer& ObjectInitializer = FObjectInitializer::Get());

	// Co-op: intruders this player killed.
	UPROPERTY(Replicated, BlueprintReadOnly)
	int32 IntruderKills = 0;
	// PvP: players this player killed.
	UPROPERTY(Replicated, BlueprintReadOnly)
	int32 PlayerKills = 0;
	UPROPERTY(Replicated, BlueprintReadOnly)
	int32 Deaths = 0;
	// Projectiles this player's pawn fired, counted on the server.
	UPROPERTY(Replicated, BlueprintReadOnly)
	int32 ShotsFired = 0;
	// Hits that gave a hit marker.
	UPROPERTY(Replicated, BlueprintReadOnly)
	int32 ShotsHit = 0;

	// ShotsHit per 100 ShotsFired (hits count per damage event, so it may pass 100); 0 before a shot.
	UFUNCTION(BlueprintPure)
	float GetAccuracy() const;
	// World time since the last hit marker; 1000 without a world.
	UFUNCTION(BlueprintPure)
	float GetHitMarkerAge() const;
	UFUNCTION(BlueprintPure)
	bool WasLastHitAKill() const;

	// Shows the hit marker and plays its sound on the shooter's machine.
	UFUNCTION(Client, Reliable)
	void ClientHitMarker(bool bKill);

	// The server decides the name the player's machine asked for, once per player state.
	UFUNCTION(Server, Reliable)
	void ServerSetDisplayName(FString Wanted);

	// Chooses the wanted name on the player's machine and sends it; while no player controller has
	// taken this state, tries again every 0.25 s up to attempt 20.
	void SendDisplayName(int Attempt);

	// A name given before the server decides (the engine's "Name" option) is cleaned the same way.
	void SetPlayerName(const FString& S) override;

	static AQIRNPlayerState* FromPawn(const APawn* Pawn);
	static AQIRNPlayerState* FromController(const AController* Controller);

protected:
	void GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const override;
	void BeginPlay() override;

private:
	// The clean, unique name the server gives for Wanted.
	FString DecideDisplayName(const FString& Wanted) const;

	// World time of the last hit marker.
	double LastHitTime = -1000.0;
	bool bLastHitWasKill = false;
	// The server has decided this player's display name.
	bool bDisplayNameDecided = false;
};
