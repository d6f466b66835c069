// The HUD's data files against fixture folders: each file missing, damaged or partial leaves only
// its part empty; the project's own files load whole.

#include "Engine/Texture2D.h"
#include "HAL/FileManager.h"
#include "HudTestSupport.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "TestPrinting.h"
#include "UObject/AssetRegistry.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{
	// Names a file in the project's own tree, found through QIRN_ROOT. FPaths cannot be used for
	// this, because during a test it points into the fixture's project.
	FString ProjectData(const TCHAR* Path)
	{
		const char* Root = std::getenv("QIRN_ROOT");
		return FString(UTF8_TO_TCHAR(Root ? Root : "")) + TEXT("/Content/QIRN/Data/") + Path;
	}

	// A fresh project whose data folder holds the given texts and copies of the project's files.
	struct FDataFixture
	{
		// Must exist before Data() is used, since the harness provides the project whose content
		// folder Data() asks for.
		FWorldHarness Harness{TMap<FString, FString>{{TEXT("L_Test"), FWorldHarness::SimpleMap()}}};

		FString Data(const TCHAR* Path) const { return FPaths::ProjectContentDir() + TEXT("QIRN/Data/") + Path; }
		void Write(const TCHAR* Path, const FString& Text) const
		{
			IFileManager::Get().MakeDirectory(*FPaths::GetPath(Data(Path)), true);
			FFileHelper::SaveStringToFile(Text, *Data(Path));
		}
		// From is relative to the project's data folder, To to the fixture's. The file is copied
		// as raw bytes because fonts and pictures are not text.
		void Copy(const TCHAR* From, const TCHAR* To) const
		{
			TArray<uint8> Bytes;
			FFileHelper::LoadFileToArray(Bytes, *ProjectData(From));
			IFileManager::Get().MakeDirectory(*FPaths::GetPath(Data(To)), true);
			FFileHelper::SaveArrayToFile(Bytes, *Data(To));
		}
		// The HUD reads its files while it is set up here, so Write and Copy have to come first.
		UQIRNMatchHud* Construct()
		{
			UQIRNMatchHud* Hud = MakeHud(Harness);
			Hud->AddToViewport(5);
			return Hud;
		}
	};
}

// A column count below 1 becomes 1, and a fraction is cut off, 7.9 to 7. A count of the wrong
// type, or a file that does not parse, leaves the default of 10.
TEST(HudDataTest, IconIndexColumnsAndCells)
{
	const struct
	{
		const TCHAR* Json;
		int32 Columns;
		// Cells are rounded, 2.5 to 3 and -7.6 to -8, and 1e12 is capped at the largest int32.
		// Texts and lists are skipped. "Arrow" and "arrow" are one key, because FString keys
		// ignore case, and the later value 4 wins.
		TMap<FString, int32> Index;
	} Cases[] = {
		{TEXT(R"({"cols": 0})"), 1, {}},
		{TEXT(R"({"cols": -3})"), 1, {}},
		{TEXT(R"({"cols": 7.9})"), 7, {}},
		{TEXT(R"({"cols": "8"})"), 10, {}},
		{TEXT(R"({"index": {"a": 2.5, "b": 2.4, "Arrow": 1, "arrow": 4, "text": "3", "list": [1], "huge": 1e12, "low": -7.6}})"), 10,
			{{TEXT("a"), 3}, {TEXT("b"), 2}, {TEXT("arrow"), 4}, {TEXT("huge"), 2147483647}, {TEXT("low"), -8}}},
		{TEXT(R"({"cols": 8, "index": []})"), 8, {}},
		{TEXT(R"({"cols": 8, "index": )"), 10, {}},
		{TEXT("[1, 2]"), 10, {}},
	};
	for (const auto& Case : Cases)
	{
		FDataFixture Fixture;
		Fixture.Write(TEXT("hud/icons.json"), Case.Json);
		const UQIRNMatchHud* Hud = Fixture.Construct();
		EXPECT_EQ(Hud->IconColumns, Case.Columns) << TCHAR_TO_UTF8(Case.Json);
		// The loop below looks only for expected entries; this count catches those that should
		// have been skipped.
		EXPECT_EQ(Hud->IconIndex.Num(), Case.Index.Num()) << TCHAR_TO_UTF8(Case.Json);
		for (const auto& Pair : Case.Index)
		{
			const int32* Cell = Hud->IconIndex.Find(Pair.Key);
			ASSERT_NE(Cell, nullptr) << TCHAR_TO_UTF8(*Pair.Key);
			EXPECT_EQ(*Cell, Pair.Value) << TCHAR_TO_UTF8(*Pair.Key);
		}
	}
}

