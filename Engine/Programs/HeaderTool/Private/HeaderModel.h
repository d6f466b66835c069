#pragma once

#include <string>
#include <vector>

// A specifier of UCLASS/USTRUCT/UENUM/UPROPERTY/UFUNCTION/UMETA: Key, Key=Value or Key=(Sub, ...).
struct FSpecifier
{
	std::string Key;
	std::string Value;		 // the value as written (string literals keep their quotes); empty when none
	bool bValueIsString = false;
	std::vector<FSpecifier> Sub; // meta=(...), ClassGroup=(...)
	int Line = 0;
};

// A C++ type as written in a reflected declaration.
struct FTypeRef
{
	enum class EKind
	{
		Invalid,
		Void,
		Bool,
		Byte,
		Int,
		Int64,
		Float,
		Double,
		Str,
		Name,
		Text,
		Object,		// UFoo*, TObjectPtr<UFoo>
		Class,		// UClass*, TSubclassOf<UFoo>
		WeakObject, // TWeakObjectPtr<UFoo>
		Struct,		// any other F type: a reflected structure, a core structure or a dynamic delegate
		Enum,		// enum class EFoo
		ByteEnum,	// TEnumAsByte<EFoo>, EFoo::Type
		Array,
		Map
	};

	bool bConst = false;
	std::string Name;
	std::vector<FTypeRef> Args;
	int PointerCount = 0;
	bool bReference = false;
	int Line = 0;

	EKind Kind = EKind::Invalid;

	// The type as written, with const, pointers and reference.
	std::string ToString() const;
	// The type a parameter record or property stores: no reference, no top-level const on values.
	std::string StorageType() const;
	// The class names an object, class or weak property of this type refers to, depth first.
	void CollectClasses(std::vector<std::string>& Out) const;
	// The class name of an Object/Class/WeakObject type ("UClass" for UClass*).
	std::string ReferencedClass() const;
};

struct FPropertyInfo
{
	std::string Name;
	FTypeRef Type;
	std::vector<FSpecifier> Specifiers;
	std::string Access;
	bool bBitfield = false;
	int Line = 0;
};

struct FParamInfo
{
	std::string Name;
	FTypeRef Type;
	std::string Default; // the default argument as written, empty when none
	bool bAdvancedDisplay = false; // named by the function's meta=(AdvancedDisplay="...")
	int Line = 0;
};

struct FFunctionInfo
{
	enum class ENet
	{
		None,
		Server,
		Client,
		Multicast
	};

	std::string Name;
	FTypeRef Return; // Kind Void when the function returns nothing
	std::vector<FParamInfo> Params;
	std::vector<FSpecifier> Specifiers;
	std::string Access;
	bool bStatic = false;
	bool bConst = false;
	ENet Net = ENet::None;
	bool bReliable = false;
	int Line = 0;
};

struct FClassInfo
{
	enum class EConstructor
	{
		None,			 // no constructor declared: the generated body declares one
		Default,		 // only a default constructor
		ObjectInitializer // a constructor taking const FObjectInitializer&
	};

	std::string CppName;
	std::string SuperName;
	std::vector<FSpecifier> Specifiers;
	std::vector<FPropertyInfo> Properties;
	std::vector<FFunctionInfo> Functions;
	int Line = 0;
	int BodyLine = 0;
	bool bLegacyBody = false; // GENERATED_UCLASS_BODY
	EConstructor Constructor = EConstructor::None;
};

struct FStructInfo
{
	std::string CppName;
	std::string SuperName;
	std::vector<FSpecifier> Specifiers;
	std::vector<FPropertyInfo> Properties;
	int Line = 0;
	int BodyLine = 0;
};

struct FEnumInfo
{
	enum class EForm
	{
		Regular,
		Namespaced,
		EnumClass
	};

	struct FEntry
	{
		std::string Name;
		std::vector<FSpecifier> Meta;
		int Line = 0;
	};

	std::string CppName; // EFoo, or the namespace for the namespaced form
	EForm Form = EForm::EnumClass;
	std::string Underlying; // empty when not written
	std::vector<FSpecifier> Specifiers;
	std::vector<FEntry> Entries;
	int Line = 0;
};

// Everything reflected in one header, with the declaration order of its types.
struct FHeaderInfo
{
	// In the order a registration record names the kinds.
	enum class ETypeKind
	{
		Class,
		Struct,
		Enum
	};

	struct FTypeEntry
	{
		ETypeKind Kind;
		size_t Index;
	};

	std::vector<FClassInfo> Classes;
	std::vector<FStructInfo> Structs;
	std::vector<FEnumInfo> Enums;
	std::vector<FTypeEntry> Order;
};

// The reflected name of a class or structure: without its prefix letter.
std::string StripPrefix(const std::string& CppName);
