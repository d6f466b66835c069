/*
 * Exercises delegates, multicast events, their handles and the function wrappers by binding small
 * recording targets, calling them and comparing what was recorded. The macros declare the delegate
 * types. Static functions, FListener and UWidgetOwner are the targets, and they append to strings
 * or vectors so that both the values and the call order can be checked. FListener::Live is shared
 * by the lifetime tests, which set it to 0 before they create a listener. The multicast tests
 * share one fixture whose handlers write their names into a common log.
 */
#include "Delegates/Delegate.h"
#include "Containers/Set.h"
#include "Templates/Function.h"
#include "Templates/SharedPointer.h"
#include "Templates/UniquePtr.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

// A stand-in for the object system's weak object pointer: objects are "gone" once marked destroyed.
class UObject
{
public:
	virtual ~UObject() = default;
	bool bDestroyed = false;
};

// Get answers null once the object is marked destroyed, but it reads the flag through the raw
// pointer. The object's memory must therefore outlast the wrapper, which is why the tests set the
// flag instead of freeing the object.
template<class T>
struct TWeakObjectPtr
{
	T* Object = nullptr;

	TWeakObjectPtr(T* InObject) : Object(InObject) {}
	T* Get() const { return Object && !Object->bDestroyed ? Object : nullptr; }
};

DECLARE_DELEGATE_RetVal_TwoParams(std::string, FDescribe, int32, const std::string&);
DECLARE_DELEGATE_OneParam(FOnValue, int32);
DECLARE_DELEGATE(FOnEvent);
DECLARE_MULTICAST_DELEGATE_OneParam(FOnValueChanged, int32);
DECLARE_MULTICAST_DELEGATE(FOnTick);
DECLARE_DELEGATE_EightParams(FOnEight, int32, int32, int32, int32, int32, int32, int32, std::string&);

namespace
{
std::string Join(const std::string& Form, int32 Number, const std::string& Text, int32 PayloadNumber, char PayloadChar)
{
	// The payload char is appended as a character, not as its number: 5, "five", 8 and 's' with
	// the form "static" give "static:5:five:8:s".
	return Form + ":" + std::to_string(Number) + ":" + Text + ":" + std::to_string(PayloadNumber) + ":" + PayloadChar;
}

std::string DescribeStatic(int32 Number, const std::string& Text, int32 PayloadNumber, char PayloadChar)
{
	return Join("static", Number, Text, PayloadNumber, PayloadChar);
}

class FListener : public TSharedFromThis<FListener>
{
public:
	static int32 Live;
	// Value of Live sampled inside DropOwnerThenRecord; -1 means the handler has not run yet.
	static int32 LiveAfterDrop;
	std::vector<int32> Received;
	// Must point to the caller's shared pointer before DropOwnerThenRecord runs, since the handler
	// dereferences it without a null check.
	TSharedPtr<FListener>* OwnerToDrop = nullptr;

	FListener() { ++Live; }
	~FListener() { --Live; }

	std::string Describe(int32 Number, const std::string& Text, int32 PayloadNumber, char PayloadChar) { return Join("method", Number, Text, PayloadNumber, PayloadChar); }
	std::string DescribeConst(int32 Number, const std::string& Text, int32 PayloadNumber, char PayloadChar) const { return Join("const", Number, Text, PayloadNumber, PayloadChar); }
	void OnValue(int32 Value) { Received.push_back(Value); }
	void OnValueWithPayload(int32 Value, int32 Offset) { Received.push_back(Value + Offset); }

	// Drops the last owner from inside its own handler; the call must finish on a live object.
	void DropOwnerThenRecord(int32 Value)
	{
		// From here on nothing but the running delegate call can hold the object. The two lines
		// below read and write members, so they depend on that hold.
		OwnerToDrop->Reset();
		Received.push_back(Value);
		LiveAfterDrop = Live;
	}
};
int32 FListener::Live = 0;
int32 FListener::LiveAfterDrop = -1;

class UWidgetOwner : public UObject
{
public:
	std::vector<int32> Received;
	void OnValue(int32 Value) { Received.push_back(Value); }
};
}

struct FBindingCase
{
	const char* Label;
	// A plain function pointer, so the table can use only lambdas without captures. The listener
	// comes in as an argument and stays owned by the test body.
	FDescribe (*Make)(const TSharedRef<FListener>&);
	// The result for Execute(5, "five"). It must contain "5:five", because the test searches for
	// that text to derive the second expectation.
	const char* Expected;
};

