/*
 * Shares ownership of objects by counting references in a controller block. An owner is an object
 * pointer plus a strong reference; an observer is an object pointer plus a weak one. An object
 * enters as a raw pointer, through a MakeShareable proxy, or built in place by MakeShared; each
 * route makes one controller, then fills in the object's self-reference if its type has one.
 * Copies, casts and conversions reuse that controller, so an object must enter only once, or two
 * controllers would both destroy it. The last owner destroys the object, and the last reference of
 * either kind frees the block.
 */
#pragma once

#include "CoreTypes.h"
#include "Templates/UnrealTemplate.h"
#include "Templates/TypeHash.h"

#include <atomic>
#include <new>
#include <type_traits>

// Reference counting is atomic in both modes; the mode only keeps pointer types apart.
enum class ESPMode : uint8
{
	NotThreadSafe = 0,
	ThreadSafe = 1
};

// The default mode is given here alone, because a default template argument may not be repeated on
// the definitions below.
template<class ObjectType, ESPMode Mode = ESPMode::ThreadSafe> class TSharedRef;
template<class ObjectType, ESPMode Mode = ESPMode::ThreadSafe> class TSharedPtr;
template<class ObjectType, ESPMode Mode = ESPMode::ThreadSafe> class TWeakPtr;
template<class ObjectType, ESPMode Mode = ESPMode::ThreadSafe> class TSharedFromThis;

namespace SharedPointerInternals
{
// Counts owners and observers of one object. The observers' count holds one extra reference on
// behalf of all owners, so the block outlives the object while weak pointers remain.
class FReferenceControllerBase
{
public:
	FReferenceControllerBase() = default;
	// A copied block would split the counts, and each half would end by destroying the object.
	FReferenceControllerBase(const FReferenceControllerBase&) = delete;
	FReferenceControllerBase& operator=(const FReferenceControllerBase&) = delete;
	// ReleaseWeakReference deletes through this base, so the destructor must be virtual to reach
	// the deleter or storage in the derived block.
	virtual ~FReferenceControllerBase() = default;

	// Ends the object's life but not the block's: the counts must stay readable until the last
	// weak reference goes.
	virtual void DestroyObject() = 0;

	// A snapshot: while other threads hold references, the number may be out of date by the time
	// it is used.
	int32 GetSharedReferenceCount() const { return SharedReferenceCount.load(std::memory_order_relaxed); }

	// The caller must already hold a strong reference. That keeps the count above zero, which is
	// why relaxed order is enough.
	void AddSharedReference() { SharedReferenceCount.fetch_add(1, std::memory_order_relaxed); }

	// Adds an owner unless the object is already gone.
	bool ConditionallyAddSharedReference()
	{
		// A plain increment could raise 0 back to 1 while the object is being destroyed. Here the
		// count goes up only if it still equals the value tested. With Count = 2, if another owner
		// leaves first, the exchange fails and reloads Count as 1, and the loop tries to make it
		// 2. Once it reads 0, the loop ends and the caller gets false.
		int32 Count = SharedReferenceCount.load(std::memory_order_relaxed);
		while (Count > 0)
		{
			if (SharedReferenceCount.compare_exchange_weak(Count, Count + 1, std::memory_order_relaxed))
			{
				return true;
			}
		}
		return false;
	}

	void ReleaseSharedReference()
	{
		// fetch_sub returns the value before the subtraction, so 1 marks the last owner.
		// Acquire-release order makes the other owners' earlier writes visible before the object
		// is destroyed.
		if (SharedReferenceCount.fetch_sub(1, std::memory_order_acq_rel) == 1)
		{
			// The object goes first, while the owners' joint weak reference still holds the block;
			// a self-reference inside the object drops its own weak reference during this call.
			// Example: one owner and one weak pointer give counts of 1 and 2. The owner leaves,
			// making 0 and 2, the object is destroyed, and the joint reference goes, making 0 and
			// 1. The weak pointer later takes the last one and frees the block.
			DestroyObject();
			ReleaseWeakReference();
		}
	}

	void AddWeakReference() { WeakReferenceCount.fetch_add(1, std::memory_order_relaxed); }

