#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "ReferenceSkeleton.h"
#include "SkeletalMesh.generated.h"

class USkeletalMeshSocket;

// A skinned mesh asset: its reference skeleton and its sockets. The layer keeps no geometry.
UCLASS()
class USkeletalMesh : public UObject
{
	GENERATED_BODY()

public:
	USkeletalMesh(const FObjectInitializer& ObjectInitializer = FObjectInitializer::Get());

	FReferenceSkeleton& GetRefSkeleton() { return RefSkeleton; }
	const FReferenceSkeleton& GetRefSkeleton() const { return RefSkeleton; }

	// Adds a socket; one of the same name is replaced.
	void AddSocket(USkeletalMeshSocket* InSocket);
	// Null when there is none (names compare without case).
	USkeletalMeshSocket* FindSocket(FName InSocketName) const;

private:
	UPROPERTY()
	TArray<TObjectPtr<USkeletalMeshSocket>> Sockets;

	FReferenceSkeleton RefSkeleton;
};
