// Garbage collection: what roots and reflected references keep, what dies, and weak pointers.

#include "TestReflectedTypes.h"
#include "TestPrinting.h"

#include "UObject/Package.h"

#include <gtest/gtest.h>

namespace
{
class GarbageCollection : public ::testing::Test
{
protected:
	void SetUp() override
	{
		// Collects before the counters are zeroed, so that objects left by earlier tests are
		// destroyed now and not counted in this one.
		CollectGarbage();
		UTestTracked::BeginDestroyCount = 0;
		UTestTracked::FinishDestroyCount = 0;
	}
};
}

TEST_F(GarbageCollection, UnreferencedObjectsAreDestroyedAndWeakPointersCleared)
{
	UTestTracked* Lost = NewObject<UTestTracked>();
	TWeakObjectPtr<UTestTracked> Weak(Lost);
	FWeakObjectPtr Untyped(Lost);
	EXPECT_EQ(Weak.Get(), Lost);
	CollectGarbage();
	EXPECT_EQ(UTestTracked::BeginDestroyCount, 1);
	EXPECT_EQ(UTestTracked::FinishDestroyCount, 1);
	EXPECT_FALSE(Weak.IsValid());
	// Stale means the pointer was set and its object has gone. An empty pointer is also invalid
	// but not stale.
	EXPECT_TRUE(Weak.IsStale());
	EXPECT_EQ(Untyped.Get(), nullptr);
	EXPECT_FALSE(static_cast<bool>(Weak));

	// A new object in the freed slot is not the old one.
	UTestTracked* Fresh = NewObject<UTestTracked>();
	EXPECT_EQ(Weak.Get(), nullptr);
	EXPECT_FALSE(Weak == TWeakObjectPtr<UTestTracked>(Fresh));
}

TEST_F(GarbageCollection, RootsAndReflectedReferencesKeepObjectsAlive)
{
	UTestObject* Root = NewObject<UTestObject>();
	Root->AddToRoot();
	UTestTracked* InArray = NewObject<UTestTracked>();
	UTestTracked* InMap = NewObject<UTestTracked>();
	UTestTracked* InStruct = NewObject<UTestTracked>();
	UTestTracked* Chained = NewObject<UTestTracked>();
	UTestTracked* Unreflected = NewObject<UTestTracked>();
	UTestTracked* Watched = NewObject<UTestTracked>();
	Root->Held.Add(InArray);
	Root->Cache.Add(TEXT("kept"), InMap);
	Root->Record.Held = InStruct;
	// Chained hangs on InArray, not on Root, so it survives only if marking follows references
	// from object to object.
	InArray->Next = Chained;
	Root->LastVictim = Unreflected;
	Root->Watched = Watched;

	// The order matters: the first four entries are expected to live through the collection,
	// entries 4 and 5 to die.
	TWeakObjectPtr<UTestTracked> Weak[] = {InArray, InMap, InStruct, Chained, Unreflected, Watched};
	TWeakObjectPtr<UTestPart> Part(Root->Part.Get());
	CollectGarbage();
	for (int32 Index = 0; Index < 4; ++Index)
	{
		EXPECT_TRUE(Weak[Index].IsValid()) << Index;
	}
	EXPECT_FALSE(Weak[4].IsValid()) << "a member the reflection does not see keeps nothing";
	EXPECT_FALSE(Weak[5].IsValid()) << "a weak reference keeps nothing";
	EXPECT_FALSE(Root->Watched.IsValid());
	EXPECT_TRUE(Part.IsValid());
	// Unreflected and Watched. The other four die after the root is removed, which brings the
	// total to 6 below.
	EXPECT_EQ(UTestTracked::BeginDestroyCount, 2);

	Root->RemoveFromRoot();
	CollectGarbage();
	for (const TWeakObjectPtr<UTestTracked>& Pointer : Weak)
	{
		EXPECT_FALSE(Pointer.IsValid());
	}
	EXPECT_FALSE(Part.IsValid());
	EXPECT_EQ(UTestTracked::FinishDestroyCount, 6);
}

TEST_F(GarbageCollection, ReferencesToGarbageAreClearedAndTheGarbageDestroyed)
{
	UTestObject* Root = NewObject<UTestObject>();
	Root->AddToRoot();
	UTestTracked* Member = NewObject<UTestTracked>();
	Root->Held.Add(Member);
	Root->Cache.Add(TEXT("gone"), Member);
	Member->MarkAsGarbage();
	// Copied out first because the collection sets Root's own reference to null.
	UTestPart* Part = Root->Part;
	TWeakObjectPtr<UTestPart> WeakPart(Part);
	Part->MarkAsGarbage();
	CollectGarbage();
	EXPECT_EQ(UTestTracked::BeginDestroyCount, 1);
	EXPECT_EQ(Root->Part, nullptr);
	// The array keeps its length and the map its key; just the references inside become null. Code
	// that walks such containers after a collection must expect null entries.
	ASSERT_EQ(Root->Held.Num(), 1);
	EXPECT_EQ(Root->Held[0], nullptr);
	EXPECT_EQ(*Root->Cache.Find(TEXT("gone")), nullptr);
	EXPECT_FALSE(WeakPart.IsValid());
	Root->RemoveFromRoot();
}

