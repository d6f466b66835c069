/*
 * Reads one header's token list into an FHeaderInfo by recursive descent over a single cursor,
 * Pos, that only moves forward. Parse scans the global scope, gives each UCLASS, USTRUCT or UENUM
 * to its own method and counts braces over the rest. Classes and structures share ParseBody, which
 * fills their property and function lists through the pointers in FBody. A type is handled in two
 * stages: ParseType records how it is written, then ClassifyType sets its Kind or refuses it. A
 * method that fails has stored its message through Fail and returns false, which callers pass up,
 * and a type reaches the output only after its whole declaration has passed.
 */
#include "HeaderParser.h"

#include <algorithm>
#include <cctype>
#include <set>

namespace
{
std::string Lower(std::string Text)
{
	// The lambda takes unsigned char because std::tolower is undefined for negative character
	// values other than EOF.
	std::transform(Text.begin(), Text.end(), Text.begin(), [](unsigned char C) { return static_cast<char>(std::tolower(C)); });
	return Text;
}

bool EndsWith(const std::string& Text, const std::string& Suffix)
{
	// The size test must come first: with a shorter Text the unsigned subtraction would wrap and
	// compare would throw.
	return Text.size() >= Suffix.size() && Text.compare(Text.size() - Suffix.size(), Suffix.size(), Suffix) == 0;
}

// Export macros are recognised by their ending alone, so the module's name does not matter:
// GAME_API and ENGINE_API are both stepped over.
bool IsApiMacro(const FToken& Token) { return Token.IsIdentifier() && EndsWith(Token.Text, "_API"); }

// UObject class names: U or A, then an upper-case letter.
bool IsObjectClassName(const std::string& Name)
{
	// The second letter must be upper case, so UFoo and AActor pass while Usage and a bare U do
	// not. A scoped name such as UFoo::Bar is refused although its first letters fit.
	return Name.size() > 1 && (Name[0] == 'U' || Name[0] == 'A') && std::isupper(static_cast<unsigned char>(Name[1])) &&
		   Name.find("::") == std::string::npos;
}

// Unlike IsObjectClassName this lets scoped names through, which ClassifyType needs to recognise
// EFoo::Type. Callers that want a plain name look for "::" themselves.
bool IsPrefixed(const std::string& Name, char Prefix)
{
	return Name.size() > 1 && Name[0] == Prefix && std::isupper(static_cast<unsigned char>(Name[1]));
}

// Words that must not be stepped over silently. The loops that skip unreflected code look each
// identifier up here, so a macro in an unexpected place becomes an error instead of a lost
// declaration.
const std::set<std::string> ReservedMacros = {"UCLASS", "USTRUCT", "UENUM", "UPROPERTY", "UFUNCTION", "GENERATED_BODY",
											  "GENERATED_UCLASS_BODY", "GENERATED_USTRUCT_BODY", "UMETA", "UINTERFACE", "UDELEGATE", "UPARAM"};

// Stands in for every token past the end. Its empty text matches no keyword or bracket, so
// lookahead needs no bounds checks, but a loop that waits for a certain token must also test for
// the end or it would never stop.
const FToken EndToken{FToken::EKind::Symbol, "", 0};
}

FHeaderParser::FHeaderParser(const std::vector<FToken>& InTokens) : Tokens(InTokens) {}

// Only the first error is kept, so a caller may report a general message after a nested call has
// failed without hiding the precise one. The result is false in both cases, which lets callers
// write "return Fail(...)".
bool FHeaderParser::Fail(int Line, const std::string& Message)
{
	if (Error.empty())
	{
		ErrorLine = Line;
		Error = Message;
	}
	return false;
}

const FToken& FHeaderParser::Cur() const { return Pos < Tokens.size() ? Tokens[Pos] : EndToken; }

// Ahead counts from Pos, so Next(0) is the current token.
const FToken& FHeaderParser::Next(size_t Ahead) const { return Pos + Ahead < Tokens.size() ? Tokens[Pos + Ahead] : EndToken; }

int FHeaderParser::CurLine() const
{
	if (Tokens.empty())
	{
		return 1;
	}
	return Pos < Tokens.size() ? Tokens[Pos].Line : Tokens.back().Line;
}

// Moves past the token only when its text matches; on failure Pos stays where it was. What
// completes the message, as in "expected '(' after UCLASS, found '{'".
bool FHeaderParser::Expect(const char* Text, const char* What)
{
	if (Cur().Text != Text)
	{
		return Fail(CurLine(), std::string("expected '") + Text + "' " + What + (AtEnd() ? " before the end of the file" : ", found '" + Cur().Text + "'"));
	}
	++Pos;
	return true;
}

// Depth counts only the braces this loop steps over itself, such as those of namespaces, plain
// classes and function bodies. The type parsers consume their own braces, so it has the same value
// before and after them.
bool FHeaderParser::Parse(FHeaderInfo& Out)
{
	int Depth = 0;
	while (!AtEnd())
	{
		const FToken& Token = Cur();
		if (Token.IsIdentifier() && ReservedMacros.count(Token.Text))
		{
			if (Token.Text == "UCLASS" || Token.Text == "USTRUCT" || Token.Text == "UENUM")
			{
				if (Depth != 0)
				{
					return Fail(Token.Line, Token.Text + " must be declared at global scope");
				}
				const bool bOk = Token.Text == "UCLASS" ? ParseClass(Out) : Token.Text == "USTRUCT" ? ParseStruct(Out) : ParseEnum(Out);
				if (!bOk)
				{
					return false;
				}
				// The type parser has already left Pos on the token after the declaration; falling
				// through to the increment below would lose that token.
				continue;
			}
			if (Token.Text == "UINTERFACE" || Token.Text == "UDELEGATE" || Token.Text == "UPARAM")
			{
				return Fail(Token.Line, Token.Text + " is not supported");
			}
			// Reached for instance by UPROPERTY in a plain class that has no UCLASS before it,
			// since the body of such a class is scanned by this loop.
			return Fail(Token.Line, Token.Text + " outside a reflected class, structure or enumeration");
		}
		if (Token.Is("{"))
		{
			++Depth;
		}
		else if (Token.Is("}"))
		{
			// Testing at each closing brace catches "} {", whose counts would balance by the end
			// of the file.
			if (--Depth < 0)
			{
				return Fail(Token.Line, "unbalanced '}'");
			}
		}
		++Pos;
	}
	if (Depth != 0)
	{
		return Fail(CurLine(), "unbalanced '{' at the end of the file");
	}
	return true;
}

// Expects Pos on the macro's name, which it skips unchecked, and leaves Pos after the closing
// parenthesis. Specifiers are appended to Out without clearing it, which lets ParseEnumEntries
// gather several UMETA lists in one vector. An empty list and a trailing comma are both accepted.
bool FHeaderParser::ParseSpecifierList(std::vector<FSpecifier>& Out, const char* Macro)
{
	const int MacroLine = CurLine();
	++Pos;
	if (!Expect("(", (std::string("after ") + Macro).c_str()))
	{
		return false;
	}
	while (!Cur().Is(")"))
	{
		if (AtEnd())
		{
			return Fail(MacroLine, std::string("unterminated ") + Macro + "(...)");
		}
		FSpecifier Spec;
		if (!ParseSpecifier(Spec))
		{
			return false;
		}
		Out.push_back(Spec);
		// Tested again because the specifier may have been the last token; the error then names
		// the macro and its line instead of an empty token.
		if (AtEnd())
		{
			return Fail(MacroLine, std::string("unterminated ") + Macro + "(...)");
		}
		if (Cur().Is(","))
		{
			++Pos;
		}
		else if (!Cur().Is(")"))
		{
			return Fail(CurLine(), std::string("expected ',' or ')' in ") + Macro + "(...), found '" + Cur().Text + "'");
		}
	}
	++Pos;
	return true;
}

