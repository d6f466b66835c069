/*
 * Describes typed values inside a container and handles them through raw addresses: reporting
 * references to the garbage collector, comparing values and spelling C++ type names.
 * AddReferencedObjects reports what the property itself refers to, such as its class or
 * enumeration, while AddReferencedObjectsInValue reports the objects held in one value. Struct,
 * array and map properties pass the work on to their member properties, and reach the array or map
 * itself through a table of operations.
 */
#include "UObject/UnrealType.h"

#include "UObject/UObjectGlobals.h"

IMPLEMENT_FIELD(FProperty)
IMPLEMENT_FIELD(FNumericProperty)
IMPLEMENT_FIELD(FByteProperty)
IMPLEMENT_FIELD(FIntProperty)
IMPLEMENT_FIELD(FInt64Property)
IMPLEMENT_FIELD(FFloatProperty)
IMPLEMENT_FIELD(FDoubleProperty)
IMPLEMENT_FIELD(FBoolProperty)
IMPLEMENT_FIELD(FEnumProperty)
IMPLEMENT_FIELD(FStrProperty)
IMPLEMENT_FIELD(FNameProperty)
IMPLEMENT_FIELD(FTextProperty)
IMPLEMENT_FIELD(FObjectPropertyBase)
IMPLEMENT_FIELD(FObjectProperty)
IMPLEMENT_FIELD(FClassProperty)
IMPLEMENT_FIELD(FWeakObjectProperty)
IMPLEMENT_FIELD(FStructProperty)
IMPLEMENT_FIELD(FArrayProperty)
IMPLEMENT_FIELD(FMapProperty)
IMPLEMENT_FIELD(FDelegateProperty)
IMPLEMENT_FIELD(FMulticastDelegateProperty)

FProperty::FProperty(FFieldVariant InOwner, const FName& InName, int32 InOffset, EPropertyFlags InFlags, int32 InElementSize, int32 InAlignment)
	: FField(InOwner, InName), ElementSize(InElementSize), PropertyFlags(InFlags), Alignment(InAlignment < 1 ? 1 : InAlignment),
	  Offset_Internal(InOffset)
{
}

void FByteProperty::AddReferencedObjects(FReferenceCollector& Collector)
{
	if (Enum)
	{
		// The collector gets a local pointer, so the property's own Enum stays as it is even if
		// the collector writes to the reference. The other AddReferencedObjects methods do the
		// same.
		UObject* EnumObject = Enum;
		Collector.AddReferencedObject(EnumObject);
	}
}

// A mask of 0 is stored as 0xFF, so SetPropertyValue does not have to work with an empty mask.
FBoolProperty::FBoolProperty(FFieldVariant InOwner, const FName& InName, int32 InOffset, EPropertyFlags InFlags, uint8 InFieldMask)
	: FProperty(InOwner, InName, InOffset, InFlags, 1, 1), FieldMask(InFieldMask == 0 ? 0xFF : InFieldMask)
{
}

void FBoolProperty::SetPropertyValue(void* A, bool Value) const
{
	uint8& Byte = *static_cast<uint8*>(A);
	if (IsNativeBool())
	{
		Byte = Value ? 1 : 0;
	}
	else
	{
		// Changes the masked bit and keeps its neighbours: with mask 0x04, true turns 0x03 into
		// 0x07, and false turns it back into 0x03.
		Byte = Value ? static_cast<uint8>(Byte | FieldMask) : static_cast<uint8>(Byte & ~FieldMask);
	}
}

// Size and alignment are read from InUnderlyingProp, which must not be null. The property takes
// ownership of it and deletes it in the destructor.
FEnumProperty::FEnumProperty(FFieldVariant InOwner, const FName& InName, int32 InOffset, EPropertyFlags InFlags, UEnum* InEnum,
							 FNumericProperty* InUnderlyingProp)
	: FProperty(InOwner, InName, InOffset, InFlags, InUnderlyingProp->ElementSize, InUnderlyingProp->GetMinAlignment()),
	  UnderlyingProp(InUnderlyingProp), Enum(InEnum)
{
}

FEnumProperty::~FEnumProperty() { delete UnderlyingProp; }

void FEnumProperty::AddReferencedObjects(FReferenceCollector& Collector)
{
	if (Enum)
	{
		UObject* EnumObject = Enum;
		Collector.AddReferencedObject(EnumObject);
	}
}

void FObjectPropertyBase::AddReferencedObjects(FReferenceCollector& Collector)
{
	if (PropertyClass)
	{
		UObject* ClassObject = PropertyClass;
		Collector.AddReferencedObject(ClassObject);
	}
}

void FObjectProperty::AddReferencedObjectsInValue(void* Value, FReferenceCollector& Collector) const
{
	// Passes the stored pointer itself, not a copy, so the collector can clear the reference where
	// it lies.
	Collector.AddReferencedObject(*static_cast<UObject**>(Value));
}