	void ReleaseWeakReference()
	{
		if (WeakReferenceCount.fetch_sub(1, std::memory_order_acq_rel) == 1)
		{
			// Relies on each controller having been made with plain new. Nothing may touch the
			// members after this.
			delete this;
		}
	}

private:
	// Both start at 1: the creator is the first owner, and the owners together hold one weak
	// reference.
	std::atomic<int32> SharedReferenceCount{1};
	std::atomic<int32> WeakReferenceCount{1};
};

// Owns an object allocated elsewhere and frees it with a deleter.
template<typename ObjectType, typename DeleterType>
class TReferenceControllerWithDeleter final : public FReferenceControllerBase
{
public:
	TReferenceControllerWithDeleter(ObjectType* InObject, DeleterType&& InDeleter)
		: Object(InObject), Deleter(MoveTemp(InDeleter))
	{
	}

	void DestroyObject() override { Deleter(Object); }

private:
	// Keeps the type of the pointer handed in, not that of the shared pointer. A TSharedPtr<Base>
	// made from a Derived* therefore still deletes a Derived*, even if Base has no virtual
	// destructor.
	ObjectType* Object;
	// Runs when the last owner leaves, but is itself destroyed only with the block.
	DeleterType Deleter;
};

// Holds the object in the same allocation as its counts (MakeShared).
template<typename ObjectType>
class TIntrusiveReferenceController final : public FReferenceControllerBase
{
public:
	template<typename... ArgTypes>
	explicit TIntrusiveReferenceController(ArgTypes&&... Args)
	{
		// Built by hand in raw bytes, so the block's own destructor will not destroy it;
		// DestroyObject has to.
		new (static_cast<void*>(Storage)) ObjectType(Forward<ArgTypes>(Args)...);
	}

	ObjectType* GetObjectPtr() { return std::launder(reinterpret_cast<ObjectType*>(Storage)); }

	// Only the destructor runs. The object's bytes belong to the block and stay allocated while a
	// weak pointer remains.
	void DestroyObject() override { GetObjectPtr()->~ObjectType(); }

private:
	alignas(ObjectType) unsigned char Storage[sizeof(ObjectType)];
};

struct FDefaultDeleter
{
	template<typename ObjectType>
	void operator()(ObjectType* Object) const { delete Object; }
};

// What MakeShareable returns: a raw pointer waiting to be owned.
template<typename ObjectType, typename DeleterType = FDefaultDeleter>
struct TRawPtrProxy
{
	// The proxy frees nothing itself. A shared pointer must take it, and only once, because taking
	// it does not clear Object.
	ObjectType* Object;
	DeleterType Deleter;
};

// One strong reference to a controller, copied and released as owners come and go.
class FSharedReferencer
{
public:
	FSharedReferencer() = default;
	// Adopts a reference that is already counted, such as a new controller's first one, and adds
	// none. FWeakReferencer's constructor does add one.
	explicit FSharedReferencer(FReferenceControllerBase* InController) : Controller(InController) {}

	FSharedReferencer(const FSharedReferencer& Other) : Controller(Other.Controller)
	{
		if (Controller)
		{
			Controller->AddSharedReference();
		}
	}

	FSharedReferencer(FSharedReferencer&& Other) noexcept : Controller(Other.Controller)
	{
		Other.Controller = nullptr;
	}

	// Takes a strong reference from a weak one if the object still lives; otherwise stays empty.
	static FSharedReferencer FromWeak(FReferenceControllerBase* WeakController)
	{
		// The caller must hold a weak reference, or the block might be gone. Controller is set
		// only after the count has gone up, so Result's destructor never releases a reference it
		// did not take.
		FSharedReferencer Result;
		if (WeakController && WeakController->ConditionallyAddSharedReference())
		{
			Result.Controller = WeakController;
		}
		return Result;
	}

	~FSharedReferencer()
	{
		if (Controller)
		{
			Controller->ReleaseSharedReference();
		}
	}

	FSharedReferencer& operator=(const FSharedReferencer& Other)
	{
		// Copy takes the new reference before the old one is dropped, so self-assignment cannot
		// bring the count to zero.
		FSharedReferencer Copy(Other);
		::Swap(Controller, Copy.Controller);
		return *this;
	}

	// Other leaves with the old reference, which lives until Other is destroyed or cleared.
	// TSharedPtr's move assignment clears it at once.
	FSharedReferencer& operator=(FSharedReferencer&& Other) noexcept
	{
		::Swap(Controller, Other.Controller);
		return *this;
	}

	FReferenceControllerBase* Get() const { return Controller; }
	bool IsValid() const { return Controller != nullptr; }
	int32 GetSharedReferenceCount() const { return Controller ? Controller->GetSharedReferenceCount() : 0; }

private:
	FReferenceControllerBase* Controller = nullptr;
};

// One weak reference to a controller.
class FWeakReferencer
{
public:
	FWeakReferencer() = default;

