/*
 * Checks the arrays, maps, sets, tuples and optionals against exact expected contents, return
 * values and capacities. Edits to arrays and to map order are table-driven: each case applies one
 * function to a fixed starting container, and the result is copied into a std::vector for
 * comparison. Other tests use helper types that count live objects or key comparisons, or a plain
 * reference list driven by the same random edits. Those counters are static, so a test resets them
 * before it relies on them. Broken preconditions are checked with death tests that expect a failed
 * assertion.
 */
#include "Containers/Array.h"
#include "Containers/Map.h"
#include "Containers/Set.h"
#include "Containers/UnrealString.h"
#include "Misc/Optional.h"
#include "Templates/Tuple.h"
#include "Templates/UniquePtr.h"

#include <gtest/gtest.h>

#include <cctype>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace
{
// Copies through begin() and end(), so iteration is checked along with the contents.
std::vector<int32> ToVector(const TArray<int32>& Array)
{
	return std::vector<int32>(Array.begin(), Array.end());
}

// Counts live instances, so leaks and double destruction show.
struct FTracked
{
	// Shared by all instances in the process, so a test must zero it before counting.
	static int32 Live;
	std::string Name;

	// The default argument makes this the default constructor too, which SetNum needs when it
	// grows an array.
	FTracked(std::string InName = "x") : Name(MoveTemp(InName)) { ++Live; }
	FTracked(const FTracked& Other) : Name(Other.Name) { ++Live; }
	// A move counts as a new instance because the moved-from object still runs its destructor
	// later.
	FTracked(FTracked&& Other) : Name(MoveTemp(Other.Name)) { ++Live; }
	// Assignment creates and destroys no object, so the defaulted operators rightly leave Live
	// alone.
	FTracked& operator=(const FTracked&) = default;
	FTracked& operator=(FTracked&&) = default;
	~FTracked() { --Live; }
	bool operator==(const FTracked& Other) const { return Name == Other.Name; }
};
int32 FTracked::Live = 0;
}

struct FArrayEditCase
{
	// Becomes part of the test's name, so it must be unique within the table and hold only
	// letters, digits or underscores.
	const char* Label;
	// A plain function pointer, so the lambdas in the table cannot capture anything.
	void (*Edit)(TArray<int32>&);
	std::vector<int32> Expected;
};

class ArrayEditTest : public ::testing::TestWithParam<FArrayEditCase> {};

TEST_P(ArrayEditTest, EditsGiveExpectedContents)
{
	// The value 2 sits at indices 1, 3 and 5, which tells removing one match from removing all,
	// and includes the last element as an edge case.
	TArray<int32> Array = {1, 2, 3, 2, 4, 2};
	GetParam().Edit(Array);
	EXPECT_EQ(ToVector(Array), GetParam().Expected);
}

// The swap removals fill a gap from the end instead of shifting. RemoveSwap(2) must look again at
// a slot it has just filled: the last 2 moves into index 1, goes as well, then 4 takes its place,
// giving 1, 4, 3. Several cases pass a reference or pointer into the array itself. AddOwnElement
// shrinks first so that Add has no spare room and must grow while its argument still refers to the
// old storage, and RemoveOwnElement compares against an element that the removal may overwrite.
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
		// RemoveCurrent leaves the iterator so that the following ++It lands on the element that
		// moved into the gap, so nothing is skipped.
		for (auto It = A.CreateIterator(); It; ++It) { if (*It == 2) { It.RemoveCurrent(); } }
	}, {1, 3, 4}}),
	[](const ::testing::TestParamInfo<FArrayEditCase>& Info) { return std::string(Info.param.Label); });

