/*
 * Declares the reflected types that the tests look up by name, read through properties and call
 * through functions. UTestBaseObject and UTestObject spread many property kinds over their
 * members, and UTestRemoteObject replaces the way remote calls leave so that they can be observed.
 * Order matters: the tests compare property and function names in declaration order and expect
 * UTestPart to lead this header's types. Results of calls go largely to plain members without
 * UPROPERTY. Lookups go by text, so a renamed member or parameter needs its name changed in the
 * tests too.
 */
#pragma once

#include "CoreMinimal.h"
#include "Templates/SubclassOf.h"
#include "UObject/Object.h"
#include "TestReflectedTypes.generated.h"

UENUM(BlueprintType)
enum class ETestMove : uint8
{
	Normal UMETA(DisplayName = "Normal"),
	Slide,
	Roll,
	// The display name differs from the value's own name, so a test can tell which of the two it
	// got.
	Dive UMETA(DisplayName = "Diving")
};

UENUM()
namespace ETestCommit
{
// The enum is an int, but TEnumAsByte stores its values in one byte, so they must stay within 0 to
// 255.
enum Type : int
{
	Default,
	OnEnter,
	OnCleared
};
}

DECLARE_DYNAMIC_MULTICAST_DELEGATE(FTestPingedEvent);

USTRUCT(BlueprintType)
struct FTestRecord
{
	GENERATED_BODY()

	UPROPERTY(BlueprintReadOnly)
	FString Name;

	UPROPERTY(BlueprintReadOnly)
	int32 Id = 0;

	UPROPERTY()
	TObjectPtr<UObject> Held;

	// Not reflected, yet copied with the record.
	double ReceivedAt = 0.0;
};

USTRUCT()
struct FTestRecordEx : public FTestRecord
{
	GENERATED_BODY()

	UPROPERTY()
	float Weight = 1.0f;
};

// A component-like class: references to it are component references.
UCLASS(DefaultToInstanced)
class UTestPart : public UObject
{
	GENERATED_BODY()

public:
	UPROPERTY()
	int32 Serial = 0;
};

// Config and NotPlaceable pass on to derived classes, while Abstract does not: UTestObject can be
// created.
UCLASS(Abstract, NotPlaceable, Config = Game)
class UTestBaseObject : public UObject
{
	GENERATED_BODY()

public:
	UPROPERTY(VisibleAnywhere, Category = "Parts")
	TObjectPtr<UTestPart> Part;

	UPROPERTY(BlueprintReadOnly, Replicated)
	int32 Score = 0;

	UPROPERTY(Transient)
	TArray<TObjectPtr<UObject>> Held;

	UPROPERTY()
	TMap<FName, TObjectPtr<UObject>> Cache;

	UPROPERTY()
	FTestRecord Record;

	UFUNCTION(BlueprintCallable)
	void BaseCall() { ++BaseCalls; }

	int32 BaseCalls = 0;
};

UCLASS()
class UTestObject : public UTestBaseObject
{
	GENERATED_BODY()

public:
	UTestObject();

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Kinds")
	bool bFlag = false;
	UPROPERTY(EditDefaultsOnly, Category = "Kinds")
	uint8 Byte = 0;
	UPROPERTY(BlueprintReadOnly, Replicated)
	int64 Big = 0;
	UPROPERTY(Replicated)
	float Ratio = 0.0f;
	UPROPERTY(VisibleAnywhere)
	double Precise = 0.0;
	UPROPERTY(Transient)
	FString Label;
	UPROPERTY()
	FName Tag;
	UPROPERTY()
	FText Caption;
	UPROPERTY()
	ETestMove Move = ETestMove::Normal;
	UPROPERTY()
	TEnumAsByte<ETestCommit::Type> Commit;
	UPROPERTY()
	TSubclassOf<UTestBaseObject> Kind;
	UPROPERTY()
	TWeakObjectPtr<UObject> Watched;
	UPROPERTY()
	FVector Where;
	UPROPERTY()
	FRotator Facing;
	UPROPERTY()
	FLinearColor Tint;
	// This bit and the next one share a byte, so a write through one property must leave the
	// other's bit alone.
	UPROPERTY(Transient)
	uint8 bPacked : 1;
	UPROPERTY(Transient)
	uint8 bPackedToo : 1;
	UPROPERTY(BlueprintAssignable)
	FTestPingedEvent OnPinged;

	// Mixed parameters: values, a constant reference, a structure, an out reference, an object.
	UFUNCTION(BlueprintCallable, Category = "Calls")
	int32 Combine(int32 Count, float Scale, const FString& Text, FVector Offset, int32& OutTotal, UObject* Source = nullptr);

	UFUNCTION(BlueprintPure)
	float GetRatio() const { return Ratio; }

	// Also holds for negative values: -3 % 2 is -1, not 0, so -3 counts as odd.
	UFUNCTION(BlueprintPure)
	static bool IsEven(int32 Value) { return Value % 2 == 0; }

	UFUNCTION(BlueprintCallable)
	static void CollectNames(const UObject* WorldContextObject, TArray<FString>& Labels, TArray<UObject*>& Objects);

	// The generated code supplies the body of ServerSetLabel, which decides where the call goes;
	// the work is in ServerSetLabel_Implementation. The same split holds for the other remote
	// calls.
	UFUNCTION(Server, Reliable)
	void ServerSetLabel(const FString& Wanted);

	UFUNCTION(Client, Reliable)
	void ClientMark(bool bKill);

