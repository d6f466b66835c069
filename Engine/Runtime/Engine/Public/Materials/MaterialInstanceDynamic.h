#pragma once

#include "CoreMinimal.h"
#include "Materials/MaterialInterface.h"
#include "MaterialInstanceDynamic.generated.h"

// A material made at run time from a parent, with scalar and vector parameters set by code. The
// values set are kept, so what a renderer would draw can be read back.
UCLASS()
class UMaterialInstanceDynamic : public UMaterialInterface
{
	GENERATED_BODY()

public:
	UMaterialInstanceDynamic(const FObjectInitializer& ObjectInitializer = FObjectInitializer::Get());

	// A new instance of ParentMaterial inside InOuter (the transient package without one); null
	// without a parent.
	static UMaterialInstanceDynamic* Create(UMaterialInterface* ParentMaterial, UObject* InOuter);

	void SetScalarParameterValue(FName ParameterName, float Value) { ScalarParameters.Add(ParameterName, Value); }
	void SetVectorParameterValue(FName ParameterName, const FLinearColor& Value) { VectorParameters.Add(ParameterName, Value); }
	// The value set, else 0 (black for vectors).
	float K2_GetScalarParameterValue(FName ParameterName) const;
	FLinearColor K2_GetVectorParameterValue(FName ParameterName) const;
	bool HasScalarParameter(FName ParameterName) const { return ScalarParameters.Contains(ParameterName); }
	bool HasVectorParameter(FName ParameterName) const { return VectorParameters.Contains(ParameterName); }

	UMaterialInterface* GetParent() const { return Parent; }

private:
	UPROPERTY()
	TObjectPtr<UMaterialInterface> Parent;

	TMap<FName, float> ScalarParameters;
	TMap<FName, FLinearColor> VectorParameters;
};
