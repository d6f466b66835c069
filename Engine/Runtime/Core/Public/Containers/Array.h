/*
 * Keeps elements in one contiguous block: the first ArrayNum slots hold live objects and the rest,
 * up to ArrayMax, are raw memory. Slots are therefore filled with placement new and emptied by
 * explicit destructor calls. Additions grow the block with spare room, and removals may shrink it,
 * so pointers, references and range-for iterators can dangle after either. The index-based
 * iterator goes through the container at each access and so survives such moves.
 */
#pragma once

#include "CoreTypes.h"
#include "Containers/AllowShrinking.h"
#include "Templates/Sorting.h"
#include "Templates/UnrealTemplate.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <new>
#include <type_traits>

// Index-based iterator over an indexed container; survives removal of the current element.
template<typename ContainerType, typename ElementType>
class TIndexedContainerIterator
{
public:
	TIndexedContainerIterator(ContainerType& InContainer, int32 StartIndex = 0)
		: Container(InContainer), Index(StartIndex)
	{
	}

	TIndexedContainerIterator& operator++()
	{
		++Index;
		return *this;
	}

	TIndexedContainerIterator& operator--()
	{
		--Index;
		return *this;
	}

	ElementType& operator*() const { return Container[Index]; }
	ElementType* operator->() const { return &Container[Index]; }

	// Tests both ends, so the same condition stops forward and backward loops.
	explicit operator bool() const { return Container.IsValidIndex(Index); }

	int32 GetIndex() const { return Index; }

	void Reset() { Index = 0; }

	// Removes the element under the iterator; the next ++ lands on the one that followed it.
	void RemoveCurrent()
	{
		// Removing element 0 leaves Index at -1, so step forward before dereferencing again.
		Container.RemoveAt(Index);
		--Index;
	}

	// Same, filling the hole with the last element (order is not kept).
	void RemoveCurrentSwap()
	{
		// The former last element now sits in the hole, and stepping back makes the next ++ visit
		// it.
		Container.RemoveAtSwap(Index);
		--Index;
	}

private:
	ContainerType& Container;
	int32 Index;
};

// A dynamic array with int32 indices and the engine's method set.
template<typename InElementType>
class TArray
{
public:
	typedef InElementType ElementType;
	typedef int32 SizeType;
	typedef TIndexedContainerIterator<TArray, ElementType> TIterator;
	// The removal methods do not compile if used on this one, since they would change a const
	// array.
	typedef TIndexedContainerIterator<const TArray, const ElementType> TConstIterator;

	TArray() = default;

	TArray(std::initializer_list<ElementType> InitList)
	{
		Append(InitList.begin(), static_cast<int32>(InitList.size()));
	}

	TArray(const ElementType* Ptr, int32 Count)
	{
		Append(Ptr, Count);
	}

	// The copy has its own spare room, not the source's: 10 elements get a block of 19 through
	// GrowCapacity.
	TArray(const TArray& Other)
	{
		Append(Other.Data, Other.ArrayNum);
	}

	// From an array of another element type that converts to this one (derived to base pointers).
	template<typename OtherElementType, typename = std::enable_if_t<!std::is_same_v<OtherElementType, ElementType> && std::is_constructible_v<ElementType, const OtherElementType&>>>
	explicit TArray(const TArray<OtherElementType>& Other)
	{
		Append(Other);
	}

	// Takes over the block without touching the elements, so pointers to them stay valid and the
	// source is left empty but usable.
	TArray(TArray&& Other) noexcept
		: Data(Other.Data), ArrayNum(Other.ArrayNum), ArrayMax(Other.ArrayMax)
	{
		Other.Data = nullptr;
		Other.ArrayNum = 0;
		Other.ArrayMax = 0;
	}

	~TArray()
	{
		DestructItems(0, ArrayNum);
		Free(Data);
	}

	TArray& operator=(const TArray& Other)
	{
		if (this != &Other)
		{
			// Makes room for exactly the new count, so the Append below does not allocate again. A
			// block already of that size is reused.
			Empty(Other.ArrayNum);
			Append(Other.Data, Other.ArrayNum);
		}
		return *this;
	}

