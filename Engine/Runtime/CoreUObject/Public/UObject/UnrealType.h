/*
 * Describes reflected member variables at run time, so that code holding just a container pointer
 * and a property can construct, destroy, copy, compare, read and write the member. FProperty's
 * public calls add the member's offset where needed and then go to four protected virtuals, which
 * subclasses implement directly on a C++ type, through an underlying property, through a
 * UScriptStruct, or through a table of function pointers for arrays and maps. The script helpers
 * pair such a container property with the address of one value and forward to its table.
 * TFieldIterator walks the field lists of a UStruct and its supers to find the properties. Values
 * must be initialized before they are copied into, compared or destroyed, and container properties
 * need their inner properties attached before use.
 */
#pragma once

#include "CoreMinimal.h"
#include "UObject/Class.h"
#include "UObject/Field.h"
#include "UObject/ScriptDelegates.h"
#include "UObject/WeakObjectPtr.h"

#include <limits>
#include <new>
#include <type_traits>

namespace UE::CoreUObject::Private
{
// Fallback comparison for value types. The choice is made at compile time, so a type without
// operator== can still be wrapped by TProperty.
template<class T>
bool IdenticalValues(const T& A, const T& B)
{
	if constexpr (requires { A == B; })
	{
		return A == B;
	}
	else
	{
		// Without operator== equality can't be shown, so the values count as different, even when
		// A and B are the same object.
		return false;
	}
}
// A non-template overload wins over the template for an exact match, so FText is compared through
// EqualTo and needs no operator==.
inline bool IdenticalValues(const FText& A, const FText& B) { return A.EqualTo(B); }
}

// A reflected member variable or function parameter: where it lives in its container, its size
// and alignment, flags, and how to construct, destroy, copy and compare its value.
class FProperty : public FField
{
	DECLARE_FIELD(FProperty, FField)
public:
	FProperty(FFieldVariant InOwner, const FName& InName, int32 InOffset, EPropertyFlags InFlags, int32 InElementSize, int32 InAlignment);

	// Number of elements of a fixed-size member: 1 for a plain member, 4 for a member declared
	// with [4]. ElementSize is the size of one of them.
	int32 ArrayDim = 1;
	int32 ElementSize;
	EPropertyFlags PropertyFlags;

	// Bytes taken by the whole member: with ArrayDim 4 and ElementSize 8 this is 32.
	int32 GetSize() const { return ArrayDim * ElementSize; }
	int32 GetElementSize() const { return ElementSize; }
	int32 GetMinAlignment() const { return Alignment; }
	int32 GetOffset_ForInternal() const { return Offset_Internal; }
	// Moves the property within its container. Later _InContainer calls use the new offset at
	// once, so it must match the real layout of the memory passed to them.
	void SetOffset_Internal(int32 NewOffset) { Offset_Internal = NewOffset; }

	EPropertyFlags GetPropertyFlags() const { return PropertyFlags; }
	// Passing no flags gives false here, while HasAllPropertyFlags gives true for the same input.
	bool HasAnyPropertyFlags(EPropertyFlags FlagsToCheck) const { return (PropertyFlags & FlagsToCheck) != 0; }
	bool HasAllPropertyFlags(EPropertyFlags FlagsToCheck) const { return (PropertyFlags & FlagsToCheck) == FlagsToCheck; }
	// Adds to the flags already set and doesn't replace them; use ClearPropertyFlags to take flags
	// away.
	void SetPropertyFlags(EPropertyFlags NewFlags) { PropertyFlags |= NewFlags; }
	void ClearPropertyFlags(EPropertyFlags FlagsToClear) { PropertyFlags &= ~FlagsToClear; }

	// Turns a container address into the address of one element. With offset 16, ElementSize 4 and
	// ArrayIndex 2 the result is 16 + 8 = 24 bytes into the container. The index is used as given,
	// so the caller must keep it from 0 to ArrayDim - 1, and ValueType must match what is stored
	// there.
	template<typename ValueType = void>
	ValueType* ContainerPtrToValuePtr(void* ContainerPtr, int32 ArrayIndex = 0) const
	{
		return reinterpret_cast<ValueType*>(static_cast<uint8*>(ContainerPtr) + Offset_Internal + ElementSize * ArrayIndex);
	}
	template<typename ValueType = void>
	const ValueType* ContainerPtrToValuePtr(const void* ContainerPtr, int32 ArrayIndex = 0) const
	{
		return reinterpret_cast<const ValueType*>(static_cast<const uint8*>(ContainerPtr) + Offset_Internal + ElementSize * ArrayIndex);
	}

