/*
 * Defines the constructor, which only passes the initializer to the base.
 */
#include "TestUiWidget.h"

UTestUiWidget::UTestUiWidget(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer) {}
