#pragma once
#include "UnterminatedComment.generated.h"

/* This comment
   never ends.
UCLASS()
class UCommented : public UObject
{
	GENERATED_BODY()
};
