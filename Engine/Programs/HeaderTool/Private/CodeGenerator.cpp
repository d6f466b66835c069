#include "CodeGenerator.h"

#include <algorithm>
#include <cctype>
#include <set>

namespace
{
using EKind = FTypeRef::EKind;

std::string Lower(std::string Text)
{
	std::transform(Text.begin(), Text.end(), Text.begin(), [](unsigned char C) { return static_cast<char>(std::tolower(C)); });
	return Text;
}

// A TCHAR literal of plain text.
std::string Literal(const std::string& Text)
{
	std::string Result = "TEXT(\"";
	for (char C : Text)
	{
		if (C == '"' || C == '\\')
		{
			Result += '\\';
		}
		Result += C;
	}
	return Result + "\")";
}

// A TCHAR literal of a specifier value, which may already be a quoted literal.
std::string ValueLiteral(const FSpecifier& Spec)
{
	if (Spec.bValueIsString && Spec.Value.size() >= 2 && Spec.Value[0] == '"')
	{
		return "TEXT(" + Spec.Value + ")";
	}
	return Literal(Spec.Value);
}

const FSpecifier* FindSpec(const std::vector<FSpecifier>& Specs, const char* Key)
{
	for (const FSpecifier& Spec : Specs)
	{
		if (Lower(Spec.Key) == Key)
		{
			return &Spec;
		}
	}
	return nullptr;
}

std::string JoinFlags(const std::vector<std::string>& Flags, const char* None)
{
	if (Flags.empty())
	{
		return None;
	}
	std::string Result;
	for (const std::string& Flag : Flags)
	{
		Result += (Result.empty() ? "" : " | ") + Flag;
	}
	return Result;
}

void AddMeta(std::vector<std::pair<std::string, std::string>>& Out, const std::vector<FSpecifier>& Specs)
{
	for (const FSpecifier& Spec : Specs)
	{
		const std::string Key = Lower(Spec.Key);
		if (Key == "meta")
		{
			for (const FSpecifier& Sub : Spec.Sub)
			{
				Out.emplace_back(Literal(Sub.Key), Sub.Value.empty() ? Literal("") : ValueLiteral(Sub));
			}
			if (Spec.Sub.empty() && !Spec.Value.empty())
			{
				Out.emplace_back(Literal(Spec.Value), Literal(""));
			}
		}
		else if (Key == "category")
		{
			Out.emplace_back(Literal("Category"), ValueLiteral(Spec));
		}
	}
}

std::string MetaList(const std::vector<std::pair<std::string, std::string>>& Meta)
{
	std::string Result = "{";
	for (size_t Index = 0; Index < Meta.size(); ++Index)
	{
		Result += (Index ? ", " : " ") + std::string("{ ") + Meta[Index].first + ", " + Meta[Index].second + " }";
	}
	return Result + (Meta.empty() ? "}" : " }");
}

std::string ClassList(const FTypeRef& Type)
{
	std::vector<std::string> Classes;
	Type.CollectClasses(Classes);
	std::string Result = "{";
	for (size_t Index = 0; Index < Classes.size(); ++Index)
	{
		Result += (Index ? ", " : " ") + std::string("&Z_Construct_UClass_") + Classes[Index] + "_NoRegister";
	}
	return Result + (Classes.empty() ? "}" : " }");
}

std::string PropertyFlags(const std::vector<FSpecifier>& Specs)
{
	std::vector<std::string> Flags;
	for (const FSpecifier& Spec : Specs)
	{
		const std::string Key = Lower(Spec.Key);
		if (Key == "editanywhere")
			Flags.push_back("CPF_Edit");
		else if (Key == "editdefaultsonly")
			Flags.insert(Flags.end(), {"CPF_Edit", "CPF_DisableEditOnInstance"});
		else if (Key == "editinstanceonly")
			Flags.insert(Flags.end(), {"CPF_Edit", "CPF_DisableEditOnTemplate"});
		else if (Key == "visibleanywhere")
			Flags.insert(Flags.end(), {"CPF_Edit", "CPF_EditConst"});
		else if (Key == "visibledefaultsonly")
			Flags.insert(Flags.end(), {"CPF_Edit", "CPF_EditConst", "CPF_DisableEditOnInstance"});
		else if (Key == "visibleinstanceonly")
			Flags.insert(Flags.end(), {"CPF_Edit", "CPF_EditConst", "CPF_DisableEditOnTemplate"});
		else if (Key == "blueprintreadwrite")
			Flags.push_back("CPF_BlueprintVisible");
		else if (Key == "blueprintreadonly")
			Flags.insert(Flags.end(), {"CPF_BlueprintVisible", "CPF_BlueprintReadOnly"});
		else if (Key == "blueprintassignable")
			Flags.push_back("CPF_BlueprintAssignable");
		else if (Key == "blueprintcallable")
			Flags.push_back("CPF_BlueprintCallable");
		else if (Key == "transient")
			Flags.push_back("CPF_Transient");
		else if (Key == "replicated")
			Flags.push_back("CPF_Net");
		else if (Key == "config")
			Flags.push_back("CPF_Config");
		else if (Key == "instanced")
			Flags.insert(Flags.end(), {"CPF_PersistentInstance", "CPF_ExportObject", "CPF_InstancedReference"});
		else if (Key == "advanceddisplay")
			Flags.push_back("CPF_AdvancedDisplay");
	}
	return JoinFlags(Flags, "CPF_None");
}

std::string ParamFlags(const FParamInfo& Param)
{
	std::vector<std::string> Flags = {"CPF_Parm"};
	if (Param.Type.bReference)
	{
		Flags.push_back(Param.Type.bConst ? "CPF_ConstParm" : "CPF_OutParm");
		Flags.push_back("CPF_ReferenceParm");
	}
	else if (Param.Type.bConst)
	{
		Flags.push_back("CPF_ConstParm");
	}
	if (Param.bAdvancedDisplay)
	{
		Flags.push_back("CPF_AdvancedDisplay");
	}
	return JoinFlags(Flags, "CPF_None");
}

// The parameter as the _Implementation of a remote call takes it: strings, texts, structures and
// containers passed by value arrive as constant references.
std::string ImplementationParam(const FParamInfo& Param)
{
	const EKind Kind = Param.Type.Kind;
	const bool bByRef = !Param.Type.bReference && Param.Type.PointerCount == 0 &&
						(Kind == EKind::Str || Kind == EKind::Text || Kind == EKind::Struct || Kind == EKind::Array || Kind == EKind::Map);
	if (bByRef)
	{
		FTypeRef Type = Param.Type;
		Type.bConst = true;
		Type.bReference = true;
		return Type.ToString() + " " + Param.Name;
	}
	return Param.Type.ToString() + " " + Param.Name;
}

bool IsOutParam(const FParamInfo& Param) { return Param.Type.bReference && !Param.Type.bConst; }

std::string ParamVar(const FParamInfo& Param) { return (IsOutParam(Param) ? "Z_Param_Out_" : "Z_Param_") + Param.Name; }

// The P_GET line that reads one parameter from the call frame.
std::string FrameRead(const FParamInfo& Param)
{
	const FTypeRef& Type = Param.Type;
	const bool bRef = IsOutParam(Param);
	const std::string Var = ParamVar(Param);
	const std::string Ref = bRef ? "_REF" : "";
	switch (Type.Kind)
	{
	case EKind::Bool:
		return "P_GET_UBOOL" + Ref + "(" + Var + ");";
	case EKind::Byte:
		return "P_GET_PROPERTY" + Ref + "(FByteProperty, " + Var + ");";
	case EKind::Int:
		return "P_GET_PROPERTY" + Ref + "(FIntProperty, " + Var + ");";
	case EKind::Int64:
		return "P_GET_PROPERTY" + Ref + "(FInt64Property, " + Var + ");";
	case EKind::Float:
		return "P_GET_PROPERTY" + Ref + "(FFloatProperty, " + Var + ");";
	case EKind::Double:
		return "P_GET_PROPERTY" + Ref + "(FDoubleProperty, " + Var + ");";
	case EKind::Str:
		return "P_GET_PROPERTY" + Ref + "(FStrProperty, " + Var + ");";
	case EKind::Name:
		return "P_GET_PROPERTY" + Ref + "(FNameProperty, " + Var + ");";
	case EKind::Text:
		return "P_GET_PROPERTY" + Ref + "(FTextProperty, " + Var + ");";
	case EKind::ByteEnum:
		return "P_GET_PROPERTY(FByteProperty, " + Var + ");";
	case EKind::Enum:
		return "P_GET_ENUM" + Ref + "(" + Type.Name + ", " + Var + ");";
	case EKind::Object:
		if (Type.PointerCount == 0 && bRef)
		{
			return "P_GET_STRUCT_REF(" + Type.StorageType() + ", " + Var + ");";
		}
		return "P_GET_OBJECT" + Ref + "(" + Type.ReferencedClass() + ", " + Var + ");";
	case EKind::Class:
		if (Type.PointerCount == 0 && bRef)
		{
			return "P_GET_STRUCT_REF(" + Type.StorageType() + ", " + Var + ");";
		}
		return "P_GET_OBJECT" + Ref + "(UClass, " + Var + ");";
	case EKind::WeakObject:
		return bRef ? "P_GET_STRUCT_REF(" + Type.StorageType() + ", " + Var + ");" : "P_GET_WEAKOBJECT(" + Type.StorageType() + ", " + Var + ");";
	case EKind::Struct:
		return "P_GET_STRUCT" + Ref + "(" + Type.Name + ", " + Var + ");";
	case EKind::Array:
		return "P_GET_TARRAY" + Ref + "(" + Type.Args[0].StorageType() + ", " + Var + ");";
	case EKind::Map:
		return "P_GET_TMAP" + Ref + "(" + Type.Args[0].StorageType() + ", " + Type.Args[1].StorageType() + ", " + Var + ");";
	default:
		return "";
	}
}

std::string CallArg(const FParamInfo& Param)
{
	const std::string Var = ParamVar(Param);
	if (Param.Type.Kind == EKind::ByteEnum)
	{
		if (Param.Type.Name == "TEnumAsByte")
		{
			return "TEnumAsByte<" + Param.Type.Args[0].Name + ">(" + Param.Type.Args[0].Name + "(" + Var + "))";
		}
		return Param.Type.Name + "(" + Var + ")";
	}
	return Var;
}

std::string Sanitize(const std::string& Text)
{
	std::string Result;
	for (char C : Text)
	{
		Result += std::isalnum(static_cast<unsigned char>(C)) ? C : '_';
	}
	return Result;
}

std::string ParmsName(const FClassInfo& Class, const FFunctionInfo& Function)
{
	return StripPrefix(Class.CppName) + "_event" + Function.Name + "_Parms";
}

bool HasParms(const FFunctionInfo& Function) { return !Function.Params.empty() || Function.Return.Kind != EKind::Void; }
}

