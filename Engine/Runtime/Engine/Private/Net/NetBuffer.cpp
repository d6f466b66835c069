/*
 * Turns numbers and texts into packet bytes and back. The wider integers, the floats and the text
 * lengths go through one pair of little-endian helpers, so both ends agree whatever the machine's
 * byte order. A reader's error is sticky: after the first failure each later read fails too and
 * the position stays where it was.
 */
#include "Net/NetBuffer.h"

#include <cstring>

void FNetWriter::WriteLittleEndian(uint64 Value, int32 Count)
{
	for (int32 Index = 0; Index < Count; ++Index)
	{
		// Lowest byte first: 0x1234 with Count 2 becomes 0x34, 0x12.
		Bytes.Add(static_cast<uint8>(Value >> (8 * Index)));
	}
}

void FNetWriter::WriteFloat(float Value)
{
	uint32 Bits = 0;
	std::memcpy(&Bits, &Value, sizeof(Bits));
	WriteUInt32(Bits);
}

void FNetWriter::WriteDouble(double Value)
{
	uint64 Bits = 0;
	std::memcpy(&Bits, &Value, sizeof(Bits));
	WriteUInt64(Bits);
}

void FNetWriter::WriteString(const FString& Value)
{
	const FTCHARToUTF8 Utf8(*Value);
	// The length counts UTF-8 bytes, not characters: "é" is written as length 2.
	WriteUInt32(static_cast<uint32>(Utf8.Length()));
	WriteBytes(reinterpret_cast<const uint8*>(Utf8.Get()), Utf8.Length());
}

uint64 FNetReader::ReadLittleEndian(int32 Bytes)
{
	// Subtracting from Count, rather than adding to Position, cannot overflow for a large request.
	if (bError || Count - Position < Bytes)
	{
		bError = true;
		return 0;
	}
	uint64 Value = 0;
	for (int32 Index = 0; Index < Bytes; ++Index)
	{
		Value |= static_cast<uint64>(Data[Position + Index]) << (8 * Index);
	}
	Position += Bytes;
	return Value;
}

float FNetReader::ReadFloat()
{
	const uint32 Bits = ReadUInt32();
	float Value = 0.0f;
	std::memcpy(&Value, &Bits, sizeof(Value));
	return Value;
}

double FNetReader::ReadDouble()
{
	const uint64 Bits = ReadUInt64();
	double Value = 0.0;
	std::memcpy(&Value, &Bits, sizeof(Value));
	return Value;
}

FString FNetReader::ReadString(int32 MaxBytes)
{
	const uint32 Length = ReadUInt32();
	// Compared unsigned before the cast to int32, so a length such as 0xFFFFFFFF is refused
	// instead of turning negative.
	if (bError || Length > static_cast<uint32>(MaxBytes) || Length > static_cast<uint32>(GetRemaining()))
	{
		bError = true;
		return FString();
	}
	const uint8* Start = ReadBytes(static_cast<int32>(Length));
	return Start ? FString(FUTF8ToTCHAR(reinterpret_cast<const ANSICHAR*>(Start), static_cast<int32>(Length)).Get()) : FString();
}

const uint8* FNetReader::ReadBytes(int32 InCount)
{
	if (bError || InCount < 0 || Count - Position < InCount)
	{
		bError = true;
		return nullptr;
	}
	const uint8* Start = Data + Position;
	Position += InCount;
	return Start;
}
