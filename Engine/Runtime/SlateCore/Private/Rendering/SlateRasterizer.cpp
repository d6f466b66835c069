/*
 * Paints a list of draw elements into an in-memory cairo picture and hands it back as RGBA bytes
 * or writes it to a PNG file. Both public methods go through Render, which checks the size, lays a
 * black ground, sorts the elements by layer and passes them one by one to FRasterizer. That class
 * applies the clips and picks the drawing method for the element's type, saving and restoring the
 * cairo state around each element. Positions arrive in pixels; corner radii, outline width, line
 * thickness and text are scaled here.
 */
#include "Rendering/SlateRasterizer.h"
#include "Fonts/TextShaper.h"

#include <cairo-ft.h>
#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <map>
#include <vector>

namespace
{
	// At this limit Width * Height * 4 is 1073741824, which still fits the int32 byte count in
	// Rasterize.
	constexpr int32 MaxPictureSide = 16384;

	void SetColour(cairo_t* Cairo, const FLinearColor& Colour)
	{
		const FColor Bytes = Colour.ToFColorSRGB();
		cairo_set_source_rgba(Cairo, Bytes.R / 255.0, Bytes.G / 255.0, Bytes.B / 255.0, FMath::Clamp(Colour.A, 0.0f, 1.0f));
	}

	// A rounded rectangle path; radii top-left, top-right, bottom-right, bottom-left, each held to
	// half the smaller side.
	void RoundedRectangle(cairo_t* Cairo, double X, double Y, double W, double H, const FVector4& Radii)
	{
		// A 100 by 20 box with radius 16 gets 10, so neighbouring arcs can't overlap; negative
		// radii become 0.
		const double Limit = FMath::Max(0.0, FMath::Min(W, H) * 0.5);
		const double R[4] = {FMath::Clamp(Radii.X, 0.0, Limit), FMath::Clamp(Radii.Y, 0.0, Limit), FMath::Clamp(Radii.Z, 0.0, Limit),
			FMath::Clamp(Radii.W, 0.0, Limit)};
		const double Pi = UE_DOUBLE_PI;
		// Starts with no current point, or the first arc would be joined to an earlier one by a
		// line. cairo_arc itself draws the straight sides between the corners.
		cairo_new_sub_path(Cairo);
		cairo_arc(Cairo, X + W - R[1], Y + R[1], R[1], -Pi / 2, 0);
		cairo_arc(Cairo, X + W - R[2], Y + H - R[2], R[2], 0, Pi / 2);
		cairo_arc(Cairo, X + R[3], Y + H - R[3], R[3], Pi / 2, Pi);
		cairo_arc(Cairo, X + R[0], Y + R[0], R[0], Pi, 3 * Pi / 2);
		cairo_close_path(Cairo);
	}

	class FRasterizer
	{
	public:
		FRasterizer(cairo_t* InCairo, const FSlateRasterizer::FTextureLookup& InLookup) : Cairo(InCairo), Lookup(InLookup) {}
		~FRasterizer()
		{
			for (auto& [Face, CairoFace] : Faces)
			{
				cairo_font_face_destroy(CairoFace);
			}
		}

		void Draw(const FSlateDrawElement& Element)
		{
			cairo_save(Cairo);
			for (const FSlateClippingZone& Zone : Element.Clips)
			{
				// Each cairo_clip narrows the clip already set and clears the path, so nested
				// zones intersect. This comes before any rotation, so the zones stay put while the
				// box turns.
				cairo_move_to(Cairo, Zone.TopLeft.X, Zone.TopLeft.Y);
				cairo_line_to(Cairo, Zone.TopRight.X, Zone.TopRight.Y);
				cairo_line_to(Cairo, Zone.BottomRight.X, Zone.BottomRight.Y);
				cairo_line_to(Cairo, Zone.BottomLeft.X, Zone.BottomLeft.Y);
				cairo_close_path(Cairo);
				cairo_clip(Cairo);
			}
			switch (Element.ElementType)
			{
			case FSlateDrawElement::EElementType::RotatedBox:
				cairo_translate(Cairo, Element.RotationPoint.X, Element.RotationPoint.Y);
				cairo_rotate(Cairo, Element.Angle);
				cairo_translate(Cairo, -Element.RotationPoint.X, -Element.RotationPoint.Y);
				DrawBox(Element);
				break;
			case FSlateDrawElement::EElementType::Box:
				DrawBox(Element);
				break;
			case FSlateDrawElement::EElementType::Text:
				DrawText(Element);
				break;
			case FSlateDrawElement::EElementType::Lines:
				DrawLines(Element);
				break;
			}
			cairo_restore(Cairo);
		}

