#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "GameViewportClient.generated.h"

class UGameInstance;

// The game's viewport: a size in pixels (1920x1080 unless set); nothing is shown.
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

private:
	FVector2D ViewportSize;
};
