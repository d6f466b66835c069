#pragma once

#include "CoreTypes.h"

class UObject;
class UFunction;
class FProperty;

// A call of a reflected function: the object, the function and its parameter record. Thunks
// read the parameters in declaration order with the P_GET macros.
struct FFrame
{
	FFrame(UObject* InObject, UFunction* InNode, void* InLocals);

	// Copies the next parameter into Result, which holds a value of the parameter's type.
	void StepCompiledIn(void* Result);
	// The next parameter, in place (for out parameters).
	template<typename T>
	T& StepCompiledInRef()
	{
		return *static_cast<T*>(StepCompiledInRefAddress());
	}
	void* StepCompiledInRefAddress();
	void Finish() {}

	UFunction* Node;
	UObject* Object;
	uint8* Locals;
	FProperty* PropertyChainForCompiledIn;
	FProperty* MostRecentProperty = nullptr;
	uint8* MostRecentPropertyAddress = nullptr;
};
