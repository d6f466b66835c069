#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "SkeletalMeshSocket.generated.h"

// A named place on a skeletal mesh: a transform relative to one of its bones.
UCLASS()
class USkeletalMeshSocket : public UObject
{
	GENERATED_BODY()

public:
	USkeletalMeshSocket(const FObjectInitializer& ObjectInitializer = FObjectInitializer::Get());

	UPROPERTY()
	FName SocketName;
	UPROPERTY()
	FName BoneName;
	UPROPERTY()
	FVector RelativeLocation;
	UPROPERTY()
	FRotator RelativeRotation;
	UPROPERTY()
	FVector RelativeScale;

	FTransform GetSocketLocalTransform() const { return FTransform(RelativeRotation, RelativeLocation, RelativeScale); }
};
