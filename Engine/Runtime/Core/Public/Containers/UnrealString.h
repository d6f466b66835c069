/*
 * Wraps a std::u16string as the engine's string type: the small operations are inline here and the
 * longer ones are only declared. Searches, prefix and suffix tests, appends and path joins turn
 * each kind of argument into a pointer and a length and pass it to one shared routine per
 * operation. Printf and Appendf record each argument with its kind and size in an array on the
 * stack, which AppendFormatted reads while it adds to the string. Case handling depends on the
 * entry point: Equals and Compare are case-sensitive by default, while the searches, replacements
 * and comparison operators are not.
 */
#pragma once

#include "CoreTypes.h"
#include "Containers/Array.h"
#include "Misc/CString.h"

#include <string>
#include <string_view>
#include <type_traits>

namespace ESearchCase
{
	enum Type
	{
		CaseSensitive,
		IgnoreCase,
	};
}

namespace ESearchDir
{
	enum Type
	{
		FromStart,
		FromEnd,
	};
}

// Declared early because MakeFormatArg names FString to turn away pointers to it.
class FString;

namespace UE::String::Private
{
	// One Printf argument, captured with its kind so that a conversion can check what it was given.
	struct FFormatArg
	{
		// Tells which member of the union below holds the value, so it must be read before the
		// union is.
		enum EKind : uint8
		{
			None,
			Signed,
			Unsigned,
			Char,
			Double,
			WideString,
			AnsiString,
			Pointer,
		};

		EKind Kind = None;
		// The sizeof of the argument before widening. An int8 of -1 is held as the 64-bit value -1
		// with Size 1, so its original width is not lost.
		uint8 Size = 0;
		union
		{
			int64 Int;
			uint64 UInt;
			double Float;
			const TCHAR* Wide;
			const ANSICHAR* Ansi;
			const void* Ptr;
		};

		// Yields kind None with a zero value, the form of the extra last element in AppendfImpl.
		FFormatArg() : Int(0) {}
	};

	// Depends on a template parameter, so the static_assert that uses it fires only when that
	// branch is instantiated, not when the template is parsed.
	template<typename>
	inline constexpr bool TAlwaysFalse = false;

	// Picks the kind at compile time from the decayed type, so a literal such as u"abc" arrives as
	// a pointer. The order of the tests matters: characters are integral types too and must be
	// caught before the integer branches.
	template<typename T>
	FFormatArg MakeFormatArg(const T& Value)
	{
		using ArgType = std::decay_t<T>;
		FFormatArg Arg;
		Arg.Size = sizeof(ArgType);
		if constexpr (std::is_same_v<ArgType, TCHAR> || std::is_same_v<ArgType, ANSICHAR>)
		{
			Arg.Kind = FFormatArg::Char;
			// Going through the unsigned type avoids sign extension: a char with the bits 0xE9 is
			// stored as 233, not as -23.
			Arg.Int = static_cast<int64>(static_cast<std::make_unsigned_t<ArgType>>(Value));
		}
		else if constexpr (std::is_enum_v<ArgType>)
		{
			// An enum is captured as its underlying integer, so an enum over uint8 becomes
			// Unsigned with Size 1.
			return MakeFormatArg(static_cast<std::underlying_type_t<ArgType>>(Value));
		}
		else if constexpr (std::is_integral_v<ArgType> && std::is_signed_v<ArgType>)
		{
			Arg.Kind = FFormatArg::Signed;
			Arg.Int = static_cast<int64>(Value);
		}
		else if constexpr (std::is_integral_v<ArgType>)
		{
			// bool lands here as well, as 0 or 1 with Size 1.
			Arg.Kind = FFormatArg::Unsigned;
			Arg.UInt = static_cast<uint64>(Value);
		}
		else if constexpr (std::is_floating_point_v<ArgType>)
		{
			Arg.Kind = FFormatArg::Double;
			// A float is widened to double, while Size still says 4.
			Arg.Float = static_cast<double>(Value);
		}
		else if constexpr (std::is_same_v<ArgType, const TCHAR*> || std::is_same_v<ArgType, TCHAR*>)
		{
			Arg.Kind = FFormatArg::WideString;
			// Only the pointer is kept, so the text has to stay alive until the formatting call
			// returns. Within one Printf expression, temporaries such as *(A + B) do.
			Arg.Wide = Value;
		}
		else if constexpr (std::is_same_v<ArgType, const ANSICHAR*> || std::is_same_v<ArgType, ANSICHAR*>)
		{
			Arg.Kind = FFormatArg::AnsiString;
			Arg.Ansi = Value;
		}
		else if constexpr (std::is_same_v<ArgType, std::nullptr_t>)
		{
			Arg.Kind = FFormatArg::Pointer;
			Arg.Ptr = nullptr;
		}
		else if constexpr (std::is_pointer_v<ArgType> && !std::is_same_v<std::remove_cv_t<std::remove_pointer_t<ArgType>>, FString>)
		{
			// Any other object pointer is captured as a bare address. Pointers to FString are
			// excluded by the condition, so a forgotten dereference is a compile error rather than
			// a printed address.
			Arg.Kind = FFormatArg::Pointer;
			Arg.Ptr = static_cast<const void*>(Value);
		}
		else
		{
			static_assert(TAlwaysFalse<ArgType>, "Printf takes numbers, characters, pointers and TCHAR/char strings; pass *String for an FString");
		}
		return Arg;
	}