	// The plain forms take the address of the value itself; the _InContainer forms take the
	// address of the owning object or structure and add the offset. Mixing them up addresses the
	// wrong memory.
	void InitializeValue(void* Dest) const { InitializeValueInternal(Dest); }
	void InitializeValue_InContainer(void* Container) const { InitializeValueInternal(ContainerPtrToValuePtr<void>(Container)); }
	void DestroyValue(void* Dest) const { DestroyValueInternal(Dest); }
	void DestroyValue_InContainer(void* Container) const { DestroyValueInternal(ContainerPtrToValuePtr<void>(Container)); }
	void CopySingleValue(void* Dest, const void* Src) const { CopyValuesInternal(Dest, Src); }
	void CopyCompleteValue(void* Dest, const void* Src) const { CopyValuesInternal(Dest, Src); }
	void CopyCompleteValue_InContainer(void* Dest, const void* Src) const
	{
		CopyValuesInternal(ContainerPtrToValuePtr<void>(Dest), ContainerPtrToValuePtr<void>(Src));
	}
	// Equality as the concrete property defines it, which need not be a byte comparison: text,
	// structures and containers each bring their own.
	bool Identical(const void* A, const void* B) const { return IdenticalInternal(A, B); }
	bool Identical_InContainer(const void* A, const void* B) const
	{
		return IdenticalInternal(ContainerPtrToValuePtr<void>(A), ContainerPtrToValuePtr<void>(B));
	}

	// The C++ type of the member as declared: "int32", "TObjectPtr<UTexture2D>", "TArray<FString>".
	virtual FString GetCPPType() const = 0;
	// Whether a value of this property can hold strong object references.
	virtual bool ContainsObjectReference() const { return false; }
	// Reports the strong object references held in a value to the garbage collection.
	virtual void AddReferencedObjectsInValue(void* Value, FReferenceCollector& Collector) const {}
	// Reports the classes, structures and enumerations the property itself refers to.
	virtual void AddReferencedObjects(FReferenceCollector& Collector) {}

protected:
	// Dest is raw memory of suitable size and alignment. Calling this on a live value would
	// overwrite it without running its destructor.
	virtual void InitializeValueInternal(void* Dest) const = 0;
	// Ends the value's lifetime but leaves the memory to its owner. The value must be initialized
	// again before its next use.
	virtual void DestroyValueInternal(void* Dest) const = 0;
	// Dest must already hold an initialized value, because implementations such as TProperty
	// assign to it and don't construct it.
	virtual void CopyValuesInternal(void* Dest, const void* Src) const = 0;
	virtual bool IdenticalInternal(const void* A, const void* B) const = 0;

private:
	int32 Alignment;
	// Byte distance from the start of the container to the first element.
	int32 Offset_Internal;
};

// A property whose value is the C++ type InTCppType.
template<typename InTCppType, class TInPropertyBaseClass>
class TProperty : public TInPropertyBaseClass
{
public:
	using TCppType = InTCppType;

	// Size and alignment come from the C++ type, so they can't disagree with it: an int32 property
	// gets 4 and 4.
	TProperty(FFieldVariant InOwner, const FName& InName, int32 InOffset, EPropertyFlags InFlags)
		: TInPropertyBaseClass(InOwner, InName, InOffset, InFlags, sizeof(TCppType), alignof(TCppType))
	{
	}

	// These static accessors work on the value address and know nothing of offsets. The cast is
	// unchecked, so the address must really hold a TCppType.
	static const TCppType* GetPropertyValuePtr(const void* A) { return static_cast<const TCppType*>(A); }
	static TCppType* GetPropertyValuePtr(void* A) { return static_cast<TCppType*>(A); }
	// Returns a copy, which for a type like FString can mean an allocation; GetPropertyValuePtr
	// reads in place.
	static TCppType GetPropertyValue(const void* A) { return *GetPropertyValuePtr(A); }
	static TCppType GetDefaultPropertyValue() { return TCppType(); }
	static void SetPropertyValue(void* A, const TCppType& Value) { *GetPropertyValuePtr(A) = Value; }

	TCppType GetPropertyValue_InContainer(const void* Container, int32 ArrayIndex = 0) const
	{
		// The base class depends on a template parameter, so this-> and the template keyword are
		// needed for the compiler to parse the call.
		return GetPropertyValue(this->template ContainerPtrToValuePtr<void>(Container, ArrayIndex));
	}
	void SetPropertyValue_InContainer(void* Container, const TCppType& Value, int32 ArrayIndex = 0) const
	{
		SetPropertyValue(this->template ContainerPtrToValuePtr<void>(Container, ArrayIndex), Value);
	}
	TCppType* GetPropertyValuePtr_InContainer(void* Container, int32 ArrayIndex = 0) const
	{
		return GetPropertyValuePtr(this->template ContainerPtrToValuePtr<void>(Container, ArrayIndex));
	}

protected:
	// The parentheses value-initialize, so numbers start at zero and pointers at null instead of
	// holding whatever the memory had.
	void InitializeValueInternal(void* Dest) const override { new (Dest) TCppType(); }
	void DestroyValueInternal(void* Dest) const override { static_cast<TCppType*>(Dest)->~TCppType(); }
	// Plain assignment, so Dest's old contents are released by the type's own operator=.
	void CopyValuesInternal(void* Dest, const void* Src) const override { *static_cast<TCppType*>(Dest) = *static_cast<const TCppType*>(Src); }
	bool IdenticalInternal(const void* A, const void* B) const override
	{
		return UE::CoreUObject::Private::IdenticalValues(*GetPropertyValuePtr(A), *GetPropertyValuePtr(B));
	}
};

