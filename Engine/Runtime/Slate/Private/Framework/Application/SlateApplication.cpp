/*
 * Holds the one application object and passes input events through it. An event goes first to the
 * registered pre-processors in list order, then to the viewport's widgets, then to the game
 * viewport, and stops at the first that takes it. Mouse move and button events also store the
 * pointer position in the shared cursor before anyone sees them. Each Process method returns true
 * when something handled the event.
 */
#include "Framework/Application/SlateApplication.h"

namespace
{
// Keeps a position in memory only; neither setter moves a system cursor.
class FSlateCursor : public ICursor
{
public:
	FVector2D GetPosition() const override { return Position; }
	void SetPosition(const int32 X, const int32 Y) override { Position = FVector2D(X, Y); }
	// Takes the position as it is, fractions included, while SetPosition accepts whole numbers
	// only.
	void Set(const FVector2D& InPosition) { Position = InPosition; }

private:
	FVector2D Position = FVector2D::ZeroVector;
};
} // namespace

// The static_casts to FSlateCursor below are valid only because the cursor is made as that type
// here.
FSlateApplication::FSlateApplication() : Cursor(MakeShared<FSlateCursor>()) {}

FSlateApplication& FSlateApplication::Get()
{
	// Built on first use and kept until the program exits, so Shutdown has to clear its state by
	// hand and a later Create finds the same object.
	static FSlateApplication Application;
	return Application;
}

void FSlateApplication::Create() { Get().bInitialized = true; }

void FSlateApplication::Shutdown()
{
	FSlateApplication& App = Get();
	App.bInitialized = false;
	App.InputPreProcessors.Reset();
	// Runs while GameViewport is still set; it must stay ahead of the reset below.
	App.SetAllUserFocusToGameViewport();
	App.GameViewport.Reset();
}

bool FSlateApplication::IsInitialized() { return Get().bInitialized; }

bool FSlateApplication::RegisterInputPreProcessor(TSharedPtr<IInputProcessor> InputProcessor, const int32 Index)
{
	// A null processor or one already in the list is refused, so each appears at most once and
	// nothing needs a null check when calling them.
	if (!InputProcessor.IsValid() || FindInputPreProcessor(InputProcessor) != INDEX_NONE)
	{
		return false;
	}
	// An index outside the list means append. With two processors registered, 1 inserts between
	// them, while -1, 2 and 5 all add at the end.
	if (Index == INDEX_NONE || Index < 0 || Index >= InputPreProcessors.Num())
	{
		InputPreProcessors.Add(InputProcessor);
	}
	else
	{
		InputPreProcessors.Insert(InputProcessor, Index);
	}
	return true;
}

void FSlateApplication::UnregisterInputPreProcessor(TSharedPtr<IInputProcessor> InputProcessor)
{
	// A processor that isn't registered gives INDEX_NONE, and the call then does nothing.
	const int32 Index = FindInputPreProcessor(InputProcessor);
	if (Index != INDEX_NONE)
	{
		InputPreProcessors.RemoveAt(Index);
	}
}

int32 FSlateApplication::FindInputPreProcessor(TSharedPtr<IInputProcessor> InputProcessor) const
{
	// Compares pointers, so two separate processors of the same type count as different.
	for (int32 Index = 0; Index < InputPreProcessors.Num(); ++Index)
	{
		if (InputPreProcessors[Index] == InputProcessor)
		{
			return Index;
		}
	}
	return INDEX_NONE;
}

void FSlateApplication::Tick(float DeltaTime)
{
	// A copy: a pre-processor may register or unregister others while ticking.
	const TArray<TSharedPtr<IInputProcessor>> Processors = InputPreProcessors;
	for (const TSharedPtr<IInputProcessor>& Processor : Processors)
	{
		Processor->Tick(DeltaTime, *this, Cursor);
	}
}

template <typename HandlerType>
bool FSlateApplication::PreProcess(HandlerType&& Handler)
{
	// Handlers may change the list, so the loop walks a copy. Its shared pointers keep a processor
	// alive even if it unregisters itself; one removed during the event is still asked, and one
	// added waits for the next event.
	const TArray<TSharedPtr<IInputProcessor>> Processors = InputPreProcessors;
	for (const TSharedPtr<IInputProcessor>& Processor : Processors)
	{
		if (Handler(*Processor))
		{
			return true;
		}
	}
	return false;
}

template <typename HandlerType>
bool FSlateApplication::Route(HandlerType&& Handler)
{
	// Both targets get the same root geometry. The game viewport is asked only when the widgets
	// leave the event unhandled.
	const FGeometry Geometry = WindowGeometry();
	if (ViewportWidgets && Handler(*ViewportWidgets, Geometry).IsEventHandled())
	{
		return true;
	}
	// Held: the game viewport may be replaced while it handles the event.
	const TSharedPtr<ISlateViewport> Game = GameViewport;
	return Game.IsValid() && Handler(*Game, Geometry).IsEventHandled();
}