TEST(ArrayTest, ReturnValuesOfAddRemoveAndFind)
{
	TArray<int32> Array = {5, 6, 5};
	EXPECT_EQ(Array.Add(7), 3);
	EXPECT_EQ(Array.AddUnique(6), 1);
	// Returns how many elements went, here both fives, while Add and AddUnique return an index.
	EXPECT_EQ(Array.Remove(5), 2);
	EXPECT_EQ(Array.Remove(42), 0);
	EXPECT_EQ(ToVector(Array), (std::vector<int32>{6, 7}));
	EXPECT_EQ(Array.Find(7), 1);
	EXPECT_EQ(Array.Find(8), INDEX_NONE);
	// Starts at a value that Find never reports, so both the hit and the miss must be seen to
	// write it.
	int32 Index = -5;
	EXPECT_TRUE(Array.Find(6, Index));
	EXPECT_EQ(Index, 0);
	EXPECT_FALSE(Array.Find(8, Index));
	EXPECT_EQ(Index, INDEX_NONE);
	// The array is now 6, 7, 6, 9, which the remaining searches rely on.
	Array.Append({6, 9});
	EXPECT_EQ(Array.FindLast(6), 2);
	EXPECT_EQ(Array.Last(), 9);
	// The argument counts back from the end, so 1 means the last but one.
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
	// 11 goes from index 1, 12 slides into that place and is visited at index 1 again, then 13 is
	// seen at 2.
	EXPECT_EQ(SeenIndices, (std::vector<int32>{0, 1, 1, 2}));
	EXPECT_EQ(ToVector(Array), (std::vector<int32>{10, 12}));
}

TEST(ArrayTest, PointerArraysSortByPointee)
{
	int32 Values[] = {30, 10, 20};
	TArray<int32*> Pointers = {&Values[0], &Values[1], &Values[2]};
	// Without a predicate, pointers are ordered by the values they point to, not by address.
	Pointers.Sort();
	EXPECT_EQ(*Pointers[0], 10);
	EXPECT_EQ(*Pointers[2], 30);
	// The predicate receives the pointed-to values as references, even though the elements are
	// pointers.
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
	// Both ones come first as b, d and both twos follow as a, c, each pair in its original order.
	EXPECT_EQ(Order, "bdac");
}

TEST(ArrayTest, MoveOnlyElementsSurviveGrowthAndEdits)
{
	TArray<TUniquePtr<int32>> Array;
	for (int32 I = 0; I < 40; ++I)
	{
		Array.Add(MakeUnique<int32>(I));
	}
	// Shifts forty elements up by one, which for unique pointers can be done only by moving.
	Array.EmplaceAt(0, MakeUnique<int32>(-1));
	// Takes out the values 9 to 13, since the -1 in front puts each value one index higher.
	Array.RemoveAt(10, 5);
	// Keeps -1, because -1 % 2 is -1 in C++ and not 0.
	Array.RemoveAll([](const TUniquePtr<int32>& P) { return *P % 2 == 0; });
	TUniquePtr<int32> Last = Array.Pop();
	EXPECT_EQ(*Last, 39);
	TArray<TUniquePtr<int32>> Moved = MoveTemp(Array);
	EXPECT_TRUE(Array.IsEmpty());
	// The -1 and the twenty odd numbers make 21; 9, 11 and 13 went with the range and 39 with Pop,
	// which leaves 17.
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
		// The count goes from 20 to 21 here, to 17 after the range is removed and to 16 after "10"
		// goes, so SetNum(30) has to construct 14 more.
		Array.Insert(FTracked("front"), 0);
		Array.RemoveAt(3, 4);
		Array.Remove(FTracked("10"));
		Array.SetNum(30);
		TArray<FTracked> Copy = Array;
		EXPECT_TRUE(Copy == Array);
		// Changing the copy must not reach the original, which shows that the elements were copied
		// and not shared.
		Copy[0].Name = "changed";
		EXPECT_TRUE(Copy != Array);
		// Reset destroys the elements but keeps the storage, so the 30 objects still alive belong
		// to Copy. Empty gives the storage back as well.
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
	// Returns the index of the first added element, so the two zeros sit at 4 and 5.
	EXPECT_EQ(Other.AddZeroed(2), 4);
	EXPECT_EQ(Other[5], 0);
	// Only the index is checked, as the test makes no promise about the new integer's value.
	EXPECT_EQ(Other.AddDefaulted(), 6);
	Other.Empty(10);
	EXPECT_EQ(Other.Max(), 10);

	TArray<int32> Large;
	Large.SetNumZeroed(1000);
	const int32 GrownMax = Large.Max();
	// Leaves 20 elements, but the capacity must stay since shrinking is refused. The SetNum below
	// allows it and must give most of the memory back.
	Large.RemoveAt(10, 980, EAllowShrinking::No);
	EXPECT_EQ(Large.Max(), GrownMax);
	Large.SetNum(5);
	EXPECT_EQ(Large.Num(), 5);
	EXPECT_LT(Large.Max(), 100);

	struct FBase { int32 Id; };
	struct FDerived : FBase {};
	FDerived Items[2] = {{{1}}, {{2}}};
	TArray<FDerived*> Derived = {&Items[0], &Items[1]};
	// An array of derived pointers converts element by element to one of base pointers, both when
	// constructing and when appending.
	TArray<FBase*> Bases(Derived);
	Bases.Append(Derived);
	EXPECT_EQ(Bases.Num(), 4);
	EXPECT_EQ(Bases[3]->Id, 2);
}

