#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "ChildUsage.h"
#include "Compaction.h"
#include "PatternCompiler.h"
#include "PatternEdits.h"
#include "StepMap.h"

namespace blinkcheck {
namespace {

// A pattern of steps written out one per line, in binary, from a fixed seed.
std::string WrittenOut(int steps)
{
    std::mt19937 rng(1);
    std::string text = "*8 long\r\n";
    for (int i = 0; i < steps; ++i) {
        std::string line = "    ";
        const unsigned v = rng() & 255;
        for (int b = 7; b >= 0; --b) line += ((v >> b) & 1) ? '1' : '0';
        text += line + "B\r\n";
    }
    return text;
}

// One cell toggled as a front end does it: the map built from the text, the edit made and
// applied to the file's bytes. Arg: the steps, all written out (the map's worst case: a
// line each), or 16 Mi steps from two nested LOOPs (arg 0).
void BM_ToggleCell(benchmark::State& state)
{
    std::string text = state.range(0) > 0
                           ? WrittenOut(static_cast<int>(state.range(0)))
                           : "*4\r\nLOOP 4096\r\nLOOP 4096\r\n1110B\r\nEND\r\nEND\r\n";
    std::int64_t step = 0;
    for (auto _ : state) {
        const ByteLines lines(text);
        const auto map = StepMap::Build(lines, 0);
        step = (step + 7919) % map->StepCount();
        text = ApplyTextEdit(text, ToggleCircuit(*map, step, 2));
        benchmark::DoNotOptimize(text.data());
    }
}
BENCHMARK(BM_ToggleCell)->Arg(10000)->Arg(0)->Unit(benchmark::kMillisecond);

// The steps of a typical long pattern: runs and chases of a few steps inside LOOPs, with a
// random step between blocks, so that not everything repeats.
StepBytes Structured(std::size_t count)
{
    std::mt19937 rng(2);
    StepBytes steps;
    while (steps.size() < count) {
        const std::uint8_t base = static_cast<std::uint8_t>(rng());
        const int width = 2 + static_cast<int>(rng() % 6);
        const int passes = 2 + static_cast<int>(rng() % 20);
        for (int p = 0; p < passes; ++p) {
            for (int k = 0; k < width; ++k) steps.push_back(static_cast<std::uint8_t>(base << k));
        }
        steps.push_back(static_cast<std::uint8_t>(rng()));
    }
    steps.resize(count);
    return steps;
}

StepBytes Random(std::size_t count)
{
    std::mt19937 rng(3);
    StepBytes steps(count);
    for (auto& s : steps) s = static_cast<std::uint8_t>(rng());
    return steps;
}

// Compaction of N steps: the fewest lines up to 512, repeat finding above. Reports the lines
// written.
void Compact(benchmark::State& state, const StepBytes& steps)
{
    std::size_t lines = 0;
    for (auto _ : state) {
        const auto out = CompactSteps(steps, "00000000B", Notation::BinarySuffix);
        lines = out.size();
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["lines"] = static_cast<double>(lines);
}

void BM_CompactStructured(benchmark::State& state)
{
    Compact(state, Structured(static_cast<std::size_t>(state.range(0))));
}
BENCHMARK(BM_CompactStructured)->Arg(512)->Arg(10000)->Arg(1 << 20)->Unit(benchmark::kMillisecond);

void BM_CompactRandom(benchmark::State& state)
{
    Compact(state, Random(static_cast<std::size_t>(state.range(0))));
}
BENCHMARK(BM_CompactRandom)->Arg(512)->Arg(10000)->Arg(1 << 20)->Unit(benchmark::kMillisecond);

void ReportChild(benchmark::State& state, const ChildUsage& usage)
{
    state.counters["cpu_s"] = usage.cpuSeconds;
    state.counters["peak_rss_mb"] = usage.peakMb;
}

// Runs of 40 to 400 random steps, each three times in a row: many distinct long repeats.
StepBytes RepeatedBlocks(std::size_t count)
{
    std::mt19937 rng(4);
    StepBytes steps;
    steps.reserve(count + 1200);
    while (steps.size() < count) {
        const std::size_t width = 40 + rng() % 361;
        const std::size_t start = steps.size();
        for (std::size_t k = 0; k < width; ++k) steps.push_back(static_cast<std::uint8_t>(rng()));
        for (int pass = 1; pass < 3; ++pass) {
            for (std::size_t k = 0; k < width; ++k) steps.push_back(steps[start + k]);
        }
    }
    steps.resize(count);
    return steps;
}

// Compaction of the largest pattern, 16 Mi steps, in memory, in a child process that holds
// only the steps: its CPU time and peak memory (the steps and the text written included).
// Arg 0: random steps (nothing repeats, a line a step); 1: RepeatedBlocks.
void BM_Compact16MiPeakMemory(benchmark::State& state)
{
    const StepBytes steps =
        state.range(0) == 0 ? Random(std::size_t{1} << 24) : RepeatedBlocks(std::size_t{1} << 24);
    ChildUsage usage;
    for (auto _ : state) {
        usage = InChild([&] {
            const std::string text = CompactStepsText(steps, "00000000B", Notation::BinarySuffix);
            benchmark::DoNotOptimize(text.data());
        });
    }
    ReportChild(state, usage);
}
BENCHMARK(BM_Compact16MiPeakMemory)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kSecond);

#ifdef BLINKCHECK_CLI_PATH
// `blinkcheck-cli edit FILE --compact` on 1 Mi steps written out one a line (RepeatedBlocks),
// the file made in $TMPDIR: the whole command's CPU time and peak memory.
void BM_CliCompact1MiPeakMemory(benchmark::State& state)
{
    const char* folder = std::getenv("TMPDIR");
    const std::string base = std::string(folder != nullptr && folder[0] == '/' ? folder : "/tmp") +
                             "/blinkcheck-bench-" + std::to_string(::getpid());
    const std::string input = base + "-blocks.txt";
    const std::string output = base + "-compact.txt";
    {
        std::string text = "*8 blocks\r\n";
        for (const std::uint8_t step : RepeatedBlocks(std::size_t{1} << 20)) {
            for (int b = 7; b >= 0; --b) text += ((step >> b) & 1) != 0 ? '1' : '0';
            text += "B\r\n";
        }
        std::ofstream(input, std::ios::binary) << text;
    }
    ChildUsage usage;
    for (auto _ : state) {
        usage = InChild([&] {
            ::execl(BLINKCHECK_CLI_PATH, BLINKCHECK_CLI_PATH, "edit", input.c_str(), "--compact",
                    "-o", output.c_str(), static_cast<char*>(nullptr));
            ::_exit(1);
        });
    }
    ReportChild(state, usage);
    std::remove(input.c_str());
    std::remove(output.c_str());
}
BENCHMARK(BM_CliCompact1MiPeakMemory)->Iterations(1)->Unit(benchmark::kSecond);
#endif

}  // namespace
}  // namespace blinkcheck
