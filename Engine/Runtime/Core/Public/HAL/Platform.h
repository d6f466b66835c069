/*
 * Fixes the basic integer, character and pointer-sized types and the compiler macros for Linux,
 * with TCHAR as a 16-bit unit.
 */
#pragma once

#include <cstddef>
#include <cstdint>

// Fixed-size types and the character type of the Linux build.
typedef std::uint8_t uint8;
typedef std::uint16_t uint16;
typedef std::uint32_t uint32;
typedef std::uint64_t uint64;
typedef std::int8_t int8;
typedef std::int16_t int16;
typedef std::int32_t int32;
typedef std::int64_t int64;

typedef char ANSICHAR;
typedef char16_t WIDECHAR;
typedef char16_t TCHAR;
typedef char UTF8CHAR;
typedef char16_t UTF16CHAR;
typedef char32_t UTF32CHAR;

typedef std::size_t SIZE_T;
typedef std::ptrdiff_t SSIZE_T;
typedef std::intptr_t PTRINT;
typedef std::uintptr_t UPTRINT;

#define TEXT_PASTE(x) u##x
// The extra step expands a macro argument before u is pasted on; pasting directly would join u to
// the macro's name.
#define TEXT(x) TEXT_PASTE(x)

#define FORCEINLINE inline __attribute__((always_inline))
#define FORCENOINLINE __attribute__((noinline))

#ifndef PLATFORM_LINUX
#define PLATFORM_LINUX 1
#endif
#define PLATFORM_WINDOWS 0
#define PLATFORM_LITTLE_ENDIAN 1

#define INDEX_NONE (-1)
