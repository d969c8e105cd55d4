#pragma once

#include <cstdio>
#include <cstdlib>

// A failed property aborts, so that libFuzzer keeps the input and the replay test fails. Not
// assert(): the optimised build defines NDEBUG, and these checks must hold there too.
#define FUZZ_CHECK(condition)                                                                  \
    do {                                                                                       \
        if (!(condition)) {                                                                    \
            std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition); \
            std::abort();                                                                      \
        }                                                                                      \
    } while (false)
