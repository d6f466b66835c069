#pragma once

#include "CoreMinimal.h"
#include "Fonts/SlateFontInfo.h"
#include "Misc/EnumClassFlags.h"
#include "Rendering/PaintGeometry.h"
#include "Styling/SlateBrush.h"

enum class ESlateDrawEffect : uint8
{
	None = 0,
	NoPixelSnapping = 1 << 0,
	DisabledEffect = 1 << 1,
};
ENUM_CLASS_FLAGS(ESlateDrawEffect)

// What a rotation point is relative to.
enum class ERotationSpace : uint8
{
	RelativeToElement,
	RelativeToWorld,
};

// A clipping quad in window pixels: top-left, top-right, bottom-left, bottom-right.
struct FSlateClippingZone
{
	FSlateClippingZone() = default;
	FSlateClippingZone(const FVector2D& InTopLeft, const FVector2D& InTopRight, const FVector2D& InBottomLeft, const FVector2D& InBottomRight)
		: TopLeft(InTopLeft), TopRight(InTopRight), BottomLeft(InBottomLeft), BottomRight(InBottomRight) {}

	FVector2D TopLeft;
	FVector2D TopRight;
	FVector2D BottomLeft;
	FVector2D BottomRight;
};

class FSlateWindowElementList;

// One recorded draw element. Positions, sizes and points are window pixels.
class FSlateDrawElement
{
public:
	enum class EElementType : uint8
	{
		Box,
		RotatedBox,
		Text,
		Lines,
	};

	static void MakeBox(FSlateWindowElementList& ElementList, int32 InLayer, const FPaintGeometry& PaintGeometry, const FSlateBrush* InBrush,
		ESlateDrawEffect InDrawEffects = ESlateDrawEffect::None, const FLinearColor& InTint = FLinearColor::White);
	// Turned by AngleRadians (clockwise on screen) about RotationPoint, in element units from its
	// top-left corner (unset: its centre).
	static void MakeRotatedBox(FSlateWindowElementList& ElementList, int32 InLayer, const FPaintGeometry& PaintGeometry, const FSlateBrush* InBrush,
		ESlateDrawEffect InDrawEffects = ESlateDrawEffect::None, float AngleRadians = 0.0f, TOptional<FVector2D> RotationPoint = TOptional<FVector2D>(),
		ERotationSpace RotationSpace = ERotationSpace::RelativeToElement, const FLinearColor& InTint = FLinearColor::White);
	static void MakeText(FSlateWindowElementList& ElementList, int32 InLayer, const FPaintGeometry& PaintGeometry, const FString& InText,
		const FSlateFontInfo& InFontInfo, ESlateDrawEffect InDrawEffects = ESlateDrawEffect::None, const FLinearColor& InTint = FLinearColor::White);
	// A polyline through Points (element units from the paint geometry's top-left corner).
	static void MakeLines(FSlateWindowElementList& ElementList, int32 InLayer, const FPaintGeometry& PaintGeometry, const TArray<FVector2D>& Points,
		ESlateDrawEffect InDrawEffects = ESlateDrawEffect::None, const FLinearColor& InTint = FLinearColor::White, bool bAntialias = true,
		float Thickness = 1.0f);

	EElementType ElementType = EElementType::Box;
	int32 Layer = 0;
	FVector2D Position;
	FVector2D Size;
	float Scale = 1.0f;
	FSlateBrush Brush;
	FLinearColor Tint = FLinearColor::White;
	float Angle = 0.0f;
	// The turning point in window pixels.
	FVector2D RotationPoint;
	FString Text;
	FSlateFontInfo Font;
	TArray<FVector2D> Points;
	float Thickness = 1.0f;
	bool bAntialias = true;
	// The clipping zones in force when the element was made, outermost first.
	TArray<FSlateClippingZone> Clips;
};

// The draw list of one window's paint: every element in the order it was made, with the
// clipping zones in force for each.
class FSlateWindowElementList
{
public:
	void PushClip(const FSlateClippingZone& InClipZone) { ClipStack.Add(InClipZone); }
	void PopClip()
	{
		if (ClipStack.Num() > 0)
		{
			ClipStack.Pop();
		}
	}

	const TArray<FSlateDrawElement>& GetDrawElements() const { return Elements; }
	void ResetElementList()
	{
		Elements.Empty();
		ClipStack.Empty();
	}

	FSlateDrawElement& AddUninitialized()
	{
		FSlateDrawElement& Element = Elements.Emplace_GetRef();
		Element.Clips = ClipStack;
		return Element;
	}

private:
	TArray<FSlateDrawElement> Elements;
	TArray<FSlateClippingZone> ClipStack;
};

// A brush box as a widget paints it: the brush's own tint times Tint fills it, and a rounded
// box's outline takes Tint's opacity (a faded widget fades its outline too).
inline void MakeTintedBrushBox(FSlateWindowElementList& ElementList, int32 InLayer, const FPaintGeometry& PaintGeometry, const FSlateBrush& InBrush,
	const FLinearColor& Tint)
{
	FSlateBrush Brush = InBrush;
	const FLinearColor Outline = Brush.OutlineSettings.Color.GetSpecifiedColor();
	Brush.OutlineSettings.Color = Outline.CopyWithNewOpacity(Outline.A * Tint.A);
	FSlateDrawElement::MakeBox(ElementList, InLayer, PaintGeometry, &Brush, ESlateDrawEffect::None, InBrush.TintColor.GetSpecifiedColor() * Tint);
}
