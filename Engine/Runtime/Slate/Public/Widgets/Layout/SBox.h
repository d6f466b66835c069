/*
 * Stores optional size limits for a single child, each of which can be unset on its own, and
 * leaves measuring to ComputeDesiredSize. The child and the two overrides can be given through
 * FArguments, while the desired-width bounds have setters only.
 */
#pragma once

#include "Widgets/SCompoundWidget.h"

// One child with size overrides: a set width or height replaces the desired one; a minimum and a
// maximum desired width bound it otherwise.
class SBox : public SCompoundWidget
{
public:
	struct FArguments
	{
		FArguments& WidthOverride(float InWidth) { _WidthOverride = InWidth; return *this; }
		FArguments& HeightOverride(float InHeight) { _HeightOverride = InHeight; return *this; }
		FArguments& operator[](const TSharedRef<SWidget>& InContent) { _Content = InContent; return *this; }
		// Unset is not the same as 0: an unset override gives no width at all, while 0 is a real
		// width.
		TOptional<float> _WidthOverride;
		TOptional<float> _HeightOverride;
		// A shared reference cannot be null, so the null widget stands in when no content is
		// given.
		TSharedRef<SWidget> _Content = SNullWidget::NullWidget;
	};

	void Construct(const FArguments& InArgs);
	void SetWidthOverride(TOptional<float> InWidth) { WidthOverride = InWidth; }
	void SetHeightOverride(TOptional<float> InHeight) { HeightOverride = InHeight; }
	void SetMinDesiredWidth(TOptional<float> InWidth) { MinDesiredWidth = InWidth; }
	void SetMaxDesiredWidth(TOptional<float> InWidth) { MaxDesiredWidth = InWidth; }
	TOptional<float> GetWidthOverride() const { return WidthOverride; }
	TOptional<float> GetHeightOverride() const { return HeightOverride; }

protected:
	FVector2D ComputeDesiredSize(float LayoutScaleMultiplier) const override;

private:
	TOptional<float> WidthOverride;
	TOptional<float> HeightOverride;
	TOptional<float> MinDesiredWidth;
	TOptional<float> MaxDesiredWidth;
};