// Numbers: bytes, integers and floating-point values, read and written through 64-bit values.
// Conversions saturate, so no value written through them is out of the property's range.
class FNumericProperty : public FProperty
{
	DECLARE_FIELD(FNumericProperty, FProperty)
public:
	using FProperty::FProperty;

	virtual bool IsFloatingPoint() const = 0;
	virtual bool IsInteger() const = 0;
	// The enumeration of a byte property, if it has one.
	virtual UEnum* GetIntPropertyEnum() const { return nullptr; }
	// Holds just when an enumeration is attached; the base class has none, so a numeric type that
	// doesn't override GetIntPropertyEnum is never an enum.
	bool IsEnum() const { return GetIntPropertyEnum() != nullptr; }

	// The two integer setters differ only in signedness. A call with a plain int is ambiguous
	// between them, so callers must cast to int64 or uint64, and the choice decides how large or
	// negative values are clamped.
	virtual void SetIntPropertyValue(void* Data, uint64 Value) const = 0;
	virtual void SetIntPropertyValue(void* Data, int64 Value) const = 0;
	virtual void SetFloatingPointPropertyValue(void* Data, double Value) const = 0;
	virtual int64 GetSignedIntPropertyValue(const void* Data) const = 0;
	virtual uint64 GetUnsignedIntPropertyValue(const void* Data) const = 0;
	virtual double GetFloatingPointPropertyValue(const void* Data) const = 0;
};

namespace UE::CoreUObject::Private
{
// Converts with saturation; NaN becomes zero for integer targets.
template<typename To, typename From>
To SaturatingCast(From Value)
{
	if constexpr (std::is_floating_point_v<To>)
	{
		// Floating-point targets get an ordinary conversion: there is no clamping here, and NaN
		// stays NaN.
		return static_cast<To>(Value);
	}
	else if constexpr (std::is_floating_point_v<From>)
	{
		// NaN is the one value unequal to itself. It must be caught first, since it would fail
		// both range checks below and reach a cast whose result is undefined.
		if (!(Value == Value))
		{
			return To(0);
		}
		// At or below the lowest value the limit itself is returned, so -3.5 becomes 0 for uint8.
		if (Value <= static_cast<From>(std::numeric_limits<To>::lowest()))
		{
			return std::numeric_limits<To>::lowest();
		}
		// The test must be >= and not >. The int64 maximum, 2^63 - 1, rounds up to 2^63 as a
		// double, so a value of exactly 2^63 would pass a > test and then overflow in the cast.
		if (Value >= static_cast<From>(std::numeric_limits<To>::max()))
		{
			return std::numeric_limits<To>::max();
		}
		// In range now, so the cast just drops the fraction: 3.9 becomes 3.
		return static_cast<To>(Value);
	}
	else if constexpr (std::is_signed_v<From> == std::is_signed_v<To>)
	{
		// Limits matter only when narrowing. If To is as wide as From or wider, casting its limit
		// to From may not keep its value, so the size test discards that comparison.
		if (Value < static_cast<From>(std::numeric_limits<To>::lowest()) && sizeof(From) > sizeof(To))
		{
			return std::numeric_limits<To>::lowest();
		}
		// For example, a uint64 of 300 written to a uint8 gives 255, where a bare cast would give
		// 44.
		if (sizeof(From) > sizeof(To) && Value > static_cast<From>(std::numeric_limits<To>::max()))
		{
			return std::numeric_limits<To>::max();
		}
		return static_cast<To>(Value);
	}
	else if constexpr (std::is_signed_v<From>)
	{
		// Negative values have no unsigned counterpart and clamp to zero, so -5 gives 0 and not a
		// huge number.
		if (Value < 0)
		{
			return To(0);
		}
		using U = std::make_unsigned_t<From>;
		// The value is known to be non-negative, so the unsigned form is exact. The second pass
		// takes the same-signedness branch and clamps the top: an int64 of 300 ends as 255 in a
		// uint8.
		return SaturatingCast<To>(static_cast<U>(Value));
	}
	else
	{
		using S = std::make_unsigned_t<To>;
		// The target's maximum is held as unsigned so that both sides of the comparison are. A
		// uint64 of 3000000000 exceeds 2147483647 and becomes that for int32; no lower check is
		// needed, as Value can't be negative.
		const S Max = static_cast<S>(std::numeric_limits<To>::max());
		return Value > Max ? std::numeric_limits<To>::max() : static_cast<To>(Value);
	}
}
}

// Implements the 64-bit access for one number type. Writes clamp to the stored type and reads
// clamp to the requested one, so a caller can handle any numeric property without knowing its
// width.
template<typename InTCppType>
class TProperty_Numeric : public TProperty<InTCppType, FNumericProperty>
{
public:
	using TProperty<InTCppType, FNumericProperty>::TProperty;

