#pragma once
// A benchmark's figure beside the one it had when its baseline was measured: the CPU time
// per iteration kept in bench/baseline.txt. The counter "speed_vs_baseline" is that time
// over this run's, so 1.25 reads "a quarter faster than the baseline" and 0.8 "a quarter
// slower". It shows, and never fails a run.

#include <benchmark/benchmark.h>

#include <string_view>

namespace blinkcheck {

// Adds the counter to state for the benchmark named Name (with its arguments, as the
// report names it: "BM_CheckNestedLoops/100"); nothing when baseline.txt has no figure.
void ShowAgainstBaseline(benchmark::State& state, std::string_view name);

}  // namespace blinkcheck
