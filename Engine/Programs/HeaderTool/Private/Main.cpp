// HeaderTool: reads one header's UCLASS/USTRUCT/UENUM declarations and writes <Base>.generated.h
// and <Base>.gen.cpp into the output folder.
//
//   HeaderTool --package /Script/Module --output <dir> <Header.h>
//
// Errors are printed as "file:line: error: message" and end the tool with exit code 1.

#include "CodeGenerator.h"
#include "HeaderParser.h"
#include "Token.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace
{
// Returns 1 so that a caller can print the message and yield the exit code in one return
// statement.
int Report(const std::string& File, int Line, const std::string& Message)
{
	std::fprintf(stderr, "%s:%d: error: %s\n", File.c_str(), Line, Message.c_str());
	return 1;
}

bool ReadFile(const std::string& Path, std::string& Out)
{
	// Binary mode keeps the bytes as they are on disk, which makes the comparison in
	// WriteIfChanged exact; the tokenizer therefore has to cope with '\r' itself.
	std::ifstream Stream(Path, std::ios::binary);
	if (!Stream)
	{
		return false;
	}
	std::ostringstream Buffer;
	Buffer << Stream.rdbuf();
	Out = Buffer.str();
	return true;
}

// Writes only when the content differs, so unchanged outputs keep their time stamps.
bool WriteIfChanged(const std::string& Path, const std::string& Content)
{
	std::string Existing;
	// A missing or unreadable file fails the first test and falls through to the write, so a first
	// run creates the output.
	if (ReadFile(Path, Existing) && Existing == Content)
	{
		return true;
	}
	std::ofstream Stream(Path, std::ios::binary | std::ios::trunc);
	Stream << Content;
	return static_cast<bool>(Stream);
}

std::string BaseNameOf(const std::string& Path)
{
	// Accepts both separators. The folder part goes first so that a dot in a folder name can't be
	// taken for the extension.
	const size_t Slash = Path.find_last_of("/\\");
	std::string Name = Slash == std::string::npos ? Path : Path.substr(Slash + 1);
	// Only the last extension is dropped: "Source/My.Types.h" gives "My.Types", and the outputs
	// then start with that name.
	const size_t Dot = Name.rfind('.');
	return Dot == std::string::npos ? Name : Name.substr(0, Dot);
}

// The header must include its generated header, and as its last include.
bool CheckGeneratedInclude(const std::string& Source, const std::string& BaseName, int& OutLine, std::string& OutError)
{
	// Works on the raw source text because the tokenizer drops preprocessor lines, so the token
	// list can't answer this.
	const std::string Wanted = BaseName + ".generated.h";
	std::istringstream Lines(Source);
	std::string Line;
	int Number = 0;
	// Zero means not seen yet; real line numbers start at 1.
	int FoundAt = 0;
	while (std::getline(Lines, Line))
	{
		++Number;
		const size_t First = Line.find_first_not_of(" \t");
		if (First == std::string::npos || Line[First] != '#')
		{
			continue;
		}
		// Allows blanks between '#' and the directive name, so "#  include" is recognised too.
		const size_t Directive = Line.find_first_not_of(" \t", First + 1);
		if (Directive == std::string::npos || Line.compare(Directive, 7, "include") != 0)
		{
			continue;
		}
		if (Line.find("\"" + Wanted + "\"") != std::string::npos)
		{
			FoundAt = Number;
		}
		else if (FoundAt != 0)
		{
			// The line reported is that of the later include, the one that breaks the order.
			OutLine = Number;
			OutError = "#include \"" + Wanted + "\" must be the last include of the header";
			return false;
		}
	}
	if (FoundAt == 0)
	{
		OutLine = 1;
		OutError = "the header declares reflected types but does not #include \"" + Wanted + "\"";
		return false;
	}
	return true;
}
}

int main(int Argc, char** Argv)
{
	std::string Package;
	std::string OutputDir;
	std::string Header;
	for (int Index = 1; Index < Argc; ++Index)
	{
		const std::string Arg = Argv[Index];
		// An option given last, without its value, fails this test and ends in the error branch,
		// as does a second header path.
		if (Arg == "--package" && Index + 1 < Argc)
		{
			Package = Argv[++Index];
		}
		else if (Arg == "--output" && Index + 1 < Argc)
		{
			OutputDir = Argv[++Index];
		}
		else if (!Arg.empty() && Arg[0] != '-' && Header.empty())
		{
			Header = Arg;
		}
		else
		{
			std::fprintf(stderr, "HeaderTool: error: unexpected argument '%s'\n", Arg.c_str());
			return 2;
		}
	}
	// rfind with position 0 can match only at the start, so this is a prefix test. Usage errors
	// return 2, while errors about the header or its outputs return 1.
	if (Package.empty() || OutputDir.empty() || Header.empty() || Package.rfind("/Script/", 0) != 0)
	{
		std::fprintf(stderr, "usage: HeaderTool --package /Script/<Module> --output <dir> <Header.h>\n");
		return 2;
	}

	std::string Source;
	if (!ReadFile(Header, Source))
	{
		return Report(Header, 1, "cannot read the header");
	}
	std::vector<FToken> Tokens;
	int ErrorLine = 0;
	std::string Error;
	if (!FTokenizer::Tokenize(Source, Tokens, ErrorLine, Error))
	{
		return Report(Header, ErrorLine, Error);
	}
	FHeaderInfo Info;
	// The parser refers to Tokens without copying it, so Tokens must stay alive and unchanged
	// until Parse is done.
	FHeaderParser Parser(Tokens);
	if (!Parser.Parse(Info))
	{
		return Report(Header, Parser.GetErrorLine(), Parser.GetError());
	}
	const std::string BaseName = BaseNameOf(Header);
	// The include is demanded only when the parser recorded something in Order; other headers pass
	// without it.
	if (!Info.Order.empty() && !CheckGeneratedInclude(Source, BaseName, ErrorLine, Error))
	{
		return Report(Header, ErrorLine, Error);
	}

	const FCodeGenerator Generator(Info, Header, BaseName, Package);
	const std::string Prefix = OutputDir + "/" + BaseName;
	// The second file is attempted only if the first succeeded, so a failure can leave a new
	// .generated.h beside an old .gen.cpp.
	if (!WriteIfChanged(Prefix + ".generated.h", Generator.GeneratedHeader()) || !WriteIfChanged(Prefix + ".gen.cpp", Generator.GeneratedSource()))
	{
		return Report(Header, 1, "cannot write the generated files to " + OutputDir);
	}
	return 0;
}
