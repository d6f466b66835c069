#include "Engine/Texture2D.h"

UTexture2D::UTexture2D(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer) {}

void UTexture2D::SetSize(int32 InSizeX, int32 InSizeY)
{
	SizeX = FMath::Max(0, InSizeX);
	SizeY = FMath::Max(0, InSizeY);
}