// Reads one Key, Key=Value or Key=(...) and stops at the ',' or ')' that follows, which belongs to
// the caller. Nested lists recurse: meta=(ClampMin="0", Units=cm) gives the key meta with two
// entries in Sub, the first with the value "0" in its quotes and the second with cm.
bool FHeaderParser::ParseSpecifier(FSpecifier& Out)
{
	if (!Cur().IsIdentifier())
	{
		return Fail(CurLine(), "expected a specifier name, found '" + Cur().Text + "'");
	}
	Out.Key = Cur().Text;
	Out.Line = Cur().Line;
	++Pos;
	if (!Cur().Is("="))
	{
		return true;
	}
	++Pos;
	if (Cur().Is("("))
	{
		++Pos;
		while (!Cur().Is(")"))
		{
			if (AtEnd())
			{
				return Fail(Out.Line, "unterminated specifier list of '" + Out.Key + "'");
			}
			FSpecifier Sub;
			if (!ParseSpecifier(Sub))
			{
				return false;
			}
			Out.Sub.push_back(Sub);
			if (Cur().Is(","))
			{
				++Pos;
			}
			else if (!Cur().Is(")"))
			{
				return Fail(CurLine(), "expected ',' or ')' after '" + Sub.Key + "', found '" + Cur().Text + "'");
			}
		}
		++Pos;
		return true;
	}
	if (Cur().Kind == FToken::EKind::String)
	{
		Out.Value = Cur().Text;
		// The flag keeps Config="Game" apart from Config=Game; ParseClass accepts only the second.
		Out.bValueIsString = true;
		++Pos;
		return true;
	}
	// An unquoted value: identifiers, numbers and the separators of paths and categories.
	bool bAny = false;
	// Token texts are joined with nothing between them, so AI|Movement comes out unchanged while
	// the two words My Category become MyCategory.
	while (!AtEnd() && !Cur().Is(",") && !Cur().Is(")"))
	{
		if (!(Cur().IsIdentifier() || Cur().Kind == FToken::EKind::Number || Cur().Is("|") || Cur().Is(".") ||
			  Cur().Is("/") || Cur().Is("-") || Cur().Is("::")))
		{
			return Fail(CurLine(), "unexpected '" + Cur().Text + "' in the value of '" + Out.Key + "'");
		}
		Out.Value += Cur().Text;
		bAny = true;
		++Pos;
	}
	if (!bAny)
	{
		return Fail(Out.Line, "missing value of '" + Out.Key + "'");
	}
	return true;
}

// Reads a type from Decl starting at Index and leaves Index on the first token after it, normally
// the declared name. Pos is not touched and Kind stays Invalid until ClassifyType runs. For "const
// TArray<UFoo*>& Items" the result has bConst and bReference set, the name TArray and one argument
// UFoo with PointerCount 1, and Index ends on Items.
bool FHeaderParser::ParseType(const std::vector<FToken>& Decl, size_t& Index, FTypeRef& Out)
{
	auto At = [&](size_t I) -> const FToken& { return I < Decl.size() ? Decl[I] : EndToken; };
	Out.Line = At(Index).Line ? At(Index).Line : CurLine();
	if (At(Index).Is("const"))
	{
		Out.bConst = true;
		++Index;
	}
	// The keyword is dropped, so "class UFoo*" and "UFoo*" give the same FTypeRef.
	if (At(Index).Is("class") || At(Index).Is("struct") || At(Index).Is("enum") || At(Index).Is("typename"))
	{
		++Index;
	}
	// Tested before the name is read, so that "unsigned int Count" gets the advice on sized types
	// rather than a later complaint about leftover tokens.
	if (At(Index).Is("unsigned") || At(Index).Is("signed") || At(Index).Is("long") || At(Index).Is("short"))
	{
		return Fail(Out.Line, "unsupported type '" + At(Index).Text + "': use the engine's sized integer types");
	}
	if (!At(Index).IsIdentifier())
	{
		return Fail(Out.Line, "expected a type, found '" + At(Index).Text + "'");
	}
	Out.Name = At(Index).Text;
	++Index;
	// Both tokens are needed for a step, so a "::" with no identifier after it is left in place
	// for the caller to reject.
	while (At(Index).Is("::") && At(Index + 1).IsIdentifier())
	{
		Out.Name += "::" + At(Index + 1).Text;
		Index += 2;
	}
	if (At(Index).Is("<"))
	{
		++Index;
		while (true)
		{
			FTypeRef Arg;
			if (!ParseType(Decl, Index, Arg))
			{
				return false;
			}
			Out.Args.push_back(Arg);
			if (At(Index).Is(","))
			{
				++Index;
				continue;
			}
			// Each nesting level consumes one ">", so the end of TArray<TObjectPtr<UFoo>> has to
			// arrive as two separate tokens.
			if (At(Index).Is(">"))
			{
				++Index;
				break;
			}
			return Fail(Out.Line, "expected ',' or '>' in the arguments of '" + Out.Name + "', found '" + At(Index).Text + "'");
		}
	}
	// "UFoo const*" sets the same flag as "const UFoo*".
	if (At(Index).Is("const"))
	{
		Out.bConst = true;
		++Index;
	}
	while (At(Index).Is("*"))
	{
		++Out.PointerCount;
		++Index;
		if (At(Index).Is("const"))
		{
			// With "UFoo* const" refused, bConst on a pointer type can only mean that the object
			// pointed to is constant. The later checks rely on this when they accept a const type
			// whose PointerCount is not 0.
			return Fail(Out.Line, "constant pointers are not supported in reflected declarations");
		}
	}
	if (At(Index).Is("&"))
	{
		Out.bReference = true;
		++Index;
		if (At(Index).Is("&"))
		{
			return Fail(Out.Line, "rvalue references are not supported in reflected declarations");
		}
	}
	return true;
}

