#pragma once

#include "CoreMinimal.h"

// The engine's scalability groups: each a level from 0 (low) to 3 (epic), and the render
// resolution in percent.
namespace Scalability
{
	struct FQualityLevels
	{
		float ResolutionQuality = 100.0f;
		int32 ViewDistanceQuality = 3;
		int32 AntiAliasingQuality = 3;
		int32 ShadowQuality = 3;
		int32 GlobalIlluminationQuality = 3;
		int32 ReflectionQuality = 3;
		int32 PostProcessQuality = 3;
		int32 TextureQuality = 3;
		int32 EffectsQuality = 3;
		int32 FoliageQuality = 3;
		int32 ShadingQuality = 3;

		// Every group at the level (0..3); the resolution stays.
		void SetFromSingleQualityLevel(int32 Value);
		// The level of every group when they all agree, else -1.
		int32 GetSingleQualityLevel() const;

		bool operator==(const FQualityLevels& Other) const = default;
	};

	// The levels in effect.
	void SetQualityLevels(const FQualityLevels& QualityLevels);
	FQualityLevels GetQualityLevels();
}
