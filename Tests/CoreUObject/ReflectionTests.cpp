// Reflection records made by the header tool: classes, properties, functions, enumerations,
// structures, and calls through ProcessEvent.

#include "TestReflectedTypes.h"
#include "ScriptMembers.h"
#include "TestPrinting.h"

#include "Templates/Casts.h"
#include "UObject/CodeGenHelpers.h"
#include "UObject/Package.h"
#include "UObject/UnrealType.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace
{
// Lists names in iteration order, so the tests can compare order and content in one step. UStruct
// is the common base of classes, structures and functions; for a function the names are its
// parameters and, if it has one, its return value.
std::vector<FString> PropertyNames(const UStruct* Struct, EFieldIteratorFlags::SuperClassFlags Super)
{
	std::vector<FString> Names;
	for (TFieldIterator<FProperty> It(Struct, Super); It; ++It)
	{
		Names.push_back(It->GetName());
	}
	return Names;
}
}

TEST(ReflectedClass, NamesSuperClassesAndPackagePath)
{
	UClass* Class = UTestObject::StaticClass();
	// The reflected name drops the C++ prefix: UTestObject becomes TestObject. Paths, lookups and
	// default object names are built on the short form.
	EXPECT_EQ(Class->GetName(), TEXT("TestObject"));
	EXPECT_EQ(Class->GetSuperClass(), UTestBaseObject::StaticClass());
	EXPECT_EQ(Class->GetSuperClass()->GetSuperClass(), UObject::StaticClass());
	EXPECT_EQ(Class->GetPathName(), TEXT("/Script/CoreUObjectTests.TestObject"));
	EXPECT_EQ(FindObject<UClass>(nullptr, TEXT("/Script/CoreUObjectTests.TestObject")), Class);
	EXPECT_EQ(FindObject<UClass>(nullptr, TEXT("/script/coreuobjecttests.testobject")), Class);
	EXPECT_EQ(FindObject<UClass>(FindPackage(nullptr, TEXT("/Script/CoreUObjectTests")), TEXT("TestObject")), Class);
	EXPECT_EQ(FindObject<UClass>(nullptr, TEXT("/Script/CoreUObjectTests.NoSuchClass")), nullptr);
	EXPECT_TRUE(Class->IsChildOf(UObject::StaticClass()));
	EXPECT_FALSE(UTestBaseObject::StaticClass()->IsChildOf(Class));
	EXPECT_TRUE(Class->GetOutermost()->HasAnyPackageFlags(PKG_CompiledIn));
	EXPECT_EQ(UObject::StaticClass()->GetPathName(), TEXT("/Script/CoreUObject.Object"));
	// Asking for the class of a class has to end somewhere: UClass is its own class.
	EXPECT_EQ(UClass::StaticClass()->GetClass(), UClass::StaticClass());
}

TEST(ReflectedClass, ClassFlagsAreDeclaredAndInherited)
{
	UClass* Base = UTestBaseObject::StaticClass();
	UClass* Derived = UTestObject::StaticClass();
	EXPECT_TRUE(Base->HasAllClassFlags(CLASS_Abstract | CLASS_NotPlaceable | CLASS_Config | CLASS_Native));
	EXPECT_EQ(Base->ClassConfigName, FName(TEXT("Game")));
	EXPECT_FALSE(Derived->HasAnyClassFlags(CLASS_Abstract));
	// UTestObject's UCLASS() names no specifiers, so these flags and the config name can come only
	// from its super class. Abstract, checked above, must not come along, or UTestObject could not
	// be created.
	EXPECT_TRUE(Derived->HasAllClassFlags(CLASS_NotPlaceable | CLASS_Config));
	EXPECT_EQ(Derived->ClassConfigName, FName(TEXT("Game")));
	EXPECT_TRUE(UTestPart::StaticClass()->HasAnyClassFlags(CLASS_DefaultToInstanced));
	// UTestBaseObject does not ask for this flag itself: it follows from Part, whose class is
	// DefaultToInstanced.
	EXPECT_TRUE(Base->HasAnyClassFlags(CLASS_HasInstancedReference));

	EXPECT_EQ(NewObject<UTestBaseObject>(), nullptr) << "abstract classes have no instances";
	UObject* BaseDefault = Base->GetDefaultObject();
	ASSERT_NE(BaseDefault, nullptr) << "abstract classes still have a default object";
	EXPECT_TRUE(BaseDefault->HasAllFlags(RF_ClassDefaultObject | RF_ArchetypeObject));
	EXPECT_EQ(BaseDefault->GetName(), TEXT("Default__TestBaseObject"));
}

TEST(ReflectedProperty, DeclarationOrderOwnFirstThenSuper)
{
	// The list repeats the order of the UPROPERTY members in the header, so a member added or
	// moved there needs the same change here. Members without UPROPERTY, such as NeverSet or
	// Pings, must not appear.
	const std::vector<FString> Own = {TEXT("bFlag"), TEXT("Byte"),	TEXT("Big"),	 TEXT("Ratio"),	  TEXT("Precise"), TEXT("Label"),
									  TEXT("Tag"),	 TEXT("Caption"), TEXT("Move"),	 TEXT("Commit"),  TEXT("Kind"),	   TEXT("Watched"),
									  TEXT("Where"), TEXT("Facing"),  TEXT("Tint"),	 TEXT("bPacked"), TEXT("bPackedToo"), TEXT("OnPinged")};
	EXPECT_EQ(PropertyNames(UTestObject::StaticClass(), EFieldIteratorFlags::ExcludeSuper), Own);
	std::vector<FString> All = Own;
	// These are UTestBaseObject's members; BaseCalls is missing because it has no UPROPERTY.
	for (const TCHAR* Name : {TEXT("Part"), TEXT("Score"), TEXT("Held"), TEXT("Cache"), TEXT("Record")})
	{
		All.push_back(Name);
	}
	EXPECT_EQ(PropertyNames(UTestObject::StaticClass(), EFieldIteratorFlags::IncludeSuper), All);
	EXPECT_EQ(PropertyNames(FTestRecord::StaticStruct(), EFieldIteratorFlags::IncludeSuper),
			  (std::vector<FString>{TEXT("Name"), TEXT("Id"), TEXT("Held")}));
}

TEST(ReflectedProperty, FoundByNameWithoutCaseAndUpTheChain)
{
	UClass* Class = UTestObject::StaticClass();
	FProperty* Score = Class->FindPropertyByName(TEXT("sCoRe"));
	ASSERT_NE(Score, nullptr);
	EXPECT_EQ(Score->GetName(), TEXT("Score"));
	EXPECT_EQ(Score->GetOwnerClass(), UTestBaseObject::StaticClass());
	EXPECT_EQ(Class->FindPropertyByName(TEXT("BFLAG")), Class->FindPropertyByName(TEXT("bFlag")));
	EXPECT_EQ(Class->FindPropertyByName(TEXT("NeverSet")), nullptr) << "members without UPROPERTY are not reflected";
	EXPECT_EQ(UTestBaseObject::StaticClass()->FindPropertyByName(TEXT("bFlag")), nullptr);
}

