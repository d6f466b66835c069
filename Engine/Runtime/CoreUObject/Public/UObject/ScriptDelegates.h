/*
 * Turns typed C++ calls into by-name calls of reflected functions. The templates at the end give
 * Execute and Broadcast their parameter types; these pack the arguments into a TParms structure
 * and hand its address, size and count to the untyped base class, which finds the function by
 * name. The binding macros supply both a member function pointer, from which the compiler checks
 * the signature, and that function's name, which is what gets stored. A record's field order,
 * types and padding must therefore match those of the function's own parameters.
 */
#pragma once

#include "CoreMinimal.h"
#include "Containers/EnumAsByte.h"
#include "UObject/WeakObjectPtr.h"

#include <type_traits>

class UObject;

// A dynamic delegate: an object and the name of one of its reflected functions. The function is
// found by name each time the delegate runs; a name the object's class does not have does
// nothing, nor does a delegate whose object is gone.
class FScriptDelegate
{
public:
	void BindUFunction(UObject* InObject, const FName& InFunctionName);
	void Unbind();
	void Clear() { Unbind(); }
	// Whether the object is alive and its class has the function.
	bool IsBound() const;
	bool IsBoundToObject(const void* InUserObject) const;
	UObject* GetUObject() const;
	FName GetFunctionName() const { return FunctionName; }

	// Calls the function with a parameter record laid out as the function's.
	void ProcessDelegate(void* Parameters) const;
	// As ProcessDelegate, and only when the function's parameter record has this size and count.
	bool ProcessDelegateChecked(void* Parameters, int32 ParmsSize, int32 NumParms) const;

	bool operator==(const FScriptDelegate& Other) const { return Object == Other.Object && FunctionName == Other.FunctionName; }
	bool operator!=(const FScriptDelegate& Other) const { return !(*this == Other); }

private:
	// Held weakly, so a binding does not keep its object alive, and owners need not unbind before
	// the object is destroyed.
	FWeakObjectPtr Object;
	FName FunctionName;
};

// A list of dynamic delegates, called in the order they were added.
class FMulticastScriptDelegate
{
public:
	bool IsBound() const;
	bool Contains(const FScriptDelegate& InDelegate) const;
	bool Contains(const UObject* InObject, FName InFunctionName) const;
	void Add(const FScriptDelegate& InDelegate);
	void AddUnique(const FScriptDelegate& InDelegate);
	void Remove(const FScriptDelegate& InDelegate);
	void Remove(const UObject* InObject, FName InFunctionName);
	void RemoveAll(const void* InObject);
	// A broadcast already running walks its own copy of the list, so emptying it here does not cut
	// that call short.
	void Clear() { InvocationList.Empty(); }
	TArray<UObject*> GetAllObjects() const;

	// Calls every live binding whose function exists, on a copy of the list, so bindings added or
	// removed meanwhile take effect from the next call.
	void ProcessMulticastDelegate(void* Parameters) const;
	void ProcessMulticastDelegateChecked(void* Parameters, int32 ParmsSize, int32 NumParms) const;

	bool operator==(const FMulticastScriptDelegate& Other) const;

private:
	void CompactInvocationList();

	TArray<FScriptDelegate> InvocationList;
};

namespace UE::Delegates::Private
{
// "&UFoo::OnBar" -> "OnBar": the function name a binding macro was given.
FName GetTrimmedMemberFunctionName(const TCHAR* InMacroFunctionName);

// How a parameter is stored in a parameter record: by value, unscoped enumerations as bytes.
template<typename T>
struct TParamStorage
{
	using Decayed = std::remove_cv_t<std::remove_reference_t<T>>;
	using Type = std::conditional_t<std::is_enum_v<Decayed> && std::is_convertible_v<Decayed, int>, TEnumAsByte<Decayed>, Decayed>;
};

// Declared without a body, so a delegate with more than five parameters fails to compile once
// Execute or Broadcast is used. A longer DECLARE macro needs a matching specialization here.
template<typename... Types>
struct TParms;
template<>
struct TParms<>
{
};
template<typename T0>
struct TParms<T0>
{
	T0 P0;
};
template<typename T0, typename T1>
struct TParms<T0, T1>
{
	T0 P0;
	T1 P1;
};
// Plain members in declaration order give the offsets a hand-written structure would have. For
// bool, float, uint8 they are 0, 4 and 8, and the size is 12 after tail padding. Reordering the
// members would make functions read the wrong bytes.
template<typename T0, typename T1, typename T2>
struct TParms<T0, T1, T2>
{
	T0 P0;
	T1 P1;
	T2 P2;
};
template<typename T0, typename T1, typename T2, typename T3>
struct TParms<T0, T1, T2, T3>
{
	T0 P0;
	T1 P1;
	T2 P2;
	T3 P3;
};
template<typename T0, typename T1, typename T2, typename T3, typename T4>
struct TParms<T0, T1, T2, T3, T4>
{
	T0 P0;
	T1 P1;
	T2 P2;
	T3 P3;
	T4 P4;
};

// Maps the declared types to stored ones: const FString& and an unscoped enumeration EFoo give
// TParms<FString, TEnumAsByte<EFoo>>, while an enum class keeps its own type.
template<typename... ParamTypes>
using TParmsFor = TParms<typename TParamStorage<ParamTypes>::Type...>;
}