	TArray& operator=(TArray&& Other) noexcept
	{
		// Without this test a self-move would free the block it is about to adopt.
		if (this != &Other)
		{
			DestructItems(0, ArrayNum);
			Free(Data);
			Data = Other.Data;
			ArrayNum = Other.ArrayNum;
			ArrayMax = Other.ArrayMax;
			Other.Data = nullptr;
			Other.ArrayNum = 0;
			Other.ArrayMax = 0;
		}
		return *this;
	}

	TArray& operator=(std::initializer_list<ElementType> InitList)
	{
		Empty(static_cast<int32>(InitList.size()));
		Append(InitList.begin(), static_cast<int32>(InitList.size()));
		return *this;
	}

	// Size and storage

	FORCEINLINE int32 Num() const { return ArrayNum; }
	FORCEINLINE int32 Max() const { return ArrayMax; }
	FORCEINLINE bool IsEmpty() const { return ArrayNum == 0; }
	FORCEINLINE bool IsValidIndex(int32 Index) const { return Index >= 0 && Index < ArrayNum; }
	FORCEINLINE ElementType* GetData() { return Data; }
	FORCEINLINE const ElementType* GetData() const { return Data; }
	FORCEINLINE static constexpr uint32 GetTypeSize() { return sizeof(ElementType); }
	// Counts the whole block, spare slots included, but not memory the elements own themselves.
	FORCEINLINE SIZE_T GetAllocatedSize() const { return static_cast<SIZE_T>(ArrayMax) * sizeof(ElementType); }
	FORCEINLINE int32 GetSlack() const { return ArrayMax - ArrayNum; }

	FORCEINLINE ElementType& operator[](int32 Index)
	{
		check(IsValidIndex(Index));
		return Data[Index];
	}

	FORCEINLINE const ElementType& operator[](int32 Index) const
	{
		check(IsValidIndex(Index));
		return Data[Index];
	}

	// 0 is the last element and 1 the one before it. On an empty array the index becomes -1 and
	// fails the check.
	ElementType& Last(int32 IndexFromEnd = 0)
	{
		return (*this)[ArrayNum - IndexFromEnd - 1];
	}

	const ElementType& Last(int32 IndexFromEnd = 0) const
	{
		return (*this)[ArrayNum - IndexFromEnd - 1];
	}

	ElementType& Top() { return Last(); }
	const ElementType& Top() const { return Last(); }

	// Empties the array, keeping room for Slack elements.
	void Empty(int32 Slack = 0)
	{
		DestructItems(0, ArrayNum);
		ArrayNum = 0;
		// The capacity becomes exactly Slack, even if that is smaller, so Empty() gives the whole
		// block back. ArrayNum is already 0, so no element is moved.
		if (ArrayMax != Slack)
		{
			Reallocate(Slack);
		}
	}

	// Empties the array and keeps at least NewSize of room.
	void Reset(int32 NewSize = 0)
	{
		// Unlike Empty, this keeps a larger block, which suits arrays refilled again and again.
		if (NewSize <= ArrayMax)
		{
			DestructItems(0, ArrayNum);
			ArrayNum = 0;
		}
		else
		{
			Empty(NewSize);
		}
	}

	void Reserve(int32 Number)
	{
		// Allocates exactly Number with no spare room, so reserving one more before each addition
		// would reallocate every time.
		if (Number > ArrayMax)
		{
			Reallocate(Number);
		}
	}

	void Shrink()
	{
		if (ArrayMax != ArrayNum)
		{
			Reallocate(ArrayNum);
		}
	}

	void SetNum(int32 NewNum, EAllowShrinking AllowShrinking = EAllowShrinking::Default)
	{
		check(NewNum >= 0);
		if (NewNum > ArrayNum)
		{
			const int32 First = AddUninitialized(NewNum - ArrayNum);
			for (int32 Index = First; Index < NewNum; ++Index)
			{
				// The parentheses value-initialise, so plain numbers and pointers start at zero.
				new (Data + Index) ElementType();
			}
		}
		else if (NewNum < ArrayNum)
		{
			RemoveAt(NewNum, ArrayNum - NewNum, AllowShrinking);
		}
	}

