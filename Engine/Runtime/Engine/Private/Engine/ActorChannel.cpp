/*
 * Passes construction on to the base class without further setup.
 */
#include "Engine/ActorChannel.h"
#include "GameFramework/Actor.h"

UActorChannel::UActorChannel(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer) {}
