#pragma once

#include "CoreMinimal.h"

class FHittestGrid;

// What the application passes down a paint: the time of the frame and, when the mouse is to find
// what is painted, the grid that records it.
class FPaintArgs
{
public:
	FPaintArgs() = default;
	FPaintArgs(double InCurrentTime, float InDeltaTime, FHittestGrid* InGrid = nullptr)
		: CurrentTime(InCurrentTime), DeltaTime(InDeltaTime), Grid(InGrid) {}

	double GetCurrentTime() const { return CurrentTime; }
	float GetDeltaTime() const { return DeltaTime; }
	FHittestGrid* GetHittestGrid() const { return Grid; }
	// False below a widget that is hit-test invisible with its children.
	bool GetInheritedHittestability() const { return bInheritedHittestability; }
	FPaintArgs WithInheritedHittestability(bool bHittable) const
	{
		FPaintArgs Args = *this;
		Args.bInheritedHittestability = bInheritedHittestability && bHittable;
		return Args;
	}

private:
	double CurrentTime = 0.0;
	float DeltaTime = 0.0f;
	FHittestGrid* Grid = nullptr;
	bool bInheritedHittestability = true;
};
