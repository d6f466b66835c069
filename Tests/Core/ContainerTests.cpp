#include "Containers/Array.h"
#include "Templates/UniquePtr.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
std::vector<int32> ToVector(const TArray<int32>& Array)
{
	return std::vector<int32>(Array.begin(), Array.end());
}

// Counts live instances, so leaks and double destruction show.
struct FTracked
{
	static int32 Live;
	std::string Name;

	FTracked(std::string InName = "x") : Name(MoveTemp(InName)) { ++Live; }
	FTracked(const FTracked& Other) : Name(Other.Name) { ++Live; }
	FTracked(FTracked&& Other) : Name(MoveTemp(Other.Name)) { ++Live; }
	FTracked& operator=(const FTracked&) = default;
	FTracked& operator=(FTracked&&) = default;
	~FTracked() { --Live; }
	bool operator==(const FTracked& Other) const { return Name == Other.Name; }
};
int32 FTracked::Live = 0;
}

struct FArrayEditCase
{
	const char* Label;
	void (*Edit)(TArray<int32>&);
	std::vector<int32> Expected;
};

class ArrayEditTest : public ::testing::TestWithParam<FArrayEditCase> {};

TEST_P(ArrayEditTest, EditsGiveExpectedContents)
{
	TArray<int32> Array = {1, 2, 3, 2, 4, 2};
	GetParam().Edit(Array);
	EXPECT_EQ(ToVector(Array), GetParam().Expected);
}

INSTANTIATE_TEST_SUITE_P(Edits, ArrayEditTest, ::testing::Values(
	FArrayEditCase{"RemoveAllEqual", [](TArray<int32>& A) { A.Remove(2); }, {1, 3, 4}},
	FArrayEditCase{"RemoveSingle", [](TArray<int32>& A) { A.RemoveSingle(2); }, {1, 3, 2, 4, 2}},
	FArrayEditCase{"RemoveAtRange", [](TArray<int32>& A) { A.RemoveAt(1, 3); }, {1, 4, 2}},
	FArrayEditCase{"RemoveAtSwap", [](TArray<int32>& A) { A.RemoveAtSwap(0); }, {2, 2, 3, 2, 4}},
	FArrayEditCase{"RemoveAtSwapRangeNearEnd", [](TArray<int32>& A) { A.RemoveAtSwap(3, 2); }, {1, 2, 3, 2}},
	FArrayEditCase{"RemoveSwap", [](TArray<int32>& A) { A.RemoveSwap(2); }, {1, 4, 3}},
	FArrayEditCase{"RemoveAllPredicate", [](TArray<int32>& A) { A.RemoveAll([](int32 V) { return V > 2; }); }, {1, 2, 2, 2}},
	FArrayEditCase{"InsertFront", [](TArray<int32>& A) { A.Insert(9, 0); }, {9, 1, 2, 3, 2, 4, 2}},
	FArrayEditCase{"InsertEnd", [](TArray<int32>& A) { A.Insert(9, 6); }, {1, 2, 3, 2, 4, 2, 9}},
	FArrayEditCase{"InsertArray", [](TArray<int32>& A) { A.Insert(TArray<int32>{7, 8}, 2); }, {1, 2, 7, 8, 3, 2, 4, 2}},
	FArrayEditCase{"AppendSelf", [](TArray<int32>& A) { A.Append(A.GetData(), 2); }, {1, 2, 3, 2, 4, 2, 1, 2}},
	FArrayEditCase{"AddOwnElement", [](TArray<int32>& A) { A.Shrink(); A.Add(A[4]); }, {1, 2, 3, 2, 4, 2, 4}},
	FArrayEditCase{"RemoveOwnElement", [](TArray<int32>& A) { A.Remove(A[1]); }, {1, 3, 4}},
	FArrayEditCase{"AddUniqueExisting", [](TArray<int32>& A) { A.AddUnique(3); }, {1, 2, 3, 2, 4, 2}},
	FArrayEditCase{"SortDefault", [](TArray<int32>& A) { A.Sort(); }, {1, 2, 2, 2, 3, 4}},
	FArrayEditCase{"SortPredicate", [](TArray<int32>& A) { A.Sort([](int32 X, int32 Y) { return X > Y; }); }, {4, 3, 2, 2, 2, 1}},
	FArrayEditCase{"SwapElements", [](TArray<int32>& A) { A.Swap(0, 5); }, {2, 2, 3, 2, 4, 1}},
	FArrayEditCase{"SetNumGrowsWithZeros", [](TArray<int32>& A) { A.SetNumZeroed(8); }, {1, 2, 3, 2, 4, 2, 0, 0}},
	FArrayEditCase{"SetNumShrinks", [](TArray<int32>& A) { A.SetNum(2); }, {1, 2}},
	FArrayEditCase{"InitReplaces", [](TArray<int32>& A) { A.Init(A[2], 3); }, {3, 3, 3}},
	FArrayEditCase{"PopTakesLast", [](TArray<int32>& A) { A.Pop(); }, {1, 2, 3, 2, 4}},
	FArrayEditCase{"IteratorRemoveCurrent", [](TArray<int32>& A) {
		for (auto It = A.CreateIterator(); It; ++It) { if (*It == 2) { It.RemoveCurrent(); } }
	}, {1, 3, 4}}),
	[](const ::testing::TestParamInfo<FArrayEditCase>& Info) { return std::string(Info.param.Label); });

