/*
 * Implements the string class over a UTF-16 buffer, together with the printf-style formatter
 * behind it. Lengths, positions and paddings count code units, not bytes or whole characters.
 * Searching, splitting and replacing work on explicit lengths and clamp positions, and the
 * variants that return a new string copy this one and run the inline version on the copy. The
 * formatter parses a wide format, then hands numbers to the C library as a rebuilt narrow format
 * and lays out text itself.
 */
#include "Containers/UnrealString.h"

#include "Containers/StringConv.h"
#include "Misc/Char.h"

#include <cstdio>
#include <locale.h>

namespace
{
	// Folds one code unit to one code unit, so a match that ignores case has the same length as
	// the text searched for.
	bool SameChar(TCHAR A, TCHAR B, ESearchCase::Type SearchCase)
	{
		return SearchCase == ESearchCase::CaseSensitive ? A == B : FChar::ToLower(A) == FChar::ToLower(B);
	}

	// Does not look for a terminator: the caller must make sure that both sides hold Count units.
	bool SameText(const TCHAR* A, const TCHAR* B, int32 Count, ESearchCase::Type SearchCase)
	{
		for (int32 Index = 0; Index < Count; ++Index)
		{
			if (!SameChar(A[Index], B[Index], SearchCase))
			{
				return false;
			}
		}
		return true;
	}

	bool IsPathSeparator(TCHAR Char) { return Char == '/' || Char == '\\'; }
}

namespace UE::String::Private
{
	namespace
	{
		// Widths and precisions beyond this are taken as this, so a bad format cannot ask for
		// gigabytes.
		constexpr int64 MaxFieldSize = 1 << 16;

		// One parsed conversion, without its length modifier and letter.
		struct FFormatSpec
		{
			// Holds each of '0', '+', ' ' and '#' at most once. '-' is kept in bLeftAlign instead,
			// because a negative '*' width sets it too.
			std::string Flags;
			int64 Width = 0;
			// -1 means that no precision was given, which differs from 0: "%.0s" writes no text,
			// "%s" writes it all.
			int64 Precision = -1;
			bool bLeftAlign = false;
		};

		// Numbers are formatted in the "C" locale so that the decimal point stays '.' whatever
		// locale the process has set. It is made once and kept.
		locale_t GetCLocale()
		{
			static const locale_t CLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
			return CLocale;
		}

		bool IsIntegerArg(const FFormatArg* Arg)
		{
			return Arg && (Arg->Kind == FFormatArg::Signed || Arg->Kind == FFormatArg::Unsigned || Arg->Kind == FFormatArg::Char);
		}

		// The value as C's printf would read it for a signed conversion.
		int64 AsSigned(const FFormatArg& Arg)
		{
			// A 4-byte value is reinterpreted, so 4294967295 under %d gives -1. Smaller unsigned
			// types fit in an int and keep their value, as C's promotion has it.
			if (Arg.Kind == FFormatArg::Unsigned)
			{
				return Arg.Size == 8 ? static_cast<int64>(Arg.UInt)
				     : Arg.Size == 4 ? static_cast<int64>(static_cast<int32>(static_cast<uint32>(Arg.UInt)))
				                     : static_cast<int64>(Arg.UInt);
			}
			return Arg.Int;
		}

		// The value as C's printf would read it for an unsigned conversion.
		uint64 AsUnsigned(const FFormatArg& Arg)
		{
			if (Arg.Kind == FFormatArg::Signed)
			{
				// Types below 8 bytes go through 32 bits, so an int8 of -1 under %x gives ffffffff
				// and not sixteen digits.
				return Arg.Size == 8 ? static_cast<uint64>(Arg.Int) : static_cast<uint64>(static_cast<uint32>(static_cast<int32>(Arg.Int)));
			}
			return Arg.UInt;
		}

		// Rebuilds a format for snprintf from the parsed parts: flag '0', width 8, precision 3 and
		// 'f' give "%08.3f". Length must match the type passed to AppendNarrow, as the modifier in
		// the caller's format has been dropped by then.
		std::string NarrowFormat(const FFormatSpec& Spec, const char* Length, char Conversion)
		{
			std::string Result = "%" + Spec.Flags;
			if (Spec.bLeftAlign)
			{
				Result += '-';
			}
			if (Spec.Width > 0)
			{
				Result += std::to_string(Spec.Width);
			}
			if (Spec.Precision >= 0)
			{
				Result += '.' + std::to_string(Spec.Precision);
			}
			return Result + Length + Conversion;
		}