// Sets Kind from the spelling alone: nothing here looks up whether a class, structure or
// enumeration of that name exists. bElement is true for the arguments of TArray and TMap and bars
// a container inside a container. const and & on the outer type are not judged here, because
// members, parameters and return values have different rules for them; the callers test those.
bool FHeaderParser::ClassifyType(FTypeRef& Type, bool bElement)
{
	using EKind = FTypeRef::EKind;
	const std::string Text = Type.ToString();
	auto Unsupported = [&]() { return Fail(Type.Line, "unsupported type '" + Text + "'"); };
	auto NeedsArgs = [&](size_t Count) { return Type.Args.size() == Count && Type.PointerCount == 0; };

	if (Type.PointerCount > 1)
	{
		return Unsupported();
	}
	if (Type.PointerCount == 1)
	{
		// Refuses int32* and FFoo* as well as a pointer to any template type, such as
		// TArray<int32>*.
		if (!Type.Args.empty() || !IsObjectClassName(Type.Name))
		{
			return Fail(Type.Line, "unsupported type '" + Text + "': only pointers to UObject classes can be reflected");
		}
		Type.Kind = Type.Name == "UClass" ? EKind::Class : EKind::Object;
		return true;
	}
	static const std::vector<std::pair<std::string, EKind>> Leaves = {
		{"bool", EKind::Bool},	 {"uint8", EKind::Byte},	 {"int32", EKind::Int},		{"int64", EKind::Int64}, {"float", EKind::Float},
		{"double", EKind::Double}, {"FString", EKind::Str}, {"FName", EKind::Name}, {"FText", EKind::Text}};
	// These names have to be matched before the prefix rules below, which would take FString,
	// FName and FText for structures. The match is exact, so plain "int" finds no entry here and
	// ends up unsupported.
	for (const auto& Leaf : Leaves)
	{
		if (Type.Name == Leaf.first)
		{
			if (!Type.Args.empty())
			{
				return Unsupported();
			}
			Type.Kind = Leaf.second;
			return true;
		}
	}
	if (Type.Name == "TObjectPtr" || Type.Name == "TSubclassOf" || Type.Name == "TWeakObjectPtr")
	{
		// The argument is checked by name only and never classified, so its own Kind stays
		// Invalid; read the class from its Name.
		if (!NeedsArgs(1) || Type.Args[0].PointerCount != 0 || !Type.Args[0].Args.empty() || !IsObjectClassName(Type.Args[0].Name))
		{
			return Fail(Type.Line, "unsupported type '" + Text + "': " + Type.Name + " needs a UObject class");
		}
		Type.Kind = Type.Name == "TObjectPtr" ? EKind::Object : Type.Name == "TSubclassOf" ? EKind::Class : EKind::WeakObject;
		return true;
	}
	if (Type.Name == "TEnumAsByte")
	{
		if (!NeedsArgs(1) || !IsPrefixed(Type.Args[0].Name, 'E') || Type.Args[0].PointerCount || !Type.Args[0].Args.empty())
		{
			return Fail(Type.Line, "unsupported type '" + Text + "': TEnumAsByte needs an enumeration");
		}
		Type.Kind = EKind::ByteEnum;
		return true;
	}
	if (Type.Name == "TArray" || Type.Name == "TMap")
	{
		if (bElement)
		{
			return Fail(Type.Line, "unsupported type '" + Text + "': containers cannot hold containers");
		}
		if (!NeedsArgs(Type.Name == "TArray" ? 1 : 2))
		{
			return Unsupported();
		}
		for (FTypeRef& Arg : Type.Args)
		{
			// An element such as "const UFoo*" is allowed, since there the const belongs to the
			// object and the stored pointer can still be assigned. "const FName" or a reference is
			// not.
			if (Arg.bReference || (Arg.bConst && Arg.PointerCount == 0))
			{
				return Unsupported();
			}
			if (!ClassifyType(Arg, true))
			{
				return false;
			}
		}
		Type.Kind = Type.Name == "TArray" ? EKind::Array : EKind::Map;
		return true;
	}
	if (IsPrefixed(Type.Name, 'E') && Type.Args.empty())
	{
		// For EFoo::Type, Scope is 4 and the rest is "::Type", the form of a namespaced
		// enumeration. Any other scoped name, EFoo::Other or EOuter::EFoo::Type, is refused.
		const size_t Scope = Type.Name.find("::");
		if (Scope == std::string::npos)
		{
			Type.Kind = EKind::Enum;
			return true;
		}
		if (Type.Name.substr(Scope) == "::Type")
		{
			Type.Kind = EKind::ByteEnum;
			return true;
		}
		return Unsupported();
	}
	// Any other plain F name counts as a structure. That includes delegate types, which cannot be
	// told apart by name.
	if (IsPrefixed(Type.Name, 'F') && Type.Args.empty() && Type.Name.find("::") == std::string::npos)
	{
		Type.Kind = EKind::Struct;
		return true;
	}
	return Unsupported();
}

// Must be called with Pos on Open, otherwise the first Close takes Depth to -1 and the end is
// missed. Only this one kind of bracket is counted: over "{ a { b } c }" Depth goes 1, 2, 1, 0 and
// Pos ends after the last brace. A reserved macro inside is an error, since its declaration would
// otherwise be dropped without notice.
bool FHeaderParser::SkipBalanced(const char* Open, const char* Close)
{
	const int Line = CurLine();
	int Depth = 0;
	while (!AtEnd())
	{
		const FToken& Token = Cur();
		if (Token.Is(Open))
		{
			++Depth;
		}
		else if (Token.Is(Close))
		{
			--Depth;
			if (Depth == 0)
			{
				++Pos;
				return true;
			}
		}
		else if (Token.IsIdentifier() && ReservedMacros.count(Token.Text))
		{
			return Fail(Token.Line, Token.Text + " inside a nested scope is not supported");
		}
		++Pos;
	}
	return Fail(Line, std::string("unterminated '") + Open + "'");
}

// Steps over one unreflected member of a class or structure, up to its ';' or the end of its
// braced part. A brace ends the member even when more follows: of "int A{1}, B;" the rest ", B;"
// is skipped by a second call from ParseBody.
bool FHeaderParser::SkipMember()
{
	while (!AtEnd())
	{
		const FToken& Token = Cur();
		if (Token.Is(";"))
		{
			++Pos;
			return true;
		}
		if (Token.Is("}"))
		{
			// The brace closes the owner's body, so it is left for ParseBody to consume.
			return true;
		}
		if (Token.Is("{"))
		{
			if (!SkipBalanced("{", "}"))
			{
				return false;
			}
			if (Cur().Is(";"))
			{
				++Pos;
			}
			return true;
		}
		if (Token.Is("("))
		{
			if (!SkipBalanced("(", ")"))
			{
				return false;
			}
			// Pos already stands after the ')'. Scanning goes on because qualifiers, an
			// initializer list or a body may follow the parameter list.
			continue;
		}
		if (Token.IsIdentifier() && ReservedMacros.count(Token.Text))
		{
			return Fail(Token.Line, "unexpected " + Token.Text + " inside a declaration");
		}
		++Pos;
	}
	// Running out of tokens is not reported here: ParseBody tests for the end next and names the
	// type whose body is unterminated.
	return true;
}

// Appends the declaration's tokens to Out and consumes the ';' without storing it. Depth covers
// all three bracket kinds together, so a ';' inside a braced initializer or a lambda does not end
// the declaration.
bool FHeaderParser::CollectUntilSemicolon(std::vector<FToken>& Out)
{
	const int Line = CurLine();
	int Depth = 0;
	while (!AtEnd())
	{
		const FToken& Token = Cur();
		if (Token.Is("(") || Token.Is("{") || Token.Is("["))
		{
			++Depth;
		}
		else if (Token.Is(")") || Token.Is("}") || Token.Is("]"))
		{
			// A closing bracket without an opening one is usually the owner's own '}', reached
			// because the ';' is missing.
			if (--Depth < 0)
			{
				return Fail(Token.Line, "expected ';' at the end of the declaration");
			}
		}
		else if (Token.Is(";") && Depth == 0)
		{
			++Pos;
			return true;
		}
		else if (Token.IsIdentifier() && ReservedMacros.count(Token.Text))
		{
			return Fail(Token.Line, "expected ';' before " + Token.Text);
		}
		Out.push_back(Token);
		++Pos;
	}
	return Fail(Line, "unterminated declaration");
}

