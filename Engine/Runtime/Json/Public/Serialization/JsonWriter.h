#pragma once

#include "CoreTypes.h"
#include "Containers/Array.h"
#include "Containers/UnrealString.h"
#include "Templates/SharedPointer.h"
#include "Serialization/JsonTypes.h"
#include "Policies/PrettyJsonPrintPolicy.h"

#include <charconv>
#include <type_traits>

// Writes JSON text into an FString, which it empties first. Strings are escaped: '"', '\\', the
// short forms \b \f \n \r \t, other control characters as \u00XX; other characters stay as they
// are, and an unpaired surrogate becomes U+FFFD so that the text stays valid. Inside an object
// every value needs an identifier (or a WriteIdentifierPrefix before it); inside an array and at
// the top none may have one. A call out of that order writes nothing and makes Close answer false.
template<class CharType = TCHAR, class PrintPolicy = TPrettyJsonPrintPolicy<CharType>>
class TJsonWriter
{
	static_assert(std::is_same_v<CharType, TCHAR>, "JSON is written into FStrings of TCHAR");

public:
	TJsonWriter(FString* const InStream, int32 InitialIndentLevel)
		: Stream(InStream), IndentLevel(InitialIndentLevel), bFailed(InStream == nullptr)
	{
		if (Stream)
		{
			Stream->Reset();
		}
	}

	virtual ~TJsonWriter() = default;

	// True where the next value goes without an identifier: at the top before anything, inside an
	// array, or after WriteIdentifierPrefix.
	bool CanWriteValueWithoutIdentifier() const
	{
		return Stack.IsEmpty() ? PreviousTokenWritten == EJsonToken::None
		                       : Stack.Top().Kind == EJson::Array || PreviousTokenWritten == EJsonToken::Identifier;
	}

	void WriteObjectStart()
	{
		if (BeginValue(ELayout::Object))
		{
			OpenContainer(EJson::Object);
		}
	}

	void WriteObjectStart(const FString& Identifier)
	{
		if (BeginField(Identifier, ELayout::Object))
		{
			OpenContainer(EJson::Object);
		}
	}

	void WriteObjectEnd() { CloseContainer(EJson::Object); }

	void WriteArrayStart()
	{
		if (BeginValue(ELayout::Array))
		{
			OpenContainer(EJson::Array);
		}
	}

	void WriteArrayStart(const FString& Identifier)
	{
		if (BeginField(Identifier, ELayout::Array))
		{
			OpenContainer(EJson::Array);
		}
	}

	void WriteArrayEnd() { CloseContainer(EJson::Array); }

	// Numbers of any arithmetic type and bools.
	template<typename ValueType, typename = std::enable_if_t<std::is_arithmetic_v<ValueType>>>
	void WriteValue(ValueType Value)
	{
		if (BeginValue(ELayout::Short))
		{
			PreviousTokenWritten = WriteValueOnly(Value);
		}
	}

	void WriteValue(const FString& Value)
	{
		if (BeginValue(ELayout::String))
		{
			PreviousTokenWritten = WriteValueOnly(Value);
		}
	}

	void WriteValue(const TCHAR* Value) { WriteValue(FString(Value)); }

	template<typename ValueType, typename = std::enable_if_t<std::is_arithmetic_v<ValueType>>>
	void WriteValue(const FString& Identifier, ValueType Value)
	{
		if (BeginField(Identifier, ELayout::Short))
		{
			PreviousTokenWritten = WriteValueOnly(Value);
		}
	}

	void WriteValue(const FString& Identifier, const FString& Value)
	{
		if (BeginField(Identifier, ELayout::String))
		{
			PreviousTokenWritten = WriteValueOnly(Value);
		}
	}

	void WriteValue(const FString& Identifier, const TCHAR* Value) { WriteValue(Identifier, FString(Value)); }

	void WriteNull()
	{
		if (BeginValue(ELayout::Short))
		{
			PreviousTokenWritten = WriteNullOnly();
		}
	}

	void WriteNull(const FString& Identifier)
	{
		if (BeginField(Identifier, ELayout::Short))
		{
			PreviousTokenWritten = WriteNullOnly();
		}
	}

