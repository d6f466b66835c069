#pragma once

#include "CoreMinimal.h"
#include "Styling/SlateColor.h"

class UObject;

namespace ESlateBrushDrawType
{
	enum Type : uint8
	{
		NoDrawType,
		Box,
		Border,
		Image,
		RoundedBox,
	};
}

enum class ESlateBrushRoundingType : uint8
{
	FixedRadius,
	HalfHeightRadius,
};

// The outline and corners of a rounded box: radii top-left, top-right, bottom-right, bottom-left.
struct FSlateBrushOutlineSettings
{
	FSlateBrushOutlineSettings() = default;
	FSlateBrushOutlineSettings(const FVector4& InCornerRadii, const FSlateColor& InColor, float InWidth)
		: CornerRadii(InCornerRadii), Color(InColor), Width(InWidth) {}

	FVector4 CornerRadii;
	FSlateColor Color = FLinearColor::Transparent;
	float Width = 0.0f;
	ESlateBrushRoundingType RoundingType = ESlateBrushRoundingType::FixedRadius;
};

// How to fill an element: plain (no resource) or a texture, optionally a region of it, tinted.
struct FSlateBrush
{
	FSlateBrush() = default;
	virtual ~FSlateBrush() = default;

	UObject* GetResourceObject() const { return ResourceObject; }
	void SetResourceObject(UObject* InResourceObject) { ResourceObject = InResourceObject; }
	// Texture coordinates of the region drawn; an invalid box means the whole texture.
	const FBox2f& GetUVRegion() const { return UVRegion; }
	void SetUVRegion(const FBox2f& InUVRegion) { UVRegion = InUVRegion; }

	FVector2D ImageSize = FVector2D(32.0, 32.0);
	ESlateBrushDrawType::Type DrawAs = ESlateBrushDrawType::Image;
	FSlateColor TintColor = FLinearColor::White;
	FSlateBrushOutlineSettings OutlineSettings;

private:
	UObject* ResourceObject = nullptr;
	FBox2f UVRegion;
};
