#pragma once
// What every fuzz target shares: a failed property aborts, so libFuzzer keeps the input that broke it.

#include <cstdio>
#include <cstdlib>

namespace lb::fuzz {

inline void Require(bool holds, const char* what) {
    if (holds) return;
    std::fprintf(stderr, "fuzz property broken: %s\n", what);
    std::abort();
}

} // namespace lb::fuzz
