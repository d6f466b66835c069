/*
 * Maps a C++ type to a tree of property objects at compile time. MakeProperty wraps the caller's
 * class list in a cursor and enters TPropertyFactory, whose specialisations handle pointers,
 * wrappers and containers while the general template handles plain values. Containers recurse into
 * their element types with the same cursor, so the order of recursion decides which class each
 * reference receives. The outermost property is returned without being added to its owner; the
 * caller has to do that.
 */
#pragma once

#include "CoreMinimal.h"
#include "Containers/EnumAsByte.h"
#include "Templates/SubclassOf.h"
#include "UObject/UnrealType.h"

#include <new>
#include <type_traits>

// Makes the reflected property of a C++ member type: the generated code and the script-class
// builder describe members by their C++ type, and this picks the property class, its size,
// alignment and native operations. Object, class and weak references take their classes, in
// depth-first order of the type, from a cursor.
namespace UE::CoreUObject::Private
{
// Passed by reference through the whole recursion, so each Next() advances it for all later
// members of the type. For TMap<A*, TArray<TSubclassOf<B>>> the key takes entry 0 and the array
// element entry 1; a list in another order would give references the wrong classes without any
// error.
struct FClassCursor
{
	const UClass* const* It = nullptr;
	const UClass* const* End = nullptr;

	UClass* Next()
	{
		// An empty or exhausted list falls back to UObject, the widest class, instead of reading
		// past the end.
		if (It == End)
		{
			return UObject::StaticClass();
		}
		return const_cast<UClass*>(*It++);
	}
};

// T is the whole array type, not its element. The lambdas restore that type from void pointers, so
// property code can work on an array without knowing what it holds.
template<typename T>
struct TArrayOpsFor
{
	static const FScriptArrayOps& Get()
	{
		// Built once per array type and kept for the life of the program, so properties can share
		// it. The initialisers are positional and must follow the order that FScriptArrayOps
		// expects.
		static const FScriptArrayOps Ops{
			static_cast<int32>(sizeof(T)),
			static_cast<int32>(alignof(T)),
			[](void* A) { new (A) T(); },
			[](void* A) { static_cast<T*>(A)->~T(); },
			[](void* D, const void* S) { *static_cast<T*>(D) = *static_cast<const T*>(S); },
			[](const void* A) { return static_cast<const T*>(A)->Num(); },
			[](void* A) { return reinterpret_cast<uint8*>(static_cast<T*>(A)->GetData()); },
			[](void* A, int32 NewNum) { static_cast<T*>(A)->SetNum(NewNum); },
			[](void* A, int32 Index, int32 Count) {
				T& Array = *static_cast<T*>(A);
				// A negative or too large index, or a count below one, removes nothing. An
				// excessive count is cut to the tail: with 5 elements, index 3 and count 10, 2 are
				// removed. Comparing with Num() - Index avoids the overflow that Index + Count
				// could cause.
				if (Index >= 0 && Count > 0 && Index < Array.Num())
				{
					Array.RemoveAt(Index, Count > Array.Num() - Index ? Array.Num() - Index : Count);
				}
			}};
		return Ops;
	}
};

// The key and value types are read off the map's own iterator, so only the map type has to be
// given.
template<typename T>
struct TMapOpsFor
{
	using KeyType = std::remove_cv_t<std::remove_reference_t<decltype(std::declval<T&>().begin()->Key)>>;
	using ValueType = std::remove_cv_t<std::remove_reference_t<decltype(std::declval<T&>().begin()->Value)>>;

