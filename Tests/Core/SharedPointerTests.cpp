/*
 * Tests the shared, weak and reference pointers by counting live objects. Constructors and
 * destructors of the test types adjust a static counter, which the fixture zeroes before each test
 * and expects to be zero afterwards: a leak leaves it above zero, and a double destruction takes
 * it below. One parameterised test runs the same ownership checks on several ways of creating an
 * owner, and the others cover weak pointers, deleters, objects that hand out pointers to
 * themselves, casts, moves and null access.
 */
#include "Templates/SharedPointer.h"
#include "Containers/Set.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
struct FBase
{
	static int32 Live;
	int32 Value;

	explicit FBase(int32 InValue = 0) : Value(InValue) { ++Live; }
	// Virtual because owners typed on FBase also hold FDerived objects, whose string has to be
	// destroyed too.
	virtual ~FBase() { --Live; }
};
int32 FBase::Live = 0;

struct FDerived : FBase
{
	std::string Name;

	FDerived(int32 InValue, std::string InName) : FBase(InValue), Name(MoveTemp(InName)) {}
};

class FNode : public TSharedFromThis<FNode>
{
public:
	static int32 Live;
	int32 Id;

	explicit FNode(int32 InId) : Id(InId) { ++Live; }
	virtual ~FNode() { --Live; }

	// Needs a shared owner to exist already: the result joins that owner's count instead of
	// starting a second one.
	TSharedRef<FNode> Self() { return SharedThis(this); }
};
int32 FNode::Live = 0;

class FLeaf : public FNode
{
public:
	using FNode::FNode;

	// The result has the type of this, so it refers to FLeaf although TSharedFromThis is
	// instantiated for FNode.
	TSharedRef<FLeaf> SelfAsLeaf() { return SharedThis(this); }
};

class SharedPointerTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		FBase::Live = 0;
		FNode::Live = 0;
	}

	void TearDown() override
	{
		EXPECT_EQ(FBase::Live, 0) << "an object leaked or was destroyed twice";
		EXPECT_EQ(FNode::Live, 0) << "an object leaked or was destroyed twice";
	}
};
}

// Each way of creating an owner: the last owner going destroys the object and expires observers.
struct FOwnerCase
{
	const char* Label;
	// Must return the only owner of an object whose Value is 7. As a plain function pointer it
	// accepts only lambdas without captures.
	TSharedPtr<FBase> (*Make)();
};

class SharedOwnerTest : public SharedPointerTest, public ::testing::WithParamInterface<FOwnerCase> {};

TEST_P(SharedOwnerTest, LastOwnerDestroysAndExpiresWeak)
{
	TSharedPtr<FBase> First = GetParam().Make();
	ASSERT_TRUE(First.IsValid());
	EXPECT_EQ(First->Value, 7);
	EXPECT_EQ(FBase::Live, 1);
	TWeakPtr<FBase> Weak = First;
	TSharedPtr<FBase> Second = First;
	// Only First and Second count; the weak pointer doesn't.
	EXPECT_EQ(First.GetSharedReferenceCount(), 2);
	First.Reset();
	EXPECT_FALSE(First);
	EXPECT_TRUE(Weak.IsValid());
	EXPECT_EQ(Weak.Pin().Get(), Second.Get());
	Second = nullptr;
	EXPECT_EQ(FBase::Live, 0);
	EXPECT_FALSE(Weak.IsValid());
	EXPECT_FALSE(Weak.Pin().IsValid());
	EXPECT_TRUE(Weak == nullptr);
}

// The local owners in FromSharedRef and StaticCastBack end with their lambda, so the object again
// has a single owner when the test receives it. The labels become test names and must be unique.
INSTANTIATE_TEST_SUITE_P(Owners, SharedOwnerTest, ::testing::Values(
	FOwnerCase{"MakeShared", []() -> TSharedPtr<FBase> { return MakeShared<FBase>(7); }},
	FOwnerCase{"MakeSharedDerived", []() -> TSharedPtr<FBase> { return MakeShared<FDerived>(7, "d"); }},
	FOwnerCase{"MakeShareable", []() { return TSharedPtr<FBase>(MakeShareable(new FBase(7))); }},
	FOwnerCase{"RawPointer", []() { return TSharedPtr<FBase>(new FDerived(7, "raw")); }},
	FOwnerCase{"FromSharedRef", []() { TSharedRef<FBase> Ref = MakeShareable(new FBase(7)); return Ref.ToSharedPtr(); }},
	FOwnerCase{"StaticCastBack", []() { TSharedPtr<FBase> Base = MakeShared<FDerived>(7, "c"); return TSharedPtr<FBase>(StaticCastSharedPtr<FDerived>(Base)); }}),
	[](const ::testing::TestParamInfo<FOwnerCase>& Info) { return std::string(Info.param.Label); });