	// Writes "Identifier": so that the next value, object or array goes without one.
	void WriteIdentifierPrefix(const FString& Identifier)
	{
		if (WriteIdentifier(Identifier))
		{
			PreviousTokenWritten = EJsonToken::Identifier;
		}
	}

	// True when the output is one complete JSON value written in order.
	virtual bool Close() { return !bFailed && Stack.IsEmpty() && PreviousTokenWritten != EJsonToken::None; }

protected:
	// What comes next, for the layout before it: a number, bool or null; a string; an array; an
	// object. Pretty output keeps short values on their array's line and puts the brace of an
	// object that follows an identifier on a line of its own.
	enum class ELayout
	{
		Short,
		String,
		Array,
		Object,
	};

	// Starts a value that has no identifier of its own (or follows WriteIdentifierPrefix).
	bool BeginValue(ELayout Layout)
	{
		if (bFailed || !CanWriteValueWithoutIdentifier())
		{
			bFailed = true;
			return false;
		}
		if (PreviousTokenWritten == EJsonToken::Identifier)
		{
			LayoutAfterIdentifier(Layout);
		}
		else if (PreviousTokenWritten != EJsonToken::None)
		{
			const bool bSameLine = Layout == ELayout::Short &&
				(PreviousTokenWritten == EJsonToken::SquareOpen || EJsonToken_IsShortValue(PreviousTokenWritten));
			WriteCommaIfNeeded();
			if (bSameLine)
			{
				PrintPolicy::WriteSpace(Stream);
			}
			else
			{
				Stack.Top().bMultiline = true;
				PrintPolicy::WriteLineTerminator(Stream);
				PrintPolicy::WriteTabs(Stream, IndentLevel);
			}
		}
		return true;
	}

	// Starts a field of an object: its identifier, then the layout before the value.
	bool BeginField(const FString& Identifier, ELayout Layout)
	{
		if (!WriteIdentifier(Identifier))
		{
			return false;
		}
		LayoutAfterIdentifier(Layout);
		return true;
	}

	// The comma, the line and the quoted identifier with its ':'.
	bool WriteIdentifier(const FString& Identifier)
	{
		if (bFailed || Stack.IsEmpty() || Stack.Top().Kind != EJson::Object || PreviousTokenWritten == EJsonToken::Identifier)
		{
			bFailed = true;
			return false;
		}
		WriteCommaIfNeeded();
		PrintPolicy::WriteLineTerminator(Stream);
		PrintPolicy::WriteTabs(Stream, IndentLevel);
		WriteStringValue(Identifier);
		PrintPolicy::WriteChar(Stream, CharType(':'));
		return true;
	}

	void LayoutAfterIdentifier(ELayout Layout)
	{
		if (Layout == ELayout::Object)
		{
			PrintPolicy::WriteLineTerminator(Stream);
			PrintPolicy::WriteTabs(Stream, IndentLevel);
		}
		else
		{
			PrintPolicy::WriteSpace(Stream);
		}
	}

	void WriteCommaIfNeeded()
	{
		if (PreviousTokenWritten != EJsonToken::CurlyOpen && PreviousTokenWritten != EJsonToken::SquareOpen &&
		    PreviousTokenWritten != EJsonToken::Identifier)
		{
			PrintPolicy::WriteChar(Stream, CharType(','));
		}
	}

	void OpenContainer(EJson Kind)
	{
		PrintPolicy::WriteChar(Stream, CharType(Kind == EJson::Object ? '{' : '['));
		++IndentLevel;
		Stack.Push(FScope{Kind, Kind == EJson::Object});
		PreviousTokenWritten = Kind == EJson::Object ? EJsonToken::CurlyOpen : EJsonToken::SquareOpen;
	}

	void CloseContainer(EJson Kind)
	{
		if (bFailed || Stack.IsEmpty() || Stack.Top().Kind != Kind || PreviousTokenWritten == EJsonToken::Identifier)
		{
			bFailed = true;
			return;
		}
		--IndentLevel;
		if (PreviousTokenWritten == EJsonToken::SquareOpen)
		{
			// "[]"
		}
		else if (!Stack.Top().bMultiline)
		{
			PrintPolicy::WriteSpace(Stream);
		}
		else
		{
			PrintPolicy::WriteLineTerminator(Stream);
			PrintPolicy::WriteTabs(Stream, IndentLevel);
		}
		PrintPolicy::WriteChar(Stream, CharType(Kind == EJson::Object ? '}' : ']'));
		Stack.Pop();
		PreviousTokenWritten = Kind == EJson::Object ? EJsonToken::CurlyClose : EJsonToken::SquareClose;
	}