		// Value must have the type that Format names, since it goes straight to a variadic call.
		template<typename ValueType>
		void AppendNarrow(std::u16string& Out, const std::string& Format, ValueType Value)
		{
			// Switches the locale of the calling thread alone. The branches below must all reach
			// the call that restores it.
			const locale_t Previous = uselocale(GetCLocale());
			char Small[128];
			const int Needed = std::snprintf(Small, sizeof(Small), Format.c_str(), Value);
			// The count leaves out the terminator, so 127 characters still fit in the 128 bytes
			// and 128 do not.
			if (Needed >= 0 && static_cast<size_t>(Needed) < sizeof(Small))
			{
				Out.append(Small, Small + Needed);
			}
			else if (Needed >= 0)
			{
				// One extra byte for the terminator that snprintf writes; it is not appended to
				// Out.
				std::string Large(static_cast<size_t>(Needed) + 1, '\0');
				std::snprintf(Large.data(), Large.size(), Format.c_str(), Value);
				Out.append(Large.begin(), Large.begin() + Needed);
			}
			uselocale(Previous);
		}

		// Pads with spaces, so the '0' flag has no effect on text. Width 5 with 3 units adds 2
		// spaces, and text wider than the field is written whole.
		void AppendPadded(std::u16string& Out, const FFormatSpec& Spec, const TCHAR* Text, int64 Count)
		{
			const int64 Pad = Spec.Width > Count ? Spec.Width - Count : 0;
			if (!Spec.bLeftAlign)
			{
				Out.append(static_cast<size_t>(Pad), u' ');
			}
			Out.append(Text, static_cast<size_t>(Count));
			if (Spec.bLeftAlign)
			{
				Out.append(static_cast<size_t>(Pad), u' ');
			}
		}

		// Precision cuts the text before padding: "%5.2s" with "abc" gives three spaces and "ab".
		void AppendString(std::u16string& Out, const FFormatSpec& Spec, const TCHAR* Text, int64 Count)
		{
			if (Spec.Precision >= 0 && Spec.Precision < Count)
			{
				Count = Spec.Precision;
			}
			AppendPadded(Out, Spec, Text, Count);
		}

		// One conversion; an argument of the wrong kind writes nothing.
		void AppendConversion(std::u16string& Out, const FFormatSpec& Spec, char Conversion, const FFormatArg& Arg)
		{
			static const TCHAR NullText[] = u"(null)";
			switch (Conversion)
			{
			case 'd':
			case 'i':
				if (IsIntegerArg(&Arg))
				{
					// Widened to long long to match the "ll" in the rebuilt format, whatever size
					// the argument had.
					AppendNarrow(Out, NarrowFormat(Spec, "ll", Conversion), static_cast<long long>(AsSigned(Arg)));
				}
				break;
			case 'u':
			case 'x':
			case 'X':
			case 'o':
				if (IsIntegerArg(&Arg))
				{
					AppendNarrow(Out, NarrowFormat(Spec, "ll", Conversion), static_cast<unsigned long long>(AsUnsigned(Arg)));
				}
				break;
			case 'f':
			case 'F':
			case 'e':
			case 'E':
			case 'g':
			case 'G':
			case 'a':
			case 'A':
				if (Arg.Kind == FFormatArg::Double)
				{
					AppendNarrow(Out, NarrowFormat(Spec, "", Conversion), Arg.Float);
				}
				break;
			case 'c':
				if (IsIntegerArg(&Arg))
				{
					const TCHAR Char = static_cast<TCHAR>(Arg.Int);
					AppendPadded(Out, Spec, &Char, 1);
				}
				break;
			case 's':
			case 'S':
				if (Arg.Kind == FFormatArg::WideString && Arg.Wide)
				{
					AppendString(Out, Spec, Arg.Wide, FCString::Strlen(Arg.Wide));
				}
				else if (Arg.Kind == FFormatArg::AnsiString && Arg.Ansi)
				{
					// Converted first, so that width and precision count UTF-16 units here too and
					// a cut cannot fall inside a UTF-8 sequence.
					const FUTF8ToTCHAR Converted(Arg.Ansi);
					AppendString(Out, Spec, Converted.Get(), Converted.Length());
				}
				else if ((Arg.Kind == FFormatArg::WideString || Arg.Kind == FFormatArg::AnsiString || Arg.Kind == FFormatArg::Pointer) &&
				         !Arg.Ptr)
				{
					// A null of any pointer kind reads as "(null)", 6 units. A non-null plain
					// pointer under %s writes nothing.
					AppendString(Out, Spec, NullText, 6);
				}
				break;
			case 'p':
				if (Arg.Kind == FFormatArg::Pointer || Arg.Kind == FFormatArg::WideString || Arg.Kind == FFormatArg::AnsiString)
				{
					AppendNarrow(Out, NarrowFormat(Spec, "", 'p'), Arg.Ptr);
				}
				break;
			default:
				break;
			}
		}

