/*
 * Stores elements in one array in the order they were added and finds them by hash through a
 * second array of bucket heads. Each head is an index into the entries, and entries that share a
 * bucket are chained by index. Adding looks for a matching key first and appends only when there
 * is none. Removing unlinks the entry and leaves a hole, which lookups never reach and iterators
 * skip. Compaction closes the holes and sorting reorders the entries; both then rebuild the
 * buckets, so ids taken earlier may name other elements.
 */
#pragma once

#include "CoreTypes.h"
#include "Templates/UnrealTemplate.h"
#include "Templates/TypeHash.h"
#include "Containers/Array.h"
#include "Misc/Optional.h"

#include <initializer_list>

// The position of an element in a set; stays valid until the set is compacted by an addition.
class FSetElementId
{
public:
	FSetElementId() = default;

	// Tells only that a lookup found something; whether the slot still holds an element is
	// answered by the set's own IsValidId.
	bool IsValidId() const { return Index != INDEX_NONE; }
	int32 AsInteger() const { return Index; }
	static FSetElementId FromInteger(int32 Integer) { return FSetElementId(Integer); }

	friend bool operator==(FSetElementId A, FSetElementId B) { return A.Index == B.Index; }
	friend bool operator!=(FSetElementId A, FSetElementId B) { return A.Index != B.Index; }
	friend uint32 GetTypeHash(FSetElementId Id) { return GetTypeHash(Id.Index); }

private:
	explicit FSetElementId(int32 InIndex) : Index(InIndex) {}

	int32 Index = INDEX_NONE;
};

// How a set finds the key of an element, compares keys and hashes them.
template<typename ElementType>
struct DefaultKeyFuncs
{
	typedef ElementType KeyType;
	typedef const ElementType& KeyInitType;
	typedef const ElementType& ElementInitType;

	static KeyInitType GetSetKey(ElementInitType Element) { return Element; }
	static bool Matches(KeyInitType A, KeyInitType B) { return A == B; }
	// Keys that match must hash alike, because lookups compare the stored hashes before they call
	// Matches.
	static uint32 GetKeyHash(KeyInitType Key) { return GetTypeHash(Key); }
};

// A hashed set of unique elements that iterates in insertion order. Adding an element equal to
// one present replaces that one in place; removing keeps the order of the rest.
template<typename InElementType, typename KeyFuncs = DefaultKeyFuncs<InElementType>>
class TSet
{
	struct FEntry
	{
		// Unset marks a hole left by a removal; the slot stays so that the indices of the other
		// entries don't move.
		TOptional<InElementType> Element;
		// Kept from the addition so that removal and rehashing need not hash the key again.
		uint32 Hash = 0;
		// Index of the next entry in the same bucket; INDEX_NONE ends the chain.
		int32 NextInBucket = INDEX_NONE;
	};

public:
	typedef InElementType ElementType;
	typedef typename KeyFuncs::KeyInitType KeyInitType;

	TSet() = default;
	TSet(const TSet&) = default;
	TSet& operator=(const TSet&) = default;

	TSet(TSet&& Other) noexcept
		: Entries(MoveTemp(Other.Entries)), Buckets(MoveTemp(Other.Buckets)), NumDead(Other.NumDead)
	{
		// Num() subtracts this count from the number of entries, so it must go to zero along with
		// the entries that were moved away.
		Other.NumDead = 0;
	}

	TSet& operator=(TSet&& Other) noexcept
	{
		if (this != &Other)
		{
			Entries = MoveTemp(Other.Entries);
			Buckets = MoveTemp(Other.Buckets);
			NumDead = Other.NumDead;
			Other.NumDead = 0;
		}
		return *this;
	}

	TSet(std::initializer_list<ElementType> InitList)
	{
		Append(InitList);
	}

	explicit TSet(const TArray<ElementType>& Array)
	{
		Append(Array);
	}

	int32 Num() const { return Entries.Num() - NumDead; }
	bool IsEmpty() const { return Num() == 0; }

	void Empty(int32 ExpectedNumElements = 0)
	{
		Entries.Empty(ExpectedNumElements);
		Buckets.Empty();
		NumDead = 0;
		if (ExpectedNumElements > 0)
		{
			Rehash(ExpectedNumElements);
		}
	}

	// Empties the set and keeps its memory.
	void Reset()
	{
		Entries.Reset();
		// The entries are gone, so heads that kept their old indices would send lookups to slots
		// that no longer exist.
		for (int32& Head : Buckets)
		{
			Head = INDEX_NONE;
		}
		NumDead = 0;
	}

