/*
 * Keeps the user widgets on screen in z-order, paints them on each Frame and routes mouse, key and
 * stick input to them. Frame drops layers whose player is gone, ticks and paints the visible rest,
 * and refills the hit-test grid. The input handlers read that grid and the geometry of the last
 * paint, so they answer to what was last drawn. Events climb from the innermost widget towards its
 * root until one handles them, and direction keys left unhandled move the focus. The focus itself
 * lives in the Slate application, while the hover path, the pressed widget and the stick latch are
 * kept here.
 */
#include "Blueprint/GameViewportWidgets.h"
#include "Blueprint/UserWidget.h"
#include "Engine/Engine.h"
#include "Engine/GameViewportClient.h"
#include "Engine/Texture2D.h"
#include "GameFramework/PlayerController.h"
#include "HAL/PlatformTime.h"
#include "Application/SlateApplicationBase.h"

FGameViewportWidgets& FGameViewportWidgets::Get()
{
	static FGameViewportWidgets Viewport;
	return Viewport;
}

void FGameViewportWidgets::Add(UUserWidget* Widget, int32 ZOrder)
{
	if (!IsValid(Widget) || Contains(Widget))
	{
		return;
	}
	// Stepping over equal values puts a new widget after, and so above, earlier ones of the same
	// ZOrder: among 0, 5, 5, 10 a new 5 goes in at index 3.
	int32 Index = 0;
	while (Index < Layers.Num() && Layers[Index].ZOrder <= ZOrder)
	{
		++Index;
	}
	Layers.Insert(FLayer{Widget, ZOrder}, Index);
	// Rooting keeps the garbage collector from destroying the widget while it is on screen; Remove
	// undoes it. Construct runs last, so code in it already finds the widget in the viewport.
	Widget->AddToRoot();
	Widget->Construct();
}

void FGameViewportWidgets::Remove(UUserWidget* Widget)
{
	for (int32 Index = 0; Index < Layers.Num(); ++Index)
	{
		if (Layers[Index].Widget == Widget)
		{
			// The layer goes first, so Contains is already false while Destruct runs and a nested
			// Remove finds nothing. The root reference is dropped after Destruct, which still
			// needs the widget alive.
			Layers.RemoveAt(Index);
			Widget->Destruct();
			Widget->RemoveFromRoot();
			// The frame may refer to the widget's textures, which may go now.
			FrameElements.ResetElementList();
			return;
		}
	}
}

bool FGameViewportWidgets::Contains(const UUserWidget* Widget) const
{
	for (const FLayer& Layer : Layers)
	{
		if (Layer.Widget == Widget)
		{
			return true;
		}
	}
	return false;
}

void FGameViewportWidgets::Clear()
{
	// Remove runs Destruct, which may change Layers itself, so the last entry is looked up afresh
	// each time.
	while (Layers.Num() > 0)
	{
		Remove(Layers.Last().Widget);
	}
	FrameElements.ResetElementList();
}

FIntPoint FGameViewportWidgets::GetViewportSize() const
{
	// This size stands when there is no viewport to ask. The lower bound of 1 below keeps an empty
	// viewport from giving a zero-sized frame.
	FVector2D Size(1920.0, 1080.0);
	if (GEngine && GEngine->GameViewport)
	{
		GEngine->GameViewport->GetViewportSize(Size);
	}
	return FIntPoint(FMath::Max(1, FMath::RoundToInt(Size.X)), FMath::Max(1, FMath::RoundToInt(Size.Y)));
}

FGeometry FGameViewportWidgets::ViewportGeometry() const
{
	const FIntPoint Size = GetViewportSize();
	return FGeometry::MakeRoot(FVector2D(Size.X, Size.Y), FSlateLayoutTransform());
}