		// The range test comes before the cast: U+0164 cut to 8 bits would be 0x64, which is 'd'.
		bool IsConversion(TCHAR Char)
		{
			return Char < 0x80 && Char && std::string_view("diuxXofFeEgGaAcsSp").find(static_cast<char>(Char)) != std::string_view::npos;
		}

		// These are skipped without effect, because the argument records its own size.
		bool IsLengthModifier(TCHAR Char)
		{
			return Char == 'h' || Char == 'l' || Char == 'L' || Char == 'q' || Char == 'j' || Char == 'z' || Char == 't';
		}

		// Limits the upper end alone; callers deal with negative values themselves.
		int64 ClampField(int64 Value) { return Value > MaxFieldSize ? MaxFieldSize : Value; }

		// A width or precision with one more digit; digits after a negative '*' precision start
		// from 0, so the field stays within its bounds.
		int64 AddDigit(int64 Field, TCHAR Digit) { return ClampField((Field < 0 ? 0 : Field) * 10 + (Digit - '0')); }
	}

	// Appends to Out, leaving what it already holds. Each '%' sequence is read in the order flags,
	// width, precision, length, letter, and arguments are taken from left to right, with a '*'
	// taking its own before the value. Running out of arguments drops the conversion but not the
	// text around it. Arguments left over are ignored.
	void AppendFormatted(std::u16string& Out, const TCHAR* Format, const FFormatArg* Args, int32 NumArgs)
	{
		if (!Format)
		{
			return;
		}
		int32 NextArg = 0;
		// Gives null once the arguments run out, and callers must test for that.
		auto TakeArg = [&]() -> const FFormatArg* { return NextArg < NumArgs ? &Args[NextArg++] : nullptr; };

		const TCHAR* At = Format;
		while (*At)
		{
			if (*At != '%')
			{
				Out.push_back(*At++);
				continue;
			}
			++At;
			if (*At == '%')
			{
				Out.push_back(u'%');
				++At;
				continue;
			}

			FFormatSpec Spec;
			// Cleared when a '*' gets a missing or non-integer argument. The conversion is then
			// not written, but it still takes its value, so later conversions stay matched to
			// theirs.
			bool bArgsValid = true;
			for (;; ++At)
			{
				if (*At == '-')
				{
					Spec.bLeftAlign = true;
				}
				else if (*At == '0' || *At == '+' || *At == ' ' || *At == '#')
				{
					// Repeated flags are dropped, which keeps the rebuilt format short however
					// many the caller wrote.
					if (Spec.Flags.find(static_cast<char>(*At)) == std::string::npos)
					{
						Spec.Flags += static_cast<char>(*At);
					}
				}
				else
				{
					break;
				}
			}

			if (*At == '*')
			{
				++At;
				const FFormatArg* WidthArg = TakeArg();
				if (IsIntegerArg(WidthArg))
				{
					const int64 Width = AsSigned(*WidthArg);
					// A negative width means left alignment, as in C: -8 acts like "%-8".
					Spec.bLeftAlign = Spec.bLeftAlign || Width < 0;
					// Clamped before negating: the lowest int64 has no positive counterpart.
					Spec.Width = Width < 0 ? (Width < -MaxFieldSize ? MaxFieldSize : -Width) : ClampField(Width);
				}
				else
				{
					bArgsValid = false;
				}
			}
			for (; FChar::IsDigit(*At); ++At)
			{
				// Clamped after each digit, so a long run of digits cannot overflow the int64.
				Spec.Width = AddDigit(Spec.Width, *At);
			}

			if (*At == '.')
			{
				++At;
				// A '.' with no digits after it means precision 0: "%.f" turns 2.7 into 3.
				Spec.Precision = 0;
				if (*At == '*')
				{
					++At;
					const FFormatArg* PrecisionArg = TakeArg();
					if (IsIntegerArg(PrecisionArg))
					{
						const int64 Precision = AsSigned(*PrecisionArg);
						// A negative precision counts as none given, as in C.
						Spec.Precision = Precision < 0 ? -1 : ClampField(Precision);
					}
					else
					{
						bArgsValid = false;
					}
				}
				for (; FChar::IsDigit(*At); ++At)
				{
					Spec.Precision = AddDigit(Spec.Precision, *At);
				}
			}

			while (IsLengthModifier(*At))
			{
				++At;
			}

			// The format ended inside a sequence, so nothing is written for it. Going on would
			// read past the terminator.
			if (!*At)
			{
				break;
			}
			const TCHAR Conversion = *At++;
			// An unknown letter is dropped with its flags and width, and takes no value argument.
			if (IsConversion(Conversion))
			{
				const FFormatArg* Arg = TakeArg();
				if (Arg && bArgsValid)
				{
					AppendConversion(Out, Spec, static_cast<char>(Conversion), *Arg);
				}
			}
		}
	}
}