	bool IsFloatingPoint() const override { return std::is_floating_point_v<InTCppType>; }
	bool IsInteger() const override { return std::is_integral_v<InTCppType>; }
	void SetIntPropertyValue(void* Data, uint64 Value) const override
	{
		*static_cast<InTCppType*>(Data) = UE::CoreUObject::Private::SaturatingCast<InTCppType>(Value);
	}
	void SetIntPropertyValue(void* Data, int64 Value) const override
	{
		*static_cast<InTCppType*>(Data) = UE::CoreUObject::Private::SaturatingCast<InTCppType>(Value);
	}
	void SetFloatingPointPropertyValue(void* Data, double Value) const override
	{
		*static_cast<InTCppType*>(Data) = UE::CoreUObject::Private::SaturatingCast<InTCppType>(Value);
	}
	int64 GetSignedIntPropertyValue(const void* Data) const override
	{
		// A float or double is truncated toward zero and clamped: 1e30 reads as the int64 maximum
		// and NaN as 0.
		return UE::CoreUObject::Private::SaturatingCast<int64>(*static_cast<const InTCppType*>(Data));
	}
	uint64 GetUnsignedIntPropertyValue(const void* Data) const override
	{
		// Negative stored values read as 0, so signed properties should be read through
		// GetSignedIntPropertyValue.
		return UE::CoreUObject::Private::SaturatingCast<uint64>(*static_cast<const InTCppType*>(Data));
	}
	// Exact for uint8, int32 and float; an int64 beyond 2^53 in magnitude may be rounded to the
	// nearest double.
	double GetFloatingPointPropertyValue(const void* Data) const override { return static_cast<double>(*static_cast<const InTCppType*>(Data)); }
};

class FByteProperty : public TProperty_Numeric<uint8>
{
	// Names FNumericProperty as the parent, skipping the TProperty_Numeric template in between,
	// which has no field declaration of its own.
	DECLARE_FIELD(FByteProperty, FNumericProperty)
public:
	FByteProperty(FFieldVariant InOwner, const FName& InName, int32 InOffset, EPropertyFlags InFlags, UEnum* InEnum = nullptr)
		: TProperty_Numeric(InOwner, InName, InOffset, InFlags), Enum(InEnum)
	{
	}
	UEnum* GetIntPropertyEnum() const override { return Enum; }
	void AddReferencedObjects(FReferenceCollector& Collector) override;
	FString GetCPPType() const override;

	// Null for a plain number. When set, IsEnum is true, but the value is still stored and clamped
	// as a uint8, not checked against the enumeration's entries.
	UEnum* Enum;
};

class FIntProperty : public TProperty_Numeric<int32>
{
	DECLARE_FIELD(FIntProperty, FNumericProperty)
public:
	using TProperty_Numeric::TProperty_Numeric;
	FString GetCPPType() const override { return TEXT("int32"); }
};

class FInt64Property : public TProperty_Numeric<int64>
{
	DECLARE_FIELD(FInt64Property, FNumericProperty)
public:
	using TProperty_Numeric::TProperty_Numeric;
	FString GetCPPType() const override { return TEXT("int64"); }
};

class FFloatProperty : public TProperty_Numeric<float>
{
	DECLARE_FIELD(FFloatProperty, FNumericProperty)
public:
	using TProperty_Numeric::TProperty_Numeric;
	FString GetCPPType() const override { return TEXT("float"); }
};

class FDoubleProperty : public TProperty_Numeric<double>
{
	DECLARE_FIELD(FDoubleProperty, FNumericProperty)
public:
	using TProperty_Numeric::TProperty_Numeric;
	FString GetCPPType() const override { return TEXT("double"); }
};

// A bool: a native bool, or one bit of a uint8 bit-field (FieldMask picks the bit).
class FBoolProperty : public FProperty
{
	DECLARE_FIELD(FBoolProperty, FProperty)
public:
	using TCppType = bool;

	FBoolProperty(FFieldVariant InOwner, const FName& InName, int32 InOffset, EPropertyFlags InFlags, uint8 InFieldMask = 0xFF);

