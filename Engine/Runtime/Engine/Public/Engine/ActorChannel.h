#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "UObject/WeakObjectPtrTemplates.h"
#include "ActorChannel.generated.h"

class AActor;
class UNetConnection;

// One replicated actor as one connection sees it: its network id and what that connection was
// last sent of it, so that only changes go out.
UCLASS()
class UActorChannel : public UObject
{
	GENERATED_BODY()

public:
	UActorChannel(const FObjectInitializer& ObjectInitializer = FObjectInitializer::Get());

	TWeakObjectPtr<AActor> Actor;
	uint32 NetGUID = 0;
	UNetConnection* Connection = nullptr;

	// Last sent role, location, rotation and owner, and each replicated property's value.
	TArray<uint8> SentState;
	TArray<TArray<uint8>> SentProperties;
};
