/*
 * Constructs the slot object, leaving all setup to the base class.
 */
#include "Components/PanelSlot.h"

UPanelSlot::UPanelSlot(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer) {}
