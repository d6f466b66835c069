/*
 * An empty widget that only takes up room, its size set and read back as an FVector2D.
 */
#pragma once

#include "CoreMinimal.h"
#include "Components/Widget.h"
#include "Widgets/Layout/SSpacer.h"
#include "Spacer.generated.h"

// Empty space of a set size.
UCLASS()
class USpacer : public UWidget
{
	GENERATED_BODY()

public:
	USpacer(const FObjectInitializer& ObjectInitializer = FObjectInitializer::Get());

	void SetSize(const FVector2D& InSize);
	FVector2D GetSize() const;
};