// The values are themselves classes, so the object class is UClass; InMetaClass names the base
// used for TSubclassOf in GetCPPType.
FClassProperty::FClassProperty(FFieldVariant InOwner, const FName& InName, int32 InOffset, EPropertyFlags InFlags, UClass* InMetaClass)
	: FObjectProperty(InOwner, InName, InOffset, InFlags, UClass::StaticClass()), MetaClass(InMetaClass)
{
}

void FClassProperty::AddReferencedObjects(FReferenceCollector& Collector)
{
	FObjectProperty::AddReferencedObjects(Collector);
	if (MetaClass)
	{
		UObject* MetaObject = MetaClass;
		Collector.AddReferencedObject(MetaObject);
	}
}

// The size is read from InStruct once, here, so the structure must have its final layout before
// the property is made.
FStructProperty::FStructProperty(FFieldVariant InOwner, const FName& InName, int32 InOffset, EPropertyFlags InFlags, UScriptStruct* InStruct)
	: FProperty(InOwner, InName, InOffset, InFlags, InStruct->GetStructureSize(), InStruct->GetMinAlignment()), Struct(InStruct)
{
}

bool FStructProperty::ContainsObjectReference() const
{
	// A structure may hold arrays of itself: stop looking a few levels down and assume it does.
	static thread_local int32 Depth = 0;
	// Depth is 0 in the outermost call, so nine nested levels are searched and the tenth answers
	// true. A needless true costs an extra walk over the value, while a wrong false would hide
	// references from the collector.
	if (Depth > 8)
	{
		return true;
	}
	++Depth;
	bool bContains = false;
	for (const UStruct* It = Struct; It && !bContains; It = It->GetSuperStruct())
	{
		for (FField* Field = It->ChildProperties; Field && !bContains; Field = Field->Next)
		{
			bContains = static_cast<FProperty*>(Field)->ContainsObjectReference();
		}
	}
	--Depth;
	return bContains;
}

void FStructProperty::AddReferencedObjectsInValue(void* Value, FReferenceCollector& Collector) const
{
	// Each structure lists only its own fields, so inherited ones are reached through the super
	// chain.
	for (const UStruct* It = Struct; It; It = It->GetSuperStruct())
	{
		for (FField* Field = It->ChildProperties; Field; Field = Field->Next)
		{
			FProperty* Property = static_cast<FProperty*>(Field);
			if (Property->ContainsObjectReference())
			{
				Property->AddReferencedObjectsInValue(Property->ContainerPtrToValuePtr<void>(Value), Collector);
			}
		}
	}
}

void FStructProperty::AddReferencedObjects(FReferenceCollector& Collector)
{
	UObject* StructObject = Struct;
	Collector.AddReferencedObject(StructObject);
}

// Only the address of InOps is kept, so the table must outlive the property. The same holds for
// FMapProperty.
FArrayProperty::FArrayProperty(FFieldVariant InOwner, const FName& InName, int32 InOffset, EPropertyFlags InFlags, const FScriptArrayOps& InOps)
	: FProperty(InOwner, InName, InOffset, InFlags, InOps.Size, InOps.Alignment), Ops(&InOps)
{
}

FArrayProperty::~FArrayProperty() { delete Inner; }

void FArrayProperty::AddReferencedObjectsInValue(void* Value, FReferenceCollector& Collector) const
{
	FScriptArrayHelper Helper(this, Value);
	for (int32 Index = 0; Index < Helper.Num(); ++Index)
	{
		Inner->AddReferencedObjectsInValue(Helper.GetRawPtr(Index), Collector);
	}
}

bool FArrayProperty::IdenticalInternal(const void* A, const void* B) const
{
	FScriptArrayHelper HelperA(this, A);
	FScriptArrayHelper HelperB(this, B);
	// With equal counts, each index used below is valid in both arrays.
	if (HelperA.Num() != HelperB.Num())
	{
		return false;
	}
	for (int32 Index = 0; Index < HelperA.Num(); ++Index)
	{
		if (!Inner->Identical(HelperA.GetRawPtr(Index), HelperB.GetRawPtr(Index)))
		{
			return false;
		}
	}
	return true;
}

FMapProperty::FMapProperty(FFieldVariant InOwner, const FName& InName, int32 InOffset, EPropertyFlags InFlags, const FScriptMapOps& InOps)
	: FProperty(InOwner, InName, InOffset, InFlags, InOps.Size, InOps.Alignment), Ops(&InOps)
{
}

FMapProperty::~FMapProperty()
{
	delete KeyProp;
	delete ValueProp;
}

// The order of calls decides the roles: the key property has to be added first, then the value
// property. The map owns both and deletes them.
void FMapProperty::AddCppProperty(FProperty* Property)
{
	if (!KeyProp)
	{
		KeyProp = Property;
	}
	else
	{
		ValueProp = Property;
	}
}

