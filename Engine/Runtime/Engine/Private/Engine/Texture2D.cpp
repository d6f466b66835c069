/*
 * Holds a 2D texture's size, kept at zero or above, and its source pixels.
 */
#include "Engine/Texture2D.h"

UTexture2D::UTexture2D(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer) {}

void UTexture2D::SetSize(int32 InSizeX, int32 InSizeY)
{
	SizeX = FMath::Max(0, InSizeX);
	SizeY = FMath::Max(0, InSizeY);
}

void UTexture2D::SetSourcePixels(int32 InSizeX, int32 InSizeY, TArray<uint8> InRGBA)
{
	SetSize(InSizeX, InSizeY);
	// Widened before multiplying: 32768 by 32768 needs 4294967296 bytes, too many for 32 bits.
	// Data of another length is discarded, though the new size stays.
	const int64 Expected = static_cast<int64>(SizeX) * SizeY * 4;
	SourceRGBA = InRGBA.Num() == Expected ? MoveTemp(InRGBA) : TArray<uint8>();
}