TEST_F(GarbageCollection, AddReferencedObjectsAndOutersKeepObjects)
{
	UTestHolder* Holder = NewObject<UTestHolder>();
	Holder->AddToRoot();
	UTestTracked* Held = NewObject<UTestTracked>();
	// Reflection does not see this container, so Held lives through the references the holder
	// reports itself.
	Holder->Unreflected.Add(Held);

	UPackage* Package = CreatePackage(TEXT("/Game/Tests/Outer"));
	UTestTracked* Inner = NewObject<UTestTracked>(Package, UTestTracked::StaticClass(), TEXT("Inner"));
	// Rooting the inner object, not the package, is what shows that the reference from an object
	// to its outer counts.
	Inner->AddToRoot();
	TWeakObjectPtr<UPackage> WeakPackage(Package);
	TWeakObjectPtr<UTestTracked> WeakHeld(Held);

	CollectGarbage();
	EXPECT_TRUE(WeakHeld.IsValid());
	EXPECT_TRUE(WeakPackage.IsValid()) << "an object keeps its outer";
	Inner->RemoveFromRoot();
	Holder->RemoveFromRoot();
	CollectGarbage();
	EXPECT_FALSE(WeakHeld.IsValid());
	EXPECT_FALSE(WeakPackage.IsValid());
}

TEST_F(GarbageCollection, KeepFlagsKeepObjects)
{
	UTestTracked* Standalone = NewObject<UTestTracked>(GetTransientPackage(), UTestTracked::StaticClass(), NAME_None, RF_Standalone);
	TWeakObjectPtr<UTestTracked> Weak(Standalone);
	// The argument names flags that act like roots for this one collection. The plain call below
	// gives the flag no such effect, and the same object dies.
	CollectGarbage(RF_Standalone);
	EXPECT_TRUE(Weak.IsValid());
	CollectGarbage();
	EXPECT_FALSE(Weak.IsValid());
}

TEST_F(GarbageCollection, StaleWeakKeysStaySafeInMaps)
{
	UTestTracked* A = NewObject<UTestTracked>();
	UTestTracked* B = NewObject<UTestTracked>();
	B->AddToRoot();
	TMap<TWeakObjectPtr<UTestTracked>, int32> Scores;
	Scores.Add(A, 1);
	Scores.Add(B, 2);
	const TWeakObjectPtr<UTestTracked> KeyA(A);
	// Taken while A is alive. If the hash depended on the object itself, it would change with A's
	// death, and the entry could no longer be found or removed in the map.
	const uint32 HashBefore = GetTypeHash(KeyA);
	CollectGarbage();
	EXPECT_FALSE(KeyA.IsValid());
	EXPECT_EQ(GetTypeHash(KeyA), HashBefore);
	ASSERT_NE(Scores.Find(KeyA), nullptr) << "the dead key is still its own entry";
	EXPECT_EQ(*Scores.Find(KeyA), 1);
	EXPECT_EQ(*Scores.Find(TWeakObjectPtr<UTestTracked>(B)), 2);
	EXPECT_EQ(Scores.Remove(KeyA), 1);
	B->RemoveFromRoot();
}

TEST_F(GarbageCollection, WeakPointerForms)
{
	UTestObject* Object = NewObject<UTestObject>();
	TObjectPtr<UTestObject> Strong(Object);
	TWeakObjectPtr<UTestObject> FromPtr(Strong);
	TWeakObjectPtr<UObject> Widened(FromPtr);
	EXPECT_EQ(FromPtr.Get(), Object);
	EXPECT_EQ(Widened.Get(), Object);
	EXPECT_TRUE(FromPtr == Widened);
	EXPECT_TRUE(FromPtr == Object);
	EXPECT_EQ(FromPtr->Label, TEXT("made"));
	EXPECT_EQ((*FromPtr).Label, TEXT("made"));
	TWeakObjectPtr<UTestObject> Empty;
	EXPECT_TRUE(Empty == nullptr);
	EXPECT_FALSE(Empty.IsStale()) << "never set is not stale";
	// Reset returns the pointer to the never-set state, which is why it is not stale although its
	// object is still alive.
	FromPtr.Reset();
	EXPECT_FALSE(FromPtr.IsValid());
	EXPECT_FALSE(FromPtr.IsStale());
}
