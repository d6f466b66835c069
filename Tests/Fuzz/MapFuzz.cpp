// A map file as any bytes, opened as the first map of a headless game that then runs a frame.
#include "Misc/AssertionMacros.h"
#include "WorldHarness.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
	FString Map;
	FFileHelper::BufferToString(Map, Data, static_cast<int32>(Size));
	FWorldHarness Harness({{TEXT("L_Fuzz"), Map}}, TEXT("L_Fuzz"));
	if (Harness.IsOpen())
	{
		check(Harness.World() != nullptr);
		Harness.Tick(2);
	}
	return 0;
}
