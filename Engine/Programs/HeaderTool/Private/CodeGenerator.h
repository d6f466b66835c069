#pragma once

#include "HeaderModel.h"

#include <string>

// Writes the two files of one header: <Base>.generated.h, whose GENERATED_BODY expansions the
// header's types include, and <Base>.gen.cpp with the registration record, reflection data,
// function thunks and remote-call stubs.
class FCodeGenerator
{
public:
	FCodeGenerator(const FHeaderInfo& InInfo, const std::string& InHeaderPath, const std::string& InBaseName, const std::string& InPackage);

	std::string GeneratedHeader() const;
	std::string GeneratedSource() const;

private:
	std::string ClassBodyMacro(const FClassInfo& Class) const;
	std::string StructBodyMacro(const FStructInfo& Struct) const;
	std::string EnumSource(const FEnumInfo& Enum) const;
	std::string StructSource(const FStructInfo& Struct) const;
	std::string ClassSource(const FClassInfo& Class) const;
	std::string PropertyLine(const FPropertyInfo& Property, const std::string& OwnerCpp, const std::string& OwnerVar) const;
	std::string FunctionBuild(const FClassInfo& Class, const FFunctionInfo& Function) const;
	std::string Thunk(const FClassInfo& Class, const FFunctionInfo& Function) const;
	std::string RemoteStub(const FClassInfo& Class, const FFunctionInfo& Function) const;
	std::string ParmsStruct(const FClassInfo& Class, const FFunctionInfo& Function) const;

	const FHeaderInfo& Info;
	std::string HeaderPath;
	std::string BaseName;
	std::string Package;
	std::string FileId;
};