	// New elements are zero bytes with no constructor run, so the type must accept that as a valid
	// state.
	void SetNumZeroed(int32 NewNum, EAllowShrinking AllowShrinking = EAllowShrinking::Default)
	{
		check(NewNum >= 0);
		if (NewNum > ArrayNum)
		{
			AddZeroed(NewNum - ArrayNum);
		}
		else if (NewNum < ArrayNum)
		{
			RemoveAt(NewNum, ArrayNum - NewNum, AllowShrinking);
		}
	}

	void SetNumUninitialized(int32 NewNum, EAllowShrinking AllowShrinking = EAllowShrinking::Default)
	{
		// The new slots hold no constructed objects, yet later removals treat them as live, so
		// there must be no destructor to run on them.
		static_assert(std::is_trivially_destructible_v<ElementType>, "SetNumUninitialized needs trivial elements");
		check(NewNum >= 0);
		if (NewNum > ArrayNum)
		{
			AddUninitialized(NewNum - ArrayNum);
		}
		else if (NewNum < ArrayNum)
		{
			RemoveAt(NewNum, ArrayNum - NewNum, AllowShrinking);
		}
	}

	// Adding

	// Adds Count elements whose memory is not initialised; returns the index of the first.
	int32 AddUninitialized(int32 Count = 1)
	{
		// ArrayNum covers the raw slots from here on, so the caller must construct them before
		// anything reads, moves or destroys them.
		check(Count >= 0);
		const int32 OldNum = ArrayNum;
		if (ArrayNum + Count > ArrayMax)
		{
			Reallocate(GrowCapacity(ArrayNum + Count));
		}
		ArrayNum += Count;
		return OldNum;
	}

	int32 AddZeroed(int32 Count = 1)
	{
		const int32 Index = AddUninitialized(Count);
		std::memset(static_cast<void*>(Data + Index), 0, static_cast<SIZE_T>(Count) * sizeof(ElementType));
		return Index;
	}

	int32 AddDefaulted(int32 Count = 1)
	{
		const int32 Index = AddUninitialized(Count);
		for (int32 I = Index; I < Index + Count; ++I)
		{
			new (Data + I) ElementType();
		}
		return Index;
	}

	template<typename... ArgsType>
	int32 Emplace(ArgsType&&... Args)
	{
		if (ArrayNum == ArrayMax)
		{
			// The arguments may refer into this array: build the element before moving storage.
			ElementType Temp(Forward<ArgsType>(Args)...);
			const int32 Index = AddUninitialized(1);
			new (Data + Index) ElementType(MoveTemp(Temp));
			return Index;
		}
		// There is room, so storage stays put and arguments that refer into the array are still
		// valid during construction.
		const int32 Index = AddUninitialized(1);
		new (Data + Index) ElementType(Forward<ArgsType>(Args)...);
		return Index;
	}

	template<typename... ArgsType>
	ElementType& Emplace_GetRef(ArgsType&&... Args)
	{
		// Data is read after Emplace, which may move the storage.
		const int32 Index = Emplace(Forward<ArgsType>(Args)...);
		return Data[Index];
	}

	int32 Add(const ElementType& Item) { return Emplace(Item); }
	int32 Add(ElementType&& Item) { return Emplace(MoveTemp(Item)); }
	ElementType& Add_GetRef(const ElementType& Item) { return Emplace_GetRef(Item); }
	ElementType& Add_GetRef(ElementType&& Item) { return Emplace_GetRef(MoveTemp(Item)); }

	void Push(const ElementType& Item) { Emplace(Item); }
	void Push(ElementType&& Item) { Emplace(MoveTemp(Item)); }

	// Adds Item unless an equal element is there; returns the index of either.
	int32 AddUnique(const ElementType& Item)
	{
		// A linear search with ==, so filling a large array this way takes quadratic time.
		const int32 Index = Find(Item);
		return Index != INDEX_NONE ? Index : Add(Item);
	}

	int32 AddUnique(ElementType&& Item)
	{
		const int32 Index = Find(Item);
		return Index != INDEX_NONE ? Index : Add(MoveTemp(Item));
	}

