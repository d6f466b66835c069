// InvokeByName: which function a name finds, and which parameters the payload fills.

#include "NetTestActor.h"
#include "NetTestPawn.h"
#include "WorldHarness.h"

#include "QIRNNetRelay.h"
#include "UObject/ScriptClass.h"

#include <gtest/gtest.h>

namespace
{
// The parameter records of the fixture's functions, laid out as the script functions lay them.
struct FTwoFloats
{
	// Members must keep the order and types of the AddParam calls in SetUp, because the recording
	// lambdas cast the raw record to these structs unchecked.
	float A;
	float B;
};
struct FDoubleAndReturn
{
	double D;
	float ReturnValue;
};
struct FAimParms
{
	FVector Where;
	bool bOutHit;
	bool bFire;
};
struct FTwoObjects
{
	AActor* Pawn;
	UObject* Any;
};
struct FWeakThenStrong
{
	// Stands first so that an object wrongly given to the weak parameter would leave Strong null.
	TWeakObjectPtr<UObject> Weak;
	UObject* Strong;
};
struct FKindParm
{
	UClass* Kind;
};

// A content class whose functions record the parameter records they got.
class InvokeByName : public ::testing::Test
{
protected:
	// Builds the class anew for each test, on top of ANetTestActor, so a lookup can meet both
	// script functions and inherited native ones. A failed assertion here keeps the test body from
	// running.
	void SetUp() override
	{
		FScriptClassBuilder Builder(TEXT("/Game/Tests/BP_Callee"), TEXT("BP_Callee_C"), ANetTestActor::StaticClass());
		// The record is copied into the fixture, so the test can check it after the call has
		// returned.
		Builder.AddFunction(TEXT("Take Two Floats"), [this](UObject*, void* Parms) { Floats.Add(*static_cast<FTwoFloats*>(Parms)); })
			.AddParam<float>(TEXT("A"))
			.AddParam<float>(TEXT("B"));
		Builder.AddFunction(TEXT("With Double"), [this](UObject*, void* Parms) { Doubles.Add(static_cast<FDoubleAndReturn*>(Parms)->D); })
			.AddParam<double>(TEXT("D"))
			.SetReturn<float>();
		// Where carries CPF_OutParm as well, so that flag alone does not mark an output;
		// CPF_ConstParm is what sets it apart from bOutHit.
		Builder.AddFunction(TEXT("Aim"), [this](UObject*, void* Parms) { Aims.Add(*static_cast<FAimParms*>(Parms)); })
			.AddParam<FVector>(TEXT("Where"), CPF_ConstParm | CPF_ReferenceParm | CPF_OutParm)
			.AddParam<bool>(TEXT("bOutHit"), CPF_OutParm)
			.AddParam<bool>(TEXT("bFire"));
		// The first parameter is declared for APawn, though the record holds it as AActor*. An
		// actor that is no pawn must therefore be passed over here.
		Builder.AddFunction(TEXT("Give"), [this](UObject*, void* Parms) { Objects.Add(*static_cast<FTwoObjects*>(Parms)); })
			.AddParam<AActor*>(TEXT("Pawn"), CPF_None, {APawn::StaticClass()})
			.AddParam<UObject*>(TEXT("Any"), CPF_None, {UObject::StaticClass()});
		Builder.AddFunction(TEXT("Weak Then Strong"), [this](UObject*, void* Parms) { Strongs.Add(static_cast<FWeakThenStrong*>(Parms)->Strong); })
			.AddParam<TWeakObjectPtr<UObject>>(TEXT("Weak"), CPF_None, {UObject::StaticClass()})
			.AddParam<UObject*>(TEXT("Strong"), CPF_None, {UObject::StaticClass()});
		Builder.AddFunction(TEXT("Spawn Kind"), [this](UObject*, void* Parms) { Kinds.Add(static_cast<FKindParm*>(Parms)->Kind); })
			.AddParam<TSubclassOf<APawn>>(TEXT("Kind"), CPF_None, {APawn::StaticClass()});
		Class = Builder.Build();
		ASSERT_NE(Class, nullptr);
		Target = Harness.World()->SpawnActor<ANetTestActor>(Class);
		ASSERT_NE(Target, nullptr);
	}

	// The next test registers its class under the same path, so this one has to go first.
	void TearDown() override { FScriptClassBuilder::Unregister(Class); }

	FWorldHarness Harness{{{TEXT("L_Test"), FWorldHarness::SimpleMap()}}};
	UClass* Class = nullptr;
	ANetTestActor* Target = nullptr;
	TArray<FTwoFloats> Floats;
	TArray<double> Doubles;
	TArray<FAimParms> Aims;
	TArray<FTwoObjects> Objects;
	TArray<UObject*> Strongs;
	TArray<UClass*> Kinds;
};
}

