/*
 * Turns ini text into sections, keys and values, and back again. Parse cuts the text into lines
 * and hands each to ParseLine, which carries the current section from line to line and applies the
 * +, ., - and ! commands to its entries. Write emits the same format, so quoting, unquoting and
 * the name checks have to change together with the parser.
 */
#include "Misc/ConfigFile.h"
#include "Containers/StringConv.h"
#include "Misc/Char.h"

#include <string>
#include <vector>

namespace
{
	bool HasOuterWhitespace(const FString& Text)
	{
		return !Text.IsEmpty() && (FChar::IsWhitespace(Text[0]) || FChar::IsWhitespace(Text[Text.Len() - 1]));
	}

	bool HasAny(const FString& Text, const TCHAR* Chars)
	{
		for (const TCHAR Char : Text)
		{
			for (const TCHAR* At = Chars; *At; ++At)
			{
				if (Char == *At)
				{
					return true;
				}
			}
		}
		return false;
	}

	// Line breaks would split the entry, outer whitespace would be trimmed on reading, and quotes
	// or backslashes could be mistaken for the quoted form.
	bool NeedsQuotes(const FString& Value)
	{
		return HasAny(Value, TEXT("\r\n\"\\")) || HasOuterWhitespace(Value) || Value.StartsWith(TEXT("["));
	}

	// The value as the file holds it: an unpaired surrogate becomes U+FFFD there.
	std::string Encoded(const FString& Value)
	{
		const FTCHARToUTF8 Converted(*Value, Value.Len());
		return std::string(Converted.Get(), static_cast<size_t>(Converted.Length()));
	}

	FString Quote(const FString& Value)
	{
		FString Result(TEXT("\""));
		for (const TCHAR Char : Value)
		{
			switch (Char)
			{
			case TEXT('\n'): Result += TEXT("\\n"); break;
			case TEXT('\r'): Result += TEXT("\\r"); break;
			case TEXT('\t'): Result += TEXT("\\t"); break;
			case TEXT('"'): Result += TEXT("\\\""); break;
			case TEXT('\\'): Result += TEXT("\\\\"); break;
			default: Result.AppendChar(Char); break;
			}
		}
		Result.AppendChar(TEXT('"'));
		return Result;
	}

	// The text of a value as written after '=' (already trimmed): a quoted value whose closing
	// quote ends it loses its quotes and escapes; anything else is taken as it is.
	FString Unquote(const FString& Text)
	{
		if (Text.Len() < 2 || Text[0] != TEXT('"'))
		{
			return Text;
		}
		FString Result;
		for (int32 Index = 1; Index < Text.Len(); ++Index)
		{
			const TCHAR Char = Text[Index];
			if (Char == TEXT('"'))
			{
				// A quote before the end means only part of the text was quoted, so "a" b comes
				// back whole, quotes included.
				return Index == Text.Len() - 1 ? Result : Text;
			}
			if (Char != TEXT('\\') || Index + 1 >= Text.Len() - 1)
			{
				Result.AppendChar(Char);
				continue;
			}
			const TCHAR Escaped = Text[++Index];
			switch (Escaped)
			{
			case TEXT('n'): Result.AppendChar(TEXT('\n')); break;
			case TEXT('r'): Result.AppendChar(TEXT('\r')); break;
			case TEXT('t'): Result.AppendChar(TEXT('\t')); break;
			case TEXT('"'): Result.AppendChar(TEXT('"')); break;
			case TEXT('\\'): Result.AppendChar(TEXT('\\')); break;
			default:
				// An unknown escape keeps its backslash: \q stays \q.
				Result.AppendChar(TEXT('\\'));
				Result.AppendChar(Escaped);
				break;
			}
		}
		// No closing quote was found, so the text is returned untouched, escapes included.
		return Text;
	}