TEST_F(SharedPointerTest, WeakOutlivesObjectAndCopiesExpireTogether)
{
	TWeakPtr<FBase> Weak;
	TWeakPtr<FBase> Copy;
	{
		TSharedRef<FDerived> Ref = MakeShared<FDerived>(3, "x");
		Weak = Ref;
		Copy = Weak;
		TWeakPtr<FDerived> Typed = Ref;
		EXPECT_EQ(Typed.Pin().Get(), &Ref.Get());
		// A weak pointer has to be pinned before use; the temporary owner keeps the object alive
		// until the end of the expression.
		EXPECT_EQ(StaticCastSharedPtr<FDerived>(Weak.Pin())->Name, "x");
		EXPECT_TRUE(Weak == Copy);
		EXPECT_TRUE(Weak.HasSameObject(&Ref.Get()));
	}
	EXPECT_FALSE(Weak.IsValid());
	EXPECT_FALSE(Copy.IsValid());
	Weak.Reset();
	EXPECT_FALSE(Weak.IsValid());
}

TEST_F(SharedPointerTest, CustomDeleterRunsOnce)
{
	int32 Deletions = 0;
	{
		// The deleter replaces the normal delete, so it has to free the object itself or TearDown
		// would find it alive.
		TSharedPtr<FBase> Ptr = MakeShareable(new FBase(1), [&Deletions](FBase* Object) { ++Deletions; delete Object; });
		TSharedPtr<FBase> Other = Ptr;
		Ptr.Reset();
		EXPECT_EQ(Deletions, 0);
	}
	EXPECT_EQ(Deletions, 1);
}

TEST_F(SharedPointerTest, SharedFromThisHandsOutTheSameOwner)
{
	TWeakPtr<FNode> Weak;
	{
		TSharedPtr<FNode> Owner = MakeShared<FNode>(5);
		EXPECT_TRUE(Owner->DoesSharedInstanceExist());
		TSharedRef<FNode> Again = Owner->AsShared();
		EXPECT_TRUE(Again == Owner);
		EXPECT_EQ(Owner.GetSharedReferenceCount(), 2);
		// Self() returns a temporary owner that is gone again when this statement ends.
		EXPECT_EQ(Owner->Self().Get().Id, 5);
		Weak = Owner->AsWeak();
		const FNode& ConstNode = *Owner;
		TSharedRef<const FNode> ConstRef = ConstNode.AsShared();
		EXPECT_EQ(&ConstRef.Get(), Owner.Get());
	}
	EXPECT_FALSE(Weak.IsValid());
	EXPECT_EQ(FNode::Live, 0);
}

TEST_F(SharedPointerTest, SharedFromThisThroughRawOwnershipAndDerivedClass)
{
	FLeaf* Raw = new FLeaf(9);
	EXPECT_FALSE(Raw->DoesSharedInstanceExist());
	// The object can hand out references to itself only after this line has given it a shared
	// owner.
	TSharedRef<FNode> Owner = MakeShareable(Raw);
	TSharedRef<FLeaf> Leaf = Raw->SelfAsLeaf();
	EXPECT_EQ(&Leaf.Get(), Raw);
	EXPECT_EQ(Owner.GetSharedReferenceCount(), 2);
	TSharedRef<FLeaf> Cast = StaticCastSharedRef<FLeaf>(Owner);
	EXPECT_TRUE(Cast == Leaf);
}

TEST_F(SharedPointerTest, ConstCastAndHashing)
{
	TSharedPtr<const FBase> ConstPtr = MakeShared<FBase>(2);
	TSharedPtr<FBase> Mutable = ConstCastSharedPtr<FBase>(ConstPtr);
	Mutable->Value = 4;
	EXPECT_EQ(ConstPtr->Value, 4);
	// The hash follows the object and not its constness, so both pointers agree.
	EXPECT_EQ(GetTypeHash(Mutable), GetTypeHash(ConstPtr));

	TSet<TSharedPtr<FBase>> Set;
	Set.Add(Mutable);
	Set.Add(Mutable);
	Set.Add(MakeShared<FBase>(3));
	// The second Add of Mutable finds its entry already there, so only the separate object raises
	// the count to 2.
	EXPECT_EQ(Set.Num(), 2);
	EXPECT_TRUE(Set.Contains(Mutable));
}

TEST_F(SharedPointerTest, MovesTransferOwnership)
{
	TSharedPtr<FBase> Source = MakeShared<FBase>(1);
	TSharedPtr<FBase> Target = MoveTemp(Source);
	EXPECT_FALSE(Source.IsValid());
	EXPECT_TRUE(Target.IsUnique());
	TSharedRef<FBase> Ref = Target.ToSharedRef();
	TSharedRef<FBase> MovedRef = MoveTemp(Ref);
	EXPECT_TRUE(Ref == MovedRef); // a moved-from reference stays valid
	// Target, Ref and MovedRef all own the object. A reference can't become null, so moving it
	// adds an owner instead of emptying the source.
	EXPECT_EQ(MovedRef.GetSharedReferenceCount(), 3);
}

TEST_F(SharedPointerTest, NullAccessStops)
{
	TSharedPtr<FBase> Null;
	// EXPECT_DEATH runs the statement in a child process, so the failed assertion doesn't end the
	// test run.
	EXPECT_DEATH((void)Null.ToSharedRef(), "Assertion failed");
	EXPECT_DEATH((void)Null->Value, "Assertion failed");
}