// A single-cast dynamic delegate with the given parameters.
template<typename... ParamTypes>
class TBaseDynamicDelegate : public FScriptDelegate
{
public:
	// The member pointer is unnamed because just its type matters: it lets the compiler reject a
	// function whose parameters differ, that returns a value or that is const. The call itself
	// goes by InFunctionName.
	template<class UserClass, class MethodClass>
	void __Internal_BindDynamic(UserClass* InUserObject, void (MethodClass::*)(ParamTypes...), FName InFunctionName)
	{
		// MethodClass is the class that declares the function, which may be a base of UserClass,
		// so a derived object can bind an inherited function.
		static_assert(std::is_base_of_v<MethodClass, UserClass>, "the bound function must belong to the object's class");
		BindUFunction(InUserObject, InFunctionName);
	}

	void Execute(ParamTypes... Params) const
	{
		using FParms = UE::Delegates::Private::TParmsFor<ParamTypes...>;
		// The explicit conversion turns an unscoped enumeration into its byte form and copies what
		// a reference parameter refers to. The record lives on this stack frame, so its address is
		// good just for the duration of the call.
		FParms Parms{typename UE::Delegates::Private::TParamStorage<ParamTypes>::Type(Params)...};
		// An empty structure still has a sizeof of 1, so a delegate without parameters passes 0
		// explicitly. With float and bool the call passes size 8 (4 + 1, padded) and count 2.
		ProcessDelegateChecked(&Parms, sizeof...(ParamTypes) ? static_cast<int32>(sizeof(FParms)) : 0, static_cast<int32>(sizeof...(ParamTypes)));
	}
	bool ExecuteIfBound(ParamTypes... Params) const
	{
		if (!IsBound())
		{
			return false;
		}
		// Params are named variables here, so by-value arguments are copied again on the way into
		// Execute.
		Execute(Params...);
		return true;
	}
};

// A multicast dynamic delegate with the given parameters.
template<typename... ParamTypes>
class TBaseDynamicMulticastDelegate : public FMulticastScriptDelegate
{
public:
	using FDelegate = TBaseDynamicDelegate<ParamTypes...>;

	template<class UserClass, class MethodClass>
	void __Internal_AddDynamic(UserClass* InUserObject, void (MethodClass::*)(ParamTypes...), FName InFunctionName)
	{
		static_assert(std::is_base_of_v<MethodClass, UserClass>, "the bound function must belong to the object's class");
		FScriptDelegate Delegate;
		Delegate.BindUFunction(InUserObject, InFunctionName);
		Add(Delegate);
	}
	template<class UserClass, class MethodClass>
	void __Internal_AddUniqueDynamic(UserClass* InUserObject, void (MethodClass::*)(ParamTypes...), FName InFunctionName)
	{
		static_assert(std::is_base_of_v<MethodClass, UserClass>, "the bound function must belong to the object's class");
		FScriptDelegate Delegate;
		Delegate.BindUFunction(InUserObject, InFunctionName);
		AddUnique(Delegate);
	}
	// No delegate is built for removal: the object and name identify the binding, and the member
	// pointer serves to check the signature.
	template<class UserClass, class MethodClass>
	void __Internal_RemoveDynamic(UserClass* InUserObject, void (MethodClass::*)(ParamTypes...), FName InFunctionName)
	{
		Remove(InUserObject, InFunctionName);
	}
	template<class UserClass, class MethodClass>
	bool __Internal_IsAlreadyBound(UserClass* InUserObject, void (MethodClass::*)(ParamTypes...), FName InFunctionName) const
	{
		return Contains(InUserObject, InFunctionName);
	}

	// One record is built for the whole broadcast and its address passed once, so the bindings
	// share the same parameter values in memory.
	void Broadcast(ParamTypes... Params) const
	{
		using FParms = UE::Delegates::Private::TParmsFor<ParamTypes...>;
		FParms Parms{typename UE::Delegates::Private::TParamStorage<ParamTypes>::Type(Params)...};
		ProcessMulticastDelegateChecked(&Parms, sizeof...(ParamTypes) ? static_cast<int32>(sizeof(FParms)) : 0, static_cast<int32>(sizeof...(ParamTypes)));
	}
};

