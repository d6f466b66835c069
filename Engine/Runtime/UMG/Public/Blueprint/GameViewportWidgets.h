#pragma once

#include "CoreMinimal.h"
#include "Input/Events.h"
#include "Layout/Geometry.h"
#include "Rendering/DrawElements.h"
#include "Rendering/RenderingCommon.h"
#include "Rendering/SlateRasterizer.h"
#include "UObject/WeakObjectPtrTemplates.h"

class UUserWidget;

// The game viewport's widget layers: widgets by z-order (lower first; equal ones in the order
// added), kept alive while added. Each frame (the engine loop's widget stage) ticks them and
// paints them over the whole viewport into the frame's draw list, each above the one before;
// mouse events the UI application routes to the viewport go to visible widgets from the top until
// one handles them. A picture of the last painted frame can be written on request.
class FGameViewportWidgets : public ISlateViewport
{
public:
	static FGameViewportWidgets& Get();

	void Add(UUserWidget* Widget, int32 ZOrder);
	// Also forgets the last painted frame.
	void Remove(UUserWidget* Widget);
	bool Contains(const UUserWidget* Widget) const;
	// Removes (and destructs) every widget.
	void Clear();

	// One frame: widgets whose player is gone are removed, the others ticked and painted.
	void Frame(float DeltaSeconds);
	const FSlateWindowElementList& GetFrameElements() const { return FrameElements; }
	// The viewport's size in pixels (1920x1080 without an engine viewport).
	FIntPoint GetViewportSize() const;

	FReply OnMouseButtonDown(const FGeometry& WindowGeometry, const FPointerEvent& MouseEvent) override;
	FReply OnMouseMove(const FGeometry& WindowGeometry, const FPointerEvent& MouseEvent) override;

	// The last painted frame as a PNG picture of the viewport's size.
	bool WriteScreenshot(const FString& Filename) const;
	// Finds the pixels of texture resources, for pictures of any draw list.
	static FSlateRasterizer::FTextureLookup TextureLookup();

private:
	struct FLayer
	{
		UUserWidget* Widget = nullptr;
		int32 ZOrder = 0;
	};

	FGeometry ViewportGeometry() const;
	TArray<UUserWidget*> HitTestable() const;

	TArray<FLayer> Layers;
	FSlateWindowElementList FrameElements;
	FIntPoint FrameSize = FIntPoint(1920, 1080);
};
