// The header tool: every malformed fixture stops it with "file:line: error: message", a plain
// header gets empty files, and a header with every kind of member it supports gives the expected glue.

#include "ScopedTempDir.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>

namespace
{
struct FRun
{
	int ExitCode = -1;
	std::string Output;
};

class HeaderTool : public ::testing::Test
{
protected:
	void SetUp() override
	{
		ASSERT_FALSE(Temp.Path().empty());
		OutputDir = Temp.Path();
	}

	// Runs the tool on one header; the paths are the test's own, never outside input.
	FRun Run(const std::string& Arguments) const
	{
		FRun Result;
		const std::string Command = std::string("'") + QIRN_HEADER_TOOL + "' " + Arguments + " 2>&1";
		FILE* Pipe = popen(Command.c_str(), "r");
		if (!Pipe)
		{
			return Result;
		}
		std::array<char, 512> Buffer;
		while (fgets(Buffer.data(), Buffer.size(), Pipe))
		{
			Result.Output += Buffer.data();
		}
		const int Status = pclose(Pipe);
		Result.ExitCode = WIFEXITED(Status) ? WEXITSTATUS(Status) : -1;
		return Result;
	}

	FRun RunOn(const std::string& Header) const
	{
		return Run("--package /Script/ToolTests --output '" + OutputDir.string() + "' '" + Header + "'");
	}

	std::string Read(const std::string& Name) const
	{
		std::ifstream Stream(OutputDir / Name);
		std::ostringstream Text;
		Text << Stream.rdbuf();
		return Text.str();
	}

	FScopedTempDir Temp;
	std::filesystem::path OutputDir;
};

struct FBadHeader
{
	const char* File;
	int Line;
	const char* Message;
};

const FBadHeader BadHeaders[] = {
	{"MissingGeneratedBody.h", 5, "class 'UNoBody' has no GENERATED_BODY()"},
	{"UnknownClassSpecifier.h", 4, "unknown class specifier 'Bogus'"},
	{"UnknownPropertySpecifier.h", 10, "unknown property specifier 'SaveGame'"},
	{"UnsupportedContainer.h", 10, "unsupported type 'TSet<int32>'"},
	{"StructPointer.h", 10, "only pointers to UObject classes can be reflected"},
	{"RemoteCallReturnsValue.h", 11, "remote call 'ServerAsk' cannot return a value"},
	{"RemoteCallWithoutReliability.h", 11, "remote call 'ClientTell' needs Reliable or Unreliable"},
	{"RemoteCallWithBody.h", 11, "remote call 'MulticastShout' must not have a body"},
	{"RemoteCallOutParameter.h", 11, "cannot have the out parameter 'Count'"},
	{"StaticRemoteCall.h", 11, "remote call 'ServerEveryone' cannot be static"},
	{"UnnamedParameter.h", 11, "parameters of reflected function 'Take' need names"},
	{"MissingGeneratedInclude.h", 1, "does not #include \"MissingGeneratedInclude.generated.h\""},
	{"GeneratedIncludeNotLast.h", 3, "must be the last include of the header"},
	{"PropertyOutsideClass.h", 6, "UPROPERTY outside a reflected class, structure or enumeration"},
	{"ClassWithoutSuper.h", 5, "reflected class 'UAlone' must derive from a UObject class"},
	{"NamespacedEnumWithoutType.h", 4, "namespaced enumeration 'ECommit' needs an explicit underlying type"},
	{"WideBitfield.h", 10, "bit-field member 'bTwoBits' must be 'uint8 bTwoBits : 1'"},
	{"FunctionNamesDifferByCase.h", 14, "reflected function 'fire' is declared twice"},
	{"FunctionInStruct.h", 9, "UFUNCTION in structure 'FRecord'"},
	{"NestedReflectedMember.h", 11, "UPROPERTY inside a nested scope is not supported"},
	{"UnterminatedComment.h", 4, "unterminated comment"},
	{"UnterminatedSpecifiers.h", 9, "unterminated UPROPERTY(...)"},
	{"ReflectedTypeInNamespace.h", 6, "UCLASS must be declared at global scope"},
	{"ReferenceMember.h", 10, "reference member 'Name' cannot be reflected"},
	{"PlainIntMember.h", 10, "unsupported type 'unsigned'"},
	{"AdvancedDisplayUnknownParameter.h", 11, "AdvancedDisplay of 'Send' names no parameter 'W'"},
};
}

TEST_F(HeaderTool, MalformedHeadersFailWithFileAndLine)
{
	for (const FBadHeader& Case : BadHeaders)
	{
		const std::string Header = std::string(QIRN_HEADER_TOOL_FIXTURES) + "/" + Case.File;
		const FRun Result = RunOn(Header);
		EXPECT_EQ(Result.ExitCode, 1) << Case.File << ": " << Result.Output;
		const std::string Expected = Header + ":" + std::to_string(Case.Line) + ": error: ";
		EXPECT_EQ(Result.Output.rfind(Expected, 0), 0u) << Case.File << " gave: " << Result.Output;
		EXPECT_NE(Result.Output.find(Case.Message), std::string::npos) << Case.File << " gave: " << Result.Output;
		EXPECT_FALSE(std::filesystem::exists(OutputDir / (std::filesystem::path(Case.File).stem().string() + ".gen.cpp"))) << Case.File;
	}
}