void FGameViewportWidgets::Frame(float DeltaSeconds)
{
	// A widget whose player went with its world goes too.
	for (int32 Index = Layers.Num() - 1; Index >= 0; --Index)
	{
		// The walk goes backwards because Remove shifts the later entries down.
		UUserWidget* Widget = Layers[Index].Widget;
		if (!IsValid(Widget) || !IsValid(Widget->GetOwningPlayer()))
		{
			Remove(Widget);
		}
	}
	FrameSize = GetViewportSize();
	const FGeometry Geometry = ViewportGeometry();
	const FSlateRect Cull(FVector2D(0.0, 0.0), Geometry.GetAbsoluteSize());
	Grid.Clear();
	const FPaintArgs Args(FPlatformTime::Seconds(), DeltaSeconds, &Grid);
	FrameElements.ResetElementList();
	int32 LayerId = 0;
	// Tick may add or remove widgets, so the loop walks a copy and asks Contains both before and
	// after ticking. A widget added meanwhile is not in the copy and waits for a later frame.
	const TArray<FLayer> Painted = Layers;
	for (const FLayer& Layer : Painted)
	{
		UUserWidget* Widget = Layer.Widget;
		if (!Contains(Widget) || !Widget->IsVisible())
		{
			continue;
		}
		Widget->Tick(Geometry, DeltaSeconds);
		if (Contains(Widget) && Widget->IsVisible())
		{
			Widget->PrepareForPaint();
			// Paint answers the highest layer used, and the next widget starts one above it, so a
			// later widget covers an earlier one entirely. If the first uses layers 0 to 4, the
			// next starts at 5.
			LayerId = FMath::Max(LayerId, Widget->TakeWidget()->Paint(Args, Geometry, Cull, FrameElements, LayerId, FWidgetStyle(), true)) + 1;
		}
	}
}

template <typename HandlerType>
bool FGameViewportWidgets::Bubble(const TArray<TSharedRef<SWidget>>& Path, HandlerType&& Handler)
{
	for (const TSharedRef<SWidget>& Widget : Path)
	{
		if (Handler(*Widget).IsEventHandled())
		{
			return true;
		}
	}
	return false;
}

TArray<TSharedRef<SWidget>> FGameViewportWidgets::PathUp(const TSharedPtr<SWidget>& Widget)
{
	TArray<TSharedRef<SWidget>> Path;
	TSharedPtr<SWidget> Step = Widget;
	// The path runs from the widget outwards, so Last() is its root; a null widget gives an empty
	// path. The depth limit ends the walk should the parent links form a loop.
	for (int32 Depth = 0; Step.IsValid() && Depth < 1000; ++Depth)
	{
		Path.Add(Step.ToSharedRef());
		Step = Step->GetParentWidget();
	}
	return Path;
}

TSharedPtr<SWidget> FGameViewportWidgets::FocusedWidget(uint32 UserIndex) const
{
	const int32 User = static_cast<int32>(UserIndex);
	const TSharedPtr<SWidget> Focused = FSlateApplicationBase::Get().GetUserFocusedWidget(User);
	if (!Focused.IsValid())
	{
		return nullptr;
	}
	// Focus counts while its root is the widget of a visible layer. Otherwise, as after its layer
	// was removed, it is cleared, so this query can change the focus although it is const.
	const TArray<TSharedRef<SWidget>> Path = PathUp(Focused);
	for (const FLayer& Layer : Layers)
	{
		if (IsValid(Layer.Widget) && Layer.Widget->IsVisible() && Path.Last() == Layer.Widget->TakeWidget())
		{
			return Focused;
		}
	}
	FSlateApplicationBase::Get().ClearUserFocus(User);
	return nullptr;
}

void FGameViewportWidgets::UpdateHover(const FPointerEvent& MouseEvent)
{
	const TArray<TSharedRef<SWidget>> Path = Grid.GetBubblePath(MouseEvent.GetScreenSpacePosition());
	const TArray<TWeakPtr<SWidget>> Before = Hovered;
	Hovered.Reset();
	for (const TSharedRef<SWidget>& Widget : Path)
	{
		Hovered.Add(Widget);
	}
	for (const TWeakPtr<SWidget>& Old : Before)
	{
		const TSharedPtr<SWidget> Widget = Old.Pin();
		// Widgets on both paths hear nothing: moving between two buttons in one box leaves the
		// first and enters the second, and the box stays hovered. A widget destroyed since the
		// last move no longer pins and is skipped.
		if (Widget.IsValid() && !Path.Contains(Widget.ToSharedRef()))
		{
			Widget->OnMouseLeave(MouseEvent);
		}
	}
	// Entered from the outermost in.
	for (int32 Index = Path.Num() - 1; Index >= 0; --Index)
	{
		if (!Before.Contains(TWeakPtr<SWidget>(Path[Index])))
		{
			Path[Index]->OnMouseEnter(Path[Index]->GetPaintSpaceGeometry(), MouseEvent);
		}
	}
}

