// The match HUD's heading-up minimap at the top left and the compass strip at the top centre.
#include "Engine/Texture2D.h"
#include "QIRNHudPainter.h"
#include "QIRNJson.h"
#include "QIRNMatch.h"
#include "QIRNMatchHud.h"
#include "QIRNRules.h"
#include "QIRNSoldier.h"

#include <cmath>

namespace
{
	// The minimap square, design units, showing 70 m across.
	constexpr float MapSide = 232.0f;
	constexpr float MapLeft = 26.0f;
	constexpr float MapTop = 24.0f;
	constexpr float MapMetres = 70.0f;
	// Keeps clamped marks, which are centred on their point, from being cut in half by the map's
	// edge.
	constexpr float MapEdgeInset = 10.0f;
	// Pixels beyond the square in which drones and players still show.
	constexpr float MapMargin = 6.0f;
	constexpr float ScanLineStep = 4.0f;
	// Metres added to the feet when choosing the floor.
	constexpr float FloorLift = 0.3f;

	// The compass: 2.9 units a degree, 105 degrees either side, a tick every 15.
	constexpr float CompassScale = 2.9f;
	// A multiple of CompassStep, so the loop visits seven ticks either side of the middle one.
	constexpr int32 CompassReach = 105;
	constexpr int32 CompassStep = 15;

	// Degrees to the compass's labels, made once.
	const TMap<int32, FString>& CompassLabels()
	{
		// Keys must lie in 0 to 345 in steps of 15, as the ticks do; north is 0, not 360.
		static const TMap<int32, FString> Labels = {{0, TEXT("N")}, {45, TEXT("NE")}, {90, TEXT("E")}, {135, TEXT("SE")}, {180, TEXT("S")},
			{225, TEXT("SW")}, {270, TEXT("W")}, {315, TEXT("NW")}};
		return Labels;
	}

	// A negative Owner means unowned. Mine must already be clamped to 0 or 1 by the caller.
	FLinearColor OwnerColour(int32 Owner, int32 Mine)
	{
		return Owner < 0 ? QIRNHudColors::HudGrey : (Owner == Mine ? QIRNHudColors::HudAlly : QIRNHudColors::HudEnemy);
	}
}

// Rotates the offset from the feet so that the view direction points up; Yaw is in radians and
// height is ignored. At scale 1 the centre is (142, 140) and a metre is about 3.31 units, so with
// Yaw 0 a point 10 m along +X lands near (142, 107) and one 10 m along +Y near (175, 140). The
// result may lie outside the square.
FVector2D UQIRNMatchHud::ProjectToMinimap(const FVector& Point, const FVector& Foot, float Yaw, float Scale)
{
	const float Side = MapSide * Scale;
	const FVector2D Centre(MapLeft * Scale + Side * 0.5f, MapTop * Scale + Side * 0.5f);
	const double PerMetre = Side / MapMetres;
	const double Dx = (Point.X - Foot.X) / 100.0;
	const double Dy = (Point.Y - Foot.Y) / 100.0;
	return FVector2D(Centre.X + (std::cos(Yaw) * Dy - std::sin(Yaw) * Dx) * PerMetre, Centre.Y - (std::cos(Yaw) * Dx + std::sin(Yaw) * Dy) * PerMetre);
}

// Pulls an outside point along its line to the centre, so its bearing is kept. At scale 1 the
// limit is 106 units: an offset of (212, 50) is halved to (106, 25). Using the larger axis gives a
// square border, and the division happens only when Reach exceeds Half, so a point at the centre
// cannot divide by zero.
FVector2D UQIRNMatchHud::ClampToMinimap(const FVector2D& Point, float Scale)
{
	const float Side = MapSide * Scale;
	const FVector2D Centre(MapLeft * Scale + Side * 0.5f, MapTop * Scale + Side * 0.5f);
	const double Half = Side * 0.5f - MapEdgeInset * Scale;
	const FVector2D Offset = Point - Centre;
	const double Reach = FMath::Max(FMath::Abs(Offset.X), FMath::Abs(Offset.Y));
	return Reach > Half ? Centre + Offset * (Half / Reach) : Point;
}

