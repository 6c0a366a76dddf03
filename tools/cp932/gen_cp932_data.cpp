// Writes core/pattern/Cp932Data.cpp from glibc's CP932 converter:
//   cp932-data > core/pattern/Cp932Data.cpp
#include <cstdio>
#include <exception>

#include "Cp932Glibc.h"

// Builds the whole source text before writing any of it to standard output, and returns 1 when the
// converter is missing or the flush fails.
int main()
{
    try {
        const std::string source = blinkcheck::Cp932DataSource(blinkcheck::Cp932FromGlibc());
        std::fwrite(source.data(), 1, source.size(), stdout);
        return std::fflush(stdout) == 0 ? 0 : 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "cp932-data: %s\n", e.what());
        return 1;
    }
}
