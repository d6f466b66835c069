#pragma once

#include "CoreMinimal.h"
#include "Blueprint/UserWidget.h"
#include "QIRNWebUiOverlay.generated.h"

class SWebBrowser;

// The web page host's layer over the game viewport: its one child, the browser, fills it.
UCLASS()
class UQIRNWebUiOverlay : public UUserWidget
{
	GENERATED_BODY()

public:
	UQIRNWebUiOverlay(const FObjectInitializer& ObjectInitializer = FObjectInitializer::Get());

	TSharedPtr<SWebBrowser> Browser;

protected:
	virtual int32 NativePaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
		FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle, bool bParentEnabled) const override;
};
