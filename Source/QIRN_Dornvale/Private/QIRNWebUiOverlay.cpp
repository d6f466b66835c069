/*
 * Paints the browser's page over the overlay's whole area, starting from the layer it is given;
 * without a browser it draws nothing and returns LayerId unchanged.
 */
#include "QIRNWebUiOverlay.h"

#include "SWebBrowser.h"

UQIRNWebUiOverlay::UQIRNWebUiOverlay(const FObjectInitializer& ObjectInitializer)
	: Super(ObjectInitializer)
{
}

int32 UQIRNWebUiOverlay::NativePaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
	FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle, bool bParentEnabled) const
{
	return Browser.IsValid() ? Browser->Paint(AllottedGeometry, OutDrawElements, LayerId) : LayerId;
}