	template<typename... ArgsType>
	void EmplaceAt(int32 Index, ArgsType&&... Args)
	{
		// Built before the gap is opened, because the arguments may refer to elements that are
		// about to move.
		ElementType Temp(Forward<ArgsType>(Args)...);
		InsertUninitialized(Index, 1);
		new (Data + Index) ElementType(MoveTemp(Temp));
	}

	int32 Insert(const ElementType& Item, int32 Index)
	{
		EmplaceAt(Index, Item);
		return Index;
	}

	int32 Insert(ElementType&& Item, int32 Index)
	{
		EmplaceAt(Index, MoveTemp(Item));
		return Index;
	}

	int32 Insert(const TArray& Items, int32 Index)
	{
		// Opening the gap would move the very elements being copied, so inserting an array into
		// itself is refused.
		check(this != &Items);
		InsertUninitialized(Index, Items.ArrayNum);
		for (int32 I = 0; I < Items.ArrayNum; ++I)
		{
			new (Data + Index + I) ElementType(Items.Data[I]);
		}
		return Index;
	}

	int32 Insert(std::initializer_list<ElementType> Items, int32 Index)
	{
		const int32 Count = static_cast<int32>(Items.size());
		InsertUninitialized(Index, Count);
		int32 I = Index;
		for (const ElementType& Item : Items)
		{
			new (Data + I++) ElementType(Item);
		}
		return Index;
	}

	// Opens Count uninitialised slots at Index, moving the tail up.
	void InsertUninitialized(int32 Index, int32 Count = 1)
	{
		// Index may equal ArrayNum, which simply appends.
		check(Index >= 0 && Index <= ArrayNum && Count >= 0);
		const int32 OldNum = ArrayNum;
		AddUninitialized(Count);
		// Goes backwards so each target is raw or already vacated. With 4 elements, Index 1 and
		// Count 2, slot 3 moves to 5, 2 to 4 and 1 to 3, leaving 1 and 2 raw for the caller.
		for (int32 I = OldNum - 1; I >= Index; --I)
		{
			new (Data + I + Count) ElementType(MoveTemp(Data[I]));
			Data[I].~ElementType();
		}
	}

	void Append(const ElementType* Ptr, int32 Count)
	{
		check(Count >= 0 && (Ptr != nullptr || Count == 0));
		if (Count == 0)
		{
			return;
		}
		// Ptr may point into this array: copy into fresh storage before releasing the old one.
		if (ArrayNum + Count > ArrayMax)
		{
			const int32 OldNum = ArrayNum;
			const int32 NewMax = GrowCapacity(ArrayNum + Count);
			ElementType* NewData = Allocate(NewMax);
			// The new elements go straight to their final places behind the gap left for the old
			// ones.
			for (int32 I = 0; I < Count; ++I)
			{
				new (NewData + OldNum + I) ElementType(Ptr[I]);
			}
			// RelocateTo moves ArrayNum elements, so the count may be raised only afterwards.
			RelocateTo(NewData, NewMax);
			ArrayNum = OldNum + Count;
			return;
		}
		// The copies land beyond the live elements, so a source inside this array is not
		// overwritten.
		for (int32 I = 0; I < Count; ++I)
		{
			new (Data + ArrayNum + I) ElementType(Ptr[I]);
		}
		ArrayNum += Count;
	}

	void Append(const TArray& Other)
	{
		Append(Other.Data, Other.ArrayNum);
	}

	template<typename OtherElementType, typename = std::enable_if_t<!std::is_same_v<OtherElementType, ElementType> && std::is_constructible_v<ElementType, const OtherElementType&>>>
	void Append(const TArray<OtherElementType>& Other)
	{
		// Reserved up front so that the loop can construct without checking for room.
		Reserve(ArrayNum + Other.Num());
		for (const OtherElementType& Element : Other)
		{
			new (Data + ArrayNum) ElementType(Element);
			++ArrayNum;
		}
	}