// The root has the viewport's size and an identity transform, so at this level local and screen
// coordinates are the same.
FGeometry FSlateApplication::WindowGeometry() const { return FGeometry::MakeRoot(ViewportSize, FSlateLayoutTransform()); }

bool FSlateApplication::ProcessKeyDownEvent(const FKeyEvent& InKeyEvent)
{
	// The || stops at the first true, so Route never runs for an event a pre-processor consumed.
	// The other Process methods rely on the same short circuit.
	return PreProcess([&](IInputProcessor& P) { return P.HandleKeyDownEvent(*this, InKeyEvent); })
		|| Route([&](ISlateViewport& V, const FGeometry& G) { return V.OnKeyDown(G, InKeyEvent); });
}

bool FSlateApplication::ProcessKeyUpEvent(const FKeyEvent& InKeyEvent)
{
	return PreProcess([&](IInputProcessor& P) { return P.HandleKeyUpEvent(*this, InKeyEvent); })
		|| Route([&](ISlateViewport& V, const FGeometry& G) { return V.OnKeyUp(G, InKeyEvent); });
}

bool FSlateApplication::ProcessAnalogInputEvent(const FAnalogInputEvent& InAnalogInputEvent)
{
	return PreProcess([&](IInputProcessor& P) { return P.HandleAnalogInputEvent(*this, InAnalogInputEvent); })
		|| Route([&](ISlateViewport& V, const FGeometry& G) { return V.OnAnalogValueChanged(G, InAnalogInputEvent); });
}

bool FSlateApplication::ProcessMouseMoveEvent(const FPointerEvent& MouseEvent)
{
	// Set before routing, so a handler that calls GetCursorPos sees this event's position, and the
	// cursor stays current even when the event is consumed.
	static_cast<FSlateCursor&>(*Cursor).Set(MouseEvent.GetScreenSpacePosition());
	return PreProcess([&](IInputProcessor& P) { return P.HandleMouseMoveEvent(*this, MouseEvent); })
		|| Route([&](ISlateViewport& V, const FGeometry& G) { return V.OnMouseMove(G, MouseEvent); });
}

bool FSlateApplication::ProcessMouseButtonDownEvent(const FPointerEvent& MouseEvent)
{
	static_cast<FSlateCursor&>(*Cursor).Set(MouseEvent.GetScreenSpacePosition());
	return PreProcess([&](IInputProcessor& P) { return P.HandleMouseButtonDownEvent(*this, MouseEvent); })
		|| Route([&](ISlateViewport& V, const FGeometry& G) { return V.OnMouseButtonDown(G, MouseEvent); });
}

bool FSlateApplication::ProcessMouseButtonUpEvent(const FPointerEvent& MouseEvent)
{
	static_cast<FSlateCursor&>(*Cursor).Set(MouseEvent.GetScreenSpacePosition());
	return PreProcess([&](IInputProcessor& P) { return P.HandleMouseButtonUpEvent(*this, MouseEvent); })
		|| Route([&](ISlateViewport& V, const FGeometry& G) { return V.OnMouseButtonUp(G, MouseEvent); });
}

bool FSlateApplication::ProcessMouseButtonDoubleClickEvent(const FPointerEvent& MouseEvent)
{
	static_cast<FSlateCursor&>(*Cursor).Set(MouseEvent.GetScreenSpacePosition());
	return PreProcess([&](IInputProcessor& P) { return P.HandleMouseButtonDoubleClickEvent(*this, MouseEvent); })
		|| Route([&](ISlateViewport& V, const FGeometry& G) { return V.OnMouseButtonDoubleClick(G, MouseEvent); });
}

bool FSlateApplication::ProcessMouseWheelOrGestureEvent(const FPointerEvent& InWheelEvent, const FPointerEvent* InGestureEvent)
{
	// The gesture event reaches the pre-processors only; widgets get just the wheel event. Unlike
	// the other pointer events, this one leaves the stored cursor position alone.
	return PreProcess([&](IInputProcessor& P) { return P.HandleMouseWheelOrGestureEvent(*this, InWheelEvent, InGestureEvent); })
		|| Route([&](ISlateViewport& V, const FGeometry& G) { return V.OnMouseWheel(G, InWheelEvent); });
}

FVector2D FSlateApplication::GetCursorPos() const { return Cursor->GetPosition(); }

void FSlateApplication::SetCursorPos(const FVector2D& MouseCoordinate) { static_cast<FSlateCursor&>(*Cursor).Set(MouseCoordinate); }