FReply FGameViewportWidgets::OnMouseButtonDown(const FGeometry&, const FPointerEvent& MouseEvent)
{
	UpdateHover(MouseEvent);
	const TArray<TSharedRef<SWidget>> Path = Grid.GetBubblePath(MouseEvent.GetScreenSpacePosition());
	if (Path.Num() == 0)
	{
		// A press on the game takes the user's focus off the widgets.
		FSlateApplicationBase::Get().ClearUserFocus(static_cast<int32>(MouseEvent.GetUserIndex()), EFocusCause::Mouse);
		return FReply::Unhandled();
	}
	// The press focuses the innermost widget that takes focus, or clears the user's focus.
	TSharedPtr<SWidget> Focusable;
	for (const TSharedRef<SWidget>& Widget : Path)
	{
		if (Widget->SupportsKeyboardFocus() && Widget->IsEnabled())
		{
			Focusable = Widget;
			break;
		}
	}
	// Focus moves before the handlers run, so a handler that sets the focus itself has the last
	// word.
	FSlateApplicationBase::Get().SetUserFocus(static_cast<int32>(MouseEvent.GetUserIndex()), Focusable, EFocusCause::Mouse);
	// Forgets the target of an earlier press, so that if no widget handles this one its release
	// goes by the cursor.
	Pressed.Reset();
	const bool bHandled = Bubble(Path, [&](SWidget& Widget)
	{
		const FReply Reply = Widget.OnMouseButtonDown(Widget.GetPaintSpaceGeometry(), MouseEvent);
		if (Reply.IsEventHandled())
		{
			Pressed = Widget.AsShared();
		}
		return Reply;
	});
	return bHandled ? FReply::Handled() : FReply::Unhandled();
}

FReply FGameViewportWidgets::OnMouseButtonUp(const FGeometry&, const FPointerEvent& MouseEvent)
{
	// The widget that took the press hears its release, wherever the cursor is now.
	const TSharedPtr<SWidget> Target = Pressed.Pin();
	// The capture is spent by one release; another without a new press goes by the cursor, as does
	// one whose target has been destroyed.
	Pressed.Reset();
	const TArray<TSharedRef<SWidget>> Path = Target.IsValid() ? PathUp(Target) : Grid.GetBubblePath(MouseEvent.GetScreenSpacePosition());
	const bool bHandled
		= Bubble(Path, [&](SWidget& Widget) { return Widget.OnMouseButtonUp(Widget.GetPaintSpaceGeometry(), MouseEvent); });
	return bHandled ? FReply::Handled() : FReply::Unhandled();
}

FReply FGameViewportWidgets::OnMouseMove(const FGeometry&, const FPointerEvent& MouseEvent)
{
	UpdateHover(MouseEvent);
	const TArray<TSharedRef<SWidget>> Path = Grid.GetBubblePath(MouseEvent.GetScreenSpacePosition());
	const bool bHandled = Bubble(Path, [&](SWidget& Widget) { return Widget.OnMouseMove(Widget.GetPaintSpaceGeometry(), MouseEvent); });
	return bHandled ? FReply::Handled() : FReply::Unhandled();
}

FGameViewportWidgets::ENavigation FGameViewportWidgets::NavigationFor(const FKey& Key)
{
	if (Key == EKeys::Up || Key == EKeys::Gamepad_DPad_Up || Key == EKeys::Gamepad_LeftStick_Up)
	{
		return ENavigation::Up;
	}
	if (Key == EKeys::Down || Key == EKeys::Gamepad_DPad_Down || Key == EKeys::Gamepad_LeftStick_Down)
	{
		return ENavigation::Down;
	}
	if (Key == EKeys::Left || Key == EKeys::Gamepad_DPad_Left || Key == EKeys::Gamepad_LeftStick_Left)
	{
		return ENavigation::Left;
	}
	if (Key == EKeys::Right || Key == EKeys::Gamepad_DPad_Right || Key == EKeys::Gamepad_LeftStick_Right)
	{
		return ENavigation::Right;
	}
	return Key == EKeys::Tab ? ENavigation::Next : ENavigation::None;
}