FCodeGenerator::FCodeGenerator(const FHeaderInfo& InInfo, const std::string& InHeaderPath, const std::string& InBaseName, const std::string& InPackage)
	: Info(InInfo), HeaderPath(InHeaderPath), BaseName(InBaseName), Package(InPackage), FileId("FID_" + Sanitize(InBaseName) + "_h")
{
}

std::string FCodeGenerator::GeneratedHeader() const
{
	std::string Out;
	Out += "// Generated by HeaderTool from " + BaseName + ".h; do not edit.\n";
	Out += "#include \"UObject/ObjectMacros.h\"\n#include \"UObject/ScriptMacros.h\"\n\n";
	Out += "#ifdef " + FileId + "_GENERATED\n#error \"" + BaseName + ".generated.h is included twice: its header needs #pragma once\"\n#endif\n";
	Out += "#define " + FileId + "_GENERATED\n\n";
	for (const FEnumInfo& Enum : Info.Enums)
	{
		const std::string Underlying = Enum.Underlying.empty() ? "" : " : " + Enum.Underlying;
		std::string CppType = Enum.CppName;
		if (Enum.Form == FEnumInfo::EForm::Namespaced)
		{
			Out += "namespace " + Enum.CppName + " { enum Type" + Underlying + "; }\n";
			CppType += "::Type";
		}
		else
		{
			Out += std::string(Enum.Form == FEnumInfo::EForm::EnumClass ? "enum class " : "enum ") + Enum.CppName + Underlying + ";\n";
		}
		Out += "template<> struct TIsReflectedEnum<" + CppType + "> { static constexpr bool Value = true; };\n";
		Out += "template<> UEnum* StaticEnum<" + CppType + ">();\n\n";
	}
	for (const FStructInfo& Struct : Info.Structs)
	{
		Out += StructBodyMacro(Struct);
	}
	for (const FClassInfo& Class : Info.Classes)
	{
		Out += ClassBodyMacro(Class);
	}
	Out += "#undef CURRENT_FILE_ID\n#define CURRENT_FILE_ID " + FileId + "\n";
	return Out;
}

