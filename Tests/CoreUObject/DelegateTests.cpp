// Dynamic delegates bound by function name, the object binding forms of the core delegates, and
// the object system's own events.

#include "TestReflectedTypes.h"
#include "TestPrinting.h"

#include "UObject/ScriptClass.h"
#include "UObject/UnrealType.h"

#include <gtest/gtest.h>

DECLARE_DYNAMIC_MULTICAST_DELEGATE(FTestPinged);
// Types and names are separate macro arguments, so each parameter takes two. A bound function has
// to take the same parameters in the same order.
DECLARE_DYNAMIC_MULTICAST_DELEGATE_TwoParams(FTestCommitted, const FText&, Text, ETestCommit::Type, CommitMethod);
DECLARE_DYNAMIC_MULTICAST_DELEGATE_FiveParams(FTestDamaged, UObject*, DamagedActor, float, Damage, const UObject*, DamageType, UObject*, InstigatedBy,
											  UObject*, DamageCauser);
DECLARE_DYNAMIC_DELEGATE(FTestTimer);

TEST(DynamicDelegate, MulticastCallsBoundFunctionsByName)
{
	UTestObject* Object = NewObject<UTestObject>();
	FTestCommitted Committed;
	Committed.AddDynamic(Object, &UTestObject::OnCommitted);
	EXPECT_TRUE(Committed.IsBound());
	EXPECT_TRUE(Committed.IsAlreadyBound(Object, &UTestObject::OnCommitted));
	Committed.Broadcast(FText::FromString(TEXT("code")), ETestCommit::OnEnter);
	EXPECT_EQ(Object->LastText, TEXT("code"));
	EXPECT_EQ(Object->LastHow, ETestCommit::OnEnter);

	FTestPinged Pinged;
	Pinged.AddUniqueDynamic(Object, &UTestObject::OnPing);
	Pinged.AddUniqueDynamic(Object, &UTestObject::OnPing);
	Pinged.Broadcast();
	EXPECT_EQ(Object->Pings, 1) << "a unique binding is added once";
	// Unlike the unique form, this adds a second binding of the same function, so the next
	// broadcast calls it twice: 1 + 2 = 3 pings.
	Pinged.AddDynamic(Object, &UTestObject::OnPing);
	Pinged.Broadcast();
	EXPECT_EQ(Object->Pings, 3);
	// Removes both bindings at once, which leaves the delegate unbound and the count at 3.
	Pinged.RemoveDynamic(Object, &UTestObject::OnPing);
	Pinged.Broadcast();
	EXPECT_EQ(Object->Pings, 3);
	EXPECT_FALSE(Pinged.IsBound());

	FTestDamaged Damaged;
	Damaged.AddDynamic(Object, &UTestObject::OnFive);
	Damaged.Broadcast(Object, 12.5f, nullptr, nullptr, Object);
	EXPECT_EQ(Object->FiveCalls, 1);
	EXPECT_FLOAT_EQ(Object->LastFive, 12.5f);
}

TEST(DynamicDelegate, MissingOrMismatchedFunctionsDoNothing)
{
	UTestObject* Object = NewObject<UTestObject>();
	FScriptDelegate Missing;
	// Binding stores the object and the name even if no such function exists. IsBound looks the
	// function up, so it is false while GetUObject still returns the object.
	Missing.BindUFunction(Object, TEXT("NoSuchFunction"));
	EXPECT_FALSE(Missing.IsBound());
	EXPECT_EQ(Missing.GetUObject(), Object);

	FTestPinged Pinged;
	Pinged.Add(Missing);
	FScriptDelegate Ping;
	Ping.BindUFunction(Object, TEXT("onping"));
	EXPECT_TRUE(Ping.IsBound()) << "names are found without regard to case";
	Pinged.Add(Ping);
	Pinged.Broadcast();
	EXPECT_EQ(Object->Pings, 1) << "the missing binding is skipped, the next one still runs";

	// A function whose parameters are not the delegate's is not called.
	FTestCommitted Committed;
	FScriptDelegate WrongShape;
	WrongShape.BindUFunction(Object, TEXT("OnPing"));
	Committed.Add(WrongShape);
	Committed.Broadcast(FText::FromString(TEXT("x")), ETestCommit::Default);
	EXPECT_EQ(Object->Pings, 1);

	FTestTimer Timer;
	EXPECT_FALSE(Timer.ExecuteIfBound());
	Timer.BindUFunction(Object, TEXT("Missing"));
	EXPECT_FALSE(Timer.ExecuteIfBound());
	// Replaces the missing binding. The stored name is taken from the member pointer expression
	// without its class, so it reads OnPing.
	Timer.BindDynamic(Object, &UTestObject::OnPing);
	EXPECT_EQ(Timer.GetFunctionName(), FName(TEXT("OnPing")));
	EXPECT_TRUE(Timer.ExecuteIfBound());
	EXPECT_EQ(Object->Pings, 2);
}

