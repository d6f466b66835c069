/*
 * Constructs sound waves with looping switched off by default.
 */
#include "Sound/SoundWave.h"

USoundWave::USoundWave(const FObjectInitializer& ObjectInitializer)
	: Super(ObjectInitializer)
	, bLooping(false)
{
}