std::string FCodeGenerator::StructBodyMacro(const FStructInfo& Struct) const
{
	std::string Out = "#define " + FileId + "_" + std::to_string(Struct.BodyLine) + "_GENERATED_BODY \\\n";
	Out += "\tfriend struct Z_Construct_UScriptStruct_" + Struct.CppName + "_Statics; \\\n";
	if (!Struct.SuperName.empty())
	{
		Out += "\tusing Super = " + Struct.SuperName + "; \\\n";
	}
	Out += "\tstatic UScriptStruct* StaticStruct();\n";
	Out += "struct " + Struct.CppName + ";\ntemplate<> UScriptStruct* StaticStruct<" + Struct.CppName + ">();\n\n";
	return Out;
}

std::string FCodeGenerator::ClassBodyMacro(const FClassInfo& Class) const
{
	const std::string& Name = Class.CppName;
	std::vector<std::string> Lines;
	Lines.push_back("public:");
	Lines.push_back("\tusing Super = " + Class.SuperName + ";");
	Lines.push_back("\tusing ThisClass = " + Name + ";");
	Lines.push_back("\tstatic UClass* StaticClass();");
	Lines.push_back("\tstatic const TCHAR* StaticPackage() { return " + Literal(Package) + "; }");
	Lines.push_back("\tstatic void StaticRegisterNatives" + Name + "();");
	const bool bDefaultOnly = !Class.bLegacyBody && Class.Constructor == FClassInfo::EConstructor::Default;
	Lines.push_back(std::string("\tstatic void __DefaultConstructor(const FObjectInitializer& X) { new (X.GetObj()) ThisClass") +
					(bDefaultOnly ? "; }" : "(X); }"));
	if (Class.bLegacyBody)
	{
		Lines.push_back("\t" + Name + "(const FObjectInitializer& ObjectInitializer);");
	}
	else if (Class.Constructor == FClassInfo::EConstructor::Default)
	{
		Lines.push_back("\t" + Name + "(const FObjectInitializer&) : " + Name + "() {}");
	}
	else if (Class.Constructor == FClassInfo::EConstructor::None)
	{
		Lines.push_back("\t" + Name + "(const FObjectInitializer& ObjectInitializer = FObjectInitializer::Get()) : Super(ObjectInitializer) {}");
	}
	Lines.push_back("\t" + Name + "(" + Name + "&&) = delete;");
	Lines.push_back("\t" + Name + "(const " + Name + "&) = delete;");
	for (const FFunctionInfo& Function : Class.Functions)
	{
		Lines.push_back("\tDECLARE_FUNCTION(exec" + Function.Name + ");");
		if (Function.Net != FFunctionInfo::ENet::None)
		{
			std::string Params;
			for (const FParamInfo& Param : Function.Params)
			{
				Params += (Params.empty() ? "" : ", ") + ImplementationParam(Param);
			}
			Lines.push_back("\tvirtual void " + Function.Name + "_Implementation(" + Params + ");");
		}
	}
	Lines.push_back("private:");
	Lines.push_back("\tfriend struct Z_Construct_UClass_" + Name + "_Statics;");
	if (Class.bLegacyBody)
	{
		Lines.push_back("public:");
	}

	const std::string Suffix = Class.bLegacyBody ? "_GENERATED_BODY_LEGACY" : "_GENERATED_BODY";
	std::string Out = "#define " + FileId + "_" + std::to_string(Class.BodyLine) + Suffix + " \\\n";
	for (size_t Index = 0; Index < Lines.size(); ++Index)
	{
		Out += Lines[Index] + (Index + 1 < Lines.size() ? " \\\n" : "\n");
	}
	Out += "class " + Name + ";\n\n";
	return Out;
}

