#pragma once

#include "CoreMinimal.h"
#include "Input/Events.h"
#include "Input/HittestGrid.h"
#include "Layout/Geometry.h"
#include "Rendering/DrawElements.h"
#include "Rendering/RenderingCommon.h"
#include "Rendering/SlateRasterizer.h"
#include "UObject/WeakObjectPtrTemplates.h"

class UUserWidget;

// The game viewport's widget layers: widgets by z-order (lower first; equal ones in the order
// added), kept alive while added. Each frame (the engine loop's widget stage) ticks them and
// paints them over the whole viewport into the frame's draw list, each above the one before;
// the input the UI application routes to the viewport goes to the widgets: mouse events to the
// last painted hit-testable widget under the cursor and up its parents (the widgets below it get
// nothing), keys to the focused widget of the event's user and up its parents; keys and the left
// stick that no widget handled move that user's focus to the nearest focusable widget of the same
// user widget in their direction (Tab: the next one in paint order). A picture of the last painted
// frame can be written on request.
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
	FReply OnMouseButtonUp(const FGeometry& WindowGeometry, const FPointerEvent& MouseEvent) override;
	FReply OnMouseMove(const FGeometry& WindowGeometry, const FPointerEvent& MouseEvent) override;
	FReply OnKeyDown(const FGeometry& WindowGeometry, const FKeyEvent& InKeyEvent) override;
	FReply OnKeyUp(const FGeometry& WindowGeometry, const FKeyEvent& InKeyEvent) override;
	FReply OnAnalogValueChanged(const FGeometry& WindowGeometry, const FAnalogInputEvent& InAnalogInputEvent) override;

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

	enum class ENavigation : uint8
	{
		None,
		Up,
		Down,
		Left,
		Right,
		Next,
	};

	FGeometry ViewportGeometry() const;
	// The user's focused widget while it is on screen; focus on a widget no longer painted is dropped.
	TSharedPtr<SWidget> FocusedWidget(uint32 UserIndex) const;
	// Offers the event to the widget and its parents until one handles it.
	template <typename HandlerType>
	static bool Bubble(const TArray<TSharedRef<SWidget>>& Path, HandlerType&& Handler);
	static TArray<TSharedRef<SWidget>> PathUp(const TSharedPtr<SWidget>& Widget);
	static ENavigation NavigationFor(const FKey& Key);
	bool Navigate(uint32 UserIndex, ENavigation Direction);
	void UpdateHover(const FPointerEvent& MouseEvent);

	TArray<FLayer> Layers;
	FSlateWindowElementList FrameElements;
	FHittestGrid Grid;
	TArray<TWeakPtr<SWidget>> Hovered;
	TWeakPtr<SWidget> Pressed;
	// Per user: the stick direction that last navigated, until the stick comes back.
	TMap<uint32, ENavigation> StickNavigation;
	FIntPoint FrameSize = FIntPoint(1920, 1080);
};
