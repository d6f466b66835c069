/*
 * Turns property values and object references into bytes and back, for replicated state and for
 * remote calls. WriteValue and ReadValue branch on the property's type and recurse into enums,
 * structs and arrays, and references go through WriteObject and ReadObject. No type tags are sent
 * for values, so each branch has to read exactly what its counterpart wrote. Errors are recorded
 * in the reader and left for the caller to check.
 */
#include "Engine/NetDriver.h"
#include "Components/ActorComponent.h"
#include "Engine/NetConnection.h"
#include "GameFramework/Actor.h"
#include "Net/NetDriverWire.h"

#include <cstring>

using namespace UE::Net::Private;

// Writes a kind byte and then what that kind needs: a number for an actor, a number and a name for
// a component, a path for an object outside any world. What cannot be named on the other end is
// written as null.
void UNetDriver::WriteObject(FNetWriter& Writer, const UObject* Object, const UNetConnection* Connection) const
{
	const AActor* Actor = Cast<AActor>(Object);
	const UActorComponent* Component = Cast<UActorComponent>(Object);
	const AActor* Holder = Actor ? Actor : (Component ? Component->GetOwner() : nullptr);
	if (Holder)
	{
		// The server names a holder only if this connection has a channel for it, because the
		// client could not resolve the number otherwise. A client uses whatever number it was
		// given.
		const uint32 NetGUID = bServer ? (Connection && Connection->FindActorChannel(Holder) ? GetNetGUID(Holder) : 0) : GetNetGUID(Holder);
		if (!NetGUID || !IsValid(Object))
		{
			Writer.WriteUInt8(Ref_None);
			return;
		}
		Writer.WriteUInt8(Actor ? Ref_Actor : Ref_Component);
		Writer.WriteUInt32(NetGUID);
		if (Component)
		{
			Writer.WriteString(Component->GetName());
		}
		return;
	}
	// Assets and classes pass this test; objects living in a world and templates do not.
	if (Object && IsValid(Object) && !Object->GetWorld() && !Object->IsTemplate())
	{
		Writer.WriteUInt8(Ref_Path);
		Writer.WriteString(Object->GetPathName());
		return;
	}
	Writer.WriteUInt8(Ref_None);
}

// An actor, component or path that is not found gives null without an error, and reading goes on
// with the next value. Only an unknown kind is an error.
UObject* UNetDriver::ReadObject(FNetReader& Reader) const
{
	switch (Reader.ReadUInt8())
	{
	case Ref_None:
		return nullptr;
	case Ref_Actor:
		return GetActorByNetGUID(Reader.ReadUInt32());
	case Ref_Component:
	{
		AActor* Actor = GetActorByNetGUID(Reader.ReadUInt32());
		// The name is read even when the actor is gone, otherwise its bytes would be taken for the
		// next value.
		const FName Name(*Reader.ReadString(MaxNameBytes));
		for (UActorComponent* Component : Actor ? Actor->GetComponents() : TArray<TObjectPtr<UActorComponent>>())
		{
			if (Component && Component->GetFName() == Name)
			{
				return Component;
			}
		}
		return nullptr;
	}
	case Ref_Path:
	{
		const FString Path = Reader.ReadString(MaxNameBytes);
		// StaticFindObject finds objects already in memory and does not load one from disk.
		UObject* Object = Path.IsEmpty() || Reader.IsError() ? nullptr : StaticFindObject(UObject::StaticClass(), nullptr, *Path);
		// The same limits as in WriteObject, so a path cannot bring in a template or an object of
		// some world.
		return Object && !Object->IsTemplate() && !Object->GetWorld() ? Object : nullptr;
	}
	default:
		// How many bytes follow depends on the kind, so nothing after an unknown one can be read.
		Reader.SetError();
		return nullptr;
	}
}

void UNetDriver::WriteValue(FNetWriter& Writer, const FProperty* Property, const void* Value, const UNetConnection* Connection) const
{
	if (const FBoolProperty* Bool = CastField<FBoolProperty>(Property))
	{
		Writer.WriteUInt8(Bool->GetPropertyValue(Value) ? 1 : 0);
	}
	else if (const FEnumProperty* Enum = CastField<FEnumProperty>(Property))
	{
		// An enum goes as its underlying number, at that number's width.
		WriteValue(Writer, Enum->GetUnderlyingProperty(), Value, Connection);
	}
	else if (const FNumericProperty* Numeric = CastField<FNumericProperty>(Property))
	{
		// Numbers travel as their bytes, so every value of every width arrives exactly.
		Writer.WriteBytes(static_cast<const uint8*>(Value), FMath::Min(Numeric->GetElementSize(), 8));
	}
	else if (CastField<FStrProperty>(Property))
	{
		Writer.WriteString(*static_cast<const FString*>(Value));
	}
	else if (CastField<FNameProperty>(Property))
	{
		Writer.WriteString(static_cast<const FName*>(Value)->ToString());
	}
	else if (CastField<FTextProperty>(Property))
	{
		// Text goes as its display string, so the receiver gets plain text without a localization
		// key.
		Writer.WriteString(static_cast<const FText*>(Value)->ToString());
	}
	else if (const FObjectPropertyBase* Object = CastField<FObjectPropertyBase>(Property))
	{
		WriteObject(Writer, Object->GetObjectPropertyValue(Value), Connection);
	}
	else if (const FStructProperty* Struct = CastField<FStructProperty>(Property))
	{
		if (IsVectorStruct(Struct->Struct))
		{
			WriteVector(Writer, *static_cast<const FVector*>(Value));
		}
		else if (IsRotatorStruct(Struct->Struct))
		{
			WriteRotator(Writer, *static_cast<const FRotator*>(Value));
		}
		else
		{
			// Fields are written one after another in iteration order, with nothing between them.
			// ReadValue takes the same walk, so both ends need the same struct layout.
			for (TFieldIterator<FProperty> It(Struct->Struct); It; ++It)
			{
				if (IsReplicable(*It))
				{
					WriteValue(Writer, *It, It->ContainerPtrToValuePtr<void>(Value), Connection);
				}
			}
		}
	}
	else if (const FArrayProperty* Array = CastField<FArrayProperty>(Property))
	{
		FScriptArrayHelper Helper(Array, Value);
		// Elements beyond the limit are cut off, because ReadValue rejects a longer count
		// outright.
		const int32 Count = FMath::Min(Helper.Num(), MaxArrayElements);
		Writer.WriteUInt16(static_cast<uint16>(Count));
		for (int32 Index = 0; Index < Count; ++Index)
		{
			WriteValue(Writer, Array->Inner, Helper.GetRawPtr(Index), Connection);
		}
	}
}

