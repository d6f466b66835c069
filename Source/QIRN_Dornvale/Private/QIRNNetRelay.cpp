/*
 * Carries a call by function name between server and clients, with a fixed payload of one float,
 * vector, object and bool. The CallOn methods choose between running it here and sending it; a
 * sent call arrives in an _Implementation method, passes MayPeerCall and ends in InvokeByName,
 * which fits the payload to the function's parameters. Calls run directly skip the MayPeerCall
 * test. The relay must sit on an actor that FindRelay can reach from the target, as the server
 * drops a client's call otherwise.
 */
#include "QIRNNetRelay.h"
#include "GameFramework/Actor.h"
#include "GameFramework/Pawn.h"
#include "QIRNNetLibrary.h"
#include "QIRNWeaponInput.h"
#include "UObject/Package.h"
#include "UObject/UnrealType.h"

namespace
{
const FName SwapPressedName(TEXT("OnSwapPressed"));
const TCHAR* ModulePackage = TEXT("/Script/QIRN_Dornvale");

// What a parameter of the called function may receive from the payload.
bool IsFilledParameter(const FProperty* Property)
{
	// A function's property list also holds the local variables of script functions and the return
	// value; neither takes payload.
	if (!Property->HasAnyPropertyFlags(CPF_Parm) || Property->HasAnyPropertyFlags(CPF_ReturnParm))
	{
		return false;
	}
	// Outputs stay as initialised; constant references are inputs.
	return !Property->HasAnyPropertyFlags(CPF_OutParm) || Property->HasAllPropertyFlags(CPF_ConstParm | CPF_ReferenceParm);
}

FString WithoutSpaces(const FString& Text) { return Text.Replace(TEXT(" "), TEXT(""), ESearchCase::CaseSensitive); }
}

UQIRNNetRelay::UQIRNNetRelay(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer)
{
	PrimaryComponentTick.bCanEverTick = false;
	// The component must replicate for its remote calls to be routed between machines.
	SetIsReplicatedByDefault(true);
}

// Does nothing without authority, so clients cannot start a broadcast.
void UQIRNNetRelay::CallOnAll(UObject* Target, FName Function, float F, const FVector& V, UObject* O, bool B)
{
	const AActor* Owner = GetOwner();
	if (!Owner || !Owner->HasAuthority())
	{
		return;
	}
	if (Owner->GetNetMode() != NM_Standalone)
	{
		// The multicast runs on the server as well, so no extra local call is made; adding one
		// would run the function twice there.
		MulticastCall(Target, Function, F, V, O, B);
	}
	else
	{
		InvokeByName(Target, Function, F, V, O, B);
	}
}

void UQIRNNetRelay::CallOnOwner(UObject* Target, FName Function, float F, const FVector& V, UObject* O, bool B)
{
	const AActor* Owner = GetOwner();
	if (!Owner || !Owner->HasAuthority())
	{
		return;
	}
	// An owner without a net connection, such as a listen host's own pawn, has no remote machine
	// to send to, so the call runs here.
	if (Owner->GetNetMode() != NM_Standalone && Owner->GetNetConnection())
	{
		ClientCall(Target, Function, F, V, O, B);
	}
	else
	{
		InvokeByName(Target, Function, F, V, O, B);
	}
}

void UQIRNNetRelay::CallOnServer(UObject* Target, FName Function, float F, const FVector& V, UObject* O, bool B)
{
	const AActor* Owner = GetOwner();
	if (Owner && Owner->HasAuthority())
	{
		InvokeByName(Target, Function, F, V, O, B);
	}
	else
	{
		ServerCall(Target, Function, F, V, O, B);
	}
}

void UQIRNNetRelay::ClientCall_Implementation(UObject* Target, FName Function, float F, const FVector& V, UObject* O, bool B)
{
	RunRelayedCall(Target, Function, F, V, O, B);
}

void UQIRNNetRelay::MulticastCall_Implementation(UObject* Target, FName Function, float F, const FVector& V, UObject* O, bool B)
{
	RunRelayedCall(Target, Function, F, V, O, B);
}

void UQIRNNetRelay::ServerCall_Implementation(UObject* Target, FName Function, float F, const FVector& V, UObject* O, bool B)
{
	// A client reaches only objects of its own actors: those whose relay is this one.
	AActor* TargetActor = Cast<AActor>(Target);
	// The target may be a component; its enclosing actor then decides which relay it belongs to.
	if (!TargetActor && Target)
	{
		TargetActor = Target->GetTypedOuter<AActor>();
	}
	if (!TargetActor || UQIRNNetLibrary::FindRelay(TargetActor) != this)
	{
		return;
	}
	RunRelayedCall(Target, Function, F, V, O, B);
}

void UQIRNNetRelay::RunRelayedCall(UObject* Target, FName Function, float F, const FVector& V, UObject* O, bool B)
{
	if (MayPeerCall(Target, Function))
	{
		InvokeByName(Target, Function, F, V, O, B);
	}
}