bool FMapProperty::ContainsObjectReference() const
{
	return (KeyProp && KeyProp->ContainsObjectReference()) || (ValueProp && ValueProp->ContainsObjectReference());
}

void FMapProperty::AddReferencedObjectsInValue(void* Value, FReferenceCollector& Collector) const
{
	const bool bKeys = KeyProp->ContainsObjectReference();
	const bool bValues = ValueProp->ContainsObjectReference();
	Ops->ForEachPair(Value, [&](void* Key, void* PairValue) {
		if (bKeys)
		{
			// Keys are reported from a copy: clearing a key in place would break the map.
			TArray<uint8> KeyCopy;
			// The extra alignment bytes leave room to round the start up. With size 16 and
			// alignment 8, a buffer at 0x1003 gives a copy at 0x1008, which ends 21 bytes into the
			// 24.
			KeyCopy.SetNumZeroed(KeyProp->ElementSize + KeyProp->GetMinAlignment());
			void* Copy = reinterpret_cast<void*>((reinterpret_cast<UPTRINT>(KeyCopy.GetData()) + KeyProp->GetMinAlignment() - 1) /
												 KeyProp->GetMinAlignment() * KeyProp->GetMinAlignment());
			// The copy is made a proper value before it is assigned to, and is destroyed by hand
			// below, since the byte array frees its memory without knowing what it holds.
			KeyProp->InitializeValue(Copy);
			KeyProp->CopyCompleteValue(Copy, Key);
			KeyProp->AddReferencedObjectsInValue(Copy, Collector);
			KeyProp->DestroyValue(Copy);
		}
		if (bValues)
		{
			// Unlike keys, values can be reported in place, because changing one does not affect
			// where its pair is found.
			ValueProp->AddReferencedObjectsInValue(PairValue, Collector);
		}
	});
}

void FMapProperty::AddReferencedObjects(FReferenceCollector& Collector)
{
	KeyProp->AddReferencedObjects(Collector);
	ValueProp->AddReferencedObjects(Collector);
}

bool FMapProperty::IdenticalInternal(const void* A, const void* B) const
{
	// With equal counts, finding each key of A in B with an identical value is enough, whatever
	// the order of the pairs.
	if (Ops->Num(A) != Ops->Num(B))
	{
		return false;
	}
	bool bIdentical = true;
	void* MapB = const_cast<void*>(B);
	Ops->ForEachPair(const_cast<void*>(A), [&](void* Key, void* Value) {
		// The walk has no early exit, so after the first mismatch Other stays null, which skips
		// the remaining lookups and keeps the result false.
		void* Other = bIdentical ? Ops->FindValue(MapB, Key) : nullptr;
		bIdentical = Other && ValueProp->Identical(Value, Other);
	});
	return bIdentical;
}

namespace
{
// Joins prefix and name, so "A" and "Pawn" give "APawn"; a null class is spelled as plain UObject.
FString ClassCppName(const UClass* Class)
{
	return Class ? FString(Class->GetPrefixCPP()) + Class->GetName() : FString(TEXT("UObject"));
}

// A reflected enumeration as C++ names it: the namespaced form is used through its Type.
FString EnumCppName(const UEnum* Enum)
{
	if (!Enum)
	{
		return FString();
	}
	return Enum->CppType().IsEmpty() ? Enum->GetName() : Enum->CppType();
}
}

FString FByteProperty::GetCPPType() const
{
	return Enum ? FString(TEXT("TEnumAsByte<")) + EnumCppName(Enum) + TEXT(">") : FString(TEXT("uint8"));
}

FString FEnumProperty::GetCPPType() const { return EnumCppName(Enum); }

FString FObjectProperty::GetCPPType() const
{
	return HasAllPropertyFlags(CPF_TObjectPtrWrapper) ? FString(TEXT("TObjectPtr<")) + ClassCppName(PropertyClass) + TEXT(">")
													 : ClassCppName(PropertyClass) + TEXT("*");
}

FString FClassProperty::GetCPPType() const
{
	// Without the wrapper flag the type is a bare UClass*, and the meta class does not appear in
	// it.
	return HasAnyPropertyFlags(CPF_UObjectWrapper) ? FString(TEXT("TSubclassOf<")) + ClassCppName(MetaClass) + TEXT(">") : FString(TEXT("UClass*"));
}

FString FWeakObjectProperty::GetCPPType() const { return FString(TEXT("TWeakObjectPtr<")) + ClassCppName(PropertyClass) + TEXT(">"); }

FString FStructProperty::GetCPPType() const { return Struct ? FString(TEXT("F")) + Struct->GetName() : FString(); }

FString FMapProperty::GetCPPType() const
{
	// Each part spells itself, so a byte key without an enumeration and an unwrapped class value
	// give "TMap<uint8, UClass*>".
	return FString(TEXT("TMap<")) + KeyProp->GetCPPType() + TEXT(", ") + ValueProp->GetCPPType() + TEXT(">");
}