	private:
		void DrawBox(const FSlateDrawElement& Element)
		{
			const double X = Element.Position.X, Y = Element.Position.Y, W = Element.Size.X, H = Element.Size.Y;
			// Written this way NaN is refused too. A zero size would give DrawImage a zero scale,
			// which puts the cairo context into an error state and stops later drawing.
			if (!(W > 0.0) || !(H > 0.0))
			{
				return;
			}
			const FSlateBrush& Brush = Element.Brush;
			if (Brush.DrawAs == ESlateBrushDrawType::RoundedBox)
			{
				const FSlateBrushOutlineSettings& Outline = Brush.OutlineSettings;
				const FVector4 Radii(Outline.CornerRadii.X * Element.Scale, Outline.CornerRadii.Y * Element.Scale, Outline.CornerRadii.Z * Element.Scale,
					Outline.CornerRadii.W * Element.Scale);
				RoundedRectangle(Cairo, X, Y, W, H, Radii);
				SetColour(Cairo, Element.Tint);
				cairo_fill(Cairo);
				// Held to half the smaller side so that the inset rectangle below keeps a positive
				// size.
				const double Width = FMath::Min(static_cast<double>(Outline.Width) * Element.Scale, FMath::Min(W, H) * 0.5);
				if (Width > 0.0)
				{
					// The outline lies inside the box.
					const double Half = Width * 0.5;
					// cairo centres a stroke on its path, hence the inset by half: a 2 pixel
					// outline on a 100 by 40 box follows a 98 by 38 path, and radius 8 becomes 7.
					RoundedRectangle(Cairo, X + Half, Y + Half, W - Width, H - Width,
						FVector4(Radii.X - Half, Radii.Y - Half, Radii.Z - Half, Radii.W - Half));
					SetColour(Cairo, Outline.Color.GetSpecifiedColor());
					cairo_set_line_width(Cairo, Width);
					cairo_stroke(Cairo);
				}
				return;
			}
			FSlateTexturePixels Pixels;
			if (Brush.GetResourceObject() && Lookup && Lookup(Brush.GetResourceObject(), Pixels) && Pixels.RGBA && Pixels.Width > 0 && Pixels.Height > 0)
			{
				DrawImage(Element, Pixels);
				return;
			}
			cairo_rectangle(Cairo, X, Y, W, H);
			SetColour(Cairo, Element.Tint);
			cairo_fill(Cairo);
		}

