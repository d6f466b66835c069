/*
 * Sets the shared vocabulary of the reflection system: marker macros that expand to nothing, body
 * macros that paste a name per file and line, and the bit flags of objects, classes, properties
 * and functions. Types are only forward-declared here, so headers low in the include order can use
 * the flags without pulling in the object classes. The flag values are explicit bits meant to be
 * combined and tested with masks. Reflected enumerations and structures are reached through
 * templates that are declared here and specialised elsewhere.
 */
#pragma once

#include "CoreTypes.h"
#include "Misc/EnumClassFlags.h"
#include "UObject/Script.h"

class UObject;
class UClass;
class UScriptStruct;
class UEnum;
class UFunction;
class UPackage;
class UWorld;
class FObjectInitializer;
class FReferenceCollector;

// Reflection markers: the header tool reads them, the compiler sees nothing.
#define UCLASS(...)
#define USTRUCT(...)
#define UENUM(...)
#define UPROPERTY(...)
#define UFUNCTION(...)
#define UMETA(...)

// GENERATED_BODY expands to the macro that the header's .generated.h defines for this line.
#define BODY_MACRO_COMBINE_INNER(A, B, C, D) A##B##C##D
#define BODY_MACRO_COMBINE(A, B, C, D) BODY_MACRO_COMBINE_INNER(A, B, C, D)
#define GENERATED_BODY(...) BODY_MACRO_COMBINE(CURRENT_FILE_ID, _, __LINE__, _GENERATED_BODY)
#define GENERATED_UCLASS_BODY(...) BODY_MACRO_COMBINE(CURRENT_FILE_ID, _, __LINE__, _GENERATED_BODY_LEGACY)
// Structures share the name scheme of GENERATED_BODY, and any arguments are dropped.
#define GENERATED_USTRUCT_BODY(...) GENERATED_BODY()

// Object flags, kept by every object.
enum EObjectFlags : uint32
{
	RF_NoFlags = 0x00000000,
	RF_Public = 0x00000001,
	RF_Standalone = 0x00000002,
	RF_MarkAsNative = 0x00000004,
	RF_Transactional = 0x00000008,
	RF_ClassDefaultObject = 0x00000010,
	RF_ArchetypeObject = 0x00000020,
	RF_Transient = 0x00000040,
	RF_MarkAsRootSet = 0x00000080,
	RF_BeginDestroyed = 0x00008000,
	RF_FinishDestroyed = 0x00010000,
	RF_DefaultSubObject = 0x00040000,
	RF_WasLoaded = 0x00080000,
	RF_LoadCompleted = 0x00200000,
};
// Or-ing two values of a plain enumeration yields an integer, which does not convert back
// implicitly; the operators supplied here keep the enumeration type.
ENUM_CLASS_FLAGS(EObjectFlags)

// Flags the object system keeps for each object in the object array.
enum class EInternalObjectFlags : int32
{
	// These bits are numbered independently of EObjectFlags and the two sets overlap: Garbage is 1
	// << 21, or 0x00200000, the same value as RF_LoadCompleted. Never test one set with a constant
	// of the other.
	None = 0,
	Garbage = 1 << 21,
	Native = 1 << 25,
	Unreachable = 1 << 28,
	RootSet = 1 << 30,
};
ENUM_CLASS_FLAGS(EInternalObjectFlags)

enum EClassFlags : uint32
{
	// Flags outside CLASS_Inherit, such as CLASS_Abstract and CLASS_Native, describe one class
	// alone, so a subclass has to set them for itself. A new flag that should reach subclasses
	// must be added to that mask as well.
	CLASS_None = 0x00000000u,
	CLASS_Abstract = 0x00000001u,
	CLASS_DefaultConfig = 0x00000002u,
	CLASS_Config = 0x00000004u,
	CLASS_Transient = 0x00000008u,
	CLASS_Native = 0x00000080u,
	CLASS_NotPlaceable = 0x00000200u,
	CLASS_EditInlineNew = 0x00001000u,
	CLASS_MinimalAPI = 0x00080000u,
	CLASS_DefaultToInstanced = 0x00200000u,
	CLASS_HasInstancedReference = 0x00800000u,
	CLASS_Intrinsic = 0x10000000u,
	CLASS_Constructed = 0x20000000u,
	CLASS_ConfigDoNotCheckDefaults = 0x40000000u,
};
ENUM_CLASS_FLAGS(EClassFlags)

// The flags a class takes over from its super class.
#define CLASS_Inherit \
	((EClassFlags)(CLASS_Transient | CLASS_Config | CLASS_NotPlaceable | CLASS_DefaultToInstanced | CLASS_HasInstancedReference | \
				   CLASS_ConfigDoNotCheckDefaults))

