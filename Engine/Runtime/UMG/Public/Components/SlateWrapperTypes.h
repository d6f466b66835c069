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

namespace ESlateSizeRule
{
	enum Type : uint8
	{
		// The child's desired size.
		Automatic,
		// A share of the space the automatic slots leave, by Value.
		Fill,
	};
}

// How a box slot sizes its child along the box.
struct FSlateChildSize
{
	FSlateChildSize() = default;
	explicit FSlateChildSize(ESlateSizeRule::Type InSizeRule) : SizeRule(InSizeRule) {}

	float Value = 1.0f;
	ESlateSizeRule::Type SizeRule = ESlateSizeRule::Fill;
};
