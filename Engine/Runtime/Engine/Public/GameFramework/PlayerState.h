/*
 * Actor that carries a player's identity, score, bot and spectator flags, ping and a link to the
 * pawn. The setters shown here store their value and do nothing more: they neither check it nor
 * notify anyone.
 */
#pragma once

#include "CoreMinimal.h"
#include "GameFramework/Actor.h"
#include "PlayerState.generated.h"

class APawn;
class APlayerController;

// A player's public state: name, id, score and pawn; listed in the game state's PlayerArray.
UCLASS()
class APlayerState : public AActor
{
	GENERATED_BODY()

public:
	APlayerState(const FObjectInitializer& ObjectInitializer = FObjectInitializer::Get());

	virtual FString GetPlayerName() const { return PlayerNamePrivate; }
	virtual void SetPlayerName(const FString& S) { PlayerNamePrivate = S; }
	int32 GetPlayerId() const { return PlayerId; }
	void SetPlayerId(int32 NewId) { PlayerId = NewId; }
	float GetScore() const { return Score; }
	void SetScore(float NewScore) { Score = NewScore; }
	bool IsABot() const { return bIsABot; }
	void SetIsABot(bool bNewIsABot) { bIsABot = bNewIsABot; }
	bool IsSpectator() const { return bIsSpectator; }
	void SetIsSpectator(bool bNewSpectator) { bIsSpectator = bNewSpectator; }
	// The last measured round trip of the player's connection; 0 for a local player.
	float GetPingInMilliseconds() const { return ExactPing; }
	void SetExactPing(float InExactPing) { ExactPing = InExactPing; }

	APawn* GetPawn() const { return PawnPrivate; }
	template<class T>
	T* GetPawn() const
	{
		return Cast<T>(PawnPrivate);
	}
	// Sets this side of the link only; the pawn's own player state pointer is left as it was.
	void SetPawnPrivate(APawn* InPawn) { PawnPrivate = InPawn; }
	APlayerController* GetPlayerController() const;

	void PostInitializeComponents() override;

	void GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const override;

protected:
	void EndPlay(const EEndPlayReason::Type EndPlayReason) override;

private:
	UPROPERTY()
	float Score = 0.0f;
	UPROPERTY()
	int32 PlayerId = 0;
	// The bit-fields have no initialiser here, unlike Score and PlayerId, so their starting values
	// have to come from the constructor.
	UPROPERTY()
	uint8 bIsABot : 1;
	UPROPERTY()
	uint8 bIsSpectator : 1;
	UPROPERTY()
	FString PlayerNamePrivate;
	UPROPERTY()
	TObjectPtr<APawn> PawnPrivate;
	// In milliseconds, as GetPingInMilliseconds returns it unconverted.
	float ExactPing = 0.0f;
};
