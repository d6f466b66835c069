/*
 * Turns a string into positioned glyphs, a width and a line height, with FreeType loading the
 * faces and HarfBuzz shaping. Shape() picks a primary and a fallback face from a process-wide
 * cache, sizes both, cuts the text into runs by face and has ShapeRun append each run's glyphs at
 * a moving pen. The cached faces are shared and carry their size as state, so they must be sized
 * before any shaping.
 */
#include "Fonts/TextShaper.h"
#include "Misc/Paths.h"
#include "Styling/CoreStyle.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb-ft.h>
#include <hb.h>

#include <map>
#include <memory>
#include <string>

namespace
{
	// Faces stay loaded for the process; a file that cannot be loaded is remembered as null.
	class FFaceCache
	{
	public:
		// Order matters: fonts go before the faces they refer to, and faces before the library
		// that owns them.
		~FFaceCache()
		{
			for (auto& [Path, Face] : Faces)
			{
				if (Face.Font)
				{
					hb_font_destroy(Face.Font);
				}
				if (Face.Face)
				{
					FT_Done_Face(Face.Face);
				}
			}
			if (Library)
			{
				FT_Done_FreeType(Library);
			}
		}

		struct FFace
		{
			FT_Face Face = nullptr;
			hb_font_t* Font = nullptr;
		};

		FFace Find(const FString& Filename)
		{
			const std::string Path = TCHAR_TO_UTF8(*Filename);
			auto Found = Faces.find(Path);
			if (Found != Faces.end())
			{
				return Found->second;
			}
			FFace Loaded;
			if (!Library && FT_Init_FreeType(&Library) != 0)
			{
				Library = nullptr;
			}
			if (Library && !Path.empty() && FT_New_Face(Library, Path.c_str(), 0, &Loaded.Face) == 0)
			{
				// Bitmap-only faces are turned away, since shaping asks for arbitrary sizes.
				if (FT_IS_SCALABLE(Loaded.Face))
				{
					// The font takes its own reference to the face, which is why the destructor
					// releases both.
					Loaded.Font = hb_ft_font_create_referenced(Loaded.Face);
				}
				else
				{
					FT_Done_Face(Loaded.Face);
					Loaded.Face = nullptr;
				}
			}
			else
			{
				Loaded.Face = nullptr;
			}
			// Failures are stored as well, so a bad path is not tried again on each call.
			Faces[Path] = Loaded;
			return Loaded;
		}

	private:
		FT_Library Library = nullptr;
		std::map<std::string, FFace> Faces;
	};

	FFaceCache& Cache()
	{
		static FFaceCache Instance;
		return Instance;
	}

	// At 72 dpi a point equals a pixel, and sizes are in 1/64 units: 16 pixels become 1024.
	// HarfBuzz must be told after FreeType's size changes, or it would go on using old metrics.
	void SetPixelSize(const FFaceCache::FFace& Face, double PixelSize)
	{
		FT_Set_Char_Size(Face.Face, 0, static_cast<FT_F26Dot6>(PixelSize * 64.0 + 0.5), 72, 72);
		hb_ft_font_changed(Face.Font);
		const int Scale = static_cast<int>(PixelSize * 64.0 + 0.5);
		hb_font_set_scale(Face.Font, Scale, Scale);
	}

	// Shapes one run of UTF-32 text in one face, appending glyphs from PenX; the new pen.
	double ShapeRun(const FFaceCache::FFace& Face, const std::u32string& Run, double PenX, double Baseline, double Spacing, FShapedText& Out)
	{
		hb_buffer_t* Buffer = hb_buffer_create();
		hb_buffer_add_utf32(Buffer, reinterpret_cast<const uint32_t*>(Run.data()), static_cast<int>(Run.size()), 0, static_cast<int>(Run.size()));
		hb_buffer_guess_segment_properties(Buffer);
		hb_shape(Face.Font, Buffer, nullptr, 0);
		unsigned int Count = 0;
		const hb_glyph_info_t* Infos = hb_buffer_get_glyph_infos(Buffer, &Count);
		const hb_glyph_position_t* Positions = hb_buffer_get_glyph_positions(Buffer, &Count);
		for (unsigned int Index = 0; Index < Count; ++Index)
		{
			// Spacing goes between clusters, not glyphs, so a mark stays with its base letter.
			if (Index > 0 && Infos[Index].cluster != Infos[Index - 1].cluster)
			{
				PenX += Spacing;
			}
			FShapedGlyph& Glyph = Out.Glyphs.Emplace_GetRef();
			Glyph.Face = Face.Face;
			Glyph.GlyphIndex = Infos[Index].codepoint;
			Glyph.X = PenX + Positions[Index].x_offset / 64.0;
			// HarfBuzz offsets point up while Y here grows downwards, hence the subtraction.
			Glyph.Y = Baseline - Positions[Index].y_offset / 64.0;
			PenX += Positions[Index].x_advance / 64.0;
		}
		hb_buffer_destroy(Buffer);
		return PenX;
	}
}