TEST(ArrayTest, ReturnValuesOfAddRemoveAndFind)
{
	TArray<int32> Array = {5, 6, 5};
	EXPECT_EQ(Array.Add(7), 3);
	EXPECT_EQ(Array.AddUnique(6), 1);
	EXPECT_EQ(Array.Remove(5), 2);
	EXPECT_EQ(Array.Remove(42), 0);
	EXPECT_EQ(ToVector(Array), (std::vector<int32>{6, 7}));
	EXPECT_EQ(Array.Find(7), 1);
	EXPECT_EQ(Array.Find(8), INDEX_NONE);
	int32 Index = -5;
	EXPECT_TRUE(Array.Find(6, Index));
	EXPECT_EQ(Index, 0);
	EXPECT_FALSE(Array.Find(8, Index));
	EXPECT_EQ(Index, INDEX_NONE);
	Array.Append({6, 9});
	EXPECT_EQ(Array.FindLast(6), 2);
	EXPECT_EQ(Array.Last(), 9);
	EXPECT_EQ(Array.Last(1), 6);
	EXPECT_EQ(Array.Top(), 9);
	EXPECT_EQ(*Array.FindByPredicate([](int32 V) { return V > 6; }), 7);
	EXPECT_EQ(Array.FindByPredicate([](int32 V) { return V > 100; }), nullptr);
	EXPECT_EQ(Array.IndexOfByPredicate([](int32 V) { return V == 9; }), 3);
	EXPECT_EQ(Array.IndexOfByKey(7), 1);
	EXPECT_TRUE(Array.ContainsByPredicate([](int32 V) { return V == 9; }));
	EXPECT_EQ(ToVector(Array.FilterByPredicate([](int32 V) { return V != 6; })), (std::vector<int32>{7, 9}));
	EXPECT_FALSE(Array.IsValidIndex(4));
	EXPECT_FALSE(Array.IsValidIndex(-1));
}

TEST(ArrayTest, IteratorIndexFollowsRemoval)
{
	TArray<int32> Array = {10, 11, 12, 13};
	std::vector<int32> SeenIndices;
	for (auto It = Array.CreateIterator(); It; ++It)
	{
		SeenIndices.push_back(It.GetIndex());
		if (*It % 2 == 1)
		{
			It.RemoveCurrent();
		}
	}
	EXPECT_EQ(SeenIndices, (std::vector<int32>{0, 1, 1, 2}));
	EXPECT_EQ(ToVector(Array), (std::vector<int32>{10, 12}));
}

