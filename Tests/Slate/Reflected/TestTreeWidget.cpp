/*
 * Passes the object initializer on to the base class, nothing more.
 */
#include "TestTreeWidget.h"

UTestTreeWidget::UTestTreeWidget(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer) {}
