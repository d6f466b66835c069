#pragma once

#include "CoreMinimal.h"
#include "GameFramework/Actor.h"
#include "NetTestActor.generated.h"

UENUM()
enum class ENetTestMode : uint8
{
	Idle,
	Patrol,
	Alert
};

USTRUCT()
struct FNetTestRecord
{
	GENERATED_BODY()

	UPROPERTY()
	int32 Count = 0;
	UPROPERTY()
	FString Label;
};

// A replicated actor with a property of every kind that replicates, and remote calls of each call
// space that record where they ran.
UCLASS()
class ANetTestActor : public AActor
{
	GENERATED_BODY()

public:
	ANetTestActor(const FObjectInitializer& ObjectInitializer = FObjectInitializer::Get());

	UPROPERTY(Replicated)
	bool bFlag = false;
	UPROPERTY(Replicated)
	uint8 Byte = 0;
	UPROPERTY(Replicated)
	int32 Count = 0;
	UPROPERTY(Replicated)
	int64 Big = 0;
	UPROPERTY(Replicated)
	float Ratio = 0.0f;
	UPROPERTY(Replicated)
	double Precise = 0.0;
	UPROPERTY(Replicated)
	FString Label;
	UPROPERTY(Replicated)
	FName Tag;
	UPROPERTY(Replicated)
	FText Caption;
	UPROPERTY(Replicated)
	ENetTestMode Mode = ENetTestMode::Idle;
	UPROPERTY(Replicated)
	FVector Where;
	UPROPERTY(Replicated)
	FRotator Facing;
	UPROPERTY(Replicated)
	FNetTestRecord Record;
	UPROPERTY(Replicated)
	TArray<int32> Numbers;
	UPROPERTY(Replicated)
	TArray<TObjectPtr<AActor>> Actors;
	UPROPERTY(Replicated)
	TObjectPtr<AActor> Other;
	UPROPERTY(Replicated)
	TSubclassOf<AActor> Kind;
	// Not replicated: stays as each machine sets it.
	UPROPERTY()
	int32 LocalOnly = 0;

	UFUNCTION(Server, Reliable)
	void ServerSetLabel(const FString& Wanted);

	UFUNCTION(Client, Reliable)
	void ClientMark(int32 Mark);

	UFUNCTION(NetMulticast, Reliable)
	void MulticastHit(AActor* Victim, FVector At);

	void GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const override;

	// What the remote calls received here.
	TArray<FString> ServerLabels;
	TArray<int32> ClientMarks;
	int32 Hits = 0;
	AActor* LastVictim = nullptr;
	FVector LastAt;
};
