/*
 * Keeps the enumerators as an ordered list of name and value pairs and answers lookups by linear
 * search, so the first entry wins when values repeat. Per-entry metadata sits in a second array
 * with the same indices. SetEnums rebuilds both, so metadata has to be set after it.
 */
#include "UObject/Class.h"

void UEnum::SetEnums(const TArray<TPair<FName, int64>>& InNames, ECppForm InCppForm, bool bAddMaxKeyIfMissing)
{
	Names = InNames;
	CppForm = InCppForm;
	if (bAddMaxKeyIfMissing)
	{
		// Starting at -1 makes the added value 0 for an empty enum. Values 0, 1 and 5 give a _MAX
		// of 6.
		int64 MaxValue = -1;
		for (const TPair<FName, int64>& Entry : Names)
		{
			MaxValue = Entry.Value > MaxValue ? Entry.Value : MaxValue;
		}
		const FString Prefix = CppForm == ECppForm::Regular ? FString() : GetName() + TEXT("::");
		Names.Add(TPair<FName, int64>(FName(*(Prefix + GetName() + TEXT("_MAX"))), MaxValue + 1));
	}
	// Emptied before resizing, so old metadata can't end up on a new entry with the same index.
	EntryMetaData.Empty();
	EntryMetaData.SetNum(Names.Num());
}

FName UEnum::GetNameByIndex(int32 Index) const { return Names.IsValidIndex(Index) ? Names[Index].Key : FName(); }

FName UEnum::GetNameByValue(int64 InValue) const { return GetNameByIndex(GetIndexByValue(InValue)); }

FString UEnum::GetNameStringByIndex(int32 Index) const
{
	if (!Names.IsValidIndex(Index))
	{
		return FString();
	}
	const FString Full = Names[Index].Key.ToString();
	if (CppForm == ECppForm::Regular)
	{
		return Full;
	}
	// For "EColor::Red" the scope mark is at 6, and the text from 8 on is "Red".
	const int32 Scope = Full.Find(TEXT("::"), ESearchCase::CaseSensitive);
	return Scope == INDEX_NONE ? Full : Full.Mid(Scope + 2);
}

FString UEnum::GetNameStringByValue(int64 InValue) const { return GetNameStringByIndex(GetIndexByValue(InValue)); }

// A bad index gives -1, which can't be told apart from an enumerator whose value is -1.
int64 UEnum::GetValueByIndex(int32 Index) const { return Names.IsValidIndex(Index) ? Names[Index].Value : INDEX_NONE; }

int32 UEnum::GetIndexByValue(int64 InValue) const
{
	for (int32 Index = 0; Index < Names.Num(); ++Index)
	{
		if (Names[Index].Value == InValue)
		{
			return Index;
		}
	}
	return INDEX_NONE;
}

int32 UEnum::GetIndexByName(FName InName) const
{
	for (int32 Index = 0; Index < Names.Num(); ++Index)
	{
		if (Names[Index].Key == InName)
		{
			return Index;
		}
	}
	if (CppForm != ECppForm::Regular && !InName.IsNone())
	{
		const FString Short = InName.ToString();
		// A short name is tried once more with the enum name in front. That name contains "::", so
		// the second call can't recurse again.
		if (!Short.Contains(TEXT("::")))
		{
			return GetIndexByName(FName(*(GetName() + TEXT("::") + Short)));
		}
	}
	return INDEX_NONE;
}

int64 UEnum::GetValueByName(FName InName) const
{
	const int32 Index = GetIndexByName(InName);
	return Index == INDEX_NONE ? INDEX_NONE : Names[Index].Value;
}

int64 UEnum::GetValueByNameString(const FString& InName) const { return GetValueByName(FName(*InName)); }

int64 UEnum::GetMaxEnumValue() const { return Names.Num() > 0 ? Names.Last().Value : 0; }

// The last entry is treated as the end marker, so its value is rejected unless an earlier entry
// shares it.
bool UEnum::IsValidEnumValue(int64 InValue) const
{
	const int32 Index = GetIndexByValue(InValue);
	return Index != INDEX_NONE && Index != Names.Num() - 1;
}

FText UEnum::GetDisplayNameTextByIndex(int32 Index) const
{
	const FString& DisplayName = GetMetaData(TEXT("DisplayName"), Index);
	return FText::FromString(DisplayName.IsEmpty() ? GetNameStringByIndex(Index) : DisplayName);
}

FText UEnum::GetDisplayNameTextByValue(int64 InValue) const { return GetDisplayNameTextByIndex(GetIndexByValue(InValue)); }

// INDEX_NONE addresses the metadata of the enum itself, other indices that of one entry.
const FString& UEnum::GetMetaData(const TCHAR* Key, int32 Index) const
{
	// Static, because the function returns a reference that must outlive the call.
	static const FString Empty;
	if (Index == INDEX_NONE)
	{
		return UField::GetMetaData(Key);
	}
	if (!EntryMetaData.IsValidIndex(Index))
	{
		return Empty;
	}
	const FString* Value = EntryMetaData[Index].Find(FName(Key));
	return Value ? *Value : Empty;
}

void UEnum::SetMetaData(const TCHAR* Key, const FString& Value, int32 Index)
{
	if (Index == INDEX_NONE)
	{
		UField::SetMetaData(Key, Value);
	}
	else if (EntryMetaData.IsValidIndex(Index))
	{
		EntryMetaData[Index].Add(FName(Key), Value);
	}
}
