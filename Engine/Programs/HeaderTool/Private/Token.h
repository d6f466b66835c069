#pragma once

#include <string>
#include <vector>

// One lexical token of a C++ header; comments and preprocessor lines never become tokens.
struct FToken
{
	enum class EKind
	{
		Identifier,
		Number,
		String,
		Char,
		Symbol
	};

	EKind Kind = EKind::Symbol;
	std::string Text;
	int Line = 0;

	bool Is(const char* InText) const { return Text == InText; }
	bool IsIdentifier() const { return Kind == EKind::Identifier; }
};

// Splits a header into tokens. "::" is one symbol; every other symbol is one character, so ">>"
// closes two template argument lists.
class FTokenizer
{
public:
	// Returns false and sets OutErrorLine/OutError on an unterminated comment, string or character.
	static bool Tokenize(const std::string& Source, std::vector<FToken>& OutTokens, int& OutErrorLine, std::string& OutError);
};