	// The controller must still be held by an owner or another weak reference when this is called.
	explicit FWeakReferencer(FReferenceControllerBase* InController) : Controller(InController)
	{
		if (Controller)
		{
			Controller->AddWeakReference();
		}
	}

	FWeakReferencer(const FWeakReferencer& Other) : FWeakReferencer(Other.Controller) {}

	FWeakReferencer(FWeakReferencer&& Other) noexcept : Controller(Other.Controller)
	{
		Other.Controller = nullptr;
	}

	~FWeakReferencer()
	{
		if (Controller)
		{
			Controller->ReleaseWeakReference();
		}
	}

	FWeakReferencer& operator=(const FWeakReferencer& Other)
	{
		FWeakReferencer Copy(Other);
		::Swap(Controller, Copy.Controller);
		return *this;
	}

	FWeakReferencer& operator=(FWeakReferencer&& Other) noexcept
	{
		::Swap(Controller, Other.Controller);
		return *this;
	}

	FReferenceControllerBase* Get() const { return Controller; }

	// The weak reference keeps the block readable after the object has gone. A true result can
	// turn false at once if another thread drops the last owner.
	bool IsValid() const { return Controller != nullptr && Controller->GetSharedReferenceCount() > 0; }

private:
	FReferenceControllerBase* Controller = nullptr;
};

// Gives an object that derives from TSharedFromThis its weak self-reference when first owned.
template<typename ObjectType, ESPMode Mode>
void EnableSharedFromThis(const TSharedPtr<ObjectType, Mode>& Owner)
{
	// Decided at compile time from the pointer's own ObjectType; for types without the typedef the
	// function does nothing. remove_cv lets TSharedPtr<const T> find it as well.
	if constexpr (requires { typename std::remove_cv_t<ObjectType>::SharedFromThisType; })
	{
		// The class named in TSharedFromThis<...>, which may be a base of ObjectType. The
		// conversion below compiles only if that base uses the same Mode as the owner.
		typedef typename std::remove_cv_t<ObjectType>::SharedFromThisType BaseType;
		if (ObjectType* Object = Owner.Get())
		{
			const TSharedFromThis<BaseType, Mode>* Shareable = Object;
			Shareable->UpdateWeakReferenceInternal(Owner);
		}
	}
}

// These select the casting constructors, so a downcast or a dropped const has to be asked for
// explicitly.
struct FStaticCastTag {};
struct FConstCastTag {};
}

// A shared owner that may be null.
template<class ObjectType, ESPMode Mode>
class TSharedPtr
{
public:
	typedef ObjectType ElementType;

	TSharedPtr() = default;
	TSharedPtr(std::nullptr_t) {}

	// Takes ownership of a raw pointer (prefer MakeShared).
	template<typename OtherType, typename = std::enable_if_t<std::is_convertible_v<OtherType*, ObjectType*>>>
	explicit TSharedPtr(OtherType* InObject)
		: Object(InObject)
		, Referencer(InObject ? new SharedPointerInternals::TReferenceControllerWithDeleter<OtherType, SharedPointerInternals::FDefaultDeleter>(InObject, SharedPointerInternals::FDefaultDeleter()) : nullptr)
	{
		// Done in the body because the self-reference copies its controller from Referencer, which
		// must be set by then.
		SharedPointerInternals::EnableSharedFromThis(*this);
	}

	// A null proxy gets no controller, so its deleter is never called.
	template<typename OtherType, typename DeleterType, typename = std::enable_if_t<std::is_convertible_v<OtherType*, ObjectType*>>>
	TSharedPtr(SharedPointerInternals::TRawPtrProxy<OtherType, DeleterType>&& Proxy)
		: Object(Proxy.Object)
		, Referencer(Proxy.Object ? new SharedPointerInternals::TReferenceControllerWithDeleter<OtherType, DeleterType>(Proxy.Object, MoveTemp(Proxy.Deleter)) : nullptr)
	{
		SharedPointerInternals::EnableSharedFromThis(*this);
	}

	TSharedPtr(const TSharedPtr&) = default;
	TSharedPtr& operator=(const TSharedPtr&) = default;

	TSharedPtr(TSharedPtr&& Other) noexcept : Object(Other.Object), Referencer(MoveTemp(Other.Referencer))
	{
		Other.Object = nullptr;
	}

