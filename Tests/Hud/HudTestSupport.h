#pragma once

// Shared by the HUD suites: a text measure whose numbers can be worked out by hand, a HUD widget
// made for the harness's player, a HUD bound to a match whose player is a soldier, and checks of
// what it drew.
#include "CoreMinimal.h"
#include "Blueprint/UserWidget.h"
#include "Dom/JsonObject.h"
#include "Engine/GameInstance.h"
#include "Fonts/FontMeasure.h"
#include "Framework/Application/SlateApplication.h"
#include "GameFramework/PlayerController.h"
#include "QIRNHudPainter.h"
#include "QIRNMatch.h"
#include "QIRNMatchHud.h"
#include "QIRNSoldier.h"
#include "Serialization/JsonReader.h"
#include "Serialization/JsonSerializer.h"
#include "StdStringConversion.h"
#include "WorldHarness.h"

#include <gtest/gtest.h>

// Every character is half the font size wide; a line is the font size high.
class FFixedFontMeasure : public FSlateFontMeasure
{
public:
	FVector2D Measure(const FString& Text, const FSlateFontInfo& InFontInfo, float FontScale = 1.0f) const override
	{
		return FVector2D(0.5 * InFontInfo.Size * Text.Len() * FontScale, InFontInfo.Size * FontScale);
	}
};

inline UQIRNMatchHud* MakeHud(FWorldHarness& Harness)
{
	APlayerController* Player = Harness.GameInstance()->GetFirstLocalPlayerController(Harness.World());
	return CreateWidget<UQIRNMatchHud>(Player, UQIRNMatchHud::StaticClass());
}

// The HUD suites' rules: team names, team modes with and without a score limit, a
// free-for-all, modes against intruders (one without killstreaks), a map, a gun, attachments and killstreaks (one
// asking for far too many kills).
inline constexpr const char* HudTestRules = R"({
	"teams": [{"name": "North Watch", "short": "NORTH"}, {"name": "South Raiders", "short": "SOUTH"}],
	"modes": {"tdm": {"kind": "team", "name": "Team Deathmatch"}, "dom": {"kind": "team", "scoreLimit": 40}, "dm": {"kind": "ffa"},
	          "coop": {"kind": "pve"}, "museum": {"kind": "pve"}, "mission": {"kind": "pve"},
	          "plain": {"kind": "pve", "streaks": false}},
	"maps": {"vault": {"name": "The Vault"}},
	"guns": {"warden": {"name": "Warden"}},
	"attachments": {"reddot": {"name": "Red Dot"}, "grip": {"name": "Grip"}},
	"streaks": {"drone": {"name": "Hunter Drone", "kills": 5}, "sweep": {"name": " Sweep", "kills": 3},
	            "nightstrike": {"name": "Night Strike", "kills": 1000000}}
})";

// A HUD on the viewport, bound to the match of a match-mode world (whose player is a soldier),
// painted at UI scale 1 into its own draw list. With the test content the map is a small one, the
// rules are the ones above and text is measured with the fixed measure; with the project's content
// the HUD has its fonts and text is measured by the real service.
struct FHudPaintFixture
{
	enum class EContent
	{
		Test,
		Project
	};

	explicit FHudPaintFixture(EContent Content = EContent::Test) : Harness(MakeHarness(Content))
	{
		Match = UQIRNMatch::Get(Harness.World());
		Hud = MakeHud(Harness);
		if (!Match || !Hud)
		{
			return;
		}
		Match->World = Harness.World();
		Hud->AddToViewport(5);
		Hud->BindMatch(Match);
		Hud->UiScale = 1.0f;
		Soldier = Cast<AQIRNSoldier>(Harness.World()->GetFirstPlayerController()->GetPawn());
		if (Content == EContent::Test)
		{
			FSlateRenderer* Renderer = FSlateApplication::Get().GetRenderer();
			RealMeasure = Renderer->GetFontMeasureService();
			Renderer->SetFontMeasureService(MakeShared<FFixedFontMeasure>());
		}
	}