	void Append(TArray&& Other)
	{
		// Appending an array to itself by move changes nothing; going on would end by emptying it.
		if (this == &Other)
		{
			return;
		}
		Reserve(ArrayNum + Other.ArrayNum);
		for (int32 I = 0; I < Other.ArrayNum; ++I)
		{
			new (Data + ArrayNum + I) ElementType(MoveTemp(Other.Data[I]));
		}
		ArrayNum += Other.ArrayNum;
		// Destroys the moved-from elements and frees the source's block.
		Other.Empty();
	}

	void Append(std::initializer_list<ElementType> InitList)
	{
		Append(InitList.begin(), static_cast<int32>(InitList.size()));
	}

	TArray& operator+=(const TArray& Other)
	{
		Append(Other);
		return *this;
	}

	TArray& operator+=(TArray&& Other)
	{
		Append(MoveTemp(Other));
		return *this;
	}

	TArray& operator+=(std::initializer_list<ElementType> InitList)
	{
		Append(InitList);
		return *this;
	}

	// Fills the array with Count copies of Value.
	void Init(const ElementType& Value, int32 Count)
	{
		check(Count >= 0);
		// Empty would destroy Value if it lives in this array. The local copy lies outside, so the
		// second call goes straight on.
		if (IsElementOf(&Value))
		{
			const ElementType Copy = Value;
			Init(Copy, Count);
			return;
		}
		Empty(Count);
		for (int32 I = 0; I < Count; ++I)
		{
			new (Data + I) ElementType(Value);
		}
		ArrayNum = Count;
	}

	// Removing

	ElementType Pop(EAllowShrinking AllowShrinking = EAllowShrinking::Default)
	{
		// Moved out before RemoveAt destroys the slot. On an empty array the index is -1 and the
		// check fails.
		ElementType Result = MoveTemp((*this)[ArrayNum - 1]);
		RemoveAt(ArrayNum - 1, 1, AllowShrinking);
		return Result;
	}

	void RemoveAt(int32 Index, int32 Count = 1, EAllowShrinking AllowShrinking = EAllowShrinking::Default)
	{
		check(Count >= 0 && Index >= 0 && Index + Count <= ArrayNum);
		if (Count == 0)
		{
			return;
		}
		// Assigns onto live elements, front to back. With 5 elements, Index 1 and Count 2, slot 3
		// goes to 1 and 4 to 2, after which slots 3 and 4 are destroyed.
		for (int32 I = Index; I + Count < ArrayNum; ++I)
		{
			Data[I] = MoveTemp(Data[I + Count]);
		}
		DestructItems(ArrayNum - Count, ArrayNum);
		ArrayNum -= Count;
		if (AllowShrinking == EAllowShrinking::Yes)
		{
			ShrinkIfSlackLarge();
		}
	}

	// Removes Count elements at Index, filling the gap from the end (order is not kept).
	void RemoveAtSwap(int32 Index, int32 Count = 1, EAllowShrinking AllowShrinking = EAllowShrinking::Default)
	{
		check(Count >= 0 && Index >= 0 && Index + Count <= ArrayNum);
		if (Count == 0)
		{
			return;
		}
		// Moves no more than the gap or the tail holds. With 10 elements, removing 3 at index 2
		// moves slots 7 to 9 into it; removing 3 at index 6 moves just slot 9.
		const int32 NumToMove = std::min(Count, ArrayNum - Index - Count);
		for (int32 I = 0; I < NumToMove; ++I)
		{
			Data[Index + I] = MoveTemp(Data[ArrayNum - NumToMove + I]);
		}
		DestructItems(ArrayNum - Count, ArrayNum);
		ArrayNum -= Count;
		if (AllowShrinking == EAllowShrinking::Yes)
		{
			ShrinkIfSlackLarge();
		}
	}

	// Removes every element equal to Item; returns how many went.
	int32 Remove(const ElementType& Item)
	{
		// Closing the gaps would overwrite an Item that lives in this array and change what the
		// rest is compared with.
		if (IsElementOf(&Item))
		{
			const ElementType Copy = Item;
			return Remove(Copy);
		}
		return RemoveAll([&Item](const ElementType& Element) { return Element == Item; });
	}

