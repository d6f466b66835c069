/*
 * Forwards common widget settings and queries to MyWidget, the Slate widget behind this object,
 * and maps the UMG visibility values to Slate's. MyWidget may be null, so each use is guarded:
 * queries then return a default. Visibility, translation and scale are also stored in this object,
 * while opacity, pivot, enabled state and clipping are held by the Slate widget alone and need it
 * to exist when they are set.
 */
#include "Components/Widget.h"
#include "Application/SlateApplicationBase.h"
#include "Components/PanelWidget.h"

namespace
{
	EVisibility ToSlate(ESlateVisibility Visibility)
	{
		switch (Visibility)
		{
		case ESlateVisibility::Collapsed:
			return EVisibility::Collapsed;
		case ESlateVisibility::Hidden:
			return EVisibility::Hidden;
		case ESlateVisibility::HitTestInvisible:
			return EVisibility::HitTestInvisible;
		case ESlateVisibility::SelfHitTestInvisible:
			return EVisibility::SelfHitTestInvisible;
		case ESlateVisibility::Visible:
			// Leaves the switch for the final return, which also gives a value outside the enum a
			// defined result, Visible.
			break;
		}
		return EVisibility::Visible;
	}
}

UWidget::UWidget(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer) {}

void UWidget::SetVisibility(ESlateVisibility InVisibility)
{
	// Stored before the null check, so the choice is kept even without a Slate widget.
	Visibility = InVisibility;
	if (MyWidget)
	{
		MyWidget->SetVisibility(ToSlate(InVisibility));
	}
}

void UWidget::SetRenderOpacity(float InOpacity)
{
	if (MyWidget)
	{
		MyWidget->SetRenderOpacity(InOpacity);
	}
}

float UWidget::GetRenderOpacity() const
{
	return MyWidget ? MyWidget->GetRenderOpacity() : 1.0f;
}

void UWidget::SetRenderTranslation(const FVector2D& Translation)
{
	RenderTransform.Translation = Translation;
	if (MyWidget)
	{
		// Slate takes translation and scale in one call, so the stored scale is sent again;
		// otherwise moving a widget would lose its scale.
		MyWidget->SetRenderTransform(RenderTransform.Translation, static_cast<float>(RenderTransform.Scale.X));
	}
}

void UWidget::SetRenderScale(const FVector2D& Scale)
{
	RenderTransform.Scale = Scale;
	if (MyWidget)
	{
		MyWidget->SetRenderTransform(RenderTransform.Translation, static_cast<float>(RenderTransform.Scale.X));
	}
}

void UWidget::SetRenderTransformPivot(const FVector2D& Pivot)
{
	if (MyWidget)
	{
		MyWidget->SetRenderTransformPivot(Pivot);
	}
}

void UWidget::SetIsEnabled(bool bInIsEnabled)
{
	if (MyWidget)
	{
		MyWidget->SetEnabled(bInIsEnabled);
	}
}

bool UWidget::GetIsEnabled() const
{
	return MyWidget ? MyWidget->IsEnabled() : true;
}

void UWidget::SetClipping(EWidgetClipping InClipping)
{
	if (MyWidget)
	{
		MyWidget->SetClipping(InClipping);
	}
}

EWidgetClipping UWidget::GetClipping() const
{
	// Without a Slate widget the answer is Inherit, meaning no clipping choice of its own.
	return MyWidget ? MyWidget->GetClipping() : EWidgetClipping::Inherit;
}

bool UWidget::HasKeyboardFocus() const
{
	return MyWidget && MyWidget->HasKeyboardFocus();
}

bool UWidget::HasAnyUserFocus() const
{
	return MyWidget && MyWidget->HasAnyUserFocus();
}

bool UWidget::HasFocusedDescendants() const
{
	return MyWidget && MyWidget->HasFocusedDescendants();
}

bool UWidget::IsHovered() const
{
	return MyWidget && MyWidget->IsHovered();
}

void UWidget::SetKeyboardFocus()
{
	if (MyWidget)
	{
		FSlateApplicationBase::Get().SetKeyboardFocus(MyWidget, EFocusCause::SetDirectly);
	}
}

UPanelWidget* UWidget::GetParent() const
{
	// Slot is null for a widget that is in no panel, which gives a null parent.
	return Slot ? Slot->Parent.Get() : nullptr;
}

void UWidget::RemoveFromParent()
{
	// The parent does the removal, so its own slot list stays in step; without a parent this does
	// nothing.
	if (UPanelWidget* Parent = GetParent())
	{
		Parent->RemoveChild(this);
	}
}