TEST(ArrayDeathTest, BadIndexStops)
{
	TArray<int32> Array = {1};
	// EXPECT_DEATH runs the statement in a child process, so the array here is unchanged for the
	// checks that follow.
	EXPECT_DEATH(Array[1] = 2, "Assertion failed");
	EXPECT_DEATH(Array[-1] = 2, "Assertion failed");
	TArray<int32> Empty;
	EXPECT_DEATH(Empty.Pop(), "Assertion failed");
}

namespace KeyTest
{
// A key found by ADL whose equality and hash ignore letter case, and which counts comparisons.
struct FCaselessKey
{
	// Counts over all maps and sets of this key, so a test must zero it just before the lookups it
	// measures.
	static int32 Comparisons;
	std::string Text;

	FCaselessKey(const char* InText) : Text(InText) {}
	FCaselessKey(std::string InText) : Text(MoveTemp(InText)) {}

	friend bool operator==(const FCaselessKey& A, const FCaselessKey& B)
	{
		++Comparisons;
		if (A.Text.size() != B.Text.size())
		{
			return false;
		}
		for (std::size_t I = 0; I < A.Text.size(); ++I)
		{
			// std::tolower is undefined for negative values other than EOF, and a plain char may
			// be negative, hence the cast.
			if (std::tolower(static_cast<unsigned char>(A.Text[I])) != std::tolower(static_cast<unsigned char>(B.Text[I])))
			{
				return false;
			}
		}
		return true;
	}
};
int32 FCaselessKey::Comparisons = 0;

// A text key with a case-sensitive hash.
struct FWord : std::string
{
	using std::string::string;
};

// Must stay in the same namespace as the key type, since the containers find it through
// argument-dependent lookup.
uint32 GetTypeHash(const FWord& Word)
{
	uint32 Hash = 0;
	for (char C : Word)
	{
		Hash = HashCombineFast(Hash, static_cast<uint32>(C));
	}
	return Hash;
}

uint32 GetTypeHash(const FCaselessKey& Key)
{
	uint32 Hash = 0;
	for (char C : Key.Text)
	{
		// Lower-casing first makes "Speed" and "SPEED" hash alike. Keys that compare equal must
		// have equal hashes, or a lookup could search in the wrong place.
		Hash = HashCombineFast(Hash, static_cast<uint32>(std::tolower(static_cast<unsigned char>(C))));
	}
	return Hash;
}
}

using KeyTest::FCaselessKey;
using KeyTest::FWord;

namespace
{
// Keeps the iteration order, so comparing the result checks order as well as contents. Keys and
// values must be copyable.
template<typename K, typename V>
std::vector<std::pair<K, V>> MapContents(const TMap<K, V>& Map)
{
	std::vector<std::pair<K, V>> Result;
	for (const TPair<K, V>& Pair : Map)
	{
		Result.emplace_back(Pair.Key, Pair.Value);
	}
	return Result;
}

std::vector<int32> SetContents(const TSet<int32>& Set)
{
	std::vector<int32> Result;
	for (int32 Element : Set)
	{
		Result.push_back(Element);
	}
	return Result;
}
}

struct FMapOrderCase
{
	const char* Label;
	void (*Edit)(TMap<FWord, int32>&);
	std::vector<std::pair<FWord, int32>> Expected;
};

