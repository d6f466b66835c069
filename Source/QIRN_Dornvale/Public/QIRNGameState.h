#pragma once

#include "CoreMinimal.h"
#include "GameFramework/GameStateBase.h"
#include "QIRNGameState.generated.h"

class ACharacter;
class AController;
class APawn;
class AQIRNPlayerState;
class UDamageType;
class UStaticMeshComponent;

// The game state of the listen-server modes, co-op against intruders ("coop") and deathmatch
// ("pvp"). The authority keeps the rules: damage, deaths and kills, the end of the match, new
// pawns placed and armed, taken pickups; clients mirror the replicated state and fix up their own
// visuals. The shooter template's classes are driven only by class and member name.
UCLASS()
class AQIRNGameState : public AGameStateBase
{
	GENERATED_BODY()

public:
	AQIRNGameState(const FObjectInitializer& ObjectInitializer = FObjectInitializer::Get());

	UPROPERTY(Replicated, BlueprintReadOnly)
	FString Mode;
	// Co-op: intruders the level will spawn.
	UPROPERTY(Replicated, BlueprintReadOnly)
	int32 TotalIntruders = 0;
	UPROPERTY(Replicated, BlueprintReadOnly)
	int32 IntrudersKilled = 0;
	// Co-op: deaths of players.
	UPROPERTY(Replicated, BlueprintReadOnly)
	int32 TeamDeaths = 0;
	UPROPERTY(Replicated, BlueprintReadOnly)
	bool bMatchOver = false;
	// PvP: the winner's player name, or "DRAW".
	UPROPERTY(Replicated, BlueprintReadOnly)
	FString WinnerName;
	// Server world time at begin of play and at the end, seconds.
	UPROPERTY(Replicated, BlueprintReadOnly)
	float MatchStartTime = 0.0f;
	UPROPERTY(Replicated, BlueprintReadOnly)
	float MatchEndTime = 0.0f;
	// Pickups currently taken, whose meshes clients hide.
	UPROPERTY(Replicated)
	TArray<TObjectPtr<AActor>> TakenPickups;
	UPROPERTY(EditDefaultsOnly, BlueprintReadOnly, Replicated)
	int32 PvPKillLimit = 15;
	// PvP: match length in seconds.
	UPROPERTY(EditDefaultsOnly, BlueprintReadOnly, Replicated)
	float PvPTimeLimit = 600.0f;

	UFUNCTION(BlueprintPure)
	bool IsPvP() const;
	UFUNCTION(BlueprintPure)
	float GetMatchSeconds() const;
	// The players by the mode's score, highest first, then by deaths, fewest first.
	UFUNCTION(BlueprintPure)
	TArray<AQIRNPlayerState*> GetRankedPlayers() const;
	UFUNCTION(BlueprintPure)
	FString GetScoreboardText() const;

	// Every machine but the authority shows the victim's death.
	UFUNCTION(NetMulticast, Reliable)
	void MulticastDeath(ACharacter* Victim);

	// Ends the match when its mode's rule is met (authority, once).
	void CheckMatchOver();
	// Sends this machine's player's result to the account service.
	void SendMatchReport();

	// The actor's numeric "Current HP"; 0 for none.
	static double GetCurrentHP(const AActor* Actor);
	// Writes a floating-point "Current HP"; anything else is left alone.
	static void SetCurrentHP(AActor* Actor, double Value);
	// Whether the actor is of the template's intruder class.
	static bool IsIntruder(const AActor* Actor);

	void Tick(float DeltaSeconds) override;

protected:
	// Seconds after a pawn is taken up as new during which surviving hits are undone.
	UPROPERTY(EditDefaultsOnly)
	float SpawnProtectionSeconds = 3.0f;

	void GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const override;
	void BeginPlay() override;
	void EndPlay(const EEndPlayReason::Type EndPlayReason) override;

	// Bound to every character's damage delegate on the authority.
	UFUNCTION()
	void OnAnyDamage(AActor* DamagedActor, float Damage, const UDamageType* DamageType, AController* InstigatedBy, AActor* DamageCauser);

private:
	void OnActorSpawned(AActor* Actor);
	void PrepareSpawnPoints();
	void PlaceForRespawn(APawn* Pawn);
	void TakeUpNewPawns();
	void GiveWeapon(APawn* Pawn, const TCHAR* ClassPath);
	void BindDamageHandlers();
	void BindDamageHandler(AActor* Character);
	void UpdateTakenPickups();
	void RemoveIntruders();
	void UpdateClientVisuals();
	void UpdateCharacters();
	void HideFirstPersonParts(ACharacter* Character);
	static UStaticMeshComponent* FindPickupMesh(const AActor* Pickup);
	static bool HasPuppetTag(const AActor* Actor);
	// Whether the object's class or one of its super classes has the name.
	static bool IsOfTemplateClass(const UObject* Object, const TCHAR* ClassName);

	TSet<TWeakObjectPtr<AActor>> DamageBoundActors;
	// Victims already dead; further damage to them is ignored.
	TSet<TWeakObjectPtr<AActor>> DeadActors;
	// Player pawns equipped (and placed, in PvP); a pawn leaves on death.
	TSet<TWeakObjectPtr<APawn>> EquippedPawns;
	// World time at which each player pawn was last taken up as new.
	TMap<TWeakObjectPtr<APawn>, double> SpawnTimes;
	TArray<FVector> SpawnPoints;
	FDelegateHandle ActorSpawnedHandle;
	// Seconds to the next rules pass; 0, so the first tick runs one.
	float RulesCountdown = 0.0f;
	bool bReportSent = false;
	bool bLocalPlayerSeen = false;
};

// The platform's monotonic clock in milliseconds.
double QIRNNowMs();
