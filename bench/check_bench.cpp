#include <benchmark/benchmark.h>
#include <iconv.h>

#include <algorithm>
#include <random>
#include <string>

#include "../tests/default_text.h"
#include "Baseline.h"
#include "CheckFindings.h"
#include "LampTick.h"
#include "PatternCheck.h"
#include "PatternCompiler.h"
#include "ShiftJis.h"

namespace blinkcheck {
namespace {

constexpr int kMillionLines = 1000000;

// A pattern file of a million CP932 lines: the editor's default text (Japanese titles,
// LOOP blocks, steps with comments) over and over, CR LF breaks.
const std::string& MillionLineFile()
{
    static const std::string kBytes = [] {
        std::string out;
        std::string block;
        int blockLines = 0;
        for (const char* line : testdata::kDefaultTextLines) {
            block += line;
            block += "\r\n";
            ++blockLines;
        }
        for (int lines = 0; lines < kMillionLines; lines += blockLines) out += block;
        return out;
    }();
    return kBytes;
}

// What `blinkcheck-cli check` does with a file once it is read: split it into lines,
// compile every pattern from its title.
void BM_CheckMillionLines(benchmark::State& state)
{
    const std::string& bytes = MillionLineFile();
    std::size_t patterns = 0;
    for (auto _ : state) {
        patterns = 0;
        CheckPatterns(ByteLines(bytes), [&](const PatternCheck& c) {
            benchmark::DoNotOptimize(c.stepCount);
            ++patterns;
        });
    }
    state.counters["patterns"] = static_cast<double>(patterns);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(bytes.size()));
    ShowAgainstBaseline(state, "BM_CheckMillionLines");
}
BENCHMARK(BM_CheckMillionLines)->Unit(benchmark::kMillisecond);

// A text of N patterns that each expand to the step limit (LOOP 4096 inside LOOP 4096 around
// one step), as a pasted library of long patterns is: the check must not expand them.
void BM_CheckNestedLoops(benchmark::State& state)
{
    std::string bytes;
    for (std::int64_t i = 0; i < state.range(0); ++i) {
        bytes += "*1\r\nLOOP 4096\r\nLOOP 4096\r\n1\r\nEND\r\nEND\r\n";
    }
    const ByteLines lines(bytes);
    std::int64_t steps = 0;
    for (auto _ : state) {
        steps = 0;
        CheckPatterns(lines, [&](const PatternCheck& c) { steps += c.stepCount; });
        benchmark::DoNotOptimize(steps);
    }
    state.counters["steps"] = static_cast<double>(steps);
    ShowAgainstBaseline(state, "BM_CheckNestedLoops/" + std::to_string(state.range(0)));
}
BENCHMARK(BM_CheckNestedLoops)->Arg(100)->Arg(20000)->Unit(benchmark::kMillisecond);

// The baseline: the same file converted from CP932 to UTF-8 by iconv(3), as
// `iconv -f CP932 -t UTF-8` does. The check should stay within 3 times this.
void BM_IconvMillionLines(benchmark::State& state)
{
    const std::string& bytes = MillionLineFile();
    std::string out(bytes.size() * 3 / 2 + 16, '\0');
    iconv_t cd = iconv_open("UTF-8", "CP932");
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        state.SkipWithError("iconv cannot convert CP932");
        return;
    }
    for (auto _ : state) {
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        char* in = const_cast<char*>(bytes.data());
        std::size_t inLeft = bytes.size();
        char* to = out.data();
        std::size_t outLeft = out.size();
        if (iconv(cd, &in, &inLeft, &to, &outLeft) == static_cast<std::size_t>(-1)) {
            state.SkipWithError("iconv failed");
            break;
        }
        benchmark::DoNotOptimize(out.data());
    }
    iconv_close(cd);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(bytes.size()));
}
BENCHMARK(BM_IconvMillionLines)->Unit(benchmark::kMillisecond);