std::string FCodeGenerator::GeneratedSource() const
{
	// The build runs the tool on every header of a module; one without reflected types gets no code.
	if (Info.Order.empty())
	{
		return "// Generated by HeaderTool from " + BaseName + ".h, which declares no reflected types; do not edit.\n";
	}
	std::string Out;
	Out += "// Generated by HeaderTool from " + BaseName + ".h; do not edit.\n";
	Out += "#include \"" + HeaderPath + "\"\n#include \"UObject/CodeGenHelpers.h\"\n\n";
	Out += "#pragma GCC diagnostic push\n#pragma GCC diagnostic ignored \"-Winvalid-offsetof\"\n\n";

	// The classes this file refers to and does not define.
	std::set<std::string> Defined;
	std::set<std::string> Referenced;
	for (const FClassInfo& Class : Info.Classes)
	{
		Defined.insert(Class.CppName);
	}
	auto Collect = [&](const FTypeRef& Type) {
		std::vector<std::string> Classes;
		Type.CollectClasses(Classes);
		Referenced.insert(Classes.begin(), Classes.end());
	};
	for (const FClassInfo& Class : Info.Classes)
	{
		for (const FPropertyInfo& Property : Class.Properties)
		{
			Collect(Property.Type);
		}
		for (const FFunctionInfo& Function : Class.Functions)
		{
			Collect(Function.Return);
			for (const FParamInfo& Param : Function.Params)
			{
				Collect(Param.Type);
			}
		}
	}
	for (const FStructInfo& Struct : Info.Structs)
	{
		for (const FPropertyInfo& Property : Struct.Properties)
		{
			Collect(Property.Type);
		}
	}
	for (const std::string& Class : Referenced)
	{
		Out += "UClass* Z_Construct_UClass_" + Class + "_NoRegister();\n";
	}
	if (!Referenced.empty())
	{
		Out += "\n";
	}

	for (const FHeaderInfo::FTypeEntry& Entry : Info.Order)
	{
		switch (Entry.Kind)
		{
		case FHeaderInfo::ETypeKind::Enum:
			Out += EnumSource(Info.Enums[Entry.Index]);
			break;
		case FHeaderInfo::ETypeKind::Struct:
			Out += StructSource(Info.Structs[Entry.Index]);
			break;
		case FHeaderInfo::ETypeKind::Class:
			Out += ClassSource(Info.Classes[Entry.Index]);
			break;
		}
	}

	Out += "static UECodeGen_Private::FRegisterCompiledInInfo Z_CompiledInDeferFile_" + FileId + "(" + Literal(Package) + ", " +
		   Literal(BaseName + ".h") + ", {\n";
	// The record names the header's classes, then its structures, then its enumerations, each
	// kind in declaration order.
	std::vector<FHeaderInfo::FTypeEntry> RecordOrder = Info.Order;
	std::stable_sort(RecordOrder.begin(), RecordOrder.end(),
					 [](const FHeaderInfo::FTypeEntry& A, const FHeaderInfo::FTypeEntry& B) { return A.Kind < B.Kind; });
	for (const FHeaderInfo::FTypeEntry& Entry : RecordOrder)
	{
		std::string Name;
		std::string Expr;
		switch (Entry.Kind)
		{
		case FHeaderInfo::ETypeKind::Enum:
		{
			const FEnumInfo& Enum = Info.Enums[Entry.Index];
			Name = Enum.CppName;
			Expr = "StaticEnum<" + Enum.CppName + (Enum.Form == FEnumInfo::EForm::Namespaced ? "::Type" : "") + ">()";
			break;
		}
		case FHeaderInfo::ETypeKind::Struct:
			Name = StripPrefix(Info.Structs[Entry.Index].CppName);
			Expr = Info.Structs[Entry.Index].CppName + "::StaticStruct()";
			break;
		case FHeaderInfo::ETypeKind::Class:
			Name = StripPrefix(Info.Classes[Entry.Index].CppName);
			Expr = Info.Classes[Entry.Index].CppName + "::StaticClass()";
			break;
		}
		Out += "\t{ " + Literal(Name) + ", []() -> UObject* { return " + Expr + "; } },\n";
	}
	Out += "});\n\n";
	Out += "#pragma GCC diagnostic pop\n";
	return Out;
}