// Reads the narrow text as UTF-8.
FString::FString(const ANSICHAR* Str)
{
	const FUTF8ToTCHAR Converted(Str);
	Data.assign(Converted.Get(), static_cast<size_t>(Converted.Length()));
}

// Null gives an empty string.
FString& FString::operator=(const TCHAR* Str)
{
	Data.assign(Str ? Str : u"");
	return *this;
}

// Asks for the old memory to be given back before reserving Slack, whereas Reset keeps the buffer
// for reuse.
void FString::Empty(int32 Slack)
{
	Data.clear();
	Data.shrink_to_fit();
	Reserve(Slack);
}

void FString::Reset(int32 NewReservedSize)
{
	Data.clear();
	Reserve(NewReservedSize);
}

void FString::Reserve(int32 CharacterCount)
{
	// A negative count cast to size_t would become a huge request.
	if (CharacterCount > 0)
	{
		Data.reserve(static_cast<size_t>(CharacterCount));
	}
}

FString& FString::Append(const TCHAR* Text, int32 Count)
{
	if (Text && Count > 0)
	{
		Data.append(Text, static_cast<size_t>(Count));
	}
	return *this;
}

// Joins with a '/' where neither side has a separator: "a" and "b" give "a/b", as do "a/" and
// "//b". An empty tail still adds the slash, so "a" becomes "a/", unless this string is empty, in
// which case the tail is taken as it is.
FString& FString::PathAppend(const TCHAR* Text, int32 Count)
{
	std::u16string_view Tail(Text ? Text : u"", Text && Count > 0 ? static_cast<size_t>(Count) : 0);
	if (Data.empty())
	{
		Data.assign(Tail);
		return *this;
	}
	if (IsPathSeparator(Data.back()))
	{
		while (!Tail.empty() && Tail.front() == '/')
		{
			Tail.remove_prefix(1);
		}
	}
	else if (Tail.empty() || Tail.front() != '/')
	{
		// Text may point into this string, and push_back can move the buffer that Tail views, so
		// the tail is copied first.
		const std::u16string Copy(Tail);
		Data.push_back(u'/');
		Data.append(Copy);
		return *this;
	}
	const std::u16string Copy(Tail);
	Data.append(Copy);
	return *this;
}

bool FString::Equals(const FString& Other, ESearchCase::Type SearchCase) const
{
	// The lengths are compared first, which also keeps SameText within both buffers.
	return Len() == Other.Len() && SameText(Data.data(), Other.Data.data(), Len(), SearchCase);
}

