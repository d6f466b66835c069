/*
 * Stores callables behind one signature, singly in TDelegate or as a list in TMulticastDelegate.
 * Each Create function packs its target into a small binding struct, and Make puts that struct and
 * the payload into a heap instance that the delegate owns; the Bind and Add functions are built on
 * these. Execute and Broadcast then call through the instance's virtual interface, and
 * IsSafeToExecute reports whether a tracked object still lives. The multicast list may be changed
 * by its own handlers: while LockCount is above zero, removals only empty their slot and park the
 * binding, and the outermost Broadcast tidies up when it ends. Nothing here takes a lock, so
 * concurrent use from several threads must be synchronised by the caller.
 */
#pragma once

#include "CoreTypes.h"
#include "Containers/Array.h"
#include "Delegates/IDelegateInstance.h"
#include "Delegates/DelegateInstancesImpl.h"
#include "Templates/SharedPointer.h"
#include "Templates/UnrealTemplate.h"
#include "UObject/WeakObjectPtrFwd.h"

#include <type_traits>

// Only declared: the specialisations below take the signature apart, so TDelegate<bool(float)> has
// RetType bool and one parameter, float. A type that is not a function signature stays incomplete.
template<typename FuncType> class TDelegate;
template<typename FuncType> class TMulticastDelegate;

// A single binding of a callable, copied with the delegate. Payload values given at binding are
// passed after the call's own arguments.
template<typename RetType, typename... ParamTypes>
class TDelegate<RetType(ParamTypes...)>
{
	typedef IBaseDelegateInstance<RetType(ParamTypes...)> InstanceType;

	// The single place where instances are allocated. The callers pass a freshly built binding
	// struct, which is why it can be moved from without asking.
	template<typename BindingType, typename... VarTypes>
	static TDelegate Make(BindingType&& Binding, VarTypes&&... Vars)
	{
		// Payload types are decayed, so values are stored by copy or move even when a reference
		// was passed. A string literal decays to a pointer, and only that pointer is stored.
		typedef UE::Delegates::Private::TDelegateInstance<RetType(ParamTypes...), std::decay_t<BindingType>, std::decay_t<VarTypes>...> ConcreteType;
		TDelegate Result;
		Result.Instance = new ConcreteType(MoveTemp(Binding), Forward<VarTypes>(Vars)...);
		return Result;
	}

public:
	typedef RetType(FuncType)(ParamTypes...);

	// The method type a binding with these payload types calls (a non-deduced context, as in the engine).
	template<bool bConst, typename UserClass, typename... VarTypes>
	using TMethodPtr = typename TMemFunPtrType<bConst, UserClass, RetType(ParamTypes..., std::decay_t<VarTypes>...)>::Type;

	TDelegate() = default;
	// Lets nullptr stand for an unbound delegate, for instance as a default argument.
	TDelegate(std::nullptr_t) {}

	// Deep copy: two delegates never share an instance, so each destructor can delete its own.
	TDelegate(const TDelegate& Other) : Instance(Other.Instance ? Other.Instance->CreateCopy() : nullptr) {}

	// Takes over the instance and leaves the source unbound, with no allocation.
	TDelegate(TDelegate&& Other) noexcept : Instance(Other.Instance)
	{
		Other.Instance = nullptr;
	}

	~TDelegate() { delete Instance; }

	TDelegate& operator=(const TDelegate& Other)
	{
		if (this != &Other)
		{
			// The copy is made before the old instance is deleted. The current binding survives if
			// copying throws, and Other may even live inside the payload that is about to be
			// deleted.
			InstanceType* Copy = Other.Instance ? Other.Instance->CreateCopy() : nullptr;
			delete Instance;
			Instance = Copy;
		}
		return *this;
	}

	TDelegate& operator=(TDelegate&& Other) noexcept
	{
		// Without this test, moving a delegate onto itself would delete its instance and leave it
		// unbound.
		if (this != &Other)
		{
			delete Instance;
			Instance = Other.Instance;
			Other.Instance = nullptr;
		}
		return *this;
	}

	// Creating

