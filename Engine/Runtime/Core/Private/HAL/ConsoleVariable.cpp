/*
 * Holds a console variable as one of four types and converts between that type and text. Every Set
 * ends in the text overload, which checks the priority of the source, converts to the type already
 * held, stores and then records the change. The getters convert the other way and give zero or
 * false for text that does not parse. A variable keeps its type until Revive replaces the value.
 */
#include "HAL/ConsoleVariable.h"
#include "HAL/ConsoleVariableRecorder.h"
#include "Misc/StrictParse.h"

namespace
{
	// Text to a value of the type Current holds; false when it does not convert.
	bool Convert(const FString& Text, const FConsoleVariable::FValue& Current, FConsoleVariable::FValue& Out)
	{
		bool bWord = false;
		// Tried for all types, because a boolean word is accepted by numeric variables too, as 1
		// or 0.
		const bool bIsWord = StrictParse::BoolWord(Text, bWord);
		if (std::holds_alternative<int32>(Current))
		{
			int32 Number = 0;
			if (!StrictParse::WholeNumber(Text, Number) && !bIsWord)
			{
				return false;
			}
			Out = bIsWord ? int32(bWord) : Number;
			return true;
		}
		if (std::holds_alternative<float>(Current))
		{
			float Number = 0.0f;
			if (!StrictParse::RealNumber(Text, Number) && !bIsWord)
			{
				return false;
			}
			Out = bIsWord ? float(bWord) : Number;
			return true;
		}
		if (std::holds_alternative<bool>(Current))
		{
			double Number = 0.0;
			if (!bIsWord && !StrictParse::RealNumber(Text, Number))
			{
				return false;
			}
			// Any number but zero is true, so 0.5 gives true.
			Out = bIsWord ? bWord : Number != 0.0;
			return true;
		}
		// A string variable takes the text unchanged.
		Out = Text;
		return true;
	}

	// Casting a NaN or an out-of-range double to int32 is undefined, so NaN gives 0 and the rest
	// is clamped: 3e9 gives 2147483647. Fractions are cut toward zero, so -2.7 gives -2.
	int32 ToInt32(double Number)
	{
		if (Number != Number)
		{
			return 0;
		}
		return Number >= 2147483647.0 ? 2147483647 : (Number <= -2147483648.0 ? int32(-2147483647 - 1) : int32(Number));
	}
}

void IConsoleVariable::Set(float InValue, EConsoleVariableFlags SetBy)
{
	// Goes through text so that the same priority check and conversion apply.
	Set(*StrictParse::FormatReal(InValue), SetBy);
}

FConsoleVariable::FConsoleVariable(const TCHAR* InName, const FValue& InDefault, const TCHAR* InHelp, uint32 InFlags)
	: Name(InName)
	, Value(InDefault)
	, Help(InHelp)
	, Flags(EConsoleVariableFlags(InFlags & ECVF_FlagMask))
{
}

// Flags are replaced, not merged, which clears the unregistered mark unless InFlags carries it.
// The type may change with the new default.
void FConsoleVariable::Revive(const FValue& InDefault, const TCHAR* InHelp, uint32 InFlags)
{
	Value = InDefault;
	Help = FString(InHelp);
	Flags = EConsoleVariableFlags(InFlags & ECVF_FlagMask);
}

void FConsoleVariable::Set(const TCHAR* InValue, EConsoleVariableFlags SetBy)
{
	const uint32 NewSource = SetBy & ECVF_SetByMask;
	const uint32 OldSource = Flags & ECVF_SetByMask;
	// A source of equal priority may overwrite; a lower one is ignored. Read-only blocks the
	// console alone, so other sources can still set the value.
	if (NewSource < OldSource || (TestFlags(ECVF_ReadOnly) && NewSource == ECVF_SetByConsole))
	{
		return;
	}
	FValue Converted;
	// Text that does not convert leaves both the value and its priority as they were.
	if (!Convert(FString(InValue), Value, Converted))
	{
		return;
	}
	Value = Converted;
	Flags = EConsoleVariableFlags((Flags & ~uint32(ECVF_SetByMask)) | NewSource);
	// Recorded after storing, so the text logged is the converted value and not the raw input.
	FConsoleVariableRecorder::Record(Name, GetString(), EConsoleVariableFlags(NewSource));
}

int32 FConsoleVariable::GetInt() const
{
	if (const int32* Number = std::get_if<int32>(&Value))
	{
		return *Number;
	}
	if (const float* Number = std::get_if<float>(&Value))
	{
		return ToInt32(*Number);
	}
	if (const bool* Flag = std::get_if<bool>(&Value))
	{
		return *Flag ? 1 : 0;
	}
	int32 Number = 0;
	return StrictParse::WholeNumber(std::get<FString>(Value), Number) ? Number : 0;
}

float FConsoleVariable::GetFloat() const
{
	if (const int32* Number = std::get_if<int32>(&Value))
	{
		return float(*Number);
	}
	if (const float* Number = std::get_if<float>(&Value))
	{
		return *Number;
	}
	if (const bool* Flag = std::get_if<bool>(&Value))
	{
		return *Flag ? 1.0f : 0.0f;
	}
	float Number = 0.0f;
	return StrictParse::RealNumber(std::get<FString>(Value), Number) ? Number : 0.0f;
}

bool FConsoleVariable::GetBool() const
{
	if (const int32* Number = std::get_if<int32>(&Value))
	{
		return *Number != 0;
	}
	if (const float* Number = std::get_if<float>(&Value))
	{
		return *Number != 0.0f;
	}
	if (const bool* Flag = std::get_if<bool>(&Value))
	{
		return *Flag;
	}
	bool bWord = false;
	double Number = 0.0;
	const FString& Text = std::get<FString>(Value);
	// Boolean words are tried before numbers, and text that is neither gives false.
	return StrictParse::BoolWord(Text, bWord) ? bWord : (StrictParse::RealNumber(Text, Number) && Number != 0.0);
}

// Booleans read as "true" or "false" here, though GetInt gives 1 or 0 for them.
FString FConsoleVariable::GetString() const
{
	if (const int32* Number = std::get_if<int32>(&Value))
	{
		return FString::FromInt(*Number);
	}
	if (const float* Number = std::get_if<float>(&Value))
	{
		return StrictParse::FormatReal(*Number);
	}
	if (const bool* Flag = std::get_if<bool>(&Value))
	{
		return FString(*Flag ? TEXT("true") : TEXT("false"));
	}
	return std::get<FString>(Value);
}