TEST(ReflectedProperty, KindsAndFlagsFollowTheDeclarations)
{
	struct FCase
	{
		const TCHAR* Name;
		FFieldClass* Kind;
		// Flags that must be present; others may be set as well, since the check is
		// HasAllPropertyFlags. A row with CPF_None therefore tests the kind alone.
		EPropertyFlags Flags;
	};
	// The rows show how specifiers turn into flags: EditDefaultsOnly gives Edit plus
	// DisableEditOnInstance, VisibleAnywhere gives Edit plus EditConst, and BlueprintReadOnly
	// gives both Blueprint flags. Move and Commit show the two enum forms: an enum class becomes
	// an FEnumProperty, a TEnumAsByte becomes an FByteProperty that knows its enum. Part gets its
	// instanced flags from its class, not from its own UPROPERTY.
	const FCase Cases[] = {
		{TEXT("bFlag"), FBoolProperty::StaticClass(), CPF_Edit | CPF_BlueprintVisible | CPF_NativeAccessSpecifierPublic},
		{TEXT("Byte"), FByteProperty::StaticClass(), CPF_Edit | CPF_DisableEditOnInstance},
		{TEXT("Big"), FInt64Property::StaticClass(), CPF_BlueprintVisible | CPF_BlueprintReadOnly | CPF_Net},
		{TEXT("Ratio"), FFloatProperty::StaticClass(), CPF_Net},
		{TEXT("Precise"), FDoubleProperty::StaticClass(), CPF_Edit | CPF_EditConst},
		{TEXT("Label"), FStrProperty::StaticClass(), CPF_Transient},
		{TEXT("Tag"), FNameProperty::StaticClass(), CPF_None},
		{TEXT("Caption"), FTextProperty::StaticClass(), CPF_None},
		{TEXT("Move"), FEnumProperty::StaticClass(), CPF_None},
		{TEXT("Commit"), FByteProperty::StaticClass(), CPF_None},
		{TEXT("Kind"), FClassProperty::StaticClass(), CPF_None},
		{TEXT("Watched"), FWeakObjectProperty::StaticClass(), CPF_None},
		{TEXT("Where"), FStructProperty::StaticClass(), CPF_None},
		{TEXT("bPacked"), FBoolProperty::StaticClass(), CPF_Transient},
		{TEXT("OnPinged"), FMulticastDelegateProperty::StaticClass(), CPF_BlueprintAssignable},
		{TEXT("Part"), FObjectProperty::StaticClass(), CPF_Edit | CPF_EditConst | CPF_InstancedReference | CPF_ExportObject},
		{TEXT("Score"), FIntProperty::StaticClass(), CPF_BlueprintVisible | CPF_BlueprintReadOnly | CPF_Net},
		{TEXT("Held"), FArrayProperty::StaticClass(), CPF_Transient},
		{TEXT("Cache"), FMapProperty::StaticClass(), CPF_None},
		{TEXT("Record"), FStructProperty::StaticClass(), CPF_None},
	};
	for (const FCase& Case : Cases)
	{
		FProperty* Property = UTestObject::StaticClass()->FindPropertyByName(Case.Name);
		// ASSERT leaves the whole test at the first missing name, so later rows stay untested
		// until it is found; the printed name says which row failed.
		ASSERT_NE(Property, nullptr) << TCHAR_TO_UTF8(Case.Name);
		EXPECT_EQ(Property->GetClass(), Case.Kind) << TCHAR_TO_UTF8(Case.Name);
		EXPECT_TRUE(Property->HasAllPropertyFlags(Case.Flags)) << TCHAR_TO_UTF8(Case.Name);
		EXPECT_FALSE(Property->HasAnyPropertyFlags(CPF_Parm)) << TCHAR_TO_UTF8(Case.Name);
	}
	EXPECT_TRUE(CastField<FNumericProperty>(UTestObject::StaticClass()->FindPropertyByName(TEXT("Ratio")))->IsFloatingPoint());
	EXPECT_FALSE(UTestObject::StaticClass()->FindPropertyByName(TEXT("Label"))->HasAnyPropertyFlags(CPF_Edit));
	// Precise has no Category, and asking for a missing key gives empty text instead of failing.
	EXPECT_EQ(UTestObject::StaticClass()->FindPropertyByName(TEXT("Precise"))->GetMetaData(TEXT("Category")), TEXT(""));
	EXPECT_EQ(UTestObject::StaticClass()->FindPropertyByName(TEXT("bFlag"))->GetMetaData(TEXT("Category")), TEXT("Kinds"));
}

TEST(ReflectedProperty, CppTypesAsDeclared)
{
	struct FCase
	{
		// A UStruct and not a UClass, because the later rows look up function parameters, and a
		// function owns those as a class owns its members.
		UStruct* Owner;
		const TCHAR* Name;
		const char* Type;
	};
	UClass* Object = UTestObject::StaticClass();
	UClass* Relay = UTestRelay::StaticClass();
	// The type text leaves out const and references: V is declared const FVector& but reads
	// FVector, since those parts are kept as flags on the property. Wrappers stay visible, so a
	// TObjectPtr member and a raw pointer parameter are told apart.
	const FCase Cases[] = {
		{Object, TEXT("bFlag"), "bool"},
		{Object, TEXT("Byte"), "uint8"},
		{Object, TEXT("Big"), "int64"},
		{Object, TEXT("Ratio"), "float"},
		{Object, TEXT("Precise"), "double"},
		{Object, TEXT("Label"), "FString"},
		{Object, TEXT("Tag"), "FName"},
		{Object, TEXT("Caption"), "FText"},
		{Object, TEXT("Move"), "ETestMove"},
		{Object, TEXT("Commit"), "TEnumAsByte<ETestCommit::Type>"},
		{Object, TEXT("Kind"), "TSubclassOf<UTestBaseObject>"},
		{Object, TEXT("Watched"), "TWeakObjectPtr<UObject>"},
		{Object, TEXT("Where"), "FVector"},
		{Object, TEXT("bPacked"), "bool"},
		{Object, TEXT("Part"), "TObjectPtr<UTestPart>"},
		{Object, TEXT("Held"), "TArray<TObjectPtr<UObject>>"},
		{Object, TEXT("Cache"), "TMap<FName, TObjectPtr<UObject>>"},
		{Object, TEXT("Record"), "FTestRecord"},
		{Relay->FindFunctionByName(TEXT("CallOnAll")), TEXT("Target"), "UObject*"},
		{Relay->FindFunctionByName(TEXT("CallOnAll")), TEXT("V"), "FVector"},
		{Relay->FindFunctionByName(TEXT("FindRelay")), TEXT("ReturnValue"), "UTestRelay*"},
		{Relay->FindFunctionByName(TEXT("GetParts")), TEXT("ReturnValue"), "TArray<UTestPart*>"},
		{Relay->FindFunctionByName(TEXT("OnCommittedByte")), TEXT("How"), "TEnumAsByte<ETestCommit::Type>"},
	};
	for (const FCase& Case : Cases)
	{
		// Checked before use, since a misspelt function name in the table gives a null owner.
		ASSERT_NE(Case.Owner, nullptr) << TCHAR_TO_UTF8(Case.Name);
		FProperty* Property = Case.Owner->FindPropertyByName(Case.Name);
		ASSERT_NE(Property, nullptr) << TCHAR_TO_UTF8(Case.Name);
		EXPECT_EQ(std::string(TCHAR_TO_UTF8(*Property->GetCPPType())), Case.Type) << TCHAR_TO_UTF8(Case.Name);
	}
	EXPECT_TRUE(Object->FindPropertyByName(TEXT("Part"))->HasAllPropertyFlags(CPF_TObjectPtrWrapper));
	EXPECT_FALSE(Relay->FindFunctionByName(TEXT("CallOnAll"))->FindPropertyByName(TEXT("Target"))->HasAnyPropertyFlags(CPF_UObjectWrapper))
		<< "parameters are raw pointers";
}