class MapOrderTest : public ::testing::TestWithParam<FMapOrderCase> {};

TEST_P(MapOrderTest, IteratesInInsertionOrder)
{
	TMap<FWord, int32> Map;
	Map.Add("a", 1);
	Map.Add("b", 2);
	Map.Add("c", 3);
	GetParam().Edit(Map);
	EXPECT_EQ(MapContents(Map), GetParam().Expected);
}

// Replacing a value keeps the pair's place, while removing a key and adding it again moves it to
// the end, even if the map was emptied in between. KeySortDescending first moves b to the end so
// that the sort starts from a, c, b. Sorting happens once and is not kept up: after ValueSort, d
// with value 0 still goes last.
INSTANTIATE_TEST_SUITE_P(Edits, MapOrderTest, ::testing::Values(
	FMapOrderCase{"AsAdded", [](TMap<FWord, int32>&) {}, {{"a", 1}, {"b", 2}, {"c", 3}}},
	FMapOrderCase{"ReplaceKeepsPlace", [](TMap<FWord, int32>& M) { M.Add("a", 10); }, {{"a", 10}, {"b", 2}, {"c", 3}}},
	FMapOrderCase{"RemoveKeepsOrder", [](TMap<FWord, int32>& M) { M.Remove("b"); }, {{"a", 1}, {"c", 3}}},
	FMapOrderCase{"ReAddGoesToEnd", [](TMap<FWord, int32>& M) { M.Remove("a"); M.Add("a", 7); }, {{"b", 2}, {"c", 3}, {"a", 7}}},
	FMapOrderCase{"RemoveAllThenAdd", [](TMap<FWord, int32>& M) { M.Remove("a"); M.Remove("b"); M.Remove("c"); M.Add("d", 4); M.Add("b", 5); }, {{"d", 4}, {"b", 5}}},
	FMapOrderCase{"FindOrAddAppends", [](TMap<FWord, int32>& M) { M.FindOrAdd("b") = 20; M.FindOrAdd("z") = 26; }, {{"a", 1}, {"b", 20}, {"c", 3}, {"z", 26}}},
	FMapOrderCase{"EmplaceAppends", [](TMap<FWord, int32>& M) { M.Emplace("e", 5); }, {{"a", 1}, {"b", 2}, {"c", 3}, {"e", 5}}},
	FMapOrderCase{"KeySortDescending", [](TMap<FWord, int32>& M) { M.Remove("b"); M.Add("b", 2); M.KeySort([](const std::string& X, const std::string& Y) { return X > Y; }); }, {{"c", 3}, {"b", 2}, {"a", 1}}},
	FMapOrderCase{"ValueSortThenAdd", [](TMap<FWord, int32>& M) { M.Add("a", 9); M.ValueSort([](int32 X, int32 Y) { return X < Y; }); M.Add("d", 0); }, {{"b", 2}, {"c", 3}, {"a", 9}, {"d", 0}}},
	FMapOrderCase{"IteratorRemoveCurrent", [](TMap<FWord, int32>& M) {
		M.Add("d", 4);
		// The values are 1 to 4, so b and d go, and d is the last element, which checks that
		// removing at the end stops the loop properly.
		for (auto It = M.CreateIterator(); It; ++It) { if (It.Value() % 2 == 0) { It.RemoveCurrent(); } }
	}, {{"a", 1}, {"c", 3}}},
	FMapOrderCase{"IteratorWritesValues", [](TMap<FWord, int32>& M) {
		// Each key has one letter, so this adds 100 and the loop below adds 1: a goes from 1 to
		// 102.
		for (auto It = M.CreateIterator(); It; ++It) { It.Value() += static_cast<int32>(It.Key().size()) * 100; }
		for (auto& Pair : M) { Pair.Value += 1; }
	}, {{"a", 102}, {"b", 103}, {"c", 104}}}),
	[](const ::testing::TestParamInfo<FMapOrderCase>& Info) { return std::string(Info.param.Label); });

