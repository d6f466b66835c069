/*
 * Scans the source once from left to right, with Pos as the cursor and Line as the count that is
 * stamped on each token. Every pass of the main loop looks at one character, consumes a blank,
 * comment, preprocessor line or token that starts there, and goes on. Tokens are appended as they
 * are found, so after a failure the output still holds those before the error.
 */
#include "Token.h"

#include <cctype>

namespace
{
bool IsIdentStart(char C) { return std::isalpha(static_cast<unsigned char>(C)) || C == '_'; }
bool IsIdentChar(char C) { return std::isalnum(static_cast<unsigned char>(C)) || C == '_'; }
}

bool FTokenizer::Tokenize(const std::string& Source, std::vector<FToken>& OutTokens, int& OutErrorLine, std::string& OutError)
{
	const size_t Size = Source.size();
	size_t Pos = 0;
	int Line = 1;
	bool bLineStart = true;

	// Yields '\0' past the end, so lookahead needs no bounds check of its own.
	auto Peek = [&](size_t Offset) -> char { return Pos + Offset < Size ? Source[Pos + Offset] : '\0'; };

	while (Pos < Size)
	{
		const char C = Source[Pos];
		if (C == '\n')
		{
			++Line;
			++Pos;
			bLineStart = true;
			continue;
		}
		// Blanks leave bLineStart set, so an indented '#' still opens a preprocessor line.
		if (C == ' ' || C == '\t' || C == '\r' || C == '\f' || C == '\v')
		{
			++Pos;
			continue;
		}
		if (C == '/' && Peek(1) == '/')
		{
			while (Pos < Size && Source[Pos] != '\n')
			{
				++Pos;
			}
			continue;
		}
		if (C == '/' && Peek(1) == '*')
		{
			// An unterminated comment is reported where it opens, not at the end of the file where
			// the scan stops.
			const int StartLine = Line;
			Pos += 2;
			while (Pos < Size && !(Source[Pos] == '*' && Peek(1) == '/'))
			{
				if (Source[Pos] == '\n')
				{
					++Line;
				}
				++Pos;
			}
			if (Pos >= Size)
			{
				OutErrorLine = StartLine;
				OutError = "unterminated comment";
				return false;
			}
			Pos += 2;
			continue;
		}
		if (C == '#' && bLineStart)
		{
			// A preprocessor line, with its continuations.
			while (Pos < Size && Source[Pos] != '\n')
			{
				// Steps over the backslash so that the shared increment below consumes the
				// newline; the loop then runs on into the continuation line. The newline that ends
				// the directive is left for the main loop, which counts it.
				if (Source[Pos] == '\\' && Peek(1) == '\n')
				{
					++Line;
					++Pos;
				}
				else if (Source[Pos] == '\\' && Peek(1) == '\r' && Peek(2) == '\n')
				{
					++Line;
					Pos += 2;
				}
				++Pos;
			}
			continue;
		}
		bLineStart = false;

		FToken Token;
		Token.Line = Line;
		if (IsIdentStart(C))
		{
			const size_t Start = Pos;
			while (Pos < Size && IsIdentChar(Source[Pos]))
			{
				++Pos;
			}
			// String prefixes such as u"..." or TEXT's u8"...".
			if (Pos < Size && (Source[Pos] == '"' || Source[Pos] == '\''))
			{
				const std::string Prefix = Source.substr(Start, Pos - Start);
				if (Prefix == "u" || Prefix == "U" || Prefix == "L" || Prefix == "u8")
				{
					// Pos is already on the quote, and the literal is read from there, so the
					// prefix is dropped: L"a" gives the token "a", quotes included.
					Pos = Start + Prefix.size();
					goto Quoted;
				}
			}
			Token.Kind = FToken::EKind::Identifier;
			Token.Text = Source.substr(Start, Pos - Start);
			OutTokens.push_back(Token);
			continue;
		}
		if (std::isdigit(static_cast<unsigned char>(C)) || (C == '.' && std::isdigit(static_cast<unsigned char>(Peek(1)))))
		{
			const size_t Start = Pos;
			while (Pos < Size)
			{
				const char D = Source[Pos];
				// Taking every identifier character covers suffixes and hex digits, and the quote
				// covers digit separators, so 1'000u is one token.
				if (IsIdentChar(D) || D == '.' || D == '\'')
				{
					++Pos;
				}
				else if ((D == '+' || D == '-') && (Source[Pos - 1] == 'e' || Source[Pos - 1] == 'E') &&
						 !(Source[Start] == '0' && Pos > Start + 1 && (Source[Start + 1] == 'x' || Source[Start + 1] == 'X')))
				{
					++Pos;
				}
				else
				{
					break;
				}
			}
			Token.Kind = FToken::EKind::Number;
			Token.Text = Source.substr(Start, Pos - Start);
			OutTokens.push_back(Token);
			continue;
		}
		if (C == '"' || C == '\'')
		{
		Quoted:
			const size_t Start = Pos;
			while (Source[Pos] != '"' && Source[Pos] != '\'')
			{
				++Pos;
			}
			const char Quote = Source[Pos];
			++Pos;
			while (Pos < Size && Source[Pos] != Quote && Source[Pos] != '\n')
			{
				// Skips the escaped character too, so \" doesn't end the literal. This can push
				// Pos past Size, which is why the check below uses >=.
				if (Source[Pos] == '\\')
				{
					++Pos;
				}
				++Pos;
			}
			if (Pos >= Size || Source[Pos] != Quote)
			{
				OutErrorLine = Line;
				OutError = Quote == '"' ? "unterminated string literal" : "unterminated character literal";
				return false;
			}
			++Pos;
			Token.Kind = Quote == '"' ? FToken::EKind::String : FToken::EKind::Char;
			Token.Text = Source.substr(Start, Pos - Start);
			OutTokens.push_back(Token);
			continue;
		}
		if (C == ':' && Peek(1) == ':')
		{
			// Kind keeps its default, Symbol, here and for single characters.
			Token.Text = "::";
			Pos += 2;
			OutTokens.push_back(Token);
			continue;
		}
		Token.Text = std::string(1, C);
		++Pos;
		OutTokens.push_back(Token);
	}
	return true;
}