// The name comes from the argument's source text, so write the function out as &UFoo::OnBar, which
// is stored as OnBar. A variable holding the pointer would yield the variable's own name.
#define BindDynamic(UserObject, FuncName) __Internal_BindDynamic(UserObject, FuncName, UE::Delegates::Private::GetTrimmedMemberFunctionName(TEXT(#FuncName)))
#define AddDynamic(UserObject, FuncName) __Internal_AddDynamic(UserObject, FuncName, UE::Delegates::Private::GetTrimmedMemberFunctionName(TEXT(#FuncName)))
#define AddUniqueDynamic(UserObject, FuncName) \
	__Internal_AddUniqueDynamic(UserObject, FuncName, UE::Delegates::Private::GetTrimmedMemberFunctionName(TEXT(#FuncName)))
#define RemoveDynamic(UserObject, FuncName) __Internal_RemoveDynamic(UserObject, FuncName, UE::Delegates::Private::GetTrimmedMemberFunctionName(TEXT(#FuncName)))
#define IsAlreadyBound(UserObject, FuncName) \
	__Internal_IsAlreadyBound(UserObject, FuncName, UE::Delegates::Private::GetTrimmedMemberFunctionName(TEXT(#FuncName)))

// Declares a new class instead of an alias, so two delegates with equal parameters remain distinct
// types and can be forward declared.
#define DECLARE_DYNAMIC_DELEGATE(DelegateName) \
	class DelegateName : public TBaseDynamicDelegate<> \
	{ \
	};
// N1 documents the parameter and is dropped from the expansion. A type containing a bare comma,
// such as TMap<int32, float>, would be split into two macro arguments and needs an alias first.
#define DECLARE_DYNAMIC_DELEGATE_OneParam(DelegateName, T1, N1) \
	class DelegateName : public TBaseDynamicDelegate<T1> \
	{ \
	};
#define DECLARE_DYNAMIC_DELEGATE_TwoParams(DelegateName, T1, N1, T2, N2) \
	class DelegateName : public TBaseDynamicDelegate<T1, T2> \
	{ \
	};
#define DECLARE_DYNAMIC_DELEGATE_ThreeParams(DelegateName, T1, N1, T2, N2, T3, N3) \
	class DelegateName : public TBaseDynamicDelegate<T1, T2, T3> \
	{ \
	};
#define DECLARE_DYNAMIC_DELEGATE_FourParams(DelegateName, T1, N1, T2, N2, T3, N3, T4, N4) \
	class DelegateName : public TBaseDynamicDelegate<T1, T2, T3, T4> \
	{ \
	};
#define DECLARE_DYNAMIC_DELEGATE_FiveParams(DelegateName, T1, N1, T2, N2, T3, N3, T4, N4, T5, N5) \
	class DelegateName : public TBaseDynamicDelegate<T1, T2, T3, T4, T5> \
	{ \
	};

#define DECLARE_DYNAMIC_MULTICAST_DELEGATE(DelegateName) \
	class DelegateName : public TBaseDynamicMulticastDelegate<> \
	{ \
	};
#define DECLARE_DYNAMIC_MULTICAST_DELEGATE_OneParam(DelegateName, T1, N1) \
	class DelegateName : public TBaseDynamicMulticastDelegate<T1> \
	{ \
	};
#define DECLARE_DYNAMIC_MULTICAST_DELEGATE_TwoParams(DelegateName, T1, N1, T2, N2) \
	class DelegateName : public TBaseDynamicMulticastDelegate<T1, T2> \
	{ \
	};
#define DECLARE_DYNAMIC_MULTICAST_DELEGATE_ThreeParams(DelegateName, T1, N1, T2, N2, T3, N3) \
	class DelegateName : public TBaseDynamicMulticastDelegate<T1, T2, T3> \
	{ \
	};
#define DECLARE_DYNAMIC_MULTICAST_DELEGATE_FourParams(DelegateName, T1, N1, T2, N2, T3, N3, T4, N4) \
	class DelegateName : public TBaseDynamicMulticastDelegate<T1, T2, T3, T4> \
	{ \
	};
#define DECLARE_DYNAMIC_MULTICAST_DELEGATE_FiveParams(DelegateName, T1, N1, T2, N2, T3, N3, T4, N4, T5, N5) \
	class DelegateName : public TBaseDynamicMulticastDelegate<T1, T2, T3, T4, T5> \
	{ \
	};
