#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "../tests/default_text.h"
#include "Baseline.h"
#include "PatternCompiler.h"

namespace blinkcheck {
namespace {

constexpr std::size_t kSixteenMi = 16u * 1024u * 1024u;

// The first pattern of the editor's initial text, from the top as the window compiles it.
void BM_CompileDefaultText(benchmark::State& state)
{
    const ByteLines lines(testdata::DefaultText());
    PlaybackState playback;
    for (auto _ : state) {
        benchmark::DoNotOptimize(CompilePattern(lines, 0, playback));
        benchmark::DoNotOptimize(playback.pattern.data());
    }
    if (playback.pattern.size() != 34) state.SkipWithError("wrong step count");
    ShowAgainstBaseline(state, "BM_CompileDefaultText");
}
BENCHMARK(BM_CompileDefaultText);

// Two nested LOOPs of 4096 around one step: 16 Mi steps, recompiled into one playback
// state as the program does when the pattern is picked again.
void BM_CompileExpansion(benchmark::State& state)
{
    const ByteLines lines("*1\r\nLOOP 4096\r\nLOOP 4096\r\n1\r\nEND\r\nEND\r\n");
    PlaybackState playback;
    for (auto _ : state) {
        benchmark::DoNotOptimize(CompilePattern(lines, 0, playback));
        benchmark::DoNotOptimize(playback.pattern.data());
        benchmark::ClobberMemory();
    }
    if (playback.pattern.size() != kSixteenMi) state.SkipWithError("wrong step count");
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(kSixteenMi));
    ShowAgainstBaseline(state, "BM_CompileExpansion");
}
BENCHMARK(BM_CompileExpansion)->Unit(benchmark::kMillisecond);

// The same with a new playback state each time: adds the cost of taking 16 MiB of fresh
// memory from the system (page faults), which a recompile in the program does not pay.
void BM_CompileExpansionFresh(benchmark::State& state)
{
    const ByteLines lines("*1\r\nLOOP 4096\r\nLOOP 4096\r\n1\r\nEND\r\nEND\r\n");
    for (auto _ : state) {
        PlaybackState playback;
        benchmark::DoNotOptimize(CompilePattern(lines, 0, playback));
        benchmark::DoNotOptimize(playback.pattern.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(kSixteenMi));
    ShowAgainstBaseline(state, "BM_CompileExpansionFresh");
}
BENCHMARK(BM_CompileExpansionFresh)->Unit(benchmark::kMillisecond);

// About 2,000 nested "LOOP 1" levels, each after a step of its own, around a LOOP that
// makes 1 Mi steps: the levels must not copy the inner steps once per level.
void BM_CompileDeepChain(benchmark::State& state)
{
    constexpr int kDepth = 2000;
    constexpr std::size_t kInner = 1u << 20;
    std::string text = "*1\r\n";
    for (int i = 0; i < kDepth; ++i) text += "1\r\nLOOP 1\r\n";
    text += "LOOP " + std::to_string(kInner) + "\r\n1\r\nEND\r\n";
    for (int i = 0; i < kDepth; ++i) text += "END\r\n";
    const ByteLines lines(text);
    PlaybackState playback;
    for (auto _ : state) {
        benchmark::DoNotOptimize(CompilePattern(lines, 0, playback));
        benchmark::DoNotOptimize(playback.pattern.data());
        benchmark::ClobberMemory();
    }
    if (playback.pattern.size() != kDepth + kInner) state.SkipWithError("wrong step count");
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(kDepth + kInner));
    ShowAgainstBaseline(state, "BM_CompileDeepChain");
}
BENCHMARK(BM_CompileDeepChain)->Unit(benchmark::kMillisecond);

// A pattern of a million lines, each a step in one of the notations, indented, most with a
// comment, some in LOOP blocks: the cost of reading lines, which the expansions above hide.
void BM_CompileMillionLines(benchmark::State& state)
{
    static constexpr const char* kLines[] = {
        "  1110B ; one", "  0EH", "  $0e ; three", "  0x0E", "  14 ; five", "LOOP 2 ; pass",
        "  0111b", "end", "; a note", "",
    };
    constexpr int kLineCount = 1000000;
    std::string text = "*8 long\r\n";
    for (int i = 0; i < kLineCount; ++i) {
        text += kLines[i % std::size(kLines)];
        text += "\r\n";
    }
    const ByteLines lines(text);
    PlaybackState playback;
    for (auto _ : state) {
        benchmark::DoNotOptimize(CompilePattern(lines, 0, playback));
        benchmark::DoNotOptimize(playback.pattern.data());
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kLineCount);
    ShowAgainstBaseline(state, "BM_CompileMillionLines");
}
BENCHMARK(BM_CompileMillionLines)->Unit(benchmark::kMillisecond);

// The baseline for the expansion: one memcpy of 16 MiB between buffers already in memory.
void BM_Memcpy16MiB(benchmark::State& state)
{
    std::vector<char> from(kSixteenMi, 1);
    std::vector<char> to(kSixteenMi, 0);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), kSixteenMi);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(kSixteenMi));
}
BENCHMARK(BM_Memcpy16MiB)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace blinkcheck