	void AppendFormatted(std::u16string& Out, const TCHAR* Format, const FFormatArg* Args, int32 NumArgs);
}

// A string of TCHARs (UTF-16 code units). Comparisons with == and hashing ignore ASCII letter case.
class FString
{
public:
	FString() = default;
	// Implicit, so a TCHAR literal can be passed wherever an FString is expected. Null becomes the
	// empty string.
	FString(const TCHAR* Str) : Data(Str ? Str : u"") {}
	FString(const ANSICHAR* Str);
	explicit FString(std::u16string_view Str) : Data(Str) {}
	// Copies exactly InCount units without looking for a terminator, so the source may be a slice
	// of a larger buffer and may contain zeros. A null source or a count of zero or less gives an
	// empty string.
	FString(int32 InCount, const TCHAR* InSrc) : Data(InSrc && InCount > 0 ? std::u16string(InSrc, static_cast<size_t>(InCount)) : std::u16string()) {}

	FString& operator=(const TCHAR* Str);

	// Never null: "" when empty.
	const TCHAR* operator*() const { return Data.c_str(); }

	TCHAR& operator[](int32 Index)
	{
		// Index Len() is rejected too, so the terminator can't be reached or overwritten through
		// this operator.
		check(IsValidIndex(Index));
		return Data[static_cast<size_t>(Index)];
	}
	const TCHAR& operator[](int32 Index) const
	{
		check(IsValidIndex(Index));
		return Data[static_cast<size_t>(Index)];
	}

	int32 Len() const { return static_cast<int32>(Data.size()); }
	bool IsEmpty() const { return Data.empty(); }
	bool IsValidIndex(int32 Index) const { return Index >= 0 && Index < Len(); }

	// Empty frees the storage (keeping Slack); Reset keeps it.
	void Empty(int32 Slack = 0);
	void Reset(int32 NewReservedSize = 0);
	void Reserve(int32 CharacterCount);

	TCHAR* begin() { return Data.data(); }
	TCHAR* end() { return Data.data() + Data.size(); }
	const TCHAR* begin() const { return Data.data(); }
	const TCHAR* end() const { return Data.data() + Data.size(); }

	// Passes the stored length, so zeros inside Text are kept. The pointer overload below measures
	// up to the first zero instead.
	FString& Append(const FString& Text) { return Append(Text.Data.data(), Text.Len()); }
	FString& Append(const TCHAR* Text) { return Append(Text, FCString::Strlen(Text)); }
	FString& Append(const TCHAR* Text, int32 Count);
	FString& AppendChar(TCHAR InChar)
	{
		Data.push_back(InChar);
		return *this;
	}

	FString& operator+=(const FString& Text) { return Append(Text); }
	FString& operator+=(const TCHAR* Text) { return Append(Text); }
	FString& operator+=(TCHAR InChar) { return AppendChar(InChar); }

	// Path concatenation: exactly one '/' between the parts.
	FString& operator/=(const FString& Text) { return PathAppend(Text.Data.data(), Text.Len()); }
	FString& operator/=(const TCHAR* Text) { return PathAppend(Text, FCString::Strlen(Text)); }

	bool Equals(const FString& Other, ESearchCase::Type SearchCase = ESearchCase::CaseSensitive) const;
	// <0, 0 or >0 as this orders before, with or after Other.
	int32 Compare(const FString& Other, ESearchCase::Type SearchCase = ESearchCase::CaseSensitive) const;