	// Removes the first element equal to Item, keeping order; returns 0 or 1.
	int32 RemoveSingle(const ElementType& Item)
	{
		const int32 Index = Find(Item);
		if (Index == INDEX_NONE)
		{
			return 0;
		}
		// Item is not read after this, so it may be a reference to the removed element.
		RemoveAt(Index);
		return 1;
	}

	int32 RemoveSwap(const ElementType& Item, EAllowShrinking AllowShrinking = EAllowShrinking::Default)
	{
		if (IsElementOf(&Item))
		{
			const ElementType Copy = Item;
			return RemoveSwap(Copy, AllowShrinking);
		}
		int32 Removed = 0;
		for (int32 Index = 0; Index < ArrayNum;)
		{
			if (Data[Index] == Item)
			{
				// Index stays, because the element swapped in has not been tested yet. Shrinking
				// waits until the loop is done, so the block is moved at most once.
				RemoveAtSwap(Index, 1, EAllowShrinking::No);
				++Removed;
			}
			else
			{
				++Index;
			}
		}
		if (AllowShrinking == EAllowShrinking::Yes)
		{
			ShrinkIfSlackLarge();
		}
		return Removed;
	}

	int32 RemoveSingleSwap(const ElementType& Item)
	{
		const int32 Index = Find(Item);
		if (Index == INDEX_NONE)
		{
			return 0;
		}
		RemoveAtSwap(Index);
		return 1;
	}

	// Removes every element the predicate accepts, keeping the order of the rest.
	template<typename PredicateType>
	int32 RemoveAll(const PredicateType& Predicate)
	{
		// Write trails Read and marks where the next kept element goes. Removing the even values
		// from 1, 2, 3, 4 moves 3 to slot 1 and leaves Write at 2; slots 2 and 3 are then
		// destroyed.
		int32 Write = 0;
		for (int32 Read = 0; Read < ArrayNum; ++Read)
		{
			if (!Predicate(Data[Read]))
			{
				if (Write != Read)
				{
					Data[Write] = MoveTemp(Data[Read]);
				}
				++Write;
			}
		}
		const int32 Removed = ArrayNum - Write;
		DestructItems(Write, ArrayNum);
		ArrayNum = Write;
		// When nothing matched, the storage is left alone even if it has much spare room.
		if (Removed > 0)
		{
			ShrinkIfSlackLarge();
		}
		return Removed;
	}

	template<typename PredicateType>
	void RemoveAllSwap(const PredicateType& Predicate, EAllowShrinking AllowShrinking = EAllowShrinking::Default)
	{
		for (int32 Index = 0; Index < ArrayNum;)
		{
			if (Predicate(Data[Index]))
			{
				// The same index is tested again, since it now holds the former last element.
				RemoveAtSwap(Index, 1, EAllowShrinking::No);
			}
			else
			{
				++Index;
			}
		}
		if (AllowShrinking == EAllowShrinking::Yes)
		{
			ShrinkIfSlackLarge();
		}
	}

	// Searching

	int32 Find(const ElementType& Item) const
	{
		for (int32 Index = 0; Index < ArrayNum; ++Index)
		{
			if (Data[Index] == Item)
			{
				return Index;
			}
		}
		return INDEX_NONE;
	}

	bool Find(const ElementType& Item, int32& Index) const
	{
		// Index is written on failure too, as INDEX_NONE.
		Index = Find(Item);
		return Index != INDEX_NONE;
	}

	int32 FindLast(const ElementType& Item) const
	{
		for (int32 Index = ArrayNum - 1; Index >= 0; --Index)
		{
			if (Data[Index] == Item)
			{
				return Index;
			}
		}
		return INDEX_NONE;
	}

	bool FindLast(const ElementType& Item, int32& Index) const
	{
		Index = FindLast(Item);
		return Index != INDEX_NONE;
	}

	template<typename PredicateType>
	int32 IndexOfByPredicate(PredicateType Predicate) const
	{
		for (int32 Index = 0; Index < ArrayNum; ++Index)
		{
			if (Predicate(Data[Index]))
			{
				return Index;
			}
		}
		return INDEX_NONE;
	}

	template<typename PredicateType>
	int32 FindLastByPredicate(PredicateType Predicate) const
	{
		for (int32 Index = ArrayNum - 1; Index >= 0; --Index)
		{
			if (Predicate(Data[Index]))
			{
				return Index;
			}
		}
		return INDEX_NONE;
	}