std::string FCodeGenerator::EnumSource(const FEnumInfo& Enum) const
{
	const bool bQualified = Enum.Form != FEnumInfo::EForm::Regular;
	const std::string CppType = Enum.CppName + (Enum.Form == FEnumInfo::EForm::Namespaced ? "::Type" : "");
	const char* Form = Enum.Form == FEnumInfo::EForm::EnumClass	 ? "UEnum::ECppForm::EnumClass"
					   : Enum.Form == FEnumInfo::EForm::Namespaced ? "UEnum::ECppForm::Namespaced"
																	: "UEnum::ECppForm::Regular";
	std::string Out = "template<> UEnum* StaticEnum<" + CppType + ">()\n{\n";
	Out += "\tUECodeGen_Private::EnsureRegistered();\n\tstatic UEnum* Enum = nullptr;\n\tif (!Enum)\n\t{\n";
	Out += "\t\tEnum = UECodeGen_Private::ConstructEnum(" + Literal(Package) + ", " + Literal(Enum.CppName) + ", " + Literal(CppType) + ", " + Form + ", {\n";
	for (const FEnumInfo::FEntry& Entry : Enum.Entries)
	{
		std::vector<std::pair<std::string, std::string>> Meta;
		for (const FSpecifier& Spec : Entry.Meta)
		{
			Meta.emplace_back(Literal(Spec.Key), Spec.Value.empty() ? Literal("") : ValueLiteral(Spec));
		}
		const std::string Qualified = bQualified ? Enum.CppName + "::" + Entry.Name : Entry.Name;
		Out += "\t\t\t{ " + Literal(Qualified) + ", (int64)" + Qualified + ", " + MetaList(Meta) + " },\n";
	}
	std::vector<std::pair<std::string, std::string>> Meta;
	AddMeta(Meta, Enum.Specifiers);
	if (FindSpec(Enum.Specifiers, "blueprinttype"))
	{
		Meta.emplace_back(Literal("BlueprintType"), Literal("true"));
	}
	Out += "\t\t}, " + MetaList(Meta) + ");\n\t}\n\treturn Enum;\n}\n\n";
	return Out;
}

std::string FCodeGenerator::PropertyLine(const FPropertyInfo& Property, const std::string& OwnerCpp, const std::string& OwnerVar) const
{
	std::vector<std::pair<std::string, std::string>> Meta;
	AddMeta(Meta, Property.Specifiers);
	const char* Access = Property.Access == "private" ? " | CPF_NativeAccessSpecifierPrivate"
						 : Property.Access == "protected" ? " | CPF_NativeAccessSpecifierProtected"
														 : " | CPF_NativeAccessSpecifierPublic";
	std::string Flags = PropertyFlags(Property.Specifiers);
	Flags = (Flags == "CPF_None" ? std::string(Access + 3) : Flags + Access);
	if (Property.bBitfield)
	{
		// A bit-field has no offset to take: its bit is found by setting it in zeroed storage of the
		// owner's size. No object lives there (making one would run the owner's constructors), so
		// the write is exempt from the sanitizer's check that a polymorphic object is present.
		return "\t\tUECodeGen_Private::AddBitfieldBoolProperty(" + OwnerVar + ", " + Literal(Property.Name) + ", " + Flags + ", sizeof(" + OwnerCpp +
			   "), [](void* Storage) __attribute__((no_sanitize(\"vptr\"))) { static_cast<" + OwnerCpp +
			   "*>(Storage)->" + Property.Name + " = 1; }, " + MetaList(Meta) + ");\n";
	}
	return "\t\tUECodeGen_Private::AddProperty<decltype(" + OwnerCpp + "::" + Property.Name + ")>(" + OwnerVar + ", " + Literal(Property.Name) +
		   ", offsetof(" + OwnerCpp + ", " + Property.Name + "), " + Flags + ", " + ClassList(Property.Type) + ", " + MetaList(Meta) + ");\n";
}

