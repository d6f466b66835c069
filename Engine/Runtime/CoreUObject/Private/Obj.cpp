/*
 * Implements the services shared by all objects: names and paths, walks along the outer chain,
 * destruction state, function calls and renaming. Most queries climb from an object through its
 * outers. ProcessEvent is the way into reflected functions, and Rename keeps the object hash in
 * step with name and outer.
 */
#include "UObject/Object.h"

#include "UObject/Class.h"
#include "UObject/Package.h"
#include "UObject/Stack.h"
#include "UObject/UObjectArray.h"
#include "UObject/UnrealType.h"
#include "UObjectHash.h"

#include <cstring>

// Constructs in place, in memory the initializer already holds.
void UObject::__DefaultConstructor(const FObjectInitializer& X) { new (X.GetObj()) UObject(); }

UObject::UObject() = default;

UObject::UObject(const FObjectInitializer& ObjectInitializer) {}

UObject::~UObject() = default;

FString UObject::GetName() const { return GetFName().ToString(); }

FString UObject::GetPathName(const UObject* StopOuter) const
{
	if (this == StopOuter)
	{
		return TEXT("None");
	}
	FString Result;
	const UObject* Outer = GetOuter();
	if (Outer && Outer != StopOuter)
	{
		Result = Outer->GetPathName(StopOuter);
		const UObject* OuterOuter = Outer->GetOuter();
		// A colon separates a top-level object from its direct subobject, a dot is used elsewhere.
		// With package /Game/A, object B, subobject C and D inside C, the path is "/Game/A.B:C.D".
		const bool bSubobject = !Outer->IsA(UPackage::StaticClass()) && OuterOuter && OuterOuter->IsA(UPackage::StaticClass());
		Result += bSubobject ? TEXT(":") : TEXT(".");
	}
	Result += GetName();
	return Result;
}

FString UObject::GetFullName() const { return GetClass()->GetName() + TEXT(" ") + GetPathName(); }

// Gives null when the chain ends in something other than a package. A package returns itself.
UPackage* UObject::GetOutermost() const
{
	const UObject* Top = this;
	while (Top->GetOuter())
	{
		Top = Top->GetOuter();
	}
	return Top->IsA(UPackage::StaticClass()) ? static_cast<UPackage*>(const_cast<UObject*>(Top)) : nullptr;
}

// The search begins at the outer, so the object itself is never the answer.
UObject* UObject::GetTypedOuter(const UClass* Target) const
{
	for (UObject* Outer = GetOuter(); Outer; Outer = Outer->GetOuter())
	{
		if (Outer->IsA(Target))
		{
			return Outer;
		}
	}
	return nullptr;
}

bool UObject::IsIn(const UObject* SomeOuter) const
{
	for (const UObject* Outer = GetOuter(); Outer; Outer = Outer->GetOuter())
	{
		if (Outer == SomeOuter)
		{
			return true;
		}
	}
	return false;
}

UWorld* UObject::GetWorld() const
{
	// A class default object belongs to its class and not to a world.
	if (HasAnyFlags(RF_ClassDefaultObject))
	{
		return nullptr;
	}
	UObject* Outer = GetOuter();
	return Outer ? Outer->GetWorld() : nullptr;
}

bool UObject::IsA(const UClass* SomeBase) const { return SomeBase && GetClass() && GetClass()->IsChildOf(SomeBase); }

UObject* UObject::GetArchetype() const
{
	return HasAnyFlags(RF_ClassDefaultObject) ? nullptr : GetClass()->GetDefaultObject();
}

void UObject::MarkAsGarbage()
{
	// Rooted objects can't become garbage; they must be removed from the root set first.
	if (!IsRooted())
	{
		SetInternalFlags(EInternalObjectFlags::Garbage);
	}
}

void UObject::ClearGarbage() { ClearInternalFlags(EInternalObjectFlags::Garbage); }

bool UObject::IsValidLowLevel() const { return FUObjectArray::Get().ObjectToObjectItem(this) != nullptr && GetClass() != nullptr; }

bool UObject::ConditionalBeginDestroy()
{
	if (HasAnyFlags(RF_BeginDestroyed))
	{
		return false;
	}
	// The flag is set before the hook runs, so a nested or repeated call returns false and
	// BeginDestroy runs once.
	SetFlags(RF_BeginDestroyed);
	BeginDestroy();
	return true;
}

