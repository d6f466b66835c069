#pragma once
#include "UnterminatedSpecifiers.generated.h"

UCLASS()
class UOpen : public UObject
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, Category = "Open"