	TSharedPtr& operator=(TSharedPtr&& Other) noexcept
	{
		// Without this test a self-move would end by clearing Object and releasing the reference.
		if (this != &Other)
		{
			Object = Other.Object;
			Referencer = MoveTemp(Other.Referencer);
			Other.Object = nullptr;
			// The swap left the old reference in Other; this releases it now. Object already has
			// its new value, so a destructor that looks back at this pointer does not find the
			// dying object.
			Other.Referencer = SharedPointerInternals::FSharedReferencer();
		}
		return *this;
	}

	// Covers upcasts and added const. Both sides share one Mode, so pointers of different modes do
	// not convert.
	template<typename OtherType, typename = std::enable_if_t<std::is_convertible_v<OtherType*, ObjectType*>>>
	TSharedPtr(const TSharedPtr<OtherType, Mode>& Other) : Object(Other.Object), Referencer(Other.Referencer) {}

	template<typename OtherType, typename = std::enable_if_t<std::is_convertible_v<OtherType*, ObjectType*>>>
	TSharedPtr(TSharedPtr<OtherType, Mode>&& Other) : Object(Other.Object), Referencer(MoveTemp(Other.Referencer))
	{
		Other.Object = nullptr;
	}

	template<typename OtherType, typename = std::enable_if_t<std::is_convertible_v<OtherType*, ObjectType*>>>
	TSharedPtr(const TSharedRef<OtherType, Mode>& Other) : Object(Other.Object), Referencer(Other.Referencer) {}

	// Shares ownership with Owner while pointing at InObject (usually a part of Owner's object).
	template<typename OtherType>
	TSharedPtr(const TSharedPtr<OtherType, Mode>& Owner, ObjectType* InObject) : Object(InObject), Referencer(Owner.Referencer) {}

	// The cast is unchecked, so the caller must know the real type. The controller keeps the
	// pointer it was made with, so destruction is unaffected.
	template<typename OtherType>
	TSharedPtr(const TSharedPtr<OtherType, Mode>& Other, SharedPointerInternals::FStaticCastTag)
		: Object(static_cast<ObjectType*>(Other.Object)), Referencer(Other.Referencer) {}

	template<typename OtherType>
	TSharedPtr(const TSharedPtr<OtherType, Mode>& Other, SharedPointerInternals::FConstCastTag)
		: Object(const_cast<ObjectType*>(Other.Object)), Referencer(Other.Referencer) {}

	TSharedPtr& operator=(std::nullptr_t)
	{
		Reset();
		return *this;
	}

	template<typename OtherType, typename DeleterType>
	TSharedPtr& operator=(SharedPointerInternals::TRawPtrProxy<OtherType, DeleterType>&& Proxy)
	{
		*this = TSharedPtr(MoveTemp(Proxy));
		return *this;
	}

	// Non-null owner of the same object; the pointer must be valid.
	TSharedRef<ObjectType, Mode> ToSharedRef() const
	{
		check(IsValid());
		return TSharedRef<ObjectType, Mode>(*this, SharedPointerInternals::FStaticCastTag());
	}

	ObjectType* Get() const { return Object; }
	// Looks at Object, not at the reference. A pointer made with the Owner and InObject
	// constructor can be null here and still keep Owner's object alive, or be valid with a count
	// of 0 if Owner was empty.
	bool IsValid() const { return Object != nullptr; }
	explicit operator bool() const { return Object != nullptr; }
	// Weak pointers do not count, and a null pointer made without an owner has a count of 0, so it
	// is not unique.
	bool IsUnique() const { return Referencer.GetSharedReferenceCount() == 1; }
	int32 GetSharedReferenceCount() const { return Referencer.GetSharedReferenceCount(); }

	ObjectType* operator->() const
	{
		check(IsValid());
		return Object;
	}

	// A template so that TSharedPtr<void> can exist: void& is not a valid type, and this signature
	// is formed only on use.
	template<typename T = ObjectType, typename = std::enable_if_t<!std::is_void_v<T>>>
	T& operator*() const
	{
		check(IsValid());
		return *Object;
	}

	// Goes through move assignment, so Object is already null when the old object's destructor
	// runs.
	void Reset()
	{
		*this = TSharedPtr();
	}

	// Hashes the raw pointer, the same value operator== compares, so equal pointers of one type
	// hash alike.
	friend uint32 GetTypeHash(const TSharedPtr& Ptr) { return GetTypeHash(Ptr.Object); }

private:
	// Each ObjectType makes an unrelated class, so conversions need this to read the other
	// pointer's private members.
	template<class OtherType, ESPMode OtherMode> friend class TSharedPtr;
	template<class OtherType, ESPMode OtherMode> friend class TSharedRef;
	template<class OtherType, ESPMode OtherMode> friend class TWeakPtr;