	void Reserve(int32 Number)
	{
		if (Number > Entries.Max())
		{
			Entries.Reserve(Number);
		}
		// Buckets are tested apart from the entries, since either array may already be large
		// enough without the other.
		if (Number > Buckets.Num())
		{
			Rehash(Number);
		}
	}

	FSetElementId Add(const ElementType& Element, bool* bIsAlreadyInSetPtr = nullptr)
	{
		return Emplace(Element, bIsAlreadyInSetPtr);
	}

	FSetElementId Add(ElementType&& Element, bool* bIsAlreadyInSetPtr = nullptr)
	{
		return Emplace(MoveTemp(Element), bIsAlreadyInSetPtr);
	}

	template<typename ArgType>
	FSetElementId Emplace(ArgType&& Arg, bool* bIsAlreadyInSetPtr = nullptr)
	{
		// The element is built first because its key can only be read from the finished element.
		// It also keeps the value intact when Arg refers into this set and the entries are
		// reallocated.
		ElementType Element(Forward<ArgType>(Arg));
		const uint32 Hash = KeyFuncs::GetKeyHash(KeyFuncs::GetSetKey(Element));
		const int32 Existing = FindIndex(KeyFuncs::GetSetKey(Element), Hash);
		if (bIsAlreadyInSetPtr)
		{
			*bIsAlreadyInSetPtr = Existing != INDEX_NONE;
		}
		// The whole element is replaced, not just its key, which is how a map overwrites a value.
		// Its position and id stay, and the stored hash still fits because the match required an
		// equal one.
		if (Existing != INDEX_NONE)
		{
			*Entries[Existing].Element = MoveTemp(Element);
			return FSetElementId::FromInteger(Existing);
		}
		return FSetElementId::FromInteger(AddNew(MoveTemp(Element), Hash));
	}

	template<typename ArrayElementType>
	void Append(const TArray<ArrayElementType>& Array)
	{
		// An upper bound: elements already present take no new entry.
		Reserve(Num() + Array.Num());
		for (const ArrayElementType& Element : Array)
		{
			Add(Element);
		}
	}

	void Append(const TSet& Other)
	{
		if (this == &Other)
		{
			return;
		}
		Reserve(Num() + Other.Num());
		for (const ElementType& Element : Other)
		{
			Add(Element);
		}
	}

	void Append(std::initializer_list<ElementType> InitList)
	{
		Reserve(Num() + static_cast<int32>(InitList.size()));
		for (const ElementType& Element : InitList)
		{
			Add(Element);
		}
	}

	// Removes the element with this key; returns how many went (0 or 1).
	int32 Remove(KeyInitType Key)
	{
		const int32 Index = FindIndex(Key, KeyFuncs::GetKeyHash(Key));
		if (Index == INDEX_NONE)
		{
			return 0;
		}
		RemoveIndex(Index);
		return 1;
	}

	void Remove(FSetElementId Id)
	{
		check(IsValidId(Id));
		RemoveIndex(Id.AsInteger());
	}

	FSetElementId FindId(KeyInitType Key) const
	{
		return FSetElementId::FromInteger(FindIndex(Key, KeyFuncs::GetKeyHash(Key)));
	}

	// The pointer goes into the entry array, so an addition that grows or compacts the array
	// invalidates it.
	ElementType* Find(KeyInitType Key)
	{
		const int32 Index = FindIndex(Key, KeyFuncs::GetKeyHash(Key));
		return Index != INDEX_NONE ? Entries[Index].Element.GetPtrOrNull() : nullptr;
	}

	const ElementType* Find(KeyInitType Key) const
	{
		return const_cast<TSet*>(this)->Find(Key);
	}

	bool Contains(KeyInitType Key) const
	{
		return FindIndex(Key, KeyFuncs::GetKeyHash(Key)) != INDEX_NONE;
	}

	bool IsValidId(FSetElementId Id) const
	{
		// The bounds are tested first, so INDEX_NONE is rejected before it is used as an index; a
		// hole then fails the second test.
		return Entries.IsValidIndex(Id.AsInteger()) && Entries[Id.AsInteger()].Element.IsSet();
	}

	// The element may be changed in place, but not its key: the entry would stay chained under the
	// old hash and lookups would miss it.
	ElementType& operator[](FSetElementId Id)
	{
		check(IsValidId(Id));
		return *Entries[Id.AsInteger()].Element;
	}

	const ElementType& operator[](FSetElementId Id) const
	{
		check(IsValidId(Id));
		return *Entries[Id.AsInteger()].Element;
	}