class DelegateBindingTest : public ::testing::TestWithParam<FBindingCase> {};

TEST_P(DelegateBindingTest, CallsTargetWithArgumentsThenPayload)
{
	TSharedRef<FListener> Listener = MakeShared<FListener>();
	// The listener is declared before the delegate and stays alive to the end of the test, as the
	// raw bindings need.
	const FDescribe Delegate = GetParam().Make(Listener);
	ASSERT_TRUE(Delegate.IsBound());
	EXPECT_TRUE(Delegate.GetHandle().IsValid());
	EXPECT_EQ(Delegate.Execute(5, "five"), GetParam().Expected);
	const FDescribe Copy = Delegate;
	// Swaps the six characters "5:five" for "6:six", so "lambda:5:five:7:l" becomes
	// "lambda:6:six:7:l". The payload part must stay the same, which shows that the copy carries
	// the bound values.
	EXPECT_EQ(Copy.Execute(6, "six"), std::string(GetParam().Expected).replace(std::string(GetParam().Expected).find("5:five"), 6, "6:six"));
	EXPECT_EQ(Copy.GetHandle(), Delegate.GetHandle());
}

// Each row binds in a different way, and its payload char tells which binding produced a result.
// The last lambda turns labels into test names, so labels must be unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(Forms, DelegateBindingTest, ::testing::Values(
	FBindingCase{"Lambda", [](const TSharedRef<FListener>&) {
		return FDescribe::CreateLambda([](int32 N, const std::string& T, int32 P, char C) { return Join("lambda", N, T, P, C); }, 7, 'l');
	}, "lambda:5:five:7:l"},
	FBindingCase{"LambdaNoPayload", [](const TSharedRef<FListener>&) {
		// With no payload bound, the lambda receives just the two call arguments; 0 and '-' are
		// fixed fillers for Join.
		return FDescribe::CreateLambda([](int32 N, const std::string& T) { return Join("bare", N, T, 0, '-'); });
	}, "bare:5:five:0:-"},
	FBindingCase{"Static", [](const TSharedRef<FListener>&) { return FDescribe::CreateStatic(&DescribeStatic, 8, 's'); }, "static:5:five:8:s"},
	FBindingCase{"Raw", [](const TSharedRef<FListener>& L) { return FDescribe::CreateRaw(&L.Get(), &FListener::Describe, 9, 'r'); }, "method:5:five:9:r"},
	FBindingCase{"RawConst", [](const TSharedRef<FListener>& L) { const FListener* C = &L.Get(); return FDescribe::CreateRaw(C, &FListener::DescribeConst, 1, 'c'); }, "const:5:five:1:c"},
	FBindingCase{"SPRef", [](const TSharedRef<FListener>& L) { return FDescribe::CreateSP(L, &FListener::Describe, 2, 'p'); }, "method:5:five:2:p"},
	FBindingCase{"SPPtrConst", [](const TSharedRef<FListener>& L) { return FDescribe::CreateSP(TSharedPtr<FListener>(L), &FListener::DescribeConst, 3, 'q'); }, "const:5:five:3:q"},
	FBindingCase{"SPFromThis", [](const TSharedRef<FListener>& L) { return FDescribe::CreateSP(&L.Get(), &FListener::Describe, 4, 't'); }, "method:5:five:4:t"},
	FBindingCase{"BindSP", [](const TSharedRef<FListener>& L) { FDescribe D; D.BindSP(L, &FListener::Describe, 5, 'b'); return D; }, "method:5:five:5:b"},
	FBindingCase{"BindRaw", [](const TSharedRef<FListener>& L) { FDescribe D; D.BindRaw(&L.Get(), &FListener::Describe, 6, 'w'); return D; }, "method:5:five:6:w"},
	FBindingCase{"BindStatic", [](const TSharedRef<FListener>&) { FDescribe D; D.BindStatic(&DescribeStatic, 7, 'x'); return D; }, "static:5:five:7:x"},
	FBindingCase{"BindLambda", [](const TSharedRef<FListener>&) { FDescribe D; D.BindLambda([](int32 N, const std::string& T, std::string S) { return Join(S, N, T, 0, '0'); }, std::string("payload")); return D; }, "payload:5:five:0:0"}),
	[](const ::testing::TestParamInfo<FBindingCase>& Info) { return std::string(Info.param.Label); });

