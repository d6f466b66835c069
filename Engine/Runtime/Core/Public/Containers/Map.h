#pragma once

#include "CoreTypes.h"
#include "Templates/UnrealTemplate.h"
#include "Templates/Tuple.h"
#include "Containers/Array.h"
#include "Containers/Set.h"

#include <initializer_list>

// A map's set holds key-value pairs and looks them up by key.
template<typename KeyType, typename ValueType>
struct TDefaultMapKeyFuncs
{
	typedef const KeyType& KeyInitType;
	typedef const TPair<KeyType, ValueType>& ElementInitType;

	static KeyInitType GetSetKey(ElementInitType Element) { return Element.Key; }
	static bool Matches(KeyInitType A, KeyInitType B) { return A == B; }
	static uint32 GetKeyHash(KeyInitType Key) { return GetTypeHash(Key); }
};

// A hashed map from unique keys to values that iterates in insertion order. Adding a present key
// replaces its value in place; a key removed and added again goes to the end.
template<typename InKeyType, typename InValueType>
class TMap
{
public:
	typedef InKeyType KeyType;
	typedef InValueType ValueType;
	typedef TPair<KeyType, ValueType> ElementType;
	typedef const KeyType& KeyInitType;

private:
	typedef TSet<ElementType, TDefaultMapKeyFuncs<KeyType, ValueType>> ElementSetType;

public:
	TMap() = default;

	TMap(std::initializer_list<ElementType> InitList)
	{
		Reserve(static_cast<int32>(InitList.size()));
		for (const ElementType& Pair : InitList)
		{
			Add(Pair.Key, Pair.Value);
		}
	}

	int32 Num() const { return Pairs.Num(); }
	bool IsEmpty() const { return Pairs.IsEmpty(); }
	void Empty(int32 ExpectedNumElements = 0) { Pairs.Empty(ExpectedNumElements); }
	void Reset() { Pairs.Reset(); }
	void Reserve(int32 Number) { Pairs.Reserve(Number); }

	// Sets the value of Key, replacing any value it had; returns the stored value.
	template<typename K = KeyType, typename V = ValueType>
	ValueType& Add(K&& InKey, V&& InValue)
	{
		return Emplace(Forward<K>(InKey), Forward<V>(InValue));
	}

	// Sets Key to a default value.
	ValueType& Add(const KeyType& InKey) { return Emplace(InKey); }
	ValueType& Add(KeyType&& InKey) { return Emplace(MoveTemp(InKey)); }

	template<typename K, typename... V>
	ValueType& Emplace(K&& InKey, V&&... InValue)
	{
		const FSetElementId Id = Pairs.Emplace(ElementType(KeyType(Forward<K>(InKey)), ValueType(Forward<V>(InValue)...)));
		return Pairs[Id].Value;
	}

	// The value of Key, adding a default one when absent.
	template<typename K>
	ValueType& FindOrAdd(K&& InKey)
	{
		if (ValueType* Found = Find(InKey))
		{
			return *Found;
		}
		return Emplace(Forward<K>(InKey));
	}

	template<typename K, typename V>
	ValueType& FindOrAdd(K&& InKey, V&& InValue)
	{
		if (ValueType* Found = Find(InKey))
		{
			return *Found;
		}
		return Emplace(Forward<K>(InKey), Forward<V>(InValue));
	}

	ValueType* Find(KeyInitType Key)
	{
		ElementType* Pair = Pairs.Find(Key);
		return Pair ? &Pair->Value : nullptr;
	}

	const ValueType* Find(KeyInitType Key) const
	{
		const ElementType* Pair = Pairs.Find(Key);
		return Pair ? &Pair->Value : nullptr;
	}

	// A copy of the value of Key, or a default value when absent.
	ValueType FindRef(KeyInitType Key) const
	{
		const ValueType* Found = Find(Key);
		return Found ? *Found : ValueType();
	}

	ValueType& FindChecked(KeyInitType Key)
	{
		ValueType* Found = Find(Key);
		check(Found != nullptr);
		return *Found;
	}

	const ValueType& FindChecked(KeyInitType Key) const
	{
		const ValueType* Found = Find(Key);
		check(Found != nullptr);
		return *Found;
	}

	ValueType& operator[](KeyInitType Key) { return FindChecked(Key); }
	const ValueType& operator[](KeyInitType Key) const { return FindChecked(Key); }

	// The first key whose value equals Value (a linear search), or null.
	const KeyType* FindKey(const ValueType& Value) const
	{
		for (const ElementType& Pair : Pairs)
		{
			if (Pair.Value == Value)
			{
				return &Pair.Key;
			}
		}
		return nullptr;
	}

	bool Contains(KeyInitType Key) const { return Pairs.Contains(Key); }

	int32 Remove(KeyInitType Key) { return Pairs.Remove(Key); }

	// Removes Key and hands over its value; false when Key was absent.
	bool RemoveAndCopyValue(KeyInitType Key, ValueType& OutRemovedValue)
	{
		const FSetElementId Id = Pairs.FindId(Key);
		if (!Id.IsValidId())
		{
			return false;
		}
		OutRemovedValue = MoveTemp(Pairs[Id].Value);
		Pairs.Remove(Id);
		return true;
	}

