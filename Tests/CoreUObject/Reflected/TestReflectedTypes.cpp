/*
 * Gives the test types bodies that do little but leave a trace: calls store their arguments or
 * raise counters, and the tests read those members afterwards. Remote calls land in the
 * _Implementation methods when they run locally, while UTestRemoteObject catches the outgoing ones
 * instead. UTestRelay's direct call and its two remote calls funnel into one recorder. Stored
 * arguments are overwritten by the next call, so a test must read them before it makes another.
 */
#include "TestReflectedTypes.h"

#include "Templates/Casts.h"
#include "UObject/UnrealType.h"

UTestObject::UTestObject()
{
	Part = CreateDefaultSubobject<UTestPart>(TEXT("Part"));
	Label = TEXT("made");
}

int32 UTestObject::Combine(int32 Count, float Scale, const FString& Text, FVector Offset, int32& OutTotal, UObject* Source)
{
	// With Count 4 and Text "abc" this gives 4 * 10 + 3 = 43. With Scale 2.5 the result below is
	// 10; a fraction would be cut off toward zero.
	OutTotal = Count * 10 + Text.Len();
	LastAt = Offset;
	LastVictim = Source;
	return static_cast<int32>(static_cast<float>(Count) * Scale);
}

void UTestObject::CollectNames(const UObject* WorldContextObject, TArray<FString>& Labels, TArray<UObject*>& Objects)
{
	Labels.Add(WorldContextObject ? WorldContextObject->GetName() : FString(TEXT("none")));
	Objects.Add(const_cast<UObject*>(WorldContextObject));
}

void UTestObject::ServerSetLabel_Implementation(const FString& Wanted) { Label = Wanted; }

void UTestObject::ClientMark_Implementation(bool bKill)
{
	++ClientMarks;
	bLastKill = bKill;
}

void UTestObject::MulticastHit_Implementation(UObject* Victim, const FVector& At)
{
	LastVictim = Victim;
	LastAt = At;
}

void UTestObject::OnCommitted(const FText& InText, ETestCommit::Type How)
{
	LastText = InText.ToString();
	LastHow = How;
}

void UTestObject::OnFive(UObject* A, float B, const UObject* C, UObject* D, UObject* E)
{
	++FiveCalls;
	LastFive = B;
}

int32 UTestRemoteObject::GetFunctionCallspace(UFunction* Function, FFrame* Stack) { return Callspace; }

bool UTestRemoteObject::CallRemoteFunction(UFunction* Function, void* Parms, FOutParmRec* OutParms, FFrame* Stack)
{
	LastRemote = Function;
	// Functions without a string parameter called Wanted, such as ClientMark, leave the earlier
	// label in place.
	if (FStrProperty* Wanted = CastField<FStrProperty>(Function->FindPropertyByName(TEXT("Wanted"))))
	{
		LastRemoteLabel = Wanted->GetPropertyValue_InContainer(Parms);
	}
	return true;
}

int32 UTestTracked::BeginDestroyCount = 0;
int32 UTestTracked::FinishDestroyCount = 0;

void UTestTracked::BeginDestroy()
{
	// The counter is static, shared by all instances and not reset here, so a test has to set it
	// to zero or compare differences.
	++BeginDestroyCount;
	Super::BeginDestroy();
}

void UTestTracked::FinishDestroy()
{
	++FinishDestroyCount;
	Super::FinishDestroy();
}

UTestHolder::UTestHolder(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer)
{
	// True only when the initializer handed in belongs to this very object.
	bMadeWithInitializer = ObjectInitializer.GetObj() == this;
}

UTestLegacy::UTestLegacy(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer) { Level = 3; }

void UTestHolder::AddReferencedObjects(UObject* InThis, FReferenceCollector& Collector)
{
	// Garbage collection finds members through reflection, so without this hand-over the objects
	// in Unreflected could be collected while the array still points to them.
	Collector.AddReferencedObjects(static_cast<UTestHolder*>(InThis)->Unreflected, InThis);
	Super::AddReferencedObjects(InThis, Collector);
}

void UTestRelay::CallOnAll(UObject* Target, FName Function, float F, const FVector& V, UObject* O, bool B) { Record(Target, Function, F, V, B); }

UTestRelay* UTestRelay::FindRelay(UObject* Holder) { return Cast<UTestRelay>(Holder); }

void UTestRelay::ClientCall_Implementation(UObject* Target, FName Function, float F, const FVector& V, UObject* O, bool B) { Record(Target, Function, F, V, B); }

void UTestRelay::ServerCall_Implementation(UObject* Target, FName Function, float F, const FVector& V, UObject* O, bool B) { Record(Target, Function, F, V, B); }

void UTestRelay::Record(UObject* Target, FName Function, float F, const FVector& V, bool B)
{
	LastTarget = Target;
	LastFunction = Function;
	LastF = F;
	LastV = V;
	bLastB = B;
}