bool UObject::ConditionalFinishDestroy()
{
	if (HasAnyFlags(RF_FinishDestroyed))
	{
		return false;
	}
	SetFlags(RF_FinishDestroyed);
	FinishDestroy();
	return true;
}

void UObject::BeginDestroy() {}

void UObject::FinishDestroy() {}

void UObject::PostInitProperties() {}

UFunction* UObject::FindFunction(FName InName) const { return GetClass()->FindFunctionByName(InName); }

UFunction* UObject::FindFunctionChecked(FName InName) const
{
	UFunction* Function = FindFunction(InName);
	checkf(Function != nullptr, "reflected function not found");
	return Function;
}

int32 UObject::GetFunctionCallspace(UFunction* Function, FFrame* Stack) { return FunctionCallspace::Local; }

bool UObject::CallRemoteFunction(UFunction* Function, void* Parms, FOutParmRec* OutParms, FFrame* Stack) { return false; }

// Runs a reflected function on this object. Parms must be laid out as the function's parameter
// record; outputs and the return value are written into it.
void UObject::ProcessEvent(UFunction* Function, void* Parms)
{
	if (!Function || IsUnreachable())
	{
		return;
	}
	const int32 Callspace = GetFunctionCallspace(Function, nullptr);
	// Remote and Local are separate bits, so one call may be sent away and also run here.
	if (Callspace & FunctionCallspace::Remote)
	{
		CallRemoteFunction(Function, Parms, nullptr, nullptr);
	}
	if (!(Callspace & FunctionCallspace::Local))
	{
		return;
	}
	// A call without a parameter record gets a default one.
	TArray<uint8> DefaultParms;
	if (!Parms && Function->ParmsSize > 0)
	{
		// The extra bytes leave room to move the start up to an aligned address. With size 12,
		// alignment 8 and data at 20, the record starts at 24 and ends at 36, inside the 20 bytes
		// that end at 40.
		DefaultParms.SetNumZeroed(Function->ParmsSize + Function->GetMinAlignment());
		const UPTRINT Aligned = (reinterpret_cast<UPTRINT>(DefaultParms.GetData()) + Function->GetMinAlignment() - 1) /
								Function->GetMinAlignment() * Function->GetMinAlignment();
		Parms = reinterpret_cast<void*>(Aligned);
		Function->InitializeStruct(Parms);
	}
	FFrame Frame(this, Function, Parms);
	// 0xFFFF marks a function without a return value.
	void* Result = Function->ReturnValueOffset != 0xFFFF ? static_cast<uint8*>(Parms) + Function->ReturnValueOffset : nullptr;
	Function->Invoke(this, Frame, Result);
	// Only a record made here is destroyed here; the caller's record stays the caller's job.
	if (!DefaultParms.IsEmpty())
	{
		Function->DestroyStruct(Parms);
	}
}

// A null outer keeps the current one, and a null name asks for a generated one. A name already
// taken doesn't fail either: a unique name is made from it.
bool UObject::Rename(const TCHAR* NewName, UObject* NewOuter, ERenameFlags Flags)
{
	UObject* Outer = NewOuter ? NewOuter : GetOuter();
	FName Name = NewName ? FName(NewName) : NAME_None;
	// The object must leave the hash while it still has its old name and outer. This also keeps it
	// from clashing with itself in the search below.
	UE::CoreUObject::Private::UnhashObject(this);
	if (Name.IsNone() || UE::CoreUObject::Private::FindObjectInOuter(Name, Outer, nullptr, false))
	{
		Name = MakeUniqueObjectName(Outer, GetClass(), Name);
	}
	NamePrivate = Name;
	OuterPrivate = Outer;
	UE::CoreUObject::Private::HashObject(this);
	return true;
}

void UObject::AddReferencedObjects(UObject* InThis, FReferenceCollector& Collector) {}

// Accepts null. Objects marked as garbage count as invalid even before they are collected.
bool IsValid(const UObject* Test)
{
	return Test && !Test->HasAnyInternalFlags(EInternalObjectFlags::Garbage | EInternalObjectFlags::Unreachable);
}