// Draws the panel, then either the lights-out notice or the map with its marks, clipped to the
// square. The caption below is drawn in both cases.
void UQIRNMatchHud::PaintMinimap(const FQIRNHudPainter& Painter, const FPaintFrame& Frame) const
{
	const float S = Painter.Scale;
	const UQIRNMatch& Bound = Frame.Match;
	TArray<FQIRNMinimapMarker> Allies;
	TArray<FQIRNMinimapMarker> Enemies;
	bool bLightsOut = false;
	bool bSweep = false;
	Bound.GetMinimapMarkers(Allies, Enemies, bLightsOut, bSweep);

	const float Side = MapSide * S;
	const FVector2D Corner(MapLeft * S, MapTop * S);
	const FVector2D Centre = Corner + FVector2D(Side, Side) * 0.5;
	const FVector Foot = Frame.Soldier.GetFootLocation();
	// The view rotation is in degrees, while the projection and the icon angles use radians.
	const float Yaw = FMath::DegreesToRadians(Frame.ViewRotation.Yaw);
	const auto Project = [&](const FVector& Point) { return ProjectToMinimap(Point, Foot, Yaw, S); };
	// The small margin admits marks centred just outside the square, whose visible part then
	// slides in smoothly; the clip cuts off the rest.
	const auto Inside = [&](const FVector2D& Point)
	{
		return Point.X > Corner.X - MapMargin && Point.X < Corner.X + Side + MapMargin && Point.Y > Corner.Y - MapMargin && Point.Y < Corner.Y + Side + MapMargin;
	};

	Painter.RoundedBox(Corner, FVector2D(Side, Side), QIRNHudColors::HudPanel.CopyWithNewOpacity(0.6f), 6.0f * S, 1.0f,
		QIRNHudColors::HudWhite.CopyWithNewOpacity(0.12f));
	const FGeometry& Geometry = Painter.Geometry;
	// Clipping zones are in absolute space, hence the conversions. This push must be matched by
	// the PopClip below on both branches, or later drawing would be clipped to the map as well.
	Painter.Elements.PushClip(FSlateClippingZone(Geometry.LocalToAbsolute(Corner), Geometry.LocalToAbsolute(Corner + FVector2D(Side, 0.0)),
		Geometry.LocalToAbsolute(Corner + FVector2D(0.0, Side)), Geometry.LocalToAbsolute(Corner + FVector2D(Side, Side))));
	if (bLightsOut)
	{
		// Lines are 2 units thick and 4 apart, so at scale 1 there are 58 of them, the last
		// starting at 228 of 232.
		for (int32 Line = 0; Line * ScanLineStep * S < Side; ++Line)
		{
			Painter.FillRect(Corner + FVector2D(0.0, Line * ScanLineStep * S), FVector2D(Side, 2.0f * S), QIRNHudColors::HudWhite.CopyWithNewOpacity(0.05f));
		}
		const FSlateFontInfo Font = BoldFont(15.0f, 140);
		Painter.TextCentred(TEXT("LIGHTS OUT"), Centre.X, Centre.Y - 20.0f * S, Font, QIRNHudColors::HudEnemy, true);
		Painter.TextCentred(TEXT("MINIMAP DOWN"), Centre.X, Centre.Y + 2.0f * S, Font, QIRNHudColors::HudEnemy, true);
	}
	else
	{
		// The floor the feet are on.
		const float Height = static_cast<float>(Foot.Z / 100.0) + FloorLift;
		const float PerMetre = Side / MapMetres;
		// Draws the first layer whose range holds the lifted foot height and whose texture is
		// present, then stops. Feet at 2.9 m count as 3.2, which selects a floor starting at 3.0.
		// The upper bound is exclusive, so touching floors do not overlap. MapLayerInfo and
		// MapLayers must use the same indices.
		for (int32 Index = 0; Index < MapLayerInfo.Num(); ++Index)
		{
			const FQIRNMapLayer& Layer = MapLayerInfo[Index];
			if (!(Layer.Y0 <= Height && Height < Layer.Y1) || !MapLayers.IsValidIndex(Index) || !MapLayers[Index])
			{
				continue;
			}
			FSlateBrush Floor;
			Floor.SetResourceObject(MapLayers[Index]);
			Floor.DrawAs = ESlateBrushDrawType::Image;
			const FVector2D TopLeft = Project(FVector(Layer.MinX * 100.0, Layer.MinY * 100.0, 0.0));
			const FVector2D Size((Layer.MaxX - Layer.MinX) * PerMetre, (Layer.MaxY - Layer.MinY) * PerMetre);
			// The image is placed by its top-left corner at the projected minimum corner and
			// turned about that same corner, so the pivot must stay (0, 0). With Yaw 0 the quarter
			// turn makes the image's horizontal axis run up the map along +X and its vertical axis
			// run right along +Y, matching ProjectToMinimap.
			FSlateDrawElement::MakeRotatedBox(Painter.Elements, Painter.Layer, Geometry.ToPaintGeometry(Size, FSlateLayoutTransform(TopLeft)), &Floor,
				ESlateDrawEffect::None, -UE_PI * 0.5f - Yaw, FVector2D(0.0, 0.0), ERotationSpace::RelativeToElement,
				QIRNHudColors::HudWhite.CopyWithNewOpacity(0.95f));
			break;
		}

		const int32 Mine = FMath::Clamp(Bound.MyTeam, 0, 1);
		const FSlateFontInfo KeyFont = BoldFont(11.0f, 40);
		for (const FQIRNFlagPoint& Flag : Bound.Flags)
		{
			// Flags and the mission target are held at the edge when far away; drones and players
			// out of the square are dropped instead.
			const FVector2D At = ClampToMinimap(Project(Flag.Position), S);
			const FLinearColor Colour = OwnerColour(Flag.Owner, Mine);
			Painter.RoundedBox(At - FVector2D(9.0f, 9.0f) * S, FVector2D(18.0f, 18.0f) * S, QIRNHudColors::HudPanel.CopyWithNewOpacity(0.75f), 9.0f * S,
				2.0f * S, Colour);
			const FVector2D KeySize = Painter.Measure(Flag.Key, KeyFont);
			Painter.Text(Flag.Key, At - KeySize * 0.5, KeyFont, Colour, false);
		}
		const TArray<TSharedPtr<FJsonValue>>* Target = QIRNJson::GetArray(Bound.Mission, TEXT("pos"));
		if (Target && Target->Num() > 2)
		{
			const FVector2D At = ClampToMinimap(Project(QIRNRules::VectorFromJson(*Target, 0)), S);
			const float Mark = 10.0f * S;
			FSlateDrawElement::MakeRotatedBox(Painter.Elements, Painter.Layer + 1,
				Geometry.ToPaintGeometry(FVector2D(Mark, Mark), FSlateLayoutTransform(At - FVector2D(Mark, Mark) * 0.5)), &BoxBrush, ESlateDrawEffect::None,
				UE_PI * 0.25f, TOptional<FVector2D>(), ERotationSpace::RelativeToElement, QIRNHudColors::HudGold);
		}
		for (const auto& Pair : Bound.Entities)
		{
			const FVector2D At = Project(Pair.Value.Position);
			if (Inside(At))
			{
				Painter.FillRect(At - FVector2D(4.0f, 4.0f) * S, FVector2D(8.0f, 8.0f) * S, Pair.Value.bFriendly ? QIRNHudColors::HudAlly : QIRNHudColors::HudEnemy);
			}
		}
		for (const FQIRNMinimapMarker& Ally : Allies)
		{
			const FVector2D At = Project(Ally.Position);
			if (Inside(At))
			{
				// Subtracting the viewer's yaw makes an ally facing the same way point up. Both
				// angles must be in radians.
				Painter.Icon(TEXT("arrow"), At, 13.0f * S, QIRNHudColors::HudAlly, Ally.Yaw - Yaw);
			}
		}
		for (const FQIRNMinimapMarker& Enemy : Enemies)
		{
			const FVector2D At = Project(Enemy.Position);
			if (Inside(At))
			{
				Painter.RoundedBox(At - FVector2D(4.5f, 4.5f) * S, FVector2D(9.0f, 9.0f) * S, QIRNHudColors::HudEnemy, 4.5f * S, 0.0f, FLinearColor::Transparent);
			}
		}
		// The viewer's arrow needs no rotation because the map turns beneath it.
		Painter.Icon(TEXT("arrow"), Centre, 16.0f * S, QIRNHudColors::HudWhite, 0.0f);
	}
	// The caption lies below the square, so the clip must end before it is drawn.
	Painter.Elements.PopClip();

	const FSlateFontInfo UnderFont = BoldFont(14.0f, 120);
	const float Under = Corner.Y + Side + 5.0f * S;
	Painter.Text(Bound.Map.IsEmpty() ? QIRNRules::GetModeName(Bound.Mode) : QIRNRules::GetMapName(Bound.Map), FVector2D(Corner.X, Under), UnderFont,
		QIRNHudColors::HudText.CopyWithNewOpacity(0.62f), true);
	if (bSweep)
	{
		Painter.TextRight(TEXT("CAMERA SWEEP"), Corner.X + Side, Under, UnderFont, QIRNHudColors::HudGold, true);
	}
}

