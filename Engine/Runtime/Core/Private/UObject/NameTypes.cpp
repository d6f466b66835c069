#include "UObject/NameTypes.h"

#include <unordered_map>
#include <vector>

namespace
{
	struct FNameKeyHash
	{
		size_t operator()(const FString& Name) const { return GetTypeHash(Name); }
	};

	// The spelling of each name by index, and the index of each name (case-insensitively).
	struct FNameTable
	{
		std::vector<FString> Spellings;
		std::unordered_map<FString, uint32, FNameKeyHash> Indices;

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
	return GetNameTable().Spellings[Index];
}

void FName::ToString(FString& Out) const
{
	Out = GetNameTable().Spellings[Index];
}

bool FName::operator==(const TCHAR* Other) const
{
	if (!Other || !*Other)
	{
		return IsNone();
	}
	return GetNameTable().Spellings[Index] == Other;
}

bool FName::LexicalLess(const FName& Other) const
{
	const FNameTable& Table = GetNameTable();
	return Table.Spellings[Index].Compare(Table.Spellings[Other.Index], ESearchCase::IgnoreCase) < 0;
}
