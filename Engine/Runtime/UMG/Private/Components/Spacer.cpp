/*
 * Takes up empty space through a Slate spacer, starting at 1 by 1. The size is held by the Slate
 * widget, where both accessors go.
 */
#include "Components/Spacer.h"

USpacer::USpacer(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer)
{
	TSharedRef<SSpacer> Spacer = MakeShared<SSpacer>();
	Spacer->SetSize(FVector2D(1.0, 1.0));
	MyWidget = Spacer;
}

void USpacer::SetSize(const FVector2D& InSize) { static_cast<SSpacer&>(*MyWidget).SetSize(InSize); }
FVector2D USpacer::GetSize() const { return static_cast<SSpacer&>(*MyWidget).GetSize(); }
