#pragma once

#include "CoreTypes.h"
#include "Math/Vector2D.h"

// An axis-aligned 2D box from Min to Max (texture coordinates, screen areas).
template <typename T>
struct TBox2
{
	FVector2D Min;
	FVector2D Max;
	bool bIsValid = false;

	constexpr TBox2() = default;
	constexpr TBox2(const FVector2D& InMin, const FVector2D& InMax) : Min(InMin), Max(InMax), bIsValid(true) {}

	FVector2D GetSize() const { return Max - Min; }
	constexpr bool operator==(const TBox2& Other) const { return Min == Other.Min && Max == Other.Max && bIsValid == Other.bIsValid; }
};

using FBox2f = TBox2<float>;
using FBox2D = TBox2<double>;