	template<typename FunctorType, typename... VarTypes>
	[[nodiscard]] static TDelegate CreateLambda(FunctorType&& Functor, VarTypes&&... Vars)
	{
		// The functor is stored by value in its decayed type: an rvalue is moved in, an lvalue
		// copied. Pointers and references it captures are not tracked; CreateWeakLambda ties the
		// call to an owner.
		return Make(UE::Delegates::Private::TFunctorBinding<std::decay_t<FunctorType>>{Forward<FunctorType>(Functor)}, Forward<VarTypes>(Vars)...);
	}

	// type_identity_t keeps Function out of template deduction, so VarTypes come from Vars alone
	// and the function converts to the resulting type. For the signature void(int32) and a payload
	// of 2.0f, Function must be a void (*)(int32, float).
	template<typename... VarTypes>
	[[nodiscard]] static TDelegate CreateStatic(std::type_identity_t<RetType (*)(ParamTypes..., std::decay_t<VarTypes>...)> Function, VarTypes&&... Vars)
	{
		typedef RetType (*FunctionType)(ParamTypes..., std::decay_t<VarTypes>...);
		return Make(UE::Delegates::Private::TFunctorBinding<FunctionType>{Function}, Forward<VarTypes>(Vars)...);
	}

	// Holds the plain pointer and can't notice the object's end. The binding has to be removed or
	// unbound before Object is destroyed.
	template<typename UserClass, typename... VarTypes>
	[[nodiscard]] static TDelegate CreateRaw(UserClass* Object, TMethodPtr<false, UserClass, VarTypes...> Method, VarTypes&&... Vars)
	{
		typedef TMethodPtr<false, UserClass, VarTypes...> MethodType;
		return Make(UE::Delegates::Private::TRawMethodBinding<UserClass, MethodType>{Object, Method}, Forward<VarTypes>(Vars)...);
	}

	// The const overload keeps the object const in the binding and accepts const methods. The
	// other Create families come in the same pairs.
	template<typename UserClass, typename... VarTypes>
	[[nodiscard]] static TDelegate CreateRaw(const UserClass* Object, TMethodPtr<true, UserClass, VarTypes...> Method, VarTypes&&... Vars)
	{
		typedef TMethodPtr<true, UserClass, VarTypes...> MethodType;
		return Make(UE::Delegates::Private::TRawMethodBinding<const UserClass, MethodType>{Object, Method}, Forward<VarTypes>(Vars)...);
	}

	// Bound to a shared object through a weak pointer: not run once the object is gone.
	template<typename UserClass, ESPMode Mode, typename... VarTypes>
	[[nodiscard]] static TDelegate CreateSP(const TSharedRef<UserClass, Mode>& Object, TMethodPtr<false, UserClass, VarTypes...> Method, VarTypes&&... Vars)
	{
		typedef TMethodPtr<false, UserClass, VarTypes...> MethodType;
		// The TSharedRef is turned into a TWeakPtr here, so the delegate doesn't extend the
		// object's life.
		return Make(UE::Delegates::Private::TSPMethodBinding<UserClass, Mode, MethodType>{TWeakPtr<UserClass, Mode>(Object), Method}, Forward<VarTypes>(Vars)...);
	}

	template<typename UserClass, ESPMode Mode, typename... VarTypes>
	[[nodiscard]] static TDelegate CreateSP(const TSharedRef<UserClass, Mode>& Object, TMethodPtr<true, UserClass, VarTypes...> Method, VarTypes&&... Vars)
	{
		typedef TMethodPtr<true, UserClass, VarTypes...> MethodType;
		return Make(UE::Delegates::Private::TSPMethodBinding<const UserClass, Mode, MethodType>{TWeakPtr<const UserClass, Mode>(Object), Method}, Forward<VarTypes>(Vars)...);
	}

	template<typename UserClass, ESPMode Mode, typename... VarTypes>
	[[nodiscard]] static TDelegate CreateSP(const TSharedPtr<UserClass, Mode>& Object, TMethodPtr<false, UserClass, VarTypes...> Method, VarTypes&&... Vars)
	{
		// Object must not be null, since a TSharedRef can't be. Binding to an empty pointer is
		// therefore an error and does not give an unbound delegate.
		return CreateSP(Object.ToSharedRef(), Method, Forward<VarTypes>(Vars)...);
	}