// Drives a map and an ordered reference list with the same random edits; order and lookups must match.
TEST(MapTest, MatchesReferenceModelThroughManyEdits)
{
	// The fixed seed gives the same edits on every run, so a failure can be repeated.
	std::mt19937 Random(1234);
	TMap<int32, int32> Map;
	std::vector<std::pair<int32, int32>> Model;
	// Returns the position in the reference list, or -1 for an absent key.
	auto ModelFind = [&Model](int32 Key) {
		for (std::size_t I = 0; I < Model.size(); ++I)
		{
			if (Model[I].first == Key)
			{
				return static_cast<int32>(I);
			}
		}
		return -1;
	};
	for (int32 Step = 0; Step < 20000; ++Step)
	{
		// Just 300 keys over 20000 steps, so replacing, removing and adding again happen often for
		// the same key.
		const int32 Key = static_cast<int32>(Random() % 300);
		const uint32 Op = Random() % 10;
		// Of ten equally likely outcomes five add, four remove and one looks up.
		if (Op < 5)
		{
			Map.Add(Key, Step);
			const int32 At = ModelFind(Key);
			if (At >= 0)
			{
				// An existing key keeps its place and takes the new value, while a new key goes to
				// the end. The model must follow this rule for the final order to match.
				Model[At].second = Step;
			}
			else
			{
				Model.emplace_back(Key, Step);
			}
		}
		else if (Op < 9)
		{
			const int32 At = ModelFind(Key);
			// The asserts inside the loop stop at the first step where map and model disagree,
			// close to the edit that caused it.
			ASSERT_EQ(Map.Remove(Key), At >= 0 ? 1 : 0);
			if (At >= 0)
			{
				Model.erase(Model.begin() + At);
			}
		}
		else
		{
			const int32 At = ModelFind(Key);
			const int32* Found = Map.Find(Key);
			ASSERT_EQ(Found != nullptr, At >= 0);
			if (Found)
			{
				ASSERT_EQ(*Found, Model[At].second);
			}
		}
		ASSERT_EQ(Map.Num(), static_cast<int32>(Model.size()));
	}
	EXPECT_EQ(MapContents(Map), Model);
}

TEST(MapTest, LookupsAreHashedNotLinear)
{
	TMap<FCaselessKey, int32> Map;
	for (int32 I = 0; I < 2000; ++I)
	{
		Map.Add(FCaselessKey("Key" + std::to_string(I)), I);
	}
	// Drops the comparisons made while adding, so only the lookups are measured.
	FCaselessKey::Comparisons = 0;
	for (int32 I = 0; I < 2000; ++I)
	{
		ASSERT_EQ(Map.FindRef(FCaselessKey("KEY" + std::to_string(I))), I);
	}
	// Allows fewer than three comparisons per lookup on average. Scanning in order would need
	// about two million for these 2000 keys.
	EXPECT_LT(FCaselessKey::Comparisons, 2000 * 3);
}

TEST(MapTest, KeysUseTheirOwnEqualityAndHash)
{
	TMap<FCaselessKey, int32> Map;
	Map.Add("Speed", 1);
	Map.Add("SPEED", 2);
	EXPECT_EQ(Map.Num(), 1);
	EXPECT_EQ(Map.FindRef("speed"), 2);
	EXPECT_EQ(Map.begin()->Key.Text, "SPEED"); // adding a present key replaces the whole pair
	// "Alpha" and "ALPHA" are one key, so three initial elements give a set of two.
	TSet<FCaselessKey> Set = {"Alpha", "ALPHA", "beta"};
	EXPECT_EQ(Set.Num(), 2);
	EXPECT_TRUE(Set.Contains("BETA"));
}

