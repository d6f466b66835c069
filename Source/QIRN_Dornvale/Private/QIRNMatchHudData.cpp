/*
 * Fills the HUD's font faces, brushes, icon index and minimap layers from files under the
 * project's content folder and from one texture asset. LoadData does the work on its first call
 * and hands the folder to LoadIcons and LoadMinimap. A part whose file is missing or unreadable is
 * skipped while the rest still load, so the painting code has to cope with absent textures.
 */
#include "Engine/Texture2D.h"
#include "ImageUtils.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "QIRNJson.h"
#include "QIRNMatchHud.h"
#include "Serialization/JsonReader.h"
#include "Serialization/JsonSerializer.h"

#include <cmath>

namespace
{
	constexpr int32 DefaultIconColumns = 10;

	const TCHAR* const BoldFontFile = TEXT("fonts/BarlowCondensed-Bold.ttf");
	const TCHAR* const RegularFontFile = TEXT("fonts/Barlow-SemiBold.ttf");
	const TCHAR* const VignettePath = TEXT("/Game/QIRN/FPS/UI/T_QIRN_Vignette.T_QIRN_Vignette");

	TSharedPtr<const FCompositeFont> MakeFontFace(const FString& Filename)
	{
		// LazyLoad puts off reading the file, so its existence is tested here, where a missing
		// font can still become a null face.
		if (!FPaths::FileExists(Filename))
		{
			return nullptr;
		}
		TSharedPtr<FStandaloneCompositeFont> Font = MakeShared<FStandaloneCompositeFont>();
		Font->DefaultTypeface.AppendFont(NAME_None, Filename, EFontHinting::Default, EFontLoadingPolicy::LazyLoad);
		return Font;
	}

	TSharedPtr<FJsonObject> ReadJsonFile(const FString& Filename)
	{
		FString Text;
		TSharedPtr<FJsonObject> Root;
		// An unreadable file and malformed JSON both come back as null, which leaves callers one
		// failure to handle.
		if (!FFileHelper::LoadFileToString(Text, *Filename) || !FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(Text), Root))
		{
			return nullptr;
		}
		return Root;
	}

	// A JSON number, or nothing for other values (strings are not numbers here).
	bool ReadPlainNumber(const TSharedPtr<FJsonValue>& Value, double& OutNumber)
	{
		// The type is tested first because TryGetNumber also converts numeric strings, so "4" in
		// quotes is refused.
		return Value.IsValid() && Value->Type == EJson::Number && Value->TryGetNumber(OutNumber) && std::isfinite(OutNumber);
	}

	// Two numbers from the array under Key.
	bool ReadPair(const TSharedPtr<FJsonObject>& Object, const TCHAR* Key, double& OutFirst, double& OutSecond)
	{
		const TArray<TSharedPtr<FJsonValue>>* Pair = QIRNJson::GetArray(Object, Key);
		return Pair && Pair->Num() >= 2 && ReadPlainNumber((*Pair)[0], OutFirst) && ReadPlainNumber((*Pair)[1], OutSecond);
	}

	// Taken towards zero, held within int32.
	int32 TruncateToInt(double Value)
	{
		// The clamp comes before the cast because casting an out-of-range double to int32 is
		// undefined. -2.7 gives -2 and 3e9 gives 2147483647.
		return static_cast<int32>(FMath::Clamp(std::trunc(Value), -2147483648.0, 2147483647.0));
	}

	// To the nearest, halves upward, held within int32.
	int32 RoundHalfUp(double Value)
	{
		// 2.5 gives 3, while -2.5 gives -2.
		return static_cast<int32>(FMath::Clamp(std::floor(Value + 0.5), -2147483648.0, 2147483647.0));
	}
}

void UQIRNMatchHud::LoadData()
{
	// Once: a missing bold font must not load everything again at the next construct.
	if (bDataLoaded)
	{
		return;
	}
	bDataLoaded = true;
	const FString DataDir = FPaths::ProjectContentDir() + TEXT("QIRN/Data/");

	BoldFontFace = MakeFontFace(DataDir + BoldFontFile);
	RegularFontFace = MakeFontFace(DataDir + RegularFontFile);
	LoadIcons(DataDir);
	LoadMinimap(DataDir);

	VignetteTex = LoadObject<UTexture2D>(nullptr, VignettePath);
	// Without the texture the brush stays unset, and PaintDamageVignette draws four plain edge
	// strips instead.
	if (VignetteTex)
	{
		VignetteBrush.SetResourceObject(VignetteTex);
		VignetteBrush.DrawAs = ESlateBrushDrawType::Image;
	}

	BoxBrush = FSlateBrush();
	BoxBrush.TintColor = FLinearColor(1.0f, 1.0f, 1.0f, 1.0f);
	BoxBrush.DrawAs = ESlateBrushDrawType::Image;
}

