/*
 * Walks a widget tree depth first from its root, calling the predicate on a parent before its
 * children and descending through panels. Null entries are skipped, so an empty tree calls
 * nothing.
 */
#include "Blueprint/WidgetTree.h"
#include "Components/PanelWidget.h"

namespace
{
	void Visit(UWidget* Widget, TFunctionRef<void(UWidget*)> Predicate)
	{
		if (!Widget)
		{
			return;
		}
		Predicate(Widget);
		if (const UPanelWidget* Panel = Cast<UPanelWidget>(Widget))
		{
			for (UWidget* Child : Panel->GetAllChildren())
			{
				Visit(Child, Predicate);
			}
		}
	}
}

UWidgetTree::UWidgetTree(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer) {}

void UWidgetTree::ForEachWidget(TFunctionRef<void(UWidget*)> Predicate) const
{
	Visit(RootWidget, Predicate);
}