TEST(ReflectedProperty, TargetsOfReferenceEnumAndStructProperties)
{
	UClass* Class = UTestObject::StaticClass();
	EXPECT_EQ(CastField<FObjectProperty>(Class->FindPropertyByName(TEXT("Part")))->PropertyClass, UTestPart::StaticClass());
	// A class property refers to a class object; MetaClass is the bound taken from TSubclassOf,
	// which values must derive from.
	EXPECT_EQ(CastField<FClassProperty>(Class->FindPropertyByName(TEXT("Kind")))->MetaClass, UTestBaseObject::StaticClass());
	EXPECT_EQ(CastField<FWeakObjectProperty>(Class->FindPropertyByName(TEXT("Watched")))->PropertyClass, UObject::StaticClass());
	FEnumProperty* Move = CastField<FEnumProperty>(Class->FindPropertyByName(TEXT("Move")));
	ASSERT_NE(Move, nullptr);
	EXPECT_EQ(Move->GetEnum(), StaticEnum<ETestMove>());
	// The enum property keeps its value through an inner numeric property. ETestMove is a uint8,
	// hence a byte property.
	EXPECT_NE(CastField<FByteProperty>(Move->GetUnderlyingProperty()), nullptr);
	EXPECT_EQ(CastField<FByteProperty>(Class->FindPropertyByName(TEXT("Commit")))->Enum, StaticEnum<ETestCommit::Type>());
	EXPECT_EQ(CastField<FStructProperty>(Class->FindPropertyByName(TEXT("Where")))->Struct, TBaseStructure<FVector>::Get());
	EXPECT_EQ(TBaseStructure<FVector>::Get()->GetName(), TEXT("Vector"));
	EXPECT_EQ(CastField<FStructProperty>(Class->FindPropertyByName(TEXT("Facing")))->Struct->GetName(), TEXT("Rotator"));
	EXPECT_EQ(CastField<FStructProperty>(Class->FindPropertyByName(TEXT("Tint")))->Struct->GetName(), TEXT("LinearColor"));
	EXPECT_EQ(CastField<FStructProperty>(Class->FindPropertyByName(TEXT("Record")))->Struct, FTestRecord::StaticStruct());
	FArrayProperty* Held = CastField<FArrayProperty>(Class->FindPropertyByName(TEXT("Held")));
	// An array property describes its elements through Inner, here a reference to UObject; the map
	// below has one such property for keys and one for values.
	EXPECT_EQ(CastField<FObjectProperty>(Held->Inner)->PropertyClass, UObject::StaticClass());
	FMapProperty* Cache = CastField<FMapProperty>(Class->FindPropertyByName(TEXT("Cache")));
	EXPECT_NE(CastField<FNameProperty>(Cache->GetKeyProperty()), nullptr);
	EXPECT_NE(CastField<FObjectProperty>(Cache->GetValueProperty()), nullptr);
	EXPECT_EQ(CastField<FIntProperty>(Class->FindPropertyByName(TEXT("Move"))), nullptr);
}

TEST(ReflectedProperty, ValuesReadAndWrittenThroughProperties)
{
	UTestObject* Object = NewObject<UTestObject>();
	UClass* Class = Object->GetClass();

	CastField<FIntProperty>(Class->FindPropertyByName(TEXT("Score")))->SetPropertyValue_InContainer(Object, 42);
	EXPECT_EQ(Object->Score, 42);
	FNumericProperty* Byte = CastField<FNumericProperty>(Class->FindPropertyByName(TEXT("Byte")));
	// The property knows its offset but not the object, so the address of the value inside this
	// object is worked out first. 300 does not fit a byte: wrapping would give 300 - 256 = 44,
	// while 255 is expected.
	Byte->SetFloatingPointPropertyValue(Byte->ContainerPtrToValuePtr<void>(Object), 300.0);
	EXPECT_EQ(Object->Byte, 255) << "conversions saturate";
	// NaN has no nearest integer, and converting it in plain C++ is undefined, so a fixed result
	// of 0 is expected.
	Byte->SetFloatingPointPropertyValue(Byte->ContainerPtrToValuePtr<void>(Object), std::nan(""));
	EXPECT_EQ(Object->Byte, 0);
	// Wrapping would turn -5 into 256 - 5 = 251; the lower bound 0 is expected.
	Byte->SetIntPropertyValue(Byte->ContainerPtrToValuePtr<void>(Object), static_cast<int64>(-5));
	EXPECT_EQ(Object->Byte, 0);
	FNumericProperty* Ratio = CastField<FNumericProperty>(Class->FindPropertyByName(TEXT("Ratio")));
	Ratio->SetFloatingPointPropertyValue(Ratio->ContainerPtrToValuePtr<void>(Object), 2.5);
	EXPECT_FLOAT_EQ(Object->Ratio, 2.5f);
	// Reading a float as an integer drops the fraction: 2.5 gives 2.
	EXPECT_EQ(Ratio->GetSignedIntPropertyValue(Ratio->ContainerPtrToValuePtr<void>(Object)), 2);

	// Bits of one bit-field byte are independent.
	FBoolProperty* Packed = CastField<FBoolProperty>(Class->FindPropertyByName(TEXT("bPacked")));
	FBoolProperty* PackedToo = CastField<FBoolProperty>(Class->FindPropertyByName(TEXT("bPackedToo")));
	// A bit-field is not a whole bool, so the property has to read and write through a mask.
	EXPECT_FALSE(Packed->IsNativeBool());
	PackedToo->SetPropertyValue_InContainer(Object, true);
	EXPECT_TRUE(Object->bPackedToo);
	EXPECT_FALSE(Object->bPacked);
	EXPECT_FALSE(Packed->GetPropertyValue_InContainer(Object));
	// The second pair of writes swaps the two bits, so both setting and clearing are seen to spare
	// the neighbour.
	Packed->SetPropertyValue_InContainer(Object, true);
	PackedToo->SetPropertyValue_InContainer(Object, false);
	EXPECT_TRUE(Object->bPacked);
	EXPECT_FALSE(Object->bPackedToo);

	CastField<FStrProperty>(Class->FindPropertyByName(TEXT("Label")))->SetPropertyValue_InContainer(Object, TEXT("renamed"));
	EXPECT_EQ(Object->Label, TEXT("renamed"));

	FArrayProperty* Held = CastField<FArrayProperty>(Class->FindPropertyByName(TEXT("Held")));
	// The helper takes the array's property and the address of the array inside the object, and so
	// works without knowing the element type at compile time.
	FScriptArrayHelper Array(Held, Held->ContainerPtrToValuePtr<void>(Object));
	const int32 Index = Array.AddValue();
	// The new element holds a null reference until it is written. The write goes through Inner at
	// the element's own address, which is fetched after adding because adding can move the
	// storage.
	CastField<FObjectProperty>(Held->Inner)->SetObjectPropertyValue(Array.GetRawPtr(Index), Object);
	ASSERT_EQ(Object->Held.Num(), 1);
	EXPECT_EQ(Object->Held[0], Object);

	FMapProperty* Cache = CastField<FMapProperty>(Class->FindPropertyByName(TEXT("Cache")));
	FScriptMapHelper Map(Cache, Cache->ContainerPtrToValuePtr<void>(Object));
	const FName Key(TEXT("self"));
	UObject* Value = Object;
	// AddPair works on untyped memory: it takes the addresses of a key and a value, so both have
	// to be variables.
	Map.AddPair(&Key, &Value);
	// Added as "self" and found as "SELF", since FName keys ignore case. ASSERT guards the
	// dereference below.
	ASSERT_NE(Object->Cache.Find(TEXT("SELF")), nullptr);
	EXPECT_EQ(*Object->Cache.Find(TEXT("self")), Object);
}

