#pragma once

#include "CoreMinimal.h"
#include "Application/SlateApplicationBase.h"
#include "Framework/Application/IInputProcessor.h"
#include "Rendering/RenderingCommon.h"
#include "Rendering/SlateRenderer.h"

// The UI application: one per process, with the renderer widgets measure text with, and the input
// path. Create() starts it (the engine loop does at start-up) and Shutdown() ends it; its renderer
// serves before that. Each input event goes to the input pre-processors in order, then, unless one
// consumed it, to the widgets over the game viewport and last to the game viewport.
class FSlateApplication : public FSlateApplicationBase
{
public:
	static void Create();
	static void Shutdown();
	static bool IsInitialized();
	static FSlateApplication& Get();

	FSlateRenderer* GetRenderer() { return &Renderer; }

	// Index 0 puts the pre-processor at the front, INDEX_NONE (or an index past the end) at the
	// back; false when it is null or already registered.
	bool RegisterInputPreProcessor(TSharedPtr<IInputProcessor> InputProcessor, const int32 Index = INDEX_NONE);
	void UnregisterInputPreProcessor(TSharedPtr<IInputProcessor> InputProcessor);
	// The pre-processor's place in the order, INDEX_NONE when it is not registered.
	int32 FindInputPreProcessor(TSharedPtr<IInputProcessor> InputProcessor) const;

	// Where unconsumed events go: the widgets over the game viewport first, then the game viewport.
	void RegisterViewportWidgets(ISlateViewport* InViewportWidgets) { ViewportWidgets = InViewportWidgets; }
	void RegisterGameViewport(TSharedPtr<ISlateViewport> InGameViewport) { GameViewport = InGameViewport; }
	void UnregisterGameViewport() { GameViewport.Reset(); }
	// The window's size in pixels, for the geometry events are delivered with.
	void SetViewportSize(const FVector2D& InSize) { ViewportSize = InSize; }
	FVector2D GetViewportSize() const { return ViewportSize; }

	// Each frame before the world: the pre-processors' ticks.
	void Tick(float DeltaTime);

	// The platform's events; true when something handled the event. Mouse events move the cursor.
	bool ProcessKeyDownEvent(const FKeyEvent& InKeyEvent);
	bool ProcessKeyUpEvent(const FKeyEvent& InKeyEvent);
	bool ProcessAnalogInputEvent(const FAnalogInputEvent& InAnalogInputEvent);
	bool ProcessMouseMoveEvent(const FPointerEvent& MouseEvent);
	bool ProcessMouseButtonDownEvent(const FPointerEvent& MouseEvent);
	bool ProcessMouseButtonUpEvent(const FPointerEvent& MouseEvent);
	bool ProcessMouseButtonDoubleClickEvent(const FPointerEvent& MouseEvent);
	bool ProcessMouseWheelOrGestureEvent(const FPointerEvent& InWheelEvent, const FPointerEvent* InGestureEvent);

	FVector2D GetCursorPos() const;
	void SetCursorPos(const FVector2D& MouseCoordinate);

private:
	FSlateApplication();

	// Calls Handler on each pre-processor in order until one consumes the event.
	template <typename HandlerType>
	bool PreProcess(HandlerType&& Handler);
	// Offers the event to the viewport widgets, then to the game viewport.
	template <typename HandlerType>
	bool Route(HandlerType&& Handler);
	FGeometry WindowGeometry() const;

	FSlateRenderer Renderer;
	bool bInitialized = false;
	TArray<TSharedPtr<IInputProcessor>> InputPreProcessors;
	ISlateViewport* ViewportWidgets = nullptr;
	TSharedPtr<ISlateViewport> GameViewport;
	TSharedRef<ICursor> Cursor;
	FVector2D ViewportSize = FVector2D(1920.0, 1080.0);
};