	ElementType& Get(FSetElementId Id) { return (*this)[Id]; }
	const ElementType& Get(FSetElementId Id) const { return (*this)[Id]; }

	// The elements in iteration order.
	TArray<ElementType> Array() const
	{
		TArray<ElementType> Result;
		Result.Reserve(Num());
		for (const ElementType& Element : *this)
		{
			Result.Add(Element);
		}
		return Result;
	}

	TSet Union(const TSet& Other) const
	{
		// Elements found in both sets keep this set's position but take Other's value, since
		// adding replaces.
		TSet Result(*this);
		Result.Append(Other);
		return Result;
	}

	TSet Intersect(const TSet& Other) const
	{
		TSet Result;
		// Elements and their order come from this set; Other is only asked for keys.
		for (const ElementType& Element : *this)
		{
			if (Other.Contains(KeyFuncs::GetSetKey(Element)))
			{
				Result.Add(Element);
			}
		}
		return Result;
	}

	TSet Difference(const TSet& Other) const
	{
		TSet Result;
		for (const ElementType& Element : *this)
		{
			if (!Other.Contains(KeyFuncs::GetSetKey(Element)))
			{
				Result.Add(Element);
			}
		}
		return Result;
	}

	// True when every element of Other is in this set.
	bool Includes(const TSet& Other) const
	{
		for (const ElementType& Element : Other)
		{
			if (!Contains(KeyFuncs::GetSetKey(Element)))
			{
				return false;
			}
		}
		return true;
	}

	// Reorders the elements; on pointer elements the predicate sees the pointees.
	template<typename PredicateType>
	void Sort(const PredicateType& Predicate)
	{
		SortEntries([&Predicate](const ElementType& A, const ElementType& B) { return TDereferenceWrapper<ElementType, PredicateType>{Predicate}(A, B); }, false);
	}

	template<typename PredicateType>
	void StableSort(const PredicateType& Predicate)
	{
		SortEntries([&Predicate](const ElementType& A, const ElementType& B) { return TDereferenceWrapper<ElementType, PredicateType>{Predicate}(A, B); }, true);
	}

	// Orders the elements with a predicate on whole elements (used by the map's key and value sorts).
	template<typename PredicateType>
	void SortEntries(const PredicateType& Predicate, bool bStable)
	{
		// Holes must go first, because the comparison below dereferences every element.
		Compact();
		auto EntryLess = [&Predicate](const FEntry& A, const FEntry& B) { return Predicate(*A.Element, *B.Element); };
		if (bStable)
		{
			std::stable_sort(Entries.begin(), Entries.end(), EntryLess);
		}
		else
		{
			std::sort(Entries.begin(), Entries.end(), EntryLess);
		}
		// Sorting moves entries to new indices while the heads and links still hold the old ones,
		// so the chains are rebuilt with the same number of buckets.
		Rehash(Buckets.Num());
	}

	template<bool bConst>
	class TBaseIterator
	{
		typedef std::conditional_t<bConst, const TSet, TSet> SetType;
		typedef std::conditional_t<bConst, const ElementType, ElementType> ItElementType;

	public:
		TBaseIterator(SetType& InSet, int32 StartIndex = 0) : Set(&InSet), Index(StartIndex)
		{
			// The first entry may be a hole. For end(), which starts at Entries.Num(), this does
			// nothing.
			SkipDead();
		}

		TBaseIterator& operator++()
		{
			++Index;
			SkipDead();
			return *this;
		}

		explicit operator bool() const { return Index < Set->Entries.Num(); }

		ItElementType& operator*() const { return *Set->Entries[Index].Element; }
		ItElementType* operator->() const { return Set->Entries[Index].Element.GetPtrOrNull(); }

		FSetElementId GetId() const { return FSetElementId::FromInteger(Index); }

		friend bool operator==(const TBaseIterator& A, const TBaseIterator& B) { return A.Set == B.Set && A.Index == B.Index; }
		friend bool operator!=(const TBaseIterator& A, const TBaseIterator& B) { return !(A == B); }

	protected:
		void SkipDead()
		{
			while (Index < Set->Entries.Num() && !Set->Entries[Index].Element.IsSet())
			{
				++Index;
			}
		}

		SetType* Set;
		int32 Index;
	};

	typedef TBaseIterator<true> TConstIterator;

	class TIterator : public TBaseIterator<false>
	{
	public:
		using TBaseIterator<false>::TBaseIterator;