TEST(ReflectedStruct, CopiesUseTheNativeCopyAndKeepUnreflectedMembers)
{
	UScriptStruct* Struct = FTestRecord::StaticStruct();
	EXPECT_EQ(Struct->GetName(), TEXT("TestRecord"));
	// Code that has just the UScriptStruct allocates records by this size, so it has to cover the
	// unreflected ReceivedAt too.
	EXPECT_EQ(Struct->GetStructureSize(), static_cast<int32>(sizeof(FTestRecord)));
	EXPECT_EQ(Struct->GetMetaData(TEXT("BlueprintType")), TEXT("true"));
	FTestRecord Source;
	Source.Name = TEXT("Ada");
	Source.Id = 7;
	// Set because a copy made property by property would miss it: the 12.5 arrives only if the
	// structure's own C++ copy is used.
	Source.ReceivedAt = 12.5;
	FTestRecord Copy;
	Struct->CopyScriptStruct(&Copy, &Source);
	EXPECT_EQ(Copy.Name, TEXT("Ada"));
	EXPECT_EQ(Copy.Id, 7);
	EXPECT_DOUBLE_EQ(Copy.ReceivedAt, 12.5);

	UTestObject* Object = NewObject<UTestObject>();
	FProperty* Record = Object->GetClass()->FindPropertyByName(TEXT("Record"));
	Record->CopyCompleteValue(Record->ContainerPtrToValuePtr<void>(Object), &Source);
	EXPECT_DOUBLE_EQ(Object->Record.ReceivedAt, 12.5);
	EXPECT_TRUE(Record->Identical(Record->ContainerPtrToValuePtr<void>(Object), &Source)) << "compared field by field: no operator==";
	Copy.Id = 8;
	// Copy has Id 8 against 7 in Source. The property is given bare record addresses here, as it
	// needs the value's address and no object around it.
	EXPECT_FALSE(Record->Identical(&Copy, &Source));
}

TEST(ReflectedEnum, NamesValuesAndDisplayNames)
{
	UEnum* Enum = StaticEnum<ETestMove>();
	ASSERT_NE(Enum, nullptr);
	EXPECT_EQ(Enum->GetName(), TEXT("ETestMove"));
	EXPECT_EQ(Enum->GetCppForm(), UEnum::ECppForm::EnumClass);
	// The indexes run from 0 (Normal) to 3 (Dive), and the generated entry takes index 4, where it
	// is looked up further down.
	EXPECT_EQ(Enum->NumEnums(), 5) << "four values and the generated _MAX";
	EXPECT_EQ(Enum->GetNameByValue(1), FName(TEXT("ETestMove::Slide")));
	EXPECT_EQ(Enum->GetNameByValue(1).ToString(), TEXT("ETestMove::Slide"));
	EXPECT_EQ(Enum->GetNameStringByValue(static_cast<int64>(ETestMove::Slide)), TEXT("Slide"));
	EXPECT_EQ(UEnum::GetValueAsString(ETestMove::Slide), TEXT("ETestMove::Slide"));
	// A value is found by its full name or by its short one; an unknown name gives INDEX_NONE,
	// which is -1 and so differs from the values here.
	EXPECT_EQ(Enum->GetValueByName(TEXT("ETestMove::Roll")), 2);
	EXPECT_EQ(Enum->GetValueByName(TEXT("Dive")), 3);
	EXPECT_EQ(Enum->GetValueByName(TEXT("Sprint")), INDEX_NONE);
	EXPECT_EQ(Enum->GetNameStringByValue(9), TEXT(""));
	// Slide has no DisplayName, so its own name serves; Dive, value 3, gives the declared
	// "Diving".
	EXPECT_EQ(Enum->GetDisplayNameTextByValue(1).ToString(), TEXT("Slide"));
	EXPECT_EQ(Enum->GetDisplayNameTextByValue(3).ToString(), TEXT("Diving"));
	EXPECT_EQ(Enum->GetNameByIndex(4).ToString(), TEXT("ETestMove::ETestMove_MAX"));
	// The generated entry can be listed, but the value one past Dive does not count as valid.
	EXPECT_FALSE(Enum->IsValidEnumValue(4));
	EXPECT_TRUE(Enum->IsValidEnumValue(0));

	UEnum* Commit = StaticEnum<ETestCommit::Type>();
	EXPECT_EQ(Commit->GetCppForm(), UEnum::ECppForm::Namespaced);
	EXPECT_EQ(Commit->GetNameByValue(ETestCommit::OnEnter).ToString(), TEXT("ETestCommit::OnEnter"));
}

