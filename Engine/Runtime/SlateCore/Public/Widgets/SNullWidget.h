#pragma once

#include "Widgets/SWidget.h"

// The empty widget: no size, paints nothing; the content of an empty slot.
class SNullWidget
{
public:
	static TSharedRef<SWidget> NullWidget;
};