// Reads a class from its UCLASS to the ';' after the body. Everything is gathered in a local
// FClassInfo, and the specifiers and duplicate functions are checked after the body, so an error
// in the body is reported before an unknown specifier.
bool FHeaderParser::ParseClass(FHeaderInfo& Out)
{
	FClassInfo Class;
	Class.Line = Cur().Line;
	if (!ParseSpecifierList(Class.Specifiers, "UCLASS"))
	{
		return false;
	}
	if (!Expect("class", "after UCLASS(...)"))
	{
		return false;
	}
	if (IsApiMacro(Cur()))
	{
		++Pos;
	}
	if (!Cur().IsIdentifier())
	{
		return Fail(CurLine(), "expected the class name after 'class'");
	}
	Class.CppName = Cur().Text;
	const int NameLine = CurLine();
	++Pos;
	if (!IsObjectClassName(Class.CppName))
	{
		return Fail(NameLine, "reflected class '" + Class.CppName + "' must be named with the prefix U or A");
	}
	if (Cur().Is("final"))
	{
		++Pos;
	}
	if (!Cur().Is(":"))
	{
		return Fail(NameLine, "reflected class '" + Class.CppName + "' must derive from a UObject class");
	}
	++Pos;
	bool bFirst = true;
	// Each pass reads one access specifier and one base. Only the first base is recorded, as
	// SuperName; later ones are checked and then forgotten.
	while (!Cur().Is("{"))
	{
		if (AtEnd())
		{
			return Fail(NameLine, "expected the body of class '" + Class.CppName + "'");
		}
		const std::string Access = Cur().Text;
		if (Access != "public" && Access != "protected" && Access != "private")
		{
			return Fail(CurLine(), "base classes of '" + Class.CppName + "' need an access specifier, found '" + Access + "'");
		}
		++Pos;
		std::vector<FToken> BaseTokens;
		int Angle = 0;
		// Angle keeps the commas of template arguments from splitting a base: "public TBase<A, B>"
		// stays one base because its comma is met at Angle 1.
		while (!AtEnd() && !((Cur().Is(",") || Cur().Is("{")) && Angle == 0))
		{
			Angle += Cur().Is("<") ? 1 : Cur().Is(">") ? -1 : 0;
			BaseTokens.push_back(Cur());
			++Pos;
		}
		if (bFirst)
		{
			// Exactly one token is allowed, so a scoped or templated first base is refused.
			if (Access != "public" || BaseTokens.size() != 1 || !IsObjectClassName(BaseTokens[0].Text))
			{
				return Fail(NameLine, "the first base of '" + Class.CppName + "' must be a public UObject class");
			}
			Class.SuperName = BaseTokens[0].Text;
		}
		else if (!BaseTokens.empty() && IsObjectClassName(BaseTokens[0].Text))
		{
			return Fail(NameLine, "'" + Class.CppName + "' derives from two UObject classes");
		}
		bFirst = false;
		if (Cur().Is(","))
		{
			++Pos;
		}
	}
	++Pos;

	// The pointers lead into the local Class, so ParseBody fills it directly; they must not be
	// used after this method returns.
	FBody Body;
	Body.OwnerName = Class.CppName;
	Body.bClass = true;
	Body.Properties = &Class.Properties;
	Body.Functions = &Class.Functions;
	if (!ParseBody(Body))
	{
		return false;
	}
	// ParseBody sets BodyLine when it meets the macro, so 0 means the macro was not seen.
	if (Body.BodyLine == 0)
	{
		return Fail(NameLine, "class '" + Class.CppName + "' has no GENERATED_BODY()");
	}
	Class.BodyLine = Body.BodyLine;
	Class.bLegacyBody = Body.bLegacyBody;
	Class.Constructor = Body.Constructor;

	// The entries must be in lower case because keys are lowered before the lookup. An entry added
	// with capitals would never match; the same holds for the other specifier tables below.
	static const std::set<std::string> Known = {"abstract",		   "notplaceable", "placeable",		   "config",		"defaultconfig",
												"configdonotcheckdefaults", "blueprinttype", "notblueprinttype", "blueprintable", "notblueprintable",
												"transient",	   "nontransient", "defaulttoinstanced", "editinlinenew", "minimalapi",
												"classgroup",	   "meta"};
	for (const FSpecifier& Spec : Class.Specifiers)
	{
		if (!Known.count(Lower(Spec.Key)))
		{
			return Fail(Spec.Line, "unknown class specifier '" + Spec.Key + "'");
		}
		// A bare Config, Config="Game" and Config=(Game) all fail here; the last has its content
		// in Sub and leaves Value empty.
		if (Lower(Spec.Key) == "config" && (Spec.Value.empty() || Spec.bValueIsString))
		{
			return Fail(Spec.Line, "Config needs a configuration name, as in Config=Game");
		}
	}
	for (const FFunctionInfo& Function : Class.Functions)
	{
		for (const FFunctionInfo& Other : Class.Functions)
		{
			if (&Other != &Function && Lower(Other.Name) == Lower(Function.Name))
			{
				return Fail(Other.Line, "reflected function '" + Other.Name + "' is declared twice (names ignore case)");
			}
		}
	}
	// The index is taken before the push, so it is the position the new class gets: with two
	// classes stored it is 2. The two lines must keep this order.
	Out.Order.push_back({FHeaderInfo::ETypeKind::Class, Out.Classes.size()});
	Out.Classes.push_back(Class);
	return true;
}

bool FHeaderParser::ParseStruct(FHeaderInfo& Out)
{
	FStructInfo Struct;
	Struct.Line = Cur().Line;
	if (!ParseSpecifierList(Struct.Specifiers, "USTRUCT"))
	{
		return false;
	}
	for (const FSpecifier& Spec : Struct.Specifiers)
	{
		const std::string Key = Lower(Spec.Key);
		if (Key != "blueprinttype" && Key != "atomic" && Key != "meta")
		{
			return Fail(Spec.Line, "unknown structure specifier '" + Spec.Key + "'");
		}
	}
	if (!Expect("struct", "after USTRUCT(...)"))
	{
		return false;
	}
	if (IsApiMacro(Cur()))
	{
		++Pos;
	}
	if (!Cur().IsIdentifier() || !IsPrefixed(Cur().Text, 'F'))
	{
		return Fail(CurLine(), "reflected structure names need the prefix F");
	}
	Struct.CppName = Cur().Text;
	const int NameLine = CurLine();
	++Pos;
	if (Cur().Is(":"))
	{
		++Pos;
		// Without a keyword a structure's base is public anyway. "private" or "protected" is not
		// skipped and fails the prefix test below, and a second base fails at the '{' expected
		// after the first.
		if (Cur().Is("public"))
		{
			++Pos;
		}
		if (!Cur().IsIdentifier() || !IsPrefixed(Cur().Text, 'F'))
		{
			return Fail(CurLine(), "the base of structure '" + Struct.CppName + "' must be a reflected structure");
		}
		Struct.SuperName = Cur().Text;
		++Pos;
	}
	if (!Expect("{", ("to open structure '" + Struct.CppName + "'").c_str()))
	{
		return false;
	}
	FBody Body;
	Body.OwnerName = Struct.CppName;
	// Functions is left unset for structures; ParseBody refuses UFUNCTION there before the pointer
	// would be used.
	Body.Properties = &Struct.Properties;
	if (!ParseBody(Body))
	{
		return false;
	}
	if (Body.BodyLine == 0)
	{
		return Fail(NameLine, "structure '" + Struct.CppName + "' has no GENERATED_BODY()");
	}
	Struct.BodyLine = Body.BodyLine;
	Out.Order.push_back({FHeaderInfo::ETypeKind::Struct, Out.Structs.size()});
	Out.Structs.push_back(Struct);
	return true;
}

