#pragma once

#include "CoreMinimal.h"

#include <ostream>

// Shows engine strings in test failure messages.
inline void PrintTo(const FString& String, std::ostream* Stream) { *Stream << '"' << TCHAR_TO_UTF8(*String) << '"'; }
inline void PrintTo(const FName& Name, std::ostream* Stream) { PrintTo(Name.ToString(), Stream); }
