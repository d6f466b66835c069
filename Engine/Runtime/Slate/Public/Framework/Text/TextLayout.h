#pragma once

#include "CoreMinimal.h"

// Where the lines of a text sit across its width.
namespace ETextJustify
{
	enum Type : uint8
	{
		Left,
		Center,
		Right,
	};
}