TEST(MapTest, StringKeysIgnoreCase)
{
	TMap<FString, int32> Map;
	Map.Add(TEXT("Speed"), 1);
	Map.Add(TEXT("Armor"), 2);
	Map.Add(TEXT("SPEED"), 3);
	EXPECT_EQ(Map.Num(), 2);
	ASSERT_NE(Map.Find(TEXT("speed")), nullptr);
	EXPECT_EQ(*Map.Find(TEXT("speed")), 3);
	EXPECT_TRUE(Map.Contains(TEXT("ARMOR")));
	EXPECT_EQ(Map.Remove(TEXT("armor")), 1);
	Map.FindOrAdd(TEXT("Range")) = 4;
	std::vector<int32> Values;
	for (const TPair<FString, int32>& Pair : Map)
	{
		EXPECT_TRUE(Pair.Key == TEXT("speed") || Pair.Key == TEXT("range"));
		// Collected before the loop below multiplies the values, so 3 and 4 are expected here
		// although the map ends with 30 and 40.
		Values.push_back(Pair.Value);
	}
	// The reference binding reaches the stored pair, so the change has to show in the later
	// FindRef.
	for (auto& [Key, Value] : Map)
	{
		Value *= 10;
	}
	EXPECT_EQ(Values, (std::vector<int32>{3, 4}));
	EXPECT_EQ(Map.FindRef(TEXT("RANGE")), 40);
	TSet<FString> Names = {TEXT("Alpha"), TEXT("ALPHA"), TEXT("Beta")};
	EXPECT_EQ(Names.Num(), 2);
	EXPECT_TRUE(Names.Contains(TEXT("beta")));
}

TEST(MapTest, QueriesAndTransfers)
{
	TMap<FWord, int32> Map = {{"one", 1}, {"two", 2}, {"three", 3}};
	EXPECT_EQ(Map.FindRef("two"), 2);
	// A missing key gives a default value, here 0, while Find tells absent from zero by returning
	// null.
	EXPECT_EQ(Map.FindRef("none"), 0);
	EXPECT_EQ(Map.Find("none"), nullptr);
	EXPECT_EQ(Map.FindChecked("three"), 3);
	EXPECT_EQ(Map["one"], 1);
	ASSERT_NE(Map.FindKey(3), nullptr);
	EXPECT_EQ(*Map.FindKey(3), "three");
	EXPECT_EQ(Map.FindKey(4), nullptr);
	// Adding a key alone gives it a default value and returns that value.
	EXPECT_EQ(Map.Add("four"), 0);
	// The second argument is used only for a new key, so the stored 1 comes back and 50 is
	// ignored.
	EXPECT_EQ(Map.FindOrAdd("one", 50), 1);

	int32 Removed = 0;
	EXPECT_TRUE(Map.RemoveAndCopyValue("two", Removed));
	EXPECT_EQ(Removed, 2);
	EXPECT_FALSE(Map.RemoveAndCopyValue("two", Removed));
	EXPECT_EQ(Map.Remove("two"), 0);

	TArray<FWord> Keys;
	EXPECT_EQ(Map.GetKeys(Keys), 3);
	EXPECT_EQ(std::vector<std::string>(Keys.begin(), Keys.end()), (std::vector<std::string>{"one", "three", "four"}));
	TSet<FWord> KeySet;
	EXPECT_EQ(Map.GetKeys(KeySet), 3);
	EXPECT_TRUE(KeySet.Contains("four"));
	TArray<int32> Values;
	Map.GenerateValueArray(Values);
	EXPECT_EQ(ToVector(Values), (std::vector<int32>{1, 3, 0}));

	TMap<FWord, int32> Other = {{"three", 30}, {"five", 5}};
	Map.Append(Other);
	// "three" takes the new value in its old place, and "five" is appended after the existing
	// keys.
	EXPECT_EQ(MapContents(Map), (std::vector<std::pair<FWord, int32>>{{"one", 1}, {"three", 30}, {"four", 0}, {"five", 5}}));

	TMap<FWord, int32> Moved = MoveTemp(Map);
	EXPECT_EQ(Moved.Num(), 4);
	Moved.Reset();
	EXPECT_TRUE(Moved.IsEmpty());
	EXPECT_FALSE(Moved.Contains("one"));
}

