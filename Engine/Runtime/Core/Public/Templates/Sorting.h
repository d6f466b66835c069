#pragma once

// Wraps a sort predicate so that containers of pointers are ordered by their pointees.
template<typename ElementType, typename PredicateType>
struct TDereferenceWrapper
{
	const PredicateType& Predicate;

	bool operator()(const ElementType& A, const ElementType& B) const
	{
		return Predicate(A, B);
	}
};

template<typename ElementType, typename PredicateType>
struct TDereferenceWrapper<ElementType*, PredicateType>
{
	const PredicateType& Predicate;

	bool operator()(ElementType* A, ElementType* B) const
	{
		return Predicate(*A, *B);
	}
};
