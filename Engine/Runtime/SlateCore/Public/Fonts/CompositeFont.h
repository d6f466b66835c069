#pragma once

#include "CoreMinimal.h"

enum class EFontHinting : uint8
{
	Default,
	Auto,
	AutoLight,
	Monochrome,
	None,
};

enum class EFontLoadingPolicy : uint8
{
	LazyLoad,
	Stream,
	Inline,
};

// One font file.
struct FFontData
{
	FFontData() = default;
	FFontData(const FString& InFontFilename, EFontHinting InHinting, EFontLoadingPolicy InLoadingPolicy)
		: FontFilename(InFontFilename), Hinting(InHinting), LoadingPolicy(InLoadingPolicy) {}

	const FString& GetFontFilename() const { return FontFilename; }
	EFontHinting GetHinting() const { return Hinting; }
	EFontLoadingPolicy GetLoadingPolicy() const { return LoadingPolicy; }

private:
	FString FontFilename;
	EFontHinting Hinting = EFontHinting::Default;
	EFontLoadingPolicy LoadingPolicy = EFontLoadingPolicy::LazyLoad;
};

struct FTypefaceEntry
{
	FName Name;
	FFontData Font;
};

// Named faces of one family ("Regular", "Bold"; an unnamed entry serves any name).
struct FTypeface
{
	FTypeface& AppendFont(const FName InFontName, const FString& InFontFilename, const EFontHinting InHinting,
		const EFontLoadingPolicy InLoadingPolicy)
	{
		Fonts.Add(FTypefaceEntry{InFontName, FFontData(InFontFilename, InHinting, InLoadingPolicy)});
		return *this;
	}

	TArray<FTypefaceEntry> Fonts;
};

struct FCompositeFont
{
	virtual ~FCompositeFont() = default;

	// The font file for a typeface name: the entry of that name, else the first entry; empty
	// without entries.
	FString GetFontFilename(const FName TypefaceName) const
	{
		for (const FTypefaceEntry& Entry : DefaultTypeface.Fonts)
		{
			if (Entry.Name == TypefaceName)
			{
				return Entry.Font.GetFontFilename();
			}
		}
		return DefaultTypeface.Fonts.Num() > 0 ? DefaultTypeface.Fonts[0].Font.GetFontFilename() : FString();
	}

	FTypeface DefaultTypeface;
};

// A composite font owned by whoever holds it, not by an asset.
struct FStandaloneCompositeFont : public FCompositeFont
{
};
