// The match HUD's names over the other players and its markers in the world (the flags and the
// mission target, kept on screen when out of view).
#include "Kismet/GameplayStatics.h"
#include "QIRNHudPainter.h"
#include "QIRNJson.h"
#include "QIRNMatch.h"
#include "QIRNMatchHud.h"
#include "QIRNPuppet.h"
#include "QIRNRules.h"
#include "QIRNSoldier.h"

namespace
{
	// Nameplates: heights over the puppet's location in centimetres, distances in metres.
	constexpr double HeadHeight = 215.0;
	// Enemies are tested at this height, both for the aim cone and for the clear line; the name
	// itself is anchored at HeadHeight.
	constexpr double AimHeight = 160.0;
	// Ally names fade over the last 10 m: full at 35 m, half at 40 m, gone at 45 m.
	constexpr double AllyRange = 45.0;
	constexpr double EnemyRange = 60.0;
	// Cosine of about 3.1 degrees, the half angle of the cone around the view direction in which
	// an enemy counts as aimed at.
	constexpr double AimedDot = 0.9985;

	// World markers: heights in centimetres, screen margins in pixels.
	constexpr double FlagMarkerHeight = 220.0;
	constexpr double TargetMarkerHeight = 180.0;
	constexpr float SideMargin = 40.0f;
	constexpr float TopMargin = 110.0f;
	constexpr float BottomMargin = 60.0f;
	constexpr float BehindLift = 40.0f;
	const FLinearColor DistanceColour(0.95f, 0.96f, 0.97f, 0.8f);

	// A marker gathered before drawing, so flags and the mission target share one placement path.
	// Point already includes the height above the ground.
	struct FWorldMarker
	{
		FVector Point;
		// 0 unowned, 1 own team, 2 the other team, 3 the mission target.
		int32 Kind = 0;
		FString Label;
	};
}

// Projects a world point to viewport pixels, then divides by the geometry scale to get the
// widget's local units: pixel 1500 at scale 1.5 becomes 1000. Returns false and leaves OutPoint
// untouched without an owning player or when the projection fails, as it does for points behind
// the camera.
bool UQIRNMatchHud::ToWidget(const FVector& Point, const FQIRNHudPainter& Painter, FVector2D& OutPoint) const
{
	APlayerController* Player = GetOwningPlayer();
	FVector2D Screen;
	if (!Player || !UGameplayStatics::ProjectWorldToScreen(Player, Point, Screen, true))
	{
		return false;
	}
	OutPoint = Screen / FMath::Max(Painter.Geometry.Scale, 0.01f);
	return true;
}

// Allies are named by distance alone, even through walls; enemies must also be near the view
// direction and in clear sight.
void UQIRNMatchHud::PaintNameplates(const FQIRNHudPainter& Painter, const FPaintFrame& Frame) const
{
	const float S = Painter.Scale;
	const UQIRNMatch& Bound = Frame.Match;
	const FVector Camera = Frame.Soldier.EyeLocation;
	const FSlateFontInfo TagFont = BoldFont(11.0f, 40);
	const FSlateFontInfo NameFont = BoldFont(19.0f, 40);
	for (const auto& Pair : Bound.Players)
	{
		const FQIRNRemotePlayer& Player = Pair.Value;
		const AQIRNPuppet* Puppet = Player.Puppet.Get();
		if (Player.bIsMe || !Puppet || !Player.bAlive || Puppet->IsHidden())
		{
			continue;
		}
		const bool bAlly = Bound.IsAlly(Player);
		const FVector Head = Puppet->GetActorLocation() + FVector(0.0, 0.0, HeadHeight);
		const double Distance = FVector::Dist(Camera, Head) / 100.0;
		float Alpha = 1.0f;
		if (bAlly)
		{
			// Written as a negated test so that a NaN distance is skipped too.
			if (!(Distance < AllyRange))
			{
				continue;
			}
			Alpha = static_cast<float>(FMath::Clamp((AllyRange - Distance) * 0.1, 0.0, 1.0));
		}
		else
		{
			const FVector Aim = Puppet->GetActorLocation() + FVector(0.0, 0.0, AimHeight);
			// The line test comes last, so it runs just for enemies already in range and inside
			// the cone. A zero-length direction normalises to zero, fails the dot test and shows
			// no name.
			if (!(Distance < EnemyRange) || FVector::DotProduct((Aim - Camera).GetSafeNormal(), Frame.ViewDirection) <= AimedDot ||
				!Frame.Soldier.Arsenal.HasClearLine(Camera, Aim))
			{
				continue;
			}
		}
		FVector2D At;
		if (!ToWidget(Head, Painter, At))
		{
			continue;
		}
		const FString Tag = Player.bBot ? TEXT("BOT") : (Player.Platform == TEXT("app") ? TEXT("APP") : TEXT("WEB"));
		Painter.TextCentred(FString::Printf(TEXT("%d \u00B7 %s"), Player.Rank, *Tag), At.X, At.Y - 34.0f * S, TagFont,
			QIRNHudColors::HudWhite.CopyWithNewOpacity(0.75f * Alpha), true);
		Painter.TextCentred(Player.Name.ToUpper(), At.X, At.Y - 22.0f * S, NameFont,
			(bAlly ? QIRNHudColors::HudAlly : QIRNHudColors::HudEnemy).CopyWithNewOpacity(Alpha), true);
	}
}

