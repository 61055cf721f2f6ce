#pragma once
// A fuzz target's check: a broken promise stops the run where libFuzzer
// keeps the input that broke it.
#include <cstdio>
#include <cstdlib>

inline void Require(bool condition, const char* what) {
    if (condition) return;
    std::fprintf(stderr, "broken promise: %s\n", what);
    std::abort();
}
