#pragma once

#include "CoreTypes.h"
#include "Containers/UnrealString.h"
#include "UObject/NameTypes.h"

#include <memory>
#include <utility>

// Display text: an immutable string shared between copies. There is no localisation, so the
// localised forms read as their source text.
class FText
{
public:
	FText();

	static FText FromString(const FString& String);
	static FText FromString(FString&& String);
	static FText FromName(const FName& Name) { return FromString(Name.ToString()); }
	static FText AsCultureInvariant(const FString& String) { return FromString(String); }
	static const FText& GetEmpty();

	// Numbers as the default culture shows them: thousands grouped with ',', at most three
	// fractional digits and no trailing zeros ("1,234", "-0.5", "3.142").
	static FText AsNumber(int32 Value) { return AsNumber(static_cast<int64>(Value)); }
	static FText AsNumber(int64 Value);
	static FText AsNumber(float Value) { return AsNumber(static_cast<double>(Value)); }
	static FText AsNumber(double Value);

	const FString& ToString() const { return *Text; }
	bool IsEmpty() const { return Text->IsEmpty(); }
	// Exact (case-sensitive) comparison of the shown text.
	bool EqualTo(const FText& Other) const { return Text->Equals(*Other.Text, ESearchCase::CaseSensitive); }

private:
	explicit FText(std::shared_ptr<const FString> InText) : Text(std::move(InText)) {}

	std::shared_ptr<const FString> Text;
};

#define NSLOCTEXT(InNamespace, InKey, InTextLiteral) FText::AsCultureInvariant(FString(TEXT(InTextLiteral)))
#define LOCTEXT(InKey, InTextLiteral) NSLOCTEXT(LOCTEXT_NAMESPACE, InKey, InTextLiteral)
#define INVTEXT(InTextLiteral) FText::AsCultureInvariant(FString(TEXT(InTextLiteral)))
