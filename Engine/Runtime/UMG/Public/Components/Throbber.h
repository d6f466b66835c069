/*
 * Declares the busy indicator, with a piece count and three independent animation switches.
 */
#pragma once

#include "CoreMinimal.h"
#include "Components/Widget.h"
#include "Widgets/Images/SThrobber.h"
#include "Throbber.generated.h"

// Pieces that bob in turn while something is under way.
UCLASS()
class UThrobber : public UWidget
{
	GENERATED_BODY()

public:
	UThrobber(const FObjectInitializer& ObjectInitializer = FObjectInitializer::Get());

	void SetNumberOfPieces(int32 InNumberOfPieces);
	void SetAnimateHorizontally(bool bInAnimateHorizontally);
	void SetAnimateVertically(bool bInAnimateVertically);
	void SetAnimateOpacity(bool bInAnimateOpacity);

private:
	// Takes one SThrobber animation flag and its new state, so the three bool setters can share
	// it.
	void SetFlag(SThrobber::EAnimation Flag, bool bOn);
};
