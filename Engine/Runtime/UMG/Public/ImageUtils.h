#pragma once

#include "CoreMinimal.h"

class UTexture2D;

class FImageUtils
{
public:
	// A transient texture with the PNG file's texels; null for a missing or undecodable file or
	// an image above 16384 pixels a side.
	static UTexture2D* ImportFileAsTexture2D(const FString& Filename);
	// The same for PNG data in memory.
	static UTexture2D* ImportBufferAsTexture2D(const TArray<uint8>& Buffer);
};
