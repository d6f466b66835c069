/*
 * Limits a panel to one child. SetContent empties it first, since AddChild refuses a second child;
 * null content leaves it empty and returns null.
 */
#include "Components/ContentWidget.h"

UContentWidget::UContentWidget(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer)
{
	bCanHaveMultipleChildren = false;
}

UPanelSlot* UContentWidget::SetContent(UWidget* Content)
{
	ClearChildren();
	return AddChild(Content);
}