TEST(ReflectedFunction, DeclarationOrderLookupAndFlags)
{
	UClass* Class = UTestObject::StaticClass();
	std::vector<FString> Names;
	for (TFieldIterator<UFunction> It(Class, EFieldIteratorFlags::ExcludeSuper); It; ++It)
	{
		Names.push_back(It->GetName());
	}
	EXPECT_EQ(Names, (std::vector<FString>{TEXT("Combine"), TEXT("GetRatio"), TEXT("IsEven"), TEXT("CollectNames"), TEXT("ServerSetLabel"),
										   TEXT("ClientMark"), TEXT("MulticastHit"), TEXT("OnCommitted"), TEXT("OnFive"), TEXT("OnPing")}));
	// Ten entries for the ten names above; a new UFUNCTION in UTestObject changes both.
	EXPECT_EQ(Class->NativeFunctionLookupTable.Num(), 10);
	EXPECT_EQ(Class->FindFunctionByName(TEXT("combine")), Class->FindFunctionByName(TEXT("Combine")));
	EXPECT_NE(Class->FindFunctionByName(TEXT("BaseCall")), nullptr) << "inherited functions are found";
	EXPECT_EQ(Class->FindFunctionByName(TEXT("BaseCall"), EIncludeSuperFlag::ExcludeSuper), nullptr);
	EXPECT_EQ(NewObject<UTestObject>()->FindFunction(TEXT("Missing")), nullptr);

	struct FCase
	{
		const TCHAR* Name;
		EFunctionFlags Has;
		// Flags of which none may be set, which catches a function that has gained a kind it was
		// not declared with.
		EFunctionFlags HasNot;
	};
	// Combine counts as having out parameters because of int32& OutTotal, CollectNames because of
	// its two array references. The remote functions carry one direction each, so their rows
	// forbid the other two. IsEven and GetRatio mirror each other: one is static and not const,
	// the other const and not static.
	const FCase Cases[] = {
		{TEXT("Combine"), FUNC_Native | FUNC_Public | FUNC_BlueprintCallable | FUNC_HasOutParms | FUNC_HasDefaults, FUNC_BlueprintPure | FUNC_Net},
		{TEXT("GetRatio"), FUNC_BlueprintCallable | FUNC_BlueprintPure | FUNC_Const, FUNC_Static},
		{TEXT("IsEven"), FUNC_BlueprintPure | FUNC_Static, FUNC_Const},
		{TEXT("CollectNames"), FUNC_BlueprintCallable | FUNC_Static | FUNC_HasOutParms, FUNC_BlueprintPure},
		{TEXT("ServerSetLabel"), FUNC_Net | FUNC_NetServer | FUNC_NetReliable | FUNC_Event, FUNC_NetClient | FUNC_NetMulticast},
		{TEXT("ClientMark"), FUNC_Net | FUNC_NetClient | FUNC_NetReliable, FUNC_NetServer | FUNC_NetMulticast},
		{TEXT("MulticastHit"), FUNC_Net | FUNC_NetMulticast | FUNC_NetReliable | FUNC_HasDefaults, FUNC_NetServer | FUNC_NetClient},
		{TEXT("OnCommitted"), FUNC_Native | FUNC_Public, FUNC_Net | FUNC_BlueprintCallable},
	};
	for (const FCase& Case : Cases)
	{
		UFunction* Function = Class->FindFunctionByName(Case.Name);
		ASSERT_NE(Function, nullptr) << TCHAR_TO_UTF8(Case.Name);
		EXPECT_TRUE(Function->HasAllFunctionFlags(Case.Has)) << TCHAR_TO_UTF8(Case.Name);
		EXPECT_FALSE(Function->HasAnyFunctionFlags(Case.HasNot)) << TCHAR_TO_UTF8(Case.Name);
		EXPECT_NE(Function->Func, nullptr) << TCHAR_TO_UTF8(Case.Name);
	}
}

TEST(ReflectedFunction, ParameterRecordDescription)
{
	UFunction* Combine = UTestObject::StaticClass()->FindFunctionByName(TEXT("Combine"));
	const std::vector<FString> Expected = {TEXT("Count"), TEXT("Scale"), TEXT("Text"), TEXT("Offset"), TEXT("OutTotal"), TEXT("Source"),
										   TEXT("ReturnValue")};
	EXPECT_EQ(PropertyNames(Combine, EFieldIteratorFlags::ExcludeSuper), Expected);
	// Six parameters and the return value, which is counted and listed as the last one.
	EXPECT_EQ(Combine->NumParms, 7);
	// The record holds pointers, a string and doubles, whose alignment of 8 wins over the 4 of
	// int32 and float.
	EXPECT_EQ(Combine->GetMinAlignment(), 8);
	FProperty* Return = Combine->GetReturnProperty();
	ASSERT_NE(Return, nullptr);
	// The return value lives in the same block as the parameters, so its offset and size must fit
	// inside ParmsSize.
	EXPECT_EQ(Combine->ReturnValueOffset, Return->GetOffset_ForInternal());
	EXPECT_GE(Combine->ParmsSize, Return->GetOffset_ForInternal() + Return->GetSize());
	EXPECT_TRUE(Combine->FindPropertyByName(TEXT("Text"))->HasAllPropertyFlags(CPF_Parm | CPF_ConstParm | CPF_ReferenceParm));
	// A const reference is input only. OutTotal, a plain reference, can be written by the callee
	// and so is an out parameter as well.
	EXPECT_FALSE(Combine->FindPropertyByName(TEXT("Text"))->HasAnyPropertyFlags(CPF_OutParm));
	EXPECT_TRUE(Combine->FindPropertyByName(TEXT("OutTotal"))->HasAllPropertyFlags(CPF_Parm | CPF_OutParm | CPF_ReferenceParm));
	EXPECT_TRUE(Return->HasAllPropertyFlags(CPF_Parm | CPF_OutParm | CPF_ReturnParm));
	// Default arguments are kept as the text written in the header, under a key ending in the
	// parameter's name.
	EXPECT_EQ(Combine->GetMetaData(TEXT("CPP_Default_Source")), TEXT("nullptr"));
	EXPECT_EQ(Combine->GetMetaData(TEXT("Category")), TEXT("Calls"));
	EXPECT_TRUE(UTestObject::StaticClass()->FindFunctionByName(TEXT("CollectNames"))->FindPropertyByName(TEXT("WorldContextObject"))->HasAnyPropertyFlags(CPF_ConstParm));

	UFunction* Ping = UTestObject::StaticClass()->FindFunctionByName(TEXT("OnPing"));
	EXPECT_EQ(Ping->NumParms, 0);
	EXPECT_EQ(Ping->ParmsSize, 0);
	// 0xFFFF marks a function that returns nothing; 0 would be a real offset.
	EXPECT_EQ(Ping->ReturnValueOffset, 0xFFFF);
}

