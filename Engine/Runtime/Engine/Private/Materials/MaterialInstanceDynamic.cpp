/*
 * Creates material instances at run time and reads back their scalar and vector parameters. The
 * getters look only in the instance's own maps and never ask the parent.
 */
#include "Materials/MaterialInstanceDynamic.h"

#include "UObject/Package.h"

UMaterialInstanceDynamic::UMaterialInstanceDynamic(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer) {}

UMaterialInstanceDynamic* UMaterialInstanceDynamic::Create(UMaterialInterface* ParentMaterial, UObject* InOuter)
{
	// An instance needs a parent, so callers must handle a null result.
	if (!ParentMaterial)
	{
		return nullptr;
	}
	// Without an outer, the instance goes into the transient package.
	UMaterialInstanceDynamic* Instance = NewObject<UMaterialInstanceDynamic>(InOuter ? InOuter : GetTransientPackage(), StaticClass());
	Instance->Parent = ParentMaterial;
	return Instance;
}

float UMaterialInstanceDynamic::K2_GetScalarParameterValue(FName ParameterName) const
{
	const float* Value = ScalarParameters.Find(ParameterName);
	return Value ? *Value : 0.0f;
}

FLinearColor UMaterialInstanceDynamic::K2_GetVectorParameterValue(FName ParameterName) const
{
	const FLinearColor* Value = VectorParameters.Find(ParameterName);
	return Value ? *Value : FLinearColor(0, 0, 0, 0);
}
