/*
 * Implements the callable side of a delegate: a binding knows its target and how to call it, and
 * TDelegateInstance wraps one binding with its payload behind the IBaseDelegateInstance interface.
 * Execute joins the call arguments and the payload and hands them to the binding's Call. Callers
 * test IsSafeToExecute first, because the weak bindings check that their object is alive and do
 * not skip the call quietly.
 */
#pragma once

#include "CoreTypes.h"
#include "Delegates/IDelegateInstance.h"
#include "Templates/SharedPointer.h"
#include "Templates/Tuple.h"
#include "Templates/UnrealTemplate.h"
#include "UObject/WeakObjectPtrFwd.h"

#include <type_traits>

// The member function pointer type of UserClass with the given signature, const or not.
template<bool bConst, class UserClass, typename FuncType> struct TMemFunPtrType;

// With UserClass FDoor and signature void(int32), Type is void (FDoor::*)(int32); the true form
// below adds the trailing const.
template<class UserClass, typename RetType, typename... ArgTypes>
struct TMemFunPtrType<false, UserClass, RetType(ArgTypes...)>
{
	typedef RetType (UserClass::*Type)(ArgTypes...);
};

template<class UserClass, typename RetType, typename... ArgTypes>
struct TMemFunPtrType<true, UserClass, RetType(ArgTypes...)>
{
	typedef RetType (UserClass::*Type)(ArgTypes...) const;
};

namespace UE::Delegates::Private
{
// How each kind of binding reaches its target. Call receives the call arguments followed by the payload.

template<typename FunctorType>
struct TFunctorBinding
{
	// Mutable because Call is const, yet the functor may change its own captures, as a mutable
	// lambda does.
	mutable FunctorType Functor;

	bool IsSafe() const { return true; }
	bool HasSameObject(const void*) const { return false; }

	template<typename RetType, typename... ArgTypes>
	RetType Call(ArgTypes&&... Args) const { return Functor(Forward<ArgTypes>(Args)...); }
};

template<typename UserClass, typename MethodPtrType>
struct TRawMethodBinding
{
	// Not owned or tracked: IsSafe answers true without looking, so the binding must be removed
	// before the object dies.
	UserClass* Object;
	MethodPtrType Method;

	bool IsSafe() const { return true; }
	bool HasSameObject(const void* UserObject) const { return static_cast<const void*>(Object) == UserObject; }

	template<typename RetType, typename... ArgTypes>
	RetType Call(ArgTypes&&... Args) const { return (Object->*Method)(Forward<ArgTypes>(Args)...); }
};

template<typename UserClass, ESPMode Mode, typename MethodPtrType>
struct TSPMethodBinding
{
	TWeakPtr<UserClass, Mode> Object;
	MethodPtrType Method;

	bool IsSafe() const { return Object.IsValid(); }
	// Once the object has expired Pin gives null, so its old address no longer matches.
	bool HasSameObject(const void* UserObject) const { return static_cast<const void*>(Object.Pin().Get()) == UserObject; }

	template<typename RetType, typename... ArgTypes>
	RetType Call(ArgTypes&&... Args) const
	{
		// Held for the whole call, so the object cannot go away underneath it.
		const TSharedPtr<UserClass, Mode> Pinned = Object.Pin();
		check(Pinned.IsValid());
		return (Pinned.Get()->*Method)(Forward<ArgTypes>(Args)...);
	}
};

template<typename UserClass, typename MethodPtrType>
struct TUObjectMethodBinding
{
	// The weak pointer holds the non-const class; Call puts the const back when UserClass is
	// const.
	TWeakObjectPtr<std::remove_const_t<UserClass>> Object;
	MethodPtrType Method;

	bool IsSafe() const { return Object.Get() != nullptr; }
	bool HasSameObject(const void* UserObject) const { return static_cast<const void*>(Object.Get()) == UserObject; }

	template<typename RetType, typename... ArgTypes>
	RetType Call(ArgTypes&&... Args) const
	{
		UserClass* Target = Object.Get();
		check(Target != nullptr);
		return (Target->*Method)(Forward<ArgTypes>(Args)...);
	}
};

template<typename UserClass, typename FunctorType>
struct TWeakLambdaBinding
{
	// Only gates the call; the functor does not receive it and must capture whatever it uses.
	TWeakObjectPtr<std::remove_const_t<UserClass>> Owner;
	mutable FunctorType Functor;

	bool IsSafe() const { return Owner.Get() != nullptr; }
	bool HasSameObject(const void* UserObject) const { return static_cast<const void*>(Owner.Get()) == UserObject; }

	template<typename RetType, typename... ArgTypes>
	RetType Call(ArgTypes&&... Args) const
	{
		check(Owner.Get() != nullptr);
		return Functor(Forward<ArgTypes>(Args)...);
	}
};

// A binding plus the payload values appended after the call arguments.
template<typename FuncType, typename BindingType, typename... VarTypes> class TDelegateInstance;

template<typename RetType, typename... ParamTypes, typename BindingType, typename... VarTypes>
class TDelegateInstance<RetType(ParamTypes...), BindingType, VarTypes...> final : public IBaseDelegateInstance<RetType(ParamTypes...)>
{
public:
	template<typename... InVarTypes>
	explicit TDelegateInstance(BindingType&& InBinding, InVarTypes&&... Vars)
		: Binding(MoveTemp(InBinding)), Payload(Forward<InVarTypes>(Vars)...)
	{
	}

	// The base copy keeps the handle, so the copy answers to the same FDelegateHandle. The caller
	// owns the new object, and the binding and payload types must be copyable.
	IBaseDelegateInstance<RetType(ParamTypes...)>* CreateCopy() const override { return new TDelegateInstance(*this); }
	bool IsSafeToExecute() const override { return Binding.IsSafe(); }
	bool HasSameObject(const void* UserObject) const override { return Binding.HasSameObject(UserObject); }

	RetType Execute(ParamTypes... Params) const override
	{
		// With signature void(int32) and payload true, Execute(5) ends in Call(5, true). By-value
		// parameters are moved on and references stay references; the payload is reached through a
		// const method, so it remains for the next run.
		return Payload.ApplyAfter([this](auto&&... Args) -> RetType { return Binding.template Call<RetType>(Forward<decltype(Args)>(Args)...); }, Forward<ParamTypes>(Params)...);
	}

private:
	BindingType Binding;
	TTuple<VarTypes...> Payload;
};
}