bool FGameViewportWidgets::Navigate(uint32 UserIndex, ENavigation Direction)
{
	const TSharedPtr<SWidget> Focused = FocusedWidget(UserIndex);
	if (!Focused.IsValid() || Direction == ENavigation::None)
	{
		return false;
	}
	// Candidates must share the focused widget's root, so navigation cannot jump to another layer
	// of the viewport.
	const TSharedRef<SWidget> Root = PathUp(Focused).Last();
	TArray<TSharedRef<SWidget>> Candidates;
	for (const TSharedRef<SWidget>& Widget : Grid.GetFocusableWidgets())
	{
		if (PathUp(Widget).Last() == Root)
		{
			Candidates.Add(Widget);
		}
	}
	TSharedPtr<SWidget> Best;
	if (Direction == ENavigation::Next)
	{
		// Find answers -1 when the focused widget is not a candidate, so Index + 1 picks the first
		// one. From the last of three, (2 + 1) % 3 wraps round to 0.
		const int32 Index = Candidates.Find(Focused.ToSharedRef());
		if (Candidates.Num() > 0)
		{
			Best = Candidates[(Index + 1) % Candidates.Num()];
		}
	}
	else
	{
		const auto Centre = [](const SWidget& Widget)
		{
			const FGeometry& Geometry = Widget.GetPaintSpaceGeometry();
			return Geometry.GetAbsolutePosition() + Geometry.GetAbsoluteSize() * 0.5;
		};
		const FVector2D From = Centre(*Focused);
		double BestScore = 0.0;
		for (const TSharedRef<SWidget>& Widget : Candidates)
		{
			const FVector2D Delta = Centre(*Widget) - From;
			const bool bVertical = Direction == ENavigation::Up || Direction == ENavigation::Down;
			// Along is positive for a widget that lies ahead in the asked direction. Screen Y
			// grows downwards, so Up negates it.
			const double Along = bVertical ? (Direction == ENavigation::Down ? Delta.Y : -Delta.Y) : (Direction == ENavigation::Right ? Delta.X : -Delta.X);
			const double Across = FMath::Abs(bVertical ? Delta.X : Delta.Y);
			// Less than one unit ahead does not count, which keeps widgets level with the focused
			// one from being targets of Up or Down.
			if (Widget == Focused || Along < 1.0)
			{
				continue;
			}
			// Nearest along the direction, and then nearest across it.
			const double Score = Along + Across * 2.0;
			// Distance across counts double: a widget 100 ahead and 10 aside scores 120 and beats
			// one 60 ahead and 40 aside, which scores 140. On a tie the earlier candidate stays.
			if (!Best.IsValid() || Score < BestScore)
			{
				Best = Widget;
				BestScore = Score;
			}
		}
	}
	if (!Best.IsValid() || Best == Focused)
	{
		return false;
	}
	return FSlateApplicationBase::Get().SetUserFocus(static_cast<int32>(UserIndex), Best, EFocusCause::Navigation);
}

FReply FGameViewportWidgets::OnKeyDown(const FGeometry&, const FKeyEvent& InKeyEvent)
{
	const TSharedPtr<SWidget> Focused = FocusedWidget(InKeyEvent.GetUserIndex());
	if (!Focused.IsValid())
	{
		return FReply::Unhandled();
	}
	if (Bubble(PathUp(Focused), [&](SWidget& Widget) { return Widget.OnKeyDown(Widget.GetPaintSpaceGeometry(), InKeyEvent); }))
	{
		return FReply::Handled();
	}
	// Navigation comes second, so a widget that handles an arrow key keeps it. A key that moves no
	// focus is reported as unhandled.
	return Navigate(InKeyEvent.GetUserIndex(), NavigationFor(InKeyEvent.GetKey())) ? FReply::Handled() : FReply::Unhandled();
}

