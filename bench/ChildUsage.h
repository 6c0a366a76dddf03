#pragma once
// What a benchmark's work takes when it runs in a child process of its own: the kernel
// reports a child's CPU time and peak resident memory apart from the benchmark's.

#include <functional>

namespace blinkcheck {

// What a child process took: its CPU time and its peak resident memory. Negative when the
// work failed (threw, or the child could not be made).
struct ChildUsage {
    double cpuSeconds = -1;
    double peakMb = -1;
};

// Runs work in a forked child and waits for it.
ChildUsage InChild(const std::function<void()>& work);

}  // namespace blinkcheck