FShapedText SlateTextShaper::Shape(const FString& Text, const FSlateFontInfo& Font, float FontScale)
{
	FShapedText Out;
	// Sizes beyond any screen are held, so FreeType's fixed-point sizes cannot overflow.
	constexpr double MaxPixelSize = 4096.0;
	// Points to pixels at 96 dpi: size 12 at scale 1 gives 16 pixels.
	const double Requested = static_cast<double>(Font.Size) * 4.0 / 3.0 * FontScale;
	// A negative or NaN request fails the comparison and becomes 0.
	const double PixelSize = Requested > 0.0 ? FMath::Min(Requested, MaxPixelSize) : 0.0;
	Out.PixelSize = PixelSize;
	FFaceCache::FFace Primary = Cache().Find(Font.GetFontFilename());
	const FSlateFontInfo Default = FCoreStyle::GetDefaultFontStyle(Font.TypefaceFontName, Font.Size);
	if (!Primary.Face)
	{
		Primary = Cache().Find(Default.GetFontFilename());
	}
	FFaceCache::FFace Fallback = Cache().Find(Default.GetFontFilename());
	if (!Fallback.Face)
	{
		Fallback = Primary;
	}
	if (!Primary.Face || PixelSize <= 0.0)
	{
		// No face at all: a plain estimate keeps layouts sane.
		Out.Width = Text.Len() * PixelSize * 0.5;
		// Also reached at size 0, where width and height are both 0; without a face, ten
		// characters at 16 pixels are estimated 80 wide.
		Out.LineHeight = PixelSize;
		return Out;
	}
	SetPixelSize(Primary, PixelSize);
	const double Units = Primary.Face->units_per_EM > 0 ? Primary.Face->units_per_EM : 1000.0;
	const double Ascender = Primary.Face->ascender * PixelSize / Units;
	// The descender is normally negative, so subtracting it adds the part below the baseline: 800
	// and -200 in 1000 units give 16 at 16 pixels.
	Out.LineHeight = (Primary.Face->ascender - Primary.Face->descender) * PixelSize / Units;
	if (Fallback.Face != Primary.Face)
	{
		SetPixelSize(Fallback, PixelSize);
	}
	// Letter spacing is in thousandths of the size: 100 at 16 pixels adds 1.6.
	const double Spacing = Font.LetterSpacing / 1000.0 * PixelSize;

	// Code points (surrogate pairs joined), split into runs by the face that has them.
	std::u32string Run;
	const FFaceCache::FFace* RunFace = &Primary;
	double PenX = 0.0;
	bool bFirstRun = true;
	auto Flush = [&]()
	{
		if (!Run.empty())
		{
			// ShapeRun spaces only within a run, so the gap between two runs is added here.
			if (!bFirstRun)
			{
				PenX += Spacing;
			}
			PenX = ShapeRun(*RunFace, Run, PenX, Ascender, Spacing, Out);
			bFirstRun = false;
			Run.clear();
		}
	};
	for (int32 Index = 0; Index < Text.Len(); ++Index)
	{
		char32_t Code = static_cast<char16_t>(Text[Index]);
		if (Code >= 0xD800 && Code < 0xDC00 && Index + 1 < Text.Len() && static_cast<char16_t>(Text[Index + 1]) >= 0xDC00
			&& static_cast<char16_t>(Text[Index + 1]) < 0xE000)
		{
			// For example, D83D and DE00 give 0x10000 + 0xF400 + 0x200 = 0x1F600.
			Code = 0x10000 + ((Code - 0xD800) << 10) + (static_cast<char16_t>(Text[Index + 1]) - 0xDC00);
			++Index;
		}
		else if (Code >= 0xD800 && Code < 0xE000)
		{
			// A surrogate without its partner becomes the replacement character.
			Code = 0xFFFD;
		}
		// Index 0 means the face lacks the character; the fallback then takes it, even if it lacks
		// it too.
		const FFaceCache::FFace* Face = (FT_Get_Char_Index(Primary.Face, Code) != 0 || !Fallback.Face) ? &Primary : &Fallback;
		if (Face->Face != RunFace->Face)
		{
			Flush();
			RunFace = Face;
		}
		Run.push_back(Code);
	}
	// The loop flushes only when the face changes, so the last run is still waiting here.
	Flush();
	Out.Width = PenX;
	return Out;
}
