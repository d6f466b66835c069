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

FName::FName(const TCHAR* InName)
	: Index(GetNameTable().FindOrAdd(FString(InName)))
{
}

FName::FName(const ANSICHAR* InName)
	: Index(GetNameTable().FindOrAdd(FString(InName)))
{
}

FName::FName(const FString& InName)
	: Index(GetNameTable().FindOrAdd(InName))
{
}

FString FName::ToString() const
{
	return GetNameTable().Spelling(Index);
}

void FName::ToString(FString& Out) const
{
	Out = GetNameTable().Spelling(Index);
}

bool FName::operator==(const TCHAR* Other) const
{
	if (!Other || !*Other)
	{
		return IsNone();
	}
	return GetNameTable().Spelling(Index) == Other;
}

bool FName::LexicalLess(const FName& Other) const
{
	const FNameTable& Table = GetNameTable();
	return Table.Spelling(Index).Compare(Table.Spelling(Other.Index), ESearchCase::IgnoreCase) < 0;
}