// Accepts "enum class EFoo", "enum EFoo : int" and "namespace EFoo { enum Type : int { ... }; }".
// In the last form the recorded name is that of the namespace. Only the enum class form may leave
// out the underlying type.
bool FHeaderParser::ParseEnum(FHeaderInfo& Out)
{
	FEnumInfo Enum;
	Enum.Line = Cur().Line;
	if (!ParseSpecifierList(Enum.Specifiers, "UENUM"))
	{
		return false;
	}
	for (const FSpecifier& Spec : Enum.Specifiers)
	{
		const std::string Key = Lower(Spec.Key);
		if (Key != "blueprinttype" && Key != "meta")
		{
			return Fail(Spec.Line, "unknown enumeration specifier '" + Spec.Key + "'");
		}
	}
	// Succeeds with Underlying empty when there is no ':', and leaves it to the two branches below
	// to decide whether that is allowed.
	auto ParseUnderlying = [&]() -> bool {
		if (!Cur().Is(":"))
		{
			return true;
		}
		++Pos;
		if (!Cur().IsIdentifier())
		{
			return Fail(CurLine(), "expected the underlying type of '" + Enum.CppName + "'");
		}
		Enum.Underlying = Cur().Text;
		++Pos;
		static const std::set<std::string> Allowed = {"uint8", "int8", "uint16", "int16", "uint32", "int32", "uint64", "int64", "int"};
		if (!Allowed.count(Enum.Underlying))
		{
			// Pos has already moved past the type's name, so its line comes from the token before.
			return Fail(Tokens[Pos - 1].Line, "unsupported underlying type '" + Enum.Underlying + "'");
		}
		return true;
	};

	if (Cur().Is("namespace"))
	{
		++Pos;
		Enum.Form = FEnumInfo::EForm::Namespaced;
		if (!Cur().IsIdentifier() || !IsPrefixed(Cur().Text, 'E'))
		{
			return Fail(CurLine(), "reflected enumeration names need the prefix E");
		}
		Enum.CppName = Cur().Text;
		++Pos;
		if (!Expect("{", "after the enumeration's namespace") || !Expect("enum", "inside the enumeration's namespace"))
		{
			return false;
		}
		if (!Cur().Is("Type"))
		{
			return Fail(CurLine(), "the enumeration inside namespace '" + Enum.CppName + "' must be named Type");
		}
		++Pos;
		if (!ParseUnderlying())
		{
			return false;
		}
		if (Enum.Underlying.empty())
		{
			return Fail(Enum.Line, "namespaced enumeration '" + Enum.CppName + "' needs an explicit underlying type");
		}
		// ParseEnumEntries consumes the enumeration's own "};", so the '}' expected next is the
		// namespace's. The namespace can therefore hold nothing after the enumeration.
		if (!ParseEnumEntries(Enum) || !Expect("}", "to close the enumeration's namespace"))
		{
			return false;
		}
		if (Cur().Is(";"))
		{
			++Pos;
		}
	}
	else
	{
		if (!Expect("enum", "after UENUM(...)"))
		{
			return false;
		}
		Enum.Form = FEnumInfo::EForm::Regular;
		if (Cur().Is("class") || Cur().Is("struct"))
		{
			Enum.Form = FEnumInfo::EForm::EnumClass;
			++Pos;
		}
		if (!Cur().IsIdentifier() || !IsPrefixed(Cur().Text, 'E'))
		{
			return Fail(CurLine(), "reflected enumeration names need the prefix E");
		}
		Enum.CppName = Cur().Text;
		++Pos;
		if (!ParseUnderlying())
		{
			return false;
		}
		if (Enum.Form == FEnumInfo::EForm::Regular && Enum.Underlying.empty())
		{
			return Fail(Enum.Line, "enumeration '" + Enum.CppName + "' needs an explicit underlying type");
		}
		if (!ParseEnumEntries(Enum))
		{
			return false;
		}
	}
	Out.Order.push_back({FHeaderInfo::ETypeKind::Enum, Out.Enums.size()});
	Out.Enums.push_back(Enum);
	return true;
}

// Reads from the '{' to the ';' after the closing brace, both included. Only names and UMETA
// specifiers are kept: a value such as "A = 1" is stepped over, as FEntry has no field for it. A
// trailing comma is accepted.
bool FHeaderParser::ParseEnumEntries(FEnumInfo& Enum)
{
	if (!Expect("{", ("to open enumeration '" + Enum.CppName + "'").c_str()))
	{
		return false;
	}
	// Called before and after the value because UMETA may stand in either place: "A UMETA(Hidden)
	// = 1" and "A = 1 UMETA(Hidden)" give the same entry.
	auto ParseMeta = [&](FEnumInfo::FEntry& Entry) -> bool {
		while (Cur().Is("UMETA"))
		{
			if (!ParseSpecifierList(Entry.Meta, "UMETA"))
			{
				return false;
			}
		}
		return true;
	};
	while (!Cur().Is("}"))
	{
		if (AtEnd())
		{
			return Fail(Enum.Line, "unterminated enumeration '" + Enum.CppName + "'");
		}
		if (!Cur().IsIdentifier())
		{
			return Fail(CurLine(), "expected an enumerator of '" + Enum.CppName + "', found '" + Cur().Text + "'");
		}
		FEnumInfo::FEntry Entry;
		Entry.Name = Cur().Text;
		Entry.Line = CurLine();
		++Pos;
		if (!ParseMeta(Entry))
		{
			return false;
		}
		if (Cur().Is("="))
		{
			++Pos;
			int Depth = 0;
			bool bAny = false;
			// The value ends at the first ',', '}' or UMETA outside parentheses, so the comma in
			// "A = MAKE(1, 2)" does not end it. The stopping token is left for the code below.
			while (!AtEnd() && !((Cur().Is(",") || Cur().Is("}") || Cur().Is("UMETA")) && Depth == 0))
			{
				Depth += Cur().Is("(") ? 1 : Cur().Is(")") ? -1 : 0;
				bAny = true;
				++Pos;
			}
			if (!bAny)
			{
				return Fail(Entry.Line, "missing value of enumerator '" + Entry.Name + "'");
			}
			if (!ParseMeta(Entry))
			{
				return false;
			}
		}
		for (const FSpecifier& Spec : Entry.Meta)
		{
			const std::string Key = Lower(Spec.Key);
			if (Key != "displayname" && Key != "hidden" && Key != "tooltip")
			{
				return Fail(Spec.Line, "unknown enumerator specifier '" + Spec.Key + "'");
			}
		}
		for (const FEnumInfo::FEntry& Other : Enum.Entries)
		{
			// Enumerators are compared with their exact case, unlike members and functions, so Red
			// and RED can stand side by side.
			if (Other.Name == Entry.Name)
			{
				return Fail(Entry.Line, "enumerator '" + Entry.Name + "' is declared twice");
			}
		}
		Enum.Entries.push_back(Entry);
		if (Cur().Is(","))
		{
			++Pos;
		}
		else if (!Cur().Is("}"))
		{
			return Fail(CurLine(), "expected ',' or '}' in enumeration '" + Enum.CppName + "', found '" + Cur().Text + "'");
		}
	}
	++Pos;
	if (!Expect(";", ("after enumeration '" + Enum.CppName + "'").c_str()))
	{
		return false;
	}
	if (Enum.Entries.empty())
	{
		return Fail(Enum.Line, "enumeration '" + Enum.CppName + "' has no enumerators");
	}
	return true;
}