	// The key can be of any type an element compares with, so no element has to be built for the
	// search.
	template<typename KeyType>
	int32 IndexOfByKey(const KeyType& Key) const
	{
		for (int32 Index = 0; Index < ArrayNum; ++Index)
		{
			if (Data[Index] == Key)
			{
				return Index;
			}
		}
		return INDEX_NONE;
	}

	// The pointer goes straight into the block and holds until an addition or removal moves
	// things.
	template<typename PredicateType>
	ElementType* FindByPredicate(PredicateType Predicate)
	{
		const int32 Index = IndexOfByPredicate(Predicate);
		return Index != INDEX_NONE ? Data + Index : nullptr;
	}

	template<typename PredicateType>
	const ElementType* FindByPredicate(PredicateType Predicate) const
	{
		const int32 Index = IndexOfByPredicate(Predicate);
		return Index != INDEX_NONE ? Data + Index : nullptr;
	}

	template<typename KeyType>
	ElementType* FindByKey(const KeyType& Key)
	{
		const int32 Index = IndexOfByKey(Key);
		return Index != INDEX_NONE ? Data + Index : nullptr;
	}

	template<typename KeyType>
	const ElementType* FindByKey(const KeyType& Key) const
	{
		const int32 Index = IndexOfByKey(Key);
		return Index != INDEX_NONE ? Data + Index : nullptr;
	}

	template<typename KeyType>
	bool Contains(const KeyType& Key) const
	{
		return IndexOfByKey(Key) != INDEX_NONE;
	}

	template<typename PredicateType>
	bool ContainsByPredicate(PredicateType Predicate) const
	{
		return IndexOfByPredicate(Predicate) != INDEX_NONE;
	}

	template<typename PredicateType>
	TArray FilterByPredicate(PredicateType Predicate) const
	{
		TArray Result;
		for (int32 Index = 0; Index < ArrayNum; ++Index)
		{
			if (Predicate(Data[Index]))
			{
				Result.Add(Data[Index]);
			}
		}
		return Result;
	}

	// Ordering; on arrays of pointers the predicate sees the pointees.

	void Sort()
	{
		Sort([](const auto& A, const auto& B) { return A < B; });
	}

	template<typename PredicateType>
	void Sort(const PredicateType& Predicate)
	{
		// The predicate must be a strict ordering, false for equal elements, as std::sort
		// requires. Equal elements may change places; StableSort keeps their order.
		std::sort(Data, Data + ArrayNum, TDereferenceWrapper<ElementType, PredicateType>{Predicate});
	}

	void StableSort()
	{
		StableSort([](const auto& A, const auto& B) { return A < B; });
	}

	template<typename PredicateType>
	void StableSort(const PredicateType& Predicate)
	{
		std::stable_sort(Data, Data + ArrayNum, TDereferenceWrapper<ElementType, PredicateType>{Predicate});
	}

	void Swap(int32 FirstIndex, int32 SecondIndex)
	{
		check(IsValidIndex(FirstIndex) && IsValidIndex(SecondIndex));
		if (FirstIndex != SecondIndex)
		{
			::Swap(Data[FirstIndex], Data[SecondIndex]);
		}
	}

	// Iteration

	TIterator CreateIterator() { return TIterator(*this); }
	TConstIterator CreateConstIterator() const { return TConstIterator(*this); }

	// Plain pointers for range-for: adding or removing inside such a loop can leave them dangling,
	// so use CreateIterator when elements are removed on the way.
	FORCEINLINE ElementType* begin() { return Data; }
	FORCEINLINE ElementType* end() { return Data + ArrayNum; }
	FORCEINLINE const ElementType* begin() const { return Data; }
	FORCEINLINE const ElementType* end() const { return Data + ArrayNum; }

	// Order matters and capacity does not. Elements need only operator==.
	friend bool operator==(const TArray& A, const TArray& B)
	{
		if (A.ArrayNum != B.ArrayNum)
		{
			return false;
		}
		for (int32 Index = 0; Index < A.ArrayNum; ++Index)
		{
			if (!(A.Data[Index] == B.Data[Index]))
			{
				return false;
			}
		}
		return true;
	}

