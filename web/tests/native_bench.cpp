// The page's benchmark cases run natively, as JSON for web/tests/bench.mjs.
#include <cstdio>

#include "BenchCases.h"

int main()
{
    const blinkcheck::web::BenchFigures f = blinkcheck::web::RunBenchCases();
    std::printf("{\"compileMs\": %.6f, \"expandMs\": %.6f, \"frameMs\": %.6f}\n", f.compileMs,
                f.expandMs, f.frameMs);
    return 0;
}
