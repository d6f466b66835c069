#pragma once

#include "CoreMinimal.h"
#include "Subsystems/Subsystem.h"
#include "Templates/Casts.h"
#include "LocalPlayerSubsystem.generated.h"

class ULocalPlayer;

// A subsystem of a local player: one per player, from its addition to the game to its removal.
UCLASS(Abstract)
class ULocalPlayerSubsystem : public USubsystem
{
	GENERATED_BODY()

public:
	ULocalPlayerSubsystem(const FObjectInitializer& ObjectInitializer = FObjectInitializer::Get());

	ULocalPlayer* GetLocalPlayer() const;
	template<class T>
	T* GetLocalPlayer() const
	{
		return Cast<T>(GetLocalPlayer());
	}
};
