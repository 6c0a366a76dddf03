#pragma once
// The browser edition's benchmark cases, compiled into both the page and a native program
// (tests/web_native_bench), so the page's figures are ratios of the very same code.

namespace blinkcheck::web {

struct BenchFigures {
    double compileMs = 0;   // compiling the default text's first pattern
    double expandMs = 0;    // compiling a pattern that expands to 16 Mi steps
    double frameMs = 0;     // one frame: the tick and the lamp row drawn 809 pixels wide
    double gifMs = 0;       // the default text's first pattern exported as GIF, one cycle
    double gifCycleMs = 0;  // how long that cycle plays
    double toggleMs = 0;    // one cell of a 10,000-step pattern toggled, as the grid does it
};

// Runs each case a few times and keeps the fastest mean.
BenchFigures RunBenchCases();

}  // namespace blinkcheck::web