TEST(ProcessEvent, ThunkUnpacksMixedParametersAndReturns)
{
	UTestObject* Object = NewObject<UTestObject>();
	UObject* Other = NewObject<UTestPart>();
	UFunction* Combine = Object->FindFunction(TEXT("Combine"));
	// Parms is one record for inputs, out parameters and the result, so everything is read back
	// from it after the call.
	FReflectedParms Parms(Combine);
	Parms.Get<int32>(TEXT("Count")) = 4;
	Parms.Get<float>(TEXT("Scale")) = 2.5f;
	Parms.Get<FString>(TEXT("Text")) = TEXT("abc");
	Parms.Get<FVector>(TEXT("Offset")) = FVector(1.0, 2.0, 3.0);
	Parms.Get<UObject*>(TEXT("Source")) = Other;
	Object->ProcessEvent(Combine, Parms.Raw());
	EXPECT_EQ(Parms.Get<int32>(TEXT("ReturnValue")), 10);
	EXPECT_EQ(Parms.Get<int32>(TEXT("OutTotal")), 43) << "the out parameter is written back into the record";
	EXPECT_EQ(Object->LastVictim, Other);
	// Z is the last component, so 3.0 here shows that the vector arrived at full length; the
	// Source check above covers a parameter that lies after it.
	EXPECT_EQ(Object->LastAt.Z, 3.0);

	UFunction* GetRatio = Object->FindFunction(TEXT("GetRatio"));
	Object->Ratio = 0.75f;
	FReflectedParms RatioParms(GetRatio);
	Object->ProcessEvent(GetRatio, RatioParms.Raw());
	EXPECT_FLOAT_EQ(RatioParms.Get<float>(TEXT("ReturnValue")), 0.75f);

	UFunction* Base = Object->FindFunction(TEXT("BaseCall"));
	// BaseCall takes and returns nothing, so there is no record to pass. A null function, at the
	// end, must be ignored; that check is passed by not crashing.
	Object->ProcessEvent(Base, nullptr);
	EXPECT_EQ(Object->BaseCalls, 1);
	Object->ProcessEvent(nullptr, nullptr);
}

TEST(ProcessEvent, StaticFunctionsRunOnTheDefaultObject)
{
	// ProcessEvent needs an object even for a static function, and the class's default object is
	// there without creating one.
	UObject* Default = UTestObject::StaticClass()->GetDefaultObject();
	UFunction* IsEven = Default->FindFunction(TEXT("IsEven"));
	FReflectedParms Parms(IsEven);
	Parms.Get<int32>(TEXT("Value")) = 4;
	Default->ProcessEvent(IsEven, Parms.Raw());
	EXPECT_TRUE(Parms.Get<bool>(TEXT("ReturnValue")));
	Parms.Get<int32>(TEXT("Value")) = 7;
	Default->ProcessEvent(IsEven, Parms.Raw());
	EXPECT_FALSE(Parms.Get<bool>(TEXT("ReturnValue")));

	// CollectNames reports the object's name, so it is fixed here. Another live object called
	// Context in the transient package would give this one a different name and fail the check
	// below.
	UTestObject* Context = NewObject<UTestObject>(GetTransientPackage(), UTestObject::StaticClass(), TEXT("Context"));
	UFunction* Collect = Default->FindFunction(TEXT("CollectNames"));
	FReflectedParms CollectParms(Collect);
	CollectParms.Get<const UObject*>(TEXT("WorldContextObject")) = Context;
	Default->ProcessEvent(Collect, CollectParms.Raw());
	ASSERT_EQ(CollectParms.Get<TArray<FString>>(TEXT("Labels")).Num(), 1);
	EXPECT_EQ(CollectParms.Get<TArray<FString>>(TEXT("Labels"))[0], TEXT("Context"));
	EXPECT_EQ(CollectParms.Get<TArray<UObject*>>(TEXT("Objects"))[0], Context);
}

TEST(RemoteCall, StandaloneRunsTheImplementationLocally)
{
	// A plain UTestObject does not override where calls go, and nothing here is connected, so all
	// three kinds of remote call run their _Implementation at once.
	UTestObject* Object = NewObject<UTestObject>();
	UObject* Victim = NewObject<UTestPart>();
	Object->ServerSetLabel(TEXT("Guard"));
	EXPECT_EQ(Object->Label, TEXT("Guard"));
	Object->ClientMark(true);
	EXPECT_EQ(Object->ClientMarks, 1);
	EXPECT_TRUE(Object->bLastKill);
	Object->MulticastHit(Victim, FVector(5.0, 0.0, 0.0));
	EXPECT_EQ(Object->LastVictim, Victim);
	EXPECT_EQ(Object->LastAt.X, 5.0);
	Object->MulticastHit(nullptr);
	EXPECT_EQ(Object->LastVictim, nullptr);
	EXPECT_EQ(Object->LastAt.X, 0.0) << "the declared default";
}

TEST(RemoteCall, CallspaceDecidesBetweenSendingAndRunning)
{
	// Callspace starts as Remote, so the first call is sent and not run: Label keeps "made" from
	// the constructor.
	UTestRemoteObject* Object = NewObject<UTestRemoteObject>();
	Object->ServerSetLabel(TEXT("Sent"));
	EXPECT_EQ(Object->LastRemote, Object->FindFunction(TEXT("ServerSetLabel")));
	EXPECT_EQ(Object->LastRemoteLabel, TEXT("Sent"));
	EXPECT_EQ(Object->Label, TEXT("made")) << "a remote call does not run here";

	// The two flags are separate bits: with both set, the call is sent and also run here.
	Object->Callspace = FunctionCallspace::Remote | FunctionCallspace::Local;
	Object->ServerSetLabel(TEXT("Both"));
	EXPECT_EQ(Object->LastRemoteLabel, TEXT("Both"));
	EXPECT_EQ(Object->Label, TEXT("Both"));

	Object->Callspace = FunctionCallspace::Absorbed;
	// Cleared because the earlier calls left it set; null afterwards shows that nothing was sent,
	// and the count of 0 that nothing ran.
	Object->LastRemote = nullptr;
	Object->ClientMark(true);
	EXPECT_EQ(Object->LastRemote, nullptr);
	EXPECT_EQ(Object->ClientMarks, 0);
}

TEST(RegistrationOrder, RecordsAreBuiltInThePackagesDeclaredOrder)
{
	ProcessNewlyLoadedUObjects();
	UPackage* Package = FindPackage(nullptr, TEXT("/Script/CoreUObjectTests"));
	ASSERT_NE(Package, nullptr);
	EXPECT_TRUE(Package->HasAnyPackageFlags(PKG_CompiledIn));
	EXPECT_NE(UTestObject::StaticClass()->ClassDefaultObject, nullptr) << "made for every native class";
	const TArray<FString> Records = UECodeGen_Private::GetBuiltRecords(TEXT("/Script/CoreUObjectTests"));
	// Three records are named by FRegisterCompiledInPackage and one belongs to
	// TestReflectedTypes.h, which it does not name. Another header with reflected types in this
	// package raises the count.
	ASSERT_EQ(Records.Num(), 4);
	EXPECT_EQ(Records[0], TEXT("TestGamma"));
	EXPECT_EQ(Records[1], TEXT("TestBeta"));
	EXPECT_EQ(Records[2], TEXT("TestAlpha"));
	// TestReflectedTypes.h declares enums and structures above UTestPart, yet the class gives the
	// name. TestGamma is named by its structure because its header has no class.
	EXPECT_EQ(Records[3], TEXT("TestPart")) << "a record the package does not name comes last, named by its first class";
	TArray<UObject*> Objects;
	GetObjectsWithOuter(Package, Objects, false);
	std::vector<FString> Types;
	for (UObject* Object : Objects)
	{
		if (Object->IsA(UField::StaticClass()))
		{
			Types.push_back(Object->GetName());
		}
	}
	// TestOrderGamma.h adds two names, TestOrderBeta.h two and TestOrderAlpha.h one; UTestPart
	// then opens the fourth record. The rest of that record is not compared, so types may be added
	// after it.
	const std::vector<FString> Leading = {TEXT("TestGamma"), TEXT("ETestGammaKind"), TEXT("TestBeta"), TEXT("TestBetaSecond"), TEXT("TestAlpha"),
										  TEXT("TestPart")};
	// Needed before the next line, where begin() + 6 would run past the end of a shorter list.
	ASSERT_GE(Types.size(), Leading.size());
	EXPECT_EQ(std::vector<FString>(Types.begin(), Types.begin() + Leading.size()), Leading)
		<< "declared records first, each with its types in declaration order, then the others";
}