	// A mask with all bits set stands for a whole byte, which no single-bit mask can equal, so one
	// field is enough to tell both cases apart.
	bool IsNativeBool() const { return FieldMask == 0xFF; }
	FString GetCPPType() const override { return TEXT("bool"); }
	uint8 GetFieldMask() const { return FieldMask; }
	// With mask 0x04, a byte of 0x06 reads true and 0x03 reads false. For a native bool the mask
	// keeps the whole byte, so any nonzero value is true.
	bool GetPropertyValue(const void* A) const { return (*static_cast<const uint8*>(A) & FieldMask) != 0; }
	void SetPropertyValue(void* A, bool Value) const;
	bool GetPropertyValue_InContainer(const void* Container, int32 ArrayIndex = 0) const
	{
		return GetPropertyValue(ContainerPtrToValuePtr<void>(Container, ArrayIndex));
	}
	void SetPropertyValue_InContainer(void* Container, bool Value, int32 ArrayIndex = 0) const
	{
		SetPropertyValue(ContainerPtrToValuePtr<void>(Container, ArrayIndex), Value);
	}

protected:
	void InitializeValueInternal(void* Dest) const override { SetPropertyValue(Dest, false); }
	void DestroyValueInternal(void* Dest) const override {}
	// Reads and writes through the mask instead of copying the byte, because the other bits of the
	// source byte may belong to other members.
	void CopyValuesInternal(void* Dest, const void* Src) const override { SetPropertyValue(Dest, GetPropertyValue(Src)); }
	// Compares the decoded bools, so differences in neighbouring bits don't count.
	bool IdenticalInternal(const void* A, const void* B) const override { return GetPropertyValue(A) == GetPropertyValue(B); }

private:
	uint8 FieldMask;
};

// An enumeration class member: its value is held by the underlying numeric property.
class FEnumProperty : public FProperty
{
	DECLARE_FIELD(FEnumProperty, FProperty)
public:
	// Takes ownership of InUnderlyingProp.
	FEnumProperty(FFieldVariant InOwner, const FName& InName, int32 InOffset, EPropertyFlags InFlags, UEnum* InEnum, FNumericProperty* InUnderlyingProp);
	~FEnumProperty() override;

	FNumericProperty* GetUnderlyingProperty() const { return UnderlyingProp; }
	UEnum* GetEnum() const { return Enum; }
	FString GetCPPType() const override;
	void AddReferencedObjects(FReferenceCollector& Collector) override;

protected:
	// Dest is already the value address, so the underlying property's own offset plays no part in
	// these four calls. They need a non-null underlying property.
	void InitializeValueInternal(void* Dest) const override { UnderlyingProp->InitializeValue(Dest); }
	void DestroyValueInternal(void* Dest) const override { UnderlyingProp->DestroyValue(Dest); }
	void CopyValuesInternal(void* Dest, const void* Src) const override { UnderlyingProp->CopyCompleteValue(Dest, Src); }
	bool IdenticalInternal(const void* A, const void* B) const override { return UnderlyingProp->Identical(A, B); }

private:
	// Owned by this property. It decides how the value is stored, while Enum says which
	// enumeration the number belongs to.
	FNumericProperty* UnderlyingProp;
	UEnum* Enum;
};

class FStrProperty : public TProperty<FString, FProperty>
{
	DECLARE_FIELD(FStrProperty, FProperty)
public:
	using TProperty::TProperty;
	FString GetCPPType() const override { return TEXT("FString"); }
};

class FNameProperty : public TProperty<FName, FProperty>
{
	DECLARE_FIELD(FNameProperty, FProperty)
public:
	using TProperty::TProperty;
	FString GetCPPType() const override { return TEXT("FName"); }
};

class FTextProperty : public TProperty<FText, FProperty>
{
	DECLARE_FIELD(FTextProperty, FProperty)
public:
	using TProperty::TProperty;
	FString GetCPPType() const override { return TEXT("FText"); }
};

// Object references: PropertyClass is the class the referenced objects are of.
class FObjectPropertyBase : public FProperty
{
	DECLARE_FIELD(FObjectPropertyBase, FProperty)
public:
	using FProperty::FProperty;

	// Lets callers read any kind of object reference as a plain pointer; subclasses translate to
	// and from what the member really stores.
	virtual UObject* GetObjectPropertyValue(const void* PropertyValueAddress) const = 0;
	virtual void SetObjectPropertyValue(void* PropertyValueAddress, UObject* Value) const = 0;
	UObject* GetObjectPropertyValue_InContainer(const void* Container, int32 ArrayIndex = 0) const
	{
		return GetObjectPropertyValue(ContainerPtrToValuePtr<void>(Container, ArrayIndex));
	}
	void SetObjectPropertyValue_InContainer(void* Container, UObject* Value, int32 ArrayIndex = 0) const
	{
		SetObjectPropertyValue(ContainerPtrToValuePtr<void>(Container, ArrayIndex), Value);
	}
	// Changes just the declared class. Values already stored are not checked against it.
	void SetPropertyClass(UClass* NewPropertyClass) { PropertyClass = NewPropertyClass; }
	void AddReferencedObjects(FReferenceCollector& Collector) override;

	UClass* PropertyClass = nullptr;
};

// A strong reference (a raw pointer or TObjectPtr member), followed by the garbage collection.
class FObjectProperty : public TProperty<UObject*, FObjectPropertyBase>
{
	DECLARE_FIELD(FObjectProperty, FObjectPropertyBase)
public:
	FObjectProperty(FFieldVariant InOwner, const FName& InName, int32 InOffset, EPropertyFlags InFlags, UClass* InClass)
		: TProperty(InOwner, InName, InOffset, InFlags)
	{
		// PropertyClass belongs to a base class whose constructor doesn't take it, so it can't be
		// set in the initializer list and is assigned here.
		PropertyClass = InClass;
	}

