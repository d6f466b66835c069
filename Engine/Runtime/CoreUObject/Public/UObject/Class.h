#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "UObject/Field.h"

class FProperty;

// A reflected member that is an object: functions (and the structures, classes and enumerations
// derived from UField).
class UField : public UObject
{
	DECLARE_INTRINSIC_CLASS(UField, UObject)
public:
	UField() = default;

	UClass* GetOwnerClass() const;
	UStruct* GetOwnerStruct() const;

	bool HasMetaData(const TCHAR* Key) const;
	// The value of a metadata key, empty when it has none.
	const FString& GetMetaData(const TCHAR* Key) const;
	void SetMetaData(const TCHAR* Key, const FString& Value);

	UField* Next = nullptr;

private:
	TMap<FName, FString> MetaData;
};

// A reflected structure: properties in declaration order, functions (for classes), a super
// structure, and the size and alignment of its instances.
class UStruct : public UField
{
	DECLARE_INTRINSIC_CLASS(UStruct, UField)
public:
	UStruct() = default;
	~UStruct() override;

	UStruct* GetSuperStruct() const { return SuperStruct; }
	void SetSuperStruct(UStruct* NewSuperStruct) { SuperStruct = NewSuperStruct; }
	bool IsChildOf(const UStruct* SomeBase) const;
	template<class T>
	bool IsChildOf() const
	{
		return IsChildOf(T::StaticClass());
	}

	int32 GetPropertiesSize() const { return PropertiesSize; }
	int32 GetMinAlignment() const { return MinAlignment; }
	int32 GetStructureSize() const { return (PropertiesSize + MinAlignment - 1) / MinAlignment * MinAlignment; }
	void SetPropertiesSize(int32 NewSize) { PropertiesSize = NewSize; }
	void SetMinAlignment(int32 NewAlignment) { MinAlignment = NewAlignment < 1 ? 1 : NewAlignment; }

	// A property of this structure or a super structure, by name without regard to case.
	FProperty* FindPropertyByName(FName InName) const;

	// Appends a property (owned by the structure from now on) or a child field.
	virtual void AddCppProperty(FProperty* Property);
	void AddChild(UField* Child);

	// Constructs, destroys or copies every property of an instance, super structures included.
	virtual void InitializeStruct(void* Dest) const;
	virtual void DestroyStruct(void* Dest) const;

	static void AddReferencedObjects(UObject* InThis, FReferenceCollector& Collector);

	UField* Children = nullptr;
	FField* ChildProperties = nullptr;

private:
	UStruct* SuperStruct = nullptr;
	int32 PropertiesSize = 0;
	int32 MinAlignment = 1;
	FField* LastChildProperty = nullptr;
	UField* LastChild = nullptr;
};

// A reflected structure with native construction, destruction and copy.
class UScriptStruct : public UStruct
{
	DECLARE_INTRINSIC_CLASS(UScriptStruct, UStruct)
public:
	// The native operations of the structure's C++ type.
	struct ICppStructOps
	{
		ICppStructOps(int32 InSize, int32 InAlignment) : Size(InSize), Alignment(InAlignment) {}
		virtual ~ICppStructOps() = default;
		virtual void Construct(void* Dest) = 0;
		virtual void Destruct(void* Dest) = 0;
		virtual void Copy(void* Dest, const void* Src) = 0;
		// False when the type has no operator==.
		virtual bool Identical(const void* A, const void* B, bool& bOutResult) = 0;
		int32 GetSize() const { return Size; }
		int32 GetAlignment() const { return Alignment; }

	private:
		int32 Size;
		int32 Alignment;
	};

	UScriptStruct() = default;

	ICppStructOps* GetCppStructOps() const { return CppStructOps; }
	void SetCppStructOps(ICppStructOps* Ops);

	void InitializeStruct(void* Dest) const override;
	void DestroyStruct(void* Dest) const override;
	void CopyScriptStruct(void* Dest, const void* Src) const;
	// With the type's operator== when it has one, else property by property.
	bool CompareScriptStruct(const void* A, const void* B) const;

private:
	ICppStructOps* CppStructOps = nullptr;
};

namespace EIncludeSuperFlag
{
enum Type
{
	ExcludeSuper,
	IncludeSuper
};
}

// A reflected class: its super class, flags, constructor, functions and default object.
class UClass : public UStruct
{
	DECLARE_INTRINSIC_CLASS(UClass, UStruct)
public:
	typedef void (*ClassConstructorType)(const FObjectInitializer&);
	typedef void (*ClassAddReferencedObjectsType)(UObject*, FReferenceCollector&);

	struct FNativeFunctionLookup
	{
		FName Name;
		FNativeFuncPtr Pointer;
	};

	UClass() = default;

	UClass* GetSuperClass() const { return static_cast<UClass*>(GetSuperStruct()); }
	bool HasAnyClassFlags(EClassFlags FlagsToCheck) const { return (ClassFlags & FlagsToCheck) != 0; }
	bool HasAllClassFlags(EClassFlags FlagsToCheck) const { return (ClassFlags & FlagsToCheck) == FlagsToCheck; }
	// Native classes are compiled in; script classes are built at run time.
	bool IsNative() const { return HasAnyClassFlags(CLASS_Native); }
	// The prefix letter of the class's C++ name: "A" for actors, "U" for every other object.
	const TCHAR* GetPrefixCPP() const;

	// The class default object, made on first use.
	UObject* GetDefaultObject(bool bCreateIfNeeded = true) const;
	template<class T>
	T* GetDefaultObject() const
	{
		return static_cast<T*>(GetDefaultObject());
	}

