#include "Blueprint/GameViewportWidgets.h"
#include "Blueprint/UserWidget.h"
#include "Engine/Engine.h"
#include "Engine/GameViewportClient.h"
#include "Engine/Texture2D.h"
#include "GameFramework/PlayerController.h"
#include "HAL/PlatformTime.h"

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
	int32 Index = 0;
	while (Index < Layers.Num() && Layers[Index].ZOrder <= ZOrder)
	{
		++Index;
	}
	Layers.Insert(FLayer{Widget, ZOrder}, Index);
	Widget->AddToRoot();
	Widget->Construct();
}

void FGameViewportWidgets::Remove(UUserWidget* Widget)
{
	for (int32 Index = 0; Index < Layers.Num(); ++Index)
	{
		if (Layers[Index].Widget == Widget)
		{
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
	while (Layers.Num() > 0)
	{
		Remove(Layers.Last().Widget);
	}
	FrameElements.ResetElementList();
}

FIntPoint FGameViewportWidgets::GetViewportSize() const
{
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
		UUserWidget* Widget = Layers[Index].Widget;
		if (!IsValid(Widget) || !IsValid(Widget->GetOwningPlayer()))
		{
			Remove(Widget);
		}
	}
	FrameSize = GetViewportSize();
	const FGeometry Geometry = ViewportGeometry();
	const FSlateRect Cull(FVector2D(0.0, 0.0), Geometry.GetAbsoluteSize());
	const FPaintArgs Args(FPlatformTime::Seconds(), DeltaSeconds);
	FrameElements.ResetElementList();
	int32 LayerId = 0;
	const TArray<FLayer> Painted = Layers;
	for (const FLayer& Layer : Painted)
	{
		UUserWidget* Widget = Layer.Widget;
		if (!Contains(Widget))
		{
			continue;
		}
		const ESlateVisibility Visibility = Widget->GetVisibility();
		if (Visibility == ESlateVisibility::Collapsed || Visibility == ESlateVisibility::Hidden)
		{
			continue;
		}
		Widget->Tick(Geometry, DeltaSeconds);
		if (Contains(Widget))
		{
			LayerId = FMath::Max(LayerId, Widget->Paint(Args, Geometry, Cull, FrameElements, LayerId, FWidgetStyle(), true)) + 1;
		}
	}
}

TArray<UUserWidget*> FGameViewportWidgets::HitTestable() const
{
	TArray<UUserWidget*> Result;
	for (int32 Index = Layers.Num() - 1; Index >= 0; --Index)
	{
		if (IsValid(Layers[Index].Widget) && Layers[Index].Widget->GetVisibility() == ESlateVisibility::Visible)
		{
			Result.Add(Layers[Index].Widget);
		}
	}
	return Result;
}

FReply FGameViewportWidgets::OnMouseButtonDown(const FGeometry&, const FPointerEvent& MouseEvent)
{
	const FGeometry Geometry = ViewportGeometry();
	for (UUserWidget* Widget : HitTestable())
	{
		if (Contains(Widget) && Widget->OnMouseButtonDown(Geometry, MouseEvent).IsEventHandled())
		{
			return FReply::Handled();
		}
	}
	return FReply::Unhandled();
}

FReply FGameViewportWidgets::OnMouseMove(const FGeometry&, const FPointerEvent& MouseEvent)
{
	const FGeometry Geometry = ViewportGeometry();
	for (UUserWidget* Widget : HitTestable())
	{
		if (Contains(Widget) && Widget->OnMouseMove(Geometry, MouseEvent).IsEventHandled())
		{
			return FReply::Handled();
		}
	}
	return FReply::Unhandled();
}

bool FGameViewportWidgets::WriteScreenshot(const FString& Filename) const
{
	return FSlateRasterizer::WritePng(FrameElements, FrameSize.X, FrameSize.Y, Filename, TextureLookup());
}

FSlateRasterizer::FTextureLookup FGameViewportWidgets::TextureLookup()
{
	return [](const UObject* Resource, FSlateTexturePixels& OutPixels)
	{
		const UTexture2D* Texture = Cast<const UTexture2D>(Resource);
		if (!IsValid(Texture) || Texture->GetSourcePixels().Num() != Texture->GetSizeX() * Texture->GetSizeY() * 4)
		{
			return false;
		}
		OutPixels.Width = Texture->GetSizeX();
		OutPixels.Height = Texture->GetSizeY();
		OutPixels.RGBA = Texture->GetSourcePixels().GetData();
		return OutPixels.Width > 0 && OutPixels.Height > 0;
	};
}