int32 FString::Compare(const FString& Other, ESearchCase::Type SearchCase) const
{
	const int32 Common = Len() < Other.Len() ? Len() : Other.Len();
	for (int32 Index = 0; Index < Common; ++Index)
	{
		TCHAR A = Data[static_cast<size_t>(Index)];
		TCHAR B = Other.Data[static_cast<size_t>(Index)];
		if (SearchCase == ESearchCase::IgnoreCase)
		{
			A = FChar::ToLower(A);
			B = FChar::ToLower(B);
		}
		if (A != B)
		{
			return A < B ? -1 : 1;
		}
	}
	// With equal common parts the shorter string sorts first: "ab" comes before "abc".
	return Len() == Other.Len() ? 0 : (Len() < Other.Len() ? -1 : 1);
}

FString FString::Mid(int32 Start, int32 Count) const
{
	const int64 Length = Len();
	// Added in 64 bits, since Start plus a large Count can overflow int32. The end comes from the
	// unclamped Start, so a negative one uses up Count: Mid(-2, 5) of "abcdef" gives "abc".
	int64 End = static_cast<int64>(Start) + Count;
	int64 First = Start < 0 ? 0 : (Start > Length ? Length : Start);
	// A negative Count puts End before First; raising it to First gives an empty string instead of
	// a wrapped length.
	End = End < First ? First : (End > Length ? Length : End);
	return FString(std::u16string_view(Data).substr(static_cast<size_t>(First), static_cast<size_t>(End - First)));
}

// Matches SubLen units, so SubStr needs no terminator. An empty SubStr matches at the clamped
// start position, or at the end of the range when searching backwards.
int32 FString::FindImpl(const TCHAR* SubStr, int32 SubLen, ESearchCase::Type SearchCase, ESearchDir::Type SearchDir,
	int32 StartPosition) const
{
	if (!SubStr)
	{
		return INDEX_NONE;
	}
	const int32 Length = Len();
	if (SearchDir == ESearchDir::FromStart)
	{
		const int32 First = StartPosition < 0 ? 0 : (StartPosition > Length ? Length : StartPosition);
		for (int32 Index = First; Index + SubLen <= Length; ++Index)
		{
			if (SameText(Data.data() + Index, SubStr, SubLen, SearchCase))
			{
				return Index;
			}
		}
		return INDEX_NONE;
	}
	// Searching backwards, StartPosition is the bound at which a match must end: "abc" in "abcabc"
	// from 5 gives 0, as the match at 3 would end at 6. A negative or too large position means the
	// whole string.
	const int32 Last = StartPosition < 0 || StartPosition > Length ? Length : StartPosition;
	// Text longer than the range makes the first index negative, so the loop does not run.
	for (int32 Index = Last - SubLen; Index >= 0; --Index)
	{
		if (SameText(Data.data() + Index, SubStr, SubLen, SearchCase))
		{
			return Index;
		}
	}
	return INDEX_NONE;
}

// Compares exactly, with no case folding. Index is set to INDEX_NONE on failure.
bool FString::FindChar(TCHAR InChar, int32& Index) const
{
	const size_t Found = Data.find(InChar);
	Index = Found == std::u16string::npos ? INDEX_NONE : static_cast<int32>(Found);
	return Index != INDEX_NONE;
}

bool FString::FindLastChar(TCHAR InChar, int32& Index) const
{
	const size_t Found = Data.rfind(InChar);
	Index = Found == std::u16string::npos ? INDEX_NONE : static_cast<int32>(Found);
	return Index != INDEX_NONE;
}

// An empty prefix does not match, unlike in FindImpl; EndsWithImpl treats an empty suffix the same
// way.
bool FString::StartsWithImpl(const TCHAR* Prefix, int32 PrefixLen, ESearchCase::Type SearchCase) const
{
	return PrefixLen > 0 && PrefixLen <= Len() && SameText(Data.data(), Prefix, PrefixLen, SearchCase);
}

bool FString::EndsWithImpl(const TCHAR* Suffix, int32 SuffixLen, ESearchCase::Type SearchCase) const
{
	return SuffixLen > 0 && SuffixLen <= Len() && SameText(Data.data() + (Len() - SuffixLen), Suffix, SuffixLen, SearchCase);
}

