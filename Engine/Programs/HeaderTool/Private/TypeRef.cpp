/*
 * Renders a parsed type back to C++ text and finds the classes it refers to. ToString and
 * CollectClasses recurse through Args, so nested template arguments are covered.
 */
#include "HeaderModel.h"

std::string FTypeRef::ToString() const
{
	std::string Result = bConst ? "const " : "";
	Result += Name;
	if (!Args.empty())
	{
		Result += "<";
		for (size_t Index = 0; Index < Args.size(); ++Index)
		{
			Result += (Index ? ", " : "") + Args[Index].ToString();
		}
		Result += ">";
	}
	Result += std::string(PointerCount, '*');
	if (bReference)
	{
		Result += "&";
	}
	return Result;
}

std::string FTypeRef::StorageType() const
{
	FTypeRef Copy = *this;
	Copy.bReference = false;
	// Without a pointer, const qualifies the value itself and is dropped; with one it qualifies
	// the pointee and stays. So const FName& becomes FName, while const AActor* is unchanged.
	if (Copy.PointerCount == 0)
	{
		Copy.bConst = false;
	}
	if (Kind == EKind::ByteEnum && Name != "TEnumAsByte")
	{
		return "TEnumAsByte<" + Copy.ToString() + ">";
	}
	return Copy.ToString();
}

std::string FTypeRef::ReferencedClass() const
{
	if (PointerCount > 0)
	{
		return Name;
	}
	return Args.empty() ? std::string() : Args[0].Name;
}

void FTypeRef::CollectClasses(std::vector<std::string>& Out) const
{
	switch (Kind)
	{
	case EKind::Object:
	case EKind::WeakObject:
		Out.push_back(ReferencedClass());
		break;
	case EKind::Class:
		// With a pointer, ReferencedClass would return the type's own name instead of its
		// argument.
		if (PointerCount == 0)
		{
			Out.push_back(ReferencedClass());
		}
		break;
	case EKind::Array:
	case EKind::Map:
		for (const FTypeRef& Arg : Args)
		{
			Arg.CollectClasses(Out);
		}
		break;
	default:
		break;
	}
}

std::string StripPrefix(const std::string& CppName)
{
	return CppName.size() > 1 ? CppName.substr(1) : CppName;
}
