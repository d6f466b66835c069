#pragma once

#include "CoreTypes.h"
#include "Containers/UnrealString.h"

// Names known to the engine by number; only the empty name is needed.
enum EName : uint32
{
	NAME_None = 0,
};

// A name interned in the process-wide name table. Names compare and hash without ASCII case, and
// a name reads back with the spelling first used for it. The empty name (and "None") is NAME_None.
// A name ending in '_' and a number without leading zeros ("Base_12") keeps that number beside
// its table entry, so names that differ only by number share one entry.
class FName
{
public:
	FName() = default;
	FName(EName InName) : Index(static_cast<uint32>(InName)) {}
	FName(const TCHAR* InName);
	FName(const ANSICHAR* InName);
	FName(const FString& InName);
	// Base's text with InNumber (at least 0) in place of Base's own number: "<text>_<InNumber>".
	FName(FName Base, int32 InNumber) : Index(Base.Index), Number(InNumber + 1) {}

	bool IsNone() const { return Index == NAME_None && Number == 0; }

	FString ToString() const;
	void ToString(FString& Out) const;

	bool operator==(FName Other) const { return Index == Other.Index && Number == Other.Number; }
	bool operator!=(FName Other) const { return !(*this == Other); }
	// Compares with the text (ignoring case) without adding it to the table.
	bool operator==(const TCHAR* Other) const;
	bool operator!=(const TCHAR* Other) const { return !(*this == Other); }

	// Alphabetical order of the text before the number, ignoring case, then by number.
	bool LexicalLess(const FName& Other) const;
	bool operator<(const FName& Other) const { return LexicalLess(Other); }

	friend uint32 GetTypeHash(FName Name) { return Name.Index * 31u + static_cast<uint32>(Name.Number); }

private:
	uint32 Index = NAME_None;
	// The number after the text plus one; 0 for a name without one.
	int32 Number = 0;
};
