#pragma once

#include "CoreMinimal.h"
#include "Rendering/SlateRenderer.h"

// The UI application: one per process, made on first use, with the renderer widgets measure
// text with.
class FSlateApplication
{
public:
	static FSlateApplication& Get();

	FSlateRenderer* GetRenderer() { return &Renderer; }

private:
	FSlateApplication() = default;

	FSlateRenderer Renderer;
};
