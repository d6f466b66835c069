/*
 * Connects vertical and horizontal box widgets to Slate box panels through shared slot code. A
 * child added to either box gets a Slate slot holding its widget, and the script-side slot then
 * attaches to it and pushes its padding, alignment and size. Removal detaches the script-side slot
 * before the Slate one goes.
 */
#include "Components/HorizontalBox.h"
#include "Components/HorizontalBoxSlot.h"
#include "Components/VerticalBox.h"
#include "Components/VerticalBoxSlot.h"

namespace
{
	SBoxPanel& Panel(const TSharedPtr<SWidget>& Widget)
	{
		// Both box constructors store a box panel in MyWidget, which makes this cast valid.
		return static_cast<SBoxPanel&>(*Widget);
	}

	void AddBoxSlot(const TSharedPtr<SWidget>& Widget, UPanelSlot* InSlot)
	{
		SBoxPanel::FSlot& SlateSlot = Panel(Widget).AddSlot();
		SlateSlot[InSlot->Content->TakeWidget()];
		Panel(Widget).AdoptSlots();
		// Attached after the Slate slot has its content and has been adopted; this call writes the
		// stored layout into it.
		CastChecked<UBoxSlot>(InSlot)->BuildSlot(&SlateSlot);
	}

	void RemoveBoxSlot(const TSharedPtr<SWidget>& Widget, UPanelSlot* InSlot)
	{
		// Detach first, or the script-side slot would keep a pointer to a Slate slot that is about
		// to be removed.
		CastChecked<UBoxSlot>(InSlot)->BuildSlot(nullptr);
		if (InSlot->Content)
		{
			Panel(Widget).RemoveSlot(InSlot->Content->TakeWidget());
		}
	}
}

UBoxSlot::UBoxSlot(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer) {}

void UBoxSlot::BuildSlot(SBoxPanel::FSlot* InSlot)
{
	// Set before BuildPlacement, which runs Apply and so needs this pointer to write the size.
	// Null clears both pointers.
	SlateSlot = InSlot;
	BuildPlacement(InSlot);
}

void UBoxSlot::Apply()
{
	Super::Apply();
	if (SlateSlot)
	{
		// Automatic ignores Size.Value, while a fill size with value 2 calls FillWidth(2). The
		// slot type is shared, so vertical boxes use these width-named calls too.
		if (Size.SizeRule == ESlateSizeRule::Automatic)
		{
			SlateSlot->AutoWidth();
		}
		else
		{
			SlateSlot->FillWidth(Size.Value);
		}
	}
}

void UBoxSlot::SetSize(const FSlateChildSize& InSize)
{
	Size = InSize;
	Apply();
}

UVerticalBoxSlot::UVerticalBoxSlot(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer) {}
UHorizontalBoxSlot::UHorizontalBoxSlot(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer) {}

UVerticalBox::UVerticalBox(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer)
{
	MyWidget = MakeShared<SVerticalBox>();
	// Only what it holds is hit, not its empty space.
	SetVisibility(ESlateVisibility::SelfHitTestInvisible);
}

UClass* UVerticalBox::GetSlotClass() const
{
	return UVerticalBoxSlot::StaticClass();
}

UVerticalBoxSlot* UVerticalBox::AddChildToVerticalBox(UWidget* Content)
{
	// Null when AddChild refuses the content, for example a null widget.
	return Cast<UVerticalBoxSlot>(AddChild(Content));
}

void UVerticalBox::OnSlotAdded(UPanelSlot* InSlot)
{
	AddBoxSlot(MyWidget, InSlot);
}

void UVerticalBox::OnSlotRemoved(UPanelSlot* InSlot)
{
	RemoveBoxSlot(MyWidget, InSlot);
}

UHorizontalBox::UHorizontalBox(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer)
{
	MyWidget = MakeShared<SHorizontalBox>();
	// Only what it holds is hit, not its empty space.
	SetVisibility(ESlateVisibility::SelfHitTestInvisible);
}

UClass* UHorizontalBox::GetSlotClass() const
{
	return UHorizontalBoxSlot::StaticClass();
}

UHorizontalBoxSlot* UHorizontalBox::AddChildToHorizontalBox(UWidget* Content)
{
	return Cast<UHorizontalBoxSlot>(AddChild(Content));
}

void UHorizontalBox::OnSlotAdded(UPanelSlot* InSlot)
{
	AddBoxSlot(MyWidget, InSlot);
}

void UHorizontalBox::OnSlotRemoved(UPanelSlot* InSlot)
{
	RemoveBoxSlot(MyWidget, InSlot);
}
