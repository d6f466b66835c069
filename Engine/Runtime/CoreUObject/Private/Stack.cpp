/*
 * Hands a native function its parameters one at a time. Each step moves along the function's
 * ChildProperties chain and finds the value in Locals, so steps must follow the chain's order.
 */
#include "UObject/Stack.h"

#include "UObject/Class.h"
#include "UObject/UnrealType.h"

FFrame::FFrame(UObject* InObject, UFunction* InNode, void* InLocals)
	: Node(InNode), Object(InObject), Locals(static_cast<uint8*>(InLocals)),
	  PropertyChainForCompiledIn(InNode ? static_cast<FProperty*>(InNode->ChildProperties) : nullptr)
{
}

void FFrame::StepCompiledIn(void* Result)
{
	FProperty* Property = PropertyChainForCompiledIn;
	// Past the last property, Result is left untouched.
	if (!Property)
	{
		return;
	}
	PropertyChainForCompiledIn = static_cast<FProperty*>(Property->Next);
	MostRecentProperty = Property;
	MostRecentPropertyAddress = Property->ContainerPtrToValuePtr<uint8>(Locals);
	Property->CopyCompleteValue(Result, MostRecentPropertyAddress);
}

// Returns the address inside Locals, not a copy, so writes through it change the record itself.
void* FFrame::StepCompiledInRefAddress()
{
	FProperty* Property = PropertyChainForCompiledIn;
	check(Property != nullptr);
	PropertyChainForCompiledIn = static_cast<FProperty*>(Property->Next);
	MostRecentProperty = Property;
	MostRecentPropertyAddress = Property->ContainerPtrToValuePtr<uint8>(Locals);
	return MostRecentPropertyAddress;
}