	template<typename UserClass, ESPMode Mode, typename... VarTypes>
	[[nodiscard]] static TDelegate CreateSP(const TSharedPtr<UserClass, Mode>& Object, TMethodPtr<true, UserClass, VarTypes...> Method, VarTypes&&... Vars)
	{
		return CreateSP(Object.ToSharedRef(), Method, Forward<VarTypes>(Vars)...);
	}

	// From the raw pointer of an object deriving from TSharedFromThis.
	template<typename UserClass, typename... VarTypes>
	[[nodiscard]] static TDelegate CreateSP(UserClass* Object, TMethodPtr<false, UserClass, VarTypes...> Method, VarTypes&&... Vars)
	{
		// AsShared gives a reference typed by the class that derives from TSharedFromThis, which
		// may be a base of UserClass, so it is cast back to match Method. The object must already
		// be owned by a shared pointer, so this can't be used in its constructor.
		return CreateSP(StaticCastSharedRef<UserClass>(Object->AsShared()), Method, Forward<VarTypes>(Vars)...);
	}

	template<typename UserClass, typename... VarTypes>
	[[nodiscard]] static TDelegate CreateSP(const UserClass* Object, TMethodPtr<true, UserClass, VarTypes...> Method, VarTypes&&... Vars)
	{
		return CreateSP(StaticCastSharedRef<const UserClass>(Object->AsShared()), Method, Forward<VarTypes>(Vars)...);
	}

	// Bound to an object of the object system through a weak object pointer.
	template<typename UserClass, typename... VarTypes>
	[[nodiscard]] static TDelegate CreateUObject(UserClass* Object, TMethodPtr<false, UserClass, VarTypes...> Method, VarTypes&&... Vars)
	{
		typedef TMethodPtr<false, UserClass, VarTypes...> MethodType;
		// The weak pointer doesn't keep the object from being garbage collected; the delegate then
		// simply stops being bound.
		return Make(UE::Delegates::Private::TUObjectMethodBinding<UserClass, MethodType>{TWeakObjectPtr<UserClass>(Object), Method}, Forward<VarTypes>(Vars)...);
	}

	template<typename UserClass, typename... VarTypes>
	[[nodiscard]] static TDelegate CreateUObject(const UserClass* Object, TMethodPtr<true, UserClass, VarTypes...> Method, VarTypes&&... Vars)
	{
		typedef TMethodPtr<true, UserClass, VarTypes...> MethodType;
		// The const is cast away only to build the weak pointer. The binding is still typed on
		// const UserClass, so the method is called on a const object.
		return Make(UE::Delegates::Private::TUObjectMethodBinding<const UserClass, MethodType>{TWeakObjectPtr<UserClass>(const_cast<UserClass*>(Object)), Method}, Forward<VarTypes>(Vars)...);
	}

	// A lambda that runs only while its owner object lives.
	template<typename UserClass, typename FunctorType, typename... VarTypes>
	[[nodiscard]] static TDelegate CreateWeakLambda(UserClass* Owner, FunctorType&& Functor, VarTypes&&... Vars)
	{
		// Only Owner is watched. Other objects the functor captures need their own guarantee that
		// they outlive the binding.
		typedef std::remove_const_t<UserClass> OwnerType;
		return Make(UE::Delegates::Private::TWeakLambdaBinding<OwnerType, std::decay_t<FunctorType>>{TWeakObjectPtr<OwnerType>(const_cast<OwnerType*>(Owner)), Forward<FunctorType>(Functor)}, Forward<VarTypes>(Vars)...);
	}

	// Binding in place

	template<typename... ArgTypes>
	void BindLambda(ArgTypes&&... Args) { *this = CreateLambda(Forward<ArgTypes>(Args)...); }

	// The Bind functions that take a function or method spell out its type instead of forwarding a
	// pack. This way the name of an overloaded function can be passed and resolved against the
	// delegate's signature.
	template<typename... VarTypes>
	void BindStatic(std::type_identity_t<RetType (*)(ParamTypes..., std::decay_t<VarTypes>...)> Function, VarTypes&&... Vars)
	{
		*this = CreateStatic(Function, Forward<VarTypes>(Vars)...);
	}