void UQIRNMatchHud::PaintWorldMarkers(const FQIRNHudPainter& Painter, const FPaintFrame& Frame) const
{
	if (!GetOwningPlayer())
	{
		return;
	}
	const float S = Painter.Scale;
	const UQIRNMatch& Bound = Frame.Match;
	// Clamping makes a negative MyTeam count as team 0, so flag ownership can still be split into
	// own and other.
	const int32 Mine = FMath::Clamp(Bound.MyTeam, 0, 1);
	TArray<FWorldMarker> Markers;
	for (const FQIRNFlagPoint& Flag : Bound.Flags)
	{
		Markers.Add({Flag.Position + FVector(0.0, 0.0, FlagMarkerHeight), Flag.Owner < 0 ? 0 : (Flag.Owner == Mine ? 1 : 2), Flag.Key});
	}
	const TArray<TSharedPtr<FJsonValue>>* Target = QIRNJson::GetArray(Bound.Mission, TEXT("pos"));
	// A position needs three elements; a missing or shorter array simply gives no target marker.
	if (Target && Target->Num() > 2)
	{
		Markers.Add({QIRNRules::VectorFromJson(*Target, 0) + FVector(0.0, 0.0, TargetMarkerHeight), 3, FString()});
	}

	const FVector Camera = Frame.Soldier.EyeLocation;
	const FVector& View = Frame.ViewDirection;
	const FSlateFontInfo LabelFont = BoldFont(17.0f, 40);
	const FSlateFontInfo DistanceFont = BoldFont(13.0f, 40);
	for (const FWorldMarker& Marker : Markers)
	{
		const FVector Offset = Marker.Point - Camera;
		const double Ahead = FVector::DotProduct(Offset, View);
		const bool bBehind = Ahead < 0.0;
		FVector2D At;
		// A point behind the camera cannot be projected, so it is first reflected through the
		// camera plane. With Ahead at -500, adding 1000 along View puts it 500 in front with the
		// same sideways offset.
		if (!ToWidget(bBehind ? Marker.Point - 2.0 * Ahead * View : Marker.Point, Painter, At))
		{
			continue;
		}
		if (bBehind)
		{
			At = FVector2D(Frame.Width - At.X, Frame.Height - BehindLift);
		}
		// Pins markers outside the view to the margins: at width 1920, X of -300 becomes 40 and
		// 2500 becomes 1880.
		At.X = FMath::Clamp(At.X, static_cast<double>(SideMargin), static_cast<double>(Frame.Width - SideMargin));
		At.Y = FMath::Clamp(At.Y, static_cast<double>(TopMargin), static_cast<double>(Frame.Height - BottomMargin));
		const FLinearColor Colour = Marker.Kind == 1 ? QIRNHudColors::HudAlly
									: Marker.Kind == 2 ? QIRNHudColors::HudEnemy
									: Marker.Kind == 3 ? QIRNHudColors::HudGold
													   : QIRNHudColors::HudGrey;
		// The target is a square turned 45 degrees about its centre; flags are circles with their
		// key inside.
		if (Marker.Kind == 3)
		{
			const float Side = 22.0f * S;
			FSlateBrush Diamond;
			Diamond.DrawAs = ESlateBrushDrawType::RoundedBox;
			Diamond.OutlineSettings = FSlateBrushOutlineSettings(FVector4(4.0 * S, 4.0 * S, 4.0 * S, 4.0 * S), QIRNHudColors::HudGold, 3.0f * S);
			FSlateDrawElement::MakeRotatedBox(Painter.Elements, Painter.Layer + 1,
				Painter.Geometry.ToPaintGeometry(FVector2D(Side, Side), FSlateLayoutTransform(At - FVector2D(Side, Side) * 0.5)), &Diamond,
				ESlateDrawEffect::None, UE_PI * 0.25f, TOptional<FVector2D>(), ERotationSpace::RelativeToElement,
				QIRNHudColors::HudPanel.CopyWithNewOpacity(0.5f));
		}
		else
		{
			Painter.RoundedBox(At - FVector2D(15.0f, 15.0f) * S, FVector2D(30.0f, 30.0f) * S, QIRNHudColors::HudPanel.CopyWithNewOpacity(0.5f), 15.0f * S,
				3.0f * S, Colour);
			const FVector2D LabelSize = Painter.Measure(Marker.Label, LabelFont);
			Painter.Text(Marker.Label, At - LabelSize * 0.5, LabelFont, Colour, false);
		}
		// The distance comes from the real offset, not the reflected point, and includes the
		// marker's height. The cap keeps the number within int32.
		Painter.TextCentred(FString::Printf(TEXT("%dm"), FMath::RoundToInt(FMath::Min(Offset.Size() / 100.0, 2.0e9))), At.X, At.Y + 17.0f * S,
			DistanceFont, DistanceColour, true);
	}
}
