#pragma once

#include "CoreMinimal.h"

// Whether a Slate widget is painted, takes space and is found by the mouse.
enum class EVisibility : uint8
{
	// Painted and hit by the mouse.
	Visible,
	// Not painted, takes no space.
	Collapsed,
	// Not painted, takes space.
	Hidden,
	// Painted; neither it nor its children are hit.
	HitTestInvisible,
	// Painted; it is not hit, its children may be.
	SelfHitTestInvisible,
};

inline bool IsVisibilityPainted(EVisibility Visibility) { return Visibility != EVisibility::Collapsed && Visibility != EVisibility::Hidden; }
