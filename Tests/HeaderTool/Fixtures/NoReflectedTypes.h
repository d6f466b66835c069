#pragma once
// A plain header: UCLASS() in a comment declares nothing.
#include <cstdint>

class FPlainCounter
{
public:
	int32_t Count = 0;
};
