#pragma once

#include "CoreMinimal.h"
#include "UObject/Class.h"
#include "UObject/Package.h"
#include "UObject/PropertyFactory.h"
#include "UObject/ScriptMacros.h"
#include "UObject/UnrealType.h"

#include <initializer_list>

// What the header tool's generated code calls to build and register reflected types.
namespace UECodeGen_Private
{
typedef UClass* (*FClassFetcher)();

struct FMetaDataPairParam
{
	const TCHAR* Key;
	const TCHAR* Value;
};

struct FClassParams
{
	const TCHAR* PackageName;
	const TCHAR* ClassName;
	UClass* SuperClass;
	uint32 PropertiesSize;
	uint32 Alignment;
	EClassFlags ClassFlags;
	EClassFlags RemovedClassFlags;
	const TCHAR* ConfigName;
	UClass::ClassConstructorType Constructor;
	UClass::ClassAddReferencedObjectsType AddReferencedObjects;
};

struct FEnumeratorParam
{
	const TCHAR* Name;
	int64 Value;
	std::initializer_list<FMetaDataPairParam> MetaData;
};

// Builds the pending compiled-in registration records, in their declared order. Every generated
// StaticClass/StaticStruct/StaticEnum calls it first, so types come into being in that order
// whichever is asked for first.
void EnsureRegistered();

// The records of a package built so far, each named by its first type, in the order built.
TArray<FString> GetBuiltRecords(const TCHAR* PackageName);

UClass* ConstructNativeClass(const FClassParams& Params, std::initializer_list<FMetaDataPairParam> MetaData);
// Ends the class's construction; once the outermost class under construction ends, the classes
// built meanwhile are linked (instanced-reference flags from the referenced classes).
void FinishNativeClass(UClass* Class);
UFunction* AddFunction(UClass* Class, const TCHAR* Name, EFunctionFlags Flags, uint32 ParmsSize, uint32 ParmsAlignment,
					   std::initializer_list<FMetaDataPairParam> MetaData);
UScriptStruct* ConstructScriptStruct(const TCHAR* PackageName, const TCHAR* StructName, UScriptStruct* SuperStruct, UScriptStruct::ICppStructOps* Ops,
									 std::initializer_list<FMetaDataPairParam> MetaData);
UEnum* ConstructEnum(const TCHAR* PackageName, const TCHAR* EnumName, const TCHAR* CppType, UEnum::ECppForm Form,
					 std::initializer_list<FEnumeratorParam> Enumerators, std::initializer_list<FMetaDataPairParam> MetaData);

void ApplyMetaData(FField* Field, std::initializer_list<FMetaDataPairParam> MetaData);
// Adds a made property to its owner and applies its metadata.
FProperty* AddMadeProperty(UStruct* Owner, FProperty* Property, std::initializer_list<FMetaDataPairParam> MetaData);

template<typename T>
FProperty* AddProperty(UStruct* Owner, const TCHAR* Name, SIZE_T Offset, EPropertyFlags Flags, std::initializer_list<FClassFetcher> Fetchers,
					   std::initializer_list<FMetaDataPairParam> MetaData)
{
	TArray<const UClass*> Classes;
	for (FClassFetcher Fetcher : Fetchers)
	{
		Classes.Add(Fetcher());
	}
	FProperty* Property =
		UE::CoreUObject::Private::MakeProperty<T>(FFieldVariant(Owner), FName(Name), static_cast<int32>(Offset), Flags, Classes.GetData(), Classes.Num());
	return AddMadeProperty(Owner, Property, MetaData);
}

// A uint8 bit-field member: SetBit sets the member's bit in zeroed storage of OwnerSize bytes,
// which tells the member's byte and mask.
FProperty* AddBitfieldBoolProperty(UStruct* Owner, const TCHAR* Name, EPropertyFlags Flags, SIZE_T OwnerSize, void (*SetBit)(void*),
								   std::initializer_list<FMetaDataPairParam> MetaData);

template<class T>
struct TCppStructOps : UScriptStruct::ICppStructOps
{
	TCppStructOps() : ICppStructOps(static_cast<int32>(sizeof(T)), static_cast<int32>(alignof(T))) {}
	static UScriptStruct::ICppStructOps* Get()
	{
		static TCppStructOps Ops;
		return &Ops;
	}
	void Construct(void* Dest) override { new (Dest) T(); }
	void Destruct(void* Dest) override { static_cast<T*>(Dest)->~T(); }
	void Copy(void* Dest, const void* Src) override { *static_cast<T*>(Dest) = *static_cast<const T*>(Src); }
	bool Identical(const void* A, const void* B, bool& bOutResult) override
	{
		if constexpr (requires(const T& X) { X == X; })
		{
			bOutResult = *static_cast<const T*>(A) == *static_cast<const T*>(B);
			return true;
		}
		else
		{
			return false;
		}
	}
};

struct FCompiledInType
{
	const TCHAR* Name;
	UObject* (*Construct)();
};

// One header's deferred registration record: its types in declaration order. Made during static
// initialisation; the types are built by EnsureRegistered.
struct FRegisterCompiledInInfo
{
	FRegisterCompiledInInfo(const TCHAR* PackageName, const TCHAR* HeaderName, std::initializer_list<FCompiledInType> Types);
};

// A module's script package as a compiled-in package, with the order in which its headers'
// records are built, each named by the first type it declares. Records of the package that
// the order does not name follow, in static-initialisation order.
struct FRegisterCompiledInPackage
{
	FRegisterCompiledInPackage(const TCHAR* PackageName, std::initializer_list<const TCHAR*> RecordOrder);
};
}
