#pragma once

#include "CoreMinimal.h"
#include "Components/PointLightComponent.h"
#include "SpotLightComponent.generated.h"

// A point light limited to a cone along the component's forward axis: full inside the inner
// cone, fading out to the outer cone (half-angles in degrees).
UCLASS()
class USpotLightComponent : public UPointLightComponent
{
	GENERATED_BODY()

public:
	USpotLightComponent(const FObjectInitializer& ObjectInitializer = FObjectInitializer::Get());

	UPROPERTY()
	float InnerConeAngle = 0.0f;
	UPROPERTY()
	float OuterConeAngle = 44.0f;

	void SetInnerConeAngle(float NewInnerConeAngle) { InnerConeAngle = NewInnerConeAngle; }
	void SetOuterConeAngle(float NewOuterConeAngle) { OuterConeAngle = NewOuterConeAngle; }
};
