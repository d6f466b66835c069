/*
 * Wraps a callable that fits a given signature behind one type, either owning it or only pointing
 * at it. An owning wrapper puts a copy of the callable on the heap and keeps an untyped pointer to
 * it, beside a static table of call, clone and destroy functions made for its real type. A call
 * hands its parameters by reference through that table to the callable. The non-owning view needs
 * no table, just an address and one function that casts it back.
 */
#pragma once

#include "CoreTypes.h"
#include "Templates/UnrealTemplate.h"

#include <functional>
#include <type_traits>

// Declared without a body, so only the function-signature specialisations below can be used.
// TIsFunctionWrapper also needs these names before the classes are defined.
template<typename FuncType> class TFunction;
template<typename FuncType> class TUniqueFunction;
template<typename FuncType> class TFunctionRef;

namespace UE::Core::Private
{
// One owned callable behind a small table of operations.
template<typename Ret, typename... ParamTypes>
struct TFunctionOps
{
	// Parameters arrive as lvalue references so that this extra hop makes no copy of them.
	Ret (*Call)(void* Callable, ParamTypes&... Params);
	void* (*Clone)(const void* Callable);
	void (*Destroy)(void* Callable);
};

template<typename CallableType, typename Ret, typename... ParamTypes>
struct TFunctionOpsFor
{
	static Ret Call(void* Callable, ParamTypes&... Params)
	{
		// Forward restores each declared kind: a by-value parameter is moved into the callable, a
		// T& stays an lvalue. std::invoke also accepts member pointers, with the object as first
		// parameter.
		return std::invoke(*static_cast<CallableType*>(Callable), Forward<ParamTypes>(Params)...);
	}

	static void* Clone(const void* Callable)
	{
		// The table takes Clone's address for each stored type, so this must compile for move-only
		// ones too. TFunction accepts such a callable, but copying that TFunction ends in
		// checkNoEntry.
		if constexpr (std::is_copy_constructible_v<CallableType>)
		{
			return new CallableType(*static_cast<const CallableType*>(Callable));
		}
		else
		{
			checkNoEntry();
			return nullptr;
		}
	}

	static void Destroy(void* Callable)
	{
		delete static_cast<CallableType*>(Callable);
	}

	static constexpr TFunctionOps<Ret, ParamTypes...> Ops{&Call, &Clone, &Destroy};
};

// Lets the catch-all constructors refuse the wrappers. Otherwise a non-const TFunction lvalue
// would match CallableType&& better than the copy constructor and be wrapped as a callable instead
// of copied.
template<typename T> struct TIsFunctionWrapper : std::false_type {};
template<typename F> struct TIsFunctionWrapper<TFunction<F>> : std::true_type {};
template<typename F> struct TIsFunctionWrapper<TUniqueFunction<F>> : std::true_type {};
template<typename F> struct TIsFunctionWrapper<TFunctionRef<F>> : std::true_type {};

template<typename CallableType>
bool IsNullCallable(const CallableType& Callable)
{
	if constexpr (std::is_pointer_v<CallableType> || std::is_member_pointer_v<CallableType>)
	{
		return Callable == nullptr;
	}
	else
	{
		return false;
	}
}

// Shared body of TFunction and TUniqueFunction; the owning wrappers differ only in copying.
template<typename Ret, typename... ParamTypes>
class TFunctionStorage
{
public:
	TFunctionStorage() = default;

	template<typename CallableType>
	explicit TFunctionStorage(CallableType&& Callable)
	{
		typedef std::decay_t<CallableType> DecayedType;
		// A null function or member pointer leaves both fields null, so the wrapper tests as
		// empty.
		if (!IsNullCallable(Callable))
		{
			Ptr = new DecayedType(Forward<CallableType>(Callable));
			Ops = &TFunctionOpsFor<DecayedType, Ret, ParamTypes...>::Ops;
		}
	}

	TFunctionStorage(const TFunctionStorage& Other)
		: Ptr(Other.Ptr ? Other.Ops->Clone(Other.Ptr) : nullptr), Ops(Other.Ops)
	{
	}

	TFunctionStorage(TFunctionStorage&& Other) noexcept : Ptr(Other.Ptr), Ops(Other.Ops)
	{
		Other.Ptr = nullptr;
		Other.Ops = nullptr;
	}

	~TFunctionStorage() { Reset(); }

	void Swap(TFunctionStorage& Other)
	{
		::Swap(Ptr, Other.Ptr);
		::Swap(Ops, Other.Ops);
	}

	void Reset()
	{
		if (Ptr)
		{
			Ops->Destroy(Ptr);
			Ptr = nullptr;
			Ops = nullptr;
		}
	}

	bool IsSet() const { return Ptr != nullptr; }

	// Const covers the wrapper only: the callable is invoked as non-const, so a mutable lambda can
	// change its state through a const TFunction.
	Ret Call(ParamTypes... Params) const
	{
		check(Ptr);
		return Ops->Call(Ptr, Params...);
	}

private:
	// Ptr and Ops are set and cleared together, since only Ops knows the real type behind Ptr.
	void* Ptr = nullptr;
	const TFunctionOps<Ret, ParamTypes...>* Ops = nullptr;
};

// Tests the decayed type as an lvalue, because that is how the stored callable is invoked.
template<typename CallableType, typename Ret, typename... ParamTypes>
inline constexpr bool TIsCallableAs = !TIsFunctionWrapper<std::decay_t<CallableType>>::value
	&& std::is_invocable_r_v<Ret, std::decay_t<CallableType>&, ParamTypes...>;
}

