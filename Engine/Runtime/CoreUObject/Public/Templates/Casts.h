#pragma once

#include "UObject/Class.h"
#include "UObject/ObjectPtr.h"

#include <type_traits>

namespace UE::CoreUObject::Private
{
template<class From, class To>
using TCastResult = std::conditional_t<std::is_const_v<From>, const std::remove_const_t<To>, To>;
}

// The object as a To when it is one (a To or a subclass), else null.
template<class To, class From>
UE::CoreUObject::Private::TCastResult<From, To>* Cast(From* Src)
{
	return Src && Src->IsA(std::remove_const_t<To>::StaticClass()) ? static_cast<UE::CoreUObject::Private::TCastResult<From, To>*>(Src) : nullptr;
}

template<class To, class From>
UE::CoreUObject::Private::TCastResult<From, To>* Cast(const TObjectPtr<From>& Src)
{
	return Cast<To>(Src.Get());
}

// The object as a To when its class is exactly To, else null.
template<class To, class From>
UE::CoreUObject::Private::TCastResult<From, To>* ExactCast(From* Src)
{
	return Src && Src->GetClass() == std::remove_const_t<To>::StaticClass() ? static_cast<UE::CoreUObject::Private::TCastResult<From, To>*>(Src)
																		: nullptr;
}

// As Cast, and stops the process when a non-null object is not a To.
template<class To, class From>
UE::CoreUObject::Private::TCastResult<From, To>* CastChecked(From* Src)
{
	auto* Result = Cast<To>(Src);
	check(Src == nullptr || Result != nullptr);
	return Result;
}

template<class To, class From>
UE::CoreUObject::Private::TCastResult<From, To>* CastChecked(const TObjectPtr<From>& Src)
{
	return CastChecked<To>(Src.Get());
}