// "a=b=c" split at "=" gives "a" and "b=c" from the start, or "a=b" and "c" from the end. Without
// a match the outputs are left as they were, and either output may be null.
bool FString::Split(const FString& InS, FString* LeftS, FString* RightS, ESearchCase::Type SearchCase,
	ESearchDir::Type SearchDir) const
{
	const int32 Position = Find(InS, SearchCase, SearchDir);
	if (Position == INDEX_NONE)
	{
		return false;
	}
	// Both parts are built before either is stored, because an output may be this very string or
	// InS.
	FString LeftPart = Left(Position);
	FString RightPart = Mid(Position + InS.Len());
	if (LeftS)
	{
		*LeftS = static_cast<FString&&>(LeftPart);
	}
	if (RightS)
	{
		*RightS = static_cast<FString&&>(RightPart);
	}
	return true;
}

// "a,,b" gives "a", "" and "b", or just "a" and "b" when culling. A trailing delimiter adds a last
// empty item unless culling. Earlier contents of OutArray are dropped even when this string is
// empty, and the delimiter is matched by exact case.
int32 FString::ParseIntoArray(TArray<FString>& OutArray, const TCHAR* Delim, bool InCullEmpty) const
{
	OutArray.Reset();
	if (Data.empty())
	{
		return 0;
	}
	const size_t DelimLen = static_cast<size_t>(FCString::Strlen(Delim));
	// An empty delimiter would match without moving Start, so the loop below would not end. The
	// whole string is returned as one item.
	if (DelimLen == 0)
	{
		OutArray.Add(*this);
		return OutArray.Num();
	}
	size_t Start = 0;
	for (;;)
	{
		const size_t Found = Data.find(Delim, Start, DelimLen);
		const size_t End = Found == std::u16string::npos ? Data.size() : Found;
		if (!InCullEmpty || End > Start)
		{
			OutArray.Add(FString(std::u16string_view(Data).substr(Start, End - Start)));
		}
		if (Found == std::u16string::npos)
		{
			break;
		}
		Start = Found + DelimLen;
	}
	return OutArray.Num();
}

FString FString::Replace(const TCHAR* From, const TCHAR* To, ESearchCase::Type SearchCase) const
{
	FString Result(*this);
	Result.ReplaceInline(From, To, SearchCase);
	return Result;
}

// Returns the number of replacements. The result is built apart from Data, so the match positions
// stay valid throughout the loop.
int32 FString::ReplaceInline(const TCHAR* From, const TCHAR* To, ESearchCase::Type SearchCase)
{
	const int32 FromLen = FCString::Strlen(From);
	if (FromLen == 0 || Data.empty())
	{
		return 0;
	}
	const std::u16string Search(From, static_cast<size_t>(FromLen));
	const std::u16string Replacement(To ? To : u"");
	std::u16string Result;
	int32 Count = 0;
	// End of the part of Data already carried over to Result.
	int32 Copied = 0;
	// The search resumes after each match and does not look at inserted text, so "a" to "aa" on
	// "aba" ends with "aabaa" and a count of 2.
	for (int32 Index = FindImpl(Search.data(), FromLen, SearchCase, ESearchDir::FromStart, 0); Index != INDEX_NONE;
		 Index = FindImpl(Search.data(), FromLen, SearchCase, ESearchDir::FromStart, Index + FromLen))
	{
		Result.append(Data, static_cast<size_t>(Copied), static_cast<size_t>(Index - Copied));
		Result.append(Replacement);
		Copied = Index + FromLen;
		++Count;
	}
	if (Count > 0)
	{
		// The rest after the last match.
		Result.append(Data, static_cast<size_t>(Copied));
		Data.swap(Result);
	}
	return Count;
}

FString FString::TrimStart() const
{
	FString Result(*this);
	Result.TrimStartInline();
	return Result;
}

FString FString::TrimEnd() const
{
	FString Result(*this);
	Result.TrimEndInline();
	return Result;
}

FString FString::TrimStartAndEnd() const
{
	FString Result(*this);
	Result.TrimStartAndEndInline();
	return Result;
}

void FString::TrimStartInline()
{
	size_t Count = 0;
	while (Count < Data.size() && FChar::IsWhitespace(Data[Count]))
	{
		++Count;
	}
	Data.erase(0, Count);
}

void FString::TrimEndInline()
{
	size_t Keep = Data.size();
	while (Keep > 0 && FChar::IsWhitespace(Data[Keep - 1]))
	{
		--Keep;
	}
	Data.resize(Keep);
}

