#pragma once

#include "CoreTypes.h"
#include "Templates/TypeHash.h"

#include <atomic>

// Identifies one binding, for removal from a multicast delegate. Default handles are invalid.
class FDelegateHandle
{
public:
	enum EGenerateNewHandleType
	{
		GenerateNewHandle
	};

	FDelegateHandle() = default;

	explicit FDelegateHandle(EGenerateNewHandleType) : ID(GenerateNewID()) {}

	bool IsValid() const { return ID != 0; }
	void Reset() { ID = 0; }

	friend bool operator==(const FDelegateHandle& A, const FDelegateHandle& B) { return A.ID == B.ID; }
	friend bool operator!=(const FDelegateHandle& A, const FDelegateHandle& B) { return A.ID != B.ID; }
	friend uint32 GetTypeHash(const FDelegateHandle& Handle) { return GetTypeHash(Handle.ID); }

private:
	static uint64 GenerateNewID()
	{
		static std::atomic<uint64> NextID{1};
		return NextID.fetch_add(1, std::memory_order_relaxed);
	}

	uint64 ID = 0;
};

// One bound callable of a delegate with this signature.
template<typename FuncType> class IBaseDelegateInstance;

template<typename RetType, typename... ParamTypes>
class IBaseDelegateInstance<RetType(ParamTypes...)>
{
public:
	IBaseDelegateInstance() : Handle(FDelegateHandle::GenerateNewHandle) {}
	IBaseDelegateInstance(const IBaseDelegateInstance&) = default;
	virtual ~IBaseDelegateInstance() = default;

	virtual IBaseDelegateInstance* CreateCopy() const = 0;

	// False once the object the binding is weakly tied to is gone.
	virtual bool IsSafeToExecute() const = 0;

	// Runs the binding; callers make sure it is safe to.
	virtual RetType Execute(ParamTypes... Params) const = 0;

	virtual bool HasSameObject(const void* UserObject) const = 0;

	FDelegateHandle GetHandle() const { return Handle; }

private:
	FDelegateHandle Handle;
};