	// Current is passed by reference so that a header takes effect for the lines after it. Keys
	// before the first header are ignored.
	void ParseLine(FConfigFile& File, FConfigFile::FSection*& Current, const FString& RawLine)
	{
		const FString Line = RawLine.TrimStartAndEnd();
		if (Line.IsEmpty() || Line[0] == TEXT(';'))
		{
			return;
		}
		// Adding a section may move the others in memory, so the old Current must not be used
		// after this.
		if (Line[0] == TEXT('['))
		{
			// A damaged header ends the section before it, so its keys are not taken for that one.
			Current = Line.Len() > 2 && Line.EndsWith(TEXT("]")) ? &File.FindOrAddSection(Line.Mid(1, Line.Len() - 2)) : nullptr;
			return;
		}
		int32 Equals = INDEX_NONE;
		if (!Current || !Line.FindChar(TEXT('='), Equals))
		{
			return;
		}
		// The first equals sign splits the line: A=B=C gives key A and value B=C.
		FString Key = Line.Left(Equals).TrimEnd();
		const FString Value = Unquote(Line.Mid(Equals + 1).TrimStart());
		TCHAR Command = 0;
		if (!Key.IsEmpty() && (Key[0] == TEXT('+') || Key[0] == TEXT('.') || Key[0] == TEXT('-') || Key[0] == TEXT('!')))
		{
			Command = Key[0];
			Key = Key.Mid(1).TrimStart();
		}
		if (Key.IsEmpty())
		{
			return;
		}
		FConfigFile::FEntry* Entry = Current->Find(Key);
		switch (Command)
		{
		case TEXT('-'):
			if (Entry)
			{
				Entry->Values.RemoveSingle(Value);
			}
			return;
		case TEXT('!'):
			if (Entry)
			{
				// The emptied entry stays in place until Parse ends, so later +Key lines refill it
				// at the same position.
				Entry->Values.Empty();
				Entry->bArray = true;
			}
			return;
		default:
			break;
		}
		if (!Entry)
		{
			Entry = &Current->Entries.Add_GetRef(FConfigFile::FEntry{Key, {}, false});
		}
		if (Command == 0)
		{
			// A plain assignment overwrites the first value and keeps the rest: +K=A, +K=B, K=C
			// leaves C, B.
			if (Entry->Values.IsEmpty())
			{
				Entry->Values.Add(Value);
			}
			else
			{
				Entry->Values[0] = Value;
			}
			return;
		}
		Entry->bArray = true;
		const bool bPresent = Entry->Values.ContainsByPredicate(
			[&Value](const FString& Existing) { return Existing.Equals(Value, ESearchCase::CaseSensitive); });
		// + skips a value already present, while . adds it regardless: +K=A, +K=A, .K=A leaves two
		// values.
		if (Command == TEXT('.') || !bPresent)
		{
			Entry->Values.Add(Value);
		}
	}
}

FConfigFile::FEntry* FConfigFile::FSection::Find(const FString& Key)
{
	return Entries.FindByPredicate([&Key](const FEntry& Entry) { return Entry.Key == Key; });
}

void FConfigFile::Parse(const FString& Text)
{
	Sections.Empty();
	FSection* Current = nullptr;
	int32 LineStart = 0;
	// Runs one step past the last character so that a final line without a break is parsed too.
	// The empty piece inside \r\n is skipped by ParseLine.
	for (int32 Index = 0; Index <= Text.Len(); ++Index)
	{
		if (Index == Text.Len() || Text[Index] == TEXT('\r') || Text[Index] == TEXT('\n'))
		{
			ParseLine(*this, Current, Text.Mid(LineStart, Index - LineStart));
			LineStart = Index + 1;
		}
	}
	// Keys cleared by "!Key" and left without values are dropped.
	for (FSection& Section : Sections)
	{
		Section.Entries.RemoveAll([](const FEntry& Entry) { return Entry.Values.IsEmpty(); });
	}
}

FString FConfigFile::Write() const
{
	FString Text;
	for (const FSection& Section : Sections)
	{
		if (!Text.IsEmpty())
		{
			Text += TEXT("\n");
		}
		Text += TEXT("[");
		Text += Section.Name;
		Text += TEXT("]\n");
		for (const FEntry& Entry : Section.Entries)
		{
			// Repetition is decided on the text as written, which is what a reload compares.
			std::vector<std::string> Written;
			for (int32 Index = 0; Index < Entry.Values.Num(); ++Index)
			{
				const FString& Value = Entry.Values[Index];
				if (Entry.bArray)
				{
					Written.push_back(Encoded(Value));
					// A repeat needs . because + would drop it on reading: A, B, A is written as
					// +A, +B, .A.
					bool bRepeated = false;
					for (int32 Earlier = 0; Earlier < Index && !bRepeated; ++Earlier)
					{
						bRepeated = Written[static_cast<size_t>(Earlier)] == Written.back();
					}
					Text.AppendChar(bRepeated ? TEXT('.') : TEXT('+'));
				}
				Text += Entry.Key;
				Text.AppendChar(TEXT('='));
				Text += NeedsQuotes(Value) ? Quote(Value) : Value;
				Text.AppendChar(TEXT('\n'));
			}
		}
	}
	return Text;
}

FConfigFile::FSection* FConfigFile::FindSection(const FString& Name)
{
	return Sections.FindByPredicate([&Name](const FSection& Section) { return Section.Name == Name; });
}

FConfigFile::FSection& FConfigFile::FindOrAddSection(const FString& Name)
{
	if (FSection* Found = FindSection(Name))
	{
		return *Found;
	}
	return Sections.Add_GetRef(FSection{Name, {}});
}

bool FConfigFile::IsValidSectionName(const FString& Name)
{
	return !Name.IsEmpty() && !HasOuterWhitespace(Name) && !HasAny(Name, TEXT("\r\n=]"));
}

// The first character must not be one that ParseLine takes for a command, comment or header; a key
// named +Key would come back as Key.
bool FConfigFile::IsValidKeyName(const FString& Key)
{
	return !Key.IsEmpty() && !HasOuterWhitespace(Key) && !HasAny(Key, TEXT("\r\n=]")) &&
	       !HasAny(Key.Left(1), TEXT("+.-!;["));
}
