#pragma once

#include "CoreMinimal.h"

// Whether a widget clips what it and its children paint to its bounds.
enum class EWidgetClipping : uint8
{
	Inherit,
	ClipToBounds,
};
