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
class FName
{
public:
	FName() = default;
	FName(EName InName) : Index(static_cast<uint32>(InName)) {}
	FName(const TCHAR* InName);
	FName(const ANSICHAR* InName);
	FName(const FString& InName);

	bool IsNone() const { return Index == NAME_None; }

	FString ToString() const;
	void ToString(FString& Out) const;

	bool operator==(FName Other) const { return Index == Other.Index; }
	bool operator!=(FName Other) const { return Index != Other.Index; }
	// Compares with the text (ignoring case) without adding it to the table.
	bool operator==(const TCHAR* Other) const;
	bool operator!=(const TCHAR* Other) const { return !(*this == Other); }

	// Alphabetical order, ignoring case.
	bool LexicalLess(const FName& Other) const;
	bool operator<(const FName& Other) const { return LexicalLess(Other); }

	friend uint32 GetTypeHash(FName Name) { return Name.Index; }

private:
	uint32 Index = NAME_None;
};
