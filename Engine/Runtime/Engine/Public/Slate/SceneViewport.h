#pragma once

#include "CoreMinimal.h"
#include "Rendering/RenderingCommon.h"
#include "UObject/WeakObjectPtrTemplates.h"

class UGameViewportClient;

// The game viewport as the UI application sees it: the input no widget handled becomes key and
// axis input of the viewport client's game.
class FSceneViewport : public ISlateViewport
{
public:
	explicit FSceneViewport(UGameViewportClient* InViewportClient);

	FReply OnKeyDown(const FGeometry& MyGeometry, const FKeyEvent& InKeyEvent) override;
	FReply OnKeyUp(const FGeometry& MyGeometry, const FKeyEvent& InKeyEvent) override;
	FReply OnAnalogValueChanged(const FGeometry& MyGeometry, const FAnalogInputEvent& InAnalogInputEvent) override;
	FReply OnMouseButtonDown(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override;
	FReply OnMouseButtonUp(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override;
	FReply OnMouseButtonDoubleClick(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override;
	// The cursor's movement, with screen Y turned into the game's upward mouse Y.
	FReply OnMouseMove(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override;
	// A press and release of the wheel's direction key, and the wheel axis.
	FReply OnMouseWheel(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override;

private:
	FReply Key(const FKey& Key, EInputEvent Event) const;
	FReply Axis(const FKey& Key, float Delta, bool bGamepad) const;

	TWeakObjectPtr<UGameViewportClient> ViewportClient;
};