// Starts after the '{' and ends after the "};" of the body. Each pass handles one item: an access
// label, a generated-body macro, a reflected member or something to skip. Branches that continue
// have already moved Pos past their item. Access holds the current section and is copied into each
// reflected member.
bool FHeaderParser::ParseBody(FBody& Body)
{
	std::string Access = Body.bClass ? "private" : "public";
	const int OpenLine = CurLine();
	while (true)
	{
		if (AtEnd())
		{
			return Fail(OpenLine, "unterminated body of '" + Body.OwnerName + "'");
		}
		const FToken& Token = Cur();
		if (Token.Is("}"))
		{
			++Pos;
			return Expect(";", ("after the body of '" + Body.OwnerName + "'").c_str());
		}
		if ((Token.Is("public") || Token.Is("protected") || Token.Is("private")) && Next().Is(":"))
		{
			Access = Token.Text;
			Pos += 2;
			continue;
		}
		if (Token.Is("GENERATED_BODY") || Token.Is("GENERATED_UCLASS_BODY") || Token.Is("GENERATED_USTRUCT_BODY"))
		{
			if (Body.BodyLine != 0)
			{
				return Fail(Token.Line, "second " + Token.Text + "() in '" + Body.OwnerName + "'");
			}
			if (Token.Is("GENERATED_UCLASS_BODY") && !Body.bClass)
			{
				return Fail(Token.Line, "GENERATED_UCLASS_BODY() in structure '" + Body.OwnerName + "'");
			}
			if (Token.Is("GENERATED_USTRUCT_BODY") && Body.bClass)
			{
				return Fail(Token.Line, "GENERATED_USTRUCT_BODY() in class '" + Body.OwnerName + "'");
			}
			Body.BodyLine = Token.Line;
			Body.bLegacyBody = Token.Is("GENERATED_UCLASS_BODY");
			// A class's generated body leaves its members private, the legacy one public.
			if (Body.bClass)
			{
				Access = Body.bLegacyBody ? "public" : "private";
			}
			++Pos;
			if (!Expect("(", "after GENERATED_BODY") || !Expect(")", "after GENERATED_BODY("))
			{
				return false;
			}
			if (Cur().Is(";"))
			{
				++Pos;
			}
			continue;
		}
		if (Token.Is("UPROPERTY"))
		{
			if (!ParseProperty(Body, Access))
			{
				return false;
			}
			continue;
		}
		if (Token.Is("UFUNCTION"))
		{
			if (!Body.bClass)
			{
				return Fail(Token.Line, "UFUNCTION in structure '" + Body.OwnerName + "'");
			}
			if (!ParseFunction(Body, Access))
			{
				return false;
			}
			continue;
		}
		if (Token.IsIdentifier() && ReservedMacros.count(Token.Text))
		{
			return Fail(Token.Line, Token.Text + " inside '" + Body.OwnerName + "' is not supported");
		}
		// A brace can start an item because SkipMember stops after the first braced part. Of
		// "UFoo() : A{1} { }" it skips up to and including "{1}", and the constructor's body is
		// skipped here.
		if (Token.Is("{"))
		{
			if (!SkipBalanced("{", "}"))
			{
				return false;
			}
			continue;
		}
		// A constructor of a class tells the generated body how to construct the class.
		size_t Ahead = 0;
		// Only looks ahead: Pos stays on the first token, so that SkipMember below still passes
		// over the whole member.
		while (Next(Ahead).Is("explicit") || Next(Ahead).Is("inline") || Next(Ahead).Is("FORCEINLINE") || IsApiMacro(Next(Ahead)))
		{
			++Ahead;
		}
		if (Body.bClass && Next(Ahead).Text == Body.OwnerName && Next(Ahead + 1).Is("("))
		{
			bool bInitializer = false;
			bool bEmpty = Next(Ahead + 2).Is(")") || (Next(Ahead + 2).Is("void") && Next(Ahead + 3).Is(")"));
			// The bounds test is needed since the token past the end is never ')'. Finding the
			// type anywhere up to the first ')' is enough, so const, & and the parameter's name
			// need no parsing.
			for (size_t I = Ahead + 2; !Next(I).Is(")") && Pos + I < Tokens.size(); ++I)
			{
				bInitializer |= Next(I).Is("FObjectInitializer");
			}
			// An initializer constructor wins whatever the order: it replaces Default, while a
			// default constructor is recorded only over None. A constructor with other parameters
			// changes nothing.
			if (bInitializer)
			{
				Body.Constructor = FClassInfo::EConstructor::ObjectInitializer;
			}
			else if (bEmpty && Body.Constructor == FClassInfo::EConstructor::None)
			{
				Body.Constructor = FClassInfo::EConstructor::Default;
			}
		}
		if (!SkipMember())
		{
			return false;
		}
	}
}

// Has to run after the type is classified, since several rules depend on its Kind.
bool FHeaderParser::CheckPropertySpecifiers(const FPropertyInfo& Property, bool bInClass)
{
	static const std::set<std::string> Known = {
		"editanywhere",		 "editdefaultsonly", "editinstanceonly",  "visibleanywhere", "visibledefaultsonly", "visibleinstanceonly",
		"blueprintreadonly", "blueprintreadwrite", "blueprintassignable", "blueprintcallable", "transient",		   "replicated",
		"config",			 "instanced",		"advanceddisplay",	 "category",		"meta"};
	int EditCount = 0;
	bool bReadOnly = false;
	bool bReadWrite = false;
	for (const FSpecifier& Spec : Property.Specifiers)
	{
		const std::string Key = Lower(Spec.Key);
		if (!Known.count(Key))
		{
			return Fail(Spec.Line, "unknown property specifier '" + Spec.Key + "'");
		}
		// rfind with position 0 tests whether the key starts with the word. Every match counts, so
		// writing EditAnywhere twice is refused just like EditAnywhere with VisibleAnywhere.
		if (Key.rfind("edit", 0) == 0 || Key.rfind("visible", 0) == 0)
		{
			++EditCount;
		}
		bReadOnly |= Key == "blueprintreadonly";
		bReadWrite |= Key == "blueprintreadwrite";
		if (Key == "replicated" && !bInClass)
		{
			return Fail(Spec.Line, "structure member '" + Property.Name + "' cannot be Replicated");
		}
		if (Key == "config" && !bInClass)
		{
			return Fail(Spec.Line, "structure member '" + Property.Name + "' cannot be Config");
		}
		// Delegates are classified as Struct, so this only rules out the other kinds; an ordinary
		// structure gets past it.
		if ((Key == "blueprintassignable" || Key == "blueprintcallable") && Property.Type.Kind != FTypeRef::EKind::Struct)
		{
			return Fail(Spec.Line, Spec.Key + " needs a dynamic multicast delegate property");
		}
		// Args[0] exists for an Array, because ClassifyType accepts TArray only with one argument.
		if (Key == "instanced" && Property.Type.Kind != FTypeRef::EKind::Object &&
			!(Property.Type.Kind == FTypeRef::EKind::Array && Property.Type.Args[0].Kind == FTypeRef::EKind::Object))
		{
			return Fail(Spec.Line, "Instanced needs an object property");
		}
	}
	if (EditCount > 1)
	{
		return Fail(Property.Line, "property '" + Property.Name + "' has more than one Edit/Visible specifier");
	}
	if (bReadOnly && bReadWrite)
	{
		return Fail(Property.Line, "property '" + Property.Name + "' is both BlueprintReadOnly and BlueprintReadWrite");
	}
	return true;
}

