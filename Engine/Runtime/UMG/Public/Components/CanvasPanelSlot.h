/*
 * Holds one child's canvas placement as fields, beside a pointer to the Slate slot that BuildSlot
 * receives. The getters read the fields, so they work without a Slate slot.
 */
#pragma once

#include "CoreMinimal.h"
#include "Components/PanelSlot.h"
#include "Widgets/Layout/SConstraintCanvas.h"
#include "CanvasPanelSlot.generated.h"

// A child's anchors, offsets (position and size where the anchors meet, insets where they are
// apart), alignment, size-to-content and z-order on its canvas.
UCLASS()
class UCanvasPanelSlot : public UPanelSlot
{
	GENERATED_BODY()

public:
	UCanvasPanelSlot(const FObjectInitializer& ObjectInitializer = FObjectInitializer::Get());

	void SetAnchors(const FAnchors& InAnchors);
	const FAnchors& GetAnchors() const { return Anchors; }
	void SetOffsets(const FMargin& InOffset);
	const FMargin& GetOffsets() const { return Offsets; }
	void SetPosition(const FVector2D& InPosition);
	// Left and Top are a position only where the anchors meet; on a stretched axis they are an
	// inset.
	FVector2D GetPosition() const { return FVector2D(Offsets.Left, Offsets.Top); }
	void SetSize(const FVector2D& InSize);
	// Likewise Right and Bottom are a size only where the anchors meet.
	FVector2D GetSize() const { return FVector2D(Offsets.Right, Offsets.Bottom); }
	void SetAlignment(const FVector2D& InAlignment);
	const FVector2D& GetAlignment() const { return Alignment; }
	void SetAutoSize(bool bInAutoSize);
	bool GetAutoSize() const { return bAutoSize; }
	void SetZOrder(int32 InZOrder);
	int32 GetZOrder() const { return ZOrder; }

	void BuildSlot(SConstraintCanvas::FSlot* InSlot);

private:
	void Apply();

	SConstraintCanvas::FSlot* SlateSlot = nullptr;
	FAnchors Anchors;
	// With meeting anchors this is position (0, 0) and size 100 by 30.
	FMargin Offsets = FMargin(0.0f, 0.0f, 100.0f, 30.0f);
	// Zero puts the child's top left corner at its position; (0.5, 0.5) would centre it there.
	FVector2D Alignment = FVector2D::ZeroVector;
	bool bAutoSize = false;
	int32 ZOrder = 0;
};
