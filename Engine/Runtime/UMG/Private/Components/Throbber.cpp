/*
 * Drives a Slate throbber from a UMG widget. The constructor makes the SThrobber, and the setters
 * write straight to it, so the piece count and animation flags live only there.
 */
#include "Components/Throbber.h"

UThrobber::UThrobber(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer)
{
	MyWidget = SNew(SThrobber);
}

void UThrobber::SetNumberOfPieces(int32 InNumberOfPieces)
{
	static_cast<SThrobber&>(*MyWidget).SetNumPieces(InNumberOfPieces);
}

void UThrobber::SetFlag(SThrobber::EAnimation Flag, bool bOn)
{
	SThrobber& Throbber = static_cast<SThrobber&>(*MyWidget);
	// Starts from the flags now set, so the others stay: with Horizontal and Vertical on, turning
	// Vertical off leaves Horizontal.
	const uint8 Flags = bOn ? (Throbber.GetAnimate() | Flag) : (Throbber.GetAnimate() & ~Flag);
	Throbber.SetAnimate(static_cast<SThrobber::EAnimation>(Flags));
}

void UThrobber::SetAnimateHorizontally(bool bInAnimateHorizontally) { SetFlag(SThrobber::Horizontal, bInAnimateHorizontally); }
void UThrobber::SetAnimateVertically(bool bInAnimateVertically) { SetFlag(SThrobber::Vertical, bInAnimateVertically); }
void UThrobber::SetAnimateOpacity(bool bInAnimateOpacity) { SetFlag(SThrobber::Opacity, bInAnimateOpacity); }