TEST(ReflectedAccess, MembersKeepTheAccessTheyAreDeclaredWith)
{
	UClass* Relay = UTestRelay::StaticClass();
	struct FPropertyCase
	{
		UClass* Class;
		const TCHAR* Name;
		EPropertyFlags Access;
	};
	const FPropertyCase Properties[] = {
		{Relay, TEXT("Owned"), CPF_NativeAccessSpecifierPrivate},
		{Relay, TEXT("Parts"), CPF_NativeAccessSpecifierPublic},
		{Relay, TEXT("Guarded"), CPF_NativeAccessSpecifierProtected},
		{Relay, TEXT("bQuiet"), CPF_NativeAccessSpecifierPrivate},
		{UTestLegacy::StaticClass(), TEXT("Level"), CPF_NativeAccessSpecifierPublic},
	};
	// The mask leaves just the access bits, and comparing with equality also fails when two of
	// them are set at once.
	const EPropertyFlags AnyAccess = CPF_NativeAccessSpecifierPublic | CPF_NativeAccessSpecifierProtected | CPF_NativeAccessSpecifierPrivate;
	for (const FPropertyCase& Case : Properties)
	{
		FProperty* Property = Case.Class->FindPropertyByName(Case.Name);
		ASSERT_NE(Property, nullptr) << TCHAR_TO_UTF8(Case.Name);
		EXPECT_EQ(Property->GetPropertyFlags() & AnyAccess, Case.Access) << TCHAR_TO_UTF8(Case.Name);
	}
	struct FFunctionCase
	{
		const TCHAR* Name;
		EFunctionFlags Access;
	};
	const FFunctionCase Functions[] = {
		{TEXT("CallOnAll"), FUNC_Public}, {TEXT("ClientCall"), FUNC_Protected}, {TEXT("ServerCall"), FUNC_Protected}, {TEXT("OnGone"), FUNC_Private}};
	for (const FFunctionCase& Case : Functions)
	{
		UFunction* Function = Relay->FindFunctionByName(Case.Name);
		ASSERT_NE(Function, nullptr) << TCHAR_TO_UTF8(Case.Name);
		EXPECT_EQ(Function->FunctionFlags & (FUNC_Public | FUNC_Protected | FUNC_Private), Case.Access) << TCHAR_TO_UTF8(Case.Name);
	}

	// A private function bound by name runs like any other.
	UTestRelay* Object = NewObject<UTestRelay>();
	// Gone is left unset, since OnGone ignores it and just raises Privates. C++ access is checked
	// when code is compiled and does not hinder a call through the UFunction.
	FReflectedParms Parms(Relay->FindFunctionByName(TEXT("OnGone")));
	Object->ProcessEvent(Relay->FindFunctionByName(TEXT("OnGone")), Parms.Raw());
	EXPECT_EQ(Object->Privates, 1);
}

TEST(ReflectedProperty, ArraysOfComponentReferencesAreInstanced)
{
	UClass* Relay = UTestRelay::StaticClass();
	FArrayProperty* Parts = CastField<FArrayProperty>(Relay->FindPropertyByName(TEXT("Parts")));
	ASSERT_NE(Parts, nullptr);
	// The array says that it contains instanced references, and its element property says that it
	// is one. Both come from UTestPart being DefaultToInstanced; the UPROPERTY of Parts asks only
	// for Transient.
	EXPECT_TRUE(Parts->HasAllPropertyFlags(CPF_Transient | CPF_ContainsInstancedReference));
	EXPECT_TRUE(Parts->Inner->HasAllPropertyFlags(CPF_InstancedReference | CPF_ExportObject));
	EXPECT_TRUE(Relay->FindPropertyByName(TEXT("Owned"))->HasAllPropertyFlags(CPF_InstancedReference));
	EXPECT_FALSE(UTestObject::StaticClass()->FindPropertyByName(TEXT("Held"))->HasAnyPropertyFlags(CPF_ContainsInstancedReference))
		<< "references to classes that are not instanced by default are plain references";
	EXPECT_TRUE(Relay->HasAnyClassFlags(CLASS_HasInstancedReference));

	// Private bit-fields of one byte stay independent.
	UTestRelay* Object = NewObject<UTestRelay>();
	FBoolProperty* Quiet = CastField<FBoolProperty>(Relay->FindPropertyByName(TEXT("bQuiet")));
	FBoolProperty* Loud = CastField<FBoolProperty>(Relay->FindPropertyByName(TEXT("bLoud")));
	Loud->SetPropertyValue_InContainer(Object, true);
	EXPECT_TRUE(Loud->GetPropertyValue_InContainer(Object));
	EXPECT_FALSE(Quiet->GetPropertyValue_InContainer(Object));
}