FReply FGameViewportWidgets::OnKeyUp(const FGeometry&, const FKeyEvent& InKeyEvent)
{
	const TSharedPtr<SWidget> Focused = FocusedWidget(InKeyEvent.GetUserIndex());
	const bool bHandled = Focused.IsValid()
		&& Bubble(PathUp(Focused), [&](SWidget& Widget) { return Widget.OnKeyUp(Widget.GetPaintSpaceGeometry(), InKeyEvent); });
	return bHandled ? FReply::Handled() : FReply::Unhandled();
}

FReply FGameViewportWidgets::OnAnalogValueChanged(const FGeometry&, const FAnalogInputEvent& InAnalogInputEvent)
{
	const FKey& Key = InAnalogInputEvent.GetKey();
	if (Key != EKeys::Gamepad_LeftX && Key != EKeys::Gamepad_LeftY)
	{
		return FReply::Unhandled();
	}
	const TSharedPtr<SWidget> Focused = FocusedWidget(InAnalogInputEvent.GetUserIndex());
	if (!Focused.IsValid())
	{
		return FReply::Unhandled();
	}
	// The stick navigates once each time it is pushed past half-way; it must come back first.
	const float Value = InAnalogInputEvent.GetAnalogValue();
	const bool bX = Key == EKeys::Gamepad_LeftX;
	ENavigation Direction = ENavigation::None;
	if (Value > 0.5f)
	{
		Direction = bX ? ENavigation::Right : ENavigation::Up;
	}
	else if (Value < -0.5f)
	{
		Direction = bX ? ENavigation::Left : ENavigation::Down;
	}
	// Each user has one latch shared by both axes. Y values of 0.6, 0.9, 0.3 and 0.6 navigate up,
	// are swallowed, release the latch and navigate up again.
	ENavigation& Latched = StickNavigation.FindOrAdd(InAnalogInputEvent.GetUserIndex());
	const bool bThisAxis = bX ? (Latched == ENavigation::Left || Latched == ENavigation::Right) : (Latched == ENavigation::Up || Latched == ENavigation::Down);
	if (Direction == ENavigation::None)
	{
		// A resting axis releases just its own directions. Otherwise a small X value would free an
		// Up held on Y, and the next Y event would navigate again.
		if (bThisAxis)
		{
			Latched = ENavigation::None;
		}
		return FReply::Unhandled();
	}
	if (Latched == Direction)
	{
		return FReply::Handled();
	}
	// The latch is set whether or not the focus can move, so a stick held against the edge of a
	// menu tries once.
	Latched = Direction;
	return Navigate(InAnalogInputEvent.GetUserIndex(), Direction) ? FReply::Handled() : FReply::Unhandled();
}

bool FGameViewportWidgets::WriteScreenshot(const FString& Filename) const
{
	// Draws the elements of the last Frame at that frame's size. Remove and Clear empty the list,
	// so a screenshot taken after them and before the next Frame shows no widgets.
	return FSlateRasterizer::WritePng(FrameElements, FrameSize.X, FrameSize.Y, Filename, TextureLookup());
}

FSlateRasterizer::FTextureLookup FGameViewportWidgets::TextureLookup()
{
	return [](const UObject* Resource, FSlateTexturePixels& OutPixels)
	{
		const UTexture2D* Texture = Cast<const UTexture2D>(Resource);
		// The pixels must fill the whole texture at four bytes each, so 64 by 32 needs 8192.
		// Anything else is refused, since the size is handed on without the array's length.
		if (!IsValid(Texture) || Texture->GetSourcePixels().Num() != Texture->GetSizeX() * Texture->GetSizeY() * 4)
		{
			return false;
		}
		OutPixels.Width = Texture->GetSizeX();
		OutPixels.Height = Texture->GetSizeY();
		// This points at the texture's pixels without copying them, so the result must be used
		// while the texture still holds them.
		OutPixels.RGBA = Texture->GetSourcePixels().GetData();
		return OutPixels.Width > 0 && OutPixels.Height > 0;
	};
}