	// Like the other Bind functions, builds the new delegate first and then replaces the current
	// one by move assignment, which deletes the old instance.
	template<typename UserClass, typename... VarTypes>
	void BindRaw(UserClass* Object, TMethodPtr<false, UserClass, VarTypes...> Method, VarTypes&&... Vars) { *this = CreateRaw(Object, Method, Forward<VarTypes>(Vars)...); }

	template<typename UserClass, typename... VarTypes>
	void BindRaw(const UserClass* Object, TMethodPtr<true, UserClass, VarTypes...> Method, VarTypes&&... Vars) { *this = CreateRaw(Object, Method, Forward<VarTypes>(Vars)...); }

	template<typename UserClass, ESPMode Mode, typename... VarTypes>
	void BindSP(const TSharedRef<UserClass, Mode>& Object, TMethodPtr<false, UserClass, VarTypes...> Method, VarTypes&&... Vars) { *this = CreateSP(Object, Method, Forward<VarTypes>(Vars)...); }

	template<typename UserClass, ESPMode Mode, typename... VarTypes>
	void BindSP(const TSharedRef<UserClass, Mode>& Object, TMethodPtr<true, UserClass, VarTypes...> Method, VarTypes&&... Vars) { *this = CreateSP(Object, Method, Forward<VarTypes>(Vars)...); }

	template<typename UserClass, ESPMode Mode, typename... VarTypes>
	void BindSP(const TSharedPtr<UserClass, Mode>& Object, TMethodPtr<false, UserClass, VarTypes...> Method, VarTypes&&... Vars) { *this = CreateSP(Object, Method, Forward<VarTypes>(Vars)...); }

	template<typename UserClass, ESPMode Mode, typename... VarTypes>
	void BindSP(const TSharedPtr<UserClass, Mode>& Object, TMethodPtr<true, UserClass, VarTypes...> Method, VarTypes&&... Vars) { *this = CreateSP(Object, Method, Forward<VarTypes>(Vars)...); }

	// Object must be owned by a shared pointer, as CreateSP calls AsShared on it.
	template<typename UserClass, typename... VarTypes>
	void BindSP(UserClass* Object, TMethodPtr<false, UserClass, VarTypes...> Method, VarTypes&&... Vars) { *this = CreateSP(Object, Method, Forward<VarTypes>(Vars)...); }

	template<typename UserClass, typename... VarTypes>
	void BindSP(const UserClass* Object, TMethodPtr<true, UserClass, VarTypes...> Method, VarTypes&&... Vars) { *this = CreateSP(Object, Method, Forward<VarTypes>(Vars)...); }

	template<typename UserClass, typename... VarTypes>
	void BindUObject(UserClass* Object, TMethodPtr<false, UserClass, VarTypes...> Method, VarTypes&&... Vars) { *this = CreateUObject(Object, Method, Forward<VarTypes>(Vars)...); }

	template<typename UserClass, typename... VarTypes>
	void BindUObject(const UserClass* Object, TMethodPtr<true, UserClass, VarTypes...> Method, VarTypes&&... Vars) { *this = CreateUObject(Object, Method, Forward<VarTypes>(Vars)...); }

	template<typename UserClass, typename FunctorType, typename... VarTypes>
	void BindWeakLambda(UserClass* Owner, FunctorType&& Functor, VarTypes&&... Vars)
	{
		*this = CreateWeakLambda(Owner, Forward<FunctorType>(Functor), Forward<VarTypes>(Vars)...);
	}

	// Running

	// Runs the binding, which must be bound.
	RetType Execute(ParamTypes... Params) const
	{
		// Fails both for a delegate that was never bound and for one whose object has gone. A
		// weakly bound delegate therefore needs an IsBound test just before this call.
		check(IsBound());
		// By-value parameters are moved on into the call, since there is a single receiver;
		// reference parameters stay references.
		return Instance->Execute(Forward<ParamTypes>(Params)...);
	}

	// Runs the binding when there is one that may run; returns whether it ran.
	bool ExecuteIfBound(ParamTypes... Params) const
		requires std::is_void_v<RetType>
	{
		if (!IsBound())
		{
			// Covers the unbound delegate and the vanished object alike. The function exists for
			// void signatures only, because it has no way to hand back a result.
			return false;
		}
		Instance->Execute(Forward<ParamTypes>(Params)...);
		return true;
	}