TEST_F(HeaderTool, MissingHeaderAndBadArgumentsFail)
{
	const FRun Missing = RunOn(std::string(QIRN_HEADER_TOOL_FIXTURES) + "/NoSuchHeader.h");
	EXPECT_EQ(Missing.ExitCode, 1);
	EXPECT_NE(Missing.Output.find("NoSuchHeader.h:1: error: cannot read the header"), std::string::npos) << Missing.Output;
	EXPECT_EQ(Run("").ExitCode, 2);
	EXPECT_EQ(Run("--package Engine --output '" + OutputDir.string() + "' x.h").ExitCode, 2) << "packages are /Script/ packages";
}

TEST_F(HeaderTool, PlainHeaderGetsBothFilesAndNoCode)
{
	// The build runs the tool on every header of a module and expects both files.
	const FRun Result = RunOn(std::string(QIRN_HEADER_TOOL_FIXTURES) + "/NoReflectedTypes.h");
	ASSERT_EQ(Result.ExitCode, 0) << Result.Output;
	EXPECT_EQ(Result.Output, "");
	EXPECT_TRUE(std::filesystem::exists(OutputDir / "NoReflectedTypes.generated.h"));
	EXPECT_EQ(Read("NoReflectedTypes.gen.cpp"), "// Generated by HeaderTool from NoReflectedTypes.h, which declares no reflected types; do not edit.\n");
}

TEST_F(HeaderTool, AcceptsEveryKindOfMemberAndWritesTheGlue)
{
	const std::string Header = std::string(QIRN_REFLECTED_TEST_TYPES) + "/TestReflectedTypes.h";
	const FRun Result = RunOn(Header);
	ASSERT_EQ(Result.ExitCode, 0) << Result.Output;
	EXPECT_EQ(Result.Output, "");
	const std::string Generated = Read("TestReflectedTypes.generated.h");
	const std::string Source = Read("TestReflectedTypes.gen.cpp");

	const char* const InHeader[] = {
		"#define CURRENT_FILE_ID FID_TestReflectedTypes_h",
		"enum class ETestMove : uint8;",
		"namespace ETestCommit { enum Type : int; }",
		"virtual void ServerSetLabel_Implementation(const FString& Wanted);",
		"virtual void MulticastHit_Implementation(UObject* Victim, const FVector& At);",
		"virtual void ClientMark_Implementation(bool bKill);",
		"DECLARE_FUNCTION(execCombine);",
		"UTestObject(const FObjectInitializer&) : UTestObject() {}",
		"UTestPart(const FObjectInitializer& ObjectInitializer = FObjectInitializer::Get()) : Super(ObjectInitializer) {}",
		"friend struct Z_Construct_UScriptStruct_FTestRecord_Statics;",
	};
	for (const char* Text : InHeader)
	{
		EXPECT_NE(Generated.find(Text), std::string::npos) << Text;
	}
	const char* const InSource[] = {
		"static FName NAME_UTestObject_ServerSetLabel = FName(TEXT(\"ServerSetLabel\"));",
		"ProcessEvent(FindFunctionChecked(NAME_UTestObject_ServerSetLabel), &Parms);",
		"P_THIS->MulticastHit_Implementation(Z_Param_Victim, Z_Param_At);",
		"P_GET_PROPERTY_REF(FIntProperty, Z_Param_Out_OutTotal);",
		"P_GET_TARRAY_REF(FString, Z_Param_Out_Labels);",
		"*(bool*)Z_Param__Result = ThisClass::IsEven(Z_Param_Value);",
		"P_THIS->OnCommitted(Z_Param_InText, ETestCommit::Type(Z_Param_How));",
		"FUNC_Net | FUNC_NetMulticast | FUNC_Event | FUNC_NetReliable",
		"{ TEXT(\"CPP_Default_At\"), TEXT(\"FVector::ZeroVector\") }",
		"CLASS_Abstract | CLASS_NotPlaceable | CLASS_Config, CLASS_None, TEXT(\"Game\")",
		"FNativeFunctionRegistrar::RegisterFunctions(UTestObject::StaticClass(), Funcs, 10);",
	};
	for (const char* Text : InSource)
	{
		EXPECT_NE(Source.find(Text), std::string::npos) << Text;
	}
	// The record lists the header's classes, then its structures, then its enumerations, each kind
	// in declaration order, although the header declares the enumerations first.
	const size_t Part = Source.find("{ TEXT(\"TestPart\")");
	const size_t Holder = Source.find("{ TEXT(\"TestHolder\")");
	const size_t Relay = Source.find("{ TEXT(\"TestRelay\")");
	const size_t Record = Source.find("{ TEXT(\"TestRecord\")");
	const size_t RecordEx = Source.find("{ TEXT(\"TestRecordEx\")");
	const size_t Move = Source.find("{ TEXT(\"ETestMove\")");
	const size_t Commit = Source.find("{ TEXT(\"ETestCommit\")");
	ASSERT_NE(Part, std::string::npos);
	EXPECT_LT(Part, Holder);
	EXPECT_LT(Holder, Relay);
	EXPECT_LT(Relay, Record);
	EXPECT_LT(Record, RecordEx);
	EXPECT_LT(RecordEx, Move);
	EXPECT_LT(Move, Commit);
	EXPECT_NE(Commit, std::string::npos);
}