enum EPropertyFlags : uint64
{
	// The set needs 64 bits: CPF_ContainsInstancedReference is already bit 39, so keeping these
	// flags in a uint32 would silently drop it and those above it.
	CPF_None = 0,
	CPF_Edit = 0x0000000000000001,
	CPF_ConstParm = 0x0000000000000002,
	CPF_BlueprintVisible = 0x0000000000000004,
	CPF_ExportObject = 0x0000000000000008,
	CPF_BlueprintReadOnly = 0x0000000000000010,
	CPF_Net = 0x0000000000000020,
	CPF_Parm = 0x0000000000000080,
	CPF_OutParm = 0x0000000000000100,
	CPF_ReturnParm = 0x0000000000000400,
	CPF_DisableEditOnTemplate = 0x0000000000000800,
	CPF_Transient = 0x0000000000002000,
	CPF_Config = 0x0000000000004000,
	CPF_DisableEditOnInstance = 0x0000000000010000,
	CPF_EditConst = 0x0000000000020000,
	CPF_InstancedReference = 0x0000000000080000,
	CPF_TObjectPtr = 0x0000000000100000,
	CPF_ReferenceParm = 0x0000000008000000,
	CPF_BlueprintAssignable = 0x0000000010000000,
	CPF_ContainsInstancedReference = 0x0000008000000000,
	CPF_AdvancedDisplay = 0x0000040000000000,
	CPF_BlueprintCallable = 0x0000100000000000,
	CPF_PersistentInstance = 0x0002000000000000,
	// Set for TSubclassOf members as well as TObjectPtr members, so this bit alone does not
	// identify a TObjectPtr; CPF_TObjectPtr tells the two apart.
	CPF_UObjectWrapper = 0x0004000000000000,
	CPF_NativeAccessSpecifierPublic = 0x0010000000000000,
	CPF_NativeAccessSpecifierProtected = 0x0020000000000000,
	CPF_NativeAccessSpecifierPrivate = 0x0040000000000000,
};
ENUM_CLASS_FLAGS(EPropertyFlags)

// An object reference held in a TObjectPtr rather than a raw pointer.
#define CPF_TObjectPtrWrapper ((EPropertyFlags)(CPF_UObjectWrapper | CPF_TObjectPtr))

enum EFunctionFlags : uint32
{
	FUNC_None = 0x00000000,
	FUNC_Final = 0x00000001,
	FUNC_BlueprintAuthorityOnly = 0x00000004,
	FUNC_BlueprintCosmetic = 0x00000008,
	// FUNC_NetFuncFlags gathers this bit with the reliability and target bits; a new network
	// target has to join that mask to be covered by it.
	FUNC_Net = 0x00000040,
	FUNC_NetReliable = 0x00000080,
	FUNC_Native = 0x00000400,
	FUNC_Event = 0x00000800,
	FUNC_Static = 0x00002000,
	FUNC_NetMulticast = 0x00004000,
	FUNC_Public = 0x00020000,
	FUNC_Private = 0x00040000,
	FUNC_Protected = 0x00080000,
	FUNC_NetServer = 0x00200000,
	FUNC_HasOutParms = 0x00400000,
	FUNC_HasDefaults = 0x00800000,
	FUNC_NetClient = 0x01000000,
	FUNC_BlueprintCallable = 0x04000000,
	FUNC_BlueprintPure = 0x10000000,
	FUNC_Const = 0x40000000,
};
ENUM_CLASS_FLAGS(EFunctionFlags)

#define FUNC_NetFuncFlags ((EFunctionFlags)(FUNC_Net | FUNC_NetReliable | FUNC_NetServer | FUNC_NetClient | FUNC_NetMulticast))

enum ERenameFlags : uint32
{
	REN_None = 0,
};

// Reflected enumerations: StaticEnum<E>() is defined by the header tool for each of them.
template<typename T> struct TIsReflectedEnum
{
	// The default answer for an enumeration without a specialisation. The property factory reads
	// it at compile time, so the specialisation must be visible before a member of that
	// enumeration is described.
	static constexpr bool Value = false;
};
// Declared without a general definition: asking for a type that has no specialisation compiles but
// fails at link time.
template<typename T> UEnum* StaticEnum();
template<typename T> UScriptStruct* StaticStruct();

// Declares an intrinsic class of the object system itself.
#define DECLARE_INTRINSIC_CLASS(TClass, TSuperClass) \
public: \
	using Super = TSuperClass; \
	using ThisClass = TClass; \
	static UClass* StaticClass(); \
	static const TCHAR* StaticPackage() { return TEXT("/Script/CoreUObject"); } \
	static void __DefaultConstructor(const FObjectInitializer& X); \
	TClass(TClass&&) = delete; \
	TClass(const TClass&) = delete;
