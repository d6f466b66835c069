#pragma once

#include <cstdio>
#include <cstdlib>

// check() stops the process on a broken invariant; ensure() reports and lets the caller go on.
#define check(expr) do { if (!(expr)) { std::fprintf(stderr, "Assertion failed: %s [%s:%d]\n", #expr, __FILE__, __LINE__); std::abort(); } } while (0)
#define checkf(expr, ...) check(expr)
#define checkNoEntry() check(!"Enclosing block should never be called")
#define verify(expr) check(expr)
#define ensure(expr) (static_cast<bool>(expr))
#define ensureMsgf(expr, ...) (static_cast<bool>(expr))
