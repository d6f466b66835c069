/*
 * Places children on a Slate constraint canvas by anchors, offsets, alignment and draw order. A
 * slot object stores these values and writes them all to its Slate slot on every change, once the
 * panel has attached it. Until then, and after removal, changes are just stored.
 */
#include "Components/CanvasPanel.h"
#include "Components/CanvasPanelSlot.h"

UCanvasPanelSlot::UCanvasPanelSlot(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer) {}

void UCanvasPanelSlot::BuildSlot(SConstraintCanvas::FSlot* InSlot)
{
	SlateSlot = InSlot;
	Apply();
}

void UCanvasPanelSlot::Apply()
{
	if (SlateSlot)
	{
		// The Slate slot takes its order as a float, hence the cast from the integer.
		SlateSlot->Anchors(Anchors).Offset(Offsets).Alignment(Alignment).AutoSize(bAutoSize).ZOrder(static_cast<float>(ZOrder));
	}
}

void UCanvasPanelSlot::SetAnchors(const FAnchors& InAnchors)
{
	Anchors = InAnchors;
	Apply();
}

void UCanvasPanelSlot::SetOffsets(const FMargin& InOffset)
{
	Offsets = InOffset;
	Apply();
}

void UCanvasPanelSlot::SetPosition(const FVector2D& InPosition)
{
	// Position and size share Offsets: position (10, 20) and size (100, 50) give left 10, top 20,
	// right 100, bottom 50. Either may be set first, but SetOffsets replaces all four.
	Offsets.Left = static_cast<float>(InPosition.X);
	Offsets.Top = static_cast<float>(InPosition.Y);
	Apply();
}

void UCanvasPanelSlot::SetSize(const FVector2D& InSize)
{
	Offsets.Right = static_cast<float>(InSize.X);
	Offsets.Bottom = static_cast<float>(InSize.Y);
	Apply();
}

void UCanvasPanelSlot::SetAlignment(const FVector2D& InAlignment)
{
	Alignment = InAlignment;
	Apply();
}

void UCanvasPanelSlot::SetAutoSize(bool bInAutoSize)
{
	bAutoSize = bInAutoSize;
	Apply();
}

void UCanvasPanelSlot::SetZOrder(int32 InZOrder)
{
	ZOrder = InZOrder;
	Apply();
}

UCanvasPanel::UCanvasPanel(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer)
{
	MyWidget = SNew(SConstraintCanvas);
	// Only what it holds is hit, not its empty space.
	SetVisibility(ESlateVisibility::SelfHitTestInvisible);
}

UClass* UCanvasPanel::GetSlotClass() const
{
	return UCanvasPanelSlot::StaticClass();
}

UCanvasPanelSlot* UCanvasPanel::AddChildToCanvas(UWidget* Content)
{
	return Cast<UCanvasPanelSlot>(AddChild(Content));
}

void UCanvasPanel::OnSlotAdded(UPanelSlot* InSlot)
{
	SConstraintCanvas& Canvas = static_cast<SConstraintCanvas&>(*MyWidget);
	// The Slate slot belongs to the canvas; the script-side slot merely borrows its address.
	SConstraintCanvas::FSlot& SlateSlot = Canvas.AddSlot();
	SlateSlot[InSlot->Content->TakeWidget()];
	Canvas.AdoptSlots();
	CastChecked<UCanvasPanelSlot>(InSlot)->BuildSlot(&SlateSlot);
}

void UCanvasPanel::OnSlotRemoved(UPanelSlot* InSlot)
{
	// Cleared before RemoveSlot so that no later setter writes through a pointer to a removed
	// slot.
	CastChecked<UCanvasPanelSlot>(InSlot)->BuildSlot(nullptr);
	if (InSlot->Content)
	{
		// The canvas finds the slot by its child's Slate widget, so Content must still be set
		// here.
		static_cast<SConstraintCanvas&>(*MyWidget).RemoveSlot(InSlot->Content->TakeWidget());
	}
}
