#pragma once

#include "CoreMinimal.h"

// The mouse cursor: its position in screen (window) pixels.
class ICursor
{
public:
	virtual ~ICursor() = default;
	virtual FVector2D GetPosition() const = 0;
	virtual void SetPosition(const int32 X, const int32 Y) = 0;
};
