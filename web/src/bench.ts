// Benchmarks run inside the page and read by the test driver, which sets them beside the
// same cases run natively (BenchCases.cpp serves both).

import type { Core } from './core';

export function runBenchmarks(core: Core): Record<string, number> {
  return core.bench();
}