	// Takes over a reference already counted, as Pin() needs, and leaves the self-reference alone.
	TSharedPtr(ObjectType* InObject, SharedPointerInternals::FSharedReferencer&& InReferencer)
		: Object(InObject), Referencer(MoveTemp(InReferencer))
	{
	}

	ObjectType* Object = nullptr;
	SharedPointerInternals::FSharedReferencer Referencer;
};

// A shared owner that is never null.
template<class ObjectType, ESPMode Mode>
class TSharedRef
{
public:
	typedef ObjectType ElementType;

	// Makes a controller without a branch for null, because null is not a legal argument here.
	template<typename OtherType, typename = std::enable_if_t<std::is_convertible_v<OtherType*, ObjectType*>>>
	explicit TSharedRef(OtherType* InObject)
		: Object(InObject)
		, Referencer(new SharedPointerInternals::TReferenceControllerWithDeleter<OtherType, SharedPointerInternals::FDefaultDeleter>(InObject, SharedPointerInternals::FDefaultDeleter()))
	{
		check(InObject != nullptr);
		// The temporary owner raises the count from 1 to 2 and drops it back to 1. The reference
		// held here keeps the object alive meanwhile.
		SharedPointerInternals::EnableSharedFromThis(TSharedPtr<ObjectType, Mode>(*this));
	}

	template<typename OtherType, typename DeleterType, typename = std::enable_if_t<std::is_convertible_v<OtherType*, ObjectType*>>>
	TSharedRef(SharedPointerInternals::TRawPtrProxy<OtherType, DeleterType>&& Proxy)
		: Object(Proxy.Object)
		, Referencer(new SharedPointerInternals::TReferenceControllerWithDeleter<OtherType, DeleterType>(Proxy.Object, MoveTemp(Proxy.Deleter)))
	{
		check(Proxy.Object != nullptr);
		SharedPointerInternals::EnableSharedFromThis(TSharedPtr<ObjectType, Mode>(*this));
	}

	// A moved-from reference stays valid: moving copies.
	TSharedRef(const TSharedRef&) = default;
	// Declaring the copy operations stops the language from adding moves, so an rvalue source is
	// copied and its count goes up.
	TSharedRef& operator=(const TSharedRef&) = default;

	template<typename OtherType, typename = std::enable_if_t<std::is_convertible_v<OtherType*, ObjectType*>>>
	TSharedRef(const TSharedRef<OtherType, Mode>& Other) : Object(Other.Object), Referencer(Other.Referencer) {}

	template<typename OtherType>
	TSharedRef(const TSharedRef<OtherType, Mode>& Other, SharedPointerInternals::FStaticCastTag)
		: Object(static_cast<ObjectType*>(Other.Object)), Referencer(Other.Referencer) {}

	template<typename OtherType>
	TSharedRef(const TSharedRef<OtherType, Mode>& Other, SharedPointerInternals::FConstCastTag)
		: Object(const_cast<ObjectType*>(Other.Object)), Referencer(Other.Referencer) {}

	// The way from a nullable pointer to a reference, used by ToSharedRef; a null source stops at
	// the check.
	template<typename OtherType>
	TSharedRef(const TSharedPtr<OtherType, Mode>& Other, SharedPointerInternals::FStaticCastTag)
		: Object(static_cast<ObjectType*>(Other.Object)), Referencer(Other.Referencer)
	{
		check(Object != nullptr);
	}

	TSharedPtr<ObjectType, Mode> ToSharedPtr() const { return TSharedPtr<ObjectType, Mode>(*this); }
	TWeakPtr<ObjectType, Mode> ToWeakPtr() const { return TWeakPtr<ObjectType, Mode>(*this); }

	ObjectType& Get() const { return *Object; }
	ObjectType* operator->() const { return Object; }

	template<typename T = ObjectType, typename = std::enable_if_t<!std::is_void_v<T>>>
	T& operator*() const { return *Object; }

	bool IsValid() const { return true; }
	bool IsUnique() const { return Referencer.GetSharedReferenceCount() == 1; }
	int32 GetSharedReferenceCount() const { return Referencer.GetSharedReferenceCount(); }