TEST(ReflectedFunction, PayloadDefaultsAndResultsOfEveryKind)
{
	UClass* Relay = UTestRelay::StaticClass();
	UFunction* CallOnAll = Relay->FindFunctionByName(TEXT("CallOnAll"));
	ASSERT_NE(CallOnAll, nullptr);
	EXPECT_TRUE(CallOnAll->HasAllFunctionFlags(FUNC_BlueprintCallable | FUNC_HasDefaults));
	EXPECT_EQ(CallOnAll->GetMetaData(TEXT("AdvancedDisplay")), TEXT("F,V,O,B"));
	// The text is kept as written, so 0.0f keeps its suffix and is not turned into a number.
	EXPECT_EQ(CallOnAll->GetMetaData(TEXT("CPP_Default_F")), TEXT("0.0f"));
	EXPECT_EQ(CallOnAll->GetMetaData(TEXT("CPP_Default_V")), TEXT("FVector::ZeroVector"));
	EXPECT_EQ(CallOnAll->GetMetaData(TEXT("CPP_Default_O")), TEXT("nullptr"));
	EXPECT_EQ(CallOnAll->GetMetaData(TEXT("CPP_Default_B")), TEXT("false"));
	EXPECT_NE(CastField<FNameProperty>(CallOnAll->FindPropertyByName(TEXT("Function"))), nullptr);
	EXPECT_TRUE(CallOnAll->FindPropertyByName(TEXT("V"))->HasAllPropertyFlags(CPF_Parm | CPF_ConstParm | CPF_ReferenceParm));
	// The four names in AdvancedDisplay are marked; Target and Function are not in it and must
	// stay unmarked.
	const std::pair<const TCHAR*, bool> Advanced[] = {{TEXT("Target"), false}, {TEXT("Function"), false}, {TEXT("F"), true},
													   {TEXT("V"), true},		   {TEXT("O"), true},		   {TEXT("B"), true}};
	for (const auto& [Name, bAdvanced] : Advanced)
	{
		EXPECT_EQ(CallOnAll->FindPropertyByName(Name)->HasAnyPropertyFlags(CPF_AdvancedDisplay), bAdvanced) << TCHAR_TO_UTF8(Name);
	}
	UFunction* ClientCall = Relay->FindFunctionByName(TEXT("ClientCall"));
	EXPECT_TRUE(ClientCall->HasAllFunctionFlags(FUNC_Net | FUNC_NetClient | FUNC_NetReliable | FUNC_HasDefaults));
	EXPECT_FALSE(ClientCall->FindPropertyByName(TEXT("V"))->HasAnyPropertyFlags(CPF_ReferenceParm)) << "the remote call takes the vector by value";

	UTestRelay* Object = NewObject<UTestRelay>();
	UTestPart* Part = NewObject<UTestPart>();
	Object->Parts.Add(Part);
	FReflectedParms Call(CallOnAll);
	Call.Get<UObject*>(TEXT("Target")) = Part;
	Call.Get<FName>(TEXT("Function")) = FName(TEXT("Ping"));
	Call.Get<FVector>(TEXT("V")) = FVector(4.0, 5.0, 6.0);
	Call.Get<bool>(TEXT("B")) = true;
	Object->ProcessEvent(CallOnAll, Call.Raw());
	EXPECT_EQ(Object->LastTarget, Part);
	// Matches although it was set as "Ping", since FName comparison ignores case.
	EXPECT_EQ(Object->LastFunction, FName(TEXT("ping")));
	EXPECT_EQ(Object->LastV.Y, 5.0);
	EXPECT_TRUE(Object->bLastB);

	UFunction* GetParts = Relay->FindFunctionByName(TEXT("GetParts"));
	EXPECT_TRUE(GetParts->HasAllFunctionFlags(FUNC_BlueprintPure | FUNC_Const));
	FArrayProperty* PartsResult = CastField<FArrayProperty>(GetParts->GetReturnProperty());
	ASSERT_NE(PartsResult, nullptr);
	EXPECT_EQ(CastField<FObjectProperty>(PartsResult->Inner)->PropertyClass, UTestPart::StaticClass());
	FReflectedParms PartsParms(GetParts);
	Object->ProcessEvent(GetParts, PartsParms.Raw());
	ASSERT_EQ(PartsParms.Get<TArray<UTestPart*>>(TEXT("ReturnValue")).Num(), 1);
	EXPECT_EQ(PartsParms.Get<TArray<UTestPart*>>(TEXT("ReturnValue"))[0], Part);

	UFunction* FindRelay = Relay->FindFunctionByName(TEXT("FindRelay"));
	EXPECT_TRUE(FindRelay->HasAllFunctionFlags(FUNC_Static | FUNC_BlueprintPure));
	EXPECT_EQ(CastField<FObjectProperty>(FindRelay->GetReturnProperty())->PropertyClass, Relay);
	// One holder is a relay and one is not: the first comes back as itself, the second as null,
	// because FindRelay casts.
	for (UObject* Holder : {static_cast<UObject*>(Object), static_cast<UObject*>(Part)})
	{
		FReflectedParms Find(FindRelay);
		Find.Get<UObject*>(TEXT("Holder")) = Holder;
		Relay->GetDefaultObject()->ProcessEvent(FindRelay, Find.Raw());
		EXPECT_EQ(Find.Get<UTestRelay*>(TEXT("ReturnValue")), Holder == Object ? Object : nullptr);
	}

	UFunction* Hello = Relay->FindFunctionByName(TEXT("Hello"));
	EXPECT_NE(CastField<FStrProperty>(Hello->GetReturnProperty()), nullptr);
	FReflectedParms HelloParms(Hello);
	Object->ProcessEvent(Hello, HelloParms.Raw());
	EXPECT_EQ(HelloParms.Get<FString>(TEXT("ReturnValue")), TEXT("hello"));

	UFunction* CallByPage = Relay->FindFunctionByName(TEXT("Call"));
	FReflectedParms Page(CallByPage);
	Page.Get<FString>(TEXT("Json")) = TEXT("Opened");
	Object->ProcessEvent(CallByPage, Page.Raw());
	// Call turns its text into LastFunction, replacing the "Ping" left by CallOnAll above.
	EXPECT_EQ(Object->LastFunction, FName(TEXT("Opened")));

	UFunction* Committed = Relay->FindFunctionByName(TEXT("OnCommittedByte"));
	EXPECT_EQ(CastField<FByteProperty>(Committed->FindPropertyByName(TEXT("How")))->Enum, StaticEnum<ETestCommit::Type>());
	FReflectedParms Commit(Committed);
	// TEnumAsByte takes one byte in the record, so the value is written as a uint8: OnCleared is
	// 2. Writing an int here would run over the parameter's end.
	Commit.Get<uint8>(TEXT("How")) = ETestCommit::OnCleared;
	Object->ProcessEvent(Committed, Commit.Raw());
	EXPECT_EQ(Object->LastHow, static_cast<int32>(ETestCommit::OnCleared));
}

TEST(RemoteCall, NonPublicRemoteCallsCarryTheWholePayload)
{
	UTestRelay* Object = NewObject<UTestRelay>();
	UTestPart* Part = NewObject<UTestPart>();
	// SendToOwner passes Target, Function and F alone, so V, O and B must arrive as their declared
	// defaults.
	Object->SendToOwner(Part, TEXT("Reload"), 2.5f);
	EXPECT_EQ(Object->LastTarget, Part);
	EXPECT_EQ(Object->LastFunction, FName(TEXT("Reload")));
	EXPECT_FLOAT_EQ(Object->LastF, 2.5f);
	EXPECT_EQ(Object->LastV, FVector::ZeroVector) << "the declared default";
	EXPECT_FALSE(Object->bLastB);
	// Null must replace the Part left by the first call, and B turns from false to true, so each
	// value read below belongs to this call.
	Object->SendToServer(nullptr, TEXT("Fire"), true);
	EXPECT_EQ(Object->LastTarget, nullptr);
	EXPECT_EQ(Object->LastFunction, FName(TEXT("Fire")));
	EXPECT_EQ(Object->LastV, FVector(1.0, 2.0, 3.0));
	EXPECT_TRUE(Object->bLastB);
}