// Collects the tokens up to the ';' first, then works on that copy with Index, so Pos is already
// past the member when the checks run. The property is added to the owner only after all of them
// pass.
bool FHeaderParser::ParseProperty(FBody& Body, const std::string& Access)
{
	FPropertyInfo Property;
	Property.Line = Cur().Line;
	Property.Access = Access;
	if (!ParseSpecifierList(Property.Specifiers, "UPROPERTY"))
	{
		return false;
	}
	std::vector<FToken> Decl;
	if (!CollectUntilSemicolon(Decl))
	{
		return false;
	}
	if (Decl.empty())
	{
		return Fail(Property.Line, "expected a member declaration after UPROPERTY(...)");
	}
	size_t Index = 0;
	if (Decl[0].Is("static") || Decl[0].Is("mutable") || Decl[0].Is("constexpr"))
	{
		return Fail(Decl[0].Line, "'" + Decl[0].Text + "' members cannot be reflected");
	}
	if (!ParseType(Decl, Index, Property.Type))
	{
		return false;
	}
	if (Index >= Decl.size() || !Decl[Index].IsIdentifier())
	{
		return Fail(Property.Type.Line, "expected the member name after '" + Property.Type.ToString() + "'");
	}
	Property.Name = Decl[Index].Text;
	Property.Line = Decl[Index].Line;
	++Index;
	if (Property.Type.bReference)
	{
		return Fail(Property.Line, "reference member '" + Property.Name + "' cannot be reflected");
	}
	// Only the token right after the name decides what the declaration is. The initializer after
	// '=' or '{' is neither parsed nor stored.
	if (Index < Decl.size())
	{
		const FToken& After = Decl[Index];
		if (After.Is(":"))
		{
			// Exactly ": 1" may follow the name. For "uint8 bHidden : 1" there are four tokens and
			// Index is 2, so Index + 2 equals the size.
			if (Index + 2 != Decl.size() || !Decl[Index + 1].Is("1") || (Property.Type.Name != "uint8" && Property.Type.Name != "uint32") ||
				!Property.Type.Args.empty() || Property.Type.PointerCount)
			{
				return Fail(Property.Line, "bit-field member '" + Property.Name + "' must be 'uint8 " + Property.Name + " : 1'");
			}
			Property.bBitfield = true;
		}
		else if (After.Is("["))
		{
			return Fail(Property.Line, "fixed-size array member '" + Property.Name + "' is not supported");
		}
		else if (After.Is(","))
		{
			return Fail(Property.Line, "declare one member per UPROPERTY");
		}
		else if (After.Is("("))
		{
			return Fail(Property.Line, "UPROPERTY on function '" + Property.Name + "': use UFUNCTION");
		}
		else if (!After.Is("=") && !After.Is("{"))
		{
			return Fail(After.Line, "unexpected '" + After.Text + "' after member '" + Property.Name + "'");
		}
	}
	if (Property.bBitfield)
	{
		// Bit fields bypass ClassifyType, which would make uint8 a Byte and refuse uint32.
		// Type.Name keeps the integer type as written, so code that needs to know must look at
		// Kind or bBitfield.
		Property.Type.Kind = FTypeRef::EKind::Bool;
	}
	else if (!ClassifyType(Property.Type, false))
	{
		return false;
	}
	// "const UFoo*" is allowed because the const applies to the object, not to the member.
	if (Property.Type.bConst && Property.Type.PointerCount == 0)
	{
		return Fail(Property.Line, "constant member '" + Property.Name + "' cannot be reflected");
	}
	if (!CheckPropertySpecifiers(Property, Body.bClass))
	{
		return false;
	}
	for (const FPropertyInfo& Other : *Body.Properties)
	{
		if (Lower(Other.Name) == Lower(Property.Name))
		{
			return Fail(Property.Line, "reflected member '" + Property.Name + "' is declared twice (names ignore case)");
		}
	}
	Body.Properties->push_back(Property);
	return true;
}

// Reads the leading keywords, the return type and name, the parameters, the qualifiers and then
// the ';' or body, in that order. CheckFunction runs after all of it because it needs the
// classified types, and the rules for remote calls follow because it sets Net. Duplicate functions
// are found later, in ParseClass.
bool FHeaderParser::ParseFunction(FBody& Body, const std::string& Access)
{
	FFunctionInfo Function;
	Function.Line = Cur().Line;
	Function.Access = Access;
	if (!ParseSpecifierList(Function.Specifiers, "UFUNCTION"))
	{
		return false;
	}
	bool bVirtual = false;
	while (true)
	{
		const FToken& Token = Cur();
		if (Token.Is("static"))
		{
			Function.bStatic = true;
		}
		else if (Token.Is("virtual"))
		{
			bVirtual = true;
		}
		else if (!(Token.Is("inline") || Token.Is("FORCEINLINE") || Token.Is("FORCENOINLINE") || IsApiMacro(Token)))
		{
			break;
		}
		++Pos;
	}

	// The declaration up to its parameter list's closing parenthesis.
	std::vector<FToken> Head;
	// The last token before the '(' is the name and the rest is the return type. A constructor
	// leaves a single token and is refused by the size test below.
	while (!AtEnd() && !Cur().Is("(") && !Cur().Is(";") && !Cur().Is("{"))
	{
		Head.push_back(Cur());
		++Pos;
	}
	if (!Cur().Is("(") || Head.size() < 2)
	{
		return Fail(Function.Line, "expected a function declaration after UFUNCTION(...)");
	}
	Function.Name = Head.back().Text;
	Function.Line = Head.back().Line;
	if (!Head.back().IsIdentifier())
	{
		return Fail(Function.Line, "expected the function name before '('");
	}
	Head.pop_back();
	size_t Index = 0;
	// void is handled here because ClassifyType does not know it. "void*" is two tokens, takes the
	// other branch and is refused there as a pointer to something that is not a UObject class.
	if (Head.size() == 1 && Head[0].Is("void"))
	{
		Function.Return.Kind = FTypeRef::EKind::Void;
		Function.Return.Name = "void";
		Index = 1;
	}
	else
	{
		if (!ParseType(Head, Index, Function.Return))
		{
			return false;
		}
		if (Function.Return.bReference && !Function.Return.bConst)
		{
			return Fail(Function.Line, "reflected function '" + Function.Name + "' cannot return a non-constant reference");
		}
		if (!ClassifyType(Function.Return, false))
		{
			return false;
		}
	}
	if (Index != Head.size())
	{
		return Fail(Head[Index].Line, "unexpected '" + Head[Index].Text + "' in the declaration of '" + Function.Name + "'");
	}

	// Parameters, split at top-level commas.
	++Pos;
	// Starts with one empty list, so "()" and "(void)" both leave a single list to be cleared
	// below. A trailing comma leaves an empty last list, which is refused as a missing parameter.
	std::vector<std::vector<FToken>> ParamTokens(1);
	int Depth = 0;
	while (true)
	{
		if (AtEnd())
		{
			return Fail(Function.Line, "unterminated parameter list of '" + Function.Name + "'");
		}
		const FToken& Token = Cur();
		if (Token.Is(")") && Depth == 0)
		{
			++Pos;
			break;
		}
		if (Token.IsIdentifier() && ReservedMacros.count(Token.Text))
		{
			return Fail(Token.Line, Token.Text + " in a parameter list is not supported");
		}
		// After the '=' of a default argument, '<' and '>' are read as comparisons and no longer
		// change Depth. In "TMap<FName, int32> M" the comma is met at Depth 1 and stays in the
		// parameter, while "int32 A = 1 < 2, int32 B" still splits in two.
		const bool bInDefault = std::any_of(ParamTokens.back().begin(), ParamTokens.back().end(), [](const FToken& T) { return T.Is("="); });
		if (Token.Is("(") || Token.Is("{") || (Token.Is("<") && !bInDefault))
		{
			++Depth;
		}
		else if (Token.Is(")") || Token.Is("}") || (Token.Is(">") && !bInDefault))
		{
			--Depth;
		}
		if (Token.Is(",") && Depth == 0)
		{
			ParamTokens.emplace_back();
		}
		else
		{
			ParamTokens.back().push_back(Token);
		}
		++Pos;
	}
	if (ParamTokens.size() == 1 && (ParamTokens[0].empty() || (ParamTokens[0].size() == 1 && ParamTokens[0][0].Is("void"))))
	{
		ParamTokens.clear();
	}
	// Inside this loop Tokens is the current parameter's list and hides the parser's member of the
	// same name.
	for (const std::vector<FToken>& Tokens : ParamTokens)
	{
		FParamInfo Param;
		Param.Line = Tokens.empty() ? Function.Line : Tokens[0].Line;
		size_t At = 0;
		// The emptiness test guards the call. If ParseType has failed, its own message stays, as
		// Fail keeps the first.
		if (Tokens.empty() || !ParseType(Tokens, At, Param.Type))
		{
			return Fail(Param.Line, "expected a parameter of '" + Function.Name + "'");
		}
		if (At >= Tokens.size() || !Tokens[At].IsIdentifier())
		{
			return Fail(Param.Line, "parameters of reflected function '" + Function.Name + "' need names");
		}
		Param.Name = Tokens[At].Text;
		++At;
		if (At < Tokens.size())
		{
			if (!Tokens[At].Is("=") || At + 1 >= Tokens.size())
			{
				return Fail(Tokens[At].Line, "unexpected '" + Tokens[At].Text + "' after parameter '" + Param.Name + "'");
			}
			for (size_t I = At + 1; I < Tokens.size(); ++I)
			{
				const bool bGlue = Tokens[I].Is("::") || Tokens[I].Is("(") || Tokens[I].Is(")") || Tokens[I].Is(",") ||
								   (I > At + 1 && (Tokens[I - 1].Is("::") || Tokens[I - 1].Is("(") || Tokens[I - 1].Is("-") || Tokens[I - 1].Is(",")));
				Param.Default += (Param.Default.empty() || bGlue ? "" : " ") + Tokens[I].Text;
				if (Tokens[I].Is(","))
				{
					Param.Default += " ";
				}
			}
		}
		if (!ClassifyType(Param.Type, false))
		{
			return false;
		}
		for (const FParamInfo& Other : Function.Params)
		{
			if (Lower(Other.Name) == Lower(Param.Name))
			{
				return Fail(Param.Line, "parameter '" + Param.Name + "' is declared twice");
			}
		}
		if (Lower(Param.Name) == "returnvalue")
		{
			return Fail(Param.Line, "a parameter cannot be named ReturnValue");
		}
		Function.Params.push_back(Param);
	}

	// Qualifiers and the end of the declaration.
	while (true)
	{
		if (Cur().Is("const"))
		{
			Function.bConst = true;
			++Pos;
		}
		else if (Cur().Is("override") || Cur().Is("final") || Cur().Is("noexcept"))
		{
			// Accepted but not recorded; of the qualifiers only const is kept.
			++Pos;
		}
		else
		{
			break;
		}
	}
	bool bHasBody = false;
	if (Cur().Is(";"))
	{
		++Pos;
	}
	else if (Cur().Is("{"))
	{
		bHasBody = true;
		if (!SkipBalanced("{", "}"))
		{
			return false;
		}
		if (Cur().Is(";"))
		{
			++Pos;
		}
	}
	else if (Cur().Is("="))
	{
		return Fail(CurLine(), "reflected function '" + Function.Name + "' cannot be pure virtual, deleted or defaulted");
	}
	else
	{
		return Fail(CurLine(), "unexpected '" + Cur().Text + "' after the declaration of '" + Function.Name + "'");
	}
	if (Function.bStatic && Function.bConst)
	{
		return Fail(Function.Line, "static function '" + Function.Name + "' cannot be const");
	}
	// Has to come before the test of Net below, which is None until this call sets it.
	if (!CheckFunction(Function))
	{
		return false;
	}
	if (Function.Net != FFunctionInfo::ENet::None)
	{
		if (bHasBody)
		{
			return Fail(Function.Line, "remote call '" + Function.Name + "' must not have a body: define " + Function.Name + "_Implementation");
		}
		if (bVirtual)
		{
			return Fail(Function.Line, "remote call '" + Function.Name + "' cannot be virtual");
		}
	}
	Body.Functions->push_back(Function);
	return true;
}