// Reads into a value that is already constructed. After a failure the value may be partly filled,
// so callers read into temporary storage and look at the reader's error first.
void UNetDriver::ReadValue(FNetReader& Reader, const FProperty* Property, void* Value) const
{
	if (const FBoolProperty* Bool = CastField<FBoolProperty>(Property))
	{
		Bool->SetPropertyValue(Value, Reader.ReadUInt8() != 0);
	}
	else if (const FEnumProperty* Enum = CastField<FEnumProperty>(Property))
	{
		ReadValue(Reader, Enum->GetUnderlyingProperty(), Value);
	}
	else if (const FNumericProperty* Numeric = CastField<FNumericProperty>(Property))
	{
		const int32 Size = FMath::Min(Numeric->GetElementSize(), 8);
		// ReadBytes gives null when too few bytes remain, and the number then keeps its old value.
		if (const uint8* Bytes = Reader.ReadBytes(Size))
		{
			std::memcpy(Value, Bytes, static_cast<size_t>(Size));
		}
	}
	else if (CastField<FStrProperty>(Property))
	{
		*static_cast<FString*>(Value) = Reader.ReadString();
	}
	else if (CastField<FNameProperty>(Property))
	{
		*static_cast<FName*>(Value) = FName(*Reader.ReadString(MaxNameBytes));
	}
	else if (CastField<FTextProperty>(Property))
	{
		*static_cast<FText*>(Value) = FText::FromString(Reader.ReadString());
	}
	else if (const FObjectPropertyBase* Object = CastField<FObjectPropertyBase>(Property))
	{
		UObject* Read = ReadObject(Reader);
		// The sender's choice of object has to fit the declared class: a texture sent for an actor
		// property, for example, is stored as null.
		bool bFits = Read && Object->PropertyClass && Read->IsA(Object->PropertyClass);
		// Any class object passes the test above for a class property, so its MetaClass has to be
		// checked as well.
		if (const FClassProperty* ClassProperty = CastField<FClassProperty>(Property); bFits && ClassProperty)
		{
			const UClass* ReadClass = Cast<UClass>(Read);
			bFits = ReadClass && (!ClassProperty->MetaClass || ReadClass->IsChildOf(ClassProperty->MetaClass));
		}
		Object->SetObjectPropertyValue(Value, bFits ? Read : nullptr);
	}
	else if (const FStructProperty* Struct = CastField<FStructProperty>(Property))
	{
		if (IsVectorStruct(Struct->Struct))
		{
			// NaN or infinite components turn the whole vector into zero, where ReceiveState would
			// drop the bunch for its location.
			const FVector Read = ReadVector(Reader);
			*static_cast<FVector*>(Value) = IsFinite(Read) ? Read : FVector::ZeroVector;
		}
		else if (IsRotatorStruct(Struct->Struct))
		{
			const FRotator Read = ReadRotator(Reader);
			*static_cast<FRotator*>(Value) = IsFinite(Read) ? Read : FRotator::ZeroRotator;
		}
		else
		{
			for (TFieldIterator<FProperty> It(Struct->Struct); It && !Reader.IsError(); ++It)
			{
				if (IsReplicable(*It))
				{
					ReadValue(Reader, *It, It->ContainerPtrToValuePtr<void>(Value));
				}
			}
		}
	}
	else if (const FArrayProperty* Array = CastField<FArrayProperty>(Property))
	{
		// The count is checked before memory is taken for it: with 40 bytes left, a count of 500
		// is refused without resizing the array.
		const int32 Count = Reader.ReadUInt16();
		// Every element takes at least one byte.
		if (Count > MaxArrayElements || Count > Reader.GetRemaining())
		{
			Reader.SetError();
			return;
		}
		FScriptArrayHelper Helper(Array, Value);
		Helper.Resize(Count);
		for (int32 Index = 0; Index < Count && !Reader.IsError(); ++Index)
		{
			ReadValue(Reader, Array->Inner, Helper.GetRawPtr(Index));
		}
	}
}