// A copyable owner of any callable with this signature. An empty one tests false; calling it stops.
template<typename Ret, typename... ParamTypes>
class TFunction<Ret(ParamTypes...)>
{
public:
	TFunction() = default;
	TFunction(std::nullptr_t) {}

	template<typename CallableType, typename = std::enable_if_t<UE::Core::Private::TIsCallableAs<CallableType, Ret, ParamTypes...>>>
	TFunction(CallableType&& Callable) : Storage(Forward<CallableType>(Callable))
	{
	}

	TFunction(const TFunction&) = default;
	TFunction(TFunction&&) = default;

	TFunction& operator=(const TFunction& Other)
	{
		// Cloning comes before the swap, so the old callable is destroyed with Copy, after the new
		// one is in place.
		TFunction Copy(Other);
		Storage.Swap(Copy.Storage);
		return *this;
	}

	TFunction& operator=(TFunction&& Other)
	{
		Storage.Swap(Other.Storage);
		// The swap gave Other the old callable; this destroys it now rather than when Other dies.
		Other.Storage.Reset();
		return *this;
	}

	TFunction& operator=(std::nullptr_t)
	{
		Storage.Reset();
		return *this;
	}

	Ret operator()(ParamTypes... Params) const { return Storage.Call(Forward<ParamTypes>(Params)...); }

	bool IsSet() const { return Storage.IsSet(); }
	explicit operator bool() const { return Storage.IsSet(); }
	void Reset() { Storage.Reset(); }

	friend bool operator==(const TFunction& Func, std::nullptr_t) { return !Func.IsSet(); }
	friend bool operator!=(const TFunction& Func, std::nullptr_t) { return Func.IsSet(); }

private:
	UE::Core::Private::TFunctionStorage<Ret, ParamTypes...> Storage;
};

// A move-only owner of any callable, including move-only ones.
template<typename Ret, typename... ParamTypes>
class TUniqueFunction<Ret(ParamTypes...)>
{
public:
	TUniqueFunction() = default;
	TUniqueFunction(std::nullptr_t) {}

	template<typename CallableType, typename = std::enable_if_t<UE::Core::Private::TIsCallableAs<CallableType, Ret, ParamTypes...>>>
	TUniqueFunction(CallableType&& Callable) : Storage(Forward<CallableType>(Callable))
	{
	}

	TUniqueFunction(TUniqueFunction&&) = default;
	// With copying deleted, nothing here reaches the table's Clone, so a move-only callable never
	// meets its checkNoEntry.
	TUniqueFunction(const TUniqueFunction&) = delete;
	TUniqueFunction& operator=(const TUniqueFunction&) = delete;

	TUniqueFunction& operator=(TUniqueFunction&& Other)
	{
		Storage.Swap(Other.Storage);
		Other.Storage.Reset();
		return *this;
	}

	TUniqueFunction& operator=(std::nullptr_t)
	{
		Storage.Reset();
		return *this;
	}

	Ret operator()(ParamTypes... Params) const { return Storage.Call(Forward<ParamTypes>(Params)...); }

	bool IsSet() const { return Storage.IsSet(); }
	explicit operator bool() const { return Storage.IsSet(); }
	void Reset() { Storage.Reset(); }

	friend bool operator==(const TUniqueFunction& Func, std::nullptr_t) { return !Func.IsSet(); }
	friend bool operator!=(const TUniqueFunction& Func, std::nullptr_t) { return Func.IsSet(); }

private:
	UE::Core::Private::TFunctionStorage<Ret, ParamTypes...> Storage;
};

// A non-owning view of a callable that must outlive it; for parameters only.
template<typename Ret, typename... ParamTypes>
class TFunctionRef<Ret(ParamTypes...)>
{
public:
	// The cast goes through const void* because Callable may be const; CallThrough's type keeps
	// that const for the call.
	template<typename CallableType, typename = std::enable_if_t<UE::Core::Private::TIsCallableAs<CallableType, Ret, ParamTypes...>>>
	TFunctionRef(CallableType&& Callable)
		: Ptr(const_cast<void*>(static_cast<const void*>(std::addressof(Callable))))
		, Caller(&CallThrough<std::remove_reference_t<CallableType>>)
	{
	}

	// Owning wrappers come in here because the trait refuses them above. The view points at the
	// wrapper, not at its callable, so reassigning Func changes what the view calls, and an empty
	// Func stops at its check.
	template<typename OtherFuncType>
	TFunctionRef(const TFunction<OtherFuncType>& Func)
		: Ptr(const_cast<void*>(static_cast<const void*>(&Func))), Caller(&CallThrough<const TFunction<OtherFuncType>>)
	{
	}

	template<typename OtherFuncType>
	TFunctionRef(const TUniqueFunction<OtherFuncType>& Func)
		: Ptr(const_cast<void*>(static_cast<const void*>(&Func))), Caller(&CallThrough<const TUniqueFunction<OtherFuncType>>)
	{
	}

	TFunctionRef(const TFunctionRef&) = default;
	TFunctionRef& operator=(const TFunctionRef&) = delete;

	Ret operator()(ParamTypes... Params) const { return Caller(Ptr, Params...); }

private:
	template<typename CallableType>
	static Ret CallThrough(void* Callable, ParamTypes&... Params)
	{
		return std::invoke(*static_cast<CallableType*>(Callable), Forward<ParamTypes>(Params)...);
	}

	void* Ptr;
	Ret (*Caller)(void*, ParamTypes&...);
};