TEST(MapTest, HoldsMoveOnlyValues)
{
	TMap<int32, TUniquePtr<std::string>> Map;
	for (int32 I = 0; I < 50; ++I)
	{
		Map.Add(I, MakeUnique<std::string>(std::to_string(I)));
	}
	// Replaces the pointer stored under 7 without raising the count.
	Map.Add(7, MakeUnique<std::string>("seven"));
	for (int32 I = 0; I < 50; I += 2)
	{
		Map.Remove(I);
	}
	Map.Add(100, MakeUnique<std::string>("hundred"));
	EXPECT_EQ(*Map.FindChecked(7), "seven");
	EXPECT_EQ(*Map.FindChecked(49), "49");
	// 25 of the 50 keys are odd and stay, and key 100 makes 26.
	EXPECT_EQ(Map.Num(), 26);
	TUniquePtr<std::string> Taken;
	// A unique pointer cannot be copied, so the value has to be moved out in spite of the method's
	// name.
	EXPECT_TRUE(Map.RemoveAndCopyValue(100, Taken));
	EXPECT_EQ(*Taken, "hundred");
}

TEST(MapDeathTest, MissingKeyStops)
{
	TMap<int32, int32> Map = {{1, 1}};
	// Unlike std::map, indexing does not add a missing key but asserts.
	EXPECT_DEATH(Map[2] = 3, "Assertion failed");
	EXPECT_DEATH(Map.FindChecked(5), "Assertion failed");
}

TEST(SetTest, AddRemoveAndOrder)
{
	TSet<int32> Set;
	// Starts as true so that the first Add must be seen to write false.
	bool bAlreadyInSet = true;
	const FSetElementId First = Set.Add(5, &bAlreadyInSet);
	EXPECT_FALSE(bAlreadyInSet);
	EXPECT_TRUE(First.IsValidId());
	EXPECT_EQ(Set[First], 5);
	Set.Add(3);
	Set.Add(9);
	// Adding a present element returns the id of the stored one, so equal ids mean no second copy
	// was made.
	EXPECT_EQ(Set.Add(5, &bAlreadyInSet), First);
	EXPECT_TRUE(bAlreadyInSet);
	EXPECT_EQ(Set.Remove(3), 1);
	EXPECT_EQ(Set.Remove(3), 0);
	Set.Emplace(3);
	// 3 was removed and added again, so it now follows 9.
	EXPECT_EQ(SetContents(Set), (std::vector<int32>{5, 9, 3}));
	EXPECT_FALSE(Set.FindId(42).IsValidId());
	ASSERT_NE(Set.Find(9), nullptr);
	EXPECT_EQ(*Set.Find(9), 9);
	EXPECT_EQ(Set.Find(10), nullptr);
	EXPECT_EQ(ToVector(Set.Array()), (std::vector<int32>{5, 9, 3}));

	for (auto It = Set.CreateIterator(); It; ++It)
	{
		if (*It != 9)
		{
			It.RemoveCurrent();
		}
	}
	EXPECT_EQ(SetContents(Set), (std::vector<int32>{9}));
	Set.Empty();
	EXPECT_TRUE(Set.IsEmpty());
	EXPECT_FALSE(Set.Contains(9));
}

namespace KeyTest
{
// Defines no hash of its own, so using it as a key relies on the hash provided for enums.
enum class ESlot : uint8 { Primary, Secondary, Melee };
}

TEST(SetTest, BuiltInKeyTypesHash)
{
	TMap<KeyTest::ESlot, int32> Slots = {{KeyTest::ESlot::Melee, 3}, {KeyTest::ESlot::Primary, 1}};
	EXPECT_EQ(Slots.FindRef(KeyTest::ESlot::Melee), 3);
	EXPECT_FALSE(Slots.Contains(KeyTest::ESlot::Secondary));

	// All three targets hold 0, so only their addresses can tell the pointers apart.
	int32 Targets[3] = {};
	TSet<const int32*> Pointers = {&Targets[0], &Targets[2]};
	EXPECT_TRUE(Pointers.Contains(&Targets[2]));
	EXPECT_FALSE(Pointers.Contains(&Targets[1]));

	TSet<double> Reals = {0.0, 1.5};
	// 0.0 and -0.0 compare equal but differ in their bits, so hashing the raw bits would lose the
	// element.
	EXPECT_TRUE(Reals.Contains(-0.0));
	EXPECT_EQ(GetTypeHash(0.0f), GetTypeHash(-0.0f));

	TSet<int64> Wide = {int64(1) << 40, 1};
	EXPECT_TRUE(Wide.Contains(int64(1) << 40));
	// The low 32 bits of this number equal the stored 1, so the check fails if keys are cut to 32
	// bits when compared.
	EXPECT_FALSE(Wide.Contains((int64(1) << 40) + 1));
}

