#pragma once

#include "CoreMinimal.h"
#include "Fonts/SlateFontInfo.h"

typedef struct FT_FaceRec_* FT_Face;

// One glyph of a shaped line: its face, glyph index and pen position in pixels from the line's
// top-left corner (y is the baseline).
struct FShapedGlyph
{
	FT_Face Face = nullptr;
	uint32 GlyphIndex = 0;
	double X = 0.0;
	double Y = 0.0;
};

struct FShapedText
{
	TArray<FShapedGlyph> Glyphs;
	double Width = 0.0;
	double LineHeight = 0.0;
	// The size in pixels the glyphs are drawn at.
	double PixelSize = 0.0;
};

// Shapes a line of text with HarfBuzz over FreeType faces loaded once per file: the font's own
// file, else the default font's; characters its face lacks come from the fall-back face. Letter
// spacing is added between characters. Measure and draw both use this.
namespace SlateTextShaper
{
	FShapedText Shape(const FString& Text, const FSlateFontInfo& Font, float FontScale);
}
