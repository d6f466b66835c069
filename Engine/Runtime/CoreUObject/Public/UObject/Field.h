#pragma once

#include "CoreMinimal.h"
#include "UObject/ObjectMacros.h"

class FField;
class UStruct;

// The class of a field: a name and a bit that its subclasses' cast flags include.
class FFieldClass
{
public:
	FFieldClass(const TCHAR* InName, FFieldClass* InSuperClass);
	FFieldClass(const FFieldClass&) = delete;
	FFieldClass& operator=(const FFieldClass&) = delete;

	FName GetFName() const { return Name; }
	FString GetName() const { return Name.ToString(); }
	FFieldClass* GetSuperClass() const { return SuperClass; }
	bool IsChildOf(const FFieldClass* Other) const { return (CastFlags & Other->Id) != 0; }

private:
	FName Name;
	FFieldClass* SuperClass;
	uint64 Id;
	uint64 CastFlags;
};

// The owner of a field: an object (a structure, class or function) or another field (the inner
// property of a container).
class FFieldVariant
{
public:
	FFieldVariant() = default;
	FFieldVariant(UObject* InObject) : Object(InObject) {}
	FFieldVariant(FField* InField) : Field(InField) {}

	bool IsUObject() const { return Object != nullptr; }
	bool IsValid() const { return Object != nullptr || Field != nullptr; }
	UObject* ToUObject() const { return Object; }
	FField* ToField() const { return Field; }

private:
	UObject* Object = nullptr;
	FField* Field = nullptr;
};

// A reflected member that is not an object itself: the properties.
class FField
{
public:
	using Super = FField;
	using ThisClass = FField;
	static FFieldClass* StaticClass();

	FField(const FField&) = delete;
	FField& operator=(const FField&) = delete;
	virtual ~FField();

	virtual FFieldClass* GetClass() const { return StaticClass(); }
	FName GetFName() const { return NamePrivate; }
	FString GetName() const { return NamePrivate.ToString(); }
	const FFieldVariant& GetOwnerVariant() const { return Owner; }
	// The structure, class or function that (directly or through containers) owns the field.
	UStruct* GetOwnerStruct() const;
	UClass* GetOwnerClass() const;
	template<class T>
	bool IsA() const
	{
		return GetClass()->IsChildOf(T::StaticClass());
	}

	bool HasMetaData(const TCHAR* Key) const;
	// The value of a metadata key, empty when it has none.
	const FString& GetMetaData(const TCHAR* Key) const;
	void SetMetaData(const TCHAR* Key, const FString& Value);

	FField* Next = nullptr;

protected:
	FField(FFieldVariant InOwner, const FName& InName);

private:
	FFieldVariant Owner;
	FName NamePrivate;
	TMap<FName, FString> MetaData;
};

template<class T>
T* CastField(FField* Src)
{
	return Src && Src->GetClass()->IsChildOf(T::StaticClass()) ? static_cast<T*>(Src) : nullptr;
}

template<class T>
const T* CastField(const FField* Src)
{
	return Src && Src->GetClass()->IsChildOf(T::StaticClass()) ? static_cast<const T*>(Src) : nullptr;
}

template<class T>
T* CastFieldChecked(FField* Src)
{
	T* Result = CastField<T>(Src);
	check(Result != nullptr);
	return Result;
}

// Declares a field class: its FFieldClass and the Super/ThisClass names.
#define DECLARE_FIELD(TClass, TSuperClass) \
public: \
	using Super = TSuperClass; \
	using ThisClass = TClass; \
	static FFieldClass* StaticClass(); \
	FFieldClass* GetClass() const override { return StaticClass(); }

#define IMPLEMENT_FIELD(TClass) \
	FFieldClass* TClass::StaticClass() \
	{ \
		static FFieldClass Class(&TEXT(#TClass)[1] /* the name without its F */, TClass::Super::StaticClass()); \
		return &Class; \
	}
