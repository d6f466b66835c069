#include "Fonts/FontMeasure.h"
#include "Fonts/TextShaper.h"

#include <mutex>

namespace
{
	// Shaping is by far the dearest part of painting text, and widgets measure the same texts
	// frame after frame: measurements are kept, as on the engine, up to a bound at which the
	// cache starts over.
	constexpr int32 MaxCachedMeasures = 4096;

	// Everything the shaping reads: the font file, the typeface, size, spacing, scale and text.
	struct FMeasureKey
	{
		FString File;
		FName Typeface;
		float Size = 0.0f;
		int32 Spacing = 0;
		float Scale = 0.0f;
		FString Text;

		bool operator==(const FMeasureKey& Other) const
		{
			return Size == Other.Size && Spacing == Other.Spacing && Scale == Other.Scale && Typeface == Other.Typeface && Text.Equals(Other.Text, ESearchCase::CaseSensitive)
				&& File.Equals(Other.File, ESearchCase::CaseSensitive);
		}
		friend uint32 GetTypeHash(const FMeasureKey& Key)
		{
			uint32 Hash = HashCombine(GetTypeHash(Key.Text), GetTypeHash(Key.File));
			Hash = HashCombine(Hash, GetTypeHash(Key.Typeface));
			Hash = HashCombine(Hash, GetTypeHash(Key.Size));
			Hash = HashCombine(Hash, GetTypeHash(Key.Spacing));
			return HashCombine(Hash, GetTypeHash(Key.Scale));
		}
	};

	struct FMeasureCache
	{
		std::mutex Mutex;
		TMap<FMeasureKey, FVector2D> Sizes;
	};

	FMeasureCache& Cache()
	{
		static FMeasureCache* Instance = new FMeasureCache();
		return *Instance;
	}
}

FVector2D FSlateFontMeasure::Measure(const FString& Text, const FSlateFontInfo& InFontInfo, float FontScale) const
{
	const FMeasureKey Key{InFontInfo.GetFontFilename(), InFontInfo.TypefaceFontName, InFontInfo.Size, InFontInfo.LetterSpacing, FontScale, Text};
	FMeasureCache& Measures = Cache();
	{
		const std::lock_guard<std::mutex> Lock(Measures.Mutex);
		if (const FVector2D* Known = Measures.Sizes.Find(Key))
		{
			return *Known;
		}
	}
	const FShapedText Shaped = SlateTextShaper::Shape(Text, InFontInfo, FontScale);
	const FVector2D Size(Shaped.Width, Shaped.LineHeight);
	const std::lock_guard<std::mutex> Lock(Measures.Mutex);
	if (Measures.Sizes.Num() >= MaxCachedMeasures)
	{
		Measures.Sizes.Reset();
	}
	Measures.Sizes.Add(Key, Size);
	return Size;
}
