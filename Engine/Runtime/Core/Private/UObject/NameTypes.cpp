#include "UObject/NameTypes.h"

#include <deque>
#include <mutex>
#include <shared_mutex>
#include <unordered_map>

namespace
{
	struct FNameKeyHash
	{
		size_t operator()(const FString& Name) const { return GetTypeHash(Name); }
	};

	// The spelling of each name by index, and the index of each name (case-insensitively). Names
	// are made and read on any thread: lookups share the lock, additions take it alone, and a
	// spelling never moves once added.
	struct FNameTable
	{
		std::deque<FString> Spellings;
		std::unordered_map<FString, uint32, FNameKeyHash> Indices;
		mutable std::shared_mutex Lock;

		FNameTable()
		{
			Spellings.emplace_back(TEXT("None"));
			Indices.emplace(Spellings[0], NAME_None);
		}

		uint32 FindOrAdd(const FString& Name)
		{
			if (Name.IsEmpty())
			{
				return NAME_None;
			}
			{
				std::shared_lock<std::shared_mutex> Reading(Lock);
				const auto Found = Indices.find(Name);
				if (Found != Indices.end())
				{
					return Found->second;
				}
			}
			std::unique_lock<std::shared_mutex> Writing(Lock);
			const auto Found = Indices.find(Name);
			if (Found != Indices.end())
			{
				return Found->second;
			}
			const uint32 Index = static_cast<uint32>(Spellings.size());
			Spellings.push_back(Name);
			Indices.emplace(Name, Index);
			return Index;
		}

		const FString& Spelling(uint32 Index) const
		{
			std::shared_lock<std::shared_mutex> Reading(Lock);
			return Spellings[Index];
		}
	};

	// Made on first use, so names can be made during static initialisation, and never destroyed,
	// so they can still be read during static destruction.
	FNameTable& GetNameTable()
	{
		static FNameTable* Table = new FNameTable();
		return *Table;
	}
}

namespace
{
	// The text and the number of a name such as "Base_12": the digits after the last '_' of a
	// non-empty text, without leading zeros, that fit an int32 with room for the stored +1.
	struct FSplitName
	{
		FString Text;
		int32 Number = 0;

		explicit FSplitName(const FString& Name)
			: Text(Name)
		{
			int32 Digits = 0;
			while (Digits < Name.Len() && Name[Name.Len() - 1 - Digits] >= '0' && Name[Name.Len() - 1 - Digits] <= '9')
			{
				++Digits;
			}
			const int32 Underscore = Name.Len() - 1 - Digits;
			if (Digits == 0 || Digits > 10 || Underscore < 1 || Name[Underscore] != '_' || (Digits > 1 && Name[Underscore + 1] == '0'))
			{
				return;
			}
			int64 Value = 0;
			for (int32 At = Underscore + 1; At < Name.Len(); ++At)
			{
				Value = Value * 10 + (Name[At] - '0');
			}
			if (Value >= 0x7fffffff)
			{
				return;
			}
			Text = Name.Left(Underscore);
			Number = static_cast<int32>(Value) + 1;
		}
	};
}

FName::FName(const TCHAR* InName)
	: FName(FString(InName))
{
}

FName::FName(const ANSICHAR* InName)
	: FName(FString(InName))
{
}

FName::FName(const FString& InName)
{
	const FSplitName Split(InName);
	Index = GetNameTable().FindOrAdd(Split.Text);
	Number = Split.Number;
}

FString FName::ToString() const
{
	const FString& Text = GetNameTable().Spelling(Index);
	return Number == 0 ? Text : FString::Printf(TEXT("%s_%d"), *Text, Number - 1);
}

void FName::ToString(FString& Out) const
{
	Out = ToString();
}

bool FName::operator==(const TCHAR* Other) const
{
	if (!Other || !*Other)
	{
		return IsNone();
	}
	return ToString() == Other;
}

bool FName::LexicalLess(const FName& Other) const
{
	const FNameTable& Table = GetNameTable();
	const int32 Order = Table.Spelling(Index).Compare(Table.Spelling(Other.Index), ESearchCase::IgnoreCase);
	return Order != 0 ? Order < 0 : Number < Other.Number;
}
