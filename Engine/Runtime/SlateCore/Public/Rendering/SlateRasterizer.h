#pragma once

#include "CoreMinimal.h"
#include "Rendering/DrawElements.h"

class UObject;

// The pixels of a brush's texture resource, RGBA bytes row by row from the top.
struct FSlateTexturePixels
{
	int32 Width = 0;
	int32 Height = 0;
	const uint8* RGBA = nullptr;
};

// The headless renderer's picture: replays a draw list in layer order (elements of one layer in
// the order they were made) into an opaque black window of the given size, compositing in sRGB,
// and writes it as a PNG. Text uses the same shaping as the font measure service.
class FSlateRasterizer
{
public:
	// Finds the pixels of a brush's resource; false when it has none.
	using FTextureLookup = TFunction<bool(const UObject* Resource, FSlateTexturePixels& OutPixels)>;

	// RGBA bytes of the picture, Width x Height; empty for a size below 1 or above 16384, or when
	// there is no memory for it.
	static TArray<uint8> Rasterize(const FSlateWindowElementList& ElementList, int32 Width, int32 Height, const FTextureLookup& TextureLookup);
	// Rasterize, then the PNG file; false when the picture is empty or the file cannot be written.
	static bool WritePng(const FSlateWindowElementList& ElementList, int32 Width, int32 Height, const FString& Filename,
		const FTextureLookup& TextureLookup);
};