	friend uint32 GetTypeHash(const TSharedRef& Ref) { return GetTypeHash(Ref.Object); }

private:
	template<class OtherType, ESPMode OtherMode> friend class TSharedPtr;
	template<class OtherType, ESPMode OtherMode> friend class TSharedRef;
	template<class OtherType, ESPMode OtherMode> friend class TWeakPtr;
	// MakeShared needs the private constructor below, which adopts a new controller's first
	// reference.
	template<typename OtherType, ESPMode OtherMode, typename... ArgTypes>
	friend TSharedRef<OtherType, OtherMode> MakeShared(ArgTypes&&... Args);

	TSharedRef(ObjectType* InObject, SharedPointerInternals::FSharedReferencer&& InReferencer)
		: Object(InObject), Referencer(MoveTemp(InReferencer))
	{
	}

	ObjectType* Object;
	SharedPointerInternals::FSharedReferencer Referencer;
};

// An observer that does not keep the object alive; Pin() gives an owner while it lives.
template<class ObjectType, ESPMode Mode>
class TWeakPtr
{
public:
	typedef ObjectType ElementType;

	TWeakPtr() = default;
	TWeakPtr(std::nullptr_t) {}

	// Raises only the observers' count. Object must not be followed until Pin() has obtained an
	// owner.
	template<typename OtherType, typename = std::enable_if_t<std::is_convertible_v<OtherType*, ObjectType*>>>
	TWeakPtr(const TSharedPtr<OtherType, Mode>& Shared) : Object(Shared.Object), Referencer(Shared.Referencer.Get()) {}

	template<typename OtherType, typename = std::enable_if_t<std::is_convertible_v<OtherType*, ObjectType*>>>
	TWeakPtr(const TSharedRef<OtherType, Mode>& Shared) : Object(Shared.Object), Referencer(Shared.Referencer.Get()) {}

	template<typename OtherType, typename = std::enable_if_t<std::is_convertible_v<OtherType*, ObjectType*>>>
	TWeakPtr(const TWeakPtr<OtherType, Mode>& Other) : Object(Other.Object), Referencer(Other.Referencer) {}

	template<typename OtherType>
	TWeakPtr(const TWeakPtr<OtherType, Mode>& Other, SharedPointerInternals::FStaticCastTag)
		: Object(static_cast<ObjectType*>(Other.Object)), Referencer(Other.Referencer) {}

	TWeakPtr(const TWeakPtr&) = default;
	TWeakPtr(TWeakPtr&&) = default;
	TWeakPtr& operator=(const TWeakPtr&) = default;
	TWeakPtr& operator=(TWeakPtr&&) = default;

	TWeakPtr& operator=(std::nullptr_t)
	{
		Reset();
		return *this;
	}

	// An owner of the object, or null once the last owner has gone.
	TSharedPtr<ObjectType, Mode> Pin() const
	{
		// The reference is taken first, and Object is used only if that worked. Testing IsValid()
		// and then reading Object would leave a gap in which the last owner could go.
		SharedPointerInternals::FSharedReferencer Shared = SharedPointerInternals::FSharedReferencer::FromWeak(Referencer.Get());
		ObjectType* Pinned = Shared.IsValid() ? Object : nullptr;
		// The reference moves into the result, so a successful Pin() adds exactly one owner.
		return TSharedPtr<ObjectType, Mode>(Pinned, MoveTemp(Shared));
	}

	bool IsValid() const { return Object != nullptr && Referencer.IsValid(); }

	void Reset()
	{
		Object = nullptr;
		// Frees the block if the object has already gone and this was the last weak reference.
		Referencer = SharedPointerInternals::FWeakReferencer();
	}

	// True when both observe the same object, alive or not.
	template<typename OtherType>
	bool HasSameObject(OtherType* InOther) const { return Pin().Get() == InOther; }

	friend bool operator==(const TWeakPtr& A, const TWeakPtr& B) { return A.Pin().Get() == B.Pin().Get(); }
	friend bool operator!=(const TWeakPtr& A, const TWeakPtr& B) { return !(A == B); }

	friend uint32 GetTypeHash(const TWeakPtr& Ptr) { return GetTypeHash(Ptr.Object); }

private:
	template<class OtherType, ESPMode OtherMode> friend class TWeakPtr;
	template<class OtherType, ESPMode OtherMode> friend class TSharedPtr;

	ObjectType* Object = nullptr;
	SharedPointerInternals::FWeakReferencer Referencer;
};

// Lets an object owned by shared pointers hand out owners of itself.
template<class ObjectType, ESPMode Mode>
class TSharedFromThis
{
public:
	typedef ObjectType SharedFromThisType;