		// The brush's texture region, tinted, stretched over the element.
		void DrawImage(const FSlateDrawElement& Element, const FSlateTexturePixels& Pixels)
		{
			const FBox2f& UV = Element.Brush.GetUVRegion();
			const FVector2D UVMin = UV.bIsValid ? UV.Min : FVector2D(0.0, 0.0);
			const FVector2D UVMax = UV.bIsValid ? UV.Max : FVector2D(1.0, 1.0);
			// Edges round to the nearest texel, with the right and bottom ones exclusive: UV 0.25
			// to 0.75 of 10 texels gives 3 and 8, so columns 3 to 7 are copied.
			const int32 X0 = FMath::Clamp(FMath::FloorToInt(UVMin.X * Pixels.Width + 0.5), 0, Pixels.Width);
			const int32 Y0 = FMath::Clamp(FMath::FloorToInt(UVMin.Y * Pixels.Height + 0.5), 0, Pixels.Height);
			const int32 X1 = FMath::Clamp(FMath::FloorToInt(UVMax.X * Pixels.Width + 0.5), 0, Pixels.Width);
			const int32 Y1 = FMath::Clamp(FMath::FloorToInt(UVMax.Y * Pixels.Height + 0.5), 0, Pixels.Height);
			if (X1 <= X0 || Y1 <= Y0)
			{
				return;
			}
			const int32 RW = X1 - X0, RH = Y1 - Y0;
			cairo_surface_t* Region = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, RW, RH);
			if (cairo_surface_status(Region) != CAIRO_STATUS_SUCCESS)
			{
				cairo_surface_destroy(Region);
				return;
			}
			cairo_surface_flush(Region);
			uint8* Data = cairo_image_surface_get_data(Region);
			const int Stride = cairo_image_surface_get_stride(Region);
			const FColor Tint = Element.Tint.ToFColorSRGB();
			const double TintA = FMath::Clamp(Element.Tint.A, 0.0f, 1.0f);
			for (int32 Row = 0; Row < RH; ++Row)
			{
				uint32* Out = reinterpret_cast<uint32*>(Data + Row * Stride);
				// The size_t cast comes before the multiplication so that a large texture's offset
				// can't overflow int32.
				const uint8* In = Pixels.RGBA + (static_cast<size_t>(Y0 + Row) * Pixels.Width + X0) * 4;
				for (int32 Col = 0; Col < RW; ++Col, In += 4)
				{
					// ARGB32 wants colour multiplied by alpha. Red 200 with alpha 128 and an
					// opaque white tint gives A of about 0.502, so red is stored as 100 and alpha
					// as 128.
					const double A = In[3] / 255.0 * TintA;
					const uint32 R = static_cast<uint32>(In[0] * Tint.R / 255.0 * A + 0.5);
					const uint32 G = static_cast<uint32>(In[1] * Tint.G / 255.0 * A + 0.5);
					const uint32 B = static_cast<uint32>(In[2] * Tint.B / 255.0 * A + 0.5);
					Out[Col] = (static_cast<uint32>(A * 255.0 + 0.5) << 24) | (R << 16) | (G << 8) | B;
				}
			}
			cairo_surface_mark_dirty(Region);
			cairo_translate(Cairo, Element.Position.X, Element.Position.Y);
			// Drawing now happens in texel units: a 32 wide region on a 64 wide element is scaled
			// by 2. Draw's cairo_restore undoes this.
			cairo_scale(Cairo, Element.Size.X / RW, Element.Size.Y / RH);
			cairo_set_source_surface(Cairo, Region, 0, 0);
			cairo_pattern_set_filter(cairo_get_source(Cairo), CAIRO_FILTER_BILINEAR);
			// Filtering at the border then repeats the edge texels instead of fading into
			// transparency.
			cairo_pattern_set_extend(cairo_get_source(Cairo), CAIRO_EXTEND_PAD);
			cairo_rectangle(Cairo, 0, 0, RW, RH);
			cairo_fill(Cairo);
			cairo_surface_destroy(Region);
		}

		void DrawText(const FSlateDrawElement& Element)
		{
			const FShapedText Shaped = SlateTextShaper::Shape(Element.Text, Element.Font, Element.Scale);
			if (Shaped.Glyphs.Num() == 0)
			{
				return;
			}
			SetColour(Cairo, Element.Tint);
			std::vector<cairo_glyph_t> Run;
			FT_Face RunFace = nullptr;
			// One cairo_show_glyphs call uses a single face, so glyphs are drawn in runs: faces A,
			// A, B, A make three calls. A run with a null face is dropped.
			auto Flush = [&]()
			{
				if (!Run.empty() && RunFace)
				{
					cairo_set_font_face(Cairo, FindFace(RunFace));
					cairo_set_font_size(Cairo, Shaped.PixelSize);
					cairo_show_glyphs(Cairo, Run.data(), static_cast<int>(Run.size()));
				}
				Run.clear();
			};
			for (const FShapedGlyph& Glyph : Shaped.Glyphs)
			{
				if (Glyph.Face != RunFace)
				{
					// Must come before RunFace changes, since Flush draws with it.
					Flush();
					RunFace = Glyph.Face;
				}
				Run.push_back(cairo_glyph_t{Glyph.GlyphIndex, Element.Position.X + Glyph.X, Element.Position.Y + Glyph.Y});
			}
			Flush();
		}

		void DrawLines(const FSlateDrawElement& Element)
		{
			cairo_move_to(Cairo, Element.Points[0].X, Element.Points[0].Y);
			for (int32 Index = 1; Index < Element.Points.Num(); ++Index)
			{
				cairo_line_to(Cairo, Element.Points[Index].X, Element.Points[Index].Y);
			}
			cairo_set_antialias(Cairo, Element.bAntialias ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
			cairo_set_line_width(Cairo, FMath::Max(static_cast<double>(Element.Thickness) * Element.Scale, 0.0));
			cairo_set_line_join(Cairo, CAIRO_LINE_JOIN_ROUND);
			cairo_set_line_cap(Cairo, CAIRO_LINE_CAP_BUTT);
			SetColour(Cairo, Element.Tint);
			cairo_stroke(Cairo);
		}

		// Wraps each FreeType face once and reuses the wrapper for later runs; the destructor
		// releases them all.
		cairo_font_face_t* FindFace(FT_Face Face)
		{
			auto Found = Faces.find(Face);
			if (Found != Faces.end())
			{
				return Found->second;
			}
			cairo_font_face_t* CairoFace = cairo_ft_font_face_create_for_ft_face(Face, 0);
			Faces[Face] = CairoFace;
			return CairoFace;
		}

		cairo_t* Cairo;
		const FSlateRasterizer::FTextureLookup& Lookup;
		std::map<FT_Face, cairo_font_face_t*> Faces;
	};

