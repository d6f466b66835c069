/*
 * Constructs a texture with nothing beyond its base class setup.
 */
#include "Engine/Texture.h"

UTexture::UTexture(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer) {}