	// Bound, and not tied to an object that has gone.
	bool IsBound() const { return Instance != nullptr && Instance->IsSafeToExecute(); }

	// Asks about identity only, not whether the binding may still run.
	bool IsBoundToObject(const void* UserObject) const { return Instance != nullptr && Instance->HasSameObject(UserObject); }

	void Unbind()
	{
		// Destroys the callable at once. A handler that unbinds its own delegate must not use its
		// captures or payload afterwards.
		delete Instance;
		Instance = nullptr;
	}

	// An unbound delegate gives a default handle, which TMulticastDelegate::Remove treats as
	// matching nothing.
	FDelegateHandle GetHandle() const { return Instance ? Instance->GetHandle() : FDelegateHandle(); }

private:
	// TMulticastDelegate reads Instance directly, to tell emptied slots and to hold on to the
	// instance during a call.
	template<typename OtherFuncType> friend class TMulticastDelegate;

	// Owned, and null when unbound. Being on the heap, it keeps its address when the delegate is
	// moved.
	InstanceType* Instance = nullptr;
};

// Any number of bindings run by Broadcast, last added first. Bindings may be added or removed while
// a broadcast runs: removed ones are not run afterwards, added ones run from the next broadcast.
template<typename... ParamTypes>
class TMulticastDelegate<void(ParamTypes...)>
{
public:
	// The list accepts void signatures only, as several handlers would have no single return
	// value.
	typedef TDelegate<void(ParamTypes...)> FDelegate;

	template<bool bConst, typename UserClass, typename... VarTypes>
	using TMethodPtr = typename FDelegate::template TMethodPtr<bConst, UserClass, VarTypes...>;

	TMulticastDelegate() = default;
	// Copies the bindings but not LockCount or Parked, so a copy taken by a handler during a
	// broadcast starts out unlocked.
	TMulticastDelegate(const TMulticastDelegate& Other) : InvocationList(Other.InvocationList) {}

	TMulticastDelegate& operator=(const TMulticastDelegate& Other)
	{
		if (this != &Other)
		{
			// Inside this delegate's own broadcast, Clear leaves emptied slots in place and the
			// new bindings are appended after them, so the running loop doesn't reach them.
			Clear();
			InvocationList.Append(Other.InvocationList);
		}
		return *this;
	}

	// Copies the argument, so later changes to the caller's delegate don't affect the list; the
	// overload below takes it over instead.
	FDelegateHandle Add(const FDelegate& Delegate) { return AddDelegate(FDelegate(Delegate)); }
	FDelegateHandle Add(FDelegate&& Delegate) { return AddDelegate(MoveTemp(Delegate)); }

	template<typename... ArgTypes>
	FDelegateHandle AddLambda(ArgTypes&&... Args) { return AddDelegate(FDelegate::CreateLambda(Forward<ArgTypes>(Args)...)); }

	template<typename... VarTypes>
	FDelegateHandle AddStatic(std::type_identity_t<void (*)(ParamTypes..., std::decay_t<VarTypes>...)> Function, VarTypes&&... Vars)
	{
		return AddDelegate(FDelegate::CreateStatic(Function, Forward<VarTypes>(Vars)...));
	}

	template<typename UserClass, typename... VarTypes>
	FDelegateHandle AddRaw(UserClass* Object, TMethodPtr<false, UserClass, VarTypes...> Method, VarTypes&&... Vars)
	{
		// The list can't see Object being destroyed, so its owner has to call Remove with the
		// returned handle or RemoveAll(Object) first.
		return AddDelegate(FDelegate::CreateRaw(Object, Method, Forward<VarTypes>(Vars)...));
	}

	template<typename UserClass, typename... VarTypes>
	FDelegateHandle AddRaw(const UserClass* Object, TMethodPtr<true, UserClass, VarTypes...> Method, VarTypes&&... Vars)
	{
		return AddDelegate(FDelegate::CreateRaw(Object, Method, Forward<VarTypes>(Vars)...));
	}