	// A function of this class (and, with IncludeSuper, its super classes) by name without regard
	// to case.
	UFunction* FindFunctionByName(FName InName, EIncludeSuperFlag::Type IncludeSuper = EIncludeSuperFlag::IncludeSuper) const;
	void AddFunctionToFunctionMap(UFunction* Function, FName FuncName);
	void AddNativeFunction(const ANSICHAR* InName, FNativeFuncPtr InPointer);
	FNativeFuncPtr FindNativeFunction(FName InName) const;

	static void AddReferencedObjects(UObject* InThis, FReferenceCollector& Collector);

	ClassConstructorType ClassConstructor = nullptr;
	ClassAddReferencedObjectsType ClassAddReferencedObjects = nullptr;
	EClassFlags ClassFlags = CLASS_None;
	FName ClassConfigName;
	UObject* ClassDefaultObject = nullptr;
	TArray<FNativeFunctionLookup> NativeFunctionLookupTable;
	// Script classes: run on each new instance after its properties are initialised.
	TFunction<void(UObject*)> ScriptConstructHook;

private:
	TMap<FName, UFunction*> FuncMap;
};

// A reflected function: its parameters are its properties, in declaration order with the
// return value last; ParmsSize and GetMinAlignment() describe the parameter record.
class UFunction : public UStruct
{
	DECLARE_INTRINSIC_CLASS(UFunction, UStruct)
public:
	UFunction() = default;

	bool HasAnyFunctionFlags(EFunctionFlags FlagsToCheck) const { return (FunctionFlags & FlagsToCheck) != 0; }
	bool HasAllFunctionFlags(EFunctionFlags FlagsToCheck) const { return (FunctionFlags & FlagsToCheck) == FlagsToCheck; }
	FProperty* GetReturnProperty() const;
	UClass* GetOwnerClass() const;

	void AddCppProperty(FProperty* Property) override;

	// Runs the function on Obj with the frame's parameter record.
	void Invoke(UObject* Obj, FFrame& Stack, RESULT_DECL);

	EFunctionFlags FunctionFlags = FUNC_None;
	uint8 NumParms = 0;
	uint16 ParmsSize = 0;
	uint16 ReturnValueOffset = 0xFFFF;
	FNativeFuncPtr Func = nullptr;
	// The body of a script function: the object and the parameter record.
	TFunction<void(UObject*, void*)> ScriptBody;
};

// A reflected enumeration. Names are the qualified C++ names ("EMove::Slide") for enumeration
// classes and namespaced enumerations; the last entry is the generated _MAX.
class UEnum : public UField
{
	DECLARE_INTRINSIC_CLASS(UEnum, UField)
public:
	enum class ECppForm
	{
		Regular,
		Namespaced,
		EnumClass
	};

	UEnum() = default;

	void SetEnums(const TArray<TPair<FName, int64>>& InNames, ECppForm InCppForm, bool bAddMaxKeyIfMissing = true);
	ECppForm GetCppForm() const { return CppForm; }
	const FString& CppType() const { return CppTypeName; }
	void SetCppType(const FString& InCppType) { CppTypeName = InCppType; }

	int32 NumEnums() const { return Names.Num(); }
	FName GetNameByIndex(int32 Index) const;
	FName GetNameByValue(int64 InValue) const;
	// The enumerator's name without the enumeration's prefix ("Slide").
	FString GetNameStringByIndex(int32 Index) const;
	FString GetNameStringByValue(int64 InValue) const;
	int64 GetValueByIndex(int32 Index) const;
	int32 GetIndexByValue(int64 InValue) const;
	int32 GetIndexByName(FName InName) const;
	// Accepts the qualified or the short name; INDEX_NONE when there is no such enumerator.
	int64 GetValueByName(FName InName) const;
	int64 GetValueByNameString(const FString& InName) const;
	int64 GetMaxEnumValue() const;
	bool IsValidEnumValue(int64 InValue) const;
	// The DisplayName metadata of the enumerator, else its short name.
	FText GetDisplayNameTextByIndex(int32 Index) const;
	FText GetDisplayNameTextByValue(int64 InValue) const;
	const FString& GetMetaData(const TCHAR* Key, int32 Index = INDEX_NONE) const;
	void SetMetaData(const TCHAR* Key, const FString& Value, int32 Index = INDEX_NONE);

	// The qualified name of a value of a reflected enumeration ("EMove::Slide").
	template<typename T>
	static FString GetValueAsString(const T EnumValue)
	{
		return StaticEnum<T>()->GetNameByValue(static_cast<int64>(EnumValue)).ToString();
	}

private:
	TArray<TPair<FName, int64>> Names;
	TArray<TMap<FName, FString>> EntryMetaData;
	ECppForm CppForm = ECppForm::Regular;
	FString CppTypeName;
};

// Registers the native thunks of a class, by name.
struct FNativeFunctionRegistrar
{
	static void RegisterFunctions(UClass* Class, const FNameNativePtrPair* InArray, int32 NumFunctions);
};

// The reflected structure of a C++ type: the type's StaticStruct(), or one of the core structures.
template<class T>
struct TBaseStructure
{
	static UScriptStruct* Get() { return T::StaticStruct(); }
};

template<> struct TBaseStructure<FVector>
{
	static UScriptStruct* Get();
};
template<> struct TBaseStructure<FRotator>
{
	static UScriptStruct* Get();
};
template<> struct TBaseStructure<FLinearColor>
{
	static UScriptStruct* Get();
};