TEST(DelegateTest, UnboundAndUnbinding)
{
	FOnValue Delegate;
	EXPECT_FALSE(Delegate.IsBound());
	EXPECT_FALSE(Delegate.ExecuteIfBound(1));
	EXPECT_FALSE(Delegate.GetHandle().IsValid());
	int32 Seen = 0;
	Delegate.BindLambda([&Seen](int32 V) { Seen = V; });
	EXPECT_TRUE(Delegate.ExecuteIfBound(4));
	EXPECT_EQ(Seen, 4);
	Delegate.Unbind();
	EXPECT_FALSE(Delegate.ExecuteIfBound(5));
	// Still 4: the call with 5 after Unbind never reached the lambda.
	EXPECT_EQ(Seen, 4);
	// The death test runs the call in a child process and matches its error output, so the failed
	// assertion does not end this test run.
	EXPECT_DEATH(Delegate.Execute(1), "Assertion failed");
}

TEST(DelegateTest, SPBindingStopsWhenObjectDies)
{
	FListener::Live = 0;
	FOnValue Single;
	FOnValueChanged Multi;
	{
		TSharedRef<FListener> Listener = MakeShared<FListener>();
		Single.BindSP(Listener, &FListener::OnValue);
		// The payload is added to the broadcast value, so Broadcast(2) records 2 + 100 = 102.
		Multi.AddSP(Listener, &FListener::OnValueWithPayload, 100);
		EXPECT_TRUE(Single.IsBoundToObject(&Listener.Get()));
		EXPECT_TRUE(Single.ExecuteIfBound(1));
		Multi.Broadcast(2);
		EXPECT_EQ(Listener->Received, (std::vector<int32>{1, 102}));
		// Null must not count as a match even while the delegate is bound.
		EXPECT_FALSE(Single.IsBoundToObject(nullptr));
	}
	// The inner scope held the sole lasting owner. Reaching 0 here proves that neither delegate
	// keeps the listener alive.
	EXPECT_EQ(FListener::Live, 0);
	EXPECT_FALSE(Single.IsBound());
	EXPECT_FALSE(Single.ExecuteIfBound(3));
	EXPECT_FALSE(Multi.IsBound());
	// A broadcast over a dead binding is allowed and does nothing, unlike Execute on a single
	// delegate below.
	Multi.Broadcast(4);
	EXPECT_DEATH(Single.Execute(5), "Assertion failed");
}

TEST(DelegateTest, SPBindingKeepsObjectAliveDuringItsCall)
{
	FListener::Live = 0;
	TSharedPtr<FListener> Owner = MakeShared<FListener>();
	Owner->OwnerToDrop = &Owner;
	// The shared reference made here is a temporary, so after this statement Owner is the one
	// remaining strong owner.
	FOnValue Delegate = FOnValue::CreateSP(Owner.ToSharedRef(), &FListener::DropOwnerThenRecord);
	Delegate.Execute(7);
	// One live object inside the handler and none after the call: the delegate held the listener
	// for the length of the call and then let it go.
	EXPECT_EQ(FListener::LiveAfterDrop, 1);
	EXPECT_FALSE(Owner.IsValid());
	EXPECT_EQ(FListener::Live, 0);
	EXPECT_FALSE(Delegate.IsBound());
}

TEST(DelegateTest, WeakObjectFormsStopWhenOwnerIsGone)
{
	UWidgetOwner Owner;
	int32 LambdaCalls = 0;
	FOnValue Method = FOnValue::CreateUObject(&Owner, &UWidgetOwner::OnValue);
	// The payload arrives as Extra, so a call with 2 adds 2 + 10 = 12 to LambdaCalls.
	FOnValue Lambda = FOnValue::CreateWeakLambda(&Owner, [&LambdaCalls](int32 V, int32 Extra) { LambdaCalls += V + Extra; }, 10);
	FOnValueChanged Multi;
	Multi.AddUObject(&Owner, &UWidgetOwner::OnValue);
	Multi.AddWeakLambda(&Owner, [&LambdaCalls](int32 V) { LambdaCalls += V; });
	EXPECT_TRUE(Method.ExecuteIfBound(1));
	EXPECT_TRUE(Lambda.ExecuteIfBound(2));
	Multi.Broadcast(3);
	EXPECT_EQ(Owner.Received, (std::vector<int32>{1, 3}));
	// 12 from the single delegate plus 3 from the broadcast.
	EXPECT_EQ(LambdaCalls, 15);
	EXPECT_TRUE(Multi.IsBoundToObject(&Owner));

	// Owner stays in memory and only its flag changes, so Received can still be read below to show
	// that nothing was added.
	Owner.bDestroyed = true;
	EXPECT_FALSE(Method.IsBound());
	EXPECT_FALSE(Lambda.ExecuteIfBound(4));
	EXPECT_FALSE(Multi.IsBound());
	Multi.Broadcast(5);
	EXPECT_EQ(Owner.Received, (std::vector<int32>{1, 3}));
	EXPECT_EQ(LambdaCalls, 15);
}

