/*
 * Translates Slate input events into key and axis calls on the game viewport client. The handlers
 * go through Key or Axis, which report the event as handled only when a client exists and accepts
 * it. Unhandled events are left for Slate to pass on.
 */
#include "Slate/SceneViewport.h"
#include "Engine/GameViewportClient.h"

FSceneViewport::FSceneViewport(UGameViewportClient* InViewportClient) : ViewportClient(InViewportClient) {}

FReply FSceneViewport::Key(const FKey& InKey, EInputEvent Event) const
{
	UGameViewportClient* Client = ViewportClient.Get();
	// The amount pressed is 0 for a release and 1 for any other event, repeats and double clicks
	// included.
	const FInputKeyEventArgs Args{InKey, Event, Event == IE_Released ? 0.0f : 1.0f, InKey.IsGamepadKey()};
	return Client && Client->InputKey(Args) ? FReply::Handled() : FReply::Unhandled();
}

FReply FSceneViewport::Axis(const FKey& InKey, float Delta, bool bGamepad) const
{
	UGameViewportClient* Client = ViewportClient.Get();
	return Client && Client->InputAxis(InKey, Delta, bGamepad) ? FReply::Handled() : FReply::Unhandled();
}

FReply FSceneViewport::OnKeyDown(const FGeometry&, const FKeyEvent& InKeyEvent)
{
	return Key(InKeyEvent.GetKey(), InKeyEvent.IsRepeat() ? IE_Repeat : IE_Pressed);
}

FReply FSceneViewport::OnKeyUp(const FGeometry&, const FKeyEvent& InKeyEvent) { return Key(InKeyEvent.GetKey(), IE_Released); }

FReply FSceneViewport::OnAnalogValueChanged(const FGeometry&, const FAnalogInputEvent& InAnalogInputEvent)
{
	return Axis(InAnalogInputEvent.GetKey(), InAnalogInputEvent.GetAnalogValue(), InAnalogInputEvent.GetKey().IsGamepadKey());
}

FReply FSceneViewport::OnMouseButtonDown(const FGeometry&, const FPointerEvent& MouseEvent) { return Key(MouseEvent.GetEffectingButton(), IE_Pressed); }

FReply FSceneViewport::OnMouseButtonUp(const FGeometry&, const FPointerEvent& MouseEvent) { return Key(MouseEvent.GetEffectingButton(), IE_Released); }

// A double click arrives in place of a second button-down, so it is passed on as its own event
// type.
FReply FSceneViewport::OnMouseButtonDoubleClick(const FGeometry&, const FPointerEvent& MouseEvent)
{
	return Key(MouseEvent.GetEffectingButton(), IE_DoubleClick);
}

FReply FSceneViewport::OnMouseMove(const FGeometry&, const FPointerEvent& MouseEvent)
{
	const FVector2D Delta = MouseEvent.GetCursorDelta();
	// Both axes are sent before the results are combined; putting the calls inside the || would
	// drop the Y movement whenever X was handled.
	const bool bX = Axis(EKeys::MouseX, static_cast<float>(Delta.X), false).IsEventHandled();
	// Slate's Y grows downwards, so the sign is flipped: moving the mouse up by 4 gives MouseY +4.
	const bool bY = Axis(EKeys::MouseY, static_cast<float>(-Delta.Y), false).IsEventHandled();
	return bX || bY ? FReply::Handled() : FReply::Unhandled();
}

FReply FSceneViewport::OnMouseWheel(const FGeometry&, const FPointerEvent& MouseEvent)
{
	const float Delta = MouseEvent.GetWheelDelta();
	// With no wheel movement there is no direction to choose.
	if (Delta == 0.0f)
	{
		return FReply::Unhandled();
	}
	const FKey& Direction = Delta > 0.0f ? EKeys::MouseScrollUp : EKeys::MouseScrollDown;
	const bool bPressed = Key(Direction, IE_Pressed).IsEventHandled();
	// A wheel has no held state, so the release follows at once; otherwise the scroll key would
	// seem to stay down. Its result does not count towards the reply.
	Key(Direction, IE_Released);
	const bool bAxis = Axis(EKeys::MouseWheelAxis, Delta, false).IsEventHandled();
	return bPressed || bAxis ? FReply::Handled() : FReply::Unhandled();
}
