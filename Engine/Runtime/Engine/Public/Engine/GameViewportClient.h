#pragma once

#include "CoreMinimal.h"
#include "InputCoreTypes.h"
#include "UObject/Object.h"
#include "GameViewportClient.generated.h"

class UGameInstance;

// A key event for the game: the key, what happened to it and how far it is pressed.
struct FInputKeyEventArgs
{
	FKey Key;
	EInputEvent Event = IE_Pressed;
	float AmountDepressed = 1.0f;
	bool bIsGamepad = false;

	bool IsGamepad() const { return bIsGamepad; }
};

// The game's viewport: a size in pixels (1920x1080 unless set); nothing is shown. Input reaches
// the first local player's controller of the current world.
UCLASS()
class UGameViewportClient : public UObject
{
	GENERATED_BODY()

public:
	UGameViewportClient(const FObjectInitializer& ObjectInitializer = FObjectInitializer::Get());

	void GetViewportSize(FVector2D& OutViewportSize) const { OutViewportSize = ViewportSize; }
	void SetViewportSize(const FVector2D& InViewportSize) { ViewportSize = InViewportSize; }
	UGameInstance* GetGameInstance() const;
	UWorld* GetWorld() const override;

	// False when there is no player controller to take it.
	virtual bool InputKey(const FInputKeyEventArgs& EventArgs);
	virtual bool InputAxis(const FKey& Key, float Delta, bool bGamepad);

private:
	FVector2D ViewportSize;
};