	// Needs an owner in place. WeakThis is filled after construction, so a call from the
	// constructor stops at the check; so does one from a destructor run by the last owner, because
	// the count is then 0.
	TSharedRef<ObjectType, Mode> AsShared()
	{
		TSharedPtr<ObjectType, Mode> Shared = WeakThis.Pin();
		check(Shared.IsValid());
		return Shared.ToSharedRef();
	}

	TSharedRef<const ObjectType, Mode> AsShared() const
	{
		TSharedPtr<const ObjectType, Mode> Shared = WeakThis.Pin();
		check(Shared.IsValid());
		return Shared.ToSharedRef();
	}

	TWeakPtr<ObjectType, Mode> AsWeak() { return WeakThis; }
	TWeakPtr<const ObjectType, Mode> AsWeak() const { return WeakThis; }

	bool DoesSharedInstanceExist() const { return WeakThis.IsValid(); }

	// Called when a shared pointer first takes the object; later owners share the first one.
	template<typename SharedType>
	void UpdateWeakReferenceInternal(const TSharedPtr<SharedType, Mode>& Owner) const
	{
		// Fills only an empty or expired self-reference, so one that still has owners keeps its
		// controller.
		if (!WeakThis.IsValid())
		{
			// Shares Owner's controller while pointing at the ObjectType part; a new controller
			// would destroy the object a second time. The const_cast is needed because Owner may
			// be a TSharedPtr<const T> while WeakThis holds a non-const pointer. The temporary
			// owner is gone after this statement, leaving only the weak reference.
			WeakThis = TSharedPtr<ObjectType, Mode>(Owner, static_cast<ObjectType*>(const_cast<std::remove_cv_t<SharedType>*>(Owner.Get())));
		}
	}

protected:
	TSharedFromThis() = default;
	// The self-reference belongs to one object. A copy starts with none, and assignment keeps the
	// target's own; copying it would make AsShared() on the copy return the source object.
	TSharedFromThis(const TSharedFromThis&) {}
	TSharedFromThis& operator=(const TSharedFromThis&) { return *this; }
	~TSharedFromThis() = default;

	// An owner of a derived object from inside its own member functions.
	template<class OtherType>
	static TSharedRef<OtherType, Mode> SharedThis(OtherType* ThisPtr)
	{
		// AsShared() gives an owner of the class named in TSharedFromThis, so the result is cast
		// back down to the type ThisPtr already had.
		return TSharedRef<OtherType, Mode>(ThisPtr->AsShared(), SharedPointerInternals::FStaticCastTag());
	}

	template<class OtherType>
	static TSharedRef<const OtherType, Mode> SharedThis(const OtherType* ThisPtr)
	{
		return TSharedRef<const OtherType, Mode>(ThisPtr->AsShared(), SharedPointerInternals::FStaticCastTag());
	}

private:
	// Mutable because it is filled through a const pointer, which lets a TSharedPtr<const T> be
	// the first owner.
	mutable TWeakPtr<ObjectType, Mode> WeakThis;
};

template<typename ObjectType, ESPMode Mode = ESPMode::ThreadSafe, typename... ArgTypes>
TSharedRef<ObjectType, Mode> MakeShared(ArgTypes&&... Args)
{
	// One allocation holds counts and object. The controller calls ObjectType's constructor, so
	// that constructor must be accessible to it; a class with a private one can pass its own new
	// expression to MakeShareable instead.
	auto* Controller = new SharedPointerInternals::TIntrusiveReferenceController<ObjectType>(Forward<ArgTypes>(Args)...);
	TSharedRef<ObjectType, Mode> Result(Controller->GetObjectPtr(), SharedPointerInternals::FSharedReferencer(Controller));
	// The adopting constructor used above does not fill in the self-reference, so it is done here.
	SharedPointerInternals::EnableSharedFromThis(TSharedPtr<ObjectType, Mode>(Result));
	return Result;
}

template<typename ObjectType>
SharedPointerInternals::TRawPtrProxy<ObjectType> MakeShareable(ObjectType* Object)
{
	return SharedPointerInternals::TRawPtrProxy<ObjectType>{Object, SharedPointerInternals::FDefaultDeleter()};
}

// decay_t makes the proxy hold the deleter by value, as it has to last until the controller takes
// it. An lvalue deleter is copied, a temporary moved.
template<typename ObjectType, typename DeleterType>
SharedPointerInternals::TRawPtrProxy<ObjectType, std::decay_t<DeleterType>> MakeShareable(ObjectType* Object, DeleterType&& Deleter)
{
	return SharedPointerInternals::TRawPtrProxy<ObjectType, std::decay_t<DeleterType>>{Object, Forward<DeleterType>(Deleter)};
}