	template<typename UserClass, ESPMode Mode, typename... VarTypes>
	FDelegateHandle AddSP(const TSharedRef<UserClass, Mode>& Object, TMethodPtr<false, UserClass, VarTypes...> Method, VarTypes&&... Vars)
	{
		// Needs no explicit removal: once the object is gone the binding is skipped, and a later
		// Compact drops it.
		return AddDelegate(FDelegate::CreateSP(Object, Method, Forward<VarTypes>(Vars)...));
	}

	template<typename UserClass, ESPMode Mode, typename... VarTypes>
	FDelegateHandle AddSP(const TSharedRef<UserClass, Mode>& Object, TMethodPtr<true, UserClass, VarTypes...> Method, VarTypes&&... Vars)
	{
		return AddDelegate(FDelegate::CreateSP(Object, Method, Forward<VarTypes>(Vars)...));
	}

	template<typename UserClass, ESPMode Mode, typename... VarTypes>
	FDelegateHandle AddSP(const TSharedPtr<UserClass, Mode>& Object, TMethodPtr<false, UserClass, VarTypes...> Method, VarTypes&&... Vars)
	{
		return AddDelegate(FDelegate::CreateSP(Object, Method, Forward<VarTypes>(Vars)...));
	}

	template<typename UserClass, ESPMode Mode, typename... VarTypes>
	FDelegateHandle AddSP(const TSharedPtr<UserClass, Mode>& Object, TMethodPtr<true, UserClass, VarTypes...> Method, VarTypes&&... Vars)
	{
		return AddDelegate(FDelegate::CreateSP(Object, Method, Forward<VarTypes>(Vars)...));
	}

	template<typename UserClass, typename... VarTypes>
	FDelegateHandle AddSP(UserClass* Object, TMethodPtr<false, UserClass, VarTypes...> Method, VarTypes&&... Vars)
	{
		return AddDelegate(FDelegate::CreateSP(Object, Method, Forward<VarTypes>(Vars)...));
	}

	template<typename UserClass, typename... VarTypes>
	FDelegateHandle AddSP(const UserClass* Object, TMethodPtr<true, UserClass, VarTypes...> Method, VarTypes&&... Vars)
	{
		return AddDelegate(FDelegate::CreateSP(Object, Method, Forward<VarTypes>(Vars)...));
	}

	template<typename UserClass, typename... VarTypes>
	FDelegateHandle AddUObject(UserClass* Object, TMethodPtr<false, UserClass, VarTypes...> Method, VarTypes&&... Vars)
	{
		return AddDelegate(FDelegate::CreateUObject(Object, Method, Forward<VarTypes>(Vars)...));
	}

	template<typename UserClass, typename... VarTypes>
	FDelegateHandle AddUObject(const UserClass* Object, TMethodPtr<true, UserClass, VarTypes...> Method, VarTypes&&... Vars)
	{
		return AddDelegate(FDelegate::CreateUObject(Object, Method, Forward<VarTypes>(Vars)...));
	}

	template<typename UserClass, typename FunctorType, typename... VarTypes>
	FDelegateHandle AddWeakLambda(UserClass* Owner, FunctorType&& Functor, VarTypes&&... Vars)
	{
		return AddDelegate(FDelegate::CreateWeakLambda(Owner, Forward<FunctorType>(Functor), Forward<VarTypes>(Vars)...));
	}

	// Removes the binding with this handle; false when there is none.
	bool Remove(FDelegateHandle Handle)
	{
		// Slots emptied during a broadcast report a default handle, so without this test an unset
		// Handle could match one of them and count as a removal.
		if (!Handle.IsValid())
		{
			return false;
		}
		for (int32 Index = 0; Index < InvocationList.Num(); ++Index)
		{
			if (InvocationList[Index].GetHandle() == Handle)
			{
				RemoveAtIndex(Index);
				return true;
			}
		}
		return false;
	}

	// Removes every binding to UserObject; returns how many went.
	int32 RemoveAll(const void* UserObject)
	{
		int32 Removed = 0;
		// Runs backwards because RemoveAt shifts the later elements down. With matches at 1 and 2,
		// removing 2 first leaves 1 where it was.
		for (int32 Index = InvocationList.Num() - 1; Index >= 0; --Index)
		{
			if (InvocationList[Index].IsBoundToObject(UserObject))
			{
				RemoveAtIndex(Index);
				++Removed;
			}
		}
		return Removed;
	}