std::string FCodeGenerator::StructSource(const FStructInfo& Struct) const
{
	const std::string& Name = Struct.CppName;
	std::string Out = "struct Z_Construct_UScriptStruct_" + Name + "_Statics\n{\n\tstatic void Build(UScriptStruct* Struct)\n\t{\n";
	for (const FPropertyInfo& Property : Struct.Properties)
	{
		Out += PropertyLine(Property, Name, "Struct");
	}
	Out += "\t}\n};\n\n";
	std::vector<std::pair<std::string, std::string>> Meta;
	AddMeta(Meta, Struct.Specifiers);
	if (FindSpec(Struct.Specifiers, "blueprinttype"))
	{
		Meta.emplace_back(Literal("BlueprintType"), Literal("true"));
	}
	Out += "UScriptStruct* " + Name + "::StaticStruct()\n{\n\tUECodeGen_Private::EnsureRegistered();\n\tstatic UScriptStruct* Struct = nullptr;\n";
	Out += "\tif (!Struct)\n\t{\n";
	const std::string Super = Struct.SuperName.empty() ? "nullptr" : Struct.SuperName + "::StaticStruct()";
	Out += "\t\tStruct = UECodeGen_Private::ConstructScriptStruct(" + Literal(Package) + ", " + Literal(StripPrefix(Name)) + ", " + Super +
		   ", UECodeGen_Private::TCppStructOps<" + Name + ">::Get(), " + MetaList(Meta) + ");\n";
	Out += "\t\tZ_Construct_UScriptStruct_" + Name + "_Statics::Build(Struct);\n\t}\n\treturn Struct;\n}\n\n";
	Out += "template<> UScriptStruct* StaticStruct<" + Name + ">() { return " + Name + "::StaticStruct(); }\n\n";
	return Out;
}

std::string FCodeGenerator::ParmsStruct(const FClassInfo& Class, const FFunctionInfo& Function) const
{
	if (!HasParms(Function))
	{
		return "";
	}
	std::string Out = "struct " + ParmsName(Class, Function) + "\n{\n";
	for (const FParamInfo& Param : Function.Params)
	{
		Out += "\t" + Param.Type.StorageType() + " " + Param.Name + ";\n";
	}
	if (Function.Return.Kind != EKind::Void)
	{
		Out += "\t" + Function.Return.StorageType() + " ReturnValue;\n";
	}
	return Out + "};\n\n";
}

std::string FCodeGenerator::Thunk(const FClassInfo& Class, const FFunctionInfo& Function) const
{
	std::string Out = "DEFINE_FUNCTION(" + Class.CppName + "::exec" + Function.Name + ")\n{\n";
	std::string Args;
	for (const FParamInfo& Param : Function.Params)
	{
		Out += "\t" + FrameRead(Param) + "\n";
		Args += (Args.empty() ? "" : ", ") + CallArg(Param);
	}
	Out += "\tP_FINISH;\n\tP_NATIVE_BEGIN;\n\t";
	const std::string Target = Function.bStatic ? "ThisClass::" : "P_THIS->";
	const std::string Callee = Function.Name + (Function.Net != FFunctionInfo::ENet::None ? "_Implementation" : "");
	if (Function.Return.Kind != EKind::Void)
	{
		Out += "*(" + Function.Return.StorageType() + "*)Z_Param__Result = ";
	}
	Out += Target + Callee + "(" + Args + ");\n\tP_NATIVE_END;\n}\n\n";
	return Out;
}

std::string FCodeGenerator::RemoteStub(const FClassInfo& Class, const FFunctionInfo& Function) const
{
	const std::string NameVar = "NAME_" + Class.CppName + "_" + Function.Name;
	std::string Out = "static FName " + NameVar + " = FName(" + Literal(Function.Name) + ");\n";
	std::string Params;
	for (const FParamInfo& Param : Function.Params)
	{
		Params += (Params.empty() ? "" : ", ") + Param.Type.ToString() + " " + Param.Name;
	}
	Out += "void " + Class.CppName + "::" + Function.Name + "(" + Params + ")\n{\n";
	if (HasParms(Function))
	{
		Out += "\t" + ParmsName(Class, Function) + " Parms;\n";
		for (const FParamInfo& Param : Function.Params)
		{
			Out += "\tParms." + Param.Name + " = " + Param.Name + ";\n";
		}
		Out += "\tProcessEvent(FindFunctionChecked(" + NameVar + "), &Parms);\n}\n\n";
	}
	else
	{
		Out += "\tProcessEvent(FindFunctionChecked(" + NameVar + "), nullptr);\n}\n\n";
	}
	return Out;
}

