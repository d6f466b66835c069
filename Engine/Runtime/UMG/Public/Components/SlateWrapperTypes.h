#pragma once

#include "CoreMinimal.h"

// Whether a widget is painted and whether the mouse finds it.
enum class ESlateVisibility : uint8
{
	// Painted and hit by the mouse.
	Visible,
	// Not painted, takes no space.
	Collapsed,
	// Not painted.
	Hidden,
	// Painted; neither it nor its children are hit.
	HitTestInvisible,
	// Painted; it is not hit (its children may be).
	SelfHitTestInvisible,
};