// The result is a further owner: a count of 1 becomes 2, and the source keeps its reference. A
// null source gives a null result.
template<typename CastToType, typename CastFromType, ESPMode Mode>
TSharedPtr<CastToType, Mode> StaticCastSharedPtr(const TSharedPtr<CastFromType, Mode>& InSharedPtr)
{
	return TSharedPtr<CastToType, Mode>(InSharedPtr, SharedPointerInternals::FStaticCastTag());
}

template<typename CastToType, typename CastFromType, ESPMode Mode>
TSharedRef<CastToType, Mode> StaticCastSharedRef(const TSharedRef<CastFromType, Mode>& InSharedRef)
{
	return TSharedRef<CastToType, Mode>(InSharedRef, SharedPointerInternals::FStaticCastTag());
}

// Does not pin, so only the observers' count goes up.
template<typename CastToType, typename CastFromType, ESPMode Mode>
TWeakPtr<CastToType, Mode> StaticCastWeakPtr(const TWeakPtr<CastFromType, Mode>& InWeakPtr)
{
	return TWeakPtr<CastToType, Mode>(InWeakPtr, SharedPointerInternals::FStaticCastTag());
}

template<typename CastToType, typename CastFromType, ESPMode Mode>
TSharedPtr<CastToType, Mode> ConstCastSharedPtr(const TSharedPtr<CastFromType, Mode>& InSharedPtr)
{
	return TSharedPtr<CastToType, Mode>(InSharedPtr, SharedPointerInternals::FConstCastTag());
}

template<typename CastToType, typename CastFromType, ESPMode Mode>
TSharedRef<CastToType, Mode> ConstCastSharedRef(const TSharedRef<CastFromType, Mode>& InSharedRef)
{
	return TSharedRef<CastToType, Mode>(InSharedRef, SharedPointerInternals::FConstCastTag());
}

// Comparisons by the object pointed at.
template<typename A, typename B, ESPMode Mode>
bool operator==(const TSharedPtr<A, Mode>& X, const TSharedPtr<B, Mode>& Y) { return X.Get() == Y.Get(); }
template<typename A, typename B, ESPMode Mode>
bool operator!=(const TSharedPtr<A, Mode>& X, const TSharedPtr<B, Mode>& Y) { return X.Get() != Y.Get(); }
// A TSharedRef's Get() returns a reference, so its address is taken to compare pointers rather
// than the objects' values.
template<typename A, typename B, ESPMode Mode>
bool operator==(const TSharedRef<A, Mode>& X, const TSharedRef<B, Mode>& Y) { return &X.Get() == &Y.Get(); }
template<typename A, typename B, ESPMode Mode>
bool operator!=(const TSharedRef<A, Mode>& X, const TSharedRef<B, Mode>& Y) { return &X.Get() != &Y.Get(); }
template<typename A, typename B, ESPMode Mode>
bool operator==(const TSharedPtr<A, Mode>& X, const TSharedRef<B, Mode>& Y) { return X.Get() == &Y.Get(); }
template<typename A, typename B, ESPMode Mode>
bool operator!=(const TSharedPtr<A, Mode>& X, const TSharedRef<B, Mode>& Y) { return X.Get() != &Y.Get(); }
template<typename A, typename B, ESPMode Mode>
bool operator==(const TSharedRef<A, Mode>& X, const TSharedPtr<B, Mode>& Y) { return &X.Get() == Y.Get(); }
template<typename A, typename B, ESPMode Mode>
bool operator!=(const TSharedRef<A, Mode>& X, const TSharedPtr<B, Mode>& Y) { return &X.Get() != Y.Get(); }
template<typename A, ESPMode Mode>
bool operator==(const TSharedPtr<A, Mode>& X, std::nullptr_t) { return !X.IsValid(); }
template<typename A, ESPMode Mode>
bool operator!=(const TSharedPtr<A, Mode>& X, std::nullptr_t) { return X.IsValid(); }
// Also true once the observed object has gone, not just for a weak pointer that was never set.
template<typename A, ESPMode Mode>
bool operator==(const TWeakPtr<A, Mode>& X, std::nullptr_t) { return !X.IsValid(); }
template<typename A, ESPMode Mode>
bool operator!=(const TWeakPtr<A, Mode>& X, std::nullptr_t) { return X.IsValid(); }