TEST(DelegateTest, MacrosDeclareTheirSignatures)
{
	FOnEight Eight = FOnEight::CreateLambda([](int32 A, int32 B, int32 C, int32 D, int32 E, int32 F, int32 G, std::string& Out) {
		for (int32 V : {A, B, C, D, E, F, G})
		{
			Out += std::to_string(V);
		}
	});
	std::string Out;
	// Out is passed as a reference through the eighth parameter, so the handler's appends land in
	// the local string.
	Eight.Execute(1, 2, 3, 4, 5, 6, 7, Out);
	const FOnEvent NoParams = FOnEvent::CreateLambda([&Out] { Out += "!"; });
	NoParams.Execute();
	EXPECT_EQ(Out, "1234567!");
}

// A log of which handlers ran, shared by the multicast cases.
class MulticastTest : public ::testing::Test
{
protected:
	std::vector<std::string> Calls;
	FOnTick Event;

	// Name is captured by value because the parameter is gone by the time the handler runs. The
	// returned handle is what the tests use to remove the entry.
	FDelegateHandle AddNamed(const std::string& Name)
	{
		return Event.AddLambda([this, Name] { Calls.push_back(Name); });
	}
};

TEST_F(MulticastTest, RunsLastAddedFirstAndRemovesByHandle)
{
	const FDelegateHandle A = AddNamed("a");
	const FDelegateHandle B = AddNamed("b");
	AddNamed("c");
	EXPECT_NE(A, B);
	Event.Broadcast();
	EXPECT_EQ(Calls, (std::vector<std::string>{"c", "b", "a"}));
	EXPECT_TRUE(Event.Remove(B));
	// A handle works once: removing it again, or removing a default handle, reports false and
	// leaves the list alone.
	EXPECT_FALSE(Event.Remove(B));
	EXPECT_FALSE(Event.Remove(FDelegateHandle()));
	Calls.clear();
	Event.Broadcast();
	EXPECT_EQ(Calls, (std::vector<std::string>{"c", "a"}));
	Event.Clear();
	EXPECT_FALSE(Event.IsBound());
	Calls.clear();
	Event.Broadcast();
	EXPECT_TRUE(Calls.empty());
}

TEST_F(MulticastTest, HandlersChangingTheListDuringBroadcast)
{
	FDelegateHandle First = AddNamed("first");
	AddNamed("second");
	// Captured by reference below, since its value is assigned only after AddLambda has returned.
	// It must stay in scope while the broadcast runs.
	FDelegateHandle Self;
	// Runs first (last added): removes itself and "first", which has not run yet, and adds "late".
	Self = Event.AddLambda([this, &Self, First] {
		Calls.push_back("self");
		EXPECT_TRUE(Event.Remove(Self));
		EXPECT_TRUE(Event.Remove(First));
		// The handler still uses its captured this after removing itself, so its stored lambda
		// must survive until it returns.
		AddNamed("late");
		Calls.push_back("self-after");
	});
	Event.Broadcast();
	EXPECT_EQ(Calls, (std::vector<std::string>{"self", "self-after", "second"}));
	Calls.clear();
	Event.Broadcast();
	// "late" was skipped by the broadcast that added it. Now it is the newest entry and runs
	// before "second".
	EXPECT_EQ(Calls, (std::vector<std::string>{"late", "second"}));
}

TEST_F(MulticastTest, ClearDuringBroadcastStopsTheRest)
{
	// Added first and so due to run last, after the handler that clears the list.
	AddNamed("never");
	Event.AddLambda([this] { Calls.push_back("clearer"); Event.Clear(); });
	Event.Broadcast();
	EXPECT_EQ(Calls, (std::vector<std::string>{"clearer"}));
	EXPECT_FALSE(Event.IsBound());
}

