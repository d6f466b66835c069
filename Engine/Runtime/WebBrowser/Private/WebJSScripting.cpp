/*
 * Keeps a list of named objects and turns a page's textual call into a reflected function call on
 * one of them. The objects are held weakly, so a binding does not keep its object alive and a call
 * on a destroyed one is refused like a call on an unknown name. Invoke checks object, function and
 * parameters before it builds the parameter block, so a refused call has run nothing.
 */
#include "WebJSScripting.h"

#include "UObject/Class.h"
#include "UObject/Object.h"
#include "UObject/UnrealType.h"

void FWebJSScripting::BindUObject(const FString& Name, UObject* Object, bool bIsPermanent)
{
	// Null matches whatever object holds the name, so a name has at most one binding and binding
	// null just removes it.
	UnbindUObject(Name, nullptr, bIsPermanent);
	if (Object)
	{
		Bindings.Add(FBinding{Name, Object, bIsPermanent});
	}
}

void FWebJSScripting::UnbindUObject(const FString& Name, UObject* Object, bool bIsPermanent)
{
	Bindings.RemoveAll([&](const FBinding& Each)
	{
		return Each.Name == Name && (!Object || Each.Object.Get() == Object);
	});
}

void FWebJSScripting::PageChanged()
{
	Bindings.RemoveAll([](const FBinding& Each) { return !Each.bPermanent; });
}

TArray<FString> FWebJSScripting::GetBoundNames() const
{
	TArray<FString> Names;
	for (const FBinding& Each : Bindings)
	{
		Names.Add(Each.Name);
	}
	return Names;
}

bool FWebJSScripting::Invoke(const FString& Name, const FString& Function, const TArray<FString>& Arguments, FString& OutResult) const
{
	OutResult.Empty();
	const FBinding* Binding = Bindings.FindByPredicate([&](const FBinding& Each) { return Each.Name == Name; });
	UObject* Object = Binding ? Binding->Object.Get() : nullptr;
	if (!IsValid(Object) || Function.IsEmpty())
	{
		return false;
	}
	UFunction* Found = Object->GetClass()->FindFunctionByName(FName(*Function));
	if (!Found)
	{
		return false;
	}
	// Text parameters only, as many as the page passed.
	TArray<FStrProperty*> Parameters;
	FStrProperty* Return = nullptr;
	for (TFieldIterator<FProperty> It(Found); It; ++It)
	{
		FProperty* Property = *It;
		if (!Property->HasAnyPropertyFlags(CPF_Parm))
		{
			continue;
		}
		FStrProperty* Text = CastField<FStrProperty>(Property);
		// The return value is a parameter property too, so a function returning an int32, for
		// example, is refused here.
		if (!Text)
		{
			return false;
		}
		if (Property->HasAnyPropertyFlags(CPF_ReturnParm))
		{
			Return = Text;
		}
		else
		{
			Parameters.Add(Text);
		}
	}
	if (Parameters.Num() != Arguments.Num())
	{
		return false;
	}
	const int32 Alignment = FMath::Max(Found->GetMinAlignment(), 1);
	TArray<uint8> Storage;
	Storage.SetNumZeroed(FMath::Max<int32>(Found->ParmsSize, 1) + Alignment);
	// Rounds up to the alignment, for which Storage has the spare bytes: with alignment 16,
	// address 1004 becomes 1008.
	const UPTRINT Address = (reinterpret_cast<UPTRINT>(Storage.GetData()) + Alignment - 1) / Alignment * Alignment;
	void* Parms = reinterpret_cast<void*>(Address);
	Found->InitializeStruct(Parms);
	for (int32 Index = 0; Index < Parameters.Num(); ++Index)
	{
		*Parameters[Index]->ContainerPtrToValuePtr<FString>(Parms) = Arguments[Index];
	}
	Object->ProcessEvent(Found, Parms);
	if (Return)
	{
		// Copied out before DestroyStruct, which frees the strings in the block.
		OutResult = *Return->ContainerPtrToValuePtr<FString>(Parms);
	}
	Found->DestroyStruct(Parms);
	return true;
}