std::string FCodeGenerator::FunctionBuild(const FClassInfo& Class, const FFunctionInfo& Function) const
{
	std::vector<std::string> Flags = {"FUNC_Native"};
	Flags.push_back(Function.Access == "public" ? "FUNC_Public" : Function.Access == "protected" ? "FUNC_Protected" : "FUNC_Private");
	if (FindSpec(Function.Specifiers, "blueprintpure"))
	{
		Flags.insert(Flags.end(), {"FUNC_BlueprintCallable", "FUNC_BlueprintPure"});
	}
	else if (FindSpec(Function.Specifiers, "blueprintcallable"))
	{
		Flags.push_back("FUNC_BlueprintCallable");
	}
	if (FindSpec(Function.Specifiers, "blueprintauthorityonly"))
	{
		Flags.push_back("FUNC_BlueprintAuthorityOnly");
	}
	if (FindSpec(Function.Specifiers, "blueprintcosmetic"))
	{
		Flags.push_back("FUNC_BlueprintCosmetic");
	}
	if (Function.bStatic)
	{
		Flags.push_back("FUNC_Static");
	}
	if (Function.bConst)
	{
		Flags.push_back("FUNC_Const");
	}
	switch (Function.Net)
	{
	case FFunctionInfo::ENet::Server:
		Flags.insert(Flags.end(), {"FUNC_Net", "FUNC_NetServer", "FUNC_Event"});
		break;
	case FFunctionInfo::ENet::Client:
		Flags.insert(Flags.end(), {"FUNC_Net", "FUNC_NetClient", "FUNC_Event"});
		break;
	case FFunctionInfo::ENet::Multicast:
		Flags.insert(Flags.end(), {"FUNC_Net", "FUNC_NetMulticast", "FUNC_Event"});
		break;
	case FFunctionInfo::ENet::None:
		break;
	}
	if (Function.bReliable)
	{
		Flags.push_back("FUNC_NetReliable");
	}
	std::vector<std::pair<std::string, std::string>> Meta;
	AddMeta(Meta, Function.Specifiers);
	bool bOut = false;
	bool bDefaults = false;
	for (const FParamInfo& Param : Function.Params)
	{
		bOut |= IsOutParam(Param);
		if (!Param.Default.empty())
		{
			bDefaults = true;
			Meta.emplace_back(Literal("CPP_Default_" + Param.Name), Literal(Param.Default));
		}
	}
	if (bOut)
	{
		Flags.push_back("FUNC_HasOutParms");
	}
	if (bDefaults)
	{
		Flags.push_back("FUNC_HasDefaults");
	}

	const std::string Parms = ParmsName(Class, Function);
	const std::string Size = HasParms(Function) ? "sizeof(" + Parms + "), alignof(" + Parms + ")" : "0, 1";
	std::string Out = std::string("\t\t{\n\t\t\t") + (HasParms(Function) ? "UFunction* Function = " : "") + "UECodeGen_Private::AddFunction(Class, " +
					  Literal(Function.Name) + ", " + JoinFlags(Flags, "FUNC_None") + ", " + Size + ", " + MetaList(Meta) + ");\n";
	for (const FParamInfo& Param : Function.Params)
	{
		Out += "\t\t\tUECodeGen_Private::AddProperty<decltype(" + Parms + "::" + Param.Name + ")>(Function, " + Literal(Param.Name) + ", offsetof(" +
			   Parms + ", " + Param.Name + "), " + ParamFlags(Param) + ", " + ClassList(Param.Type) + ", {});\n";
	}
	if (Function.Return.Kind != EKind::Void)
	{
		Out += "\t\t\tUECodeGen_Private::AddProperty<decltype(" + Parms + "::ReturnValue)>(Function, TEXT(\"ReturnValue\"), offsetof(" + Parms +
			   ", ReturnValue), CPF_Parm | CPF_OutParm | CPF_ReturnParm, " + ClassList(Function.Return) + ", {});\n";
	}
	return Out + "\t\t}\n";
}