	UFUNCTION(NetMulticast, Reliable)
	void MulticastHit(UObject* Victim, FVector At = FVector::ZeroVector);

	UFUNCTION()
	void OnCommitted(const FText& InText, ETestCommit::Type How);

	UFUNCTION()
	void OnFive(UObject* A, float B, const UObject* C, UObject* D, UObject* E);

	UFUNCTION()
	void OnPing() { ++Pings; }

	// Must stay without an initializer and without UPROPERTY: one test expects it to start at
	// zero, another that reflection does not find it.
	int32 NeverSet;
	int32 Pings = 0;
	// -1 lies outside the enum's values 0 to 2, so it shows that no call has come in.
	int32 LastHow = -1;
	FString LastText;
	int32 FiveCalls = 0;
	float LastFive = 0.0f;
	int32 ClientMarks = 0;
	bool bLastKill = false;
	UObject* LastVictim = nullptr;
	FVector LastAt;
};

// Records where remote calls go instead of running them.
UCLASS()
class UTestRemoteObject : public UTestObject
{
	GENERATED_BODY()

public:
	int32 GetFunctionCallspace(UFunction* Function, FFrame* Stack) override;
	bool CallRemoteFunction(UFunction* Function, void* Parms, FOutParmRec* OutParms, FFrame* Stack) override;

	// Remote from the start, so calls are caught unless a test changes the value; the flags can be
	// combined.
	int32 Callspace = FunctionCallspace::Remote;
	UFunction* LastRemote = nullptr;
	FString LastRemoteLabel;
};

// Counts its destruction steps.
UCLASS()
class UTestTracked : public UObject
{
	GENERATED_BODY()

public:
	void BeginDestroy() override;
	void FinishDestroy() override;

	UPROPERTY()
	TObjectPtr<UObject> Next;

	static int32 BeginDestroyCount;
	static int32 FinishDestroyCount;
};

// Keeps objects alive from a member the reflection does not see.
UCLASS()
class UTestHolder : public UObject
{
	GENERATED_BODY()

public:
	UTestHolder(const FObjectInitializer& ObjectInitializer);

	static void AddReferencedObjects(UObject* InThis, FReferenceCollector& Collector);

	TArray<UObject*> Unreflected;
	bool bMadeWithInitializer = false;
};

// Declares its constructor through the older generated body, which leaves what follows public.
UCLASS()
class UTestLegacy : public UTestHolder
{
	GENERATED_UCLASS_BODY()

	UPROPERTY()
	int32 Level;
};

// A relay-like class: members of every access, a payload with defaults, results of every kind
// and remote calls that are not public.
UCLASS()
class UTestRelay : public UObject
{
public:
	GENERATED_BODY()

	// Private: the generated body ends in private.
	UPROPERTY()
	TObjectPtr<UTestPart> Owned;

public:
	// The names in AdvancedDisplay refer to the parameters below and must change with them.
	UFUNCTION(BlueprintCallable, meta = (AdvancedDisplay = "F,V,O,B"))
	void CallOnAll(UObject* Target, FName Function, float F = 0.0f, const FVector& V = FVector::ZeroVector, UObject* O = nullptr, bool B = false);

	UFUNCTION(BlueprintPure)
	static UTestRelay* FindRelay(UObject* Holder);

	// Returns a new array of raw pointers, so changes to the result do not touch Parts.
	UFUNCTION(BlueprintPure)
	TArray<UTestPart*> GetParts() const { return TArray<UTestPart*>(Parts); }

	UFUNCTION()
	FString Hello() { return TEXT("hello"); }

	UFUNCTION()
	void Call(FString Json) { LastFunction = FName(*Json); }

	UFUNCTION()
	void OnCommittedByte(const FText& InText, TEnumAsByte<ETestCommit::Type> How) { LastHow = How; }

	// Sends through the non-public remote calls.
	void SendToOwner(UObject* Target, FName Function, float F) { ClientCall(Target, Function, F); }
	// Three different components let a test notice swapped or lost ones; F and O are fixed here.
	void SendToServer(UObject* Target, FName Function, bool B) { ServerCall(Target, Function, 0.0f, FVector(1.0, 2.0, 3.0), nullptr, B); }

	UPROPERTY(Transient)
	TArray<TObjectPtr<UTestPart>> Parts;

	UObject* LastTarget = nullptr;
	FName LastFunction;
	// Differs from the default 0 of F, so a call with that default can be told from no call.
	float LastF = -1.0f;
	FVector LastV;
	bool bLastB = false;
	int32 LastHow = -1;
	int32 Privates = 0;

protected:
	UFUNCTION(Client, Reliable)
	void ClientCall(UObject* Target, FName Function, float F = 0.0f, FVector V = FVector::ZeroVector, UObject* O = nullptr, bool B = false);

	UFUNCTION(Server, Reliable)
	void ServerCall(UObject* Target, FName Function, float F = 0.0f, FVector V = FVector::ZeroVector, UObject* O = nullptr, bool B = false);

	UPROPERTY(EditDefaultsOnly)
	float Guarded = 2.0f;

private:
	UFUNCTION()
	void OnGone(UObject* Gone) { ++Privates; }

	void Record(UObject* Target, FName Function, float F, const FVector& V, bool B);

	UPROPERTY(Transient)
	uint8 bQuiet : 1;
	UPROPERTY(Transient)
	uint8 bLoud : 1;
};