void UQIRNMatchHud::LoadIcons(const FString& DataDir)
{
	Icons = FImageUtils::ImportFileAsTexture2D(DataDir + TEXT("hud/icons.png"));
	if (Icons)
	{
		Icons->SRGB = true;
		Icons->Filter = TF_Trilinear;
		// UpdateResource rebuilds the render resource from the current settings, so SRGB and
		// Filter must be set before it.
		Icons->UpdateResource();
		IconBrush.SetResourceObject(Icons);
		IconBrush.ImageSize = FVector2D(Icons->GetSizeX(), Icons->GetSizeY());
		IconBrush.DrawAs = ESlateBrushDrawType::Image;
	}

	const TSharedPtr<FJsonObject> Root = ReadJsonFile(DataDir + TEXT("hud/icons.json"));
	if (!Root)
	{
		return;
	}
	double Columns = DefaultIconColumns;
	ReadPlainNumber(QIRNJson::GetField(Root, TEXT("cols")), Columns);
	// A missing "cols" leaves the default of 10, 7.9 becomes 7, and 0 or less becomes 1.
	IconColumns = FMath::Max(1, TruncateToInt(Columns));
	if (const TSharedPtr<FJsonObject> Index = QIRNJson::GetObject(Root, TEXT("index")))
	{
		for (const auto& Pair : Index->Values)
		{
			double Cell = 0.0;
			if (ReadPlainNumber(Pair.Value, Cell))
			{
				// A later spelling of the same name replaces the earlier cell.
				IconIndex.Remove(Pair.Key);
				IconIndex.Add(Pair.Key, RoundHalfUp(Cell));
			}
		}
	}
}

void UQIRNMatchHud::LoadMinimap(const FString& DataDir)
{
	const TSharedPtr<FJsonObject> Root = ReadJsonFile(DataDir + TEXT("minimap/index.json"));
	const TArray<TSharedPtr<FJsonValue>>* Layers = Root ? QIRNJson::GetArray(Root, TEXT("layers")) : nullptr;
	if (!Layers)
	{
		return;
	}
	for (const TSharedPtr<FJsonValue>& Value : *Layers)
	{
		const TSharedPtr<FJsonObject>* Layer = nullptr;
		if (!Value.IsValid() || !Value->TryGetObject(Layer) || !Layer || !Layer->IsValid())
		{
			continue;
		}
		// A layer without both corners cannot be placed.
		FQIRNMapLayer Info;
		if (!ReadPair(*Layer, TEXT("min"), Info.MinX, Info.MinY) || !ReadPair(*Layer, TEXT("max"), Info.MaxX, Info.MaxY))
		{
			continue;
		}
		const FString File = QIRNJson::GetString(*Layer, TEXT("file"), FString());
		// The name is appended to the minimap folder, and refusing ".." keeps the path from
		// climbing out of it.
		if (File.IsEmpty() || File.Contains(TEXT("..")))
		{
			continue;
		}
		UTexture2D* Texture = FImageUtils::ImportFileAsTexture2D(DataDir + TEXT("minimap/") + File);
		if (!Texture)
		{
			continue;
		}
		Texture->SRGB = true;
		Texture->Filter = TF_Bilinear;
		Texture->UpdateResource();
		// Unlike the corners, a missing height does not reject the layer; it reads as 0.
		Info.Y0 = static_cast<float>(QIRNJson::GetNumber(*Layer, TEXT("y0"), 0.0));
		Info.Y1 = static_cast<float>(QIRNJson::GetNumber(*Layer, TEXT("y1"), 0.0));
		// MapLayers and MapLayerInfo are parallel: the same index means the same layer. Both grow
		// here, after every check has passed, so a skipped layer shifts neither.
		MapLayers.Add(Texture);
		MapLayerInfo.Add(Info);
	}
}