TEST(ArrayTest, PointerArraysSortByPointee)
{
	int32 Values[] = {30, 10, 20};
	TArray<int32*> Pointers = {&Values[0], &Values[1], &Values[2]};
	Pointers.Sort();
	EXPECT_EQ(*Pointers[0], 10);
	EXPECT_EQ(*Pointers[2], 30);
	Pointers.StableSort([](const int32& A, const int32& B) { return A > B; });
	EXPECT_EQ(Pointers[0], &Values[0]);
	EXPECT_EQ(Pointers[1], &Values[2]);
	EXPECT_EQ(Pointers[2], &Values[1]);
}

TEST(ArrayTest, StableSortKeepsOrderOfEquals)
{
	TArray<std::pair<int32, char>> Array = {{2, 'a'}, {1, 'b'}, {2, 'c'}, {1, 'd'}};
	Array.StableSort([](const auto& A, const auto& B) { return A.first < B.first; });
	std::string Order;
	for (const auto& Pair : Array)
	{
		Order += Pair.second;
	}
	EXPECT_EQ(Order, "bdac");
}

TEST(ArrayTest, MoveOnlyElementsSurviveGrowthAndEdits)
{
	TArray<TUniquePtr<int32>> Array;
	for (int32 I = 0; I < 40; ++I)
	{
		Array.Add(MakeUnique<int32>(I));
	}
	Array.EmplaceAt(0, MakeUnique<int32>(-1));
	Array.RemoveAt(10, 5);
	Array.RemoveAll([](const TUniquePtr<int32>& P) { return *P % 2 == 0; });
	TUniquePtr<int32> Last = Array.Pop();
	EXPECT_EQ(*Last, 39);
	TArray<TUniquePtr<int32>> Moved = MoveTemp(Array);
	EXPECT_TRUE(Array.IsEmpty());
	ASSERT_EQ(Moved.Num(), 17);
	EXPECT_EQ(*Moved[0], -1);
	EXPECT_EQ(*Moved[1], 1);
	EXPECT_EQ(*Moved[4], 7);
	EXPECT_EQ(*Moved[5], 15);
}

TEST(ArrayTest, NonTrivialElementsAreDestroyedExactlyOnce)
{
	FTracked::Live = 0;
	{
		TArray<FTracked> Array;
		for (int32 I = 0; I < 20; ++I)
		{
			Array.Emplace(std::to_string(I));
		}
		Array.Insert(FTracked("front"), 0);
		Array.RemoveAt(3, 4);
		Array.Remove(FTracked("10"));
		Array.SetNum(30);
		TArray<FTracked> Copy = Array;
		EXPECT_TRUE(Copy == Array);
		Copy[0].Name = "changed";
		EXPECT_TRUE(Copy != Array);
		Array.Reset();
		EXPECT_EQ(Array.Num(), 0);
		EXPECT_GE(Array.Max(), 30);
		EXPECT_EQ(FTracked::Live, 30);
		Array.Empty();
		EXPECT_EQ(Array.Max(), 0);
	}
	EXPECT_EQ(FTracked::Live, 0);
}

TEST(ArrayTest, ConstructionAndCapacity)
{
	const int32 Raw[] = {4, 5, 6};
	TArray<int32> FromPointer(Raw, UE_ARRAY_COUNT(Raw));
	EXPECT_EQ(ToVector(FromPointer), (std::vector<int32>{4, 5, 6}));
	TArray<int32> Other;
	Other.Reserve(100);
	EXPECT_GE(Other.Max(), 100);
	Other += FromPointer;
	Other += {7};
	EXPECT_EQ(ToVector(Other), (std::vector<int32>{4, 5, 6, 7}));
	Other.Shrink();
	EXPECT_EQ(Other.Max(), 4);
	EXPECT_EQ(Other.AddZeroed(2), 4);
	EXPECT_EQ(Other[5], 0);
	EXPECT_EQ(Other.AddDefaulted(), 6);
	Other.Empty(10);
	EXPECT_EQ(Other.Max(), 10);
}

TEST(ArrayDeathTest, BadIndexStops)
{
	TArray<int32> Array = {1};
	EXPECT_DEATH(Array[1] = 2, "Assertion failed");
	EXPECT_DEATH(Array[-1] = 2, "Assertion failed");
	TArray<int32> Empty;
	EXPECT_DEATH(Empty.Pop(), "Assertion failed");
}
