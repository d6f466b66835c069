/*
 * Shows a brush through a Slate image, which is given the address of this object's Brush rather
 * than a copy. Brush changes are made in the member first and then announced with SetImage.
 */
#include "Components/Image.h"
#include "Engine/Texture2D.h"

UImage::UImage(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer)
{
	MyWidget = SNew(SImage).Image(&Brush);
}

void UImage::SetBrush(const FSlateBrush& InBrush)
{
	Brush = InBrush;
	static_cast<SImage&>(*MyWidget).SetImage(&Brush);
}

void UImage::SetBrushFromTexture(UTexture2D* Texture, bool bMatchSize)
{
	Brush.SetResourceObject(Texture);
	// With matching on, a 256 by 128 texture sets ImageSize to (256, 128). A null texture leaves
	// the earlier size.
	if (Texture && bMatchSize)
	{
		Brush.ImageSize = FVector2D(Texture->GetSizeX(), Texture->GetSizeY());
	}
	static_cast<SImage&>(*MyWidget).SetImage(&Brush);
}

void UImage::SetColorAndOpacity(const FLinearColor& InColorAndOpacity)
{
	ColorAndOpacity = InColorAndOpacity;
	static_cast<SImage&>(*MyWidget).SetColorAndOpacity(InColorAndOpacity);
}

void UImage::SetDesiredSizeOverride(FVector2D DesiredSize)
{
	static_cast<SImage&>(*MyWidget).SetDesiredSizeOverride(DesiredSize);
}
