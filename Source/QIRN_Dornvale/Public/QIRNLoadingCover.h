#pragma once

#include "CoreMinimal.h"
#include "QIRNUiBase.h"
#include "QIRNLoadingCover.generated.h"

class UTextBlock;

// The full-screen cover of a game map's first seconds, after the map-load screen: it holds the
// owning player's move and look input and takes the clicks until the world is ready (rooms shown,
// the pawn armed, streaming settled, within limits), then reads "READY", fades out and goes.
UCLASS()
class UQIRNLoadingCover : public UQIRNUiBase
{
	GENERATED_BODY()

public:
	UQIRNLoadingCover(const FObjectInitializer& ObjectInitializer = FObjectInitializer::Get());

	// Seconds since the cover started ticking.
	float Elapsed = 0.0f;
	// Seconds since the fade-out began; negative while not fading.
	float FadeTime = -1.0f;
	bool bInputBlocked = false;

	bool IsWorldReady() const;
	// Makes the owning controller ignore (or no longer ignore) move and look input, once per change.
	void SetInputBlocked(bool bBlock);

protected:
	void NativeOnInitialized() override;
	void NativeDestruct() override;
	void NativeTick(const FGeometry& MyGeometry, float InDeltaTime) override;

private:
	UPROPERTY(Transient)
	TObjectPtr<UTextBlock> Status;
	// The bar's size box, swept along the track.
	UPROPERTY(Transient)
	TObjectPtr<UWidget> Bar;
};
