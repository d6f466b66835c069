/*
 * Constructs a socket at scale one on each axis.
 */
#include "Engine/SkeletalMeshSocket.h"

USkeletalMeshSocket::USkeletalMeshSocket(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer), RelativeScale(FVector::OneVector) {}
