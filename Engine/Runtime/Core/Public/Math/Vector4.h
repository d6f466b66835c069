/*
 * Holds four doubles that start at zero and compares them exactly, so a NaN component makes a
 * vector unequal to itself.
 */
#pragma once

#include "CoreTypes.h"

// Four numbers (per-corner radii, homogeneous points).
struct FVector4
{
	double X = 0.0;
	double Y = 0.0;
	double Z = 0.0;
	double W = 0.0;

	constexpr FVector4() = default;
	constexpr FVector4(double InX, double InY, double InZ, double InW) : X(InX), Y(InY), Z(InZ), W(InW) {}

	constexpr bool operator==(const FVector4& Other) const { return X == Other.X && Y == Other.Y && Z == Other.Z && W == Other.W; }
};
