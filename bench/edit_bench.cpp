#include <benchmark/benchmark.h>

#include <random>
#include <string>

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

}  // namespace
}  // namespace blinkcheck
