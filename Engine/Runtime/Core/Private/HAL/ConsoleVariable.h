#pragma once

#include "CoreTypes.h"
#include "Containers/UnrealString.h"
#include "HAL/IConsoleManager.h"

#include <variant>

// A console variable holding one value of its registered type.
class FConsoleVariable final : public IConsoleVariable
{
public:
	typedef std::variant<int32, float, bool, FString> FValue;

	FConsoleVariable(const TCHAR* InName, const FValue& InDefault, const TCHAR* InHelp, uint32 InFlags);

	// Gives an unregistered variable a new life: type, value, help and flags as if newly registered.
	void Revive(const FValue& InDefault, const TCHAR* InHelp, uint32 InFlags);

	const TCHAR* GetHelp() const override { return *Help; }
	void SetHelp(const TCHAR* Value) override { Help = FString(Value); }
	EConsoleVariableFlags GetFlags() const override { return Flags; }
	void SetFlags(const EConsoleVariableFlags Value) override { Flags = Value; }

	using IConsoleVariable::Set;
	void Set(const TCHAR* InValue, EConsoleVariableFlags SetBy = ECVF_SetByCode) override;

	int32 GetInt() const override;
	float GetFloat() const override;
	bool GetBool() const override;
	FString GetString() const override;

private:
	FString Name;
	FValue Value;
	FString Help;
	EConsoleVariableFlags Flags;
};
