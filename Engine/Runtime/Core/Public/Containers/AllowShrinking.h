#pragma once

#include "CoreTypes.h"

// Whether a removal may give memory back to the allocator.
enum class EAllowShrinking : uint8
{
	No,
	Yes,
	Default = Yes
};
