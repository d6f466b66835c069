#pragma once

#include "CoreMinimal.h"
#include "GameFramework/PlayerController.h"
#include "QIRNMatchController.generated.h"

// The local player's controller in a crossplay match: the in-match menu (the web page's pause
// page where there is a browser) on Escape or the gamepad's start button (or a killcam skip
// instead), the class page while dead, and whether the soldier may take input and act.
UCLASS()
class AQIRNMatchController : public APlayerController
{
	GENERATED_BODY()

public:
	AQIRNMatchController(const FObjectInitializer& ObjectInitializer = FObjectInitializer::Get());

	void PlayerTick(float DeltaTime) override;
	void SetMenuOpen(bool bOpen);

	bool bMenuOpen = false;
};
