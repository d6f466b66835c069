/*
 * Supplies the statements a native thunk is written with: P_GET lines that declare a local per
 * parameter and advance the frame, then P_FINISH, then the native call between P_NATIVE_BEGIN and
 * P_NATIVE_END. They expect variables named Stack and Context, as DEFINE_FUNCTION declares them.
 * Skipping or swapping a reader shifts the parameters read after it.
 */
#pragma once

#include "UObject/Script.h"
#include "UObject/Stack.h"

// Parameter readers of native thunks, in declaration order.
#define P_GET_PROPERTY(PropertyType, ParamName) \
	typename PropertyType::TCppType ParamName = PropertyType::GetDefaultPropertyValue(); \
	Stack.StepCompiledIn(&ParamName);
// Binds to the value inside the parameter record instead of a copy, so what the native function
// writes is there for the caller.
#define P_GET_PROPERTY_REF(PropertyType, ParamName) \
	typename PropertyType::TCppType& ParamName = Stack.StepCompiledInRef<typename PropertyType::TCppType>();
#define P_GET_UBOOL(ParamName) \
	bool ParamName = false; \
	Stack.StepCompiledIn(&ParamName);
#define P_GET_UBOOL_REF(ParamName) bool& ParamName = Stack.StepCompiledInRef<bool>();
#define P_GET_OBJECT(ObjectType, ParamName) \
	ObjectType* ParamName = nullptr; \
	Stack.StepCompiledIn(&ParamName);
#define P_GET_OBJECT_REF(ObjectType, ParamName) ObjectType*& ParamName = Stack.StepCompiledInRef<ObjectType*>();
// ObjectType is the whole weak pointer type here, whereas P_GET_OBJECT takes the bare class and
// adds the asterisk.
#define P_GET_WEAKOBJECT(ObjectType, ParamName) \
	ObjectType ParamName; \
	Stack.StepCompiledIn(&ParamName);
#define P_GET_STRUCT(StructType, ParamName) \
	StructType ParamName{}; \
	Stack.StepCompiledIn(&ParamName);
#define P_GET_STRUCT_REF(StructType, ParamName) StructType& ParamName = Stack.StepCompiledInRef<StructType>();
#define P_GET_ENUM(EnumType, ParamName) \
	EnumType ParamName{}; \
	Stack.StepCompiledIn(&ParamName);
#define P_GET_ENUM_REF(EnumType, ParamName) EnumType& ParamName = Stack.StepCompiledInRef<EnumType>();
#define P_GET_TARRAY(ElementType, ParamName) \
	TArray<ElementType> ParamName; \
	Stack.StepCompiledIn(&ParamName);
#define P_GET_TARRAY_REF(ElementType, ParamName) TArray<ElementType>& ParamName = Stack.StepCompiledInRef<TArray<ElementType>>();
#define P_GET_TMAP(KeyType, ValueType, ParamName) \
	TMap<KeyType, ValueType> ParamName; \
	Stack.StepCompiledIn(&ParamName);
#define P_GET_TMAP_REF(KeyType, ValueType, ParamName) TMap<KeyType, ValueType>& ParamName = Stack.StepCompiledInRef<TMap<KeyType, ValueType>>();

#define P_FINISH Stack.Finish()
#define P_NATIVE_BEGIN {
#define P_NATIVE_END }
#define P_THIS_OBJECT (Context)
// Unchecked at run time: Context must really be a ClassType.
#define P_THIS_CAST(ClassType) static_cast<ClassType*>(P_THIS_OBJECT)
#define P_THIS P_THIS_CAST(ThisClass)