	UObject* GetObjectPropertyValue(const void* PropertyValueAddress) const override { return GetPropertyValue(PropertyValueAddress); }
	void SetObjectPropertyValue(void* PropertyValueAddress, UObject* Value) const override { SetPropertyValue(PropertyValueAddress, Value); }
	// Tells code that skips properties without references that this one has to be visited;
	// AddReferencedObjectsInValue then reports the pointer.
	bool ContainsObjectReference() const override { return true; }
	FString GetCPPType() const override;
	void AddReferencedObjectsInValue(void* Value, FReferenceCollector& Collector) const override;
};

// A class reference (UClass* or TSubclassOf); MetaClass is the class its classes derive from.
class FClassProperty : public FObjectProperty
{
	DECLARE_FIELD(FClassProperty, FObjectProperty)
public:
	FClassProperty(FFieldVariant InOwner, const FName& InName, int32 InOffset, EPropertyFlags InFlags, UClass* InMetaClass);

	void SetMetaClass(UClass* NewMetaClass) { MetaClass = NewMetaClass; }
	void AddReferencedObjects(FReferenceCollector& Collector) override;
	FString GetCPPType() const override;

	UClass* MetaClass;
};

// Stores a weak pointer, so it keeps the inherited answer that it contains no strong reference and
// doesn't keep its object alive. Comparison uses the weak pointer's index and serial number: two
// stale pointers to different objects stay unequal although both read as null.
class FWeakObjectProperty : public TProperty<FWeakObjectPtr, FObjectPropertyBase>
{
	DECLARE_FIELD(FWeakObjectProperty, FObjectPropertyBase)
public:
	FWeakObjectProperty(FFieldVariant InOwner, const FName& InName, int32 InOffset, EPropertyFlags InFlags, UClass* InClass)
		: TProperty(InOwner, InName, InOffset, InFlags)
	{
		PropertyClass = InClass;
	}

	// Resolves the weak pointer on each call, so the result can turn null between two reads once
	// the object is gone.
	UObject* GetObjectPropertyValue(const void* PropertyValueAddress) const override { return GetPropertyValuePtr(PropertyValueAddress)->Get(); }
	void SetObjectPropertyValue(void* PropertyValueAddress, UObject* Value) const override { *GetPropertyValuePtr(PropertyValueAddress) = Value; }
	FString GetCPPType() const override;
};

// A reflected structure held by value.
class FStructProperty : public FProperty
{
	DECLARE_FIELD(FStructProperty, FProperty)
public:
	FStructProperty(FFieldVariant InOwner, const FName& InName, int32 InOffset, EPropertyFlags InFlags, UScriptStruct* InStruct);

	bool ContainsObjectReference() const override;
	FString GetCPPType() const override;
	void AddReferencedObjectsInValue(void* Value, FReferenceCollector& Collector) const override;
	void AddReferencedObjects(FReferenceCollector& Collector) override;

	// Supplies all value operations below, so it must be set before any value is touched.
	UScriptStruct* Struct;

protected:
	void InitializeValueInternal(void* Dest) const override { Struct->InitializeStruct(Dest); }
	void DestroyValueInternal(void* Dest) const override { Struct->DestroyStruct(Dest); }
	void CopyValuesInternal(void* Dest, const void* Src) const override { Struct->CopyScriptStruct(Dest, Src); }
	bool IdenticalInternal(const void* A, const void* B) const override { return Struct->CompareScriptStruct(A, B); }
};

// The operations of one C++ TArray type, for code that knows only its element property.
struct FScriptArrayOps
{
	int32 Size;
	int32 Alignment;
	// Every entry gets the address of the array as void*, so a table must be used just with the
	// array type it was made for.
	void (*Construct)(void* Array);
	void (*Destruct)(void* Array);
	void (*Copy)(void* Dest, const void* Src);
	int32 (*Num)(const void* Array);
	uint8* (*GetData)(void* Array);
	// Grows with default-constructed elements or shrinks.
	void (*SetNum)(void* Array, int32 NewNum);
	void (*RemoveAt)(void* Array, int32 Index, int32 Count);
};

class FArrayProperty : public FProperty
{
	DECLARE_FIELD(FArrayProperty, FProperty)
public:
	FArrayProperty(FFieldVariant InOwner, const FName& InName, int32 InOffset, EPropertyFlags InFlags, const FScriptArrayOps& InOps);
	~FArrayProperty() override;

	// Takes ownership of the element property.
	void AddCppProperty(FProperty* Property) { Inner = Property; }
	// The table is held by pointer and not copied, so it has to stay alive as long as the
	// property.
	const FScriptArrayOps& GetOps() const { return *Ops; }