	// The four slices clamp Count to 0..Len(), so no count is out of range. For "Hello" and 2,
	// Left gives "He", LeftChop "Hel", Right "lo" and RightChop "llo"; a negative count acts as 0.
	FString Left(int32 Count) const { return FString(std::u16string_view(Data).substr(0, ClampIndex(Count))); }
	FString LeftChop(int32 Count) const { return FString(std::u16string_view(Data).substr(0, Data.size() - ClampIndex(Count))); }
	FString Right(int32 Count) const { return FString(std::u16string_view(Data).substr(Data.size() - ClampIndex(Count))); }
	FString RightChop(int32 Count) const { return FString(std::u16string_view(Data).substr(ClampIndex(Count))); }
	// The default Count is the largest int32, so leaving it out asks for everything from Start on.
	FString Mid(int32 Start, int32 Count = 0x7fffffff) const;

	// The inline forms cut the existing buffer with the same clamping as the copying forms.
	// MidInline is the exception: it builds a new string and assigns it.
	void LeftInline(int32 Count) { Data.resize(ClampIndex(Count)); }
	void LeftChopInline(int32 Count) { Data.resize(Data.size() - ClampIndex(Count)); }
	void RightInline(int32 Count) { Data.erase(0, Data.size() - ClampIndex(Count)); }
	void RightChopInline(int32 Count) { Data.erase(0, ClampIndex(Count)); }
	void MidInline(int32 Start, int32 Count = 0x7fffffff) { *this = Mid(Start, Count); }

	// The index of SubStr, or INDEX_NONE. From the start, the match begins at or after
	// StartPosition; from the end, it ends at or before StartPosition.
	int32 Find(const TCHAR* SubStr, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase,
		ESearchDir::Type SearchDir = ESearchDir::FromStart, int32 StartPosition = INDEX_NONE) const
	{
		return FindImpl(SubStr, FCString::Strlen(SubStr), SearchCase, SearchDir, StartPosition);
	}
	int32 Find(const FString& SubStr, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase,
		ESearchDir::Type SearchDir = ESearchDir::FromStart, int32 StartPosition = INDEX_NONE) const
	{
		return FindImpl(SubStr.Data.data(), SubStr.Len(), SearchCase, SearchDir, StartPosition);
	}

	bool Contains(const TCHAR* SubStr, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase,
		ESearchDir::Type SearchDir = ESearchDir::FromStart) const
	{
		return Find(SubStr, SearchCase, SearchDir) != INDEX_NONE;
	}
	bool Contains(const FString& SubStr, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase,
		ESearchDir::Type SearchDir = ESearchDir::FromStart) const
	{
		return Find(SubStr, SearchCase, SearchDir) != INDEX_NONE;
	}

	bool FindChar(TCHAR InChar, int32& Index) const;
	bool FindLastChar(TCHAR InChar, int32& Index) const;

	// An empty prefix or suffix never matches.
	bool StartsWith(const TCHAR* InPrefix, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase) const
	{
		return StartsWithImpl(InPrefix, FCString::Strlen(InPrefix), SearchCase);
	}
	bool StartsWith(const FString& InPrefix, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase) const
	{
		return StartsWithImpl(InPrefix.Data.data(), InPrefix.Len(), SearchCase);
	}
	bool EndsWith(const TCHAR* InSuffix, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase) const
	{
		return EndsWithImpl(InSuffix, FCString::Strlen(InSuffix), SearchCase);
	}
	bool EndsWith(const FString& InSuffix, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase) const
	{
		return EndsWithImpl(InSuffix.Data.data(), InSuffix.Len(), SearchCase);
	}

	// Splits around the first (or last) InS; the outputs (either may be null) change only when
	// InS is found.
	bool Split(const FString& InS, FString* LeftS, FString* RightS, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase,
		ESearchDir::Type SearchDir = ESearchDir::FromStart) const;

	// Fills OutArray with the pieces between (case-sensitive) delimiters; returns their number.
	int32 ParseIntoArray(TArray<FString>& OutArray, const TCHAR* Delim, bool InCullEmpty = true) const;

	FString Replace(const TCHAR* From, const TCHAR* To, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase) const;
	// Returns the number of replacements.
	int32 ReplaceInline(const TCHAR* From, const TCHAR* To, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase);

	FString TrimStart() const;
	FString TrimEnd() const;
	FString TrimStartAndEnd() const;
	void TrimStartInline();
	void TrimEndInline();
	void TrimStartAndEndInline();

	// ASCII letters only; other characters are left as they are.
	FString ToUpper() const;
	FString ToLower() const;
	void ToUpperInline();
	void ToLowerInline();

	FString Reverse() const;
	void ReverseString();

	// Pads with spaces up to ChCount characters.
	FString LeftPad(int32 ChCount) const;
	FString RightPad(int32 ChCount) const;

	// The first star dereferences this and the second is operator*, which yields the TCHAR
	// pointer.
	bool IsNumeric() const { return FCString::IsNumeric(**this); }

