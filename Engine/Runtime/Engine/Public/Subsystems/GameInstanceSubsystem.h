#pragma once

#include "CoreMinimal.h"
#include "Subsystems/Subsystem.h"
#include "GameInstanceSubsystem.generated.h"

class UGameInstance;

// A subsystem of the game instance: one per game instance, from its Init to its Shutdown.
UCLASS(Abstract)
class UGameInstanceSubsystem : public USubsystem
{
	GENERATED_BODY()

public:
	UGameInstanceSubsystem(const FObjectInitializer& ObjectInitializer = FObjectInitializer::Get());

	UGameInstance* GetGameInstance() const;
	template<class T>
	T* GetGameInstance() const
	{
		return Cast<T>(GetGameInstance());
	}
};
