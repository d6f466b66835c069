#pragma once

// Members of script and reflected objects found by name, as content finds them ("Current HP").
#include "CoreMinimal.h"
#include "UObject/Class.h"
#include "UObject/Object.h"
#include "UObject/UnrealType.h"

#include <gtest/gtest.h>

#include <vector>

// The member's value, or null when the object has no member of that name and size.
template<typename T>
T* FindMember(UObject* Object, const TCHAR* Name)
{
	const FProperty* Property = Object ? Object->GetClass()->FindPropertyByName(FName(Name)) : nullptr;
	return Property && Property->GetSize() == sizeof(T) ? Property->ContainerPtrToValuePtr<T>(Object) : nullptr;
}

// Sets the member; a missing one fails the test.
template<typename T>
void SetMember(UObject* Object, const TCHAR* Name, const T& Value)
{
	T* Member = FindMember<T>(Object, Name);
	ASSERT_NE(Member, nullptr) << TCHAR_TO_UTF8(Name);
	*Member = Value;
}

// The object a reflected object member holds; null, and a failure, when there is no such member.
template<typename T>
T* ObjectMember(const UObject* Owner, const TCHAR* Name)
{
	TObjectPtr<T>* Member = Owner ? FindMember<TObjectPtr<T>>(const_cast<UObject*>(Owner), Name) : nullptr;
	EXPECT_NE(Member, nullptr) << TCHAR_TO_UTF8(Name);
	return Member ? Member->Get() : nullptr;
}

// A reflected member itself; a missing one fails the test and gives a fresh scratch value.
template<typename T>
T& MemberRef(const UObject* Owner, const TCHAR* Name)
{
	T* Member = Owner ? FindMember<T>(const_cast<UObject*>(Owner), Name) : nullptr;
	EXPECT_NE(Member, nullptr) << TCHAR_TO_UTF8(Name);
	if (!Member)
	{
		static T Scratch;
		Scratch = T();
		return Scratch;
	}
	return *Member;
}

// A parameter record for calling a reflected function through ProcessEvent, made and freed with
// the function's own properties.
class FReflectedParms
{
public:
	explicit FReflectedParms(UFunction* InFunction) : Func(InFunction), Memory((InFunction ? InFunction->ParmsSize : 0) + 16, 0)
	{
		EXPECT_NE(Func, nullptr) << "no such function";
		Data = reinterpret_cast<uint8*>((reinterpret_cast<UPTRINT>(Memory.data()) + 15) / 16 * 16);
		if (Func)
		{
			Func->InitializeStruct(Data);
		}
	}
	~FReflectedParms()
	{
		if (Func)
		{
			Func->DestroyStruct(Data);
		}
	}
	FReflectedParms(const FReflectedParms&) = delete;
	FReflectedParms& operator=(const FReflectedParms&) = delete;

	UFunction* Function() const { return Func; }
	void* Raw() { return Data; }

	// The parameter's value; a missing parameter fails the test and reads a zeroed scratch value.
	template<typename T>
	T& Get(const TCHAR* Name)
	{
		FProperty* Property = Func ? Func->FindPropertyByName(FName(Name)) : nullptr;
		EXPECT_NE(Property, nullptr) << TCHAR_TO_UTF8(Name);
		if (!Property)
		{
			static T Scratch{};
			Scratch = T{};
			return Scratch;
		}
		return *Property->ContainerPtrToValuePtr<T>(Data);
	}

private:
	UFunction* Func;
	std::vector<uint8> Memory;
	uint8* Data;
};