	template<typename... Types>
	static FString Printf(const TCHAR* Format, const Types&... Args)
	{
		FString Result;
		Result.AppendfImpl(Format, Args...);
		return Result;
	}

	template<typename... Types>
	FString& Appendf(const TCHAR* Format, const Types&... Args)
	{
		AppendfImpl(Format, Args...);
		return *this;
	}

	// Shortest "%f" text with at least MinFractionalDigits digits after the point ("1.0", "0.5").
	static FString SanitizeFloat(double InFloat, int32 InMinFractionalDigits = 1);
	static FString FromInt(int32 Num);
	// Always one unit long, even for a zero character; read through operator*, that string then
	// looks empty.
	static FString Chr(TCHAR Ch) { return FString(1, &Ch); }
	static FString Join(const TArray<FString>& Items, const TCHAR* Separator);

	friend bool operator==(const FString& A, const FString& B) { return A.Equals(B, ESearchCase::IgnoreCase); }
	// Compares up to the terminator through Stricmp, without building a temporary FString from B.
	friend bool operator==(const FString& A, const TCHAR* B) { return FCString::Stricmp(*A, B) == 0; }
	friend bool operator==(const TCHAR* A, const FString& B) { return FCString::Stricmp(A, *B) == 0; }
	friend bool operator!=(const FString& A, const FString& B) { return !(A == B); }
	friend bool operator!=(const FString& A, const TCHAR* B) { return !(A == B); }
	friend bool operator!=(const TCHAR* A, const FString& B) { return !(A == B); }
	// Ignores case to agree with ==: "abc" and "ABC" are equal, so neither orders before the other
	// and an ordered container treats them as one key.
	friend bool operator<(const FString& A, const FString& B) { return A.Compare(B, ESearchCase::IgnoreCase) < 0; }


private:
	template<typename... Types>
	void AppendfImpl(const TCHAR* Format, const Types&... Args)
	{
		// The extra empty element keeps the array from having zero length when there are no
		// arguments. It isn't counted: two arguments make three elements, and NumArgs is 2.
		const UE::String::Private::FFormatArg FormatArgs[] = {UE::String::Private::MakeFormatArg(Args)..., UE::String::Private::FFormatArg()};
		UE::String::Private::AppendFormatted(Data, Format, FormatArgs, static_cast<int32>(sizeof...(Types)));
	}

	// Limits Count to 0..Len(). The slices rely on this, because an unclamped count would wrap
	// when subtracted from the unsigned size.
	size_t ClampIndex(int32 Count) const { return static_cast<size_t>(Count < 0 ? 0 : (Count > Len() ? Len() : Count)); }
	int32 FindImpl(const TCHAR* SubStr, int32 SubLen, ESearchCase::Type SearchCase, ESearchDir::Type SearchDir, int32 StartPosition) const;
	bool StartsWithImpl(const TCHAR* Prefix, int32 PrefixLen, ESearchCase::Type SearchCase) const;
	bool EndsWithImpl(const TCHAR* Suffix, int32 SuffixLen, ESearchCase::Type SearchCase) const;
	FString& PathAppend(const TCHAR* Text, int32 Count);

	// The only state. std::u16string keeps a terminator after the text, so operator* needs no
	// copy.
	std::u16string Data;
};

// Ignores ASCII letter case, as operator== does.
uint32 GetTypeHash(const FString& S);

inline FString operator+(const FString& A, const FString& B)
{
	FString Result(A);
	return Result += B;
}
// Appends to the temporary's own buffer and moves it out, so in A + B + C the second plus doesn't
// copy the text gathered so far.
inline FString operator+(FString&& A, const FString& B) { return static_cast<FString&&>(A += B); }
inline FString operator+(const FString& A, const TCHAR* B)
{
	FString Result(A);
	return Result += B;
}
inline FString operator+(FString&& A, const TCHAR* B) { return static_cast<FString&&>(A += B); }
// A null A counts as empty, through the FString constructor.
inline FString operator+(const TCHAR* A, const FString& B)
{
	FString Result(A);
	return Result += B;
}
inline FString operator+(const FString& A, TCHAR B)
{
	FString Result(A);
	return Result += B;
}
inline FString operator+(FString&& A, TCHAR B) { return static_cast<FString&&>(A += B); }

// Works on a copy, so A is unchanged; the separator is handled by operator/=.
inline FString operator/(const FString& A, const FString& B)
{
	FString Result(A);
	return Result /= B;
}
inline FString operator/(const FString& A, const TCHAR* B)
{
	FString Result(A);
	return Result /= B;
}