	// Returns null for a refused size or a failed surface; otherwise the caller owns the surface
	// and must destroy it.
	cairo_surface_t* Render(const FSlateWindowElementList& ElementList, int32 Width, int32 Height, const FSlateRasterizer::FTextureLookup& TextureLookup)
	{
		if (Width < 1 || Height < 1 || Width > MaxPictureSide || Height > MaxPictureSide)
		{
			return nullptr;
		}
		cairo_surface_t* Surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, Width, Height);
		if (cairo_surface_status(Surface) != CAIRO_STATUS_SUCCESS)
		{
			// Out of memory for so large a picture.
			cairo_surface_destroy(Surface);
			return nullptr;
		}
		cairo_t* Cairo = cairo_create(Surface);
		// An opaque ground keeps every pixel's alpha at 255, so Rasterize needs no division to
		// undo the multiplied alpha.
		cairo_set_source_rgb(Cairo, 0.0, 0.0, 0.0);
		cairo_paint(Cairo);
		const TArray<FSlateDrawElement>& Elements = ElementList.GetDrawElements();
		TArray<int32> Order;
		for (int32 Index = 0; Index < Elements.Num(); ++Index)
		{
			Order.Add(Index);
		}
		// Stable, so elements on one layer keep the order they were added: layers 2, 0, 2, 1 are
		// drawn as indices 1, 3, 0, 2.
		Order.StableSort([&Elements](int32 A, int32 B) { return Elements[A].Layer < Elements[B].Layer; });
		{
			FRasterizer Rasterizer(Cairo, TextureLookup);
			for (const int32 Index : Order)
			{
				Rasterizer.Draw(Elements[Index]);
			}
		}
		cairo_destroy(Cairo);
		// Finishes pending drawing, as Rasterize reads the pixel memory directly.
		cairo_surface_flush(Surface);
		return Surface;
	}
}

TArray<uint8> FSlateRasterizer::Rasterize(const FSlateWindowElementList& ElementList, int32 Width, int32 Height, const FTextureLookup& TextureLookup)
{
	TArray<uint8> Result;
	cairo_surface_t* Surface = Render(ElementList, Width, Height, TextureLookup);
	if (!Surface)
	{
		return Result;
	}
	const uint8* Data = cairo_image_surface_get_data(Surface);
	const int Stride = cairo_image_surface_get_stride(Surface);
	Result.AddUninitialized(Width * Height * 4);
	for (int32 Row = 0; Row < Height; ++Row)
	{
		const uint32* In = reinterpret_cast<const uint32*>(Data + Row * Stride);
		for (int32 Col = 0; Col < Width; ++Col)
		{
			uint8* Out = &Result[(Row * Width + Col) * 4];
			// A pixel is one native 32-bit ARGB value, so shifts pick the channels whatever the
			// byte order: 0xFF204060 becomes the bytes 20, 40, 60, FF.
			Out[0] = static_cast<uint8>(In[Col] >> 16);
			Out[1] = static_cast<uint8>(In[Col] >> 8);
			Out[2] = static_cast<uint8>(In[Col]);
			Out[3] = static_cast<uint8>(In[Col] >> 24);
		}
	}
	cairo_surface_destroy(Surface);
	return Result;
}

bool FSlateRasterizer::WritePng(const FSlateWindowElementList& ElementList, int32 Width, int32 Height, const FString& Filename,
	const FTextureLookup& TextureLookup)
{
	cairo_surface_t* Surface = Render(ElementList, Width, Height, TextureLookup);
	if (!Surface)
	{
		return false;
	}
	const bool bWritten = cairo_surface_write_to_png(Surface, TCHAR_TO_UTF8(*Filename)) == CAIRO_STATUS_SUCCESS;
	cairo_surface_destroy(Surface);
	return bWritten;
}
