#pragma once

#include "Widgets/SCompoundWidget.h"

// One child over a blur of what lies behind it. Headless there is no picture behind to blur, so
// only the child is painted; the strength is kept for those who read it.
class SBackgroundBlur : public SCompoundWidget
{
public:
	void SetBlurStrength(float InStrength) { BlurStrength = InStrength; }
	float GetBlurStrength() const { return BlurStrength; }

private:
	float BlurStrength = 0.0f;
};
