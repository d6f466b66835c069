#include "UObject/CodeGenHelpers.h"

// The test package builds its records in an order other than their static-initialisation order.
static UECodeGen_Private::FRegisterCompiledInPackage Z_CompiledInDeferPackage_UPackage__Script_CoreUObjectTests(
	TEXT("/Script/CoreUObjectTests"), {TEXT("TestGamma"), TEXT("TestBeta"), TEXT("TestAlpha")});
