#pragma once

#include "CoreMinimal.h"
#include "Subsystems/GameInstanceSubsystem.h"
#include "QIRNGraphics.generated.h"

// The four graphics quality levels, as saved under GraphicsLevel.
enum class EQIRNGraphicsLevel : int32
{
	Low = 0,
	Medium = 1,
	High = 2,
	Ultra = 3
};

// The player's graphics quality level: saved in the settings file and applied at every start.
UCLASS()
class UQIRNGraphics : public UGameInstanceSubsystem
{
	GENERATED_BODY()

public:
	virtual void Initialize(FSubsystemCollectionBase& Collection) override;

	// The level to use, 0..3: the saved one, or the best the machine can use.
	static int32 GetLevel();
	// Clamps, saves and applies the level.
	static void SetLevel(int32 Level);
	// Applies the level without saving it.
	static void ApplyLevel(int32 Level);
	// Whether Lumen can use hardware ray tracing on this machine.
	static bool CanUseRayTracing();
	static FString GetLevelName(int32 Level);
	static FString GetLevelDescription(int32 Level);
	// Sets the console variable to the value when the engine has it.
	static void SetConsoleInt(const TCHAR* Name, int32 Value);
};