	static const FScriptMapOps& Get()
	{
		static const FScriptMapOps Ops{
			static_cast<int32>(sizeof(T)),
			static_cast<int32>(alignof(T)),
			[](void* M) { new (M) T(); },
			[](void* M) { static_cast<T*>(M)->~T(); },
			[](void* D, const void* S) { *static_cast<T*>(D) = *static_cast<const T*>(S); },
			[](const void* M) { return static_cast<const T*>(M)->Num(); },
			[](void* M, TFunctionRef<void(void*, void*)> Visit) {
				for (auto& Pair : *static_cast<T*>(M))
				{
					// Keys are handed out as mutable pointers to fit the visitor's signature. A
					// visitor must not change a key in a way that alters its hash or equality, or
					// lookups will no longer find the entry.
					Visit(const_cast<KeyType*>(&Pair.Key), &Pair.Value);
				}
			},
			[](void* M, const void* Key) -> void* { return static_cast<T*>(M)->Find(*static_cast<const KeyType*>(Key)); },
			[](void* M, const void* Key, const void* Value) -> void* {
				// The key and value are passed by const reference, and the result points at the
				// value inside the map rather than at the caller's copy.
				return &static_cast<T*>(M)->Add(*static_cast<const KeyType*>(Key), *static_cast<const ValueType*>(Value));
			},
			[](void* M) { static_cast<T*>(M)->Empty(); }};
		return Ops;
	}
};

template<typename T>
struct TPropertyFactory
{
	static FProperty* Make(FFieldVariant Owner, FName Name, int32 Offset, EPropertyFlags Flags, FClassCursor& Classes)
	{
		// The order of the tests matters: exact types come first and the general class test last,
		// since strings, names, texts and delegates would otherwise be treated as reflected
		// structures. Branches not taken are discarded, so StaticEnum and TBaseStructure are only
		// instantiated for types that reach them.
		if constexpr (std::is_same_v<T, bool>)
		{
			return new FBoolProperty(Owner, Name, Offset, Flags);
		}
		else if constexpr (std::is_same_v<T, uint8>)
		{
			return new FByteProperty(Owner, Name, Offset, Flags);
		}
		else if constexpr (std::is_same_v<T, int32>)
		{
			return new FIntProperty(Owner, Name, Offset, Flags);
		}
		else if constexpr (std::is_same_v<T, int64>)
		{
			return new FInt64Property(Owner, Name, Offset, Flags);
		}
		else if constexpr (std::is_same_v<T, float>)
		{
			return new FFloatProperty(Owner, Name, Offset, Flags);
		}
		else if constexpr (std::is_same_v<T, double>)
		{
			return new FDoubleProperty(Owner, Name, Offset, Flags);
		}
		else if constexpr (std::is_same_v<T, FString>)
		{
			return new FStrProperty(Owner, Name, Offset, Flags);
		}
		else if constexpr (std::is_same_v<T, FName>)
		{
			return new FNameProperty(Owner, Name, Offset, Flags);
		}
		else if constexpr (std::is_same_v<T, FText>)
		{
			return new FTextProperty(Owner, Name, Offset, Flags);
		}
		else if constexpr (std::is_enum_v<T>)
		{
			// The value is stored through a byte property, so a wider enumeration would be read
			// and written only in part.
			static_assert(sizeof(T) == 1, "reflected enumeration members need the underlying type uint8");
			static_assert(TIsReflectedEnum<T>::Value, "the enumeration of a reflected member must be a UENUM");
			FEnumProperty* Property = nullptr;
			// Offset 0 because the number occupies the same byte as the enumeration value. It gets
			// no owner here and is handed to the enumeration property.
			FByteProperty* Underlying = new FByteProperty(FFieldVariant(), TEXT("UnderlyingType"), 0, CPF_None);
			Property = new FEnumProperty(Owner, Name, Offset, Flags, StaticEnum<T>(), Underlying);
			return Property;
		}
		else if constexpr (std::is_base_of_v<FMulticastScriptDelegate, T>)
		{
			// The property sees the member as its base class, so data added by a derived delegate
			// type would go unnoticed.
			static_assert(sizeof(T) == sizeof(FMulticastScriptDelegate), "a dynamic delegate type adds no members");
			return new FMulticastDelegateProperty(Owner, Name, Offset, Flags);
		}
		else if constexpr (std::is_base_of_v<FScriptDelegate, T>)
		{
			static_assert(sizeof(T) == sizeof(FScriptDelegate), "a dynamic delegate type adds no members");
			return new FDelegateProperty(Owner, Name, Offset, Flags);
		}
		else if constexpr (std::is_class_v<T>)
		{
			// The structure must offer StaticStruct() or have its own TBaseStructure
			// specialisation; any other class stops compilation here.
			return new FStructProperty(Owner, Name, Offset, Flags, TBaseStructure<T>::Get());
		}
		else
		{
			// The condition depends on T, so it fails only when an unsupported type actually
			// reaches this branch.
			static_assert(sizeof(T) == 0, "unsupported reflected type");
			return nullptr;
		}
	}
};

template<typename T>
struct TPropertyFactory<T*>
{
	static FProperty* Make(FFieldVariant Owner, FName Name, int32 Offset, EPropertyFlags Flags, FClassCursor& Classes)
	{
		// A plain UClass pointer, also inside a TObjectPtr, takes no entry from the cursor.
		// Listing a class for it would shift the classes of all later references.
		if constexpr (std::is_same_v<std::remove_cv_t<T>, UClass>)
		{
			return new FClassProperty(Owner, Name, Offset, Flags, UObject::StaticClass());
		}
		else
		{
			return new FObjectProperty(Owner, Name, Offset, Flags, Classes.Next());
		}
	}
};

template<typename T>
struct TPropertyFactory<TObjectPtr<T>>
{
	static FProperty* Make(FFieldVariant Owner, FName Name, int32 Offset, EPropertyFlags Flags, FClassCursor& Classes)
	{
		// Reuses the raw pointer factory, which works because the wrapper has a pointer's layout;
		// only the flags record the difference.
		return TPropertyFactory<T*>::Make(Owner, Name, Offset, Flags | CPF_TObjectPtrWrapper, Classes);
	}
};

template<typename T>
struct TPropertyFactory<TSubclassOf<T>>
{
	static FProperty* Make(FFieldVariant Owner, FName Name, int32 Offset, EPropertyFlags Flags, FClassCursor& Classes)
	{
		return new FClassProperty(Owner, Name, Offset, Flags | CPF_UObjectWrapper, Classes.Next());
	}
};

template<typename T>
struct TPropertyFactory<TWeakObjectPtr<T>>
{
	static FProperty* Make(FFieldVariant Owner, FName Name, int32 Offset, EPropertyFlags Flags, FClassCursor& Classes)
	{
		return new FWeakObjectProperty(Owner, Name, Offset, Flags, Classes.Next());
	}
};

template<typename E>
struct TPropertyFactory<TEnumAsByte<E>>
{
	static FProperty* Make(FFieldVariant Owner, FName Name, int32 Offset, EPropertyFlags Flags, FClassCursor& Classes)
	{
		// Unlike a direct enumeration member, an unreflected enumeration is accepted here: the
		// property then has a null enumeration and is a plain number.
		UEnum* Enum = nullptr;
		if constexpr (TIsReflectedEnum<E>::Value)
		{
			Enum = StaticEnum<E>();
		}
		return new FByteProperty(Owner, Name, Offset, Flags, Enum);
	}
};

// Elements of containers keep only the flags that describe how references are held.
inline EPropertyFlags ElementFlags(EPropertyFlags Flags)
{
	// Edit | InstancedReference on a container leaves only InstancedReference on its elements.
	// Wrapper flags are not passed down either; the element's own factory adds them when its type
	// calls for them.
	return Flags & (CPF_PersistentInstance | CPF_ExportObject | CPF_InstancedReference);
}

template<typename T>
struct TPropertyFactory<TArray<T>>
{
	static FProperty* Make(FFieldVariant Owner, FName Name, int32 Offset, EPropertyFlags Flags, FClassCursor& Classes)
	{
		// The container is made before its element because the element names it as owner. The
		// element's offset is 0, counted from the start of each element rather than from the
		// object.
		FArrayProperty* Array = new FArrayProperty(Owner, Name, Offset, Flags, TArrayOpsFor<TArray<T>>::Get());
		Array->AddCppProperty(TPropertyFactory<T>::Make(FFieldVariant(Array), Name, 0, ElementFlags(Flags), Classes));
		return Array;
	}
};

template<typename K, typename V>
struct TPropertyFactory<TMap<K, V>>
{
	static FProperty* Make(FFieldVariant Owner, FName Name, int32 Offset, EPropertyFlags Flags, FClassCursor& Classes)
	{
		using MapType = TMap<K, V>;
		FMapProperty* Map = new FMapProperty(Owner, Name, Offset, Flags, TMapOpsFor<MapType>::Get());
		// The key goes first, both in the map property and in taking classes from the cursor, so
		// swapping these two calls would mix up keys and values. For a member Items the key is
		// named Items_Key and the value Items. Keys receive none of the member's flags.
		Map->AddCppProperty(TPropertyFactory<K>::Make(FFieldVariant(Map), FName(*(Name.ToString() + TEXT("_Key"))), 0, CPF_None, Classes));
		Map->AddCppProperty(TPropertyFactory<V>::Make(FFieldVariant(Map), Name, 0, ElementFlags(Flags), Classes));
		return Map;
	}
};

template<typename T>
FProperty* MakeProperty(FFieldVariant Owner, FName Name, int32 Offset, EPropertyFlags Flags, const UClass* const* Classes, int32 NumClasses)
{
	// The range is half open, so zero classes give a cursor that is exhausted from the start.
	FClassCursor Cursor{Classes, Classes + NumClasses};
	return TPropertyFactory<T>::Make(Owner, Name, Offset, Flags, Cursor);
}
}