bool UQIRNNetRelay::MayPeerCall(const UObject* Target, FName Function) const
{
	// Refuses dead objects, class defaults and objects of another world, such as a second play
	// session in the same editor process.
	if (!IsValid(Target) || Target->IsTemplate() || Target->GetWorld() != GetWorld())
	{
		return false;
	}
	// Accepted before the lookup because InvokeByName handles this name itself, so the pawn need
	// not have such a function.
	if (Function == SwapPressedName && Target->IsA<APawn>())
	{
		return true;
	}
	const UFunction* Found = FindInvokedFunction(Target, Function);
	// A static function does not act on the target, and a net function would be routed over the
	// network again instead of just running here.
	if (!Found || Found->HasAnyFunctionFlags(FUNC_Static | FUNC_Net))
	{
		return false;
	}
	// Content functions: every function of a script class, and the Blueprint-callable functions and
	// events of the game module's classes; nothing of the engine's own classes.
	const UClass* Owner = Found->GetOwnerClass();
	if (!Owner)
	{
		return false;
	}
	if (!Owner->IsNative())
	{
		return true;
	}
	return Owner->GetOutermost() && Owner->GetOutermost()->GetName() == ModulePackage &&
		   Found->HasAnyFunctionFlags(FUNC_BlueprintCallable | FUNC_Event);
}

// Tries the exact name first, inherited functions included, then compares without spaces or case,
// so "On Hit" finds "OnHit". The second search goes from the object's class upwards, so the most
// derived match wins. Target must not be null.
UFunction* UQIRNNetRelay::FindInvokedFunction(const UObject* Target, FName Function)
{
	UClass* Class = Target->GetClass();
	if (UFunction* Found = Class->FindFunctionByName(Function))
	{
		return Found;
	}
	const FString Wanted = WithoutSpaces(Function.ToString());
	for (const UClass* Current = Class; Current; Current = Current->GetSuperClass())
	{
		for (TFieldIterator<UFunction> It(Current, EFieldIteratorFlags::ExcludeSuper); It; ++It)
		{
			if (WithoutSpaces(It->GetName()).Equals(Wanted, ESearchCase::IgnoreCase))
			{
				return *It;
			}
		}
	}
	return nullptr;
}

// True means the function was found and run; it says nothing about what the function returned.
bool UQIRNNetRelay::InvokeByName(UObject* Target, FName Function, float F, const FVector& V, UObject* O, bool B)
{
	if (!Target)
	{
		return false;
	}
	if (Function == SwapPressedName && Target->IsA<APawn>())
	{
		FQIRNWeaponInput::SwapWeaponIfAlive(Cast<AActor>(Target));
		return true;
	}
	if (!IsValid(Target))
	{
		return false;
	}
	UFunction* Found = FindInvokedFunction(Target, Function);
	if (!Found)
	{
		return false;
	}
	// At least 1, because the rounding below divides by it.
	const int32 Alignment = FMath::Max(Found->GetMinAlignment(), 1);
	TArray<uint8> Storage;
	Storage.SetNumZeroed(FMath::Max<int32>(Found->ParmsSize, 1) + Alignment);
	// Rounds the start up to the required alignment: with 8, address 1001 becomes (1001 + 7) / 8 *
	// 8 = 1008. The extra Alignment bytes in Storage make room for this shift.
	const UPTRINT Address = (reinterpret_cast<UPTRINT>(Storage.GetData()) + Alignment - 1) / Alignment * Alignment;
	void* Parms = reinterpret_cast<void*>(Address);
	// Constructs parameters such as strings and arrays, so those the payload does not fill are
	// still valid; DestroyStruct below is its counterpart.
	Found->InitializeStruct(Parms);

	// Each payload value is used once, for the first parameter that accepts it. With two float
	// parameters the first receives F and the second keeps its initial value; the order of
	// different types does not matter.
	bool bFloat = false;
	bool bVector = false;
	bool bObject = false;
	bool bBool = false;
	for (TFieldIterator<FProperty> It(Found); It; ++It)
	{
		FProperty* Property = *It;
		if (!IsFilledParameter(Property))
		{
			continue;
		}
		void* Value = Property->ContainerPtrToValuePtr<void>(Parms);
		if (!bFloat && (CastField<FFloatProperty>(Property) || CastField<FDoubleProperty>(Property)))
		{
			static_cast<FNumericProperty*>(Property)->SetFloatingPointPropertyValue(Value, static_cast<double>(F));
			bFloat = true;
		}
		else if (FStructProperty* Struct = CastField<FStructProperty>(Property); !bVector && Struct && Struct->Struct == TBaseStructure<FVector>::Get())
		{
			*static_cast<FVector*>(Value) = V;
			bVector = true;
		}
		else if (FClassProperty* ClassProperty = CastField<FClassProperty>(Property); !bObject && ClassProperty)
		{
			// Class parameters are tested before plain objects because FClassProperty derives from
			// FObjectProperty. Here O must itself be a class that descends from the parameter's
			// MetaClass.
			const UClass* OClass = Cast<UClass>(O);
			if (!O || (OClass && (!ClassProperty->MetaClass || OClass->IsChildOf(ClassProperty->MetaClass))))
			{
				ClassProperty->SetObjectPropertyValue(Value, O);
				bObject = true;
			}
		}
		else if (FObjectProperty* ObjectProperty = CastField<FObjectProperty>(Property); !bObject && ObjectProperty)
		{
			// A null O fits any object parameter and uses up the slot. An O of the wrong type
			// leaves bObject false, so a later parameter can still take it.
			if (!O || (ObjectProperty->PropertyClass && O->IsA(ObjectProperty->PropertyClass)))
			{
				ObjectProperty->SetObjectPropertyValue(Value, O);
				bObject = true;
			}
		}
		else if (FBoolProperty* Bool = CastField<FBoolProperty>(Property); !bBool && Bool)
		{
			Bool->SetPropertyValue(Value, B);
			bBool = true;
		}
	}
	Target->ProcessEvent(Found, Parms);
	// Runs after the call while Storage is still alive, releasing what the parameters own; output
	// values are discarded with them.
	Found->DestroyStruct(Parms);
	return true;
}
