/*
 * Turns the token list of one header into an FHeaderInfo. Parse is the entry point; when it
 * returns false, the caller reads the failure through GetErrorLine and GetError, as main does. The
 * private methods share one cursor, Pos, and one error slot.
 */
#pragma once

#include "HeaderModel.h"
#include "Token.h"

#include <string>
#include <vector>

// Reads the reflected declarations of one header. Anything it does not understand inside a
// reflected declaration is an error with the line it was found on.
class FHeaderParser
{
public:
	explicit FHeaderParser(const std::vector<FToken>& InTokens);

	bool Parse(FHeaderInfo& Out);

	int GetErrorLine() const { return ErrorLine; }
	const std::string& GetError() const { return Error; }

private:
	bool Fail(int Line, const std::string& Message);
	// Uses >= so that a Pos beyond the last token also counts as the end; an empty list is at its
	// end from the start.
	bool AtEnd() const { return Pos >= Tokens.size(); }
	const FToken& Cur() const;
	const FToken& Next(size_t Ahead = 1) const;
	int CurLine() const;
	bool Expect(const char* Text, const char* What);

	bool ParseSpecifierList(std::vector<FSpecifier>& Out, const char* Macro);
	bool ParseSpecifier(FSpecifier& Out);
	bool ParseType(const std::vector<FToken>& Decl, size_t& Index, FTypeRef& Out);
	bool ClassifyType(FTypeRef& Type, bool bElement);

	bool ParseClass(FHeaderInfo& Out);
	bool ParseStruct(FHeaderInfo& Out);
	bool ParseEnum(FHeaderInfo& Out);
	bool ParseEnumEntries(FEnumInfo& Enum);

	struct FBody
	{
		std::string OwnerName;
		bool bClass = false;
		std::vector<FPropertyInfo>* Properties = nullptr;
		std::vector<FFunctionInfo>* Functions = nullptr;
		int BodyLine = 0;
		bool bLegacyBody = false;
		FClassInfo::EConstructor Constructor = FClassInfo::EConstructor::None;
	};
	bool ParseBody(FBody& Body);
	bool ParseProperty(FBody& Body, const std::string& Access);
	bool ParseFunction(FBody& Body, const std::string& Access);
	bool SkipMember();
	bool SkipBalanced(const char* Open, const char* Close);
	bool CollectUntilSemicolon(std::vector<FToken>& Out);
	bool CheckPropertySpecifiers(const FPropertyInfo& Property, bool bInClass);
	bool CheckFunction(FFunctionInfo& Function);

	// Held by reference, so the caller's vector must outlive the parser.
	const std::vector<FToken>& Tokens;
	size_t Pos = 0;
	// Zero matches no real line, since the tokenizer counts lines from 1.
	int ErrorLine = 0;
	std::string Error;
};