void FString::TrimStartAndEndInline()
{
	// The end goes first, so erasing the front has fewer characters to move.
	TrimEndInline();
	TrimStartInline();
}

FString FString::ToUpper() const
{
	FString Result(*this);
	Result.ToUpperInline();
	return Result;
}

FString FString::ToLower() const
{
	FString Result(*this);
	Result.ToLowerInline();
	return Result;
}

void FString::ToUpperInline()
{
	for (TCHAR& Char : Data)
	{
		Char = FChar::ToUpper(Char);
	}
}

void FString::ToLowerInline()
{
	for (TCHAR& Char : Data)
	{
		Char = FChar::ToLower(Char);
	}
}

FString FString::Reverse() const
{
	FString Result(*this);
	Result.ReverseString();
	return Result;
}

void FString::ReverseString()
{
	std::u16string(Data.rbegin(), Data.rend()).swap(Data);
}

// Does not shorten: "7" padded to 3 gives two spaces and "7", while a longer string comes back
// unchanged.
FString FString::LeftPad(int32 ChCount) const
{
	const int32 Pad = ChCount - Len();
	if (Pad <= 0)
	{
		return *this;
	}
	FString Result;
	Result.Data.assign(static_cast<size_t>(Pad), u' ');
	Result.Data.append(Data);
	return Result;
}

FString FString::RightPad(int32 ChCount) const
{
	FString Result(*this);
	const int32 Pad = ChCount - Len();
	if (Pad > 0)
	{
		Result.Data.append(static_cast<size_t>(Pad), u' ');
	}
	return Result;
}

// Starts from the six decimals of "%f", then trims zeros down to the minimum: 1.5 gives "1.5", and
// 2.0 gives "2.0" with a minimum of 1 or "2" with 0.
FString FString::SanitizeFloat(double InFloat, int32 InMinFractionalDigits)
{
	FString Result = Printf(TEXT("%f"), InFloat);
	int32 Dot = INDEX_NONE;
	if (!Result.FindChar(u'.', Dot))
	{
		return Result; // inf, nan
	}
	const int32 MinDigits = InMinFractionalDigits < 0 ? 0 : InMinFractionalDigits;
	int32 Keep = Result.Len();
	while (Keep > Dot + 1 + MinDigits && Result.Data[static_cast<size_t>(Keep - 1)] == '0')
	{
		--Keep;
	}
	// No decimals are left, which happens with a minimum of 0, so the point goes too.
	if (Keep == Dot + 1)
	{
		Keep = Dot;
	}
	Result.LeftInline(Keep);
	const int32 Digits = Keep > Dot ? Keep - Dot - 1 : 0;
	// Reached when more than six decimals are asked for: 1.5 with a minimum of 8 keeps its six and
	// gains two zeros.
	if (Digits < MinDigits)
	{
		if (Keep == Dot)
		{
			Result.Data.push_back(u'.');
		}
		Result.Data.append(static_cast<size_t>(MinDigits - Digits), u'0');
	}
	// Values that round to zero read as "0", never "-0".
	if (Result.Data.front() == '-' && Result.Data.find_first_not_of(u"0.", 1) == std::u16string::npos)
	{
		Result.Data.erase(0, 1);
	}
	return Result;
}

FString FString::FromInt(int32 Num)
{
	return Printf(TEXT("%d"), Num);
}

// The separator goes between items, even empty ones, and not after the last.
FString FString::Join(const TArray<FString>& Items, const TCHAR* Separator)
{
	FString Result;
	bool bFirst = true;
	for (const FString& Item : Items)
	{
		if (!bFirst)
		{
			Result += Separator;
		}
		Result += Item;
		bFirst = false;
	}
	return Result;
}

// The folding gives "Foo" and "foo" one hash, which a map whose keys ignore case depends on. The
// product wraps modulo 2^32, as the algorithm expects.
uint32 GetTypeHash(const FString& S)
{
	// FNV-1a over the code units, ASCII letters folded to lower case.
	uint32 Hash = 2166136261u;
	for (const TCHAR Char : S)
	{
		Hash = (Hash ^ static_cast<uint32>(FChar::ToLower(Char))) * 16777619u;
	}
	return Hash;
}