void UQIRNMatchHud::PaintCompass(const FQIRNHudPainter& Painter, const FPaintFrame& Frame) const
{
	const float S = Painter.Scale;
	const FVector& View = Frame.ViewDirection;
	// North is -Y and east is +X: a view along +X gives 90. Adding 360 before the remainder brings
	// negative angles into 0 to 360. Looking straight up or down has no heading and counts as 0.
	const double Heading = std::fmod(FMath::RadiansToDegrees((View.X == 0.0 && View.Y == 0.0) ? 0.0 : std::atan2(View.X, -View.Y)) + 360.0, 360.0);
	const FSlateFontInfo LabelFont = BoldFont(18.0f, 40);
	const FSlateFontInfo NumberFont = BoldFont(15.0f, 40);
	for (int32 Off = -CompassReach; Off <= CompassReach; Off += CompassStep)
	{
		// Snaps to the nearest multiple of 15 and wraps it into 0 to 359. Heading 10 with Off -105
		// gives -95, which snaps to -90 and becomes 270. The added 360 is needed because the
		// remainder keeps the sign.
		const int32 Tick = ((FMath::RoundToInt((Heading + Off) / CompassStep) * CompassStep) % 360 + 360) % 360;
		// The signed shortest turn from heading to tick: for heading 350 and tick 15 it is 25, not
		// -335.
		const double Offset = std::fmod(Tick - Heading + 540.0, 360.0) - 180.0;
		const float Shift = static_cast<float>(Offset) * CompassScale * S;
		// Snapping can push the outermost tick past the reach: heading 8 plus 105 snaps to 120,
		// which is 112 degrees away.
		if (FMath::Abs(Shift) > CompassScale * S * CompassReach)
		{
			continue;
		}
		const float X = Frame.Width * 0.5f + Shift;
		// Full strength within about 57 degrees of the centre, then a linear fade that reaches
		// zero at 260 units, about 90 degrees.
		const float Alpha = FMath::Clamp((260.0f * S - FMath::Abs(Shift)) * 5.5555553f / (520.0f * S), 0.0f, 1.0f);
		if (const FString* Label = CompassLabels().Find(Tick))
		{
			Painter.TextCentred(*Label, X, 21.0f * S, LabelFont, QIRNHudColors::HudText.CopyWithNewOpacity(Alpha), true);
		}
		else
		{
			Painter.TextCentred(FString::FromInt(Tick), X, 24.0f * S, NumberFont, QIRNHudColors::HudText.CopyWithNewOpacity(Alpha * 0.35f), true);
		}
	}
	Painter.FillRect(FVector2D(Frame.Width * 0.5f - 1.0f, 40.0f * S), FVector2D(2.0f, 8.0f * S), QIRNHudColors::HudText);
}