	void Clear()
	{
		for (int32 Index = InvocationList.Num() - 1; Index >= 0; --Index)
		{
			// Slots already emptied by a removal during a broadcast have nothing left to park.
			if (InvocationList[Index].Instance)
			{
				RemoveAtIndex(Index);
			}
		}
	}

	// True when some binding may run.
	bool IsBound() const
	{
		// A list with entries can still give false, when every bound object has gone or every slot
		// has been emptied.
		for (const FDelegate& Delegate : InvocationList)
		{
			if (Delegate.IsBound())
			{
				return true;
			}
		}
		return false;
	}

	bool IsBoundToObject(const void* UserObject) const
	{
		for (const FDelegate& Delegate : InvocationList)
		{
			if (Delegate.IsBoundToObject(UserObject))
			{
				return true;
			}
		}
		return false;
	}

	void Broadcast(ParamTypes... Params) const
	{
		// A count rather than a flag, because a handler may broadcast the same delegate again: the
		// inner call raises it to 2, and its end must not tidy the list under the outer loop.
		++LockCount;
		// Backwards, so bindings added by a handler (appended) are not reached in this pass.
		for (int32 Index = InvocationList.Num() - 1; Index >= 0; --Index)
		{
			// The instance stays put while the list may grow under the call; removal only parks it.
			const IBaseDelegateInstance<void(ParamTypes...)>* Instance = InvocationList[Index].Instance;
			// A null instance is a slot emptied by an earlier handler of this pass. The second
			// test skips bindings whose object has died, possibly during this same broadcast.
			if (Instance && Instance->IsSafeToExecute())
			{
				// Passed without Forward on purpose: moving a parameter into the first handler
				// would leave the rest with an emptied value.
				Instance->Execute(Params...);
			}
		}
		if (--LockCount == 0)
		{
			Compact();
		}
	}

private:
	FDelegateHandle AddDelegate(FDelegate&& Delegate)
	{
		// Read before the move below, which leaves Delegate without an instance.
		const FDelegateHandle Handle = Delegate.GetHandle();
		// An unbound delegate is not stored, and the caller gets a default handle.
		if (Delegate.Instance)
		{
			// Tidying shifts elements, so it has to wait while a broadcast walks the list by
			// index.
			if (LockCount == 0)
			{
				// Doing it on each add as well keeps dead bindings from piling up in a delegate
				// that is seldom or never broadcast.
				Compact();
			}
			// Appending is what hides it from the running pass: with two bindings, the handler at
			// index 1 adds one at index 2 and the loop goes on to 0. A nested Broadcast started
			// afterwards does reach it.
			InvocationList.Add(MoveTemp(Delegate));
		}
		return Handle;
	}

	void RemoveAtIndex(int32 Index)
	{
		if (LockCount > 0)
		{
			// A running handler may be the one removed: keep its instance alive until the broadcast ends.
			Parked.Add(MoveTemp(InvocationList[Index]));
			// The empty slot keeps the list's length, so the indices of all running loops stay
			// valid.
			InvocationList[Index] = FDelegate();
		}
		else
		{
			// Shifts the rest down and so keeps the order of adding, on which the order of calls
			// depends.
			InvocationList.RemoveAt(Index);
		}
	}

	// Drops removed bindings and those whose object has gone.
	void Compact() const
	{
		// Destroys the parked callables, so this may run only while LockCount is 0; both callers
		// make sure of that.
		Parked.Empty();
		// IsBound is false for emptied slots and for dead objects alike, so one test finds both.
		InvocationList.RemoveAll([](const FDelegate& Delegate) { return !Delegate.IsBound(); });
	}

	// In the order of adding. Mutable, like the two fields below, because Broadcast is const and
	// still has to tidy up.
	mutable TArray<FDelegate> InvocationList;
	// Bindings removed during a broadcast, held until no handler can still be running from them.
	mutable TArray<FDelegate> Parked;
	// The number of broadcasts now running on this delegate, nested ones included. A plain
	// counter: it covers changes made by handlers, not by other threads.
	mutable int32 LockCount = 0;
};

#include "Delegates/DelegateCombinations.h"
