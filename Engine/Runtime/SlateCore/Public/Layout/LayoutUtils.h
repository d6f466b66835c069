#pragma once

#include "CoreMinimal.h"

// A child's place along one axis of its slot.
struct FAlignmentArrangeResult
{
	float Offset = 0.0f;
	float Size = 0.0f;
};

// Along one axis: the child of DesiredSize in AllottedSize less the padding before and after,
// by alignment 0 fill, 1 start, 2 centre, 3 end (the order of HAlign_ and VAlign_).
inline FAlignmentArrangeResult AlignChild(float AllottedSize, float DesiredSize, float PaddingBefore, float PaddingAfter, int32 Alignment)
{
	const float Available = FMath::Max(0.0f, AllottedSize - PaddingBefore - PaddingAfter);
	if (Alignment == 0)
	{
		return {PaddingBefore, Available};
	}
	const float Size = FMath::Min(DesiredSize, Available);
	if (Alignment == 2)
	{
		return {PaddingBefore + (Available - Size) * 0.5f, Size};
	}
	if (Alignment == 3)
	{
		return {PaddingBefore + Available - Size, Size};
	}
	return {PaddingBefore, Size};
}