TEST_F(InvokeByName, NamesFindFunctionsWithOrWithoutSpacesInAnyCase)
{
	// Spaces and case are ignored, but the whole name must match: neither a shorter nor a longer
	// one finds the function.
	const struct
	{
		const TCHAR* Name;
		bool bFound;
	} Cases[] = {
		{TEXT("Take Two Floats"), true},
		{TEXT("TakeTwoFloats"), true},
		{TEXT("taketwofloats"), true},
		{TEXT("TAKE twofloats"), true},
		{TEXT("Take Two"), false},
		{TEXT("TakeTwoFloatsNow"), false},
	};
	for (const auto& Case : Cases)
	{
		// Emptied per case, so the count below shows this call alone: one record when found, none
		// when not.
		Floats.Reset();
		EXPECT_EQ(UQIRNNetRelay::InvokeByName(Target, FName(Case.Name), 1.5f), Case.bFound) << TCHAR_TO_UTF8(Case.Name);
		EXPECT_EQ(Floats.Num(), Case.bFound ? 1 : 0) << TCHAR_TO_UTF8(Case.Name);
	}
	// Inherited native functions are found too.
	EXPECT_TRUE(UQIRNNetRelay::InvokeByName(Target, FName(TEXT("ServerSetLabel"))));
	// The payload has no text to give, so the call still runs and the label arrives empty.
	EXPECT_EQ(Target->ServerLabels, (TArray<FString>{FString()}));
}

TEST_F(InvokeByName, ThePayloadFillsTheFirstParameterOfEachKind)
{
	ASSERT_TRUE(UQIRNNetRelay::InvokeByName(Target, FName(TEXT("TakeTwoFloats")), 2.5f));
	EXPECT_EQ(Floats[0].A, 2.5f);
	// One float fills one parameter; B is not given 2.5 again but stays zero.
	EXPECT_EQ(Floats[0].B, 0.0f);

	// The float is converted to the wider type, and 0.5 is exact in both, so the comparison can be
	// exact.
	ASSERT_TRUE(UQIRNNetRelay::InvokeByName(Target, FName(TEXT("WithDouble")), 0.5f));
	EXPECT_EQ(Doubles, (TArray<double>{0.5}));

	// Aim has no float or object parameter, and what does not fit is ignored. The true skips
	// bOutHit, an output, and lands in bFire.
	ASSERT_TRUE(UQIRNNetRelay::InvokeByName(Target, FName(TEXT("Aim")), 0.0f, FVector(1, 2, 3), nullptr, true));
	EXPECT_EQ(Aims[0].Where, FVector(1, 2, 3)) << "a constant reference is an input";
	EXPECT_FALSE(Aims[0].bOutHit) << "an output is not filled";
	EXPECT_TRUE(Aims[0].bFire);
}

TEST_F(InvokeByName, AnObjectGoesToTheFirstObjectParameterItFits)
{
	APawn* Pawn = Harness.World()->SpawnActor<ANetTestPawn>();
	// The pawn fits both parameters but goes only to the first. Target is an actor and no pawn, so
	// it passes on to Any. With null both stay null, and the call is still made.
	struct
	{
		UObject* O;
		UObject* Pawn;
		UObject* Any;
	} Cases[] = {
		{Pawn, Pawn, nullptr},
		{Target, nullptr, Target},
		{nullptr, nullptr, nullptr},
	};
	for (const auto& Case : Cases)
	{
		Objects.Reset();
		ASSERT_TRUE(UQIRNNetRelay::InvokeByName(Target, FName(TEXT("Give")), 0.0f, FVector::ZeroVector, Case.O));
		EXPECT_EQ(Objects[0].Pawn, Case.Pawn);
		EXPECT_EQ(Objects[0].Any, Case.Any);
	}

	// Only object and class parameters take the object; a class parameter only a class of its kind.
	ASSERT_TRUE(UQIRNNetRelay::InvokeByName(Target, FName(TEXT("WeakThenStrong")), 0.0f, FVector::ZeroVector, Pawn));
	// The weak parameter comes first and its class would admit the pawn, yet it is passed over.
	EXPECT_EQ(Strongs, (TArray<UObject*>{Pawn}));
	// An actor class is of the wrong kind and a pawn instance is no class, so both leave Kind
	// null; the pawn class is passed on. The function runs all three times.
	for (UObject* O : {static_cast<UObject*>(ANetTestActor::StaticClass()), static_cast<UObject*>(Pawn), static_cast<UObject*>(ANetTestPawn::StaticClass())})
	{
		ASSERT_TRUE(UQIRNNetRelay::InvokeByName(Target, FName(TEXT("SpawnKind")), 0.0f, FVector::ZeroVector, O));
	}
	EXPECT_EQ(Kinds, (TArray<UClass*>{nullptr, nullptr, ANetTestPawn::StaticClass()}));
}

TEST_F(InvokeByName, NothingIsCalledWithoutALiveTargetOrAFunction)
{
	EXPECT_FALSE(UQIRNNetRelay::InvokeByName(nullptr, FName(TEXT("TakeTwoFloats"))));
	EXPECT_FALSE(UQIRNNetRelay::InvokeByName(Target, FName(TEXT("NoSuchFunction"))));
	EXPECT_FALSE(UQIRNNetRelay::InvokeByName(Target, FName(TEXT("OnSwapPressed")))) << "only a pawn swaps";
	// Native names are matched without regard to case too.
	EXPECT_TRUE(UQIRNNetRelay::InvokeByName(Harness.World()->SpawnActor<ANetTestPawn>(), FName(TEXT("onswappressed"))));
	// Destroy does not clear this pointer, so a null check alone would not refuse the next call.
	Target->Destroy();
	EXPECT_FALSE(UQIRNNetRelay::InvokeByName(Target, FName(TEXT("TakeTwoFloats"))));
	// The null and the destroyed target were both asked for this function, and neither call
	// reached it.
	EXPECT_TRUE(Floats.IsEmpty());
}