TEST(SetTest, SetAlgebraKeepsOrderOfTheLeftSet)
{
	const TSet<int32> A = {4, 1, 3, 2};
	const TSet<int32> B = {3, 5, 4};
	// The left set's order comes first and new elements from the right follow. Intersect gives 4,
	// 3 although B holds 3 before 4.
	EXPECT_EQ(SetContents(A.Union(B)), (std::vector<int32>{4, 1, 3, 2, 5}));
	EXPECT_EQ(SetContents(A.Intersect(B)), (std::vector<int32>{4, 3}));
	EXPECT_EQ(SetContents(A.Difference(B)), (std::vector<int32>{1, 2}));
	EXPECT_TRUE(A.Includes(TSet<int32>{1, 2}));
	EXPECT_FALSE(A.Includes(B));
	EXPECT_TRUE(A.Includes(TSet<int32>()));
	TSet<int32> C = A;
	C.Append(TArray<int32>{2, 8});
	EXPECT_EQ(SetContents(C), (std::vector<int32>{4, 1, 3, 2, 8}));
}

TEST(TupleTest, PairsAndTuplesHoldAndCompare)
{
	TPair<std::string, int32> Pair("a", 1);
	EXPECT_EQ(Pair.Key, "a");
	EXPECT_EQ(Pair.Get<1>(), 1);
	auto Tuple = MakeTuple(1, std::string("x"), 2.5);
	EXPECT_EQ(Get<1>(Tuple), "x");
	Tuple.Get<0>() = 4;
	EXPECT_EQ(Tuple.Get<0>(), 4);
	EXPECT_TRUE(MakeTuple(1, 2, 3) == MakeTuple(1, 2, 3));
	// Compared from the left: the second elements, 2 and 3, decide, so the larger third element
	// does not matter.
	EXPECT_TRUE(MakeTuple(1, 2, 3) < MakeTuple(1, 3, 0));
	// A pair must hash like a tuple of two with the same elements, while swapping the elements
	// should change the hash.
	EXPECT_EQ(GetTypeHash(MakeTuple(1, 2)), GetTypeHash(TPair<int32, int32>(1, 2)));
	EXPECT_NE(GetTypeHash(MakeTuple(1, 2)), GetTypeHash(MakeTuple(2, 1)));
	// Binds by reference, so writing to Text changes the tuple itself.
	auto& [Number, Text, Real] = Tuple;
	Text = "y";
	EXPECT_EQ(Number, 4);
	EXPECT_EQ(Get<1>(Tuple), "y");
	EXPECT_EQ(Real, 2.5);
	// The extra argument comes before the tuple's elements: 10 + 4 + 1 for the length of "y" + 2
	// from truncating 2.5 makes 17.
	EXPECT_EQ(Tuple.ApplyAfter([](int32 Extra, int32 A, const std::string& B, double C) { return Extra + A + static_cast<int32>(B.size()) + static_cast<int32>(C); }, 10), 17);
}

TEST(OptionalTest, SetResetAndDefaults)
{
	TOptional<std::string> Value;
	EXPECT_FALSE(Value.IsSet());
	EXPECT_FALSE(static_cast<bool>(Value));
	// Gives the fallback without storing it, so the optional is still unset on the next line.
	EXPECT_EQ(Value.Get("fallback"), "fallback");
	EXPECT_EQ(Value.GetPtrOrNull(), nullptr);
	Value = std::string("set");
	EXPECT_TRUE(Value.IsSet());
	EXPECT_EQ(*Value, "set");
	EXPECT_EQ(Value->size(), 3u);
	EXPECT_EQ(Value.Get("fallback"), "set");
	TOptional<std::string> Copy = Value;
	EXPECT_TRUE(Copy == Value);
	Copy.Emplace("other");
	EXPECT_TRUE(Copy != Value);
	Value.Reset();
	// Two unset optionals count as equal.
	EXPECT_TRUE(Value == TOptional<std::string>());
	EXPECT_DEATH(Value.GetValue(), "Assertion failed");
}