TEST(DynamicDelegate, BindingsToDestroyedObjectsAreSkipped)
{
	UTestObject* Object = NewObject<UTestObject>();
	UTestObject* Survivor = NewObject<UTestObject>();
	// No reflected reference leads to Survivor, and a binding isn't relied on to hold it, so the
	// root is what carries it through the collection.
	Survivor->AddToRoot();
	FTestPinged Pinged;
	Pinged.AddDynamic(Object, &UTestObject::OnPing);
	Pinged.AddDynamic(Survivor, &UTestObject::OnPing);
	Object->MarkAsGarbage();
	CollectGarbage();
	Pinged.Broadcast();
	EXPECT_EQ(Survivor->Pings, 1);
	// The binding of the destroyed object no longer counts among the delegate's objects.
	EXPECT_EQ(Pinged.GetAllObjects().Num(), 1);
	Survivor->RemoveFromRoot();
}

TEST(DynamicDelegate, ScriptFunctionsAreBoundByNameToo)
{
	int32 Calls = 0;
	FScriptClassBuilder Builder(TEXT("/Game/Tests/Delegates/BP_Listener"), TEXT("BP_Listener_C"), UTestObject::StaticClass());
	// The callable refers to a local, so the class has to be unregistered before the test returns.
	// The space in the name shows that script function names need not be C++ identifiers.
	Builder.AddFunction(TEXT("On Pinged"), [&Calls](UObject*, void*) { ++Calls; });
	UClass* Class = Builder.Build();
	ASSERT_NE(Class, nullptr);
	UObject* Listener = NewObject<UObject>(GetTransientPackage(), Class);
	FScriptDelegate Delegate;
	Delegate.BindUFunction(Listener, TEXT("On Pinged"));
	FTestPinged Pinged;
	Pinged.Add(Delegate);
	Pinged.Broadcast();
	EXPECT_EQ(Calls, 1);
	FScriptClassBuilder::Unregister(Class);
}

TEST(CoreDelegate, ObjectBindingsStopWithTheirObject)
{
	UTestObject* Object = NewObject<UTestObject>();
	TDelegate<void()> Method = TDelegate<void()>::CreateUObject(Object, &UTestObject::OnPing);
	int32 LambdaCalls = 0;
	TDelegate<void()> Lambda = TDelegate<void()>::CreateWeakLambda(Object, [&LambdaCalls]() { ++LambdaCalls; });
	TMulticastDelegate<void()> Multicast;
	Multicast.AddUObject(Object, &UTestObject::OnPing);

	EXPECT_TRUE(Method.ExecuteIfBound());
	EXPECT_TRUE(Lambda.ExecuteIfBound());
	Multicast.Broadcast();
	// OnPing ran twice, through the single delegate and through the multicast one; the lambda has
	// its own count.
	EXPECT_EQ(Object->Pings, 2);
	EXPECT_EQ(LambdaCalls, 1);

	// No collection follows. Being marked as garbage is enough to stop all three bindings, though
	// the object's memory can still be read for the checks below.
	Object->MarkAsGarbage();
	EXPECT_FALSE(Method.ExecuteIfBound());
	EXPECT_FALSE(Lambda.ExecuteIfBound());
	Multicast.Broadcast();
	EXPECT_EQ(Object->Pings, 2);
	EXPECT_EQ(LambdaCalls, 1);
}

TEST(CoreUObjectDelegates, MapLoadEvents)
{
	FString Loading;
	// A marker that is not null and is never dereferenced. It lets the test tell a broadcast of
	// null from a handler that did not run.
	UWorld* Loaded = reinterpret_cast<UWorld*>(1);
	const FDelegateHandle Pre = FCoreUObjectDelegates::PreLoadMap.AddLambda([&Loading](const FString& MapName) { Loading = MapName; });
	const FDelegateHandle Post = FCoreUObjectDelegates::PostLoadMapWithWorld.AddLambda([&Loaded](UWorld* World) { Loaded = World; });
	FCoreUObjectDelegates::PreLoadMap.Broadcast(TEXT("/Game/Maps/Museum"));
	FCoreUObjectDelegates::PostLoadMapWithWorld.Broadcast(nullptr);
	EXPECT_EQ(Loading, TEXT("/Game/Maps/Museum"));
	EXPECT_EQ(Loaded, nullptr);
	// The events are global and the handlers refer to locals, so both must be removed before this
	// function returns.
	FCoreUObjectDelegates::PreLoadMap.Remove(Pre);
	FCoreUObjectDelegates::PostLoadMapWithWorld.Remove(Post);
}