	// An array holds strong references exactly when its elements can, and this recurses through
	// nested containers. Until the element property is attached the answer is false.
	bool ContainsObjectReference() const override { return Inner && Inner->ContainsObjectReference(); }
	FString GetCPPType() const override { return FString(TEXT("TArray<")) + Inner->GetCPPType() + TEXT(">"); }
	void AddReferencedObjectsInValue(void* Value, FReferenceCollector& Collector) const override;
	void AddReferencedObjects(FReferenceCollector& Collector) override { Inner->AddReferencedObjects(Collector); }

	// Attach it through AddCppProperty before asking for the C++ type, reporting references or
	// reaching elements, since those all go through it. Its ElementSize is also the stride used by
	// FScriptArrayHelper.
	FProperty* Inner = nullptr;

protected:
	void InitializeValueInternal(void* Dest) const override { Ops->Construct(Dest); }
	void DestroyValueInternal(void* Dest) const override { Ops->Destruct(Dest); }
	void CopyValuesInternal(void* Dest, const void* Src) const override { Ops->Copy(Dest, Src); }
	bool IdenticalInternal(const void* A, const void* B) const override;

private:
	const FScriptArrayOps* Ops;
};

// Reads and changes an array value through its property.
class FScriptArrayHelper
{
public:
	// Takes a const pointer so that read-only callers can use the helper too, but the changing
	// methods write through it. Call those only on an array that is really mutable. The helper
	// owns neither the property nor the array.
	FScriptArrayHelper(const FArrayProperty* InProperty, const void* InArray)
		: Property(InProperty), Array(const_cast<void*>(InArray))
	{
	}

	int32 Num() const { return Property->GetOps().Num(Array); }
	bool IsValidIndex(int32 Index) const { return Index >= 0 && Index < Num(); }
	// Steps in bytes: index 3 with 12-byte elements is 36 bytes in. The index is widened before
	// multiplying so large arrays don't overflow int32. The index isn't checked, and resizing the
	// array can make the pointer stale.
	uint8* GetRawPtr(int32 Index = 0) const { return Property->GetOps().GetData(Array) + static_cast<SIZE_T>(Index) * Property->Inner->ElementSize; }
	int32 AddValue()
	{
		// The old count is the new element's index, so it must be read before growing: 4 elements
		// become 5 and the result is 4.
		const int32 Index = Num();
		Resize(Index + 1);
		return Index;
	}
	// Negative sizes are treated as 0, which empties the array.
	void Resize(int32 NewNum) { Property->GetOps().SetNum(Array, NewNum < 0 ? 0 : NewNum); }
	void EmptyValues() { Resize(0); }
	// The range goes to the table as given, so callers should check it against Num first.
	void RemoveValues(int32 Index, int32 Count = 1) { Property->GetOps().RemoveAt(Array, Index, Count); }

private:
	const FArrayProperty* Property;
	void* Array;
};

// The operations of one C++ TMap type, for code that knows only its key and value properties.
struct FScriptMapOps
{
	int32 Size;
	int32 Alignment;
	void (*Construct)(void* Map);
	void (*Destruct)(void* Map);
	void (*Copy)(void* Dest, const void* Src);
	int32 (*Num)(const void* Map);
	// TFunctionRef doesn't own the callable, so it is good just for the duration of the call and
	// must not be stored.
	void (*ForEachPair)(void* Map, TFunctionRef<void(void* Key, void* Value)> Visit);
	void* (*FindValue)(void* Map, const void* Key);
	// Adds or replaces the pair; returns the value stored in the map.
	void* (*AddPair)(void* Map, const void* Key, const void* Value);
	void (*Empty)(void* Map);
};

class FMapProperty : public FProperty
{
	DECLARE_FIELD(FMapProperty, FProperty)
public:
	FMapProperty(FFieldVariant InOwner, const FName& InName, int32 InOffset, EPropertyFlags InFlags, const FScriptMapOps& InOps);
	~FMapProperty() override;

	// Null until the first AddCppProperty call; the value property follows with the second, so the
	// order of the two calls decides which is which.
	FProperty* GetKeyProperty() const { return KeyProp; }
	FProperty* GetValueProperty() const { return ValueProp; }
	// Takes ownership of the key (first) and then the value property.
	void AddCppProperty(FProperty* Property);
	const FScriptMapOps& GetOps() const { return *Ops; }

	bool ContainsObjectReference() const override;
	FString GetCPPType() const override;
	void AddReferencedObjectsInValue(void* Value, FReferenceCollector& Collector) const override;
	void AddReferencedObjects(FReferenceCollector& Collector) override;

	FProperty* KeyProp = nullptr;
	FProperty* ValueProp = nullptr;

protected:
	void InitializeValueInternal(void* Dest) const override { Ops->Construct(Dest); }
	void DestroyValueInternal(void* Dest) const override { Ops->Destruct(Dest); }
	void CopyValuesInternal(void* Dest, const void* Src) const override { Ops->Copy(Dest, Src); }
	bool IdenticalInternal(const void* A, const void* B) const override;

private:
	// Borrowed table, which must outlive the property and match the C++ map type of the member.
	const FScriptMapOps* Ops;
};