TEST(MulticastBindingTest, FormsAndRemoveAllByObject)
{
	FListener::Live = 0;
	TSharedRef<FListener> Listener = MakeShared<FListener>();
	// Lives on the stack with no shared owner, so it is bound with the raw forms only.
	FListener Other;
	FOnValueChanged Event;
	Event.AddRaw(&Listener.Get(), &FListener::OnValue);
	Event.AddSP(&Listener.Get(), &FListener::OnValueWithPayload, 1000);
	Event.AddRaw(&Other, &FListener::OnValue);
	// Static so that the lambda given to AddStatic can use it without a capture. It is cleared
	// next because it keeps its contents if the test is repeated in one process.
	static std::vector<int32> StaticSeen;
	StaticSeen.clear();
	Event.AddStatic([](int32 V, int32 Tag) { StaticSeen.push_back(V * Tag); }, 2);
	Event.Add(FOnValueChanged::FDelegate::CreateRaw(&Other, &FListener::OnValueWithPayload, 10));
	Event.Broadcast(5);
	// The newest binding runs first: the payload form records 5 + 1000 = 1005 before the plain one
	// records 5.
	EXPECT_EQ(Listener->Received, (std::vector<int32>{1005, 5}));
	EXPECT_EQ(Other.Received, (std::vector<int32>{15, 5}));
	EXPECT_EQ(StaticSeen, (std::vector<int32>{10}));

	// Matching is by object, whatever the binding form, so the raw and the shared binding both go.
	EXPECT_EQ(Event.RemoveAll(&Listener.Get()), 2);
	EXPECT_FALSE(Event.IsBoundToObject(&Listener.Get()));
	EXPECT_TRUE(Event.IsBoundToObject(&Other));
	Event.Broadcast(6);
	EXPECT_EQ(Listener->Received.size(), 2u);
	EXPECT_EQ(Other.Received, (std::vector<int32>{15, 5, 16, 6}));
}

TEST(DelegateHandleTest, HandlesAreDistinctAndHashable)
{
	FOnTick Event;
	TSet<FDelegateHandle> Handles;
	for (int32 I = 0; I < 10; ++I)
	{
		// The ten lambdas are alike, so the set reaches ten entries only if each Add yields its
		// own handle.
		Handles.Add(Event.AddLambda([] {}));
	}
	EXPECT_EQ(Handles.Num(), 10);
	FDelegateHandle Handle = *Handles.begin();
	EXPECT_TRUE(Handle.IsValid());
	Handle.Reset();
	EXPECT_FALSE(Handle.IsValid());
	EXPECT_EQ(Handle, FDelegateHandle());
}

TEST(FunctionTest, EmptyAndBoundFunctions)
{
	TFunction<int32(int32)> Empty;
	EXPECT_FALSE(Empty);
	EXPECT_TRUE(Empty == nullptr);
	EXPECT_DEATH(Empty(1), "Assertion failed");

	int32 Calls = 0;
	// Captures a copy of Calls, so the count lives inside the function object and the local stays
	// 0.
	TFunction<int32(int32)> Counter = [Calls](int32 Step) mutable { Calls += Step; return Calls; };
	TFunction<int32(int32)> Copy = Counter;
	EXPECT_TRUE(Counter);
	EXPECT_EQ(Counter(2), 2);
	EXPECT_EQ(Counter(2), 4);
	EXPECT_EQ(Copy(1), 1); // copies carry their own state
	Counter = nullptr;
	EXPECT_FALSE(Counter);

	int32 (*NullFunction)(int32) = nullptr;
	// A null function pointer must give an empty TFunction, not a bound one that would fail when
	// called.
	TFunction<int32(int32)> FromNull = NullFunction;
	EXPECT_FALSE(FromNull);
}

TEST(FunctionTest, UniqueFunctionOwnsMoveOnlyState)
{
	TUniquePtr<int32> Value = MakeUnique<int32>(41);
	// The captured unique pointer makes the lambda move-only, which calls for TUniqueFunction
	// rather than the copyable TFunction.
	TUniqueFunction<int32()> Function = [Value = MoveTemp(Value)] { return *Value + 1; };
	TUniqueFunction<int32()> Moved = MoveTemp(Function);
	EXPECT_FALSE(Function);
	EXPECT_EQ(Moved(), 42);

	auto Doubler = [](int32 V) { return V * 2; };
	// TFunctionRef refers to the callable without owning it. Doubler is a named local, so it
	// outlives the call.
	auto Apply = [](TFunctionRef<int32(int32)> Ref, int32 V) { return Ref(V); };
	EXPECT_EQ(Apply(Doubler, 21), 42);
}