TEST(HudDataTest, MinimapLayersThatDoNotLoadAreSkipped)
{
	FDataFixture Fixture;
	Fixture.Copy(TEXT("minimap/ground.png"), TEXT("minimap/ground.png"));
	// This picture exists and loads, so its layer below can be refused only because its path
	// leaves the minimap folder.
	Fixture.Copy(TEXT("hud/icons.png"), TEXT("hud/icons.png"));
	Fixture.Write(TEXT("minimap/broken.png"), TEXT("not a picture"));
	// Six entries are skipped: a missing file, a bare number, a min that is too short, a min that
	// is no list, a path with "..", and a damaged picture. The last two load.
	Fixture.Write(TEXT("minimap/index.json"), TEXT(R"({"layers": [
		{"file": "missing.png", "y0": 0, "y1": 4, "min": [-5, -5], "max": [5, 5]},
		7,
		{"file": "ground.png", "y0": 0, "y1": 4, "min": [1], "max": [2, 3]},
		{"file": "ground.png", "y0": 0, "y1": 4, "min": "none", "max": [2, 3]},
		{"file": "../hud/icons.png", "y0": 0, "y1": 4, "min": [0, 0], "max": [2, 3]},
		{"file": "broken.png", "y0": 0, "y1": 4, "min": [0, 0], "max": [2, 3]},
		{"file": "ground.png", "y0": -1, "y1": 4.5, "min": [-20, -10], "max": [20.5, 10]},
		{"file": "ground.png", "min": [0, 0], "max": [1, 1]}]})"));
	UQIRNMatchHud* Hud = Fixture.Construct();
	ASSERT_EQ(Hud->MapLayerInfo.Num(), 2);
	// Skipped entries leave no gaps, so the seventh entry of the file is layer 0.
	const FQIRNMapLayer& Layer = Hud->MapLayerInfo[0];
	EXPECT_EQ(Layer.Y0, -1.0f);
	EXPECT_EQ(Layer.Y1, 4.5f);
	EXPECT_EQ(Layer.MinX, -20.0);
	EXPECT_EQ(Layer.MinY, -10.0);
	EXPECT_EQ(Layer.MaxX, 20.5);
	EXPECT_EQ(Layer.MaxY, 10.0);
	// Heights that are not given read as 0 and do not cost the layer its place.
	EXPECT_EQ(Hud->MapLayerInfo[1].Y0, 0.0f);
	EXPECT_EQ(Hud->MapLayerInfo[1].Y1, 0.0f);

	// Constructed again (removed and re-added, without the bold font), nothing loads twice.
	Hud->RemoveFromParent();
	// Adding it again runs the setup a second time; layers appended once more would make four.
	Hud->AddToViewport(5);
	EXPECT_EQ(Hud->MapLayerInfo.Num(), 2);
	EXPECT_EQ(Hud->BoldFontFace, nullptr);
}

