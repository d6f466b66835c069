/*
 * Sets up a replicated test actor, registers the properties it sends, and lets each remote call
 * leave a trace on the copy it ran on, so a test can compare the server's copy with the clients'.
 */
#include "NetTestActor.h"
#include "Components/SceneComponent.h"
#include "Net/UnrealNetwork.h"

ANetTestActor::ANetTestActor(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer)
{
	bReplicates = true;
	SetRootComponent(CreateDefaultSubobject<USceneComponent>(TEXT("Root")));
}

void ANetTestActor::GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const
{
	Super::GetLifetimeReplicatedProps(OutLifetimeProps);
	// A property replicates only with both its mark in the header and an entry here. LocalOnly has
	// neither, so a value set on the server stays there.
	DOREPLIFETIME(ANetTestActor, bFlag);
	DOREPLIFETIME(ANetTestActor, Byte);
	DOREPLIFETIME(ANetTestActor, Count);
	DOREPLIFETIME(ANetTestActor, Big);
	DOREPLIFETIME(ANetTestActor, Ratio);
	DOREPLIFETIME(ANetTestActor, Precise);
	DOREPLIFETIME(ANetTestActor, Label);
	DOREPLIFETIME(ANetTestActor, Tag);
	DOREPLIFETIME(ANetTestActor, Caption);
	DOREPLIFETIME(ANetTestActor, Mode);
	DOREPLIFETIME(ANetTestActor, Where);
	DOREPLIFETIME(ANetTestActor, Facing);
	DOREPLIFETIME(ANetTestActor, Record);
	DOREPLIFETIME(ANetTestActor, Numbers);
	DOREPLIFETIME(ANetTestActor, Actors);
	DOREPLIFETIME(ANetTestActor, Other);
	DOREPLIFETIME(ANetTestActor, Kind);
}

void ANetTestActor::ServerSetLabel_Implementation(const FString& Wanted) { ServerLabels.Add(Wanted); }

void ANetTestActor::ClientMark_Implementation(int32 Mark) { ClientMarks.Add(Mark); }

void ANetTestActor::MulticastHit_Implementation(AActor* Victim, const FVector& At)
{
	// Hits counts every run, but only the latest victim and place are kept.
	++Hits;
	LastVictim = Victim;
	LastAt = At;
}
