#pragma once

// What the net driver's aspect files share: the messages, the limits a peer is held to, and the
// helpers that write and read their parts.
#include "CoreMinimal.h"
#include "Engine/EngineBaseTypes.h"
#include "Engine/NetConnection.h"
#include "Net/NetBuffer.h"
#include "UObject/Class.h"
#include "GameFramework/PlayerController.h"
#include "GameFramework/PlayerState.h"
#include "Misc/CommandLine.h"
#include "Misc/Parse.h"
#include "UObject/UnrealType.h"

#include <cstdio>

namespace UE::Net::Private
{
// Every packet starts with it, then its sequence number and the peer's last one received in order.
constexpr uint32 PacketMagic = 0x514E4554u;
constexpr int32 PacketHeaderBytes = 12;
constexpr uint16 ProtocolVersion = 1;
// A client that sends nothing for this long is gone; a server that never answers too.
constexpr double ConnectionTimeoutSeconds = 20.0;
constexpr int32 MaxClientConnections = 32;
constexpr int32 MaxArrayElements = 4096;
constexpr int32 MaxOptionsBytes = 1024;
constexpr int32 MaxNameBytes = 1024;

enum EBunchType : uint8
{
	Bunch_Hello = 1,
	Bunch_Welcome,
	Bunch_Join,
	Bunch_Open,
	Bunch_State,
	Bunch_Close,
	Bunch_RemoteCall,
	Bunch_Travel,
	Bunch_Bye = UNetConnection::GoodbyeBunchType
};

enum EObjectRef : uint8
{
	Ref_None,
	Ref_Actor,
	Ref_Component,
	Ref_Path
};

// With -NetLog on the command line, logins, leaving and the actors a client opens are printed.
inline void NetLog(const FString& Line)
{
	static const bool bEnabled = FParse::Param(FCommandLine::Get(), TEXT("NetLog"));
	if (bEnabled)
	{
		std::printf("net: %s\n", TCHAR_TO_UTF8(*Line));
		std::fflush(stdout);
	}
}

inline const TCHAR* RoleName(ENetRole Role)
{
	switch (Role)
	{
	case ROLE_SimulatedProxy:
		return TEXT("SimulatedProxy");
	case ROLE_AutonomousProxy:
		return TEXT("AutonomousProxy");
	case ROLE_Authority:
		return TEXT("Authority");
	default:
		return TEXT("None");
	}
}

inline FString PlayerNameOf(const APlayerController* Controller)
{
	return Controller && Controller->PlayerState ? Controller->PlayerState->GetPlayerName() : FString(TEXT("a player"));
}

inline bool IsVectorStruct(const UScriptStruct* Struct) { return Struct == TBaseStructure<FVector>::Get(); }
inline bool IsRotatorStruct(const UScriptStruct* Struct) { return Struct == TBaseStructure<FRotator>::Get(); }

// Whether a value of the property can travel; others are left out on both sides alike.
inline bool IsReplicable(const FProperty* Property)
{
	if (!Property || Property->ArrayDim != 1)
	{
		return false;
	}
	if (const FArrayProperty* Array = CastField<FArrayProperty>(Property))
	{
		return IsReplicable(Array->Inner);
	}
	return CastField<FBoolProperty>(Property) || CastField<FNumericProperty>(Property) || CastField<FEnumProperty>(Property) ||
		   CastField<FStrProperty>(Property) || CastField<FNameProperty>(Property) || CastField<FTextProperty>(Property) ||
		   CastField<FObjectPropertyBase>(Property) || CastField<FStructProperty>(Property);
}

// One property value in its own zero-initialised, aligned storage.
class FScopedValue
{
public:
	explicit FScopedValue(const FProperty* InProperty) : Property(InProperty)
	{
		Storage.SetNumZeroed(Property->GetSize() + 16);
		const UPTRINT Address = (reinterpret_cast<UPTRINT>(Storage.GetData()) + 15) & ~static_cast<UPTRINT>(15);
		Value = reinterpret_cast<void*>(Address);
		Property->InitializeValue(Value);
	}
	~FScopedValue() { Property->DestroyValue(Value); }
	FScopedValue(const FScopedValue&) = delete;
	FScopedValue& operator=(const FScopedValue&) = delete;
	void* Get() const { return Value; }

private:
	const FProperty* Property;
	TArray<uint8> Storage;
	void* Value = nullptr;
};

inline void WriteVector(FNetWriter& Writer, const FVector& Value)
{
	Writer.WriteDouble(Value.X);
	Writer.WriteDouble(Value.Y);
	Writer.WriteDouble(Value.Z);
}

inline FVector ReadVector(FNetReader& Reader)
{
	const double X = Reader.ReadDouble();
	const double Y = Reader.ReadDouble();
	const double Z = Reader.ReadDouble();
	return FVector(X, Y, Z);
}

inline void WriteRotator(FNetWriter& Writer, const FRotator& Value)
{
	Writer.WriteDouble(Value.Pitch);
	Writer.WriteDouble(Value.Yaw);
	Writer.WriteDouble(Value.Roll);
}

inline FRotator ReadRotator(FNetReader& Reader)
{
	const double Pitch = Reader.ReadDouble();
	const double Yaw = Reader.ReadDouble();
	const double Roll = Reader.ReadDouble();
	return FRotator(Pitch, Yaw, Roll);
}

inline bool IsFinite(const FVector& Value) { return FMath::IsFinite(Value.X) && FMath::IsFinite(Value.Y) && FMath::IsFinite(Value.Z); }
inline bool IsFinite(const FRotator& Value) { return FMath::IsFinite(Value.Pitch) && FMath::IsFinite(Value.Yaw) && FMath::IsFinite(Value.Roll); }

inline TArray<uint8> FramedBunch(EBunchType Type, const FNetWriter& Body)
{
	TArray<uint8> Bunch;
	Bunch.Add(Type);
	Bunch.Append(Body.Bytes);
	return Bunch;
}

// The parameters a remote call carries: every parameter but the return value.
inline bool IsCallParameter(const FProperty* Property) { return Property->HasAnyPropertyFlags(CPF_Parm) && !Property->HasAnyPropertyFlags(CPF_ReturnParm); }
}
