/*
 * Decodes a PNG, from a file or from memory, into a transient texture of 8-bit RGBA pixels with
 * libpng's simplified API. The file route only loads the bytes and passes them to the buffer
 * route; a failed load or decode returns null.
 */
#include "ImageUtils.h"
#include "Engine/Texture2D.h"
#include "Misc/FileHelper.h"
#include "UObject/Package.h"

#include <png.h>

#include <cstring>

namespace
{
	constexpr uint32 MaxImageSide = 16384;
}

UTexture2D* FImageUtils::ImportFileAsTexture2D(const FString& Filename)
{
	TArray<uint8> File;
	if (!FFileHelper::LoadFileToArray(File, *Filename))
	{
		return nullptr;
	}
	return ImportBufferAsTexture2D(File);
}

UTexture2D* FImageUtils::ImportBufferAsTexture2D(const TArray<uint8>& File)
{
	if (File.Num() < 8)
	{
		return nullptr;
	}
	png_image Image;
	// libpng needs the structure zeroed, with its version set, before reading begins.
	std::memset(&Image, 0, sizeof(Image));
	Image.version = PNG_IMAGE_VERSION;
	if (!png_image_begin_read_from_memory(&Image, File.GetData(), static_cast<size_t>(File.Num())))
	{
		return nullptr;
	}
	// The side limit also keeps the byte count within int32: 16384 x 16384 x 4 is 1,073,741,824.
	// From here on, giving up must free what libpng allocated.
	if (Image.width == 0 || Image.height == 0 || Image.width > MaxImageSide || Image.height > MaxImageSide)
	{
		png_image_free(&Image);
		return nullptr;
	}
	// Texels stay sRGB-encoded, as the file holds them.
	Image.format = PNG_FORMAT_RGBA;
	Image.flags &= ~PNG_IMAGE_FLAG_COLORSPACE_NOT_sRGB;
	TArray<uint8> Pixels;
	Pixels.AddZeroed(static_cast<int32>(PNG_IMAGE_SIZE(Image)));
	if (!png_image_finish_read(&Image, nullptr, Pixels.GetData(), 0, nullptr))
	{
		png_image_free(&Image);
		return nullptr;
	}
	UTexture2D* Texture = NewObject<UTexture2D>(GetTransientPackage(), UTexture2D::StaticClass(), NAME_None, RF_Transient);
	Texture->SetSourcePixels(static_cast<int32>(Image.width), static_cast<int32>(Image.height), MoveTemp(Pixels));
	return Texture;
}
