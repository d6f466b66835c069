/*
 * Keeps one process-wide set of quality levels that is stored and returned by value. Nothing here
 * applies it to rendering.
 */
#include "Scalability.h"

namespace Scalability
{
	namespace
	{
		// Built on first use and shared by the setter and the getter below.
		FQualityLevels& Applied()
		{
			static FQualityLevels Levels;
			return Levels;
		}
	}

	void FQualityLevels::SetFromSingleQualityLevel(int32 Value)
	{
		// Values outside 0 to 3 are clamped: 5 sets each group to 3.
		const int32 Level = FMath::Clamp(Value, 0, 3);
		for (int32* Group : {&ViewDistanceQuality, &AntiAliasingQuality, &ShadowQuality, &GlobalIlluminationQuality, &ReflectionQuality,
							 &PostProcessQuality, &TextureQuality, &EffectsQuality, &FoliageQuality, &ShadingQuality})
		{
			*Group = Level;
		}
	}

	int32 FQualityLevels::GetSingleQualityLevel() const
	{
		const int32 Level = ViewDistanceQuality;
		for (int32 Group : {AntiAliasingQuality, ShadowQuality, GlobalIlluminationQuality, ReflectionQuality, PostProcessQuality, TextureQuality,
							EffectsQuality, FoliageQuality, ShadingQuality})
		{
			if (Group != Level)
			{
				// Groups that differ have no single level, so -1 means mixed.
				return -1;
			}
		}
		return Level;
	}

	void SetQualityLevels(const FQualityLevels& QualityLevels)
	{
		Applied() = QualityLevels;
	}

	FQualityLevels GetQualityLevels()
	{
		return Applied();
	}
}
