/*
 * Provides one shared widget that takes no room, draws nothing and can't be hit, for use where a
 * widget reference is needed without content.
 */
#include "Widgets/SNullWidget.h"

namespace
{
	class SNullWidgetContent : public SWidget
	{
	public:
		SNullWidgetContent() { SetVisibility(EVisibility::SelfHitTestInvisible); }

	protected:
		FVector2D ComputeDesiredSize(float) const override { return FVector2D::ZeroVector; }
		int32 OnPaint(const FPaintArgs&, const FGeometry&, const FSlateRect&, FSlateWindowElementList&, int32 LayerId, const FWidgetStyle&, bool) const override
		{
			return LayerId;
		}
	};
}

TSharedRef<SWidget> SNullWidget::NullWidget = MakeShared<SNullWidgetContent>();
