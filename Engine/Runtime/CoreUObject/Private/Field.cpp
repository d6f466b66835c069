/*
 * Gives each field class its own bit and combines it with the bits of its parents, so one mask
 * tells whether a class derives from another. Fields find their struct or class by climbing the
 * chain of owners.
 */
#include "UObject/Field.h"

#include "UObject/Class.h"

namespace
{
uint64 NextFieldClassId()
{
	static int32 Count = 0;
	// The ids are single bits of a 64-bit mask, so at most 64 field classes can exist.
	check(Count < 64);
	return uint64(1) << Count++;
}
}

// A root with id 1 has cast flags 1; a child with id 2 has 3.
FFieldClass::FFieldClass(const TCHAR* InName, FFieldClass* InSuperClass)
	: Name(InName), SuperClass(InSuperClass), Id(NextFieldClassId()), CastFlags(Id | (InSuperClass ? InSuperClass->CastFlags : 0))
{
}

FFieldClass* FField::StaticClass()
{
	static FFieldClass Class(TEXT("Field"), nullptr);
	return &Class;
}

FField::FField(FFieldVariant InOwner, const FName& InName) : Owner(InOwner), NamePrivate(InName) {}

FField::~FField() = default;

UStruct* FField::GetOwnerStruct() const
{
	FFieldVariant Current = Owner;
	// A field can belong to another field, as an array's element property does, so the climb goes
	// on until an object is reached.
	while (Current.IsValid() && !Current.IsUObject())
	{
		Current = Current.ToField()->GetOwnerVariant();
	}
	UObject* Object = Current.ToUObject();
	return Object && Object->IsA(UStruct::StaticClass()) ? static_cast<UStruct*>(Object) : nullptr;
}

UClass* FField::GetOwnerClass() const
{
	UStruct* Struct = GetOwnerStruct();
	if (Struct && Struct->IsA(UClass::StaticClass()))
	{
		return static_cast<UClass*>(Struct);
	}
	return Struct ? Struct->GetOwnerClass() : nullptr;
}

bool FField::HasMetaData(const TCHAR* Key) const { return MetaData.Contains(FName(Key)); }

const FString& FField::GetMetaData(const TCHAR* Key) const
{
	static const FString Empty;
	const FString* Value = MetaData.Find(FName(Key));
	return Value ? *Value : Empty;
}

void FField::SetMetaData(const TCHAR* Key, const FString& Value) { MetaData.Add(FName(Key), Value); }
