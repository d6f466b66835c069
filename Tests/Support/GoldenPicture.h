#pragma once

// Golden pictures: a draw list rasterised and compared with a reviewed PNG under the project's
// Tests/ folder. Font rasterisers move antialiasing slightly between versions, so a picture
// matches when at most 0.5 % of its pixels differ by more than 8 levels in a channel. With
// QIRN_UPDATE_GOLDEN=1 in the environment the golden is written instead (review it by eye).
#include "CoreMinimal.h"
#include "Blueprint/GameViewportWidgets.h"
#include "Engine/Texture2D.h"
#include "ImageUtils.h"
#include "Rendering/SlateRasterizer.h"
#include "ScopedTempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

inline ::testing::AssertionResult MatchesGoldenPicture(const FSlateWindowElementList& Elements, int32 Width, int32 Height, const FString& GoldenName)
{
	const char* Root = std::getenv("QIRN_ROOT");
	if (!Root)
	{
		return ::testing::AssertionFailure() << "QIRN_ROOT is not set";
	}
	const FString Golden = FString(UTF8_TO_TCHAR(Root)) + TEXT("/Tests/") + GoldenName;
	const char* Update = std::getenv("QIRN_UPDATE_GOLDEN");
	if (Update && std::strcmp(Update, "1") == 0)
	{
		FSlateRasterizer::WritePng(Elements, Width, Height, Golden, FGameViewportWidgets::TextureLookup());
	}
	FScopedTempDir Temp;
	const FString Actual = Temp / TEXT("actual.png");
	if (!FSlateRasterizer::WritePng(Elements, Width, Height, Actual, FGameViewportWidgets::TextureLookup()))
	{
		return ::testing::AssertionFailure() << "the picture could not be written";
	}
	const UTexture2D* Got = FImageUtils::ImportFileAsTexture2D(Actual);
	const UTexture2D* Want = FImageUtils::ImportFileAsTexture2D(Golden);
	if (!Got || !Want)
	{
		return ::testing::AssertionFailure() << "no golden picture " << TCHAR_TO_UTF8(*Golden);
	}
	if (Got->GetSizeX() != Want->GetSizeX() || Got->GetSizeY() != Want->GetSizeY())
	{
		return ::testing::AssertionFailure() << "size " << Got->GetSizeX() << "x" << Got->GetSizeY() << ", golden " << Want->GetSizeX() << "x"
											 << Want->GetSizeY();
	}
	const TArray<uint8>& A = Got->GetSourcePixels();
	const TArray<uint8>& B = Want->GetSourcePixels();
	int32 Off = 0;
	for (int32 Pixel = 0; Pixel * 4 < A.Num(); ++Pixel)
	{
		for (int32 Channel = 0; Channel < 4; ++Channel)
		{
			if (FMath::Abs(A[Pixel * 4 + Channel] - B[Pixel * 4 + Channel]) > 8)
			{
				++Off;
				break;
			}
		}
	}
	const int32 Allowed = (Width * Height) / 200;
	if (Off > Allowed)
	{
		return ::testing::AssertionFailure() << Off << " pixels differ from " << TCHAR_TO_UTF8(*Golden) << " (at most " << Allowed << " may)";
	}
	return ::testing::AssertionSuccess();
}
