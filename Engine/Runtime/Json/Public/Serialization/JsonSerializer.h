#pragma once

#include "CoreTypes.h"
#include "Containers/Array.h"
#include "Containers/UnrealString.h"
#include "Templates/SharedPointer.h"
#include "Dom/JsonObject.h"
#include "Dom/JsonValue.h"
#include "Serialization/JsonReader.h"
#include "Serialization/JsonWriter.h"

// Reads JSON text into values and writes values as JSON text.
//
// Deserialize answers false, with the output emptied (null or no elements), unless the reader's
// text is exactly one JSON value of the kind asked for, surrounded by white space only. Refused:
// malformed or empty text, anything after the value, nesting deeper than JsonMaxNestingDepth,
// numbers beyond the double range, integers written without fraction or exponent that do not fit
// 64 bits (below -2^63 or above 2^64 - 1: write 1e+20, not its twenty-one digits), text that is not
// valid UTF-8 (or UTF-16 for a TCHAR reader), and \u escapes naming an unpaired surrogate. A
// duplicate name in an object keeps its last value, in the place of the first.
//
// Serialize writes the value and, by default, closes the writer; it answers false when the writer
// was misused before, when a value nests deeper than JsonMaxNestingDepth (a tree that contains
// itself), or when the object pointer is null. Null value pointers are written as null.
class FJsonSerializer
{
public:
	template<class CharType>
	static bool Deserialize(const TSharedRef<TJsonReader<CharType>>& Reader, TSharedPtr<FJsonObject>& OutObject)
	{
		OutObject.Reset();
		TSharedPtr<FJsonValue> Root = Reader->ReadRoot();
		if (!Root.IsValid() || Root->Type != EJson::Object)
		{
			return false;
		}
		OutObject = Root->AsObject();
		return true;
	}

	template<class CharType>
	static bool Deserialize(const TSharedRef<TJsonReader<CharType>>& Reader, TArray<TSharedPtr<FJsonValue>>& OutArray)
	{
		OutArray.Empty();
		TSharedPtr<FJsonValue> Root = Reader->ReadRoot();
		if (!Root.IsValid() || Root->Type != EJson::Array)
		{
			return false;
		}
		OutArray = Root->AsArray();
		return true;
	}

	// Any JSON value, also a string, number, boolean or null alone.
	template<class CharType>
	static bool Deserialize(const TSharedRef<TJsonReader<CharType>>& Reader, TSharedPtr<FJsonValue>& OutValue)
	{
		OutValue = Reader->ReadRoot();
		return OutValue.IsValid();
	}

	template<class CharType, class PrintPolicy>
	static bool Serialize(const TSharedRef<FJsonObject>& Object, const TSharedRef<TJsonWriter<CharType, PrintPolicy>>& Writer, bool bCloseWriter = true)
	{
		const bool bWritten = WriteObject(*Writer, nullptr, *Object, 0);
		return Finish(*Writer, bWritten, bCloseWriter);
	}

	template<class CharType, class PrintPolicy>
	static bool Serialize(const TSharedPtr<FJsonObject>& Object, const TSharedRef<TJsonWriter<CharType, PrintPolicy>>& Writer, bool bCloseWriter = true)
	{
		const bool bWritten = Object.IsValid() && WriteObject(*Writer, nullptr, *Object, 0);
		return Finish(*Writer, bWritten, bCloseWriter);
	}

	template<class CharType, class PrintPolicy>
	static bool Serialize(const TArray<TSharedPtr<FJsonValue>>& Array, const TSharedRef<TJsonWriter<CharType, PrintPolicy>>& Writer, bool bCloseWriter = true)
	{
		const bool bWritten = WriteArray(*Writer, nullptr, Array, 0);
		return Finish(*Writer, bWritten, bCloseWriter);
	}

	// The value under Identifier inside the object being written, or alone when Identifier is empty.
	template<class CharType, class PrintPolicy>
	static bool Serialize(const TSharedPtr<FJsonValue>& Value, const FString& Identifier, const TSharedRef<TJsonWriter<CharType, PrintPolicy>>& Writer, bool bCloseWriter = true)
	{
		const bool bWritten = WriteValue(*Writer, Identifier.IsEmpty() ? nullptr : &Identifier, Value.Get(), 0);
		return Finish(*Writer, bWritten, bCloseWriter);
	}

private:
	template<class WriterType>
	static bool Finish(WriterType& Writer, bool bWritten, bool bCloseWriter)
	{
		const bool bClosed = !bCloseWriter || Writer.Close();
		return bWritten && bClosed;
	}

	template<class WriterType>
	static bool WriteObject(WriterType& Writer, const FString* Identifier, const FJsonObject& Object, int32 Depth)
	{
		if (Depth >= JsonMaxNestingDepth)
		{
			return false;
		}
		if (Identifier)
		{
			Writer.WriteObjectStart(*Identifier);
		}
		else
		{
			Writer.WriteObjectStart();
		}
		for (const auto& Pair : Object.Values)
		{
			if (!WriteValue(Writer, &Pair.Key, Pair.Value.Get(), Depth + 1))
			{
				return false;
			}
		}
		Writer.WriteObjectEnd();
		return true;
	}

	template<class WriterType>
	static bool WriteArray(WriterType& Writer, const FString* Identifier, const TArray<TSharedPtr<FJsonValue>>& Array, int32 Depth)
	{
		if (Depth >= JsonMaxNestingDepth)
		{
			return false;
		}
		if (Identifier)
		{
			Writer.WriteArrayStart(*Identifier);
		}
		else
		{
			Writer.WriteArrayStart();
		}
		for (const TSharedPtr<FJsonValue>& Element : Array)
		{
			if (!WriteValue(Writer, nullptr, Element.Get(), Depth + 1))
			{
				return false;
			}
		}
		Writer.WriteArrayEnd();
		return true;
	}

	// Depth counts the arrays and objects around Value.
	template<class WriterType>
	static bool WriteValue(WriterType& Writer, const FString* Identifier, const FJsonValue* Value, int32 Depth)
	{
		const EJson Type = Value ? Value->Type : EJson::Null;
		switch (Type)
		{
		case EJson::String:
			Identifier ? Writer.WriteValue(*Identifier, Value->AsString()) : Writer.WriteValue(Value->AsString());
			return true;
		case EJson::Number:
			Identifier ? Writer.WriteValue(*Identifier, Value->AsNumber()) : Writer.WriteValue(Value->AsNumber());
			return true;
		case EJson::Boolean:
			Identifier ? Writer.WriteValue(*Identifier, Value->AsBool()) : Writer.WriteValue(Value->AsBool());
			return true;
		case EJson::Array:
			return WriteArray(Writer, Identifier, Value->AsArray(), Depth);
		case EJson::Object:
			if (Value->AsObject().IsValid())
			{
				return WriteObject(Writer, Identifier, *Value->AsObject(), Depth);
			}
			break;
		case EJson::None:
		case EJson::Null:
			break;
		}
		Identifier ? Writer.WriteNull(*Identifier) : Writer.WriteNull();
		return true;
	}
};
