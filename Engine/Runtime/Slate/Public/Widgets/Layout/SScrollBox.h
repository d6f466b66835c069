#pragma once

#include "Widgets/SBoxPanel.h"

// Children in a column that scrolls. Headless, the view stays at the top: the column is laid out
// as it would be before any scrolling.
class SScrollBox : public SVerticalBox
{
};