	friend bool operator!=(const TArray& A, const TArray& B)
	{
		return !(A == B);
	}

private:
	// Returns raw memory with no constructors run. The alignment is passed explicitly, so Free
	// must pass the same one to the matching delete.
	static ElementType* Allocate(int32 Count)
	{
		if (Count <= 0)
		{
			return nullptr;
		}
		return static_cast<ElementType*>(::operator new(static_cast<SIZE_T>(Count) * sizeof(ElementType), std::align_val_t(alignof(ElementType))));
	}

	static void Free(ElementType* Ptr)
	{
		if (Ptr)
		{
			::operator delete(static_cast<void*>(Ptr), std::align_val_t(alignof(ElementType)));
		}
	}

	static int32 GrowCapacity(int32 Needed)
	{
		// The limit keeps the sum below within int32, as one and a half times the largest allowed
		// value still fits.
		check(Needed >= 0 && Needed < 0x7fffffff / 2);
		// Half as much again plus 4: 1 needed slot gives 5 and 10 give 19. Growing in proportion
		// keeps the average cost of an addition constant.
		return std::max(Needed, std::max<int32>(4, Needed + Needed / 2 + 4));
	}

	// True when Ptr points at one of this array's live elements.
	bool IsElementOf(const ElementType* Ptr) const
	{
		// Compared as integers because ordering pointers to unrelated objects is unspecified. An
		// empty array contains no address.
		const UPTRINT Address = reinterpret_cast<UPTRINT>(Ptr);
		return Address >= reinterpret_cast<UPTRINT>(Data) && Address < reinterpret_cast<UPTRINT>(Data + ArrayNum);
	}

	// Covers From up to but not including To and leaves ArrayNum to the caller. Nothing is
	// generated for types without a real destructor.
	void DestructItems(int32 From, int32 To)
	{
		if constexpr (!std::is_trivially_destructible_v<ElementType>)
		{
			for (int32 Index = From; Index < To; ++Index)
			{
				Data[Index].~ElementType();
			}
		}
	}

	// Moves the live elements into NewData (of NewMax room) and frees the old block.
	void RelocateTo(ElementType* NewData, int32 NewMax)
	{
		if constexpr (std::is_trivially_copyable_v<ElementType>)
		{
			// An empty array may have a null Data, which must not be given to memcpy.
			if (ArrayNum > 0)
			{
				std::memcpy(static_cast<void*>(NewData), static_cast<const void*>(Data), static_cast<SIZE_T>(ArrayNum) * sizeof(ElementType));
			}
		}
		else
		{
			for (int32 Index = 0; Index < ArrayNum; ++Index)
			{
				// Each element is moved and its old object destroyed at once, so the old block
				// holds only raw memory when freed.
				new (NewData + Index) ElementType(MoveTemp(Data[Index]));
				Data[Index].~ElementType();
			}
		}
		Free(Data);
		Data = NewData;
		ArrayMax = NewMax;
	}

	void Reallocate(int32 NewMax)
	{
		// A smaller block could not hold the live elements.
		check(NewMax >= ArrayNum);
		if (NewMax == 0)
		{
			Free(Data);
			Data = nullptr;
			ArrayMax = 0;
			return;
		}
		RelocateTo(Allocate(NewMax), NewMax);
	}

	// Blocks of up to 16 slots are kept. With 13 elements in 40 slots, 39 is below 40 and the
	// block shrinks to 23. The room left over keeps alternating additions and removals from
	// reallocating each time.
	void ShrinkIfSlackLarge()
	{
		// Give memory back once most of the block is unused.
		if (ArrayMax > 16 && ArrayNum * 3 < ArrayMax)
		{
			Reallocate(GrowCapacity(ArrayNum));
		}
	}

	// Null exactly when ArrayMax is 0; owned by this array alone.
	ElementType* Data = nullptr;
	// Stays between 0 and ArrayMax, and decides which slots get destroyed.
	int32 ArrayNum = 0;
	int32 ArrayMax = 0;
};
