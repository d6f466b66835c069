/*
 * Binds a delegate to an object and the name of one of its functions, then calls that function
 * through the object's ProcessEvent. The name is looked up again at each call, so a binding whose
 * object or function no longer resolves does nothing. The multicast form keeps a list of single
 * delegates: adding to it first drops entries whose object is gone, and broadcasting runs over a
 * copy of it.
 */
#include "UObject/ScriptDelegates.h"

#include "UObject/Class.h"
#include "UObject/Object.h"

void FScriptDelegate::BindUFunction(UObject* InObject, const FName& InFunctionName)
{
	Object = InObject;
	// A null object also drops the name, which leaves the same state as Unbind instead of a name
	// without a target.
	FunctionName = InObject ? InFunctionName : FName();
}

void FScriptDelegate::Unbind()
{
	Object.Reset();
	FunctionName = FName();
}

bool FScriptDelegate::IsBound() const
{
	UObject* Target = Object.Get();
	return Target && !FunctionName.IsNone() && Target->FindFunction(FunctionName) != nullptr;
}

bool FScriptDelegate::IsBoundToObject(const void* InUserObject) const { return InUserObject && Object.Get() == InUserObject; }

UObject* FScriptDelegate::GetUObject() const { return Object.Get(); }

void FScriptDelegate::ProcessDelegate(void* Parameters) const
{
	UObject* Target = Object.Get();
	if (UFunction* Function = Target ? Target->FindFunction(FunctionName) : nullptr)
	{
		Target->ProcessEvent(Function, Parameters);
	}
}

// Tells the caller by its result whether the call was made, where ProcessDelegate gives no sign.
bool FScriptDelegate::ProcessDelegateChecked(void* Parameters, int32 ParmsSize, int32 NumParms) const
{
	UObject* Target = Object.Get();
	UFunction* Function = Target ? Target->FindFunction(FunctionName) : nullptr;
	// A function whose parameters are not the delegate's would read the record wrongly.
	if (!Function || Function->NumParms != NumParms || Function->ParmsSize != ParmsSize || Function->ReturnValueOffset != 0xFFFF)
	{
		return false;
	}
	Target->ProcessEvent(Function, Parameters);
	return true;
}

// Looser than the single delegate's test: an entry counts as soon as its object resolves, whether
// or not the function exists.
bool FMulticastScriptDelegate::IsBound() const
{
	for (const FScriptDelegate& Delegate : InvocationList)
	{
		if (Delegate.GetUObject())
		{
			return true;
		}
	}
	return false;
}

bool FMulticastScriptDelegate::Contains(const FScriptDelegate& InDelegate) const { return InvocationList.Contains(InDelegate); }

bool FMulticastScriptDelegate::Contains(const UObject* InObject, FName InFunctionName) const
{
	for (const FScriptDelegate& Delegate : InvocationList)
	{
		if (Delegate.GetUObject() == InObject && Delegate.GetFunctionName() == InFunctionName)
		{
			return true;
		}
	}
	return false;
}

void FMulticastScriptDelegate::Add(const FScriptDelegate& InDelegate)
{
	// Broadcasts are const and pass over dead entries without removing them, so the list sheds
	// them here.
	CompactInvocationList();
	InvocationList.Add(InDelegate);
}

void FMulticastScriptDelegate::AddUnique(const FScriptDelegate& InDelegate)
{
	CompactInvocationList();
	if (!InvocationList.Contains(InDelegate))
	{
		InvocationList.Add(InDelegate);
	}
}

void FMulticastScriptDelegate::Remove(const FScriptDelegate& InDelegate) { InvocationList.Remove(InDelegate); }

void FMulticastScriptDelegate::Remove(const UObject* InObject, FName InFunctionName)
{
	// Walks backwards because RemoveAt shifts later entries down: removing 2 of 0 to 3 moves entry
	// 3 to index 2, which has been tested already. It goes on after a match, since Add allows
	// duplicates.
	for (int32 Index = InvocationList.Num() - 1; Index >= 0; --Index)
	{
		if (InvocationList[Index].GetUObject() == InObject && InvocationList[Index].GetFunctionName() == InFunctionName)
		{
			InvocationList.RemoveAt(Index);
		}
	}
}

void FMulticastScriptDelegate::RemoveAll(const void* InObject)
{
	for (int32 Index = InvocationList.Num() - 1; Index >= 0; --Index)
	{
		// IsBoundToObject is false for null, so a null InObject removes nothing, not even dead
		// entries.
		if (InvocationList[Index].IsBoundToObject(InObject))
		{
			InvocationList.RemoveAt(Index);
		}
	}
}

TArray<UObject*> FMulticastScriptDelegate::GetAllObjects() const
{
	TArray<UObject*> Objects;
	for (const FScriptDelegate& Delegate : InvocationList)
	{
		if (UObject* Object = Delegate.GetUObject())
		{
			Objects.Add(Object);
		}
	}
	return Objects;
}

void FMulticastScriptDelegate::ProcessMulticastDelegate(void* Parameters) const
{
	// A called function may add to or remove from this delegate, which would disturb a loop over
	// the live list. An entry removed during the broadcast is still called, and one added waits
	// for the next.
	const TArray<FScriptDelegate> Snapshot = InvocationList;
	for (const FScriptDelegate& Delegate : Snapshot)
	{
		Delegate.ProcessDelegate(Parameters);
	}
}

void FMulticastScriptDelegate::ProcessMulticastDelegateChecked(void* Parameters, int32 ParmsSize, int32 NumParms) const
{
	const TArray<FScriptDelegate> Snapshot = InvocationList;
	for (const FScriptDelegate& Delegate : Snapshot)
	{
		Delegate.ProcessDelegateChecked(Parameters, ParmsSize, NumParms);
	}
}

bool FMulticastScriptDelegate::operator==(const FMulticastScriptDelegate& Other) const { return InvocationList == Other.InvocationList; }

void FMulticastScriptDelegate::CompactInvocationList()
{
	for (int32 Index = InvocationList.Num() - 1; Index >= 0; --Index)
	{
		if (!InvocationList[Index].GetUObject())
		{
			InvocationList.RemoveAt(Index);
		}
	}
}

FName UE::Delegates::Private::GetTrimmedMemberFunctionName(const TCHAR* InMacroFunctionName)
{
	FString Name(InMacroFunctionName);
	const int32 Scope = Name.Find(TEXT("::"), ESearchCase::CaseSensitive, ESearchDir::FromEnd);
	if (Scope != INDEX_NONE)
	{
		// The last "::" is used, so "&UOuter::FInner::OnHit" gives "OnHit". Text without one is
		// kept whole apart from the trimming.
		Name = Name.Mid(Scope + 2);
	}
	return FName(*Name.TrimStartAndEnd());
}
