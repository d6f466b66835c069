#pragma once

// The byte layout of the net driver's packets: little-endian integers, floating-point values by
// their bits, texts as UTF-8 with a length. Reading past the end sets the error flag and yields
// zeros, so a damaged packet is recognised once, at its end.
#include "CoreMinimal.h"

class FNetWriter
{
public:
	void WriteUInt8(uint8 Value) { Bytes.Add(Value); }
	void WriteUInt16(uint16 Value) { WriteLittleEndian(Value, 2); }
	void WriteUInt32(uint32 Value) { WriteLittleEndian(Value, 4); }
	void WriteUInt64(uint64 Value) { WriteLittleEndian(Value, 8); }
	void WriteFloat(float Value);
	void WriteDouble(double Value);
	void WriteString(const FString& Value);
	void WriteBytes(const uint8* Data, int32 Count) { Bytes.Append(Data, Count); }

	TArray<uint8> Bytes;

private:
	void WriteLittleEndian(uint64 Value, int32 Count);
};

class FNetReader
{
public:
	FNetReader(const uint8* InData, int32 InCount) : Data(InData), Count(InCount) {}

	uint8 ReadUInt8() { return static_cast<uint8>(ReadLittleEndian(1)); }
	uint16 ReadUInt16() { return static_cast<uint16>(ReadLittleEndian(2)); }
	uint32 ReadUInt32() { return static_cast<uint32>(ReadLittleEndian(4)); }
	uint64 ReadUInt64() { return ReadLittleEndian(8); }
	float ReadFloat();
	double ReadDouble();
	// At most MaxBytes of UTF-8; a longer text is an error.
	FString ReadString(int32 MaxBytes = 4096);
	// Count bytes in place, or null (and the error flag) when fewer remain.
	const uint8* ReadBytes(int32 InCount);

	int32 GetRemaining() const { return Count - Position; }
	bool IsError() const { return bError; }
	void SetError() { bError = true; }
	bool AtEnd() const { return Position >= Count; }

private:
	uint64 ReadLittleEndian(int32 Bytes);

	const uint8* Data;
	int32 Count;
	int32 Position = 0;
	bool bError = false;
};
