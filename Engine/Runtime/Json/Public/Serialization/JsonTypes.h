#pragma once

#include "CoreTypes.h"

// The type of a JSON value; None is a value that holds nothing.
enum class EJson
{
	None,
	Null,
	String,
	Number,
	Boolean,
	Array,
	Object,
};

// The deepest nesting of arrays and objects that reading accepts and writing follows.
inline constexpr int32 JsonMaxNestingDepth = 512;

// The last thing a writer wrote.
enum class EJsonToken
{
	None,
	CurlyOpen,
	CurlyClose,
	SquareOpen,
	SquareClose,
	Identifier,
	String,
	Number,
	True,
	False,
	Null,
};

// Numbers, booleans and null: the values that pretty printing keeps on the line of their array.
inline bool EJsonToken_IsShortValue(EJsonToken Token)
{
	return Token == EJsonToken::Number || Token == EJsonToken::True || Token == EJsonToken::False || Token == EJsonToken::Null;
}
