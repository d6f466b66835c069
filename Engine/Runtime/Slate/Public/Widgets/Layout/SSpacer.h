/*
 * Reports its stored size as its desired size and draws nothing, so it only takes up room in a
 * layout.
 */
#pragma once

#include "Widgets/SWidget.h"

// Empty space of a set size.
class SSpacer : public SWidget
{
public:
	struct FArguments
	{
	};

	void Construct(const FArguments&) {}
	void SetSize(const FVector2D& InSize) { Size = InSize; }
	const FVector2D& GetSize() const { return Size; }

protected:
	FVector2D ComputeDesiredSize(float) const override { return Size; }
	// Handing back the incoming layer unchanged uses up no layer.
	int32 OnPaint(const FPaintArgs&, const FGeometry&, const FSlateRect&, FSlateWindowElementList&, int32 LayerId, const FWidgetStyle&, bool) const override
	{
		return LayerId;
	}

private:
	FVector2D Size = FVector2D::ZeroVector;
};