// A million lines as above, each copy of the default text followed by two patterns that
// hold a finding of each kind on a line: suffixes, full-width digits, an H literal with a
// leading letter, LOOP counts, circuits beyond the title, an END without LOOP, flashing.
const std::string& MillionLineFileWithFindings()
{
    static const std::string kBytes = [] {
        std::string block;
        for (const char* line : testdata::kDefaultTextLines) {
            block += line;
            block += "\r\n";
        }
        block +=
            "*8findings\r\nLOOP 2\r\n  1112B\r\n  FFH\r\n  \x82\x50\x82\x50\x82\x4F B\r\n"
            "  12X ; twelve\r\nEND\r\nLOOP 0\r\n  1B\r\nEND\r\nLOOP\t3\r\n  1B\r\nEND\r\n"
            "hello\r\n*2short\r\n  1111B\r\n  01B\r\n  10B\r\nEND\r\n  1B\r\n  *3b\r\n";
        const auto blockLines = static_cast<int>(std::count(block.begin(), block.end(), '\n'));
        std::string out;
        for (int lines = 0; lines < kMillionLines; lines += blockLines) out += block;
        return out;
    }();
    return kBytes;
}

// Today's check on the file with findings, as `check` did it before it looked for them:
// the text searched once for a zero byte, then every pattern compiled from its title, its
// steps expanded, and its result handed over with its title.
void BM_CheckWithFindingsBaseline(benchmark::State& state)
{
    const std::string& bytes = MillionLineFileWithFindings();
    for (auto _ : state) {
        benchmark::DoNotOptimize(ZeroByteLine(bytes));
        const ByteLines lines{std::string(bytes)};
        PlaybackState playback;
        std::string buffer;
        std::string title;
        for (int i = 0; i < lines.Count(); ++i) {
            const std::string_view line = lines.LineView(i, buffer);
            if (!IsTitleLine(line)) continue;
            title.assign(line.substr(1));
            try {
                CompilePattern(lines, i, playback);
            } catch (const PatternError&) {
                playback.pattern.clear();
            }
            benchmark::DoNotOptimize(title.data());
            benchmark::DoNotOptimize(playback.pattern.size());
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(bytes.size()));
    ShowAgainstBaseline(state, "BM_CheckWithFindingsBaseline");
}
BENCHMARK(BM_CheckWithFindingsBaseline)->Unit(benchmark::kMillisecond);

// The check alone as it is now (steps counted, no loop expanded), on the same file.
void BM_CheckWithoutFindings(benchmark::State& state)
{
    const std::string& bytes = MillionLineFileWithFindings();
    for (auto _ : state) {
        CheckPatternFile(bytes,
                         [&](const PatternCheck& c) { benchmark::DoNotOptimize(c.stepCount); });
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(bytes.size()));
    ShowAgainstBaseline(state, "BM_CheckWithoutFindings");
}
BENCHMARK(BM_CheckWithoutFindings)->Unit(benchmark::kMillisecond);

// What `check` does now with the same file: every pattern's result with its findings and
// flashing. The goal is within 1.5 times today's check (the baseline above).
void BM_CheckWithFindings(benchmark::State& state)
{
    const std::string& bytes = MillionLineFileWithFindings();
    std::size_t findings = 0;
    for (auto _ : state) {
        findings = 0;
        CheckPatternFileFindings(bytes, kSpeedDefault, kAfterglowDefault,
                                 [&](const PatternCheck* c, const PatternFindings& f) {
                                     if (c != nullptr) benchmark::DoNotOptimize(c->stepCount);
                                     findings += f.findings.size();
                                 });
    }
    state.counters["findings"] = static_cast<double>(findings);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(bytes.size()));
    ShowAgainstBaseline(state, "BM_CheckWithFindings");
}
BENCHMARK(BM_CheckWithFindings)->Unit(benchmark::kMillisecond);

// The flash rate of the largest pattern a check measures (1 Mi random steps on 8 circuits)
// at a speed: at 300 it flashes too fast, so the lowest calm speed is searched for too; at
// 1000 it is calm at once.
void BM_MeasureFlashes(benchmark::State& state)
{
    static const StepBytes kSteps = [] {
        std::mt19937 random(20261218);
        StepBytes steps(static_cast<std::size_t>(kMaxFlashMeasuredSteps));
        for (std::uint8_t& step : steps) step = static_cast<std::uint8_t>(random());
        return steps;
    }();
    StepBytes scratch;
    for (auto _ : state) {
        const FlashSummary f =
            MeasureFlashes(kSteps, 8, static_cast<int>(state.range(0)), kAfterglowDefault, scratch);
        benchmark::DoNotOptimize(f.calmSpeed);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kMaxFlashMeasuredSteps);
}
BENCHMARK(BM_MeasureFlashes)->Arg(300)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace blinkcheck