// Reads and changes a map value through its property.
class FScriptMapHelper
{
public:
	// Casts const away, as the array helper does, so the changing methods need a map that is
	// really mutable.
	FScriptMapHelper(const FMapProperty* InProperty, const void* InMap) : Property(InProperty), Map(const_cast<void*>(InMap)) {}

	int32 Num() const { return Property->GetOps().Num(Map); }
	// Key must point to a value of the key property's type. The result points into the map, so
	// adding or removing pairs can make it stale.
	uint8* FindValueFromKey(const void* Key) const { return static_cast<uint8*>(Property->GetOps().FindValue(Map, Key)); }
	uint8* AddPair(const void* Key, const void* Value) { return static_cast<uint8*>(Property->GetOps().AddPair(Map, Key, Value)); }
	void EmptyValues() { Property->GetOps().Empty(Map); }
	// Hands out the stored pairs themselves. Values may be edited in place, but a key must not be
	// changed in a way that alters its hash, or later lookups will miss it.
	void ForEachPair(TFunctionRef<void(void* Key, void* Value)> Visit) const { Property->GetOps().ForEachPair(Map, Visit); }

private:
	const FMapProperty* Property;
	void* Map;
};

class FDelegateProperty : public TProperty<FScriptDelegate, FProperty>
{
	DECLARE_FIELD(FDelegateProperty, FProperty)
public:
	using TProperty::TProperty;
	FString GetCPPType() const override { return TEXT("FScriptDelegate"); }
	// Not set by the constructor, so it is null until assigned from outside.
	UFunction* SignatureFunction = nullptr;
};

class FMulticastDelegateProperty : public TProperty<FMulticastScriptDelegate, FProperty>
{
	DECLARE_FIELD(FMulticastDelegateProperty, FProperty)
public:
	using TProperty::TProperty;
	FString GetCPPType() const override { return TEXT("FMulticastScriptDelegate"); }
	UFunction* SignatureFunction = nullptr;
};

namespace EFieldIteratorFlags
{
enum SuperClassFlags
{
	ExcludeSuper = 0,
	IncludeSuper
};
}

// The fields of type FieldType of a structure in declaration order, then (with IncludeSuper)
// those of each super structure.
template<class FieldType>
class TFieldIterator
{
	// Chooses which list to walk: properties are FFields in ChildProperties, while UField types
	// such as UFunction are in Children.
	static constexpr bool bIsProperty = std::is_base_of_v<FField, FieldType>;
	using BaseType = std::conditional_t<bIsProperty, FField, UField>;

public:
	// A null structure is allowed and gives an iterator that is at its end at once.
	explicit TFieldIterator(const UStruct* InStruct, EFieldIteratorFlags::SuperClassFlags InSuperClassFlags = EFieldIteratorFlags::IncludeSuper)
		: Struct(InStruct), bIncludeSuper(InSuperClassFlags == EFieldIteratorFlags::IncludeSuper)
	{
		Field = Struct ? First(Struct) : nullptr;
		// The first field may be of another type, or the list empty, so the iterator must move to
		// a match before it can be tested.
		Settle();
	}

	explicit operator bool() const { return Field != nullptr; }
	bool operator!() const { return Field == nullptr; }
	// Valid only while the iterator is not at its end, because it reads the current field's Next.
	TFieldIterator& operator++()
	{
		Field = Field->Next;
		Settle();
		return *this;
	}
	FieldType* operator*() const { return static_cast<FieldType*>(Field); }
	FieldType* operator->() const { return static_cast<FieldType*>(Field); }
	// The structure that declares the current field, which can be a super of the one passed in.
	const UStruct* GetStruct() const { return Struct; }

private:
	static BaseType* First(const UStruct* In)
	{
		if constexpr (bIsProperty)
		{
			return In->ChildProperties;
		}
		else
		{
			return In->Children;
		}
	}
	static bool Matches(BaseType* In)
	{
		if constexpr (bIsProperty)
		{
			return In->GetClass()->IsChildOf(FieldType::StaticClass());
		}
		else
		{
			return In->IsA(FieldType::StaticClass());
		}
	}
	// Restores the rule that Field is either a match or null at the end. For FIntProperty over a
	// structure with int32 A and FString B whose super has int32 C, it stops at A, then skips B,
	// moves to the super and stops at C.
	void Settle()
	{
		while (Struct)
		{
			while (Field && !Matches(Field))
			{
				Field = Field->Next;
			}
			// Stops on a match, or at the end of the first list when supers are excluded; Struct
			// then still names the starting structure.
			if (Field || !bIncludeSuper)
			{
				return;
			}
			// This list is used up, so go on with the super. The outer loop also passes over
			// supers without a matching field and ends when there is no further super, leaving
			// Field null.
			Struct = Struct->GetSuperStruct();
			Field = Struct ? First(Struct) : nullptr;
		}
	}

	const UStruct* Struct;
	bool bIncludeSuper;
	BaseType* Field = nullptr;
};
