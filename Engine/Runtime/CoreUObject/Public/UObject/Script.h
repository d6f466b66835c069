#pragma once

#include "CoreTypes.h"

class UObject;
struct FFrame;

// The native thunk of a reflected function: it reads the parameters from the frame, calls the
// function and writes the result to RESULT_PARAM.
#define RESULT_PARAM Z_Param__Result
#define RESULT_DECL void* const RESULT_PARAM

typedef void (*FNativeFuncPtr)(UObject* Context, FFrame& TheStack, RESULT_DECL);

#define DECLARE_FUNCTION(func) static void func(UObject* Context, FFrame& Stack, RESULT_DECL)
#define DEFINE_FUNCTION(func) void func(UObject* Context, FFrame& Stack, RESULT_DECL)

// Where a call to a function runs (UObject::GetFunctionCallspace).
namespace FunctionCallspace
{
enum Type
{
	Absorbed = 0x0,
	Remote = 0x1,
	Local = 0x2
};
}

// A native function's name and thunk, as a class registers them.
struct FNameNativePtrPair
{
	const char* NameUTF8;
	FNativeFuncPtr Pointer;
};