TEST(HudDataTest, MissingFilesLeaveTheirPartEmpty)
{
	FDataFixture Fixture;
	Fixture.Write(TEXT("hud/icons.png"), TEXT("\x89PNG broken"));
	// Here "layers" is an object instead of a list, which counts as no layers.
	Fixture.Write(TEXT("minimap/index.json"), TEXT(R"({"layers": {"file": "ground.png"}})"));
	const UQIRNMatchHud* Hud = Fixture.Construct();
	EXPECT_EQ(Hud->BoldFontFace, nullptr);
	EXPECT_EQ(Hud->RegularFontFace, nullptr);
	EXPECT_EQ(Hud->IconBrush.GetResourceObject(), nullptr);
	EXPECT_EQ(Hud->IconColumns, 10);
	EXPECT_EQ(Hud->IconIndex.Num(), 0);
	EXPECT_EQ(Hud->MapLayerInfo.Num(), 0);
	EXPECT_EQ(Hud->VignetteBrush.GetResourceObject(), nullptr);
	// Even with all of its data missing, the HUD stays visible.
	EXPECT_EQ(Hud->GetVisibility(), ESlateVisibility::SelfHitTestInvisible);
	// The box brush is there whatever is missing.
	EXPECT_EQ(Hud->BoxBrush.DrawAs, ESlateBrushDrawType::Image);
	EXPECT_EQ(Hud->BoxBrush.TintColor.GetSpecifiedColor(), FLinearColor(1.0f, 1.0f, 1.0f, 1.0f));
	EXPECT_EQ(Hud->BoxBrush.GetResourceObject(), nullptr);
	// Text falls back to the default font's faces.
	EXPECT_TRUE(Hud->BoldFont(26.0f, 40).GetFontFilename().EndsWith(TEXT("DejaVuSans-Bold.ttf")));
	EXPECT_EQ(Hud->RegularFont(15.0f, 20).TypefaceFontName, FName(TEXT("Regular")));
}

TEST(HudDataTest, TheProjectsFilesLoadWhole)
{
	FDataFixture Fixture;
	for (const TCHAR* File : {TEXT("fonts/BarlowCondensed-Bold.ttf"), TEXT("fonts/Barlow-SemiBold.ttf"), TEXT("hud/icons.png"), TEXT("hud/icons.json"),
			 TEXT("minimap/index.json"), TEXT("minimap/ground.png"), TEXT("minimap/gallery.png")})
	{
		Fixture.Copy(File, File);
	}
	// The vignette is an asset and not a data file, so it is registered by hand, and only while
	// the HUD is set up; other tests expect it to be absent.
	FAssetRegistry::Register(TEXT("/Game/QIRN/FPS/UI/T_QIRN_Vignette.T_QIRN_Vignette"), UTexture2D::StaticClass());
	UQIRNMatchHud* Hud = Fixture.Construct();
	FAssetRegistry::Unregister(TEXT("/Game/QIRN/FPS/UI/T_QIRN_Vignette.T_QIRN_Vignette"));

	ASSERT_NE(Hud->BoldFontFace, nullptr);
	EXPECT_EQ(Hud->BoldFontFace->GetFontFilename(NAME_None), Fixture.Data(TEXT("fonts/BarlowCondensed-Bold.ttf")));
	EXPECT_EQ(Hud->RegularFont(15.0f, 20).GetFontFilename(), Fixture.Data(TEXT("fonts/Barlow-SemiBold.ttf")));
	const UTexture2D* Icons = Cast<UTexture2D>(Hud->IconBrush.GetResourceObject());
	ASSERT_NE(Icons, nullptr);
	EXPECT_EQ(Hud->IconBrush.ImageSize, FVector2D(512.0, 128.0));
	EXPECT_EQ(Icons->Filter, TF_Trilinear);
	EXPECT_TRUE(Icons->SRGB);
	EXPECT_EQ(Hud->IconColumns, 8);
	EXPECT_EQ(Hud->IconIndex.Num(), 10);
	EXPECT_EQ(*Hud->IconIndex.Find(TEXT("ARROW")), 0);
	EXPECT_EQ(Hud->MapLayerInfo.Num(), 2);
	EXPECT_EQ(Hud->MapLayerInfo[1].Y0, 4.5f);
	EXPECT_NE(Hud->VignetteBrush.GetResourceObject(), nullptr);

	// Sizes follow the UI scale, never below one point.
	Hud->UiScale = 1.2f;
	// 20 * 1.2 = 24 pixels, and at 72 points to 96 pixels that is 18 points.
	EXPECT_FLOAT_EQ(Hud->BoldFont(20.0f, 40).Size, 18.0f);
	// Letter spacing is passed on without scaling.
	EXPECT_EQ(Hud->BoldFont(20.0f, 40).LetterSpacing, 40);
	// 0.5 * 1.2 * 0.75 = 0.45, which is raised to 1.
	EXPECT_FLOAT_EQ(Hud->BoldFont(0.5f, 0).Size, 1.0f);
}