	~FHudPaintFixture()
	{
		if (RealMeasure)
		{
			FSlateApplication::Get().GetRenderer()->SetFontMeasureService(RealMeasure.ToSharedRef());
		}
	}

	bool IsReady() const { return Match && Hud && Soldier; }

	// One paint into a fresh draw list at the layer, of a 1920 x 1080 widget placed by the
	// transform; the paint's answer.
	int32 Paint(int32 Layer = 0, const FSlateLayoutTransform& Placement = FSlateLayoutTransform())
	{
		Elements.ResetElementList();
		const FGeometry Geometry = FGeometry::MakeRoot(FVector2D(1920.0, 1080.0), Placement);
		return Hud->Paint(FPaintArgs(), Geometry, FSlateRect(0.0f, 0.0f, 1920.0f, 1080.0f), Elements, Layer, FWidgetStyle(), true);
	}

	const TArray<FSlateDrawElement>& Drawn() const { return Elements.GetDrawElements(); }

	// The text element (not its shadow) showing exactly Text, the last drawn of the highest layer;
	// null when there is none.
	const FSlateDrawElement* FindText(const FString& Text) const
	{
		const FSlateDrawElement* Found = nullptr;
		for (const FSlateDrawElement& Element : Drawn())
		{
			if (Element.ElementType == FSlateDrawElement::EElementType::Text && Element.Text == Text && (!Found || Element.Layer >= Found->Layer))
			{
				Found = &Element;
			}
		}
		return Found;
	}

	// The box elements of the size, in drawing order.
	TArray<const FSlateDrawElement*> FindBoxes(const FVector2D& Size) const
	{
		TArray<const FSlateDrawElement*> Found;
		for (const FSlateDrawElement& Element : Drawn())
		{
			if (Element.ElementType == FSlateDrawElement::EElementType::Box && Element.Size.Equals(Size, 1e-3))
			{
				Found.Add(&Element);
			}
		}
		return Found;
	}

	FWorldHarness Harness;
	UQIRNMatch* Match = nullptr;
	UQIRNMatchHud* Hud = nullptr;
	AQIRNSoldier* Soldier = nullptr;
	FSlateWindowElementList Elements;

private:
	static FWorldHarness MakeHarness(EContent Content)
	{
		FWorldHarness::FOptions Options;
		if (Content == EContent::Project)
		{
			Options.Map = TEXT("L_QIRN_FPS?game=/Script/QIRN_Dornvale.QIRNMatchMode");
			return FWorldHarness(Options);
		}
		Options.ContentFiles.Add(TEXT("QIRN/Data/rules.json"), FromUtf8(HudTestRules));
		return FWorldHarness({{TEXT("L_Test"), FWorldHarness::SimpleMap()}}, TEXT("L_Test"),
			TEXT("GlobalDefaultGameMode=/Script/QIRN_Dornvale.QIRNMatchMode\n"), Options);
	}

	TSharedPtr<FSlateFontMeasure> RealMeasure;
};

// The object of a JSON text; null when it is none.
inline TSharedPtr<FJsonObject> Json(const TCHAR* Text)
{
	TSharedPtr<FJsonObject> Object;
	FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(Text), Object);
	return Object;
}

// The colour of the HUD's secondary text.
inline FLinearColor Muted() { return QIRNHudColors::HudText.CopyWithNewOpacity(0.62f); }

// The text is drawn at the point in the colour, each channel within ColourTolerance.
inline void ExpectText(const FHudPaintFixture& Fixture, const FString& Text, const FVector2D& At, const FLinearColor& Colour, float ColourTolerance = 1e-6f)
{
	const FSlateDrawElement* Found = Fixture.FindText(Text);
	ASSERT_NE(Found, nullptr) << TCHAR_TO_UTF8(*Text);
	EXPECT_TRUE(Found->Position.Equals(At, 1e-3)) << TCHAR_TO_UTF8(*Text) << " at " << TCHAR_TO_UTF8(*Found->Position.ToString());
	EXPECT_TRUE(Found->Tint.Equals(Colour, ColourTolerance)) << TCHAR_TO_UTF8(*Text) << " in " << TCHAR_TO_UTF8(*Found->Tint.ToString());
}