std::string FCodeGenerator::ClassSource(const FClassInfo& Class) const
{
	const std::string& Name = Class.CppName;
	std::string Out;
	for (const FFunctionInfo& Function : Class.Functions)
	{
		Out += ParmsStruct(Class, Function);
	}
	for (const FFunctionInfo& Function : Class.Functions)
	{
		Out += Thunk(Class, Function);
		if (Function.Net != FFunctionInfo::ENet::None)
		{
			Out += RemoteStub(Class, Function);
		}
	}

	Out += "void " + Name + "::StaticRegisterNatives" + Name + "()\n{\n";
	if (!Class.Functions.empty())
	{
		Out += "\tstatic const FNameNativePtrPair Funcs[] = {\n";
		for (const FFunctionInfo& Function : Class.Functions)
		{
			Out += "\t\t{ \"" + Function.Name + "\", &" + Name + "::exec" + Function.Name + " },\n";
		}
		Out += "\t};\n\tFNativeFunctionRegistrar::RegisterFunctions(" + Name + "::StaticClass(), Funcs, " + std::to_string(Class.Functions.size()) + ");\n";
	}
	Out += "}\n\n";

	Out += "struct Z_Construct_UClass_" + Name + "_Statics\n{\n\tstatic void Build(UClass* Class)\n\t{\n";
	for (const FPropertyInfo& Property : Class.Properties)
	{
		Out += PropertyLine(Property, Name, "Class");
	}
	for (const FFunctionInfo& Function : Class.Functions)
	{
		Out += FunctionBuild(Class, Function);
	}
	Out += "\t}\n};\n\n";

	std::vector<std::string> Flags;
	std::vector<std::string> Removed;
	std::string ConfigName = "nullptr";
	std::vector<std::pair<std::string, std::string>> Meta;
	AddMeta(Meta, Class.Specifiers);
	for (const FSpecifier& Spec : Class.Specifiers)
	{
		const std::string Key = Lower(Spec.Key);
		if (Key == "abstract")
			Flags.push_back("CLASS_Abstract");
		else if (Key == "notplaceable")
			Flags.push_back("CLASS_NotPlaceable");
		else if (Key == "placeable")
			Removed.push_back("CLASS_NotPlaceable");
		else if (Key == "config")
		{
			Flags.push_back("CLASS_Config");
			ConfigName = Literal(Spec.Value);
		}
		else if (Key == "defaultconfig")
			Flags.push_back("CLASS_DefaultConfig");
		else if (Key == "configdonotcheckdefaults")
			Flags.push_back("CLASS_ConfigDoNotCheckDefaults");
		else if (Key == "transient")
			Flags.push_back("CLASS_Transient");
		else if (Key == "nontransient")
			Removed.push_back("CLASS_Transient");
		else if (Key == "defaulttoinstanced")
			Flags.push_back("CLASS_DefaultToInstanced");
		else if (Key == "editinlinenew")
			Flags.push_back("CLASS_EditInlineNew");
		else if (Key == "minimalapi")
			Flags.push_back("CLASS_MinimalAPI");
		else if (Key == "blueprinttype")
			Meta.emplace_back(Literal("BlueprintType"), Literal("true"));
		else if (Key == "notblueprinttype")
			Meta.emplace_back(Literal("NotBlueprintType"), Literal("true"));
		else if (Key == "blueprintable")
			Meta.emplace_back(Literal("IsBlueprintBase"), Literal("true"));
		else if (Key == "notblueprintable")
			Meta.emplace_back(Literal("IsBlueprintBase"), Literal("false"));
		else if (Key == "classgroup")
		{
			std::string Groups = Spec.Value;
			for (const FSpecifier& Sub : Spec.Sub)
			{
				Groups += (Groups.empty() ? "" : " ") + Sub.Key;
			}
			Meta.emplace_back(Literal("ClassGroupNames"), Literal(Groups));
		}
	}

	Out += "UClass* Z_Construct_UClass_" + Name + "_NoRegister() { return " + Name + "::StaticClass(); }\n\n";
	Out += "UClass* " + Name + "::StaticClass()\n{\n\tUECodeGen_Private::EnsureRegistered();\n\tstatic UClass* Class = nullptr;\n\tif (!Class)\n\t{\n";
	Out += "\t\tUClass* SuperClass = Super::StaticClass();\n\t\tif (!Class)\n\t\t{\n";
	Out += "\t\t\tconst UECodeGen_Private::FClassParams Params{" + Literal(Package) + ", " + Literal(StripPrefix(Name)) + ", SuperClass, sizeof(" + Name +
		   "), alignof(" + Name + "), " + JoinFlags(Flags, "CLASS_None") + ", " + JoinFlags(Removed, "CLASS_None") + ", " + ConfigName + ", &" + Name +
		   "::__DefaultConstructor, &" + Name + "::AddReferencedObjects};\n";
	Out += "\t\t\tClass = UECodeGen_Private::ConstructNativeClass(Params, " + MetaList(Meta) + ");\n";
	Out += "\t\t\t" + Name + "::StaticRegisterNatives" + Name + "();\n";
	Out += "\t\t\tZ_Construct_UClass_" + Name + "_Statics::Build(Class);\n";
	Out += "\t\t\tUECodeGen_Private::FinishNativeClass(Class);\n\t\t}\n\t}\n\treturn Class;\n}\n\n";
	return Out;
}