	template<typename ValueType>
	EJsonToken WriteValueOnly(ValueType Value)
	{
		if constexpr (std::is_same_v<ValueType, bool>)
		{
			if (Value)
			{
				Stream->Append(TEXT("true"), 4);
				return EJsonToken::True;
			}
			Stream->Append(TEXT("false"), 5);
			return EJsonToken::False;
		}
		else if constexpr (std::is_integral_v<ValueType>)
		{
			// Exact, also past the 2^53 where doubles stop holding every integer.
			char Digits[24];
			const std::to_chars_result Result = std::to_chars(Digits, Digits + sizeof(Digits), Value);
			for (const char* Char = Digits; Char < Result.ptr; ++Char)
			{
				PrintPolicy::WriteChar(Stream, CharType(*Char));
			}
			return EJsonToken::Number;
		}
		else
		{
			PrintPolicy::WriteDouble(Stream, static_cast<double>(Value));
			return EJsonToken::Number;
		}
	}

	EJsonToken WriteValueOnly(const FString& Value)
	{
		WriteStringValue(Value);
		return EJsonToken::String;
	}

	EJsonToken WriteNullOnly()
	{
		Stream->Append(TEXT("null"), 4);
		return EJsonToken::Null;
	}

	void WriteStringValue(const FString& String)
	{
		static constexpr TCHAR Hex[] = TEXT("0123456789abcdef");
		PrintPolicy::WriteChar(Stream, CharType('"'));
		const TCHAR* const Chars = *String;
		const int32 Len = String.Len();
		// Runs of characters that need no escape go in one append.
		int32 RunStart = 0;
		for (int32 Index = 0; Index < Len; ++Index)
		{
			const TCHAR Char = Chars[Index];
			if (Char >= 0x20 && Char != '"' && Char != '\\' && (Char < 0xD800 || Char > 0xDFFF))
			{
				continue;
			}
			if (Char <= 0xDBFF && Char >= 0xD800 && Index + 1 < Len && Chars[Index + 1] >= 0xDC00 && Chars[Index + 1] <= 0xDFFF)
			{
				++Index;
				continue;
			}
			Stream->Append(Chars + RunStart, Index - RunStart);
			RunStart = Index + 1;
			switch (Char)
			{
			case '"': Stream->Append(TEXT("\\\""), 2); break;
			case '\\': Stream->Append(TEXT("\\\\"), 2); break;
			case '\b': Stream->Append(TEXT("\\b"), 2); break;
			case '\f': Stream->Append(TEXT("\\f"), 2); break;
			case '\n': Stream->Append(TEXT("\\n"), 2); break;
			case '\r': Stream->Append(TEXT("\\r"), 2); break;
			case '\t': Stream->Append(TEXT("\\t"), 2); break;
			default:
				if (Char < 0x20)
				{
					const TCHAR Escape[6] = {'\\', 'u', '0', '0', Hex[Char >> 4], Hex[Char & 0xF]};
					Stream->Append(Escape, 6);
				}
				else
				{
					Stream->AppendChar(TCHAR(0xFFFD));
				}
				break;
			}
		}
		Stream->Append(Chars + RunStart, Len - RunStart);
		PrintPolicy::WriteChar(Stream, CharType('"'));
	}

	// An open array or object; bMultiline when a value of it went on a line of its own (always
	// for objects), so that its end does too.
	struct FScope
	{
		EJson Kind;
		bool bMultiline;
	};

	FString* const Stream;
	TArray<FScope> Stack;
	EJsonToken PreviousTokenWritten = EJsonToken::None;
	int32 IndentLevel;
	bool bFailed;
};

template<class CharType = TCHAR, class PrintPolicy = TPrettyJsonPrintPolicy<CharType>>
class TJsonWriterFactory
{
public:
	static TSharedRef<TJsonWriter<CharType, PrintPolicy>> Create(FString* const Stream, int32 InitialIndentLevel = 0)
	{
		return MakeShared<TJsonWriter<CharType, PrintPolicy>>(Stream, InitialIndentLevel);
	}
};