	// Hands over the value of Key and removes it; Key must be present.
	ValueType FindAndRemoveChecked(KeyInitType Key)
	{
		const FSetElementId Id = Pairs.FindId(Key);
		check(Id.IsValidId());
		ValueType Result = MoveTemp(Pairs[Id].Value);
		Pairs.Remove(Id);
		return Result;
	}

	void Append(const TMap& Other)
	{
		if (this == &Other)
		{
			return;
		}
		Reserve(Num() + Other.Num());
		for (const ElementType& Pair : Other)
		{
			Add(Pair.Key, Pair.Value);
		}
	}

	void Append(TMap&& Other)
	{
		if (this == &Other)
		{
			return;
		}
		Reserve(Num() + Other.Num());
		for (ElementType& Pair : Other.Pairs)
		{
			Add(MoveTemp(Pair.Key), MoveTemp(Pair.Value));
		}
		Other.Empty();
	}

	void GenerateKeyArray(TArray<KeyType>& OutArray) const
	{
		OutArray.Empty(Num());
		for (const ElementType& Pair : Pairs)
		{
			OutArray.Add(Pair.Key);
		}
	}

	void GenerateValueArray(TArray<ValueType>& OutArray) const
	{
		OutArray.Empty(Num());
		for (const ElementType& Pair : Pairs)
		{
			OutArray.Add(Pair.Value);
		}
	}

	// Fills OutKeys with the keys in iteration order; returns how many there are.
	int32 GetKeys(TArray<KeyType>& OutKeys) const
	{
		GenerateKeyArray(OutKeys);
		return OutKeys.Num();
	}

	int32 GetKeys(TSet<KeyType>& OutKeys) const
	{
		OutKeys.Empty(Num());
		for (const ElementType& Pair : Pairs)
		{
			OutKeys.Add(Pair.Key);
		}
		return OutKeys.Num();
	}

	// Reorders the pairs by key or value; on pointers the predicate sees the pointees.
	template<typename PredicateType>
	void KeySort(const PredicateType& Predicate)
	{
		Pairs.SortEntries([&Predicate](const ElementType& A, const ElementType& B) { return TDereferenceWrapper<KeyType, PredicateType>{Predicate}(A.Key, B.Key); }, false);
	}

	template<typename PredicateType>
	void ValueSort(const PredicateType& Predicate)
	{
		Pairs.SortEntries([&Predicate](const ElementType& A, const ElementType& B) { return TDereferenceWrapper<ValueType, PredicateType>{Predicate}(A.Value, B.Value); }, false);
	}

	template<typename PredicateType>
	void KeyStableSort(const PredicateType& Predicate)
	{
		Pairs.SortEntries([&Predicate](const ElementType& A, const ElementType& B) { return TDereferenceWrapper<KeyType, PredicateType>{Predicate}(A.Key, B.Key); }, true);
	}

	template<typename PredicateType>
	void ValueStableSort(const PredicateType& Predicate)
	{
		Pairs.SortEntries([&Predicate](const ElementType& A, const ElementType& B) { return TDereferenceWrapper<ValueType, PredicateType>{Predicate}(A.Value, B.Value); }, true);
	}

	template<bool bConst>
	class TBaseIterator
	{
		typedef std::conditional_t<bConst, typename ElementSetType::TConstIterator, typename ElementSetType::TIterator> SetIteratorType;
		typedef std::conditional_t<bConst, const ElementType, ElementType> ItElementType;
		typedef std::conditional_t<bConst, const ValueType, ValueType> ItValueType;

	public:
		explicit TBaseIterator(const SetIteratorType& InIt) : It(InIt) {}

		TBaseIterator& operator++()
		{
			++It;
			return *this;
		}

		explicit operator bool() const { return static_cast<bool>(It); }

		const KeyType& Key() const { return It->Key; }
		ItValueType& Value() const { return It->Value; }

		ItElementType& operator*() const { return *It; }
		ItElementType* operator->() const { return &*It; }

		friend bool operator==(const TBaseIterator& A, const TBaseIterator& B) { return A.It == B.It; }
		friend bool operator!=(const TBaseIterator& A, const TBaseIterator& B) { return A.It != B.It; }

	protected:
		SetIteratorType It;
	};

	typedef TBaseIterator<true> TConstIterator;

	class TIterator : public TBaseIterator<false>
	{
	public:
		using TBaseIterator<false>::TBaseIterator;

		// Removes the pair under the iterator; the next ++ moves to the one after it.
		void RemoveCurrent() { this->It.RemoveCurrent(); }
	};

	TIterator CreateIterator() { return TIterator(Pairs.CreateIterator()); }
	TConstIterator CreateConstIterator() const { return TConstIterator(Pairs.CreateConstIterator()); }

	TIterator begin() { return TIterator(Pairs.begin()); }
	TIterator end() { return TIterator(Pairs.end()); }
	TConstIterator begin() const { return TConstIterator(Pairs.begin()); }
	TConstIterator end() const { return TConstIterator(Pairs.end()); }

private:
	ElementSetType Pairs;
};
