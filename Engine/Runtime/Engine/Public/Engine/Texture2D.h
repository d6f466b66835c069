#pragma once

#include "CoreMinimal.h"
#include "Engine/Texture.h"
#include "Texture2D.generated.h"

// A 2D image asset: its size in pixels and, for an imported image, its RGBA texels.
UCLASS()
class UTexture2D : public UTexture
{
	GENERATED_BODY()

public:
	UTexture2D(const FObjectInitializer& ObjectInitializer = FObjectInitializer::Get());

	int32 GetSizeX() const { return SizeX; }
	int32 GetSizeY() const { return SizeY; }
	void SetSize(int32 InSizeX, int32 InSizeY);
	// Size and texels (RGBA bytes, rows from the top); texels of the wrong length are dropped.
	void SetSourcePixels(int32 InSizeX, int32 InSizeY, TArray<uint8> InRGBA);
	const TArray<uint8>& GetSourcePixels() const { return SourceRGBA; }

private:
	UPROPERTY()
	int32 SizeX = 0;
	UPROPERTY()
	int32 SizeY = 0;
	TArray<uint8> SourceRGBA;
};
