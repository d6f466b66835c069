#pragma once

#include "CoreMinimal.h"
#include "Components/Widget.h"
#include "UObject/Object.h"
#include "WidgetTree.generated.h"

// The widgets of a user widget: they are made with the tree as their outer and hang from the root
// through their panels' slots, which keep them alive.
UCLASS()
class UWidgetTree : public UObject
{
	GENERATED_BODY()

public:
	UWidgetTree(const FObjectInitializer& ObjectInitializer = FObjectInitializer::Get());

	template <typename WidgetT = UWidget>
	WidgetT* ConstructWidget(UClass* WidgetClass = WidgetT::StaticClass(), FName WidgetName = NAME_None)
	{
		if (!WidgetClass || !WidgetClass->IsChildOf(WidgetT::StaticClass()))
		{
			return nullptr;
		}
		return static_cast<WidgetT*>(NewObject<UWidget>(this, WidgetClass, WidgetName));
	}

	// Every widget from the root down, parents before their children.
	void ForEachWidget(TFunctionRef<void(UWidget*)> Predicate) const;

	UPROPERTY()
	TObjectPtr<UWidget> RootWidget;
};