		// Removes the element under the iterator; the next ++ moves to the one after it.
		void RemoveCurrent()
		{
			// Removal shifts nothing, so the index and an end iterator taken before the loop stay
			// right. The current element must not be read again until the iterator advances.
			this->Set->RemoveIndex(this->Index);
		}
	};

	TIterator CreateIterator() { return TIterator(*this); }
	TConstIterator CreateConstIterator() const { return TConstIterator(*this); }

	TIterator begin() { return TIterator(*this); }
	TIterator end() { return TIterator(*this, Entries.Num()); }
	TConstIterator begin() const { return TConstIterator(*this); }
	TConstIterator end() const { return TConstIterator(*this, Entries.Num()); }

private:
	int32 FindIndex(KeyInitType Key, uint32 Hash) const
	{
		// With no buckets the mask below would be -1 and there would be no head to read.
		if (Buckets.IsEmpty())
		{
			return INDEX_NONE;
		}
		// The bucket count is a power of two, so the mask acts as a remainder: with 8 buckets,
		// hashes 13 and 21 both give bucket 5 and share a chain.
		for (int32 Index = Buckets[Hash & (Buckets.Num() - 1)]; Index != INDEX_NONE; Index = Entries[Index].NextInBucket)
		{
			const FEntry& Entry = Entries[Index];
			// Comparing hashes first spares most key comparisons. The element is set here because
			// holes are unlinked from their chains.
			if (Entry.Hash == Hash && KeyFuncs::Matches(KeyFuncs::GetSetKey(*Entry.Element), Key))
			{
				return Index;
			}
		}
		return INDEX_NONE;
	}

	int32 AddNew(ElementType&& Element, uint32 Hash)
	{
		// Additions drop the holes left by removals once they make up half of the entries.
		if (NumDead > 0 && NumDead * 2 >= Entries.Num())
		{
			Compact();
		}
		// Keeps at least one bucket per entry, holes included: the ninth entry on 8 buckets raises
		// them to 16. It has to happen before the head is picked, as the mask changes with the
		// count.
		if (Entries.Num() + 1 > Buckets.Num())
		{
			Rehash(Entries.Num() + 1);
		}
		const int32 Index = Entries.AddDefaulted();
		FEntry& Entry = Entries[Index];
		Entry.Element.Emplace(MoveTemp(Element));
		Entry.Hash = Hash;
		int32& Head = Buckets[Hash & (Buckets.Num() - 1)];
		// The new entry goes to the front of its chain, so linking it needs no walk.
		Entry.NextInBucket = Head;
		Head = Index;
		return Index;
	}

	void RemoveIndex(int32 Index)
	{
		FEntry& Entry = Entries[Index];
		check(Entry.Element.IsSet());
		// Link points at whichever index leads to the entry, the bucket head or a predecessor's
		// link, so one assignment unlinks it in either case. The walk ends because a live entry is
		// always in the chain of its stored hash.
		int32* Link = &Buckets[Entry.Hash & (Buckets.Num() - 1)];
		while (*Link != Index)
		{
			Link = &Entries[*Link].NextInBucket;
		}
		*Link = Entry.NextInBucket;
		Entry.Element.Reset();
		Entry.NextInBucket = INDEX_NONE;
		++NumDead;
	}

	void Compact()
	{
		if (NumDead == 0)
		{
			return;
		}
		// The remaining entries keep their order but slide down, so every index held by a head or
		// link is out of date until the rehash below.
		Entries.RemoveAll([](const FEntry& Entry) { return !Entry.Element.IsSet(); });
		NumDead = 0;
		Rehash(Buckets.Num());
	}

	// Rebuilds the bucket heads for at least MinEntries entries; entries must have no holes
	// or keep their holes unlinked.
	void Rehash(int32 MinEntries)
	{
		// Doubling from 8 keeps the count a power of two, as the masks need: 20 entries get 32
		// buckets.
		int32 NumBuckets = 8;
		while (NumBuckets < MinEntries)
		{
			NumBuckets *= 2;
		}
		Buckets.Init(INDEX_NONE, NumBuckets);
		for (int32 Index = 0; Index < Entries.Num(); ++Index)
		{
			FEntry& Entry = Entries[Index];
			// Holes stay out of the chains, so lookups can dereference whatever they reach.
			if (Entry.Element.IsSet())
			{
				int32& Head = Buckets[Entry.Hash & (NumBuckets - 1)];
				Entry.NextInBucket = Head;
				Head = Index;
			}
		}
	}

	TArray<FEntry> Entries;
	TArray<int32> Buckets;
	// Must equal the number of unset entries, since Num() and the compaction test rely on it.
	int32 NumDead = 0;
};