// Checks the specifiers and also writes their results: Net and bReliable on the function and
// bAdvancedDisplay on its parameters. Return and Params must be complete and classified before the
// call.
bool FHeaderParser::CheckFunction(FFunctionInfo& Function)
{
	static const std::set<std::string> Known = {"blueprintcallable", "blueprintpure", "blueprintauthorityonly", "blueprintcosmetic",
												"server",			 "client",		  "netmulticast",			"reliable",
												"unreliable",		 "category",	  "meta"};
	bool bUnreliable = false;
	for (const FSpecifier& Spec : Function.Specifiers)
	{
		const std::string Key = Lower(Spec.Key);
		if (!Known.count(Key))
		{
			return Fail(Spec.Line, "unknown function specifier '" + Spec.Key + "'");
		}
		FFunctionInfo::ENet Net = FFunctionInfo::ENet::None;
		Net = Key == "server" ? FFunctionInfo::ENet::Server : Key == "client" ? FFunctionInfo::ENet::Client
												  : Key == "netmulticast" ? FFunctionInfo::ENet::Multicast
																		  : FFunctionInfo::ENet::None;
		if (Net != FFunctionInfo::ENet::None)
		{
			// Net is still None at the first match, so any second one is refused, even the same
			// specifier written twice.
			if (Function.Net != FFunctionInfo::ENet::None)
			{
				return Fail(Spec.Line, "remote call '" + Function.Name + "' has more than one of Server, Client and NetMulticast");
			}
			Function.Net = Net;
		}
		Function.bReliable |= Key == "reliable";
		bUnreliable |= Key == "unreliable";
	}
	const bool bNet = Function.Net != FFunctionInfo::ENet::None;
	// Together with the next two tests this leaves a remote call with exactly one of Reliable and
	// Unreliable and any other function with neither, so bReliable alone is enough afterwards.
	if ((Function.bReliable || bUnreliable) && !bNet)
	{
		return Fail(Function.Line, "Reliable and Unreliable need Server, Client or NetMulticast");
	}
	if (bNet && !(Function.bReliable || bUnreliable))
	{
		return Fail(Function.Line, "remote call '" + Function.Name + "' needs Reliable or Unreliable");
	}
	if (Function.bReliable && bUnreliable)
	{
		return Fail(Function.Line, "remote call '" + Function.Name + "' is both Reliable and Unreliable");
	}
	if (bNet)
	{
		if (Function.bStatic)
		{
			return Fail(Function.Line, "remote call '" + Function.Name + "' cannot be static");
		}
		if (Function.Return.Kind != FTypeRef::EKind::Void)
		{
			return Fail(Function.Line, "remote call '" + Function.Name + "' cannot return a value");
		}
		for (const FParamInfo& Param : Function.Params)
		{
			// A reference that is not const counts as an out parameter; "const FString&" passes.
			if (Param.Type.bReference && !Param.Type.bConst)
			{
				return Fail(Param.Line, "remote call '" + Function.Name + "' cannot have the out parameter '" + Param.Name + "'");
			}
		}
	}
	for (const FParamInfo& Param : Function.Params)
	{
		if (Param.Type.Kind == FTypeRef::EKind::ByteEnum && Param.Type.bReference && !Param.Type.bConst)
		{
			return Fail(Param.Line, "byte enumeration out parameter '" + Param.Name + "' is not supported");
		}
	}
	// meta=(AdvancedDisplay="A,B") marks the named parameters as advanced.
	for (const FSpecifier& Spec : Function.Specifiers)
	{
		if (Lower(Spec.Key) != "meta")
		{
			continue;
		}
		for (const FSpecifier& Sub : Spec.Sub)
		{
			if (Lower(Sub.Key) != "advanceddisplay")
			{
				continue;
			}
			std::string Names = Sub.Value;
			if (Sub.bValueIsString && Names.size() >= 2)
			{
				Names = Names.substr(1, Names.size() - 2);
			}
			size_t Start = 0;
			// The <= gives an empty piece its own pass, so "A," and an empty list fail below on
			// the empty name. For "A, B", of size 4, the first pass has End 1 and the name A. The
			// second starts at 2, finds no comma, takes End 4 and trims " B" to B; Start is then 5
			// and the loop ends.
			while (Start <= Names.size())
			{
				const size_t End = std::min(Names.find(',', Start), Names.size());
				std::string Name = Names.substr(Start, End - Start);
				Name.erase(0, Name.find_first_not_of(" \t"));
				// For a name made only of blanks the previous line has emptied the string; npos +
				// 1 wraps to 0 here, which is a valid position.
				Name.erase(Name.find_last_not_of(" \t") + 1);
				// The name must match with its exact case, although duplicate parameters are found
				// ignoring case.
				auto Param = std::find_if(Function.Params.begin(), Function.Params.end(), [&](const FParamInfo& P) { return P.Name == Name; });
				if (Param == Function.Params.end())
				{
					return Fail(Sub.Line, "AdvancedDisplay of '" + Function.Name + "' names no parameter '" + Name + "'");
				}
				Param->bAdvancedDisplay = true;
				Start = End + 1;
			}
		}
	}
	return true;
}
