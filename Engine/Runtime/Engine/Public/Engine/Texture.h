#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "Texture.generated.h"

enum TextureFilter : uint8
{
	TF_Nearest,
	TF_Bilinear,
	TF_Trilinear,
	TF_Default,
};

UCLASS(Abstract)
class UTexture : public UObject
{
	GENERATED_BODY()

public:
	UTexture(const FObjectInitializer& ObjectInitializer = FObjectInitializer::Get());

	// Applies changed settings; headless, nothing is uploaded.
	virtual void UpdateResource() {}

	// The texels are sRGB-encoded colours.
	bool SRGB = true;
	TextureFilter Filter = TF_Default;
};
